// Basic parsers: numbers, number lists, file names and the skipping of bracketed expressions.
#include "termtool/lib/basic_parsers.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "termtool/lib/errors.h"
#include "termtool/lib/pstack.h"

namespace termtool::lib {

namespace {

/// True when the look-ahead token `k` has kind in `kinds` and nothing was skipped before it.
bool LookDirect(Scanner* in, int k, TokenType kinds) {
    // Looking ahead consumes nothing, so a caller can turn down a sequence halfway and leave its
    // tokens to the next parser.
    const Token* tok = LookToken(in, k);
    return TestTok(tok, kinds) && tok->skipped == 0;
}

// Number and file name texts are built in the scanner's one scratch buffer, so each such parser
// resets it first and its text lasts only until the next reset.
void AppendCurrent(Scanner* in) {
    DStrAppendDStr(in->scratch, AktToken(in)->literal);
}

// Every kind other than "(" and "{" maps to "]", so callers must pass an opening bracket.
TokenType ClosingKind(TokenType open) {
    if (open == TokOpenParen) {
        return TokCloseParen;
    }
    if (open == TokOpenBrace) {
        return TokCloseBrace;
    }
    return TokCloseBracket;
}

}  // namespace

long ParseInt(Scanner* in) {
    bool negative = false;
    if (TestInpTok(in, TokHyphen)) {
        negative = true;
        NextToken(in);
        // The digits must touch the sign: "-5" is read, "- 5" is a token error.
        CheckInpTokNoSkip(in, TokInteger);
    } else {
        CheckInpTok(in, TokInteger);
    }
    std::uint64_t value = AktToken(in)->numval;
    // The limit is tested before the sign is applied, so the negation below cannot overflow; the
    // smallest 64-bit value is refused as well, its magnitude being INT64_MAX + 1.
    if (value > static_cast<std::uint64_t>(INT64_MAX)) {
        AktTokenError(in, "Long integer overflow", false);
    }
    NextToken(in);
    auto result = static_cast<long>(value);
    return negative ? -result : result;
}

double ParseFloat(Scanner* in) {
    // The number is put together from token texts and converted once: "-2.5e+3" is gathered as
    // "-", "2", ".", "5", "e", "+", "3" and gives -2500.
    DStrReset(in->scratch);
    if (TestInpTok(in, TokHyphen | TokPlus)) {
        AppendCurrent(in);
        NextToken(in);
        CheckInpTokNoSkip(in, TokInteger);
    } else {
        CheckInpTok(in, TokInteger);
    }
    AppendCurrent(in);
    NextToken(in);
    // A fraction is read only when "." and its digits both follow directly, so that a number
    // directly before a full stop or a comma keeps its meaning.
    if (LookDirect(in, 0, TokFullstop) && LookDirect(in, 1, TokInteger)) {
        AppendCurrent(in);
        NextToken(in);
        AppendCurrent(in);
        NextToken(in);
    }
    // All three tokens are tested before the first is consumed, so in "2 e" or "2e" the identifier
    // stays for the caller.
    if (LookDirect(in, 0, TokIdent) && TestInpId(in, "e|E") &&
        LookDirect(in, 1, TokHyphen | TokPlus) && LookDirect(in, 2, TokInteger)) {
        for (int i = 0; i < 3; i++) {
            AppendCurrent(in);
            NextToken(in);
        }
    }
    // strtod reports a range error through errno but does not clear an earlier one.
    errno = 0;
    double value = std::strtod(DStrView(in->scratch), nullptr);
    if (errno == ERANGE) {
        TmpErrno = ERANGE;
        AktTokenError(in, "Cannot translate double", true);
    }
    return value;
}

long DDArrayParse(Scanner* in, DDArray* array, bool brackets) {
    if (brackets) {
        AcceptInpTok(in, TokOpenParen);
    }
    long count = 0;
    if (TestInpTok(in, TokHyphen | TokPlus | TokInteger)) {
        DDArrayAssign(array, count++, ParseFloat(in));
        // A comma commits to another number, so a trailing comma is a token error.
        while (TestInpTok(in, TokComma)) {
            NextToken(in);
            DDArrayAssign(array, count++, ParseFloat(in));
        }
    }
    if (brackets) {
        AcceptInpTok(in, TokCloseParen);
    }
    return count;
}

char* ParseFilename(Scanner* in) {
    constexpr TokenType kPartKinds = TokIdent | TokIdentNum | TokDQString | TokInteger | TokHyphen |
                                     TokPlus | TokFullstop | TokSlash;
    DStrReset(in->scratch);
    if (TestInpTok(in, kPartKinds)) {
        AppendCurrent(in);
        NextToken(in);
        // Blanks may precede the first part but end the name later: "dir/a.p b" gives "dir/a.p"
        // and leaves "b".
        while (LookDirect(in, 0, kPartKinds)) {
            AppendCurrent(in);
            NextToken(in);
        }
    }
    return DStrCopy(in->scratch);
}

char* ParsePlainFilename(Scanner* in) {
    return ParseFilename(in);
}

void ParseSkipParenthesizedExpr(Scanner* in) {
    CheckInpTok(in, OpenBracketToken);
    // Holds the kinds of the brackets still open, innermost on top, so that "([)]" fails at ")",
    // where "]" is due.
    PStack* open = PStackNew();
    PStackPushInt(open, static_cast<long>(AktTokenType(in)));
    NextToken(in);
    while (!PStackIsEmpty(open)) {
        if (TestInpTok(in, OpenBracketToken)) {
            PStackPushInt(open, static_cast<long>(AktTokenType(in)));
            NextToken(in);
        } else if (TestInpTok(in, CloseBracketToken)) {
            auto kind = static_cast<TokenType>(PStackPopInt(open));
            CheckInpTok(in, ClosingKind(kind));
            NextToken(in);
        } else if (TestInpTok(in, TokEnd)) {
            // The input ends inside the expression: name the closer that is missing.
            CheckInpTok(in, ClosingKind(static_cast<TokenType>(PStackTopInt(open))));
        } else {
            NextToken(in);
        }
    }
    PStackRelease(open);
}

}  // namespace termtool::lib
