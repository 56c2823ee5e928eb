// Throughput of the checker's article scanner on a generated article of 140,000 lines (theorems
// with proofs, comments, vocabulary symbols, library references and numerals) with the standard
// test dictionary, beside reading the same file line by line with getline as a baseline.
// Reports lines and bytes (MB of 10^6 bytes) per second. Goal: at least one million lines and
// 50 MB per second, so that the scanner stays a small part of a Parser pass.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "checker/parser/scanner.h"
#include "checker/parser/token_codes.h"
#include "tests/fixtures_gen/lexical_fixtures.h"

namespace {

using namespace checker::parser;

constexpr long kBlocks = 20000;  // seven lines each
constexpr long kArticleLines = kBlocks * 7;

struct GeneratedArticle {
    std::string dir;
    std::string article;
    std::string env;
    long bytes = 0;
};

/// One block of the article: a theorem and its proof, with identifiers numbered from n.
std::string Block(long n) {
    const std::string a = "x" + std::to_string(n % 3000);
    const std::string b = "y" + std::to_string((n * 7) % 3000);
    const std::string lab = "A" + std::to_string(n % 100);
    return "theorem Th" + std::to_string(n) + ": for " + a + ", " + b + " being Element of X st " +
           a + " in " + b +
           "\n"
           "  holds " +
           a + " + " + b + " = " + b + " + " + a +
           "\n"
           "proof\n"
           "  let " +
           a + ", " + b + " be Element of X; :: the variables of step " + std::to_string(n) +
           "\n"
           "  assume " +
           lab + ": " + a + " in " + b + " & " + b + " <> " + std::to_string(n % 32768) +
           ";\n"
           "  thus " +
           a + " + " + b + " = " + b + " + " + a + " by " + lab +
           ", ABC:" + std::to_string(n % 500 + 1) + ", ABC:def " + std::to_string(n % 9 + 1) +
           ";\n"
           "end;\n";
}

/// The article and its environment, written once per process under the temporary directory
/// and removed at exit.
const GeneratedArticle& Article() {
    static const GeneratedArticle g = [] {
        GeneratedArticle out;
        out.dir = (std::filesystem::temp_directory_path() /
                   ("qovscan_bench_" + std::to_string(::getpid())))
                      .string();
        std::filesystem::create_directories(out.dir);
        out.env = out.dir + "/env";
        out.article = out.dir + "/art.qov";
        tests::fixtures::VocabularyFixture(
            "mode Element 1\npred in 1 1\npred <> 1 1\nfunc + 1 1\narticle ABC")
            .WriteFiles(out.env);
        std::ofstream f(out.article, std::ios::binary);
        f << "environ vocabularies ABC;\nbegin\n";
        for (long n = 0; n < kBlocks; ++n)
            f << Block(n);
        f.close();
        out.bytes = static_cast<long>(std::filesystem::file_size(out.article));
        return out;
    }();
    // Registered once `g` is complete, so that it runs before `g` is destroyed.
    static const int removal = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g.dir, ec);
    });
    (void)removal;
    return g;
}

void SetRates(benchmark::State& state, long bytes) {
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(kArticleLines + 2) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(bytes) / 1e6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

/// Every token of the article through the parser's ReadToken.
void BM_ScanArticle(benchmark::State& state) {
    const GeneratedArticle& g = Article();
    long tokens = 0;
    for (auto _ : state) {
        StartScanning(g.article, g.env);
        tokens = 0;
        do {
            ReadTokenProc();
            ++tokens;
        } while (CurWord.Kind != TokenKind::EOT);
        DisposeScanner();
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = static_cast<double>(tokens);
    SetRates(state, g.bytes);
}

BENCHMARK(BM_ScanArticle)->Unit(benchmark::kMillisecond);

/// The baseline: the same file read line by line.
void BM_GetlineArticle(benchmark::State& state) {
    const GeneratedArticle& g = Article();
    for (auto _ : state) {
        std::ifstream f(g.article, std::ios::binary);
        std::string line;
        long sum = 0;
        while (std::getline(f, line))
            sum += static_cast<long>(line.size());
        benchmark::DoNotOptimize(sum);
    }
    SetRates(state, g.bytes);
}

BENCHMARK(BM_GetlineArticle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
