// Feature vectors: computing, combining, permuting and printing them, and packing clauses.
#include "termtool/clauses/freq_vector.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "termtool/clauses/clause.h"
#include "termtool/lib/fixed_darray.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

// Turns clauses into arrays of symbol counts and depths and derives from them the selection of
// features that an index uses. VarFreqVectorCompute allocates a zeroed vector and adds the
// clause's features to it; OptimizedVarFreqVectorCompute then picks positions through a
// permutation, and FVPackClause chooses between that and a bare record. The element-wise
// operations combine vectors, and PermVectorComputeInternal ranks positions by maxima, minima and
// sums. Features belong to the vector, while the clause is only pointed to, except in
// FVPackedClauseFreeReal, which frees both.
int64_t* featureArray(int64_t size) {
    if (size <= 0) {
        return nullptr;
    }
    auto* values = static_cast<int64_t*>(SizeClassAlloc(static_cast<size_t>(size) * 8));
    std::memset(values, 0, static_cast<size_t>(size) * 8);
    return values;
}

void freeFeatures(FreqVector* vec) {
    if (vec->values) {
        // The byte count is rebuilt from size, so size must keep the value the array was allocated
        // with.
        SizeClassFree(vec->values, static_cast<size_t>(vec->size) * 8);
    }
}

/// Adds the counts and raises the depths of both sides of every literal of one sign. The
/// feature arrays are indexed by the symbol slot (code, or 0 for codes of L and above).
void addSideFeatures(const Clause* clause, bool positive, long* counts, long* depths, long limit) {
    for (const Eqn* e = clause->literals; e; e = e->next) {
        if (EqnIsPositive(e) != positive) {
            continue;
        }
        TermAddSymbolFeaturesLimited(e->lterm, 0, counts, depths, limit);
        TermAddSymbolFeaturesLimited(e->rterm, 0, counts, depths, limit);
    }
}

}  // namespace

// Each block of symbol features takes limit + 1 slots, and the kinds with counts add two slots for
// the literal numbers. For limit 3 the sizes are 2*4+2 = 10, 2*4 = 8 and 4*4+2 = 18.
int64_t FVSizeOf(int64_t limit, int kind) {
    switch (kind) {
    case FVICountFeatures:
        return 2 * limit + 4;
    case FVIDepthFeatures:
        return 2 * limit + 2;
    default:
        return 4 * limit + 6;
    }
}

FreqVector* FreqVectorAlloc(int64_t size) {
    auto* vec = SizeClassNew<FreqVector>();
    vec->size = size;
    vec->values = featureArray(size);
    return vec;
}

void FreqVectorFreeReal(FreqVector* vec) {
    freeFeatures(vec);
    SizeClassDelete(vec);
}

void FreqVectorInitialize(FreqVector* vec, int64_t value) {
    std::fill(vec->values, vec->values + vec->size, value);
}

void FreqVectorAdd(FreqVector* dst, const FreqVector* a, const FreqVector* b) {
    // No length is checked: a and b must hold at least dst->size features. Each slot is read
    // before it is written, which is what lets dst be one of the operands.
    for (int64_t i = 0; i < dst->size; i++) {
        dst->values[i] = a->values[i] + b->values[i];
    }
}

void FreqVectorMax(FreqVector* dst, const FreqVector* a, const FreqVector* b) {
    for (int64_t i = 0; i < dst->size; i++) {
        dst->values[i] = std::max(a->values[i], b->values[i]);
    }
}

void FreqVectorMin(FreqVector* dst, const FreqVector* a, const FreqVector* b) {
    for (int64_t i = 0; i < dst->size; i++) {
        dst->values[i] = std::min(a->values[i], b->values[i]);
    }
}

void FreqVectorMulAdd(
    FreqVector* dst, const FreqVector* a, int64_t fa, const FreqVector* b, int64_t fb) {
    for (int64_t i = 0; i < dst->size; i++) {
        dst->values[i] = fa * a->values[i] + fb * b->values[i];
    }
}

void FreqVectorPrint(FILE* out, const FreqVector* vec) {
    if (vec->clause) {
        fputs("# FV for: ", out);
        ClausePrint(out, vec->clause, true);
        fputs("\n", out);
    } else {
        fputs("# FV, no clause given.\n", out);
    }
    fputs("# FV:", out);
    for (int64_t i = 0; i < vec->size; i++) {
        fprintf(out, " %ld", static_cast<long>(vec->values[i]));
    }
    fputs("\n", out);
}

