// The term tool's fact writer alone: the terms facts of large TPTP files of the data next to
// the repository, written as ondrik writes them after a file (in 64 KB blocks, to /dev/null).
// The file is read once, outside the timing, so that the figures show the writer without the
// noise of the reading; reports the bytes of facts per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "termtool/clauses/proof_state.h"
#include "termtool/clauses/set_parsing.h"
#include "termtool/clauses/term_facts.h"
#include "termtool/clauses/wformula.h"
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
    std::size_t bytes = 0;
    for (auto _ : state) {
        FactNames names;
        FormulaSet* set = ps->input_formulas;
        for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
            const char* head = f->info && f->info->name ? f->info->name : "";
            facts.append("terms(", 6);
            facts.append(head, std::strlen(head));
            facts.append(",[", 2);
            TBPrintTermCompact1(facts, ps->terms, f->tformula, 0, &names);
            TBRecUnMarkTerm(f->tformula);
            facts.append("]).\n", 4);
            if (facts.size() >= 64 * 1024) {
                bytes += facts.size();
                facts.writeTo(sink);
            }
        }
        bytes += facts.size();
        facts.writeTo(sink);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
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
