// Term types: the types of a generated set of nested functor terms computed through the
// term-type cache and without it. The environment has functors whose result types carry
// adjectives, functor clusters over them and conditional clusters that round the adjectives
// up, so that each type costs what it costs in an analysis. The set is typed several times, as
// an analysis asks for the types of the same terms again and again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "checker/base/requirements.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"

namespace {

using namespace checker::repr;
namespace base = checker::base;

constexpr int32_t kFunctors = 8;
constexpr int32_t kAttrs = 12;

OwnedTyp AnyMode(OwnedAttrColl upper = nullptr) {
    return std::make_unique<TypObj>(
        'M', NewEmptyAttrColl(), upper ? std::move(upper) : NewEmptyAttrColl(), 1, nullptr);
}

OwnedAttrColl AttrsOf(std::initializer_list<int32_t> nrs) {
    OwnedAttrColl c = NewEmptyAttrColl();
    for (int32_t nr : nrs)
        c->Insert(OwnedAttr(new AttrObj(1, nr, nullptr)));
    return c;
}

base::MCollection AnyLoci(int32_t n) {
    base::MCollection loci(0, 4);
    for (int32_t i = 0; i < n; ++i)
        AppendOwned(loci, AnyMode());
    return loci;
}

// The environment: mode 1 (any), functors 1..8 of two arguments whose result types carry
// attribute f, a functor cluster per functor adding attribute f + 1 when the first argument is
// f1(...), and a chain of conditional clusters a -> a + 1.
void BuildEnvironment() {
    InitCorrel();
    base::InitReqInfo();
    base::ReqValue[base::rqAny] = 1;
    auto mode = std::make_unique<ConstrTypObj>(base::coMode, 1, "B");
    mode->type = AnyMode();
    AppendOwned(*ConstrTable[base::coMode], std::move(mode));
    for (int32_t a = 1; a <= kAttrs; ++a) {
        auto attr = std::make_unique<ConstrTypObj>(base::coAttribute, a, "B");
        attr->type = AnyMode();
        AppendOwned(*ConstrTable[base::coAttribute], std::move(attr));
    }
    for (int32_t f = 1; f <= kFunctors; ++f) {
        auto func = std::make_unique<ConstrTypObj>(base::coFunctor, f, "B");
        AppendOwned(func->argTypes, AnyMode());
        AppendOwned(func->argTypes, AnyMode());
        func->type = AnyMode(AttrsOf({f}));
        AppendOwned(*ConstrTable[base::coFunctor], std::move(func));
    }
    for (int32_t f = 1; f <= kFunctors; ++f) {
        OwnedTrmList inner = NewTrmList(NewVarTrm('A', 2), nullptr);
        inner = NewTrmList(NewVarTrm('A', 1), std::move(inner));
        OwnedTrmList args = NewTrmList(NewVarTrm('A', 3), nullptr);
        args = NewTrmList(NewFuncTrm(1, std::move(inner)), std::move(args));
        FuncClusters->Insert(std::make_unique<FClusterObj>(
            AttrsOf({f + 1}), AnyLoci(3), NewFuncTrm(f, std::move(args)), nullptr));
    }
    for (int32_t a = 1; a < kAttrs; ++a)
        CondClusters->Insert(
            std::make_unique<CClusterObj>(AttrsOf({a}), AttrsOf({a + 1}), AnyLoci(0), AnyMode()));
}

// A random functor term of the given depth over constants numbered below 50.
OwnedTrm RandomTerm(std::mt19937& rng, int depth) {
    if (depth == 0)
        return NewVarTrm('N', static_cast<int32_t>(rng() % 50));
    OwnedTrmList args = NewTrmList(RandomTerm(rng, depth - 1), nullptr);
    args = NewTrmList(RandomTerm(rng, static_cast<int>(rng() % depth)), std::move(args));
    return NewFuncTrm(1 + static_cast<int32_t>(rng() % kFunctors), std::move(args));
}

std::vector<OwnedTrm> Terms() {
    std::mt19937 rng(7);
    std::vector<OwnedTrm> terms;
    for (int i = 0; i < 2000; ++i)
        terms.push_back(RandomTerm(rng, 1 + i % 4));
    return terms;
}

void TypeAll(benchmark::State& state, bool cached) {
    BuildEnvironment();
    NumeralTyp = AnyMode();
    ZeroNumeralTyp = AnyMode();
    std::vector<OwnedTrm> terms = Terms();
    int64_t typed = 0;
    for (auto _ : state) {
        if (cached)
            CreateTrmTypCache(40, 40);
        for (int pass = 0; pass < 5; ++pass) {
            for (const OwnedTrm& t : terms) {
                OwnedTyp typ = CachedTrmTyp(*t);
                benchmark::DoNotOptimize(typ->upper->count);
                ++typed;
            }
        }
        DisposeTrmTypCache();
    }
    state.counters["types/s"] =
        benchmark::Counter(static_cast<double>(typed), benchmark::Counter::kIsRate);
    terms.clear();
    DoneCorrel();
}

void BM_TermTypesCached(benchmark::State& state) {
    TypeAll(state, true);
}

void BM_TermTypesUncached(benchmark::State& state) {
    TypeAll(state, false);
}

BENCHMARK(BM_TermTypesCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TermTypesUncached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
