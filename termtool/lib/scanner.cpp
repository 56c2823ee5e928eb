// Scanner: character classification and token reading over the stream stack, the ring of four
// tokens, and the opening of included files (the token tests and the syntax error messages are
// in scanner_messages.cpp).
// Characters are classified by a table. With white space dropped, NextToken reads operators,
// identifiers, integers, "$" words, white space and "%" comments on a direct path straight from
// the stream's window (which ends in a zero character, so its scans need no test of the end),
// the first character of a token classified by one load from a table that tells the path to
// take; all other tokens go through the general reader, where runs of identifier, digit and string
// characters are taken from the stream in one loop (StreamTakeRun) and written straight into the
// token's DStr (grown only when it is full), with the trailing number computed on the way.
#include "termtool/lib/scanner.h"

#include <emmintrin.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "termtool/lib/errors.h"
#include "termtool/lib/file_names.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

/// Class bits of a character; the classes are those of the C locale, read from a table instead
/// of the locale lookup or chains of comparisons.
enum : std::uint8_t {
    kLetterClass = 1,      // a-z, A-Z
    kDigitClass = 2,       // 0-9
    kUnderscoreClass = 4,  // _
    kSpaceClass = 8,       // space, tab, line feed, vertical tab, form feed, carriage return
    kPrintableClass = 16,  // codes 32 to 126
};

/// A letter or "_": the first character of an identifier.
constexpr std::uint8_t kIdStartClass = kLetterClass | kUnderscoreClass;
/// A letter, digit or "_": the characters of an identifier.
constexpr std::uint8_t kIdCharClass = kLetterClass | kDigitClass | kUnderscoreClass;

/// Class bits of every value a stream gives, -1 (end of input) to 255, at index value + 1.
constexpr std::array<std::uint8_t, 257> kCharClasses = [] {
    std::array<std::uint8_t, 257> table{};
    for (int c = 0; c < 256; c++) {
        std::uint8_t bits = 0;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            bits |= kLetterClass;
        }
        if (c >= '0' && c <= '9') {
            bits |= kDigitClass;
        }
        if (c == '_') {
            bits |= kUnderscoreClass;
        }
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            bits |= kSpaceClass;
        }
        if (c >= 32 && c <= 126) {
            bits |= kPrintableClass;
        }
        table[static_cast<std::size_t>(c + 1)] = bits;
    }
    return table;
}();

inline std::uint8_t CharClass(int c) {
    return kCharClasses[static_cast<std::size_t>(c + 1)];
}

inline bool IsIdChar(int c) {
    return (CharClass(c) & kIdCharClass) != 0;
}

inline bool IsDigit(int c) {
    return (CharClass(c) & kDigitClass) != 0;
}

inline bool IsSpace(int c) {
    return (CharClass(c) & kSpaceClass) != 0;
}

inline bool IsPrintable(int c) {
    return (CharClass(c) & kPrintableClass) != 0;
}

/// CharClass of a byte of the stream's window, never -1 there: the index needs no sign
/// extension of its own.
inline std::uint8_t ByteClass(unsigned char c) {
    return kCharClasses[std::size_t{c} + 1];
}

inline bool IsIdByte(unsigned char c) {
    return (ByteClass(c) & kIdCharClass) != 0;
}

/// Kind of each character that is an operator token of one character whatever follows it (no
/// longer token starts with it), at index value + 1; NoToken for all other values and for -1.
constexpr std::array<TokenType, 257> kOneCharKinds = [] {
    std::array<TokenType, 257> table{};
    auto set = [&table](char c, TokenType kind) {
        table[static_cast<std::size_t>(static_cast<unsigned char>(c)) + 1] = kind;
    };
    set('&', TokAmpersand);
    set('(', TokOpenParen);
    set(')', TokCloseParen);
    set('*', TokStar);
    set('+', TokPlus);
    set(',', TokComma);
    set('-', TokHyphen);
    set('.', TokFullstop);
    set(':', TokColon);
    set(';', TokSemicolon);
    set('>', TokGreater);
    set('?', TokQuestion);
    set('[', TokOpenBracket);
    set(']', TokCloseBracket);
    set('{', TokOpenBrace);
    set('}', TokCloseBrace);
    set('|', TokBar);
    return table;
}();

/// Room every literal of the ring has from the start (and keeps: a literal never gives its
/// buffer back): NextToken's direct path writes an operator (4 characters at once), the first
/// 16 characters of an identifier (one copy) and the first 32 of one of 16 to 31 characters
/// without a test of the room.
constexpr long kLiteralFirstRoom = 32;
static_assert(kLiteralFirstRoom >= 16 + 1, "an identifier's first copy and its terminator");
static_assert(kLiteralFirstRoom >= 32, "the copy of an identifier of 16 to 31 characters");

/// Marks of kDirectInfo, in bits above those of the token kinds.
constexpr std::uint64_t kDirectBlank = std::uint64_t{1} << 61;    // " " (white space as well)
constexpr std::uint64_t kDirectIdStart = std::uint64_t{1} << 62;  // a letter or "_"
constexpr std::uint64_t kDirectSpace = std::uint64_t{1} << 63;    // white space
static_assert(kTokenKindCount < 62, "the marks lie above the token kinds");

/// What the direct path of NextToken does with each byte of the window (index: the byte, never
/// -1 there): the kind of an operator of one character (kOneCharKinds), or the mark of an
/// identifier's first character or of white space; 0 for every other byte. One load tells the
/// direct path all it needs to know of the first character of a token.
constexpr std::array<std::uint64_t, 256> kDirectInfo = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t c = 0; c < 256; c++) {
        std::uint8_t char_class = kCharClasses[c + 1];
        table[c] = kOneCharKinds[c + 1];
        if ((char_class & kIdStartClass) != 0) {
            table[c] |= kDirectIdStart;
        }
        if ((char_class & kSpaceClass) != 0) {
            table[c] |= kDirectSpace;
        }
    }
    table[' '] |= kDirectBlank;
    return table;
}();

/// The direct_info of a scanner whose tokens all go through the general path: every byte
/// reads as white space other than " ", which NextToken hands to NextTokenAfterSpace, and that
/// to the general path.
constexpr std::array<std::uint64_t, 256> kGeneralInfo = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t& info : table) {
        info = kDirectSpace;
    }
    return table;
}();

/// The kind of one character of "!", "=" and "~", which are operators of one character unless
/// the next character makes them one of two (kPairEndingIn); 0 for all other characters.
constexpr std::array<TokenType, 256> kPairStart = [] {
    std::array<TokenType, 256> table{};
    table['!'] = TokBang;
    table['='] = TokEqual;
    table['~'] = TokTilde;
    return table;
}();

