// Speed of the term library's containers on the access patterns of the term banks: splay-tree
// stores and lookups with skewed keys, IntMap assignment and lookup over dense and sparse keys,
// and PStack pushes and pops. Goal: tree operations stay logarithmic (amortised) and stack
// operations constant, so the time per operation grows at most with log n across the ranges.
// IntMap's array form grows by a fixed step of 8 entries, so filling it densely is quadratic
// by design; the dense rows show that cost.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "termtool/lib/int_map.h"
#include "termtool/lib/num_tree.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/str_tree.h"

namespace {

using namespace termtool::lib;

void BM_NumTreeStoreFind(benchmark::State& state) {
    const long n = state.range(0);
    std::mt19937_64 rng(1);
    std::vector<long> keys(static_cast<std::size_t>(n));
    for (long& k : keys) {
        k = static_cast<long>(rng());
    }
    for (auto _ : state) {
        NumTreeCell* tree = nullptr;
        IntOrP none{};
        for (long k : keys) {
            NumTreeStore(tree, k, none, none);
        }
        for (long i = 0; i < n; i++) {
            // Skewed lookups: a few hot keys, as symbol lookups of a real problem.
            benchmark::DoNotOptimize(NumTreeFind(tree, keys[static_cast<std::size_t>(i % 16)]));
        }
        NumTreeFree(tree);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

BENCHMARK(BM_NumTreeStoreFind)->Range(1 << 10, 1 << 18);

void BM_StrTreeStoreFind(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<std::string> keys;
    for (long i = 0; i < n; i++) {
        keys.push_back("symbol_" + std::to_string(i * 7919 % n));
    }
    for (auto _ : state) {
        StrTreeCell* tree = nullptr;
        IntOrP none{};
        for (const std::string& k : keys) {
            StrTreeStore(tree, k.c_str(), none, none);
        }
        for (const std::string& k : keys) {
            benchmark::DoNotOptimize(StrTreeFind(tree, k.c_str()));
        }
        StrTreeFree(tree);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

BENCHMARK(BM_StrTreeStoreFind)->Range(1 << 10, 1 << 16);

void BM_IntMapAssignGet(benchmark::State& state) {
    const long n = state.range(0);
    const long spread = state.range(1);  // 1: dense keys (array), 1000: sparse keys (tree)
    for (auto _ : state) {
        IntMap* map = IntMapAlloc();
        for (long i = 0; i < n; i++) {
            IntMapAssign(map, i * spread, &state);
        }
        for (long i = 0; i < n; i++) {
            benchmark::DoNotOptimize(IntMapGetVal(map, i * spread));
        }
        IntMapFree(map);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

BENCHMARK(BM_IntMapAssignGet)
    ->Args({1 << 12, 1})
    ->Args({1 << 16, 1})
    ->Args({1 << 12, 1000})
    ->Args({1 << 16, 1000});

void BM_PStackPushPop(benchmark::State& state) {
    const long n = state.range(0);
    for (auto _ : state) {
        PStack* stack = PStackNew();
        for (long i = 0; i < n; i++) {
            PStackPushInt(stack, i);
        }
        long sum = 0;
        while (!PStackIsEmpty(stack)) {
            sum += PStackPopInt(stack);
        }
        benchmark::DoNotOptimize(sum);
        PStackRelease(stack);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

BENCHMARK(BM_PStackPushPop)->Range(1 << 6, 1 << 20);

}  // namespace

BENCHMARK_MAIN();
