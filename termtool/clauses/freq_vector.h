// Feature vectors of clauses: per sign of literal, how often each symbol occurs and how deep.
// If clause C subsumes clause D, every feature of C is at most the same feature of D, which is
// what the feature vector index (fv_index.h) exploits. A vector that carries its clause is the
// packed form of that clause for the index.
#pragma once

#include <cstdint>
#include <cstdio>

namespace termtool::lib {
struct FixedDArray;
}

namespace termtool::clauses {

struct Clause;

/// `size` 64-bit features (none and size 0 for a clause packed without an index) and the
/// clause they describe (none for a plain vector).
struct FreqVector {
    int64_t size;
    int64_t* values;
    Clause* clause;
};

/// Kinds of vectors, for a symbol limit L (codes 1..L-1 have features of their own, larger
/// codes share the slot of code 0): counts (2L+4), depths (2L+2), both (4L+6).
constexpr int FVICountFeatures = 1;
constexpr int FVIDepthFeatures = 2;
constexpr int FVICountAndDepthFeatures = 3;

/// The length of a vector of `kind` for the limit L (kinds other than 1 and 2: that of 3).
int64_t FVSizeOf(int64_t limit, int kind);

/// A vector of `size` zeroed features without clause.
FreqVector* FreqVectorAlloc(int64_t size);
/// Frees the features and the record (not the clause).
void FreqVectorFreeReal(FreqVector* vec);
/// Every feature := value.
void FreqVectorInitialize(FreqVector* vec, int64_t value);
/// Element-wise over dst's length; dst may be a or b.
void FreqVectorAdd(FreqVector* dst, const FreqVector* a, const FreqVector* b);
void FreqVectorMax(FreqVector* dst, const FreqVector* a, const FreqVector* b);
void FreqVectorMin(FreqVector* dst, const FreqVector* a, const FreqVector* b);
/// dst[i] := fa * a[i] + fb * b[i].
void FreqVectorMulAdd(
    FreqVector* dst, const FreqVector* a, int64_t fa, const FreqVector* b, int64_t fb);
/// "# FV for: " clause, or "# FV, no clause given.", then "# FV:" and the features.
void FreqVectorPrint(FILE* out, const FreqVector* vec);

/// Adds the features of `kind` of the clause into `vec` (depth features keep the largest).
void VarFreqVectorAddVals(FreqVector* vec, int64_t limit, int kind, const Clause* clause);
/// A new vector of the clause's features, carrying the clause.
FreqVector* VarFreqVectorCompute(Clause* clause, int64_t limit, int kind);
/// VarFreqVectorCompute, read through `perm` (feature positions) when it is given.
FreqVector* OptimizedVarFreqVectorCompute(Clause* clause,
                                          const termtool::lib::FixedDArray* perm,
                                          int kind,
                                          int64_t limit);
/// The packed clause: with a non-zero limit its (permuted) vector, else a record without one.
FreqVector* FVPackClause(Clause* clause,
                         const termtool::lib::FixedDArray* perm,
                         int kind,
                         int64_t limit);
/// Frees the vector and the record; returns the clause.
Clause* FVUnpackClause(FreqVector* packed);
/// Frees the clause, the vector and the record.
void FVPackedClauseFreeReal(FreqVector* packed);

/// The feature positions to keep, from the per-position maxima, minima and sums over a set of
/// clauses: the least informative first (smallest spread max - min, then smallest sum, then
/// largest position), at most `max_features` of them, without the constant ones when
/// `drop_uninformative` is set; at least one position always stays.
termtool::lib::FixedDArray* PermVectorComputeInternal(const FreqVector* max,
                                                      const FreqVector* min,
                                                      const FreqVector* sum,
                                                      int64_t max_features,
                                                      bool drop_uninformative);

}  // namespace termtool::clauses
