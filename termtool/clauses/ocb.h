// Ordering control blocks: what parameterises a term ordering (its kind, the signature, a
// precedence on the symbols as a relation matrix or as one number per symbol, and the symbol
// weights of the Knuth-Bendix ordering), the symbol comparison every ordering uses, and the
// building of a matrix precedence from relation tuples with transitive closure and backtracking.
#pragma once

#include <cstdio>

namespace termtool::lib {
struct Signature;
struct PStack;
struct TermCell;
}  // namespace termtool::lib

namespace termtool::clauses {

using termtool::lib::PStack;
using termtool::lib::Signature;
using termtool::lib::TermCell;

/// Results of the term orderings and of the ground order of evaluations.
using CompareResult = int;
inline constexpr CompareResult kCompareUncomparable = 1;
inline constexpr CompareResult kCompareEqual = 2;
inline constexpr CompareResult kCompareGreater = 3;
inline constexpr CompareResult kCompareLess = 4;
/// Not greater and not equal (less or uncomparable); internal to the path ordering.
inline constexpr CompareResult kCompareNotGreaterEqual = 5;
/// The converse of kCompareNotGreaterEqual.
inline constexpr CompareResult kCompareNotLessEqual = 6;

/// The converse of a result: exchanges greater and less, and 5 and 6.
CompareResult POInverseRelation(CompareResult r);

/// Printed forms of the results 0 ("*u*") to 4 ("=/=", " = ", " > ", " < ").
extern const char* const POCompareSymbol[5];

/// Ordering kinds, indexes into `TONames`.
inline constexpr int kOrderNone = 0;
inline constexpr int kOrderAuto = 1;
inline constexpr int kOrderAuto071 = 2;
inline constexpr int kOrderAutoDev = 3;
inline constexpr int kOrderOptimize = 4;
inline constexpr int kOrderKBO = 5;
inline constexpr int kOrderLPO = 6;
inline constexpr int kOrderLPOCopy = 7;
inline constexpr int kOrderLPO4 = 8;
inline constexpr int kOrderLPO4Copy = 9;
inline constexpr int kOrderRPO = 10;

/// Names of the kinds 0 to 10 ("NoOrdering" ... "RPO").
extern const char* const TONames[11];

/// Ordering control block. The tables cover the codes 1 .. sig_size (the symbols that existed
/// at creation); later symbols have no entries and get a fixed place in the comparison.
struct OCB {
    int kind;
    Signature* sig;     ///< not owned
    long min_constant;  ///< cached result of OCBFindMinConst; 0 until computed
    long sig_size;
    /// KBO only: weight of symbol f at index f-1 (sig_size + 1 entries, all 1 at creation).
    long* weights;
    long var_weight;  ///< weight of a variable: 1
    /// Precedence by numbers: the number of symbol f at index f (sig_size + 1 entries, filled by
    /// the creator's caller), or null.
    long* prec_weights;
    /// Precedence as a relation: the result of comparing f with g at (f-1)*sig_size + (g-1);
    /// at creation 2 on the diagonal and 1 elsewhere. Null when prec_weights is used.
    int* precedence;
    /// Every pair added to the matrix, as two entries f, g, in the order of addition.
    PStack* tuple_stack;
};

/// New OCB over the current symbols of `sig`: for kind 5 weights (all 1); for the kinds 5 to 10
/// precedence numbers (uninitialised) when `numbers` is set, else a fresh matrix.
OCB* OCBAlloc(int kind, bool numbers, Signature* sig);

/// Frees the tables, the tuple stack and the record (not the signature).
void OCBFree(OCB* ocb);

/// The property bits of symbol `f` within the signature's distinct mask: its class.
long OCBSymbolClass(const OCB* ocb, long f);

/// The matrix step of the symbol comparison (symbols above sig_size are smaller than every
/// symbol of the table, and among themselves the later one is smaller).
CompareResult OCBFunCompareMatrix(const OCB* ocb, long f, long g);

/// Comparison of two symbols: equal for f = g; $true (code 1) is smaller than every other
/// symbol; then the class (the smaller masked value is greater); then the numbers or the matrix.
CompareResult OCBSymbolCompare(const OCB* ocb, long f, long g);

/// Makes OCBSymbolCompare(f, g) give `rel` and closes the matrix transitively; false when that
/// contradicts the precedence (relations derived on the way stay; OCBPrecedenceBacktrack to a
/// saved depth restores the state before the call).
bool OCBPrecedenceAddTuple(OCB* ocb, long f, long g, CompareResult rel);

/// Number of entries on the tuple stack (twice the pairs added), for OCBPrecedenceBacktrack.
long OCBPrecedenceDepth(const OCB* ocb);

/// Pops pairs until the tuple stack holds `depth` entries, resetting both matrix entries of
/// every popped pair to 1; returns whether the stack still holds entries.
bool OCBPrecedenceBacktrack(OCB* ocb, long depth);

/// The weight of symbol `f` (1 for a symbol created after the OCB).
inline long OCBFunWeight(const OCB* ocb, long f) {
    return f <= ocb->sig_size ? ocb->weights[f - 1] : 1;
}

/// A new Skolem constant below the greatest non-special constant predicate, cached; 0 if the
/// signature has no such predicate.
long OCBFindMinConst(OCB* ocb);

/// The greatest symbol of `term` (one binding level followed at every cell visited), 0 for a
/// variable; the first argument of a cell is never visited.
long OCBTermMaxFunCode(OCB* ocb, TermCell* term);

/// Debugging print of the signature, the weights and the precedence matrix.
void OCBDebugPrint(std::FILE* out, OCB* ocb);

}  // namespace termtool::clauses
