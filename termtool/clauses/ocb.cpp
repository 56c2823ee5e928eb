// Ordering control blocks: creation, the symbol comparison, the precedence matrix with its
// transitive closure and backtracking, the minimal constant and the debugging print.
#include "termtool/clauses/ocb.h"

#include <cstdlib>

#include "termtool/lib/memory.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_cell.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Entries are picked by the numeric value of a CompareResult, so their order must follow that
// enum. Each is three characters wide, which keeps the columns of the printed matrix aligned.
const char* const POCompareSymbol[5] = {"*u*", "=/=", " = ", " > ", " < "};

const char* const TONames[11] = {"NoOrdering",
                                 "Auto",
                                 "Auto071",
                                 "AutoDev",
                                 "Optimize",
                                 "KBO",
                                 "LPO",
                                 "LPOCopy",
                                 "LPO4",
                                 "LPO4Copy",
                                 "RPO"};

// Gives the relation as seen with the two sides swapped, which is what the mirrored cell (g, f)
// needs when (f, g) is set. Equal and uncomparable read the same from both sides and pass through
// unchanged.
CompareResult POInverseRelation(CompareResult r) {
    switch (r) {
        case kCompareGreater:
            return kCompareLess;
        case kCompareLess:
            return kCompareGreater;
        case kCompareNotGreaterEqual:
            return kCompareNotLessEqual;
        case kCompareNotLessEqual:
            return kCompareNotGreaterEqual;
        default:
            return r;
    }
}

namespace {

// Row-major cell for symbol codes that start at 1: with sig_size 4, the pair (2, 3) lands at 1 * 4
// + 2 = 6. Both codes must lie in 1..sig_size; there is no bounds check here.
int& matrixEntry(const OCB* ocb, long f, long g) {
    return ocb->precedence[(f - 1) * ocb->sig_size + (g - 1)];
}

long* longArray(long n, long value) {
    auto* array = static_cast<long*>(SecureMalloc(static_cast<std::size_t>(n) * sizeof(long)));
    for (long i = 0; i < n; ++i) {
        array[i] = value;
    }
    return array;
}

/// Whether (a, c) may still be added to the matrix: same class, a matrix, both in the table,
/// no relation yet.
bool addable(const OCB* ocb, long a, long c) {
    // The null and range tests must stay ahead of matrixEntry, which would otherwise index outside
    // the matrix.
    return OCBSymbolClass(ocb, a) == OCBSymbolClass(ocb, c) && ocb->precedence != nullptr &&
           a <= ocb->sig_size && c <= ocb->sig_size &&
           matrixEntry(ocb, a, c) == kCompareUncomparable;
}

/// One step of the transitive closure over the chain a, b, c: derives the relation of a and c
/// that the relations of (a, b) and (b, c) imply; false when it contradicts the precedence.
bool transCompute(OCB* ocb, long a, long b, long c) {
    CompareResult r1 = OCBSymbolCompare(ocb, a, b);
    CompareResult r2 = OCBSymbolCompare(ocb, b, c);
    // From a > b and b >= c follows a > c. With a == c that would put a symbol above itself, so
    // the chain is a contradiction.
    if (r1 == kCompareGreater && (r2 == kCompareEqual || r2 == kCompareGreater)) {
        if (a == c || a == kSigTrueCode) {
            return false;
        }
        // The true code already ranks below every other symbol, so there is nothing to record for
        // it.
        if (c == kSigTrueCode || OCBSymbolCompare(ocb, a, c) == kCompareGreater) {
            return true;
        }
        // Recording the derived pair closes over it in turn. This mutual recursion ends because
        // each new pair fills a cell that was uncomparable before. If a and c already have another
        // relation, addable is false and the contradiction is reported.
        return addable(ocb, a, c) && OCBPrecedenceAddTuple(ocb, a, c, kCompareGreater);
    }
    // Mirror image of the case above: a < b and b <= c give a < c.
    if (r1 == kCompareLess && (r2 == kCompareLess || r2 == kCompareEqual)) {
        if (a == c || c == kSigTrueCode) {
            return false;
        }
        if (a == kSigTrueCode || OCBSymbolCompare(ocb, a, c) == kCompareLess) {
            return true;
        }
        return addable(ocb, a, c) && OCBPrecedenceAddTuple(ocb, a, c, kCompareLess);
    }
    // When a equals b, a inherits whatever relation b has to c. The comparison comes before the a
    // == c test because a = b, b = a is a valid chain that yields plain equality.
    if (r1 == kCompareEqual && r2 != kCompareUncomparable) {
        if (OCBSymbolCompare(ocb, a, c) == r2) {
            return true;
        }
        if (a == c || a == kSigTrueCode || c == kSigTrueCode) {
            return false;
        }
        return addable(ocb, a, c) && OCBPrecedenceAddTuple(ocb, a, c, r2);
    }
    // Other combinations, such as a > b with b < c, imply nothing about a and c, so they cannot
    // contradict anything.
    return true;
}

}  // namespace