void VarFreqVectorAddVals(FreqVector* vec, int64_t limit, int kind, const Clause* clause) {
    // The feature arrays are handed on as long*, so the build must stop on platforms where long is
    // narrower than 64 bits.
    static_assert(sizeof(long) == sizeof(int64_t), "features are longs");
    long* v = reinterpret_cast<long*>(vec->values);
    // addSideFeatures fills counts and depths together; for the kinds that keep just one of them,
    // this block of limit + 1 slots receives the other.
    std::vector<long> scratch(static_cast<size_t>(limit) + 1, 0);
    switch (kind) {
    case FVICountFeatures:
        v[0] += clause->pos_lit_no;
        v[1] += clause->neg_lit_no;
        addSideFeatures(clause, false, v + 2, scratch.data(), limit);
        std::fill(scratch.begin(), scratch.end(), 0);
        addSideFeatures(clause, true, v + limit + 3, scratch.data(), limit);
        break;
    case FVIDepthFeatures:
        addSideFeatures(clause, false, scratch.data(), v, limit);
        std::fill(scratch.begin(), scratch.end(), 0);
        addSideFeatures(clause, true, scratch.data(), v + limit + 1, limit);
        break;
    case FVICountAndDepthFeatures:
        // For limit 3 the layout is: literal numbers at 0 and 1, negative counts from 2, positive
        // counts from 6, positive depths from 10, negative depths from 14 up to the end at 18. The
        // depth blocks have the positive sign first, the count blocks the negative one.
        v[0] += clause->pos_lit_no;
        v[1] += clause->neg_lit_no;
        addSideFeatures(clause, false, v + 2, v + 3 * limit + 5, limit);
        addSideFeatures(clause, true, v + limit + 3, v + 2 * limit + 4, limit);
        break;
    default:
        break;
    }
}

FreqVector* VarFreqVectorCompute(Clause* clause, int64_t limit, int kind) {
    FreqVector* vec = FreqVectorAlloc(FVSizeOf(limit, kind));
    VarFreqVectorAddVals(vec, limit, kind, clause);
    vec->clause = clause;
    return vec;
}

FreqVector* OptimizedVarFreqVectorCompute(Clause* clause,
                                          const FixedDArray* perm,
                                          int kind,
                                          int64_t limit) {
    FreqVector* full = VarFreqVectorCompute(clause, limit, kind);
    if (perm == nullptr) {
        return full;
    }
    FreqVector* vec = FreqVectorAlloc(perm->length);
    // Entries are positions in the full vector, so perm must come from vectors of the same kind
    // and limit. With entries {2, 1} the result is full[2], full[1].
    for (long i = 0; i < perm->length; i++) {
        vec->values[i] = full->values[perm->entries[i]];
    }
    vec->clause = clause;
    FreqVectorFreeReal(full);
    return vec;
}

FreqVector* FVPackClause(Clause* clause, const FixedDArray* perm, int kind, int64_t limit) {
    if (limit != 0) {
        return OptimizedVarFreqVectorCompute(clause, perm, kind, limit);
    }
    // Limit 0 means no index: the size-0 record only carries the clause, and its values stay null.
    FreqVector* packed = FreqVectorAlloc(0);
    packed->clause = clause;
    return packed;
}

Clause* FVUnpackClause(FreqVector* packed) {
    // The clause pointer is read first because the record holding it is freed next.
    Clause* clause = packed->clause;
    FreqVectorFreeReal(packed);
    return clause;
}

void FVPackedClauseFreeReal(FreqVector* packed) {
    if (packed->clause) {
        ClauseFree(packed->clause);
    }
    FreqVectorFreeReal(packed);
}

FixedDArray* PermVectorComputeInternal(const FreqVector* max,
                                       const FreqVector* min,
                                       const FreqVector* sum,
                                       int64_t max_features,
                                       bool drop_uninformative) {
    struct Feature {
        int64_t position;
        int64_t spread;
        int64_t total;
    };
    int64_t n = sum->size;
    std::vector<Feature> features;
    features.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; i++) {
        features.push_back({i, max->values[i] - min->values[i], sum->values[i]});
    }
    // Position breaks the remaining ties, so no two features compare equal and the result does not
    // depend on how std::sort treats equals.
    std::sort(features.begin(), features.end(), [](const Feature& a, const Feature& b) {
        if (a.spread != b.spread) {
            return a.spread < b.spread;
        }
        if (a.total != b.total) {
            return a.total < b.total;
        }
        return a.position > b.position;
    });
    // Dropping cuts from the front of the sorted list, where the least informative features are.
    // Take spreads 0, 5, 2, 0 and sums 4, 9, 6, 8: the sorted positions are 0, 3, 2, 1. With
    // max_features 3 one is dropped; with drop_uninformative both constant ones go, leaving {2,
    // 1}.
    int64_t drop = max_features < n ? n - max_features : 0;
    if (drop_uninformative) {
        int64_t constant = 0;
        while (constant < n && features[static_cast<size_t>(constant)].spread == 0) {
            constant++;
        }
        drop = std::max(drop, constant);
    }
    // If everything would be dropped, the last feature in the order, the one with the largest
    // spread, is kept.
    if (drop == n && n > 0) {
        drop = n - 1;
    }
    FixedDArray* perm = FixedDArrayAlloc(n - drop);
    for (int64_t i = drop; i < n; i++) {
        perm->entries[i - drop] = features[static_cast<size_t>(i)].position;
    }
    return perm;
}

}  // namespace termtool::clauses
