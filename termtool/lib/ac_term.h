// AC normal forms: a term with the arguments of associative-commutative symbols flattened and
// sorted, and those of commutative symbols sorted, so that two terms are equal modulo AC
// exactly when their normal forms compare equal.
#pragma once

#include <cstdio>

#include "termtool/lib/term_cell.h"

namespace termtool::lib {

struct Signature;
struct PDArray;

/// A normalised term, owned by whoever normalised it (`ACTermFree`).
struct ACTerm {
    long f_code;    ///< code of the top; negative for a variable
    PDArray* args;  ///< normalised arguments in their final order, then empty entries; null for
                    ///< a variable
};

/// New ACTerm of `code`; a positive code gets an empty argument array.
ACTerm* ACTermAlloc(long code);

/// Frees the argument ACTerms, the array and the record.
void ACTermFree(ACTerm* term);

/// The normal form of `term` under the AC properties of `sig`; bindings are not followed.
/// Iterative.
ACTerm* ACTermNormalize(Signature* sig, TermCell* term);

/// Negative, 0 or positive: codes first, then the arguments pairwise from the first (a term
/// with fewer arguments is smaller).
int ACTermCompare(const ACTerm* a, const ACTerm* b);

/// A variable as "X<n>", otherwise the name and the arguments in brackets.
void ACTermPrint(std::FILE* out, const ACTerm* term, Signature* sig);

/// 1 if `a` and `b` are equal modulo AC, else 0.
int TermACEqual(Signature* sig, TermCell* a, TermCell* b);

}  // namespace termtool::lib
