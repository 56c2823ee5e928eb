// The error primitives and token acceptance shared by the whole parser and its actions: the
// synchronised flag, syntax errors with recovery (only the first error of an item is reported,
// then the tokens up to the stop set are skipped), semantic errors, and the bound on the
// nesting depth of the recursive descent.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"
#include "checker/parser/scanner.h"
#include "checker/parser/token_codes.h"

namespace checker::parser {

/// Overflow number of a construct nested deeper than kMaxNestingDepth.
inline constexpr int kNestingOverflow = 970;
/// The deepest nesting of terms, types, formulas, proofs and case reasonings the parser
/// follows; far beyond any real article, far below what the native stack holds.
inline constexpr int kMaxNestingDepth = 1000;
/// Internal assertion of Accept while the parser is not synchronised.
inline constexpr int kAcceptUnsynchronisedAssert = 2546;

/// True while no syntax error has been reported in the current item; the item loops set it at
/// the start of every item.
extern bool Synchronised;

/// The current token's kind and number, the look-ahead's kind.
inline TokenKind CurTok() {
    return CurWord.Kind;
}

inline int32_t CurTokNr() {
    return CurWord.Nr;
}

inline TokenKind AheadTok() {
    return AheadWord.Kind;
}

/// Reads the next token through ReadTokenProc without the synchronisation check of Accept
/// (the recovery points: item ends, "end", proof openers, skipped proofs).
void NextToken();
/// The number of tokens read through NextToken and Accept since the program started; the item
/// loops compare it to tell an item that read nothing.
int64_t TokensRead();

/// Nothing unless synchronised. Otherwise clears the flag, reports n at pos (the scanner's own
/// number instead when the current token is an error token other than 200) and skips tokens
/// until the current one is in the stop set.
void SyntaxErrorAt(base::Position pos, int n);
/// SyntaxErrorAt one column after the previous token (for everything "missing").
void ErrorAfterPrevious(int n);
/// SyntaxErrorAt(CurPos, n).
void SyntaxError(int n);
/// Reports n at CurPos while synchronised; leaves the flag as it is.
void SemanticError(int n);

/// Reads the next token; assertion 2546 when the parser is not synchronised.
void Accept();
/// Accepts the current token when it has this kind and says whether it did.
bool Occurs(TokenKind kind);
/// Occurs(kind), or ErrorAfterPrevious(n).
void Expect(TokenKind kind, int n);

/// An item loop's guard against an item that reads nothing: a token that no branch of the
/// loop takes (such as "hereby" outside a reasoning) is read past, so that the loop goes on.
class ItemProgress {
public:
    ItemProgress() : m_start(TokensRead()) {}

    /// Reads the next token when none was read since construction (never past the end).
    void SkipWhenStuck() const {
        if (TokensRead() == m_start && CurTok() != TokenKind::EOT)
            NextToken();
    }

private:
    int64_t m_start;
};

/// A level of nesting of the recursive descent, held for the extent of one recursive parse
/// operation; the level beyond kMaxNestingDepth ends the run with overflow kNestingOverflow.
class NestingGuard {
public:
    NestingGuard();
    ~NestingGuard();

    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

    /// The levels held now.
    static int Depth();
};

}  // namespace checker::parser
