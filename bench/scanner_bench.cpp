// Throughput of the term tool's scanner on two generated TPTP files of about 8 MB (mixed axioms
// with strings and comments, and the short formulas of the 50 MB test problem), beside the two
// reading baselines below it: plain getc over the file and the input Stream alone.
// The goal is a scanner within a small factor of the Stream's own reading speed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "termtool/lib/file_names.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/stream.h"

namespace {

using namespace termtool::lib;

/// Writes formula(0), formula(1), ... to a new file of about 8 MB under the temporary
/// directory, named after `stem` and the process, and returns its name.
std::string WriteGenerated(const char* stem, std::string (*formula)(long)) {
    std::string path = (std::filesystem::temp_directory_path() /
                        (stem + std::to_string(::getpid()) + ".p"))
                           .string();
    std::ofstream out(path, std::ios::binary);
    long written = 0;
    for (long i = 0; written < 8000000; i++) {
        std::string f = formula(i);
        out << f;
        written += static_cast<long>(f.size());
    }
    return path;
}

/// The generated file, written once per process and removed at exit.
const std::string& AxiomFile() {
    static const std::string path = WriteGenerated("ttscan_bench_", [](long n) {
        std::string i = std::to_string(n + 1);
        return "fof(ax_" + i + ", axiom, ( ! [X,Y] : ( member(X, union_" +
               std::to_string((n + 1) % 97) + "(Y, empty_set)) <=> ( p_" +
               std::to_string((n + 1) % 13) +
               "(X) | ~ q(f(Y, 'quoted name', \"obj\"), 123456) ) ) )).\n% comment " + i + "\n";
    });
    // Registered once `path` is complete, so that it runs before `path` is destroyed.
    static const int removal = std::atexit([] { std::remove(path.c_str()); });
    (void)removal;
    return path;
}

/// A second generated file of about 8 MB in the shape of the term tool's 50 MB test problem:
/// short identifiers with trailing numbers, one-character operators and single blanks.
const std::string& ShapesFile() {
    static const std::string path = WriteGenerated("ttscan_shapes_", [](long i) {
        std::string a = std::to_string(i % 500);
        std::string b = std::to_string((i * 7) % 500);
        std::string c = std::to_string((i * 13) % 500);
        return "fof(ax_" + std::to_string(i) + ", axiom, ! [X, Y] : (p" + a + "(f" + b +
               "(X, c" + c + "), Y) | ~ q" + b + "(g" + c + "(Y, c" + a + ")) | X = h" + a +
               "(c" + b + ", Y))).\n";
    });
    static const int removal = std::atexit([] { std::remove(path.c_str()); });
    (void)removal;
    return path;
}

void BM_GetcFile(benchmark::State& state) {
    const std::string& path = AxiomFile();
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "r");
        long sum = 0;
        int c;
        while ((c = std::getc(f)) != EOF) {
            sum += c;
        }
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long>(std::filesystem::file_size(path)));
}

void BM_StreamChars(benchmark::State& state) {
    const std::string& path = AxiomFile();
    for (auto _ : state) {
        Stream* s = CreateStream(StreamTypeFile, path.c_str(), true);
        long sum = 0;
        for (int c = StreamCurrChar(s); c != -1; c = StreamNextChar(s)) {
            sum += c;
        }
        DestroyStream(s);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long>(std::filesystem::file_size(path)));
}

/// Tokens of the file `path` (comments dropped, as the term tool reads).
void ScanFile(benchmark::State& state, const std::string& path) {
    long tokens = 0;
    for (auto _ : state) {
        Scanner* in = CreateScanner(StreamTypeFile, path.c_str(), true, nullptr);
        while (!TestInpTok(in, TokEnd)) {
            NextToken(in);
            tokens++;
        }
        DestroyScanner(in);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long>(std::filesystem::file_size(path)));
    state.counters["tokens"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}

void BM_ScanTokens(benchmark::State& state) {
    ScanFile(state, AxiomFile());
}

void BM_ScanShapes(benchmark::State& state) {
    ScanFile(state, ShapesFile());
}

BENCHMARK(BM_GetcFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanShapes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
