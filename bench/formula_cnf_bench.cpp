// Clausification: FormulaSetCNF with definitions (limit 24) on the four largest fof axiom files
// of the TPTP data next to the repository (read with the set parser) and on generated sets of
// 10,000 and 100,000 formulas. Only the clausification is timed; reading is not. The bank is
// collected as a prover would collect it (a marking function that has nothing more to mark).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "termtool/clauses/formula_cnf.h"
#include "termtool/clauses/proof_state.h"
#include "termtool/clauses/set_parsing.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/term_bank.h"

namespace {

using namespace termtool::lib;
using namespace termtool::clauses;

void NothingElse(void*) {}

/// A fof statement of random shape: quantified variables, atoms over a few symbols, all
/// connectives.
std::string RandomStatement(std::mt19937& rng, int k) {
    auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    std::function<std::string(int)> formula = [&](int depth) -> std::string {
        if (depth == 0 || below(4) == 0) {
            std::string v = "X" + std::to_string(below(3));
            switch (below(3)) {
            case 0:
                return "p" + std::to_string(below(20)) + "(" + v + ")";
            case 1:
                return "q" + std::to_string(below(20)) + "(" + v + ",f(X" +
                       std::to_string(below(3)) + "))";
            default:
                return "g(" + v + ") = c" + std::to_string(below(10));
            }
        }
        static const char* const ops[] = {" | ", " & ", " => ", " <=> ", " | ", " & "};
        if (below(6) == 0) {
            return "~ (" + formula(depth - 1) + ")";
        }
        return "(" + formula(depth - 1) + ops[below(6)] + formula(depth - 1) + ")";
    };
    std::string quantifiers = below(2) ? "! [X0,X1,X2] : " : "! [X0] : ? [X1,X2] : ";
    return "fof(f" + std::to_string(k) + ", axiom, " + quantifiers + formula(4) + ").\n";
}

void Clausify(benchmark::State& state, Scanner* (*open)(void*), void* source) {
    OutputLevel = 0;
    long clauses = 0;
    long symbols = 0;
    long cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProofState* ps = ProofStateAlloc(0, nullptr, nullptr);
        Scanner* in = open(source);
        FormulaAndClauseSetParse(in, ps->input_clauses, ps->input_formulas, ps->terms, nullptr);
        DestroyScanner(in);
        ClauseSet* out = ClauseSetAlloc();
        state.ResumeTiming();
        clauses = FormulaSetCNF(ps->input_formulas, out, ps->terms, ps->fresh_vars, NothingElse,
                                nullptr);
        state.PauseTiming();
        symbols = ps->signature->symbol_count;
        cells = TBTermNodes(ps->terms);
        ClauseSetFree(out);
        ProofStateFree(ps);
        state.ResumeTiming();
    }
    state.counters["clauses"] = static_cast<double>(clauses);
    state.counters["symbols"] = static_cast<double>(symbols);
    state.counters["cells"] = static_cast<double>(cells);
}

Scanner* OpenFile(void* name) {
    Scanner* in = CreateScanner(StreamTypeFile, static_cast<const char*>(name), true, nullptr);
    ScannerSetFormat(in, TSTPFormat);
    return in;
}

void BM_AxiomFile(benchmark::State& state, const char* name) {
    std::string path = std::string(QOV_TPTP_DIR) + "/Axioms/" + name;
    Clausify(state, OpenFile, path.data());
}
BENCHMARK_CAPTURE(BM_AxiomFile, GEO010_1, "GEO010+1.ax")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AxiomFile, CSR004_0, "CSR004+0.ax")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AxiomFile, PUZ006_0, "PUZ006+0.ax")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AxiomFile, CSR003_3, "CSR003+3.ax")->Unit(benchmark::kMillisecond);

void BM_GeneratedSet(benchmark::State& state) {
    // The set is written to a file and read from there like the axiom files.
    std::mt19937 rng(7);
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/formula_cnf_bench_" +
                       std::to_string(getpid()) + ".p";
    FILE* file = std::fopen(path.c_str(), "w");
    for (int k = 0; k < state.range(0); k++) {
        std::fputs(RandomStatement(rng, k).c_str(), file);
    }
    std::fclose(file);
    Clausify(state, OpenFile, path.data());
    std::remove(path.c_str());
}
BENCHMARK(BM_GeneratedSet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