OCB* OCBAlloc(int kind, bool numbers, Signature* sig) {
    auto* ocb = SizeClassNew<OCB>();
    ocb->kind = kind;
    ocb->sig = sig;
    ocb->min_constant = 0;
    // The table size is fixed here. Symbols added to the signature later get codes above sig_size
    // and are ranked by code instead of by table entry.
    ocb->sig_size = sig->symbol_count;
    ocb->var_weight = 1;
    ocb->tuple_stack = PStackNew();
    long n = ocb->sig_size;
    if (kind == kOrderKBO) {
        ocb->weights = longArray(n + 1, 1);
    }
    // A path ordering or KBO gets either numeric precedence weights or a matrix, not both. The
    // weights have n + 1 slots because they are read directly at the symbol code, from 1 to n.
    if (kind >= kOrderKBO && kind <= kOrderRPO) {
        if (numbers) {
            ocb->prec_weights = longArray(n + 1, 0);
        } else {
            ocb->precedence =
                static_cast<int*>(SecureMalloc(static_cast<std::size_t>(n * n) * sizeof(int)));
            for (long f = 1; f <= n; ++f) {
                for (long g = 1; g <= n; ++g) {
                    // Uncomparable doubles as "still free": OCBPrecedenceAddTuple sets only cells
                    // in this state.
                    matrixEntry(ocb, f, g) = f == g ? kCompareEqual : kCompareUncomparable;
                }
            }
        }
    }
    return ocb;
}

void OCBFree(OCB* ocb) {
    // std::free accepts null, so tables that this kind of ordering does not use need no test. The
    // signature is not released here.
    std::free(ocb->weights);
    std::free(ocb->prec_weights);
    std::free(ocb->precedence);
    PStackRelease(ocb->tuple_stack);
    SizeClassDelete(ocb);
}

long OCBSymbolClass(const OCB* ocb, long f) {
    return static_cast<long>(SigGetFuncProps(ocb->sig, f) & ocb->sig->distinct_mask);
}

CompareResult OCBFunCompareMatrix(const OCB* ocb, long f, long g) {
    // Symbols outside the table rank below those inside, and among themselves the higher code is
    // the smaller. With sig_size 10, 12 against 5 is less, 12 against 11 is less, and 11 against
    // 12 is greater.
    if (f > ocb->sig_size) {
        if (g <= ocb->sig_size || g < f) {
            return kCompareLess;
        }
        return g > f ? kCompareGreater : kCompareEqual;
    }
    if (g > ocb->sig_size) {
        return kCompareGreater;
    }
    if (ocb->precedence == nullptr) {
        return f == g ? kCompareEqual : kCompareUncomparable;
    }
    return matrixEntry(ocb, f, g);
}

CompareResult OCBSymbolCompare(const OCB* ocb, long f, long g) {
    if (f == g) {
        return kCompareEqual;
    }
    // The true code is settled before classes, weights or matrix are consulted, so none of them
    // can lift it above another symbol.
    if (f == kSigTrueCode) {
        return kCompareLess;
    }
    if (g == kSigTrueCode) {
        return kCompareGreater;
    }
    long mf = OCBSymbolClass(ocb, f);
    long mg = OCBSymbolClass(ocb, g);
    if (mf != mg) {
        // The lower class value is the greater symbol, whatever the precedence says.
        return mf < mg ? kCompareGreater : kCompareLess;
    }
    if (ocb->prec_weights != nullptr) {
        // Symbols beyond the table use their negated code as weight, so later ones are smaller, as
        // in the matrix variant. Two different symbols with the same weight compare as equal.
        long nf = f <= ocb->sig_size ? ocb->prec_weights[f] : -f;
        long ng = g <= ocb->sig_size ? ocb->prec_weights[g] : -g;
        if (nf != ng) {
            return nf < ng ? kCompareLess : kCompareGreater;
        }
        return kCompareEqual;
    }
    return OCBFunCompareMatrix(ocb, f, g);
}

bool OCBPrecedenceAddTuple(OCB* ocb, long f, long g, CompareResult rel) {
    // A relation that already holds succeeds without a push, so the depth of the tuple stack stays
    // the same.
    if (OCBSymbolCompare(ocb, f, g) == rel) {
        return true;
    }
    if (f == g || f == kSigTrueCode || g == kSigTrueCode ||
        OCBSymbolClass(ocb, f) != OCBSymbolClass(ocb, g) || ocb->prec_weights != nullptr ||
        ocb->precedence == nullptr || f > ocb->sig_size || g > ocb->sig_size ||
        matrixEntry(ocb, f, g) != kCompareUncomparable) {
        return false;
    }
    // The pair is stacked and both cells are set before the closure runs, since transCompute reads
    // the new relation back through OCBSymbolCompare.
    PStackPushInt(ocb->tuple_stack, f);
    PStackPushInt(ocb->tuple_stack, g);
    matrixEntry(ocb, f, g) = rel;
    matrixEntry(ocb, g, f) = POInverseRelation(rel);
    // Each symbol h is tried behind the new pair and in front of it. If b > c is known and a > b
    // is added, the chain a, b, c at h = c records a > c.
    for (long h = 1; h <= ocb->sig_size; ++h) {
        if (!transCompute(ocb, f, g, h) || !transCompute(ocb, h, f, g)) {
            long top_g = PStackPopInt(ocb->tuple_stack);
            long top_f = PStackPopInt(ocb->tuple_stack);
            matrixEntry(ocb, top_f, top_g) = kCompareUncomparable;
            matrixEntry(ocb, top_g, top_f) = kCompareUncomparable;
            return false;
        }
    }
    return true;
}