/// The operators of two characters that start with "!", "=" or "~", by their second
/// character, which no two of them share: the kind, with the first character in the top byte;
/// 0 for all other characters. ("<", which starts the others, goes through OperatorKind.)
constexpr std::array<std::uint64_t, 256> kPairEndingIn = [] {
    std::array<std::uint64_t, 256> table{};
    auto set = [&table](char first, char second, TokenType kind) {
        table[static_cast<unsigned char>(second)] =
            kind | std::uint64_t{static_cast<unsigned char>(first)} << 56;
    };
    set('!', '=', TokNotEqual);
    set('=', '>', TokImplies);
    set('~', '&', TokNand);
    set('~', '|', TokNor);
    return table;
}();

constexpr std::uint64_t kPairKindMask = (std::uint64_t{1} << 56) - 1;
static_assert(kTokenKindCount <= 56, "the first character lies above the token kinds");

inline std::uint64_t DirectInfo(const unsigned char* at) {
    return kDirectInfo[*at];
}

/// The direct_info table of a scanner that reads directly or not.
inline const std::uint64_t* DirectInfoTable(bool direct) {
    return direct ? kDirectInfo.data() : kGeneralInfo.data();
}

/// The digits at the end of a run of characters, followed while the run is read: `count`
/// digits end the run so far and `value` is their decimal value, saturated at the largest
/// unsigned value (trailing digits too long for 64 bits still form a name).
struct TrailingNumber {
    std::uint64_t value = 0;
    long count = 0;

    /// Takes note of the next character `c` of the run, of class `char_class`. Written without
    /// a branch on the kind of character: identifiers mix letters and digits unpredictably.
    void add(int c, std::uint8_t char_class) {
        std::uint64_t next;
        if (__builtin_mul_overflow(value, std::uint64_t{10}, &next) ||
            __builtin_add_overflow(next, static_cast<std::uint64_t>(c - '0'), &next)) {
            next = UINT64_MAX;
        }
        bool digit = (char_class & kDigitClass) != 0;
        value = digit ? next : 0;
        count = digit ? count + 1 : 0;
    }
};

/// Writes the characters of a literal straight into the token's DStr buffer, keeping the
/// buffer, length and capacity in locals on the way; the buffer grows (by the rule of
/// DStrAppendChar) only when it is full. finish() stores the length and the terminator; it
/// must be called before the DStr is used again.
class LiteralWriter {
public:
    explicit LiteralWriter(DStr* target)
        : m_target(target),
          m_buf(target->string),
          m_len(target->len),
          m_capacity(target->capacity) {}

    LiteralWriter(const LiteralWriter&) = delete;
    LiteralWriter& operator=(const LiteralWriter&) = delete;

    void put(int c) {
        if (m_len + 1 >= m_capacity) {
            // Written out here rather than in a member function, so that the writer's fields
            // can stay in registers (a call taking the writer would need them in memory).
            m_target->len = m_len;
            DStrGrowForChar(m_target);
            m_buf = m_target->string;
            m_capacity = m_target->capacity;
        }
        m_buf[m_len++] = static_cast<char>(c);
    }

    void finish() {
        if (m_buf != nullptr) {
            m_buf[m_len] = '\0';
        }
        m_target->len = m_len;
    }

private:
    DStr* m_target;
    char* m_buf;
    long m_len;
    long m_capacity;
};

/// Appends the run of characters of the classes `run_classes` from the current character on to
/// `lit` and returns the digits that end the run.
[[gnu::always_inline]] inline TrailingNumber ReadClassRun(Stream* s,
                                                          DStr* lit,
                                                          std::uint8_t run_classes) {
    TrailingNumber tail;
    LiteralWriter out(lit);
    StreamTakeRun(s, [&](int c) {
        std::uint8_t char_class = CharClass(c);
        if ((char_class & run_classes) == 0) {
            return false;
        }
        out.put(c);
        tail.add(c, char_class);
        return true;
    });
    out.finish();
    return tail;
}

