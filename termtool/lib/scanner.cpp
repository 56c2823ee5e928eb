// Scanner: character classification and token reading over the stream stack, the ring of four
// tokens, token tests and the syntax error messages, and the opening of included files.
// The character loop works directly on the stream's look-ahead ring and collects literal text
// in a local buffer that is flushed into the token's DStr in blocks, so reading a token costs
// no allocation beyond the (reused) growth of its literal.
#include "termtool/lib/scanner.h"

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

const char* const kTokenDescriptions[kTokenKindCount] = {
    "No token (probably EOF)",
    "White space (spaces, tabs, newlines...)",
    "Comment",
    "Identifier not terminating in a number",
    "Identifier terminating in a number",
    "Interpreted function/predicate name ('$name')",
    "String enclosed in double quotes (\"\")",
    "String enclosed in single quote ('')",
    "Integer (sequence of digits)",
    "Opening bracket ('(')",
    "Closing bracket (')')",
    "Opening curly brace ('{')",
    "Closing curly brace ('}')",
    "Opening square brace ('[')",
    "Closing square brace (']')",
    "\"Lesser than\" sign ('<')",
    "\"Greater than\" sign ('>')",
    "Equal Predicate/Sign ('=')",
    "Negated Equal Predicate ('!=')",
    "Tilde ('~')",
    "Exclamation mark ('!')",
    "Question mark ('?')",
    "Comma (',')",
    "Semicolon (';')",
    "Colon (':')",
    "Hyphen ('-')",
    "Plus sign ('+')",
    "Multiplication sign ('*')",
    "Fullstop ('.')",
    "Dollar sign ('$')",
    "Slash ('/')",
    "Vertical bar ('|')",
    "Ampersand ('&')",
    "Implication/LRArrow ('=>')",
    "Back Implicatin/RLArrow ('<=')",
    "Equivalence/Double arrow ('<=>')",
    "Negated Equivalence/Xor ('<~>')",
    "Nand ('~&')",
    "Nor ('~|'')",
};

/// Character classes of the C locale, without the locale lookup.
inline bool IsLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

