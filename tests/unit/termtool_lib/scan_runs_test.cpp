// The scanner's and the stream's fast paths: runs of identifier, digit and string characters
// taken from the look-ahead ring (runs shorter than, as long as and longer than the ring),
// literals written over the longer text of an earlier token, trailing numbers computed while
// the run is read, and named files read in blocks (tokens and characters that straddle a block
// boundary come out exactly as from the same text in memory; the block window shows the
// ring's characters, also when a pipe gives the blocks in short pieces).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "scan_test_util.h"
#include "termtool/lib/name_key.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/stream.h"

namespace {

using namespace termtool::lib;
using scan_test::StringScanner;
using scan_test::TempDir;

struct Seen {
    TokenType kind;
    std::string literal;
    std::uint64_t numval;
    int skipped;
    long line;
    long column;
    bool operator==(const Seen&) const = default;
};

// Every token of the scanner up to and including TokEnd.
std::vector<Seen> AllTokens(Scanner* in) {
    std::vector<Seen> seen;
    for (;;) {
        const Token* t = AktToken(in);
        seen.push_back(
            {t->kind,
             std::string(DStrView(t->literal), static_cast<std::size_t>(DStrLen(t->literal))),
             TokenNumval(t),
             t->skipped,
             t->line,
             t->column});
        if (t->kind == TokEnd) {
            return seen;
        }
        NextToken(in);
    }
}

// Reads all tokens of both scanners and destroys them; the tokens of `scanner` must be those
// of `reference`.
void ExpectSameTokens(Scanner* scanner, Scanner* reference) {
    std::vector<Seen> seen = AllTokens(scanner);
    std::vector<Seen> expected = AllTokens(reference);
    DestroyScanner(scanner);
    DestroyScanner(reference);
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); i++) {
        ASSERT_EQ(seen[i], expected[i]) << "token " << i;
    }
}

TEST(ScanRuns, IdentifiersAroundTheRingSize) {
    // Lengths below, at and above the 64 characters of the ring and of the literal's first
    // buffer; the trailing digits start before and end after position 64 in some of them.
    struct Case {
        std::string ident;
        TokenType kind;
        std::uint64_t numval;
    };

    const Case cases[] = {
        {"a", TokIdent, 0},
        {std::string(63, 'b'), TokIdent, 0},
        {std::string(64, 'c'), TokIdent, 0},
        {std::string(65, 'd'), TokIdent, 0},
        {std::string(60, 'e') + "123456789", TokIdentNum, 123456789},
        {std::string(63, 'f') + "7", TokIdentNum, 7},
        {std::string(64, 'g') + "42", TokIdentNum, 42},
        {std::string(127, 'h') + "5", TokIdentNum, 5},
        {std::string(300, 'i') + "12x", TokIdent, 0},
        {"_" + std::string(130, '0') + "9", TokIdentNum, 9},
        {"a1b22", TokIdentNum, 22},
        {"x18446744073709551615", TokIdentNum, UINT64_MAX},
        {"x18446744073709551616", TokIdentNum, UINT64_MAX},
        {"x99999999999999999999999", TokIdentNum, UINT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident.size());
        std::string text = c.ident + " (";
        Scanner* in = StringScanner(text.c_str());
        EXPECT_EQ(AktTokenType(in), c.kind);
        EXPECT_EQ(std::string(DStrView(AktToken(in)->literal)), c.ident);
        EXPECT_EQ(DStrLen(AktToken(in)->literal), static_cast<long>(c.ident.size()));
        EXPECT_EQ(TokenNumval(AktToken(in)), c.numval);
        NextToken(in);
        EXPECT_EQ(AktTokenType(in), TokOpenParen);
        EXPECT_EQ(AktToken(in)->column, static_cast<long>(c.ident.size()) + 2);
        DestroyScanner(in);
    }
}