/// Decimal value of the digits from `first` to `end` (0 for none), saturated at the largest
/// unsigned value, as TrailingNumber computes it.
[[gnu::always_inline]] inline std::uint64_t DigitsValue(const unsigned char* first,
                                                        const unsigned char* end) {
    std::uint64_t value = 0;
    if (end - first <= 19) {
        // Up to 19 digits always fit in 64 bits: no test for saturation.
        for (const unsigned char* p = first; p != end; p++) {
            value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        return value;
    }
    TrailingNumber tail;
    for (const unsigned char* p = first; p != end; p++) {
        tail.add(*p, kDigitClass);
    }
    return tail.value;
}

/// The digits that end the characters from `begin` to `end`, as TrailingNumber gives them when
/// it is fed those characters.
[[gnu::always_inline]] inline TrailingNumber TrailingDigits(const unsigned char* begin,
                                                            const unsigned char* end) {
    const unsigned char* first = end;
    while (first != begin && IsDigit(first[-1])) {
        first--;
    }
    TrailingNumber tail;
    tail.value = DigitsValue(first, end);
    tail.count = end - first;
    return tail;
}

/// ReadClassRun straight from the stream's window, when the run and the 64 characters after it
/// lie in it (StreamBlockWindow): the run is found by a scan of the window, copied into `lit`
/// in one piece and passed in the stream at once. Returns false, having read nothing, when the
/// stream gives no window or the run reaches the window's limit, and when `lit` would have to
/// grow but `may_grow` is false (a caller that must not call); the caller then reads the run
/// character by character.
[[gnu::always_inline]] inline bool ReadClassRunFromBlock(
    Stream* s, DStr* lit, std::uint8_t run_classes, TrailingNumber& tail, bool may_grow) {
    const unsigned char* limit;
    const unsigned char* start = StreamBlockWindow(s, &limit);
    if (start == nullptr) {
        return false;
    }
    // The scan stops at the zero character after the window at the latest.
    const unsigned char* end = start;
    while ((CharClass(*end) & run_classes) != 0) {
        end++;
    }
    if (end >= limit) {
        return false;
    }
    long count = end - start;
    // Copied in pieces of 16 characters, which may copy up to 15 characters more than the run:
    // the window holds 64 characters after the run's end, and the literal is given room for
    // them, the terminator being written after the copy. Runs are short; a call of memcpy
    // would cost more than the copy.
    if (lit->len + count + 16 >= lit->capacity) {
        if (!may_grow) {
            return false;
        }
        DStrReserve(lit, count + 16);
    }
    char* out = lit->string + lit->len;
    for (long i = 0; i < count; i += 16) {
        std::memcpy(out + i, start + i, 16);
    }
    lit->len += count;
    lit->string[lit->len] = '\0';
    tail = TrailingDigits(start, end);
    StreamSkipInBlock(s, count);
    return true;
}

/// Reads the identifier characters (letters, digits, "_") from the current character on into
/// `lit` and returns the digits that end them.
[[gnu::always_inline]] inline TrailingNumber ReadIdChars(Stream* s, DStr* lit) {
    return ReadClassRun(s, lit, kIdCharClass);
}

/// Points the token at the top stream's source and position before a raw token is read (the
/// literal is emptied or replaced by the reader of the token). The counted reference to the
/// source changes only when the token comes from another stream.
inline void StartToken(Scanner* scanner, Token* tok) {
    Stream* s = scanner->streams;
    // Line and column are copied apart: copied together they become one wide load over the
    // column the stream has just stored, which waits for that store on every token.
    tok->line = s->line;
    if (tok->source != s->source) {
        // The token holds a reference to its source, so an unchanged source is still the same
        // stream's, and the type copied with it still holds.
        DStrFree(tok->source);
        tok->source = s->source;
        DStrAddRef(tok->source);
        tok->stream_type = s->stream_type;
    }
    tok->column = s->column;
}

/// Kind and length (`len`, 1 to 3) of the operator that starts with `c`, followed by `c1` and
/// `c2` (-1 past the end of the input), for the characters that may start a longer operator,
/// and for "$" and "/" alone; NoToken for all others, for "$" before an identifier character
/// and for "/" before "*" (a comment).
inline TokenType OperatorKind(int c, int c1, int c2, long& len) {
    len = 1;
    switch (c) {
        case '!':
            if (c1 == '=') {
                len = 2;
                return TokNotEqual;
            }
            return TokBang;
        case '<':
            if (c1 == '~' && c2 == '>') {
                len = 3;
                return TokXor;
            }
            if (c1 == '=' && c2 == '>') {
                len = 3;
                return TokEquiv;
            }
            if (c1 == '=') {
                len = 2;
                return TokImpliedBy;
            }
            return TokLess;
        case '=':
            if (c1 == '>') {
                len = 2;
                return TokImplies;
            }
            return TokEqual;
        case '~':
            if (c1 == '&') {
                len = 2;
                return TokNand;
            }
            if (c1 == '|') {
                len = 2;
                return TokNor;
            }
            return TokTilde;
        case '$':
            return IsIdChar(c1) ? NoToken : TokDollar;
        case '/':
            return c1 == '*' ? NoToken : TokSlash;
        default:
            return NoToken;
    }
}

/// Reads one operator token of `len` characters (1 to 3) of kind `kind`: the characters are
/// copied from the look-ahead in one go, then the stream advances past them.
inline void ReadOperator(Stream* s, Token* tok, TokenType kind, long len) {
    char* out = DStrExtend(tok->literal, len);
    for (long i = 0; i < len; i++) {
        out[i] = static_cast<char>(StreamLookChar(s, i));
    }
    for (long i = 0; i < len; i++) {
        StreamNextCharSameLine(s);
    }
    tok->kind = kind;
}

/// Reads the raw token at the current character when it is of one of the most frequent kinds,
/// an operator of one character or an identifier, into `tok` (after StartToken). Returns false,
/// having read nothing and with the literal emptied, for every other token. Small and inline,
/// so that the common tokens cost no further call.
[[gnu::always_inline]] inline bool ScanCommonToken(Stream* s, Token* tok) {
    int c = StreamCurrChar(s);
    DStr* lit = tok->literal;
    if (TokenType kind = kOneCharKinds[static_cast<std::size_t>(c + 1)]; kind != NoToken) {
        // The literal becomes the one character, written over the previous token's text.
        if (lit->capacity >= 2) {
            lit->string[0] = static_cast<char>(c);
            lit->string[1] = '\0';
            lit->len = 1;
        } else {
            DStrReset(lit);
            DStrAppendChar(lit, static_cast<char>(c));
        }
        tok->kind = kind;
        StreamNextCharSameLine(s);
        return true;
    }
    DStrReset(lit);
    if ((CharClass(c) & kIdStartClass) != 0) {
        TrailingNumber tail;
        if (!ReadClassRunFromBlock(s, lit, kIdCharClass, tail, true)) {
            tail = ReadIdChars(s, lit);
        }
        tok->kind = tail.count > 0 ? TokIdentNum : TokIdent;
        return true;
    }
    return false;
}

/// Reads one raw token that ScanCommonToken does not read (after StartToken) into `tok`.
void ScanOtherToken(Scanner* scanner, Token* tok) {
    Stream* s = scanner->streams;
    DStr* lit = tok->literal;
    int c = StreamCurrChar(s);
    std::uint8_t char_class = CharClass(c);
    if ((char_class & kDigitClass) != 0) {
        tok->kind = TokInteger;
        // The digits are the run's trailing number; the literal is complete for the message.
        TrailingNumber digits = ReadClassRun(s, lit, kDigitClass);
        if (digits.value > static_cast<std::uint64_t>(INT64_MAX)) {
            TmpErrno = ERANGE;
            AktTokenError(scanner, "Cannot translate integer", true);
        }
        tok->numval = digits.value;
        return;
    }
    if (c == -1) {
        tok->kind = TokEnd;
        return;
    }

    bool keep_skipped = scanner->drop_comments == 0;
    if ((char_class & kSpaceClass) != 0) {
        tok->kind = TokSpace;
        LiteralWriter out(lit);
        while (IsSpace(c)) {
            if (keep_skipped) {
                out.put(c);
            }
            c = StreamNextChar(s);
        }
        out.finish();
        return;
    }
    if (c == '%' || c == '#') {
        // A zero character in a kept comment is stored; the views of the text end there.
        tok->kind = TokComment;
        LiteralWriter out(lit);
        StreamTakeRun(s, [&](int d) {
            if (d == '\n' || d == -1) {
                return false;
            }
            if (keep_skipped) {
                out.put(d);
            }
            return true;
        });
        if (keep_skipped) {
            out.put('\n');
        }
        out.finish();
        StreamNextChar(s);
        return;
    }
    if (c == '/' && StreamLookChar(s, 1) == '*') {
        tok->kind = TokComment;
        LiteralWriter out(lit);
        if (keep_skipped) {
            out.put('/');
            out.put('*');
        }
        StreamNextChar(s);
        c = StreamNextChar(s);
        while (!(c == '*' && StreamLookChar(s, 1) == '/')) {
            if (c == -1) {
                // The comment never ends: report it at its start, naming only its opening.
                out.finish();
                DStrSet(lit, "/*");
                AktTokenError(scanner,
                              "Comment terminator ('*/') expected, but No token (probably EOF) "
                              "read ",
                              false);
            }
            if (keep_skipped) {
                out.put(c);
            }
            c = StreamNextChar(s);
        }
        if (keep_skipped) {
            out.put('*');
            out.put('/');
        }
        out.finish();
        StreamNextChar(s);
        StreamNextChar(s);
        return;
    }
    if (c == '\'' || c == '"') {
        int quote = c;
        tok->kind = quote == '\'' ? TokSQString : TokDQString;
        LiteralWriter out(lit);
        out.put(quote);
        StreamNextCharSameLine(s);
        // The printable characters before the closing quote (none of them a line feed).
        c = StreamTakeRun(s, [&](int d) {
            if (d == quote || !IsPrintable(d)) {
                return false;
            }
            out.put(d);
            return true;
        });
        if (c != quote) {
            // "(just read '...')" shows the string up to, not including, the bad character.
            out.finish();
            AktTokenError(scanner, "Non-printable character in string constant", false);
        }
        out.put(quote);
        out.finish();
        StreamNextCharSameLine(s);
        return;
    }
    if (c == '$' && IsIdChar(StreamLookChar(s, 1))) {
        tok->kind = TokDollarIdent;
        DStrAppendChar(lit, '$');
        StreamNextCharSameLine(s);
        ReadIdChars(s, lit);
        return;
    }
    // The operators that may start a longer one, and "$" and "/" alone.
    long len;
    if (TokenType kind = OperatorKind(c, StreamLookChar(s, 1), StreamLookChar(s, 2), len);
        kind != NoToken) {
        ReadOperator(s, tok, kind, len);
        return;
    }
    DStrAppendChar(lit, static_cast<char>(c));
    AktTokenError(scanner, "Illegal character", false);
}

/// Reads one raw token (white space and comments included) into the current slot `tok`.
/// Inlined into ScanRealToken (and that into NextToken), so that a common token costs one
/// call: the calls and register saves of the nested readers were a large part of it.
[[gnu::always_inline]] inline void ScanToken(Scanner* scanner, Token* tok) {
    StartToken(scanner, tok);
    if (!ScanCommonToken(scanner->streams, tok)) {
        ScanOtherToken(scanner, tok);
    } else if (TestTok(tok, Identifier)) {
        // An identifier holds no zero character: its measure is its length.
        SigNameMeasure(DStrView(tok->literal),
                       static_cast<std::size_t>(DStrLen(tok->literal)),
                       &scanner->name_keys[tok - scanner->tokens]);
    }
}

/// ScanToken as one function, for the include steps below (which are rare, so ScanToken need
/// not be copied into each of them).
void ScanRawToken(Scanner* scanner, Token* tok) {
    ScanToken(scanner, tok);
}

/// ScanToken, plus the scanner-level include words (only while include_words is set): an
/// include word opens the named file on top of the stack, and the end of an included file
/// returns to the including one after its closing ")" and ".".
/// Kept out of NextToken: it is rare, and its path and string work would crowd the common path.
[[gnu::noinline]] void ScanTokenFollowIncludes(Scanner* scanner, Token* tok) {
    ScanRawToken(scanner, tok);
    if (scanner->include_words == nullptr) {
        return;
    }
    for (;;) {
        if (TestTok(tok, Identifier) && TestId(tok, scanner->include_words)) {
            std::string path;
            if (const char* env = std::getenv("TPTP")) {
                path = env;
            }
            if (!path.empty() && path.back() != '/') {
                path += '/';
            }
            ScanRawToken(scanner, tok);
            CheckInpTok(scanner, TokOpenParen);
            ScanRawToken(scanner, tok);
            CheckInpTok(scanner, Identifier | TokDQString | TokSQString);
            if (TestTok(tok, Identifier)) {
                path += DStrView(tok->literal);
            } else {
                char* core = DStrCopyCore(tok->literal);
                path += core;
                std::free(core);
            }
            OpenStackedInput(scanner->streams, StreamTypeFile, path.c_str(), true);
            ScanRawToken(scanner, tok);
            continue;
        }
        if (tok->kind == TokEnd && scanner->streams->below != nullptr) {
            CloseStackedInput(scanner->streams);
            ScanRawToken(scanner, tok);
            CheckInpTok(scanner, TokCloseParen);
            ScanRawToken(scanner, tok);
            CheckInpTok(scanner, TokFullstop);
            ScanRawToken(scanner, tok);
            continue;
        }
        return;
    }
}

/// Reads the next real token into the current slot, skipping (and, unless comments are
/// dropped, collecting) white space and comments.
/// `skipped` is 1 when the caller has already passed white space that is not kept.
[[gnu::always_inline]] inline void ScanRealToken(Scanner* scanner, int skipped) {
    Token* tok = AktToken(scanner);
    tok->skipped = skipped;
    if (DStrLen(tok->comment) != 0) {  // empty already unless skipped text was kept
        DStrReset(tok->comment);
    }
    for (;;) {
        if (scanner->drop_comments != 0 && IsSpace(StreamCurrChar(scanner->streams))) {
            // White space that is not kept: skipped here without making a token of it.
            Stream* s = scanner->streams;
            while (IsSpace(StreamNextChar(s))) {
            }
            tok->skipped = 1;
        }
        if (scanner->include_words == nullptr) {
            ScanToken(scanner, tok);
        } else {
            ScanTokenFollowIncludes(scanner, tok);
        }
        if (!TestTok(tok, SkipToken)) {
            return;
        }
        tok->skipped = 1;
        if (scanner->drop_comments == 0) {
            DStrAppendDStr(tok->comment, tok->literal);
        }
    }
}

}  // namespace

