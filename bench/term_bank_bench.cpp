// Term banks: hash-consing one million random terms over a small signature, built bottom-up by
// top insertion, and the same kind of terms read from text by the bank's parser. Reports
// insertions per second, the share of new cells, and the bytes a stored cell costs (its record
// and argument array, and what the heap really handed out per cell).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/stream.h"
#include "termtool/lib/term_bank.h"

namespace {

using namespace termtool::lib;

// A small xorshift generator: cheap enough not to dominate the insertion cost.
struct Rng {
    std::uint64_t state = 0x9e3779b97f4a7c15ull;

    unsigned next(unsigned bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state % bound);
    }
};

struct SmallSignature {
    Signature* sig = SigAlloc();
    long constants[5];
    long functions[3];  // arities 1, 2, 3

    SmallSignature() {
        const char* cnames[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 5; ++i) {
            constants[i] = SigInsertId(sig, cnames[i], 0, false);
        }
        functions[0] = SigInsertId(sig, "f", 1, false);
        functions[1] = SigInsertId(sig, "g", 2, false);
        functions[2] = SigInsertId(sig, "h", 3, false);
    }

    ~SmallSignature() { SigFree(sig); }
};

// Builds one random term of depth at most `depth` bottom-up in `bank`; counts top insertions.
TermCell* randomTerm(TermBank* bank, const SmallSignature& s, Rng& rng, int depth, long& steps) {
    unsigned r = rng.next(10);
    if (depth == 0 || r < 4) {
        if (r < 1) {
            return VarBankFCodeAssertAlloc(bank->vars, -static_cast<long>(1 + rng.next(5)));
        }
        TermCell* c = DefaultSharedTermCellAlloc();
        c->f_code = s.constants[rng.next(5)];
        ++steps;
        return TBTermTopInsert(bank, c);
    }
    int k = static_cast<int>(rng.next(3));
    TermCell* args[3];
    for (int i = 0; i <= k; ++i) {
        args[i] = randomTerm(bank, s, rng, depth - 1, steps);
    }
    // A top with arguments comes from TermTopAlloc: its argument array is part of its block,
    // which is how the bank gives the cell back.
    TermCell* top = TermTopAlloc(s.functions[k], k + 1);
    TermCellSetProp(top, TermShared);
    for (int i = 0; i <= k; ++i) {
        top->args[i] = args[i];
    }
    ++steps;
    return TBTermTopInsert(bank, top);
}