inline bool IsIdChar(int c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

inline bool IsSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsPrintable(int c) {
    return c >= 32 && c <= 126;
}

/// Appends `len` bytes (no zero among them) to `str`: copied in place while the buffer has
/// room, through DStrAppendStr (which grows it) otherwise. Saves the length scan of a plain
/// append on every token.
void AppendBytes(DStr* str, char* bytes, int len) {
    if (str->string != nullptr && str->len + len < str->capacity) {
        std::memcpy(str->string + str->len, bytes, static_cast<std::size_t>(len));
        str->len += len;
        str->string[str->len] = '\0';
        return;
    }
    bytes[len] = '\0';
    DStrAppendStr(str, bytes);
}

/// Collects literal characters in a local block and appends them to the DStr in pieces.
/// A zero byte is illegal outside strings and comments and non-printable inside strings; only
/// the kept text of a comment can hold one, and the view of that text then ends there.
class LiteralBuilder {
public:
    explicit LiteralBuilder(DStr* target) : m_target(target) {}

    ~LiteralBuilder() { flush(); }

    LiteralBuilder(const LiteralBuilder&) = delete;
    LiteralBuilder& operator=(const LiteralBuilder&) = delete;

    void put(int c) {
        m_buf[m_len++] = static_cast<char>(c);
        if (m_len == kBlock) {
            flush();
        }
    }

    void flush() {
        if (m_len > 0) {
            AppendBytes(m_target, m_buf, m_len);
            m_len = 0;
        }
    }

private:
    static constexpr int kBlock = 256;
    DStr* m_target;
    int m_len = 0;
    char m_buf[kBlock + 1];
};

/// Value of the digit run `digits[0 .. len-1]`, saturated at the largest unsigned value.
std::uint64_t SaturatedDigitValue(const char* digits, long len) {
    std::uint64_t value = 0;
    for (long i = 0; i < len; i++) {
        auto d = static_cast<std::uint64_t>(digits[i] - '0');
        if (value > (UINT64_MAX - d) / 10) {
            return UINT64_MAX;
        }
        value = value * 10 + d;
    }
    return value;
}

/// Length of `text` without its trailing digits.
long LengthWithoutTrailingDigits(const char* text, long len) {
    while (len > 0 && IsDigit(static_cast<unsigned char>(text[len - 1]))) {
        len--;
    }
    return len;
}

/// Reads the identifier characters at the stream's current character into `lit`.
void ReadIdChars(Stream* s, LiteralBuilder& lit) {
    int c = StreamCurrChar(s);
    while (IsIdChar(c)) {
        lit.put(c);
        c = StreamNextChar(s);
    }
}

/// Points the token at the top stream's source and position before a raw token is read.
void StartToken(Scanner* scanner, Token* tok) {
    Stream* s = scanner->streams;
    DStrReset(tok->literal);
    if (tok->source != s->source) {
        DStrFree(tok->source);
        tok->source = s->source;
        DStrAddRef(tok->source);
    }
    tok->stream_type = s->stream_type;
    tok->line = s->line;
    tok->column = s->column;
    tok->numval = 0;
}

/// Reads one operator token of `len` characters (1 to 3) of kind `kind`.
void ReadOperator(Stream* s, Token* tok, TokenType kind, int len) {
    char text[4];
    for (int i = 0; i < len; i++) {
        text[i] = static_cast<char>(StreamCurrChar(s));
        StreamNextChar(s);
    }
    AppendBytes(tok->literal, text, len);
    tok->kind = kind;
}

/// Reads one raw token (white space and comments included) into the current slot `tok`.
void ScanToken(Scanner* scanner, Token* tok) {
    StartToken(scanner, tok);
    Stream* s = scanner->streams;
    bool keep_skipped = scanner->drop_comments == 0;
    int c = StreamCurrChar(s);

    if (c == -1) {
        tok->kind = TokEnd;
        return;
    }
    if (IsSpace(c)) {
        tok->kind = TokSpace;
        LiteralBuilder lit(tok->literal);
        while (IsSpace(c)) {
            if (keep_skipped) {
                lit.put(c);
            }
            c = StreamNextChar(s);
        }
        return;
    }
    if (IsLetter(c) || c == '_') {
        {
            LiteralBuilder lit(tok->literal);
            ReadIdChars(s, lit);
        }
        const char* text = DStrView(tok->literal);
        long len = DStrLen(tok->literal);
        long stem = LengthWithoutTrailingDigits(text, len);
        if (stem < len) {
            tok->kind = TokIdentNum;
            // Trailing digits too long for 64 bits still form a name; their value saturates.
            tok->numval = SaturatedDigitValue(text + stem, len - stem);
        } else {
            tok->kind = TokIdent;
        }
        return;
    }
    if (IsDigit(c)) {
        tok->kind = TokInteger;
        {
            LiteralBuilder lit(tok->literal);
            while (IsDigit(c)) {
                lit.put(c);
                c = StreamNextChar(s);
            }
        }
        std::uint64_t value = SaturatedDigitValue(DStrView(tok->literal), DStrLen(tok->literal));
        if (value > static_cast<std::uint64_t>(INT64_MAX)) {
            TmpErrno = ERANGE;
            AktTokenError(scanner, "Cannot translate integer", true);
        }
        tok->numval = value;
        return;
    }
    if (c == '%' || c == '#') {
        tok->kind = TokComment;
        {
            LiteralBuilder lit(tok->literal);
            while (c != '\n' && c != -1) {
                if (keep_skipped) {
                    lit.put(c);
                }
                c = StreamNextChar(s);
            }
            if (keep_skipped) {
                lit.put('\n');
            }
        }
        StreamNextChar(s);
        return;
    }
    if (c == '/' && StreamLookChar(s, 1) == '*') {
        tok->kind = TokComment;
        LiteralBuilder lit(tok->literal);
        if (keep_skipped) {
            lit.put('/');
            lit.put('*');
        }
        StreamNextChar(s);
        c = StreamNextChar(s);
        while (!(c == '*' && StreamLookChar(s, 1) == '/')) {
            if (c == -1) {
                // The comment never ends: report it at its start, naming only its opening.
                lit.flush();
                DStrSet(tok->literal, "/*");
                AktTokenError(scanner,
                              "Comment terminator ('*/') expected, but No token (probably EOF) "
                              "read ",
                              false);
            }
            if (keep_skipped) {
                lit.put(c);
            }
            c = StreamNextChar(s);
        }
        if (keep_skipped) {
            lit.put('*');
            lit.put('/');
        }
        StreamNextChar(s);
        StreamNextChar(s);
        return;
    }
    if (c == '\'' || c == '"') {
        int quote = c;
        tok->kind = quote == '\'' ? TokSQString : TokDQString;
        LiteralBuilder lit(tok->literal);
        lit.put(c);
        c = StreamNextChar(s);
        while (c != quote) {
            if (!IsPrintable(c)) {
                // "(just read '...')" shows the string up to, not including, the bad character.
                lit.flush();
                AktTokenError(scanner, "Non-printable character in string constant", false);
            }
            lit.put(c);
            c = StreamNextChar(s);
        }
        lit.put(c);
        StreamNextChar(s);
        return;
    }
    if (c == '$' && IsIdChar(StreamLookChar(s, 1))) {
        tok->kind = TokDollarIdent;
        LiteralBuilder lit(tok->literal);
        lit.put('$');
        StreamNextChar(s);
        ReadIdChars(s, lit);
        return;
    }
    int c1 = StreamLookChar(s, 1);
    switch (c) {
        case '!':
            if (c1 == '=') {
                ReadOperator(s, tok, TokNotEqual, 2);
            } else {
                ReadOperator(s, tok, TokBang, 1);
            }
            return;
        case '<':
            if (c1 == '~' && StreamLookChar(s, 2) == '>') {
                ReadOperator(s, tok, TokXor, 3);
            } else if (c1 == '=' && StreamLookChar(s, 2) == '>') {
                ReadOperator(s, tok, TokEquiv, 3);
            } else if (c1 == '=') {
                ReadOperator(s, tok, TokImpliedBy, 2);
            } else {
                ReadOperator(s, tok, TokLess, 1);
            }
            return;
        case '=':
            if (c1 == '>') {
                ReadOperator(s, tok, TokImplies, 2);
            } else {
                ReadOperator(s, tok, TokEqual, 1);
            }
            return;
        case '~':
            if (c1 == '&') {
                ReadOperator(s, tok, TokNand, 2);
            } else if (c1 == '|') {
                ReadOperator(s, tok, TokNor, 2);
            } else {
                ReadOperator(s, tok, TokTilde, 1);
            }
            return;
        case '$':
            ReadOperator(s, tok, TokDollar, 1);
            return;
        case '/':
            ReadOperator(s, tok, TokSlash, 1);
            return;
        case '&':
            ReadOperator(s, tok, TokAmpersand, 1);
            return;
        case '(':
            ReadOperator(s, tok, TokOpenParen, 1);
            return;
        case ')':
            ReadOperator(s, tok, TokCloseParen, 1);
            return;
        case '*':
            ReadOperator(s, tok, TokStar, 1);
            return;
        case '+':
            ReadOperator(s, tok, TokPlus, 1);
            return;
        case ',':
            ReadOperator(s, tok, TokComma, 1);
            return;
        case '-':
            ReadOperator(s, tok, TokHyphen, 1);
            return;
        case '.':
            ReadOperator(s, tok, TokFullstop, 1);
            return;
        case ':':
            ReadOperator(s, tok, TokColon, 1);
            return;
        case ';':
            ReadOperator(s, tok, TokSemicolon, 1);
            return;
        case '>':
            ReadOperator(s, tok, TokGreater, 1);
            return;
        case '?':
            ReadOperator(s, tok, TokQuestion, 1);
            return;
        case '[':
            ReadOperator(s, tok, TokOpenBracket, 1);
            return;
        case ']':
            ReadOperator(s, tok, TokCloseBracket, 1);
            return;
        case '{':
            ReadOperator(s, tok, TokOpenBrace, 1);
            return;
        case '}':
            ReadOperator(s, tok, TokCloseBrace, 1);
            return;
        case '|':
            ReadOperator(s, tok, TokBar, 1);
            return;
        default:
            break;
    }
    DStrAppendChar(tok->literal, static_cast<char>(c));
    AktTokenError(scanner, "Illegal character", false);
}

/// ScanToken, plus the scanner-level include words (only while include_words is set): an
/// include word opens the named file on top of the stack, and the end of an included file
/// returns to the including one after its closing ")" and ".".
void ScanTokenFollowIncludes(Scanner* scanner, Token* tok) {
    ScanToken(scanner, tok);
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
            ScanToken(scanner, tok);
            CheckInpTok(scanner, TokOpenParen);
            ScanToken(scanner, tok);
            CheckInpTok(scanner, Identifier | TokDQString | TokSQString);
            if (TestTok(tok, Identifier)) {
                path += DStrView(tok->literal);
            } else {
                char* core = DStrCopyCore(tok->literal);
                path += core;
                std::free(core);
            }
            OpenStackedInput(scanner->streams, StreamTypeFile, path.c_str(), true);
            ScanToken(scanner, tok);
            continue;
        }
        if (tok->kind == TokEnd && scanner->streams->below != nullptr) {
            CloseStackedInput(scanner->streams);
            ScanToken(scanner, tok);
            CheckInpTok(scanner, TokCloseParen);
            ScanToken(scanner, tok);
            CheckInpTok(scanner, TokFullstop);
            ScanToken(scanner, tok);
            continue;
        }
        return;
    }
}

