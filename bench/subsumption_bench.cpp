// Forward subsumption: 10,000 random ground clauses of 2 to 5 literals, each tested against a
// set of 10,000 random clauses of 3 or 4 literals with variables, once through the set's
// feature vector index and once by a plain walk over the members. Both must find a subsumer for the
// same clauses (checked before timing); the figures of interest are the time of each run and their
// ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_rng.h"
#include "termtool/clauses/clause.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/fv_index.h"
#include "termtool/clauses/proof_state.h"
#include "termtool/clauses/subsumption.h"
#include "termtool/lib/output.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/stream.h"
#include "termtool/lib/term_bank.h"

namespace {

using namespace termtool::lib;
using namespace termtool::clauses;

// Generates random clauses as text, parses them, and counts how many ground queries are subsumed
// by some member of a clause set. The members are stored twice, in a plain set and as copies in a
// set with a feature vector index, so that one search routine can be timed on both. Both
// benchmarks share the Problem that problem() builds on first use. The indexed one is registered
// first and calls Agree before its loop, which builds the data and compares the two searches.
constexpr int kClauses = 10000;

using Rng = bench::Rng;

/// Random clause texts over p/1, q/2, r/1, s/2, f/1, g/2 and six constants.
class Texts {
public:
    /// A term of depth at most `depth`; `top` forbids a bare variable or constant.
    std::string Term(int depth, bool vars, bool top = false) {
        // Picks 0 to 5 are leaves, 6 and 7 give f, and 8 gives g. At depth 1 only leaves can be
        // drawn, which ends the recursion, while `top` draws from 6 to 8 alone. Pick 0 is a
        // variable if `vars` is set and otherwise falls through to the constants.
        unsigned pick = top ? 6 + m_rng.next(3) : m_rng.next(depth > 1 ? 9 : 6);
        if (pick < 1 && vars) {
            return std::string("XYZ").substr(m_rng.next(3), 1);
        }
        if (pick < 6) {
            return std::string(1, "abcdek"[m_rng.next(6)]);
        }
        if (pick < 8) {
            return "f(" + Term(depth - 1, vars) + ")";
        }
        return "g(" + Term(depth - 1, vars) + "," + Term(depth - 1, vars) + ")";
    }

    std::string Literal(bool vars) {
        std::string sign = m_rng.next(2) ? "" : "~";
        switch (m_rng.next(5)) {
            case 0:
                return sign + "p(" + Term(3, vars) + ")";
            case 1:
                return sign + "q(" + Term(2, vars) + "," + Term(2, vars) + ")";
            case 2:
                return sign + "r(" + Term(3, vars) + ")";
            case 3:
                return sign + "s(" + Term(2, vars) + "," + Term(2, vars) + ")";
            default:
                // An equation carries its sign in the operator, not as a leading ~. Both sides are
                // forced to be compound, so neither is a bare variable that would match any term.
                return Term(3, vars, true) + (sign.empty() ? " = " : " != ") + Term(3, vars, true);
        }
    }

    std::string Clause(int min_literals, int max_literals, bool vars) {
        std::string out;
        // Both ends are included: 3 and 4 give next(2), so 3 or 4 literals, and 2 and 5 give
        // next(4), so 2 to 5. The minimum must not exceed the maximum.
        int n = min_literals + static_cast<int>(m_rng.next(max_literals - min_literals + 1));
        for (int i = 0; i < n; ++i) {
            out += (i ? " | " : "") + Literal(vars);
        }
        return "cnf(c, axiom, (" + out + ")).";
    }

private:
    Rng m_rng;
};

class Problem {
public:
    Problem() {
        m_sink = std::tmpfile();
        // Redirected before the proof state is made, so anything written to GlobalOut goes to a
        // temporary file and not into the benchmark report.
        GlobalOut = m_sink;
        ClausesHaveLocalVariables = 0;
        ClausesHaveDisjointVariables = 1;
        m_state = ProofStateAlloc(0, nullptr, nullptr);
        Texts texts;
        std::vector<Clause*> members;
        for (int i = 0; i < kClauses; ++i) {
            members.push_back(Read(texts.Clause(3, 4, true)));
        }
        for (int i = 0; i < kClauses; ++i) {
            m_queries.push_back(Read(texts.Clause(2, 5, false)));
        }
        Signature* sig = m_state->signature;
        m_plain = ClauseSetAlloc();
        m_indexed = ClauseSetAlloc();
        // The index is sized from the symbol count, so this has to come after all members and
        // queries are parsed and their symbols are in the signature.
        m_indexed->fv_index =
            FVIAnchorAlloc(sig->symbol_count + 1, FVICountAndDepthFeatures, nullptr);
        for (Clause* c : members) {
            ClauseSetInsert(m_plain, c);
            // The indexed set gets its own copy because each set is freed separately in the
            // destructor. The index must already be attached at this point for the insertion to
            // fill it.
            ClauseSetIndexedInsertClause(m_indexed, ClauseCopy(c, m_state->terms));
        }
    }

