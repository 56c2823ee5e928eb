// Demodulator index: 100,000 indexed sides and 10,000 queries with few matches, searched with
// the perfect discrimination tree and by a linear scan that tries SubstComputeMatch on every
// side. Both find the same entries (checked once before timing); the figure of interest is the
// time per query of each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/clause_side_ref.h"
#include "termtool/clauses/pd_tree.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/subst.h"
#include "termtool/lib/term_bank.h"

namespace {

using namespace termtool::lib;
using namespace termtool::clauses;

// Times the lookup of ground query terms among 100,000 equation sides, once through the
// discrimination tree and once by trying every side. Terms are generated as text from a fixed seed
// and parsed into one shared bank. TheIndex builds everything on first use and compares the match
// totals of the two searches, so both benchmarks call it before their timed loop. The two searches
// share one Subst, and each must leave it without bindings for the next.
struct Rng {
    std::uint64_t state = 0x2545f4914f6cdd1dull;

    unsigned next(unsigned bound) {
        // A xorshift step maps zero only to zero, so the state must start nonzero and then stays
        // so.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state % bound);
    }
};

/// Ten constants, six unary and four binary symbols; with `ground` clear, one leaf in eight is
/// one of three variables. With `compound`, the top is never a leaf.
std::string RandomTerm(Rng& rng, int depth, bool ground, bool compound = false) {
    // One draw picks the symbol: 0 to 9 are leaves, 10 to 15 unary, 16 to 19 binary. For example,
    // 13 gives u3 and 17 gives b1. Used-up depth limits the draw to leaves, and `compound` limits
    // it to 10 to 19. The recursive calls leave `compound` off, so it binds only the top.
    unsigned pick = compound ? 10 + rng.next(10) : depth <= 0 ? rng.next(10) : rng.next(20);
    if (pick < 10) {
        if (!ground && rng.next(8) == 0) {
            return "X" + std::to_string(rng.next(3));
        }
        return "c" + std::to_string(pick);
    }
    if (pick < 16) {
        return "u" + std::to_string(pick - 10) + "(" + RandomTerm(rng, depth - 1, ground) + ")";
    }
    return "b" + std::to_string(pick - 16) + "(" + RandomTerm(rng, depth - 1, ground) + "," +
           RandomTerm(rng, depth - 1, ground) + ")";
}

// Members are initialized in declaration order, so sig must stay above bank, which is allocated
// over it.
struct Index {
    Signature* sig = SigAlloc();
    TermBank* bank = TBAlloc(0, sig);
    PDTree* tree = PDTreeAlloc();
    std::vector<Clause*> clauses;
    std::vector<TermCell*> sides;
    std::vector<TermCell*> queries;
    Subst* subst = SubstAlloc();

    Index() {
        Rng rng;
        for (int i = 0; i < 100000; i++) {
            std::string text = "cnf(c,plain,(" + RandomTerm(rng, 4, false, true) + "=c0)).";
            Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
            ScannerSetFormat(in, TSTPFormat);
            Clause* c = ClauseParse(in, bank);
            DestroyScanner(in);
            c->date = 1;
            auto* ref = SizeClassNew<ClauseSideRef>();
            *ref = {c, c->literals, 1, nullptr};
            PDTreeInsert(tree, ref);
            clauses.push_back(c);
            // The same left side that the tree entry refers to, so both searches cover the same
            // sides, repeated ones included.
            sides.push_back(c->literals->lterm);
        }
        for (int i = 0; i < 10000; i++) {
            // The top is not forced to be compound here, so about half the queries are bare
            // constants. Those match nothing, because every side has a function symbol on top.
            std::string text = RandomTerm(rng, 5, true);
            Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
            ScannerSetFormat(in, TSTPFormat);
            queries.push_back(TBTermParse(in, bank));
            DestroyScanner(in);
        }
    }

    long TreeMatches(TermCell* query) {
        long n = 0;
        PDTreeSearchInit(tree, query, 0, false);
        while (PDTreeFindNextDemodulator(tree, subst)) {
            n++;
        }
        PDTreeSearchExit(tree);
        // Clears whatever bindings the search left in the shared Subst.
        SubstBacktrack(subst);
        return n;
    }

    long ScanMatches(TermCell* query) {
        long n = 0;
        for (TermCell* side : sides) {
            if (SubstComputeMatch(side, query, subst, TermCellsIdentical)) {
                n++;
            }
            // Needed after each side, or bindings made for one side would restrict the next.
            SubstBacktrack(subst);
        }
        return n;
    }
};

Index& TheIndex() {
    static Index* index = [] {
        auto* made = new Index;
        long tree = 0;
        long scan = 0;
        // This check alone makes 10,000 times 100,000, or one billion, match attempts in the
        // linear scan.
        for (TermCell* q : made->queries) {
            tree += made->TreeMatches(q);
            scan += made->ScanMatches(q);
        }
        if (tree != scan) {
            std::fprintf(stderr, "tree found %ld matches, the scan %ld\n", tree, scan);
            std::abort();
        }
        std::fprintf(stderr, "%ld matches over %zu queries\n", tree, made->queries.size());
        return made;
    }();
    return *index;
}

void BM_PDTreeQuery(benchmark::State& state) {
    Index& index = TheIndex();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.TreeMatches(index.queries[i]));
        // Wraps to the first query after the last, as the library may choose more iterations than
        // there are queries.
        i = (i + 1) % index.queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PDTreeQuery);

void BM_LinearScanQuery(benchmark::State& state) {
    Index& index = TheIndex();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.ScanMatches(index.queries[i]));
        i = (i + 1) % index.queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinearScanQuery);

}  // namespace

BENCHMARK_MAIN();