TEST(ScanRuns, NumbersAndStringsLongerThanTheRing) {
    std::string digits = "00000000000000000000000000000000000000000000000000000000000000000012";
    std::string quoted = "'" + std::string(150, 'q') + "\\\"x'";
    std::string text = digits + " " + quoted + " \"" + std::string(64, 'd') + "\" z";
    Scanner* in = StringScanner(text.c_str());
    std::vector<Seen> seen = AllTokens(in);
    DestroyScanner(in);
    long quoted_col = static_cast<long>(digits.size()) + 2;
    long dq_col = quoted_col + static_cast<long>(quoted.size()) + 1;
    std::vector<Seen> expected = {
        {TokInteger, digits, 12, 0, 1, 1},
        {TokSQString, quoted, 0, 1, 1, quoted_col},
        {TokDQString, "\"" + std::string(64, 'd') + "\"", 0, 1, 1, dq_col},
        {TokIdent, "z", 0, 1, 1, dq_col + 67},
        {TokEnd, "", 0, 0, 1, dq_col + 68},
    };
    EXPECT_EQ(seen, expected);
}

TEST(ScanRuns, ShortLiteralsOverwriteTheLongTextOfTheirSlot) {
    // The first slot holds a 200-character identifier, later "(" and then "ab" (a one-character
    // operator written over a longer text, and an identifier over a one-character one); the
    // second slot holds a long string first, later a number.
    std::string longid(200, 'l');
    std::string longstr = "'" + std::string(90, 's') + "'";
    std::string text = longid + " " + longstr + " y z ( 7 u v ab";
    Scanner* in = StringScanner(text.c_str(), true);
    std::vector<std::string> literals;
    for (int i = 0; i < 9; i++) {
        literals.emplace_back(DStrView(AktToken(in)->literal),
                              static_cast<std::size_t>(DStrLen(AktToken(in)->literal)));
        NextToken(in);
    }
    DestroyScanner(in);
    std::vector<std::string> expected = {longid, longstr, "y", "z", "(", "7", "u", "v", "ab"};
    EXPECT_EQ(literals, expected);
}

TEST(ScanRuns, FileReadInBlocksGivesTheTokensOfTheSameText) {
    // About 200 KB of formulas, comments and strings, so that many tokens straddle the 64 KB
    // blocks of a named file, plus a text whose identifier straddles the first boundary
    // exactly, and texts of exactly one block and one block and one character.
    std::string mixed;
    for (int i = 0; mixed.size() < 200000; i++) {
        mixed += "fof(ax_" + std::to_string(i) + ", axiom, ! [X] : (p" + std::to_string(i % 97) +
                 "(X, 'q name " + std::to_string(i) + "') <=> ~ q(f(X), 123456))).\n";
        if (i % 7 == 0) {
            mixed += "% a comment line " + std::to_string(i) + "\n/* block\n comment */\n";
        }
    }
    std::string straddle = std::string(65530, ' ') + "boundary_ident_12345 next";
    std::string one_block = std::string(65535, ' ') + "z";
    std::string one_more = std::string(65536, ' ') + "z";
    TempDir dir("scanruns");
    int n = 0;
    for (const std::string* text : {&mixed, &straddle, &one_block, &one_more}) {
        SCOPED_TRACE(n);
        std::string path = dir.WriteFile("in" + std::to_string(n++) + ".p", *text);
        for (bool drop : {true, false}) {
            ExpectSameTokens(CreateScanner(StreamTypeFile, path.c_str(), drop, nullptr),
                             StringScanner(text->c_str(), drop));
        }
    }
}

// Every identifier of the scanner, checked on the way: its key must be the hash and head of its
// literal, whichever path read it. Returns the literals in order.
std::vector<std::string> IdentifiersWithCheckedKeys(Scanner* in) {
    std::vector<std::string> literals;
    for (; AktToken(in)->kind != TokEnd; NextToken(in)) {
        const Token* t = AktToken(in);
        if (!TestTok(t, Identifier)) {
            continue;
        }
        std::string text(DStrView(t->literal), static_cast<std::size_t>(DStrLen(t->literal)));
        EXPECT_EQ(TokenNameKey(in, 0).hash, SigNameHash(text.data(), text.size())) << text;
        EXPECT_EQ(TokenNameKey(in, 0).head, SigNameHead(text.data(), text.size())) << text;
        literals.push_back(text);
    }
    DestroyScanner(in);
    return literals;
}

