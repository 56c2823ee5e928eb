// The instantiation of universal premises: inferences whose universal premise has two variables
// over 60 constants, so that each builds a product of 3,600 substitutions, every join inserted
// with absorption against the earlier ones. Estimated goals (release build): 20 inferences under
// 3 s, and 40 at most twice the time of 20 (±20%).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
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

constexpr int32_t kConstants = 60;

// All constants R3, no two objects both R3, thesis R4(c_first): refuted through the first of
// the 3,600 substitutions, after the whole product is formed.
std::vector<cr::OwnedFrm> Inference(int32_t first) {
    std::string conj = "&(";
    for (int32_t i = 1; i <= kConstants; ++i)
        conj += (i > 1 ? ",R3(C" : "R3(C") + std::to_string(i) + ")";
    conj += ")";
    std::vector<cr::OwnedFrm> p;
    p.push_back(cr::NewNegFrm(tests::fixtures::Frm("R4(C" + std::to_string(first) + ")")));
    p.push_back(tests::fixtures::Frm(conj));
    p.push_back(tests::fixtures::Frm("all(M1;all(M1;~&(R3(B1),R3(B2))))"));
    return p;
}

void BM_TwoVariableUniversals(benchmark::State& state) {
    bench::CheckerEnv env(kConstants);
    std::vector<std::vector<cr::OwnedFrm>> inferences;
    for (int64_t i = 0; i < state.range(0); ++i)
        inferences.push_back(Inference(1 + static_cast<int32_t>(i % kConstants)));
    for (auto _ : state) {
        for (const auto& p : inferences) {
            const cr::FrmObj* array[8] = {};
            for (size_t i = 0; i < p.size(); ++i)
                array[i + 1] = p[i].get();
            cc::gInferenceErrors = std::make_unique<cb::NatSet>(0, 4);
            cc::CheckInference(array, static_cast<int32_t>(p.size()), kConstants);
            if (cc::gInferenceErrors->count != 0)
                state.SkipWithError("an inference was not accepted");
            cc::gInferenceErrors.reset();
        }
    }
}

BENCHMARK(BM_TwoVariableUniversals)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
