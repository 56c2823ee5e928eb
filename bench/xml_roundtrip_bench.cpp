// Throughput of the checker's XML files: a generated file of 100,000 elements, shaped like an
// analysed article (nested terms with numbered, positioned elements), written through
// QovXOutStream and read back through QovXInStream with every attribute taken.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "checker/base/xml_streams.h"

namespace {

using namespace checker::base;

constexpr int kElements = 100000;

/// The file in the environment's temporary directory (TMPDIR, else /tmp).
std::string BenchFile() {
    std::string name = "qov_xml_roundtrip_" + std::to_string(::getpid()) + ".xml";
    return (std::filesystem::temp_directory_path() / name).string();
}

/// Writes the file: groups of a Proposition holding a Pred with Var and Func children, each
/// element with two to four attributes; returns the file size.
int64_t WriteFile(const std::string& name) {
    QovXOutStream out(name);
    out.WriteElemStart(elArticle);
    out.WriteAttr(atAid, "BENCH");
    out.WriteEncodedAttr(atQovfiles, "/usr/local/share/qov/");
    out.WriteAttrsEnd();
    int written = 1;
    int32_t i = 0;
    while (written + 5 <= kElements) {
        out.WriteElemStart(elProposition);
        out.WriteIntAttr(atLine, i / 10 + 1);
        out.WriteIntAttr(atCol, i % 80 + 1);
        out.WriteIntAttr(atNr, i);
        out.WriteAttrsEnd();
        out.WriteElemStart(elPred);
        out.WriteAttr(atKind, "R");
        out.WriteIntAttr(atNr, i % 300 + 1);
        out.WriteAttrsEnd();
        out.WriteElemStart(elVar);
        out.WriteIntAttr(atNr, i % 7 + 1);
        out.WriteEmptyEnd();
        out.WriteElemStart(elFunc);
        out.WriteAttr(atKind, "K");
        out.WriteIntAttr(atNr, i % 1500 + 1);
        out.WriteIntAttr(atAbsnr, i % 97);
        out.WriteAttr(atAid, "XBOOLE_0");
        out.WriteAttrsEnd();
        out.WriteElemStart(elNum);
        out.WriteIntAttr(atNr, i);
        out.WriteEmptyEnd();
        out.WriteElemEnd(elFunc);
        out.WriteElemEnd(elPred);
        out.WriteElemEnd(elProposition);
        written += 5;
        ++i;
    }
    out.WriteElemEnd(elArticle);
    out.Done();
    struct stat st;
    ::stat(name.c_str(), &st);
    return static_cast<int64_t>(st.st_size);
}

/// Reads every event and attribute; returns a checksum so nothing is optimised away.
int64_t ReadFile(const std::string& name) {
    QovXInStream in(name);
    int64_t sum = 0;
    for (;;) {
        in.NextElementState();
        if (in.ElemState() == eEnd && in.ElemKind() == elUnknown)
            break;
        if (in.ElemState() != eStart)
            continue;
        std::string v;
        if (in.GetOptAttr(atNr, v))
            sum += in.GetIntAttr(atNr);
        if (in.GetOptAttr(atLine, v)) {
            Position p;
            in.GetPosAttrs(p);
            sum += p.Line + p.Col;
        }
        sum += in.ElemKind() + in.AttrCount();
    }
    return sum;
}

void BM_XMLWrite(benchmark::State& state) {
    std::string name = BenchFile();
    int64_t bytes = 0;
    for (auto _ : state)
        bytes += WriteFile(name);
    state.SetBytesProcessed(bytes);
    ::unlink(name.c_str());
}

void BM_XMLRead(benchmark::State& state) {
    std::string name = BenchFile();
    int64_t size = WriteFile(name);
    int64_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFile(name));
        bytes += size;
    }
    state.SetBytesProcessed(bytes);
    ::unlink(name.c_str());
}

void BM_XMLRoundTrip(benchmark::State& state) {
    std::string name = BenchFile();
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes += WriteFile(name);
        benchmark::DoNotOptimize(ReadFile(name));
    }
    state.SetBytesProcessed(bytes);
    state.counters["elements"] = kElements;
    ::unlink(name.c_str());
}

BENCHMARK(BM_XMLWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