TEST(ScanRuns, IdentifiersEndExactlyAndCarryTheKeyOfTheirText) {
    // Identifiers of every length from 1 to 70 (around the scanner's steps of 8 and 16
    // characters), of all classes of identifier characters, each followed by a character just
    // outside a range of them ("/" and ":" around the digits, "[" after "Z", "{" after "z") or
    // by an ordinary separator, so that each length ends in every byte of a word. The text is
    // long enough that the identifiers near its end, where the direct path leaves them to the
    // general one, and those before are both read; kept white space reads all of them on the
    // general path. Both must give the same tokens and keys.
    const char* const separators[] = {"/", ":", "[", "]", "{", "}", " ", "(", ",", "\n", ".", "="};
    const std::string letters = "aZ_9bY0c_Xd8";
    std::string text;
    std::vector<std::string> expected;
    int k = 0;
    for (int length = 1; length <= 70; length++) {
        for (const char* separator : separators) {
            std::string ident;
            for (int i = 0; i < length; i++) {
                ident += i == 0 ? "abcXY_"[k % 6] : letters[(k + i) % letters.size()];
            }
            k++;
            text += ident + separator;
            expected.push_back(ident);
        }
    }
    for (bool drop : {true, false}) {
        SCOPED_TRACE(drop);
        EXPECT_EQ(IdentifiersWithCheckedKeys(StringScanner(text.c_str(), drop)), expected);
    }
    // A named file gives the identifiers in 64 KB blocks: some straddle a block's end, some
    // lie in the window's last 64 characters.
    std::string file_text;
    std::vector<std::string> file_expected;
    while (file_text.size() < 140000) {
        file_text += text;
        file_expected.insert(file_expected.end(), expected.begin(), expected.end());
    }
    TempDir dir("scankeys");
    std::string path = dir.WriteFile("keys.p", file_text);
    EXPECT_EQ(IdentifiersWithCheckedKeys(CreateScanner(StreamTypeFile, path.c_str(), true, nullptr)),
              file_expected);
}

TEST(ScanRuns, DroppedWhiteSpaceGivesTheTokensOfKeptWhiteSpace) {
    // With white space dropped, NextToken reads operators and identifiers straight from the
    // window; with white space kept, every token goes through the general reader. Kind,
    // literal, number, skipped mark and position must agree. Each text is padded at both ends
    // so that its tokens lie in the window; a short copy also ends the input there.
    const std::vector<std::string> texts = {
        // line feeds, CR LF, tabs and runs of spaces before a token; the column after a
        // line feed counts from the last one
        "a\n  b\r\n\tc \n\n\n   d  \t e\n",
        // runs of spaces broken by other white space, and line feeds inside and after them
        "a    \t   \n      \r\n  \f\v  b  \n \n\n        c\t \t \n\t    d",
        // every operator, alone and next to a longer one, with and without spaces
        "(a)[b]{c}<d>e=f!=g~h!i?j,k;l:m-n+o*p.q$r/s|t&u=>v<=w<=>x<~>y~&z~|",
        "< = > ! ~ <= => <=> <~> ~& ~| != <~ <=x ~x !x =x",
        // "!", "=" and "~" before the second character of another one's pair
        "~> ~= == !> =< !! ~~ =& !| ~=>=! =>=",
        // trailing numbers: none, short, 19 and 20 digits, saturated, after "_"
        "x1 x12a y0 z_07 k1234567890123456789 k12345678901234567890 k99999999999999999999999",
        // identifiers of one to nine characters, ended by each kind of character (the scan
        // takes their characters in pairs)
        "a ab abc abcd abcde abcdef abcdefg abcdefgh abcdefghi a(ab)abc,abcd[abcde]abcdef"
        "\nabcdefg\tabcdefgh=abcdefghi",
        // identifiers of many lengths, some longer than the literal's first buffer
        std::string(47, 'a') + " " + std::string(48, 'b') + "1 " + std::string(200, 'c') + "(" +
            std::string(63, 'd') + "," + std::string(64, 'e') + "99)",
        // tokens the direct path hands on: numbers, strings, $-words, comments, "/" and "*"
        "f(12, 'q s', \"d q\", $true, $) % c\n/* b\n c */ g / h*i 007 $",
        // the same after white space of several characters and line feeds, which the direct
        // path measures without moving the stream: the token's reader must move it there
        // once, lines counted once and the column from the last line feed
        "f(\n  'q s',\n\t\"d q\" \n $true\n\n  /* b\n c */\n   12\r\n  % c\n   <=>  \n\t$ \n x",
        // trailing numbers that are zero or start with zeros, and an operator of one
        // character as the last character of the input
        "f(x0, y000, _0, a1b0, c0012, q9)",
        // integers of one to 19 digits (up to 18 read straight from the window), the largest
        // one, integers before identifiers, "$" words and "$" alone
        "0 7 00 0042 123456789012345678 1234567890123456789 9223372036854775807 12abc 3_x "
        "$a $a1 $_x $0 $$a $ $( $cnf($equal(X,$fot(e0))) [0]",
    };
    for (const std::string& core : texts) {
        for (const std::string& text :
             {core, "  " + core, core + " " + std::string(100, 'z'), "x " + core}) {
            SCOPED_TRACE(text);
            ExpectSameTokens(StringScanner(text.c_str(), true), StringScanner(text.c_str(), false));
        }
    }
}

