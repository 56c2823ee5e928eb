// Replay of the analysed article: the set-up and the replay of a generated article whose
// propositions sit in nested proofs (groups of ten proofs inside each other, each proof step a
// proposition with its own proof), through the Checker pass's frame with a plain top block.
// Estimated goals: 20,000 propositions in under a second; twice as many take at most twice as
// long (give or take a fifth).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "checker/base/article_names.h"
#include "checker/base/library_environment.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/services.h"
#include "tests/fixtures_gen/article_fixtures.h"

namespace {

namespace cb = checker::base;
namespace cc = checker::checker;

constexpr int kDepth = 10;

/// An article of `count` propositions: groups of kDepth nested proofs, the innermost skipped.
std::string NestedProofs(int count) {
    std::ostringstream d;
    d << "env chk\n";
    int line = 2;
    for (int done = 0; done < count;) {
        int depth = std::min(kDepth, count - done);
        for (int k = 0; k < depth; ++k, ++done, ++line) {
            d << "Proposition @" << line << ",1 #" << (k + 1) << " (R 3 c1)";
            d << (k + 1 < depth ? " proof {\n" : " skip\n");
        }
        for (int k = 1; k < depth; ++k, ++line)
            d << "} @" << line << ",1\n";
    }
    return d.str();
}

void BM_ReplayNestedProofs(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("qov-replay-bench-" + std::to_string(count));
    std::filesystem::create_directories(dir);
    std::string base = (dir / "art").string();
    tests::fixtures::WriteArticleFixture(NestedProofs(count), base);
    cb::ArticleName = base;
    cb::EnvName = base;
    cb::ArticleID = "ART";
    cb::LibDir = (dir / "lib").string() + "/";
    cc::InstallCheckerTables();
    for (auto _ : state) {
        cc::InstallTopBlock(std::make_unique<cc::PrepBlockObj>(cc::blMain));
        cc::PrepareCheckerPass();
        cc::RunPreparation();
        state.PauseTiming();
        cc::DisposeCheckerPass();
        state.ResumeTiming();
    }
    cc::UninstallCheckerTables();
    state.SetItemsProcessed(state.iterations() * count);
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ReplayNestedProofs)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