/// Reads the next real token into the current slot, skipping (and, unless comments are
/// dropped, collecting) white space and comments.
void ScanRealToken(Scanner* scanner) {
    Token* tok = AktToken(scanner);
    tok->skipped = 0;
    DStrReset(tok->comment);
    for (;;) {
        if (scanner->drop_comments != 0 && IsSpace(StreamCurrChar(scanner->streams))) {
            // White space that is not kept: skipped here without making a token of it.
            Stream* s = scanner->streams;
            while (IsSpace(StreamNextChar(s))) {
            }
            tok->skipped = 1;
        }
        ScanTokenFollowIncludes(scanner, tok);
        if (!TestTok(tok, SkipToken)) {
            return;
        }
        tok->skipped = 1;
        if (scanner->drop_comments == 0) {
            DStrAppendDStr(tok->comment, tok->literal);
        }
    }
}

/// Appends the descriptions of the kinds in `kinds` to `out`, joined by " or ".
void AppendDescription(std::string& out, TokenType kinds) {
    bool first = true;
    for (int bit = 0; bit < kTokenKindCount; bit++) {
        if ((kinds & (TokenType{1} << bit)) != 0) {
            if (!first) {
                out += " or ";
            }
            out += kTokenDescriptions[bit];
            first = false;
        }
    }
    if (first) {
        out += kTokenDescriptions[0];
    }
}