Scanner* CreateScanner(StreamType type,
                       const char* name,
                       bool drop_comments,
                       const char* base_dir) {
    auto* scanner = SizeClassNew<Scanner>();
    scanner->base_dir = DStrAlloc();
    scanner->scratch = DStrAlloc();
    scanner->format = LOPFormat;
    scanner->drop_comments = drop_comments ? 1 : 0;
    scanner->include_words = nullptr;
    scanner->include_origin = nullptr;

    if (type != StreamTypeFile) {
        OpenStackedInput(scanner->streams, type, name != nullptr ? name : "", true);
    } else if (name == nullptr || std::strcmp(name, "-") == 0) {
        OpenStackedInput(scanner->streams, StreamTypeFile, "-", true);
    } else if (name[0] == '/') {
        OpenStackedInput(scanner->streams, StreamTypeFile, name, true);
        char* dir = FileNameDirName(name);
        DStrSet(scanner->base_dir, dir);
        std::free(dir);
    } else {
        char* dir = FileNameDirName(name);
        char* base = FileNameBaseName(name);
        DStrSet(scanner->base_dir, base_dir != nullptr ? base_dir : "");
        DStrAppendStr(scanner->base_dir, dir);
        std::string path = std::string(DStrView(scanner->base_dir)) + base;
        if (OpenStackedInput(scanner->streams, StreamTypeFile, path.c_str(), TPTP_dir == nullptr) ==
            nullptr) {
            DStrSet(scanner->base_dir, TPTP_dir);
            DStrAppendStr(scanner->base_dir, dir);
            path = std::string(DStrView(scanner->base_dir)) + base;
            OpenStackedInput(scanner->streams, StreamTypeFile, path.c_str(), true);
        }
        std::free(dir);
        std::free(base);
    }

    for (Token& tok : scanner->tokens) {
        tok.kind = TokEnd;
        tok.literal = DStrAlloc();
        DStrReserve(tok.literal, kLiteralFirstRoom);
        tok.comment = DStrAlloc();
        tok.numval = 0;
        tok.skipped = 0;
        // Every token names the stream from the start (as reading a token from it would make
        // it), so that the direct path of NextToken also fills the ring.
        tok.source = scanner->streams->source;
        DStrAddRef(tok.source);
        tok.stream_type = scanner->streams->stream_type;
        tok.line = 0;
        tok.column = 0;
    }
    for (SigNameKey& key : scanner->name_keys) {
        key = {};
    }
    // No table to warm yet.
    scanner->warm_slots = 0;
    scanner->warm_mask = 0;
    // The stream changes only for include words, which are not set yet.
    scanner->direct_tokens = drop_comments ? 1 : 0;
    scanner->direct_info = DirectInfoTable(drop_comments);
    // NextToken reads into the current slot and moves on: four calls fill the slots 0 to 3 in
    // ring order and leave the ring at slot 0 again.
    scanner->cur_token = 0;
    for (int i = 0; i < kTokenRingSize; i++) {
        NextToken(scanner);
    }
    return scanner;
}

