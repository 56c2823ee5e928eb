// The parser's error primitives, token acceptance and nesting bound.
#include "checker/parser/syntax_errors.h"

namespace checker::parser {

// Tokens are read and counted through NextToken. The first syntax error of an item clears this
// flag and skips to the stop set; further errors stay silent until an item loop sets it again.
bool Synchronised = true;

namespace {

int64_t gTokensRead = 0;
int gNestingDepth = 0;

}  // namespace

void NextToken() {
    ++gTokensRead;
    ReadTokenProc();
}

int64_t TokensRead() {
    return gTokensRead;
}

void SyntaxErrorAt(base::Position pos, int n) {
    if (!Synchronised)
        return;
    Synchronised = false;
    // ReadToken has already reported error 200 when that token became current, so n is reported
    // here instead.
    if (CurTok() == TokenKind::ErrorSymbol && CurTokNr() != kLineTooLongError)
        base::ErrorAtCurPos(CurTokNr());
    else
        base::ReportError(pos, n);
    // Accept would fail its assertion here, since the flag is already cleared.
    while (!kStopSet.Contains(CurTok()))
        NextToken();
}

void ErrorAfterPrevious(int n) {
    SyntaxErrorAt(base::Position{PrevPos.Line, PrevPos.Col + 1}, n);
}

void SyntaxError(int n) {
    SyntaxErrorAt(base::CurPos, n);
}

void SemanticError(int n) {
    if (Synchronised)
        base::ErrorAtCurPos(n);
}

void Accept() {
    base::InternalAssert(kAcceptUnsynchronisedAssert, Synchronised);
    NextToken();
}

bool Occurs(TokenKind kind) {
    if (CurTok() != kind)
        return false;
    // A matching token while unsynchronised trips Accept's assertion; a mismatch just returns
    // false.
    Accept();
    return true;
}

void Expect(TokenKind kind, int n) {
    if (!Occurs(kind))
        ErrorAfterPrevious(n);
}

NestingGuard::NestingGuard() {
    // With 1000 levels held, the 1001st guard overflows before it is counted.
    if (gNestingDepth >= kMaxNestingDepth)
        base::OverflowError(kNestingOverflow);
    ++gNestingDepth;
}

NestingGuard::~NestingGuard() {
    --gNestingDepth;
}

int NestingGuard::Depth() {
    return gNestingDepth;
}

}  // namespace checker::parser