TEST(ScanRuns, WhiteSpaceCommentsAndTokensAtTheEndOfTheWindow) {
    // Files whose tokens, white space runs and comment lines end at every distance from the
    // end of the first 64 KB block and from the end of the input: read with white space
    // dropped, each gives the tokens of the same text read with white space kept.
    std::string tokens;
    std::string comments;
    for (int i = 0; i < 12; i++) {
        std::string is(static_cast<std::size_t>(i), 'y');
        tokens += "p" + std::to_string(i) + "(\n  x_" + is + "<=>\r\n\t~ q)" +
                  std::string(static_cast<std::size_t>(i % 3), ' ');
        comments += "% line " + is + "\n#" + is + "\r\n  %\n\n" + std::string(90, '%') + "\nf(a" +
                    std::to_string(i) + ").";
    }
    // A comment that ends the input without a line feed.
    comments += " % last";
    TempDir dir("scanruns");
    int n = 0;
    for (const std::string* body : {&tokens, &comments}) {
        for (int shift = 0; shift < 72; shift += 3) {
            SCOPED_TRACE(std::to_string(n) + " " + std::to_string(shift));
            std::string text =
                std::string(static_cast<std::size_t>(65536 - 40 + shift), ' ') + *body;
            std::string path = dir.WriteFile("end" + std::to_string(n++) + ".p", text);
            ExpectSameTokens(CreateScanner(StreamTypeFile, path.c_str(), true, nullptr),
                             StringScanner(text.c_str(), false));
        }
    }
}

TEST(ScanRuns, OneCharacterTokensAtEveryPlaceAroundTheRefillPoint) {
    // Identifiers and operators of one character each, alternating, so that with the two
    // shifts each kind lies at every place around the point where the stream tops its window
    // up (64 characters before the end of the first block) and before the end of the input;
    // and a file of operators alone, none of which may pass the refill point unnoticed.
    std::vector<std::string> texts;
    for (int shift = 0; shift < 2; shift++) {
        std::string text(static_cast<std::size_t>(shift), ' ');
        for (int i = 0; text.size() < 70000; i++) {
            text += i % 3 == 0 ? "a," : i % 3 == 1 ? "b(" : "c)";
        }
        texts.push_back(text);
    }
    texts.push_back(std::string(70000, ','));
    TempDir dir("scanruns");
    for (std::size_t n = 0; n < texts.size(); n++) {
        SCOPED_TRACE(n);
        std::string path = dir.WriteFile("one" + std::to_string(n) + ".p", texts[n]);
        ExpectSameTokens(CreateScanner(StreamTypeFile, path.c_str(), true, nullptr),
                         StringScanner(texts[n].c_str(), false));
    }
}