void DestroyScanner(Scanner* scanner) {
    for (Token& tok : scanner->tokens) {
        DStrFree(tok.literal);
        DStrFree(tok.comment);
        DStrFree(tok.source);
    }
    while (scanner->streams != nullptr) {
        CloseStackedInput(scanner->streams);
    }
    DStrFree(scanner->base_dir);
    DStrFree(scanner->scratch);
    std::free(scanner->include_origin);
    SizeClassDelete(scanner);
}

namespace {

/// NextToken for every token: white space, comments, includes and all kinds of token.
/// `skipped` is 1 when the caller has already passed white space that is not kept.
/// The stream may stand past its refill point after operators of one character read on the
/// direct path: it is topped up here before the general path reads on.
[[gnu::noinline]] int NextTokenGeneral(Scanner* scanner, int skipped) {
    if (Stream* s = scanner->streams; s->next > s->refill_at) {
        StreamRefill(s);
    }
    ScanRealToken(scanner, skipped);
    scanner->cur_token = (scanner->cur_token + 1) & (kTokenRingSize - 1);
    return scanner->cur_token;
}

}  // namespace

namespace {

/// NextToken for a token its direct path does not read, with the current character at `at`,
/// in `column` of the stream's line: `at` lies after the stream's current character when the
/// direct path has passed white space there without storing it (`skipped` is then 1). The
/// white space is taken as passed when the stream may stand at `at` (it needs no topping
/// up), so that the general path does not read it again; the token is then marked as
/// preceded by skipped text, as the general path would mark it.
[[gnu::noinline]] int NextTokenFromDirect(Scanner* scanner,
                                          const unsigned char* at,
                                          long column,
                                          int skipped) {
    Stream* s = scanner->streams;
    if (at != s->next) {
        if (at > s->refill_at) {
            return NextTokenGeneral(scanner, 0);
        }
        s->next = at;
        s->column = column;
    }
    return NextTokenGeneral(scanner, skipped);
}

/// Ends the direct path: the token `tok` at ring index `cur` (its kind, numval and literal
/// written) starts at `at`, in `column` of the stream's line, and ends at `end`. The stream
/// moves past it, the token takes its position, and the ring moves on. The ring index is the
/// one read before the literal was written: read again, it would have to be loaded anew, as
/// the literal's characters might for all the compiler knows lie over it.
[[gnu::always_inline]] inline int FinishDirectToken(Scanner* scanner,
                                                    int cur,
                                                    Token* tok,
                                                    Stream* s,
                                                    const unsigned char* at,
                                                    long column,
                                                    const unsigned char* end,
                                                    int skipped) {
    // The position first: stored before the literal, the values need no registers while it
    // is written.
    tok->skipped = skipped;
    tok->line = s->line;
    tok->column = column;
    s->next = end;
    s->column = column + (end - at);
    int next = (cur + 1) & (kTokenRingSize - 1);
    scanner->cur_token = next;
    return next;
}

/// NextTokenFromDirect for a token at `at` whose column and skipped mark the direct path has
/// stored in the current token already: taken from there, they need not be kept in registers
/// for this rare call.
[[gnu::noinline]] int NextTokenFromDirectStored(Scanner* scanner, const unsigned char* at) {
    const Token* tok = AktToken(scanner);
    return NextTokenFromDirect(scanner, at, tok->column, tok->skipped);
}

/// Prefetches the slot of the name table the scanner warms (Scanner::warm_slots) that a name
/// of hash `hash` starts its probe at, if it warms one (the branch takes one way for a whole
/// reading).
inline void WarmNameSlot(const Scanner* scanner, std::uint64_t hash) {
    if (std::uint64_t mask = scanner->warm_mask; mask != 0) {
        __builtin_prefetch(
            reinterpret_cast<const void*>(scanner->warm_slots + (hash & mask) * kWarmSlotBytes));
    }
}

/// The kind of the identifier of `count` characters at `at`: a digit last makes it a
/// TokIdentNum (its trailing number is computed only when asked for, by TokenNumval, as no
/// parser reads it).
inline TokenType IdentifierKind(const unsigned char* at, long count) {
    return at[count - 1] - unsigned{'0'} <= 9 ? TokIdentNum : TokIdent;
}

/// Ends the direct path of an identifier of `count` characters at `at`, its literal and kind
/// written: the stream moves past it, its key is stored and the ring moves on. The ring index
/// is read here, after the literal's characters are written, rather than kept in a register on
/// the way, and the column is taken from the token, where the caller stored it. The stream is
/// moved first, so that `at` and `count` are done with before the key's two words and the ring
/// index need registers: with all of them live at once, a register had to be saved and restored
/// on every identifier.
[[gnu::always_inline]] inline int FinishDirectIdentifier(
    Scanner* scanner, Stream* s, Token* tok, const unsigned char* at, long count, SigNameKey key) {
    s->next = at + count;
    s->column = tok->column + count;
    int cur = scanner->cur_token;
    scanner->name_keys[cur] = key;
    WarmNameSlot(scanner, key.hash);
    int next = (cur + 1) & (kTokenRingSize - 1);
    scanner->cur_token = next;
    return next;
}

/// Bit i set when the character at `p + i` (i < 16) is an identifier character (a letter, a
/// digit or "_"). SSE2, which every x86-64 processor has: the ranges are tested with signed
/// comparisons, under which a byte from 0x80 on is negative and lies in none of them.
inline unsigned IdCharMask16(const unsigned char* p) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));  // A-Z read as a-z
    // Above the range's lower end and not above its upper end (one "and not" each).
    __m128i digit = _mm_andnot_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('9')),
                                     _mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)));
    __m128i letter = _mm_andnot_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('z')),
                                      _mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)));
    __m128i underscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(digit, letter), underscore)));
}