// Take this value before adding pairs and hand it to OCBPrecedenceBacktrack to undo everything
// recorded since, derived pairs included.
long OCBPrecedenceDepth(const OCB* ocb) {
    return PStackDepth(ocb->tuple_stack);
}

bool OCBPrecedenceBacktrack(OCB* ocb, long depth) {
    // A pair takes two entries, pushed f then g and so popped in reverse. Going back from depth 10
    // to 4 clears three pairs, each in both directions.
    while (PStackDepth(ocb->tuple_stack) > depth) {
        long g = PStackPopInt(ocb->tuple_stack);
        long f = PStackPopInt(ocb->tuple_stack);
        matrixEntry(ocb, f, g) = kCompareUncomparable;
        matrixEntry(ocb, g, f) = kCompareUncomparable;
    }
    // Tells whether recorded pairs remain, not whether any were removed.
    return !PStackIsEmpty(ocb->tuple_stack);
}

long OCBFindMinConst(OCB* ocb) {
    // A code found once is kept, even if the precedence changes afterwards. Zero means none so
    // far, so the search runs again on the next call.
    if (ocb->min_constant != 0) {
        return ocb->min_constant;
    }
    Signature* sig = ocb->sig;
    long kept = 0;
    for (long f = sig->internal_count + 1; f <= sig->symbol_count; ++f) {
        if (SigFindArity(sig, f) != 0 || !SigIsPredicate(sig, f) || SigIsSpecial(sig, f)) {
            continue;
        }
        if (kept == 0 || OCBSymbolCompare(ocb, f, kept) == kCompareGreater) {
            kept = f;
        }
    }
    ocb->min_constant = kept != 0 ? SigGetNewSkolemCode(sig, 0) : 0;
    return ocb->min_constant;
}

long OCBTermMaxFunCode(OCB* ocb, TermCell* term) {
    long follow = 1;
    term = TermDeref(term, follow);
    if (TermIsVar(term)) {
        // Zero is no symbol code; the caller's loop filters it out before comparing.
        return 0;
    }
    long result = term->f_code;
    for (long i = 1; i < term->arity; ++i) {
        long code = OCBTermMaxFunCode(ocb, term->args[i]);
        // Only a strictly greater code replaces the current one, so among uncomparable symbols the
        // one met first stays.
        if (code != 0 && code != kSigTrueCode &&
            OCBSymbolCompare(ocb, code, result) == kCompareGreater) {
            result = code;
        }
    }
    return result;
}

void OCBDebugPrint(std::FILE* out, OCB* ocb) {
    std::fputs("# ==============OCB-Debug-Information============\n", out);
    std::fputs("# ===============================================\n", out);
    if (ocb->sig != nullptr) {
        SigPrint(out, ocb->sig);
    } else {
        std::fputs("# No sig!\n", out);
    }
    std::fputs("# -----------------------------------------------\n", out);
    if (ocb->weights != nullptr) {
        std::fputs("# Weights:", out);
        for (long i = 1; i <= ocb->sig_size; ++i) {
            // Starts a new output line before entries 1, 9, 17 and so on, giving eight per line.
            if (i % 8 == 1) {
                std::fputs("\n# ", out);
            }
            std::fprintf(out, " (%ld = %ld) ", i, ocb->weights[i - 1]);
        }
        std::fputs("\n\n", out);
    } else {
        std::fputs("# No weights!\n", out);
    }
    std::fputs("# -----------------------------------------------\n", out);
    if (ocb->precedence != nullptr) {
        std::fputs("# Precedence Matrix:\n#       ", out);
        for (long i = 1; i <= ocb->sig_size; ++i) {
            std::fprintf(out, " %2ld ", i);
        }
        for (long i = 1; i <= ocb->sig_size; ++i) {
            std::fputc('\n', out);
            std::fprintf(out, "# %2ld  | ", i);
            for (long k = 1; k <= ocb->sig_size; ++k) {
                // Goes through OCBSymbolCompare rather than the raw cell, so relations that come
                // from the symbol class or the true code show up too.
                std::fprintf(out, " %s", POCompareSymbol[OCBSymbolCompare(ocb, i, k)]);
                std::fflush(stdout);
            }
        }
        std::fputc('\n', out);
    } else {
        std::fputs("# No precedence!\n", out);
    }
    std::fputs("# ===============================================\n", out);
}

}  // namespace termtool::clauses
