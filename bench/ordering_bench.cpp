// Term orderings, matching and unification: one million comparisons of random ground pairs of
// 10 to 20 cells with KBOCompare, LPOCompare and LPO4Compare under a total precedence, and one
// million match and unification attempts on random pairs with variables (operations/s).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_rng.h"
#include "termtool/clauses/kbo.h"
#include "termtool/clauses/lpo.h"
#include "termtool/clauses/ocb.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/subst.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace {

using namespace termtool::lib;
using namespace termtool::clauses;

// Fills two pools of random terms, then times ordering, matching and unification calls on pairs
// drawn from them. The pools, their signature and their bank are built by the first call to
// pools() and shared by the five benchmarks. Each ordering benchmark makes and frees an OCB of its
// own kind, while the match and unify ones keep one Subst and clear it after every pair. The
// benchmarks all seed their own Rng with the same constant, so the three orderings are measured on
// the same draws.
constexpr long kOperations = 1000000;

using Rng = bench::Rng;

/// A signature f/2, g/1, h/2, a .. e with a bank, and pools of terms.
class Pools {
public:
    Pools() : m_sig(SigAlloc()) {
        const char* constants[] = {"a", "b", "c", "d", "e"};
        for (const char* c : constants) {
            m_constants.push_back(SigInsertId(m_sig, c, 0, false));
        }
        m_f = SigInsertId(m_sig, "f", 2, false);
        m_g = SigInsertId(m_sig, "g", 1, false);
        m_h = SigInsertId(m_sig, "h", 2, false);
        m_bank = TBAlloc(0, m_sig);
        // Rejection sampling: a depth of 5 allows anything from 1 cell to 63 (a full binary tree),
        // so terms outside 10 to 20 cells are drawn again. Rejected terms are not removed from the
        // bank, and the pool may hold the same term more than once.
        while (m_ground.size() < 4000) {
            TermCell* t = randomTerm(5, false);
            long cells = TermWeight(t, 1, 1);
            if (cells >= 10 && cells <= 20) {
                m_ground.push_back(t);
            }
        }
        // No size filter here: an open term may be a lone variable or constant, or happen to
        // contain no variable.
        while (m_open.size() < 4000) {
            m_open.push_back(randomTerm(4, true));
        }
    }

    ~Pools() {
        TBFree(m_bank);
        SigFree(m_sig);
    }

    /// An OCB of `kind` with the total precedence f > g > h > a > ... > e.
    OCB* MakeOCB(int kind) {
        OCB* ocb = OCBAlloc(kind, false, m_sig);
        std::vector<long> order = {m_f, m_g, m_h};
        order.insert(order.end(), m_constants.begin(), m_constants.end());
        // Only neighbours are stated, 7 tuples for the 8 symbols. A pair such as f > h has to
        // follow by transitivity for the precedence to be total. The caller must free the result
        // with OCBFree.
        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            OCBPrecedenceAddTuple(ocb, order[i], order[i + 1], kCompareGreater);
        }
        return ocb;
    }

    TermCell* Ground(Rng& rng) { return m_ground[rng.next(m_ground.size())]; }

    TermCell* Open(Rng& rng) { return m_open[rng.next(m_open.size())]; }

private:
    // Builds arguments before the term above them, since each top is inserted over arguments
    // already in the bank. Of the ten draws, 0 to 2 give a leaf, 3 and 4 give g, 5 to 7 give f,
    // and 8 and 9 give h; at depth 0 every draw gives a leaf.
    TermCell* randomTerm(int depth, bool variables) {
        unsigned r = m_rng.next(10);
        if (depth == 0 || r < 3) {
            if (variables && r == 0) {
                // Codes run from -1 to -4. The cast comes before the minus because the sum is
                // unsigned, and negating it as such would wrap to a large positive number.
                return VarBankFCodeAssertAlloc(m_bank->vars, -static_cast<long>(1 + m_rng.next(4)));
            }
            return TBTermTopInsertArgs(m_bank, m_constants[m_rng.next(5)], 0, nullptr, 0);
        }
        if (r < 5) {
            TermCell* arg = randomTerm(depth - 1, variables);
            return TBTermTopInsertArgs(m_bank, m_g, 1, &arg, 0);
        }
        // A braced list is evaluated left to right, so the two subterms consume random numbers in
        // a fixed order.
        TermCell* args[2] = {randomTerm(depth - 1, variables), randomTerm(depth - 1, variables)};
        return TBTermTopInsertArgs(m_bank, r < 8 ? m_f : m_h, 2, args, 0);
    }

    Signature* m_sig;
    TermBank* m_bank;
    std::vector<long> m_constants;
    long m_f;
    long m_g;
    long m_h;
    // Initialized before the constructor body runs, which already draws from it.
    Rng m_rng{0x2545f4914f6cdd1dull};
    std::vector<TermCell*> m_ground;
    std::vector<TermCell*> m_open;
};

Pools& pools() {
    static Pools instance;
    return instance;
}

template <class Compare>
void comparePairs(benchmark::State& state, int kind, Compare compare) {
    OCB* ocb = pools().MakeOCB(kind);
    Rng rng{0x2545f4914f6cdd1dull};
    for (auto _ : state) {
        for (long i = 0; i < kOperations; ++i) {
            benchmark::DoNotOptimize(compare(ocb, pools().Ground(rng), pools().Ground(rng)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
    OCBFree(ocb);
}

void BM_KBOCompare(benchmark::State& state) {
    comparePairs(state, kOrderKBO, [](OCB* o, TermCell* s, TermCell* t) {
        return KBOCompare(o, s, t, 0, 0);
    });
}

void BM_LPOCompare(benchmark::State& state) {
    comparePairs(state, kOrderLPO, [](OCB* o, TermCell* s, TermCell* t) {
        return LPOCompare(o, s, t, 0, 0);
    });
}

void BM_LPO4Compare(benchmark::State& state) {
    comparePairs(state, kOrderLPO4, [](OCB* o, TermCell* s, TermCell* t) {
        return LPO4Compare(o, s, t, 0, 0);
    });
}

void BM_Match(benchmark::State& state) {
    Subst* subst = SubstAlloc();
    Rng rng{0x2545f4914f6cdd1dull};
    for (auto _ : state) {
        for (long i = 0; i < kOperations; ++i) {
            bool ok =
                SubstComputeMatch(pools().Open(rng), pools().Open(rng), subst, TermCellsIdentical);
            benchmark::DoNotOptimize(ok);
            // Runs after failed attempts too, so the next pair starts without bindings from this
            // one.
            SubstBacktrack(subst);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
    SubstFree(subst);
}

void BM_Unify(benchmark::State& state) {
    Subst* subst = SubstAlloc();
    Rng rng{0x2545f4914f6cdd1dull};
    for (auto _ : state) {
        for (long i = 0; i < kOperations; ++i) {
            // Both terms use the same four variables and are not renamed apart, so a pair like X1
            // and g(X1) has no unifier.
            benchmark::DoNotOptimize(SubstComputeMgu(pools().Open(rng), pools().Open(rng), subst));
            SubstBacktrack(subst);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
    SubstFree(subst);
}

BENCHMARK(BM_KBOCompare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LPOCompare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LPO4Compare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Match)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Unify)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
