// Throughput of the Analyzer pass on generated articles of one-line theorems with proofs
// ("for x holds x = x" proved by a generalization and a conclusion), read from the parse file
// that the Parser pass wrote once. The articles of 20,000 and 40,000 theorems show whether the
// time grows linearly (the larger should take at most 2.2 times the smaller) and whether the
// peak memory stays flat (the analyzer keeps nothing of a theorem after it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "checker/analyzer/analyzer.h"
#include "checker/base/article_names.h"
#include "checker/base/errors.h"
#include "checker/base/formats.h"
#include "checker/base/library_environment.h"
#include "checker/parser/item_actions.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/lexical_fixtures.h"

namespace {

using namespace checker;

std::string gDir;
std::map<long, std::string> gArticles;
int gErrors = 0;

void CountError(base::Position, int) {
    ++gErrors;
}

/// The parse file of an article of `theorems` theorems, made once per process under the
/// temporary directory (removed at exit); the article's name without extension.
const std::string& ParsedArticle(long theorems) {
    if (gDir.empty()) {
        gDir = (std::filesystem::temp_directory_path() /
                ("qovanalyze_bench_" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(gDir);
        tests::fixtures::VocabularyFixture("mode set 0\npred = 1 1\npred in 1 1\n")
            .WriteFiles(gDir + "/an");
        tests::fixtures::WriteEnvFixture(tests::fixtures::NamedEnvFixture("tiny"), gDir + "/an");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(gDir, ec);
        });
    }
    std::string& name = gArticles[theorems];
    if (name.empty()) {
        name = gDir + "/art" + std::to_string(theorems);
        {
            std::ofstream f(name + ".qov", std::ios::binary);
            f << "environ vocabularies TEST;\nbegin\nreserve x for set;\n";
            for (long n = 0; n < theorems; ++n)
                f << "theorem for x holds x = x proof let x be set; thus x = x; end;\n";
        }
        base::ArticleName = name;
        base::EnvName = gDir + "/an";
        parser::InitScanner();
        parser::StartScanning(name + ".qov", base::EnvName);
        parser::InitParsing();
        parser::ParseText();
        base::DisposeFormatTables();
        parser::EndScanning(base::EnvName);
    }
    return name;
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_AnalyzeTheorems(benchmark::State& state) {
    const std::string& name = ParsedArticle(state.range(0));
    base::ErrorHook = CountError;
    base::ArticleName = name;
    base::ArticleID = "ART";
    base::EnvName = gDir + "/an";
    base::LibDir = gDir + "/";
    gErrors = 0;
    for (auto _ : state) {
        analyzer::Analyze();
        analyzer::DisposeAnalyzer();
    }
    if (gErrors != 0)
        state.SkipWithError("the generated article has errors");
    state.counters["theorems/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}

BENCHMARK(BM_AnalyzeTheorems)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
