// Tokenizer tests: every token kind with its position, the look-ahead ring, skipped text,
// name-list matching and the token descriptions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "scan_test_util.h"
#include "termtool/lib/scanner.h"
#include "tests/support/file_text.h"

namespace {

using namespace termtool::lib;
using scan_test::StringScanner;

// One expected token. The number value is 0 for tokens that carry none, and line and column count
// from 1 and give the token's first character.
struct Expected {
    TokenType kind;
    const char* literal;
    std::uint64_t numval;
    long line;
    long column;
};

// Expects the token to be `e`: kind, literal, number value and position.
void ExpectToken(const Token* t, const Expected& e) {
    // The checks are non-fatal, so one bad token reports all of its differing fields at once.
    EXPECT_EQ(t->kind, e.kind);
    EXPECT_STREQ(DStrView(t->literal), e.literal);
    // The number value is compared for every kind, which also pins it to 0 where no number counts:
    // "$d1" ends in a digit but is a TokDollarIdent and gives 0.
    EXPECT_EQ(TokenNumval(t), e.numval);
    EXPECT_EQ(t->line, e.line);
    EXPECT_EQ(t->column, e.column);
}

// One fixture with every operator and token kind. Rows that would catch a fault: the trailing
// number of identifiers (abc12, _1), an integer glued to an identifier (12abc), "<~" that is
// not "<~>", a backslash that is an ordinary string character, both comment kinds, positions
// after multi-line comments.
const char* const kFixture =
    "fof(abc12,_1 12abc).\n"
    "% line comment\n"
    "x /* block\n"
    " c */ $d1 $ \"dq s\" 'q\\x'\n"
    "<~> <~x <=> <= => != ~& ~| ~ ! ?\n"
    ",;:-+*./|&<>=[]{}# tail\n";

const Expected kFixtureTokens[] = {
    {TokIdent, "fof", 0, 1, 1},
    {TokOpenParen, "(", 0, 1, 4},
    {TokIdentNum, "abc12", 12, 1, 5},
    {TokComma, ",", 0, 1, 10},
    {TokIdentNum, "_1", 1, 1, 11},
    {TokInteger, "12", 12, 1, 14},
    {TokIdent, "abc", 0, 1, 16},
    {TokCloseParen, ")", 0, 1, 19},
    {TokFullstop, ".", 0, 1, 20},
    {TokIdent, "x", 0, 3, 1},
    {TokDollarIdent, "$d1", 0, 4, 7},
    {TokDollar, "$", 0, 4, 11},
    {TokDQString, "\"dq s\"", 0, 4, 13},
    {TokSQString, "'q\\x'", 0, 4, 20},
    {TokXor, "<~>", 0, 5, 1},
    {TokLess, "<", 0, 5, 5},
    {TokTilde, "~", 0, 5, 6},
    {TokIdent, "x", 0, 5, 7},
    {TokEquiv, "<=>", 0, 5, 9},
    {TokImpliedBy, "<=", 0, 5, 13},
    {TokImplies, "=>", 0, 5, 16},
    {TokNotEqual, "!=", 0, 5, 19},
    {TokNand, "~&", 0, 5, 22},
    {TokNor, "~|", 0, 5, 25},
    {TokTilde, "~", 0, 5, 28},
    {TokBang, "!", 0, 5, 30},
    {TokQuestion, "?", 0, 5, 32},
    {TokComma, ",", 0, 6, 1},
    {TokSemicolon, ";", 0, 6, 2},
    {TokColon, ":", 0, 6, 3},
    {TokHyphen, "-", 0, 6, 4},
    {TokPlus, "+", 0, 6, 5},
    {TokStar, "*", 0, 6, 6},
    {TokFullstop, ".", 0, 6, 7},
    {TokSlash, "/", 0, 6, 8},
    {TokBar, "|", 0, 6, 9},
    {TokAmpersand, "&", 0, 6, 10},
    {TokLess, "<", 0, 6, 11},
    {TokGreater, ">", 0, 6, 12},
    {TokEqual, "=", 0, 6, 13},
    {TokOpenBracket, "[", 0, 6, 14},
    {TokCloseBracket, "]", 0, 6, 15},
    {TokOpenBrace, "{", 0, 6, 16},
    {TokCloseBrace, "}", 0, 6, 17},
    {TokEnd, "", 0, 7, 1},
};

TEST(ScanTokens, FixtureGivesEveryKindWithPosition) {
    Scanner* in = StringScanner(kFixture);
    for (const Expected& e : kFixtureTokens) {
        const Token* t = AktToken(in);
        SCOPED_TRACE(std::string("expected '") + e.literal + "' at " + std::to_string(e.line) +
                     ":" + std::to_string(e.column));
        ExpectToken(t, e);
        // Advance only after the checks: `t` points into the scanner's ring of tokens, whose slots
        // are filled again as it moves on.
        NextToken(in);
    }
    // Past the end every token is TokEnd at the same position.
    for (int i = 0; i < 6; i++) {
        // Six rounds are more than the four slots of the ring, so tokens produced after the end
        // was first reached are checked too, not just the look-ahead already there.
        EXPECT_EQ(AktTokenType(in), TokEnd);
        EXPECT_EQ(AktToken(in)->line, 7);
        EXPECT_EQ(AktToken(in)->column, 1);
        NextToken(in);
    }
    DestroyScanner(in);
}

TEST(ScanTokens, SkippedTextIsCollectedInOrderUnlessDropped) {
    Scanner* in = StringScanner(kFixture);
    while (!(TestInpTok(in, TokIdent) && AktToken(in)->line == 3)) {
        NextToken(in);
    }
    EXPECT_EQ(AktToken(in)->skipped, 1);
    EXPECT_STREQ(DStrView(AktToken(in)->comment), "\n% line comment\n");
    NextToken(in);
    EXPECT_STREQ(DStrView(AktToken(in)->literal), "$d1");
    EXPECT_STREQ(DStrView(AktToken(in)->comment), " /* block\n c */ ");
    DestroyScanner(in);

    Scanner* dropped = StringScanner(kFixture, true);
    for (int i = 0; i < 9; i++) {
        NextToken(dropped);
    }
    EXPECT_STREQ(DStrView(AktToken(dropped)->literal), "x");
    // Dropping comments discards the text only; the flag still tells that something stood before
    // the token.
    EXPECT_EQ(AktToken(dropped)->skipped, 1);
    EXPECT_STREQ(DStrView(AktToken(dropped)->comment), "");
    DestroyScanner(dropped);
}

TEST(ScanTokens, EdgeCases) {
    struct Case {
        const char* name;
        const char* text;
        // The leading tokens of the text. Whatever follows the last one listed is not checked.
        std::vector<Expected> tokens;
    };

    const Case cases[] = {
        {"empty input is TokEnd at 1:1", "", {{TokEnd, "", 0, 1, 1}}},
        {"identifier ending in a letter", "abc12x", {{TokIdent, "abc12x", 0, 1, 1}}},
        {"trailing digits too long for 64 bits saturate, still a name",
         "c_123456789012345678901",
         {{TokIdentNum, "c_123456789012345678901", UINT64_MAX, 1, 1}}},
        {"largest 64-bit integer",
         "9223372036854775807",
         {{TokInteger, "9223372036854775807", 9223372036854775807ull, 1, 1}}},
        {"backslash before a quote ends the string there",
         "'A \\'q",
         {{TokSQString, "'A \\'", 0, 1, 1}, {TokIdent, "q", 0, 1, 6}}},
        {"dollar ident with digits first", "$9a", {{TokDollarIdent, "$9a", 0, 1, 1}}},
        {"slash before a non-star", "/a", {{TokSlash, "/", 0, 1, 1}, {TokIdent, "a", 0, 1, 2}}},
        {"block comment needs its own star: /*/ does not close",
         "/*/ x */y",
         {{TokIdent, "y", 0, 1, 9}}},
        {"columns restart after a line feed",
         "a\n  b",
         {{TokIdent, "a", 0, 1, 1}, {TokIdent, "b", 0, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scanner, so its positions start again at 1:1.
        Scanner* in = StringScanner(c.text);
        for (const Expected& e : c.tokens) {
            ExpectToken(AktToken(in), e);
            NextToken(in);
        }
        DestroyScanner(in);
    }
}

TEST(ScanTokens, LineCommentWithoutFinalLineFeedGetsOne) {
    Scanner* in = StringScanner("a % no newline");
    NextToken(in);
    // With no token left to carry it, the skipped comment is attached to TokEnd.
    EXPECT_EQ(AktTokenType(in), TokEnd);
    EXPECT_STREQ(DStrView(AktToken(in)->comment), " % no newline\n");
    DestroyScanner(in);
}

TEST(ScanTokens, TheEndOfTheInputStandsWhereTheLastReadLeftIt) {
    // The column of TokEnd counts one more for each step tried at the end of the input: a line
    // comment that ends the input passes its missing line feed there. Read from a text with
    // white space kept or dropped, and from a file whose window holds the tokens before.
    struct Case {
        const char* text;
        long line;
        long column;
    };

    const Case cases[] = {
        {"p", 1, 2},
        {"p   ", 1, 5},
        {"p % c", 1, 7},
        {"p %c\n%d", 2, 4},
        {"p\n% c\n  ", 3, 3},
        {"p /* x */", 1, 10},
        {"p\t\n\t", 2, 2},
    };
    scan_test::TempDir dir("scantokens");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The leading line of 100 characters moves each text down by one line and leaves its
        // columns alone, hence `c.line + 1` below.
        std::string padded = std::string(100, 'x') + "\n" + c.text;
        std::string path = dir.WriteFile("end.p", padded);
        // Variant 0 reads the string with skipped text kept, 1 reads it with skipped text dropped,
        // and 2 reads the file, also with skipped text dropped.
        for (int variant = 0; variant < 3; variant++) {
            Scanner* in = variant == 2 ? CreateScanner(StreamTypeFile, path.c_str(), true, nullptr)
                                       : StringScanner(padded.c_str(), variant == 1);
            while (AktTokenType(in) != TokEnd) {
                NextToken(in);
            }
            EXPECT_EQ(AktToken(in)->line, c.line + 1) << variant;
            EXPECT_EQ(AktToken(in)->column, c.column) << variant;
            DestroyScanner(in);
        }
    }
}

TEST(ScanTokens, RingHoldsThreeTokensOfLookAhead) {
    Scanner* in = StringScanner("a b c d e");
    EXPECT_EQ(in->cur_token, 0);
    const char* expected[] = {"a", "b", "c", "d"};
    for (int k = 0; k < 4; k++) {
        EXPECT_STREQ(DStrView(LookToken(in, k)->literal), expected[k]);
    }
    // NextToken returns the new index of the current token in the ring.
    EXPECT_EQ(NextToken(in), 1);
    EXPECT_STREQ(DStrView(AktToken(in)->literal), "b");
    // Index 1 plus 3 wraps round to slot 0, so "e" now stands where "a" was.
    EXPECT_STREQ(DStrView(LookToken(in, 3)->literal), "e");
    EXPECT_EQ(NextToken(in), 2);
    EXPECT_EQ(NextToken(in), 3);
    // The fourth step wraps from 3 to 0, which shows that the ring has four slots: the current
    // token and three of look-ahead.
    EXPECT_EQ(NextToken(in), 0);
    EXPECT_STREQ(DStrView(AktToken(in)->literal), "e");
    EXPECT_EQ(LookToken(in, 1)->kind, TokEnd);
    DestroyScanner(in);
}

TEST(ScanTokens, LongTokensAndLongCommentsStayWhole) {
    // Literals longer than the scanner's internal block size must come out unchanged.
    std::string ident(1000, 'a');
    ident += "77";
    std::string comment = "/*" + std::string(700, 'z') + "*/";
    // The comment is 704 characters long, the identifier 1002 and the quoted string 602, so each
    // kind of text is tried at length.
    std::string text = comment + ident + " '" + std::string(600, 'q') + "'";
    Scanner* in = StringScanner(text.c_str());
    EXPECT_EQ(AktTokenType(in), TokIdentNum);
    EXPECT_EQ(std::string(DStrView(AktToken(in)->literal)), ident);
    // Only the trailing digits form the number, however long the name before them is.
    EXPECT_EQ(TokenNumval(AktToken(in)), 77u);
    EXPECT_EQ(std::string(DStrView(AktToken(in)->comment)), comment);
    NextToken(in);
    // The literal keeps its quotes: 600 characters plus two.
    EXPECT_EQ(DStrLen(AktToken(in)->literal), 602);
    DestroyScanner(in);
}

TEST(ScanTokens, NameListsMatchWholeElementsOnly) {
    struct Case {
        const char* text;
        const char* names;
        bool match;
    };

    const Case cases[] = {
        {"f", "fof|cnf", false},   // prefix of an element
        {"of", "fof|cnf", false},  // inside an element
        {"fof", "fof|cnf", true},
        {"cnf", "fof|cnf", true},  // last element
        {"f", "fof|f", true},
        {"fofx", "fof|cnf", false},  // element is a prefix of the text
        {"", "a||b", true},          // an empty element matches the empty text
        {"", "a|b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.names);
        // The length is passed separately from the text, and here it always covers the whole text.
        EXPECT_EQ(str_n_element(c.text, c.names, static_cast<long>(std::string(c.text).size())),
                  c.match);
    }
    // Four tokens fit the ring exactly, so LookToken reaches each of them without moving the
    // scanner.
    Scanner* in = StringScanner("f abc12 abc 7");
    EXPECT_FALSE(TestId(AktToken(in), "fof|cnf"));
    EXPECT_TRUE(TestId(AktToken(in), "cnf|f"));
    EXPECT_TRUE(TestId(LookToken(in, 1), "abc12"));
    // TestId compares the whole literal, "abc12", while TestIdnum compares the name without its
    // trailing number, "abc".
    EXPECT_TRUE(TestIdnum(LookToken(in, 1), "abc"));
    EXPECT_FALSE(TestIdnum(LookToken(in, 2), "abc"));  // no trailing number
    EXPECT_FALSE(TestId(LookToken(in, 3), "7"));       // integers are not identifiers
    DestroyScanner(in);
}

TEST(ScanTokens, DescriptionsJoinInTableOrder) {
    // DescribeToken returns allocated text that the caller must free, so the helper copies it
    // before releasing it.
    auto describe = [](TokenType kinds) {
        char* text = DescribeToken(kinds);
        std::string copy = text;
        std::free(text);
        return copy;
    };
    // Token kinds are bits that can be combined. The bracket comes first although the comma is
    // named first, because the order comes from the description table and not from the argument.
    EXPECT_EQ(describe(TokComma | TokOpenParen), "Opening bracket ('(') or Comma (',')");
    EXPECT_EQ(describe(0), "No token (probably EOF)");
    EXPECT_EQ(describe(TokBar), "Vertical bar ('|')");
    EXPECT_EQ(describe(TokNor), "Nor ('~|'')");
    EXPECT_EQ(describe(TokImpliedBy), "Back Implicatin/RLArrow ('<=')");
    EXPECT_EQ(describe(TokSQString), "String enclosed in single quote ('')");
    EXPECT_EQ(describe(TokDQString), "String enclosed in double quotes (\"\")");
    EXPECT_EQ(describe(TokLess), "\"Lesser than\" sign ('<')");
}

TEST(ScanTokens, PrintTokenAndPositionTexts) {
    Scanner* in = StringScanner("  ab12");
    std::string printed =
        tests::support::CaptureText([&](FILE* out) { PrintToken(out, AktToken(in)); });
    // The two leading spaces show up three times: as column 3, as the skipped flag, and as the
    // last two blanks of the comment line.
    EXPECT_EQ(printed,
              "Token:    16 = Identifier terminating in a number\n"
              "Position: Parsing a user provided string: \"  ab12\":1:(Column 3):   "
              "Literal:  ab12\n"
              "Numval:       12   Skipped:  true\n"
              "Comment:    \n");
    DestroyScanner(in);

    // A long text is cut after 4092 characters in position texts.
    std::string long_text(5000, 'a');
    Scanner* big = StringScanner(long_text.c_str());
    std::string pos = TokenPosRep(AktToken(big));
    // The dots stand inside the closing quote and mark the cut; line and column follow as usual.
    EXPECT_EQ(
        pos, "Parsing a user provided string: \"" + std::string(4092, 'a') + "...\":1:(Column 1):");
    DestroyScanner(big);
}

}  // namespace