/// NextTokenIdentifier for an identifier of 32 characters or more at `at`: the characters
/// after the first 32 are tested 16 at a time, the identifier is hashed as SigNameHash hashes
/// it and copied into the literal in pieces of 16 characters. An identifier that comes near
/// the end of the window (its next 16 characters would reach its last 64), or too long for its
/// literal, goes to the general path.
[[gnu::noinline]] int NextTokenLongIdentifier(Scanner* scanner,
                                              const unsigned char* at,
                                              Token* tok) {
    Stream* s = scanner->streams;
    long count = 32;
    for (;;) {
        if (at + count >= s->window_limit) {
            return NextTokenFromDirectStored(scanner, at);
        }
        if (unsigned run = IdCharMask16(at + count); run != 0xffff) {
            count += __builtin_ctz(~run);
            break;
        }
        count += 16;
    }
    DStr* lit = tok->literal;
    if (count + 16 >= lit->capacity) {
        return NextTokenFromDirectStored(scanner, at);
    }
    const auto* text = reinterpret_cast<const char*>(at);
    auto length = static_cast<std::size_t>(count);
    SigNameKey key{SigNameHash(text, length), SigNameHead(text, length)};
    // Copied in pieces of 16 characters, which may copy up to 15 characters more than the
    // identifier (the window holds more than 48 after it); the terminator is written after
    // the copy.
    char* out = lit->string;
    for (long k = 0; k < count; k += 16) {
        std::memcpy(out + k, text + k, 16);
    }
    out[count] = '\0';
    lit->len = count;
    tok->kind = IdentifierKind(at, count);
    return FinishDirectIdentifier(scanner, s, tok, at, count, key);
}

/// NextTokenIdentifier for an identifier of 16 characters or more at `at` (more than 64
/// characters of the window follow it), whose first 8 characters are the word `first`: the
/// next 16 characters are tested at once; one of fewer than 32 characters is hashed from its
/// words before the last and its last 8 characters, and copied as 32 characters (every literal
/// has room for them, kLiteralFirstRoom). Longer ones go on in NextTokenLongIdentifier.
[[gnu::noinline]] int NextTokenIdentifierFrom16(Scanner* scanner,
                                                const unsigned char* at,
                                                Token* tok,
                                                std::uint64_t first) {
    const auto* text = reinterpret_cast<const char*>(at);
    long count = 16 + __builtin_ctz(~IdCharMask16(at + 16));
    if (count == 32) {
        return NextTokenLongIdentifier(scanner, at, tok);
    }
    // The words before the last: those that start before count - 8 (FullWordBytes).
    std::uint64_t h = sig_words::Step(kSigNameHashStart, first);
    if (count > 16) {
        h = sig_words::Step(h, sig_words::Load8(text + 8));
        if (count > 24) {
            h = sig_words::Step(h, sig_words::Load8(text + 16));
        }
    }
    std::uint64_t hash =
        sig_words::Last(h, sig_words::Load8(text + count - 8), static_cast<std::size_t>(count));
    DStr* lit = tok->literal;
    char* out = lit->string;
    std::memcpy(out, text, 32);
    out[count] = '\0';
    lit->len = count;
    tok->kind = IdentifierKind(at, count);
    return FinishDirectIdentifier(scanner, scanner->streams, tok, at, count, {hash, first});
}

/// The direct path for an identifier at `at` (see NextToken), a function of its own so that
/// the registers it needs are saved only for identifiers. Its first 16 characters are tested
/// at once for the end of the identifier (IdCharMask16), with no branch per character. One of
/// fewer than 8 characters, most of them, is its first word with the bytes after it cleared,
/// which is at the same time its literal (the cleared bytes terminate it), its SigNameHead and,
/// with one step, its SigNameHash; one of 8 to 15 characters is hashed from its first word and
/// its last 8 characters. So an identifier's key costs the reader nothing, and the slot of its
/// name is prefetched here, three tokens before the reader looks it up (when the reader has
/// named a table to warm). Longer identifiers go on in NextTokenIdentifierFrom16; an identifier
/// that starts in the window's last 64 characters goes to the general path. The caller has stored
/// the token's position and skipped mark in the current token `tok` already, so that they need no
/// registers on the way (the general path, should it read the identifier, stores them again).
[[gnu::noinline]] int NextTokenIdentifier(Scanner* scanner,
                                          const unsigned char* at,
                                          Token* tok) {
    Stream* s = scanner->streams;
    if (at >= s->window_limit) {
        return NextTokenFromDirectStored(scanner, at);
    }
    // More than 64 characters of the window follow `at`: its first 16 lie in it. The first
    // character is one of the identifier, so the count is 1 to 16. Names of one or two
    // characters, the most frequent in many inputs, are told by two table lookups, fewer
    // instructions than the test of 16 characters.
    long count;
    if (!IsIdByte(at[1])) {
        count = 1;
    } else if (!IsIdByte(at[2])) {
        count = 2;
    } else {
        count = __builtin_ctz(~IdCharMask16(at));
    }
    // The kind is stored at once, so that the pointer to the last character needs no register
    // while the key is made.
    tok->kind = IdentifierKind(at, count);
    const auto* text = reinterpret_cast<const char*>(at);
    std::uint64_t first = sig_words::Load8(text);
    SigNameKey key;
    if (count < 8) {
        std::uint64_t head = first & ((std::uint64_t{1} << (8 * count)) - 1);
        // The literal is the word: every literal has room for 32 characters
        // (kLiteralFirstRoom). It is written before the key is made, and its address is loaded
        // here rather than before the branch, so that it needs no register across either.
        DStr* lit = tok->literal;
        lit->len = count;
        std::memcpy(lit->string, &head, 8);
        key = {sig_words::Last(kSigNameHashStart, head, static_cast<std::size_t>(count)), head};
    } else {
        if (count == 16) {
            return NextTokenIdentifierFrom16(scanner, at, tok, first);
        }
        // Copied as 16 characters, up to 8 more than the identifier, and terminated.
        DStr* lit = tok->literal;
        lit->len = count;
        char* out = lit->string;
        std::memcpy(out, text, 16);
        out[count] = '\0';
        std::uint64_t hash = count == 8 ? sig_words::Last(kSigNameHashStart, first, 8)
                                        : sig_words::Last(sig_words::Step(kSigNameHashStart, first),
                                                          sig_words::Load8(text + count - 8),
                                                          static_cast<std::size_t>(count));
        key = {hash, first};
    }
    // The stream is loaded again rather than kept in a register on the way.
    return FinishDirectIdentifier(scanner, scanner->streams, tok, at, count, key);
}

/// The end of the direct path for an operator of kind `kind` and `len` characters (1 to 3) at
/// `at`, followed in the window by at least `kCopied` - `len` characters (the zero character
/// after the window counts): `kCopied` characters are copied at once (the literal has room
/// for four), and the operator's terminator is written over the rest of the copy. An operator
/// of one character needs only the character after it (kCopied 2), so the window need not go
/// on after it.
template <int kCopied>
[[gnu::always_inline]] inline int FinishDirectOperator(Scanner* scanner,
                                                       Stream* s,
                                                       const unsigned char* at,
                                                       long column,
                                                       int skipped,
                                                       TokenType kind,
                                                       long len) {
    static_assert(kCopied >= 2 && kCopied <= 4, "an operator and its terminator, at most four");
    int cur = scanner->cur_token;
    Token* tok = &scanner->tokens[cur];
    int next = FinishDirectToken(scanner, cur, tok, s, at, column, at + len, skipped);
    tok->kind = kind;
    DStr* lit = tok->literal;
    char* out = lit->string;
    if constexpr (kCopied == 2) {
        // The character and its terminator as one store of two bytes (no copy to overwrite).
        const char pair[2] = {static_cast<char>(*at), '\0'};
        std::memcpy(out, pair, 2);
    } else {
        std::memcpy(out, at, kCopied);
        out[len] = '\0';
    }
    lit->len = len;
    return next;
}

