// The inference check without the equalizer: 5,000 inferences over random propositional
// formulas of up to six atoms, and one inference whose disjunctive form has 4,096 disjuncts
// that do not absorb each other. Estimated goals (release build): each under 2 s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/checker_bench_env.h"
#include "checker/checker/inference_check.h"
#include "checker/repr/factories.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"

namespace {

namespace cb = checker::base;
namespace cc = checker::checker;
namespace cr = checker::repr;

// BM_4096Disjuncts names C1 to C12, so this must stay at 12 or more; CheckerEnv enters a constant
// for each number up to it.
constexpr int32_t kConstants = 13;

// Spells a disjunction by De Morgan as a negated conjunction of negations: R3(C1) and R4(C1) give
// ~&(~R3(C1),~R4(C1)).
std::string Or(const std::string& a, const std::string& b) {
    return "~&(~" + a + ",~" + b + ")";
}

std::string Random(std::mt19937& rng, int depth) {
    static const char* const kAtoms[] = {"R3(C1)", "R4(C1)", "R5(C1)", "R3(C2)", "R4(C2)", "R5(C2)"};
    const unsigned pick = depth == 0 ? 0 : rng() % 5;
    if (pick == 0)
        return kAtoms[rng() % 6];
    if (pick == 1)
        return "~" + Random(rng, depth - 1);
    // Drawn in separate statements because the operands of one concatenation may be evaluated in
    // either order, which would let the text for a given seed differ between compilers.
    std::string l = Random(rng, depth - 1);
    std::string r = Random(rng, depth - 1);
    if (pick == 2)
        return "&(" + l + "," + r + ")";
    if (pick == 3)
        return Or(l, r);
    // The remaining pick, 4, is an implication: l implies r is written as not (l and not r).
    return "~&(" + l + ",~" + r + ")";
}

void Run(const std::vector<cr::OwnedFrm>& premises) {
    // Premises start at index 1 and slot 0 stays null, so at most 27 fit.
    const cr::FrmObj* array[28] = {};
    for (size_t i = 0; i < premises.size(); ++i)
        array[i + 1] = premises[i].get();
    cc::gInferenceErrors = std::make_unique<cb::NatSet>(0, 4);
    cc::CheckInference(array, static_cast<int32_t>(premises.size()), 13);
    cc::gInferenceErrors.reset();
}

void BM_RandomPropositionalInferences(benchmark::State& state) {
    bench::CheckerEnv env(kConstants);
    std::mt19937 rng(9);
    std::vector<std::vector<cr::OwnedFrm>> inferences;
    for (int i = 0; i < 5000; ++i) {
        std::vector<cr::OwnedFrm> p;
        p.push_back(cr::NewNegFrm(tests::fixtures::Frm("R3(C1)")));
        // The depth limit cycles through 1, 2, 3 and 4. Parsing here keeps it out of the timed
        // loop.
        p.push_back(tests::fixtures::Frm(Random(rng, 1 + i % 4)));
        inferences.push_back(std::move(p));
    }
    for (auto _ : state) {
        for (const auto& p : inferences)
            Run(p);
    }
}
BENCHMARK(BM_RandomPropositionalInferences)->Unit(benchmark::kMillisecond);

void BM_4096Disjuncts(benchmark::State& state) {
    bench::CheckerEnv env(kConstants);
    std::string conj = "&(";
    // Twelve two-way choices multiply out to 2^12 = 4,096 disjuncts. Each holds twelve atoms, one
    // per constant, and two of them differ in at least one atom, so none contains another.
    for (int32_t i = 1; i <= 12; ++i) {
        const std::string c = "C" + std::to_string(i);
        conj += (i > 1 ? "," : "") + Or("R3(" + c + ")", "R4(" + c + ")");
    }
    conj += ")";
    std::vector<cr::OwnedFrm> p;
    p.push_back(cr::NewNegFrm(tests::fixtures::Frm("R5(C1)")));
    p.push_back(tests::fixtures::Frm(conj));
    for (auto _ : state)
        Run(p);
}
BENCHMARK(BM_4096Disjuncts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
