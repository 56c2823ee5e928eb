// Throughput of the recursive-descent parser with the base hook objects (which build nothing)
// on generated articles of ordinary statements: theorems with proofs, reservations,
// definitions, statements with references and iterative equalities. The articles of 25,000,
// 50,000 and 100,000 lines show whether the time grows linearly with the length (lines per
// second stays level); the goal is at least 200,000 lines per second, scanning included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "checker/base/errors.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_objects.h"
#include "tests/fixtures_gen/lexical_fixtures.h"

namespace {

using namespace checker::parser;

constexpr long kLinesPerBlock = 20;

/// One block of 20 lines, with identifiers and labels numbered from n.
std::string Block(long n) {
    const std::string a = "x" + std::to_string(n % 3000);
    const std::string b = "y" + std::to_string((n * 7) % 3000);
    const std::string lab = "A" + std::to_string(n % 100);
    const std::string th = "Th" + std::to_string(n);
    return "reserve " + a + ", " + b +
           " for Element of X;\n"
           "theorem " +
           th + ": for " + a + ", " + b + " being Element of X st " + a + " in " + b +
           "\n"
           "  holds " +
           a + " + " + b + " = " + b + " + " + a + " & not " + a + " = " + b +
           "\n"
           "proof\n"
           "  let " +
           a + ", " + b +
           " be Element of X;\n"
           "  assume " +
           lab + ": " + a + " in " + b + " or " + b + " in " + a +
           ";\n"
           "  set z = " +
           a + " + " + b +
           ";\n"
           "  z = " +
           b + " + " + a + " by " + lab + ", ABC:" + std::to_string(n % 500 + 1) +
           "\n"
           "   .= " +
           a + " + (" + b + " + " + a + ") by ABC:def " + std::to_string(n % 9 + 1) +
           ";\n"
           "  now let u be set; thus u = u; end;\n"
           "  thus thesis by " +
           lab +
           ";\n"
           "end;\n"
           "definition\n"
           "  let " +
           a +
           " be Element of X;\n"
           "  func " +
           a + " + " + a +
           " -> Element of X means\n"
           "    for u being set holds u in it iff u in " +
           a +
           ";\n"
           "  existence;\n"
           "  uniqueness;\n"
           "end;\n" +
           a + " in " + b + " implies ex u being set st u = " + a + " by " + th + ";\n";
}

struct GeneratedArticle {
    std::string article;
    long lines = 0;
};

std::string gDir;
std::string gEnv;
std::map<long, GeneratedArticle> gArticles;

/// The article of about `lines` lines and its environment, written once per process under
/// the temporary directory and removed at exit.
const GeneratedArticle& Article(long lines) {
    if (gDir.empty()) {
        gDir = (std::filesystem::temp_directory_path() /
                ("qovparse_bench_" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(gDir);
        gEnv = gDir + "/env";
        tests::fixtures::VocabularyFixture(
            "pred = 1 1\nmode Element 1\npred in 1 1\nfunc + 1 1\narticle ABC")
            .WriteFiles(gEnv);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(gDir, ec);
        });
    }
    GeneratedArticle& g = gArticles[lines];
    if (g.article.empty()) {
        g.article = gDir + "/art" + std::to_string(lines) + ".qov";
        std::ofstream f(g.article, std::ios::binary);
        f << "environ vocabularies ABC;\nbegin\n";
        g.lines = 2;
        for (long n = 0; g.lines < lines; ++n, g.lines += kLinesPerBlock)
            f << Block(n);
    }
    return g;
}

int gErrors = 0;

void CountError(checker::base::Position, int) {
    ++gErrors;
}

/// The whole article through ParseText with a main block of the base hook objects.
void BM_ParseArticle(benchmark::State& state) {
    const GeneratedArticle& g = Article(state.range(0));
    checker::base::ErrorHook = CountError;
    for (auto _ : state) {
        gErrors = 0;
        StartScanning(g.article, gEnv);
        CurWord = Token{};
        MakeCurrentBlock(std::make_unique<BlockObj>(blMain));
        ParseText();
        DisposeScanner();
    }
    if (gErrors != 0)
        state.SkipWithError("the generated article has syntax errors");
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(g.lines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ParseArticle)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