/// The direct path for an integer or a "$" word at `at` (a digit, or "$" followed by an
/// identifier character), as NextTokenIdentifier reads an identifier: the run is found by a
/// scan of the window, copied into the literal in one piece and passed at once. An integer of
/// more than 18 digits, which may not fit (an error of the general path), goes to the general
/// path, as does a run that reaches too near the end of the window.
[[gnu::noinline]] int NextTokenNumberOrDollarWord(Scanner* scanner,
                                                  const unsigned char* at,
                                                  long column,
                                                  int skipped) {
    Stream* s = scanner->streams;
    bool dollar = *at == '$';
    std::uint8_t run_classes = dollar ? kIdCharClass : std::uint8_t{kDigitClass};
    // The scan stops at the zero character after the window at the latest.
    const unsigned char* end = at + 1;
    while ((CharClass(*end) & run_classes) != 0) {
        end++;
    }
    int cur = scanner->cur_token;
    Token* tok = &scanner->tokens[cur];
    DStr* lit = tok->literal;
    long count = end - at;
    if (end >= s->window_limit || count + 16 >= lit->capacity || (!dollar && count > 18)) {
        return NextTokenFromDirect(scanner, at, column, skipped);
    }
    // Copied in pieces of 16 characters, as an identifier is.
    char* out = lit->string;
    for (long i = 0; i < count; i += 16) {
        std::memcpy(out + i, at + i, 16);
    }
    out[count] = '\0';
    lit->len = count;
    tok->kind = dollar ? TokDollarIdent : TokInteger;
    if (!dollar) {
        tok->numval = DigitsValue(at, end);
    }
    return FinishDirectToken(scanner, cur, tok, s, at, column, end, skipped);
}

/// The direct path for a comment that starts with "%" or "#" at `at`, in `column` of the
/// stream's line (see DirectToken): it and the comments and white space after it are passed,
/// and the token after them is read on the direct path. A loop, not a recursion, over the
/// comment lines, so that a long run of them needs no deeper stack; the general path, which
/// would read all of them at once for the token after them, is never needed.
[[gnu::noinline]] int NextTokenComment(Scanner* scanner, const unsigned char* at, long column);

/// The direct path for an operator at `at` that may be longer than its first character (and
/// for "$" and "/"), a function of its own so that the registers it needs are saved only
/// for these; it hands a comment that starts with "%" or "#" to NextTokenComment, an integer
/// or a "$" word to NextTokenNumberOrDollarWord, and all other tokens to the general path. An
/// operator (at most 3 characters) is read only when it ends more than 64 characters before the end
/// of the window, where the stream needs no topping up.
[[gnu::noinline]] int NextTokenOperator(Scanner* scanner,
                                        const unsigned char* at,
                                        long column,
                                        int skipped) {
    if (scanner->streams->window_limit - at < 4) {
        return NextTokenFromDirect(scanner, at, column, skipped);
    }
    // "!", "=" and "~" (the most frequent here) by two table loads instead of OperatorKind.
    if (TokenType single = kPairStart[*at]; single != NoToken) {
        if (std::uint64_t pair = kPairEndingIn[at[1]]; (pair >> 56) == *at) {
            return FinishDirectOperator<4>(
                scanner, scanner->streams, at, column, skipped, pair & kPairKindMask, 2);
        }
        return FinishDirectOperator<4>(scanner, scanner->streams, at, column, skipped, single, 1);
    }
    long len;
    TokenType kind = OperatorKind(*at, at[1], at[2], len);
    if (kind == NoToken) {
        if (*at == '%' || *at == '#') {
            return NextTokenComment(scanner, at, column);
        }
        if (*at == '$' || IsDigit(*at)) {  // "$" here is followed by an identifier character
            return NextTokenNumberOrDollarWord(scanner, at, column, skipped);
        }
        return NextTokenFromDirect(scanner, at, column, skipped);
    }
    return FinishDirectOperator<4>(scanner, scanner->streams, at, column, skipped, kind, len);
}

/// The direct path for the token at `at` after the white space (`skipped` 1 if there was
/// some), whose first character has the kDirectInfo `info`, not white space: an identifier is read
/// by NextTokenIdentifier, an operator of one character here, all other tokens by
/// NextTokenOperator. An operator of one character is read here wherever it lies in the
/// window, without a test of the refill point: the stream may then stand past `refill_at`
/// (at its end at most, where the zero character sends the next token to NextTokenOperator),
/// and every path that reads more than the current character and the one after it tops the
/// window up first (NextTokenGeneral) or tests the room it needs.
[[gnu::always_inline]] inline int DirectToken(Scanner* scanner,
                                              Stream* s,
                                              const unsigned char* at,
                                              long column,
                                              int skipped,
                                              std::uint64_t info) {
    // The current character is the zero character after the window at the latest.
    if ((info & kDirectIdStart) != 0) {
        int cur = scanner->cur_token;
        Token* tok = &scanner->tokens[cur];
        tok->skipped = skipped;
        tok->line = s->line;
        tok->column = column;
        return NextTokenIdentifier(scanner, at, tok);
    }
    // Without the marks, `info` is the kind of an operator of one character, or 0.
    if (info != NoToken) {
        return FinishDirectOperator<2>(scanner, s, at, column, skipped, info, 1);
    }
    return NextTokenOperator(scanner, at, column, skipped);
}

/// Finds the end of the white space at the stream's current character (at least one
/// character) in one loop (it stops at the zero character after the window at the latest):
/// its lines are counted into the stream's line, and the character after it and its column
/// are stored in `*after` and `*column`, the stream's position left to the caller. Returns
/// false, having changed nothing, when the stream would need topping up after it.
[[gnu::always_inline]] inline bool FindSpaceEndInWindow(Stream* s,
                                                        const unsigned char** after,
                                                        long* column) {
    const unsigned char* p = s->next;
    const unsigned char* line_start = nullptr;
    long lines = 0;
    do {
        if (*p == '\n') {
            lines++;
            line_start = p + 1;
        }
        p++;
        // The spaces that indent a line, or follow a token, in a loop of their own: one
        // comparison per space instead of the class lookup and the line feed test.
        while (*p == ' ') {
            p++;
        }
    } while (IsSpace(*p));
    if (p > s->refill_at) {
        return false;
    }
    if (lines == 0) {
        *column = s->column + (p - s->next);
    } else {
        s->line += lines;
        *column = p - line_start + 1;
    }
    *after = p;
    return true;
}