TEST(ScanRuns, TokensAfterARunOfOperatorsPastTheRefillPoint) {
    // Operators of one character may leave the stream past its refill point (up to the end
    // of the window) without topping it up: each kind of token after such a run, read by the
    // general path or by another direct path, must still see the characters of the next
    // block, and a token that straddles the block's end must come out whole.
    const std::vector<std::string> tails = {"<=>",
                                            "=> y",
                                            "!=",
                                            "'s q'",
                                            "12345",
                                            "$w1",
                                            "% c\n z",
                                            "/* c */ z",
                                            " identifier_of_some_length",
                                            "\n\n    w(v)"};
    TempDir dir("scanruns");
    int n = 0;
    // The first read fills the buffer's 65,600 characters (the block and the look-ahead's room
    // in front of it), and its refill point lies 64 before their end. The run starts at 65,465
    // and ends from before the refill point to past the end of the window, at each of the last
    // places there.
    for (int run = 60; run <= 140; run += run < 124 ? 16 : 1) {
        for (const std::string& tail : tails) {
            std::string text = std::string(65464, ' ') + "x" +
                               std::string(static_cast<std::size_t>(run), ',') + tail + " y";
            SCOPED_TRACE(std::to_string(run) + " " + tail);
            std::string path = dir.WriteFile("ops" + std::to_string(n++) + ".p", text);
            ExpectSameTokens(CreateScanner(StreamTypeFile, path.c_str(), true, nullptr),
                             StringScanner(text.c_str(), false));
        }
    }
}

TEST(ScanRuns, CommentLinesOverManyBlocks) {
    // 200,000 comment lines (several MB, many blocks) before and between tokens, as in a
    // prover's output: passed with white space dropped, with the lines and columns of the
    // tokens after them as read with white space kept.
    std::string text = "a.\n";
    for (int i = 0; i < 200000; i++) {
        text += "% " + std::to_string(i) + " comment text of a line\n";
        if (i % 50000 == 49999) {
            text += "  b" + std::to_string(i) + "(c).\n";
        }
    }
    text += "z";
    TempDir dir("scanruns");
    std::string path = dir.WriteFile("comments.p", text);
    Scanner* from_file = CreateScanner(StreamTypeFile, path.c_str(), true, nullptr);
    Scanner* kept = StringScanner(text.c_str(), false);
    std::vector<Seen> seen = AllTokens(from_file);
    std::vector<Seen> expected = AllTokens(kept);
    DestroyScanner(from_file);
    DestroyScanner(kept);
    EXPECT_EQ(seen, expected);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[seen.size() - 2].line, 200006);  // "z": after the 200,000 lines and 5 others
}

// The stream's state after each step: position and the whole look-ahead.
struct StreamState {
    long line;
    long column;
    std::vector<int> ahead;
    bool operator==(const StreamState&) const = default;
};

StreamState StateOf(const Stream* s) {
    StreamState state{s->line, s->column, {}};
    for (int k = 0; k < kMaxLookahead; k++) {
        state.ahead.push_back(StreamLookChar(s, k));
    }
    return state;
}

TEST(ScanRuns, TakingARunEqualsOneNextCharPerCharacter) {
    // Runs of letters of many lengths (up to beyond the ring), separated by line feeds, read by
    // StreamTakeRun on one stream and by single steps on another; from a text and from a file
    // whose runs cross a block boundary.
    std::string text;
    for (int len = 1; text.size() < 70000; len = len % 150 + 1) {
        text += std::string(static_cast<std::size_t>(len), static_cast<char>('a' + len % 26));
        text += "\n";
    }
    TempDir dir("scanruns");
    std::string path = dir.WriteFile("runs.txt", text);
    for (bool file : {false, true}) {
        SCOPED_TRACE(file ? "file" : "text");
        Stream* by_run = file ? CreateStream(StreamTypeFile, path.c_str(), true)
                              : CreateStream(StreamTypeUserString, text.c_str(), true);
        Stream* by_step = file ? CreateStream(StreamTypeFile, path.c_str(), true)
                               : CreateStream(StreamTypeUserString, text.c_str(), true);
        while (StreamCurrChar(by_run) != -1) {
            std::string taken;
            int stop = StreamTakeRun(by_run, [&taken](int c) {
                if (c < 'a' || c > 'z') {
                    return false;
                }
                taken += static_cast<char>(c);
                return true;
            });
            std::string stepped;
            while (StreamCurrChar(by_step) >= 'a' && StreamCurrChar(by_step) <= 'z') {
                stepped += static_cast<char>(StreamCurrChar(by_step));
                StreamNextChar(by_step);
            }
            ASSERT_EQ(taken, stepped);
            ASSERT_EQ(stop, StreamCurrChar(by_step));
            ASSERT_EQ(StateOf(by_run), StateOf(by_step)) << "after " << taken.size();
            StreamNextChar(by_run);  // the line feed
            StreamNextChar(by_step);
        }
        EXPECT_EQ(StreamCurrChar(by_step), -1);
        DestroyStream(by_run);
        DestroyStream(by_step);
    }
}

