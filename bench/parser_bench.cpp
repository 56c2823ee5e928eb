// Throughput of the recursive-descent parser on generated articles of ordinary statements
// (theorems with proofs, reservations, definitions, statements with references and iterative
// equalities): with the base hook objects, which build nothing, and with the actions of the
// Parser pass, which build the expression trees and write the parse file and the references
// file. The articles of 25,000,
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

#include "checker/base/article_names.h"
#include "checker/base/errors.h"
#include "checker/parser/item_actions.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_objects.h"
#include "tests/fixtures_gen/lexical_fixtures.h"

namespace {

using namespace checker::parser;

constexpr long kLinesPerBlock = 20;

/// Identifiers of the articles for the Parser pass's actions: they are all reserved once at the
/// top (an article reserves at most 90 identifiers in 50 reservations).
constexpr long kReservedPool = 40;

/// One block of 20 lines, with identifiers and labels numbered from n. For the actions the
/// identifiers come from the reserved pool, the block reserves nothing, its theorem has no
/// label (the labels of an article's text are at most 800), and its definition fixes X by
/// "let", as a definition must, and does not name one locus twice.
std::string Block(long n, bool forActions) {
    const long pool = forActions ? kReservedPool : 3000;
    const std::string a = "x" + std::to_string(n % pool);
    const std::string b = "y" + std::to_string((n * 7) % pool);
    const std::string lab = "A" + std::to_string(n % 100);
    const std::string th = "Th" + std::to_string(n);
    const std::string head =
        forActions ? a + " in " + b + " or not " + a + " in " + b + ";\n"
                   : "reserve " + a + ", " + b + " for Element of X;\n";
    return head +
           "theorem " +
           (forActions ? std::string() : th + ": ") + "for " + a + ", " + b + " being Element of X st " + a + " in " + b +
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
           (forActions ? "X be set, " : "") + a +
           " be Element of X;\n"
           "  func " +
           a + " + " + (forActions ? std::string("X") : a) +
           " -> Element of X means\n"
           "    for u being set holds u in it iff u in " +
           a +
           ";\n"
           "  existence;\n"
           "  uniqueness;\n"
           "end;\n" +
           a + " in " + b + " implies ex u being set st u = " + a +
           (forActions ? std::string() : " by " + th) + ";\n";
}

struct GeneratedArticle {
    std::string article;
    long lines = 0;
};

std::string gDir;
std::string gEnv;
std::map<std::pair<long, bool>, GeneratedArticle> gArticles;

/// The article of about `lines` lines and its environment, written once per process under
/// the temporary directory and removed at exit.
const GeneratedArticle& Article(long lines, bool forActions = false) {
    if (gDir.empty()) {
        gDir = (std::filesystem::temp_directory_path() /
                ("qovparse_bench_" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(gDir);
        gEnv = gDir + "/env";
        tests::fixtures::VocabularyFixture(
            "mode set 0\npred = 1 1\nmode Element 1\npred in 1 1\nfunc + 1 1 32\narticle ABC")
            .WriteFiles(gEnv);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(gDir, ec);
        });
    }
    GeneratedArticle& g = gArticles[{lines, forActions}];
    if (g.article.empty()) {
        g.article = gDir + "/art" + std::to_string(lines) + (forActions ? "a" : "") + ".qov";
        std::ofstream f(g.article, std::ios::binary);
        f << "environ vocabularies ABC;\nbegin reserve X for set;\n";
        g.lines = 2;
        // Five pairs per reservation keep the lines below 80 characters.
        for (long i = 0; forActions && i < kReservedPool; i += 5, ++g.lines) {
            f << "reserve ";
            for (long k = i; k < i + 5; ++k)
                f << "x" << k << ", y" << k << (k + 1 < i + 5 ? ", " : "");
            f << " for Element of X;\n";
        }
        for (long n = 0; g.lines < lines; ++n, g.lines += kLinesPerBlock)
            f << Block(n, forActions);
    }
    return g;
}

int gErrors = 0;
std::string gFirstError;

void CountError(checker::base::Position pos, int code) {
    if (gErrors++ == 0)
        gFirstError = std::to_string(code) + " at " + std::to_string(pos.Line) + " " +
                      std::to_string(pos.Col);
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

/// The whole article through the Parser pass's actions: the main block loads the formats and
/// opens the parse file; its end writes the references file.
void BM_ParseArticleWithActions(benchmark::State& state) {
    const GeneratedArticle& g = Article(state.range(0), true);
    checker::base::ErrorHook = CountError;
    checker::base::ArticleName = g.article.substr(0, g.article.size() - 4);
    checker::base::EnvName = gEnv;
    for (auto _ : state) {
        gErrors = 0;
        StartScanning(g.article, gEnv);
        CurWord = Token{};
        InitParsing();
        ParseText();
        DisposeScanner();
    }
    if (gErrors != 0)
        state.SkipWithError(("the generated article has errors, first " + gFirstError).c_str());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(g.lines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ParseArticleWithActions)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