    // Clauses and sets go before the proof state, whose term bank and signature they were built
    // on. The sink is closed last, after everything that might still write to it.
    ~Problem() {
        for (Clause* c : m_queries) {
            ClauseFree(c);
        }
        ClauseSetFree(m_plain);
        ClauseSetFree(m_indexed);
        ProofStateFree(m_state);
        std::fclose(m_sink);
    }

    /// How many queries some member subsumes.
    long Run(ClauseSet* set) {
        long found = 0;
        for (Clause* q : m_queries) {
            // Counts a query once, however many members subsume it.
            found += ClauseSetSubsumesClause(set, q) != nullptr ? 1 : 0;
        }
        return found;
    }

    ClauseSet* plain() { return m_plain; }

    ClauseSet* indexed() { return m_indexed; }

    /// Whether both searches find a subsumer for the same queries.
    bool Agree() {
        for (Clause* q : m_queries) {
            // Compares only whether a subsumer was found, since the two searches may come upon
            // different members first.
            if ((ClauseSetSubsumesClause(m_plain, q) != nullptr) !=
                (ClauseSetSubsumesClause(m_indexed, q) != nullptr)) {
                return false;
            }
        }
        return true;
    }

private:
    Clause* Read(const std::string& text) {
        Scanner* in = CreateScanner(StreamTypeInternalString, text.c_str(), true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        // Forgets the variable names of the previous text, so that an X in this clause is not
        // taken for the X of an earlier one.
        VarBankClearExtNamesNoReset(m_state->terms->vars);
        Clause* c = ClauseParse(in, m_state->terms);
        DestroyScanner(in);
        // Members and queries both pass through here, so every clause enters the subsumption tests
        // with its literals in the same order and its weight set.
        ClauseSortLiterals(c, EqnSubsumeInverseCompareRef);
        c->weight = static_cast<int64_t>(ClauseStandardWeight(c));
        return c;
    }

    FILE* m_sink;
    ProofState* m_state;
    std::vector<Clause*> m_queries;
    ClauseSet* m_plain;
    ClauseSet* m_indexed;
};

Problem& problem() {
    static Problem instance;
    return instance;
}

void BM_ForwardSubsumptionIndexed(benchmark::State& state) {
    if (!problem().Agree()) {
        state.SkipWithError("the index and the walk find different subsumers");
        return;
    }
    long found = 0;
    for (auto _ : state) {
        // Overwritten, not summed, so the counter reports the subsumed queries of a single pass.
        found = problem().Run(problem().indexed());
    }
    state.counters["subsumed"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * kClauses);
}

void BM_ForwardSubsumptionWalk(benchmark::State& state) {
    long found = 0;
    for (auto _ : state) {
        found = problem().Run(problem().plain());
    }
    // Reported under the same name as in the indexed run, so the two counts can be compared
    // directly.
    state.counters["subsumed"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * kClauses);
}

// One iteration is already a full pass over all 10,000 queries.
BENCHMARK(BM_ForwardSubsumptionIndexed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ForwardSubsumptionWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