/// FindSpaceEndInWindow, the stream moved past the white space.
[[gnu::always_inline]] inline bool PassSpaceInWindow(Stream* s) {
    const unsigned char* after;
    long column;
    if (!FindSpaceEndInWindow(s, &after, &column)) {
        return false;
    }
    s->next = after;
    s->column = column;
    return true;
}

/// The direct path for white space other than one space before a token; the general path
/// reads it when the stream would need topping up after it, and every token of a scanner
/// that may not read directly.
/// The stream is left at the white space: the token's reader moves it past the token, or,
/// should the general path read the token, moves it to the token first (NextTokenFromDirect),
/// so that it is stored once.
[[gnu::noinline]] int NextTokenAfterSpace(Scanner* scanner) {
    Stream* s = scanner->streams;
    const unsigned char* at;
    long column;
    if (scanner->direct_tokens == 0 || !FindSpaceEndInWindow(s, &at, &column)) {
        return NextTokenGeneral(scanner, 0);
    }
    return DirectToken(scanner, s, at, column, 1, DirectInfo(at));
}

int NextTokenComment(Scanner* scanner, const unsigned char* at, long column) {
    Stream* s = scanner->streams;
    // The white space before the comment, if the direct path passed it without storing it.
    s->next = at;
    s->column = column;
    for (;;) {
        // The comment runs to the end of its line. A line feed in the window (searched with
        // memchr, far faster than a loop over the characters) ends it; without one there, or
        // where the stream would need topping up after it, the comment is passed one
        // character at a time, as the general path passes it (it may end the input).
        const void* line_feed =
            std::memchr(s->next, '\n', static_cast<std::size_t>(s->end - s->next));
        if (line_feed != nullptr && static_cast<const unsigned char*>(line_feed) < s->refill_at) {
            s->next = static_cast<const unsigned char*>(line_feed) + 1;
            s->line++;
            s->column = 1;
        } else {
            StreamTakeRun(s, [](int c) { return c != '\n' && c != -1; });
            StreamNextChar(s);
        }
        if (IsSpace(*s->next) && !PassSpaceInWindow(s)) {
            while (IsSpace(StreamCurrChar(s))) {
                StreamNextChar(s);
            }
        }
        // Past the window, at the end of the input, reads as the zero character.
        int c = StreamCurrChar(s);
        if (c != '%' && c != '#') {
            return DirectToken(scanner, s, s->next, s->column, 1, DirectInfo(s->next));
        }
    }
}

}  // namespace

int NextToken(Scanner* scanner) {
    // The most frequent tokens, operators and identifiers (and integers and "$" words),
    // preceded by nothing or by white space, are read on a direct path straight from the stream's
    // window when white space and comments are dropped and no include words are set: the white
    // space is passed in one loop, an identifier's run of characters is found by a scan of the
    // window and copied into the literal in one piece, and the stream and the token are updated
    // once. A token is read so only when it ends far enough before the end of the window that the
    // stream needs no topping up and the copies stay in the window; an operator of one
    // character is read wherever it lies, and the stream is topped up later (DirectToken). All
    // other tokens, and these where the window ends too early, go through NextTokenGeneral.
    // Nothing is skipped before such a token but white space, and it is neither the end of a
    // file nor an include word, so the result is that of the general path. One space, the most
    // frequent white space, is passed here; longer white space in NextTokenAfterSpace. A
    // scanner that may not read directly classifies every character as white space other than
    // " " (kGeneralInfo), which goes to NextTokenAfterSpace and from there to the general path.
    Stream* s = scanner->streams;
    const unsigned char* at = s->next;
    long column = s->column;
    int skipped = 0;
    const std::uint64_t* direct_info = scanner->direct_info;
    std::uint64_t info = direct_info[*at];
    if ((info & kDirectSpace) != 0) {
        // " " lies before the end of the window, so the character after it can be read.
        if ((info & kDirectBlank) == 0) {
            return NextTokenAfterSpace(scanner);
        }
        info = direct_info[at[1]];
        if ((info & kDirectSpace) != 0) {
            return NextTokenAfterSpace(scanner);
        }
        at++;
        column++;
        skipped = 1;
    }
    return DirectToken(scanner, s, at, column, skipped, info);
}

std::uint64_t TokenNumval(const Token* token) {
    if (token->kind == TokInteger) {
        return token->numval;
    }
    if (token->kind == TokIdentNum) {
        const auto* begin = reinterpret_cast<const unsigned char*>(DStrView(token->literal));
        return TrailingDigits(begin, begin + DStrLen(token->literal)).value;
    }
    return 0;
}

void ScannerSetIncludeWords(Scanner* scanner, const char* words) {
    scanner->include_words = words;
    if (words != nullptr) {
        scanner->direct_tokens = 0;
        scanner->direct_info = DirectInfoTable(false);
    }
}

Scanner* ScannerParseInclude(Scanner* scanner, StrTreeCell** names) {
    constexpr TokenType kNameKinds = TokIdent | TokIdentNum | TokDQString | TokInteger;
    CheckInpId(scanner, "include");
    char* origin = SecureStrdup(TokenPosRep(AktToken(scanner)));
    NextToken(scanner);
    CheckInpTok(scanner, TokOpenParen);
    NextToken(scanner);
    CheckInpTok(scanner, TokSQString);
    char* file_name = DStrCopyCore(AktToken(scanner)->literal);
    Scanner* included = CreateScanner(
        StreamTypeFile, file_name, scanner->drop_comments != 0, DStrView(scanner->base_dir));
    std::free(file_name);
    included->include_origin = origin;
    included->format = scanner->format;

    NextToken(scanner);
    if (TestInpTok(scanner, TokComma)) {
        IntOrP zero;
        zero.i_val = 0;
        NextToken(scanner);
        CheckInpTok(scanner, kNameKinds | TokOpenBracket);
        if (TestInpTok(scanner, kNameKinds)) {
            StrTreeStore(*names, DStrView(AktToken(scanner)->literal), zero, zero);
        } else {
            NextToken(scanner);
            if (TestInpTok(scanner, TokCloseBracket)) {
                IntOrP one;
                one.i_val = 1;
                StrTreeStore(*names, "** Not a legal name**", one, one);
            } else {
                for (;;) {
                    CheckInpTok(scanner, kNameKinds);
                    StrTreeStore(*names, DStrView(AktToken(scanner)->literal), zero, zero);
                    NextToken(scanner);
                    if (!TestInpTok(scanner, TokComma)) {
                        break;
                    }
                    NextToken(scanner);
                }
                CheckInpTok(scanner, TokCloseBracket);
            }
        }
        NextToken(scanner);
    }
    CheckInpTok(scanner, TokCloseParen);
    NextToken(scanner);
    CheckInpTok(scanner, TokFullstop);
    NextToken(scanner);
    return included;
}

}  // namespace termtool::lib