void reportCells(benchmark::State& state, TermBank* bank, long steps, std::size_t heap_before) {
    const TermCellStore& store = bank->term_store;
    double cells = static_cast<double>(store.cell_count);
    std::size_t heap_after = mallinfo2().uordblks;
    state.counters["insertions/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["stored_cells"] = cells;
    state.counters["new_share"] = cells / static_cast<double>(steps);
    state.counters["record_bytes/cell"] =
        (cells * sizeof(TermCell) + static_cast<double>(store.arg_count) * sizeof(TermCell*)) /
        cells;
    state.counters["heap_bytes/cell"] = static_cast<double>(heap_after - heap_before) / cells;
}

void BM_TopInsertMillionRandomTerms(benchmark::State& state) {
    SmallSignature s;
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MemFlushFreeList();  // cells of earlier runs must not hide the heap growth
        std::size_t heap_before = mallinfo2().uordblks;
        TermBank* bank = TBAlloc(0, s.sig);
        Rng rng;
        long steps = 0;
        for (long i = 0; i < 1000000; ++i) {
            benchmark::DoNotOptimize(randomTerm(bank, s, rng, depth, steps));
        }
        state.PauseTiming();
        reportCells(state, bank, steps, heap_before);
        TBFree(bank);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TopInsertMillionRandomTerms)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void appendRandomText(std::string& out, Rng& rng, int depth, long& cells) {
    unsigned r = rng.next(10);
    if (depth == 0 || r < 4) {
        static const char* leaves[] = {"X", "Y", "a", "b", "c", "d", "e", "Z", "a", "b"};
        const char* leaf = leaves[r < 1 ? rng.next(2) : 2 + rng.next(8)];
        out += leaf;
        cells += (leaf[0] >= 'a') ? 1 : 0;
        return;
    }
    static const char* fun[] = {"f(", "g(", "h("};
    int k = static_cast<int>(rng.next(3));
    out += fun[k];
    for (int i = 0; i <= k; ++i) {
        if (i > 0) {
            out += ',';
        }
        appendRandomText(out, rng, depth - 1, cells);
    }
    out += ')';
    ++cells;
}

void BM_ParseMillionRandomTerms(benchmark::State& state) {
    SmallSignature s;
    Rng rng;
    std::string text;
    long cells = 0;
    for (long i = 0; i < 1000000; ++i) {
        appendRandomText(text, rng, 4, cells);
        text += ' ';
    }
    for (auto _ : state) {
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        MemFlushFreeList();
        std::size_t heap_before = mallinfo2().uordblks;
        TermBank* bank = TBAlloc(0, s.sig);
        while (!TestInpTok(in, TokEnd)) {
            benchmark::DoNotOptimize(TBTermParse(in, bank));
        }
        state.PauseTiming();
        reportCells(state, bank, cells, heap_before);
        state.counters["MB/s"] =
            benchmark::Counter(static_cast<double>(text.size()) / 1e6, benchmark::Counter::kIsRate);
        DestroyScanner(in);
        TBFree(bank);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ParseMillionRandomTerms)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reads all of `text`, atom after atom, into a new bank in each iteration, forgetting the
// variable names after each atom as the clause readers do; reports atoms and megabytes per
// second, the cells stored and the symbols of the signature.
void readAtoms(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Signature* sig = SigAlloc();
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        TermBank* bank = TBAlloc(0, sig);
        long terms = 0;
        while (!TestInpTok(in, TokEnd)) {
            benchmark::DoNotOptimize(TBTermParse(in, bank));
            VarBankClearExtNames(bank->vars);
            ++terms;
        }
        state.PauseTiming();
        state.counters["atoms/s"] =
            benchmark::Counter(static_cast<double>(terms), benchmark::Counter::kIsRate);
        state.counters["MB/s"] =
            benchmark::Counter(static_cast<double>(text.size()) / 1e6, benchmark::Counter::kIsRate);
        state.counters["stored_cells"] = static_cast<double>(bank->term_store.cell_count);
        state.counters["symbols"] = static_cast<double>(sig->symbol_count);
        DestroyScanner(in);
        TBFree(bank);
        SigFree(sig);
        state.ResumeTiming();
    }
}

// Input whose terms repeat: `shapes` distinct atoms like p7(f49(X,c91),Y) over about six new
// symbols each, read over and over in turn, as the atoms of a generated problem are. Almost
// every term is in the bank already, so this measures the lookups (symbol, variable, cell
// store) rather than the building of new cells; with many shapes their data no longer fits the
// caches.
void BM_ParseRepeatedShapes(benchmark::State& state) {
    const long shapes = state.range(0);
    std::string text;
    const long atoms = 2000000;
    for (long i = 0; i < atoms; ++i) {
        long k = i % shapes;
        std::string n = std::to_string(k);
        std::string m = std::to_string(k * 7 % shapes);
        text += "p" + n + "(f" + m + "(X,c" + n + "),Y) q" + m + "(g" + n + "(Y,c" + m + ")) ";
    }
    readAtoms(state, text);
}

BENCHMARK(BM_ParseRepeatedShapes)
    ->Arg(10)
    ->Arg(500)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Input over many symbols whose names differ only in their last bytes, as the numbered names
// of generated and translated problems do ("c000123", "s__Thing42"): `symbols` distinct
// constants of 8 bytes and as many unary functions of 12 bytes, each read in turn, over and over.
// The name tables pick a name's slot from the low bits of its hash, so this measures how well
// those bits tell such names apart (a bad spread makes every lookup walk a long run of slots).
void BM_ParseNumberedNames(benchmark::State& state) {
    const long symbols = state.range(0);
    std::string text;
    const long atoms = 1000000;
    char name[32];
    for (long i = 0; i < atoms; ++i) {
        long k = i % symbols;
        std::snprintf(name, sizeof(name), "fn_%09ld(c%07ld) ", (k * 7919) % symbols, k);
        text += name;
    }
    readAtoms(state, text);
}

BENCHMARK(BM_ParseNumberedNames)
    ->Arg(1000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