// Writes `text` into the named pipe at `path` in pieces of 1 to 97 bytes, so that a reader
// gets many short blocks.
void WriteInPieces(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::size_t at = 0;
    for (std::size_t piece = 1; at < text.size(); piece = piece % 97 + 1) {
        std::size_t n = std::min(piece, text.size() - at);
        ASSERT_EQ(::write(fd, text.data() + at, n), static_cast<ssize_t>(n));
        at += n;
    }
    ::close(fd);
}

std::string BlockTestText() {
    std::string text;
    for (int i = 0; text.size() < 150000; i++) {
        text += "fof(ax_" + std::to_string(i) + ",axiom, p" + std::to_string(i % 89) + "(" +
                std::string(static_cast<std::size_t>(i % 70), 'x') + std::to_string(i) +
                ",  c)).\n";
    }
    return text;
}

TEST(ScanRuns, TheBlockWindowHoldsTheRingsCharacters) {
    // A named file of several blocks and a named pipe written in short pieces: wherever the
    // stream gives a block window, its first 64 characters are those of the look-ahead, and the
    // window reaches to 64 characters before the end of what was read.
    std::string text = BlockTestText();
    TempDir dir("scanruns");
    std::string file = dir.WriteFile("window.p", text);
    std::string pipe = dir.Path("window.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {file, pipe}) {
        SCOPED_TRACE(path);
        std::thread writer;
        if (path == pipe) {
            writer = std::thread(WriteInPieces, pipe, text);
        }
        Stream* s = CreateStream(StreamTypeFile, path.c_str(), true);
        long windows = 0;
        for (std::size_t at = 0; StreamCurrChar(s) != -1; at++) {
            ASSERT_EQ(StreamCurrChar(s), static_cast<unsigned char>(text[at]));
            const unsigned char* limit = nullptr;
            if (const unsigned char* window = StreamBlockWindow(s, &limit)) {
                windows++;
                ASSERT_EQ(limit + kMaxLookahead, s->end) << "at " << at;
                for (int k = 0; k < kMaxLookahead; k++) {
                    ASSERT_EQ(window[k], StreamLookChar(s, k)) << "at " << at << " + " << k;
                }
            }
            StreamNextChar(s);
        }
        EXPECT_GT(windows, 0);
        DestroyStream(s);
        if (writer.joinable()) {
            writer.join();
        }
    }
}

TEST(ScanRuns, TheBlockWindowOfATextNeedsMoreThan64CharactersAhead) {
    // A text is its own window: it gives a block window only where more than 64 characters
    // lie ahead, and the window's limit stays 64 characters before the text's end, also after
    // steps (texts shorter than the look-ahead have no limit before their start).
    for (std::size_t length : {0, 1, 63, 64, 65, 66, 200}) {
        SCOPED_TRACE(length);
        std::string text(length, 'a');
        Stream* s = CreateStream(StreamTypeUserString, text.c_str(), true);
        for (std::size_t at = 0; at <= length; at++) {
            const unsigned char* limit = nullptr;
            const unsigned char* window = StreamBlockWindow(s, &limit);
            if (length - at > static_cast<std::size_t>(kMaxLookahead)) {
                ASSERT_EQ(window, s->next) << "at " << at;
                ASSERT_EQ(limit + kMaxLookahead, s->end) << "at " << at;
            } else {
                ASSERT_EQ(window, nullptr) << "at " << at;
            }
            StreamNextChar(s);
        }
        DestroyStream(s);
    }
}

TEST(ScanRuns, APipeReadInShortPiecesGivesTheTokensOfTheSameText) {
    // The scanner's reads straight from the block, with blocks of a few bytes each.
    std::string text = BlockTestText();
    TempDir dir("scanruns");
    std::string pipe = dir.Path("tokens.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (bool drop : {true, false}) {
        std::thread writer(WriteInPieces, pipe, text);
        ExpectSameTokens(CreateScanner(StreamTypeFile, pipe.c_str(), drop, nullptr),
                         StringScanner(text.c_str(), drop));
        writer.join();
    }
}

}  // namespace
