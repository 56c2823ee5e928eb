// The term tool's fact writer alone: the terms facts of large TPTP files of the data next to
// the repository, written by the loop ondrik runs after a file (in 64 KB blocks, to /dev/null).
// The file is read once, outside the timing, so that the figures show the writer without the
// noise of the reading; reports the bytes of facts per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "termtool/clauses/proof_state.h"
#include "termtool/clauses/set_parsing.h"
#include "termtool/clauses/term_facts.h"
#include "termtool/lib/output.h"
#include "termtool/lib/scanner.h"

namespace {

using namespace termtool::lib;
using namespace termtool::clauses;

void BM_Facts(benchmark::State& state, const char* name) {
    std::string path = std::string(QOV_TPTP_DIR) + "/" + name;
    FormulaTermEncoding = 1;
    ProofState* ps = ProofStateAlloc(0, nullptr, nullptr);
    Scanner* in = CreateScanner(StreamTypeFile, path.c_str(), true, nullptr);
    ScannerSetFormat(in, TSTPFormat);
    FormulaAndClauseSetParse(in, ps->input_clauses, ps->input_formulas, ps->terms, nullptr);
    DestroyScanner(in);
    FILE* sink = std::fopen("/dev/null", "w");
    OutBuffer facts;
    facts.setSink(sink);
    // The bytes of one pass, from a pass into a file outside the timing.
    std::int64_t pass_bytes = 0;
    if (FILE* counted = std::tmpfile()) {
        FactNames names;
        TBPrintFormulaSetFacts(facts, ps->terms, ps->input_formulas, names, 64 * 1024, counted);
        pass_bytes = std::ftell(counted);
        std::fclose(counted);
    }
    for (auto _ : state) {
        FactNames names;
        TBPrintFormulaSetFacts(facts, ps->terms, ps->input_formulas, names, 64 * 1024, sink);
    }
    state.SetBytesProcessed(pass_bytes * static_cast<std::int64_t>(state.iterations()));
    std::fclose(sink);
    ProofStateFree(ps);
}

BENCHMARK_CAPTURE(BM_Facts, GEO010_1, "Axioms/GEO010+1.ax")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Facts, CSR004_0, "Axioms/CSR004+0.ax")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Facts, PUZ006_0, "Axioms/PUZ006+0.ax")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Facts, CSR003_3, "Axioms/CSR003+3.ax")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Facts, Metis, "Solutions/ALG/ALG022+1/Metis---2.3.THM-CRf.s")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