[[noreturn]] void TokenError(Scanner* scanner, TokenType expected, const char* found) {
    std::string text;
    AppendDescription(text, expected);
    text += " expected, but ";
    text += found;
    text += " read ";
    DStrSet(scanner->scratch, text.c_str());
    AktTokenError(scanner, DStrView(scanner->scratch), false);
}

}  // namespace

const char* TokenKindDescription(int bit) {
    if (bit < 0 || bit >= kTokenKindCount) {
        return kTokenDescriptions[0];
    }
    return kTokenDescriptions[bit];
}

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
        tok.comment = DStrAlloc();
        tok.numval = 0;
        tok.skipped = 0;
        tok.source = nullptr;
        tok.stream_type = StreamTypeFile;
        tok.line = 0;
        tok.column = 0;
    }
    for (int i = 0; i < kTokenRingSize; i++) {
        scanner->cur_token = i;
        ScanRealToken(scanner);
    }
    scanner->cur_token = 0;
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

int NextToken(Scanner* scanner) {
    ScanRealToken(scanner);
    scanner->cur_token = (scanner->cur_token + 1) % kTokenRingSize;
    return scanner->cur_token;
}

bool str_n_element(const char* text, const char* names, long length) {
    const char* element = names;
    for (;;) {
        const char* end = std::strchr(element, '|');
        long elem_len = end != nullptr ? end - element : static_cast<long>(std::strlen(element));
        if (elem_len == length &&
            std::strncmp(text, element, static_cast<std::size_t>(length)) == 0) {
            return true;
        }
        if (end == nullptr) {
            return false;
        }
        element = end + 1;
    }
}

