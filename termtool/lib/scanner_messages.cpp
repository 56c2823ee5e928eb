// Scanner: the tests of tokens against kinds and names, the descriptions of token kinds, and
// the syntax error messages with the positions they name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"

namespace termtool::lib {

namespace {

// Tests tokens against kinds and '|'-separated name lists, and turns a mismatch into a syntax
// error that names the position. Token kinds are bit masks, and the number of a bit is the index
// into this table, so its order must follow the bits of TokenType. The failing checks build an
// "expected, but ... read" text from it and pass it through the scanner's scratch string to
// AktTokenError, which puts the position in front, fills the shared ErrStr and ends in Error or
// SysError. Positions are returned in one static buffer, so a caller must use or copy one before
// asking for the next.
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

/// Length of `text` without its trailing digits.
long LengthWithoutTrailingDigits(const char* text, long len) {
    // The length is tested first, so text[-1] is never read. "sk12" gives 2, and a text of digits
    // alone gives 0.
    while (len > 0 && text[len - 1] >= '0' && text[len - 1] <= '9') {
        len--;
    }
    return len;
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
    // No bit within the table was set, as with a mask of 0, so the result is still never empty.
    if (first) {
        out += kTokenDescriptions[0];
    }
}

// Does not return, which its callers rely on: they have no code for going on after a mismatch.
// `found` is a finished description, not a kind, so a caller can report something other than the
// current token.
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

// `text` is measured by `length`, while `names` must end in a null byte, since that alone ends the
// search.
bool str_n_element(const char* text, const char* names, long length) {
    // One pass over the list: each element is compared with the text up to its end.
    const char* element = names;
    for (;;) {
        long i = 0;
        while (i < length && element[i] != '|' && element[i] != '\0' && element[i] == text[i]) {
            i++;
        }
        // Both must end together, or a prefix would match: "fo" against "foo|fo" stops in the
        // first element at i = 2 on 'o', is rejected, and then matches the second.
        if (i == length && (element[i] == '|' || element[i] == '\0')) {
            return true;
        }
        // The comparison never runs beyond the end of the element, so the search for its end can
        // resume at the mismatch.
        const char* end = element + i;
        while (*end != '|' && *end != '\0') {
            end++;
        }
        if (*end == '\0') {
            return false;
        }
        element = end + 1;
    }
}

bool TestId(const Token* token, const char* names) {
    return TestTok(token, Identifier) &&
           str_n_element(DStrView(token->literal), names, DStrLen(token->literal));
}

// Compares just the part before the trailing digits, so "sk12" matches the list entry "sk".
bool TestIdnum(const Token* token, const char* names) {
    if (!TestTok(token, TokIdentNum)) {
        return false;
    }
    const char* text = DStrView(token->literal);
    return str_n_element(text, names, LengthWithoutTrailingDigits(text, DStrLen(token->literal)));
}

void CheckInpTokFail(Scanner* scanner, TokenType kinds) {
    std::string found;
    AppendDescription(found, AktTokenType(scanner));
    TokenError(scanner, kinds, found.c_str());
}

void CheckInpTokNoSkipFail(Scanner* scanner, TokenType kinds) {
    // Skipped input is reported in place of the token's own kind, because the token may well be of
    // an accepted kind and fail only for what precedes it.
    if (AktToken(scanner)->skipped != 0) {
        std::string found;
        AppendDescription(found, SkipToken);
        TokenError(scanner, kinds, found.c_str());
    }
    CheckInpTokFail(scanner, kinds);
}

// A match returns without consuming the token, so advancing is left to the caller.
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
        // The block destroys the string before the error call. TokenPosRep's static buffer is
        // copied into it at once, giving for example "a.p:3:(Column 7):(just read 'x'): " and then
        // the message.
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
    // Limits the quoted source text so that the type, line and column after it still have room in
    // the 4608 bytes; a longer source is cut here and marked with "...".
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

// The caller owns the returned copy and releases it with std::free, as PrintToken does.
char* DescribeToken(TokenType kinds) {
    std::string text;
    AppendDescription(text, kinds);
    return SecureStrdup(text.c_str());
}

void PrintToken(FILE* out, const Token* token) {
    char* description = DescribeToken(token->kind);
    // The number shows just the low 32 bits of the kind, whereas the description is made from the
    // whole mask.
    std::fprintf(out,
                 "Token:    %d = %s\n",
                 static_cast<int>(static_cast<std::uint32_t>(token->kind & 0xffffffffu)),
                 description);
    std::free(description);
    std::fprintf(out, "Position: %s   ", TokenPosRep(token));
    std::fprintf(out, "Literal:  %s\n", DStrView(token->literal));
    std::fprintf(out,
                 "Numval:   %6lu   Skipped:  %s\n",
                 static_cast<unsigned long>(TokenNumval(token)),
                 token->skipped != 0 ? "true" : "false");
    std::fprintf(out, "Comment:  %s\n", DStrView(token->comment));
}

}  // namespace termtool::lib
