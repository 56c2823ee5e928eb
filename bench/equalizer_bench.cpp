// Equalizer: disjuncts of growing size decided by the equality classes. One disjunct holds n
// atoms over distinct numerals (one class each) and a negated equality of sums, so that every
// step of the search runs over n classes; the largest size is the class limit. Entering the
// value of a numeral searches the classes for one of that value, so the time grows with the
// square of the classes of one disjunct (about 0.15 s at the limit in a release build).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "checker/base/requirements.h"
#include "checker/checker/equalizer.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/factories.h"
#include "tests/unit/checker_repr/repr_fixture.h"

namespace {

namespace cb = checker::base;
namespace cr = checker::repr;
using checker::checker::DisjunctLiteral;

void BM_EqualizeNumerals(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    repr_test::TestEnv env;
    const int32_t pred = env.AddPred(1);
    const int32_t add = env.AddFunctor(repr_test::Mode(1), 2);
    cr::Constr(cb::coFunctor, add)->properties.Add(cb::syCommutativity);
    cr::Constr(cb::coFunctor, add)->properties.arg1 = 1;
    cr::Constr(cb::coFunctor, add)->properties.arg2 = 2;
    cb::ReqValue[cb::rqRealAdd] = add;
    cb::BuildConstrReqTable();
    std::vector<int32_t> numerals;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t d = env.AddInferredConst(repr_test::V('N', i), repr_test::Mode(1));
        env.services.inferred[static_cast<size_t>(d)]->ConstHasValue = true;
        cb::IntToRComplex(i, env.services.inferred[static_cast<size_t>(d)]->ConstValue);
        numerals.push_back(d);
    }
    std::vector<cr::OwnedFrm> atoms;
    for (int32_t d : numerals)
        atoms.push_back(cr::NewPredFrm('R', pred, repr_test::Args(repr_test::V('D', d))));
    // 1 + 2 = 2 + 1 negated: refuted once the sums are evaluated.
    atoms.push_back(cr::NewEqFrm(
        repr_test::K(
            add, repr_test::V('D', numerals[0]), repr_test::V('D', numerals[1 % numerals.size()])),
        repr_test::K(add,
                     repr_test::V('D', numerals[1 % numerals.size()]),
                     repr_test::V('D', numerals[0]))));
    std::vector<DisjunctLiteral> lits;
    for (size_t i = 0; i < atoms.size(); ++i)
        lits.push_back({atoms[i].get(), i + 1 < atoms.size()});
    for (auto _ : state)
        benchmark::DoNotOptimize(checker::checker::EqualizeDisjunct(lits));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lits.size()));
}

BENCHMARK(BM_EqualizeNumerals)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3998)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