bool TestId(const Token* token, const char* names) {
    return TestTok(token, Identifier) &&
           str_n_element(DStrView(token->literal), names, DStrLen(token->literal));
}

bool TestIdnum(const Token* token, const char* names) {
    if (!TestTok(token, TokIdentNum)) {
        return false;
    }
    const char* text = DStrView(token->literal);
    return str_n_element(text, names, LengthWithoutTrailingDigits(text, DStrLen(token->literal)));
}

void CheckInpTok(Scanner* scanner, TokenType kinds) {
    if (TestInpTok(scanner, kinds)) {
        return;
    }
    std::string found;
    AppendDescription(found, AktTokenType(scanner));
    TokenError(scanner, kinds, found.c_str());
}

void CheckInpTokNoSkip(Scanner* scanner, TokenType kinds) {
    if (AktToken(scanner)->skipped != 0) {
        std::string found;
        AppendDescription(found, SkipToken);
        TokenError(scanner, kinds, found.c_str());
    }
    CheckInpTok(scanner, kinds);
}

void CheckInpId(Scanner* scanner, const char* names) {
    if (TestInpId(scanner, names)) {
        return;
    }
    std::string text = "Identifier (";
    text += names;
    text += ") expected, but ";
    AppendDescription(text, AktTokenType(scanner));
    text += "('";
    text += DStrView(AktToken(scanner)->literal);
    text += "') read ";
    DStrSet(scanner->scratch, text.c_str());
    AktTokenError(scanner, DStrView(scanner->scratch), false);
}

void AktTokenError(Scanner* scanner, const char* message, bool system_error) {
    {
        const Token* tok = AktToken(scanner);
        std::string text = TokenPosRep(tok);
        text += "(just read '";
        text += DStrView(tok->literal);
        text += "'): ";
        text += message;
        // The message may itself live in ErrStr, so it is copied out before ErrStr is reused.
        std::snprintf(ErrStr, kErrStrSize, "%s", text.c_str());
    }
    if (system_error) {
        SysError(ErrStr, kExitSyntaxError);
    }
    Error(ErrStr, kExitSyntaxError);
}

const char* PosRep(StreamType type, const DStr* source, long line, long column) {
    static char buffer[4608];
    constexpr long kMaxShown = 4092;
    const char* text = source != nullptr ? DStrView(source) : "";
    if (type == StreamTypeFile) {
        std::snprintf(buffer, sizeof(buffer), "%s:%ld:(Column %ld):", text, line, column);
        return buffer;
    }
    std::string shown = type;
    shown += ": \"";
    long len = source != nullptr ? DStrLen(source) : 0;
    if (len > kMaxShown) {
        shown.append(text, static_cast<std::size_t>(kMaxShown));
        shown += "...";
    } else {
        shown += text;
    }
    shown += '"';
    std::snprintf(buffer, sizeof(buffer), "%s:%ld:(Column %ld):", shown.c_str(), line, column);
    return buffer;
}

const char* TokenPosRep(const Token* token) {
    return PosRep(token->stream_type, token->source, token->line, token->column);
}

char* DescribeToken(TokenType kinds) {
    std::string text;
    AppendDescription(text, kinds);
    return SecureStrdup(text.c_str());
}

void PrintToken(FILE* out, const Token* token) {
    char* description = DescribeToken(token->kind);
    std::fprintf(out,
                 "Token:    %d = %s\n",
                 static_cast<int>(static_cast<std::uint32_t>(token->kind & 0xffffffffu)),
                 description);
    std::free(description);
    std::fprintf(out, "Position: %s   ", TokenPosRep(token));
    std::fprintf(out, "Literal:  %s\n", DStrView(token->literal));
    std::fprintf(out,
                 "Numval:   %6lu   Skipped:  %s\n",
                 static_cast<unsigned long>(token->numval),
                 token->skipped != 0 ? "true" : "false");
    std::fprintf(out, "Comment:  %s\n", DStrView(token->comment));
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
