// The inference check of whole articles through the program: `verifier -c` on generated articles
// of 5,000 and 10,000 inferences (equational, arithmetic, type and order steps, accepted and
// refused, each in a proof of its own; and random propositional ones), and on one inference over
// 4,001 numerals (the class table overflows). The articles come from the tests' fixture writer.
// Estimated goals (release build): 5,000 inferences under 3 s, twice as many at most twice as long
// (give or take a fifth), the 4,001 numerals under 5 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/fixtures_gen/article_fixtures.h"

extern char** environ;

namespace {

/// Premises (separated by '|') and thesis over the constants c1 to c3 of type M1, c4 of type M4
/// and c5 of type M2.
struct Step {
    const char* premises;
    const char* thesis;
};

const Step kSteps[] = {
    {"(R 1 c1 c2)", "(R 1 c2 c1)"},
    {"(R 1 c1 c2)|(R 1 c2 c3)", "(R 1 c1 c3)"},
    {"(R 1 c1 c2)", "(R 1 (K 1 c1) (K 1 c2))"},
    {"(R 1 c1 c2)|(R 3 c1)", "(R 3 c2)"},
    {"", "(is c4 (M 2))"},
    {"(is c1 (M 1 [-V1 V4]))", "(is c1 (M 1 [V4]))"},
    {"(R 11 c1 c2)", "(is c1 (M 3 (K 9 c2)))"},
    {"", "(R 1 (K 3 (N 2) (N 3)) (N 5))"},
    {"", "(R 1 (K 4 (N 2) (N 3)) (N 6))"},
    {"", "(not (R 1 (N 2) (N 3)))"},
    {"", "(R 10 (N 2) (N 3))"},
    {"", "(not (R 10 (N 3) (N 2)))"},
    {"", "(R 1 (K 6 (N 2)) (N 3))"},
    {"", "(R 1 (K 3 c1 (N 0)) c1)"},
    {"", "(R 1 (K 4 c1 (N 1)) c1)"},
    {"", "(R 1 (K 3 c1 c2) (K 3 c2 c1))"},
    {"(V 2 c1)|(R 10 c1 c2)", "(V 2 c2)"},
    {"(R 2 c1 c2)", "(not (V 1 c2))"},
    {"(R 2 c1 c2)", "(is c1 (M 3 c2))"},
    {"", "(R 1 (K 7 (K 2) c1) c1)"},
    {"", "(R 1 (K 8 c1 (K 2)) c1)"},
    {"(R 6 c1 c2)", "(R 6 c2 c1)"},
    {"", "(not (R 7 c1 c1))"},
    {"(R 8 c1 c2)|(R 8 c2 c1)", "(not verum)"},
    // Refused.
    {"(R 1 c1 c2)", "(R 1 c1 c3)"},
    {"", "(is c5 (M 4))"},
    {"(is c1 (M 1 [V4]))", "(is c1 (M 1 [-V1 V4]))"},
    {"(R 11 c1 c2)", "(is c2 (M 3 (K 9 c1)))"},
    {"", "(R 1 (K 3 (N 2) (N 2)) (N 5))"},
    {"", "(R 1 (N 2) (N 3))"},
    {"", "(R 10 (N 3) (N 2))"},
    {"", "(R 1 (K 5 c1 c1) (N 0))"},
    {"(R 10 c1 c2)|(R 10 c2 c3)", "(R 10 c1 c3)"},
    {"(V 2 c1)|(R 10 c2 c1)", "(V 2 c2)"},
    {"(R 2 c1 c2)", "(not (V 1 c1))"},
    {"(R 9 c1 c2)", "(R 9 c2 c1)"},
};

/// `count` inferences, step r % the number of steps in the proof of a verum at line 10r.
std::string Article(int count) {
    std::ostringstream d;
    d << "env chk\nSet\nSet\nSet\nSet (N 1) (M 4)\nSet (N 1) (M 2)\n";
    constexpr int kStepCount = sizeof kSteps / sizeof kSteps[0];
    for (int r = 1; r <= count; ++r) {
        const Step& s = kSteps[r % kStepCount];
        const int line = 10 * r;
        d << "Proposition @" << line << ",1 verum proof {\n";
        std::string refs;
        std::istringstream premises(s.premises);
        int j = 0;
        for (std::string p; std::getline(premises, p, '|');) {
            ++j;
            d << "Proposition @" << line + 2 << "," << j << " #" << j << " " << p << " skip\n";
            refs += " A" + std::to_string(j);
        }
        d << "Proposition @" << line + 3 << ",1 " << s.thesis << " by" << refs << "\n";
        d << "} @" << line + 9 << ",1\n";
    }
    return d.str();
}

/// A random formula of the given depth over R3 to R5 of c1 and c2 with not, and, or, implies.
std::string Propositional(std::mt19937& rng, int depth) {
    if (depth == 0 || rng() % 5 == 0)
        return "(R " + std::to_string(3 + rng() % 3) + " c" + std::to_string(1 + rng() % 2) + ")";
    static const char* const kHeads[] = {"(and ", "(or ", "(implies "};
    const unsigned pick = rng() % 4;
    if (pick == 3)
        return "(not " + Propositional(rng, depth - 1) + ")";
    const std::string l = Propositional(rng, depth - 1);
    return kHeads[pick] + l + " " + Propositional(rng, depth - 1) + ")";
}

/// `count` propositional inferences "premise ⊢ atom", each in the proof of a verum at line 10r.
std::string PropositionalArticle(int count) {
    std::mt19937 rng(26);
    std::ostringstream d;
    d << "env chk\nSet\nSet\n";
    for (int r = 1; r <= count; ++r) {
        const int line = 10 * r;
        d << "Proposition @" << line << ",1 verum proof {\n";
        d << "Proposition @" << line + 2 << ",1 #1 " << Propositional(rng, 1 + r % 4) << " skip\n";
        d << "Proposition @" << line + 3 << ",1 " << Propositional(rng, 0) << " by A1\n";
        d << "} @" << line + 9 << ",1\n";
    }
    return d.str();
}

/// One inference whose premise holds the numerals 1 to n.
std::string Numerals(int n) {
    std::ostringstream d;
    d << "env chk\nProposition @2,1 #1 (and";
    for (int i = 1; i <= n; ++i)
        d << " (R 3 (N " << i << "))";
    d << ") skip\nProposition @3,1 (R 4 (N 1)) by A1\n";
    return d.str();
}

/// Writes the article into a fresh directory and runs `verifier -c art` there once per
/// iteration, its console output discarded; wall-clock time. The counter `errors` is the number
/// of lines of the errors file.
void RunVerifier(benchmark::State& state, const std::string& description, const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qov-verifier-inference-bench-" + tag);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tests::fixtures::WriteArticleFixture(description, (dir / "art").string());
    std::ofstream(dir / "art.qov").close();
    const std::string qovfiles = (dir / "lib").string() + "/";
    setenv("QOVFILES", qovfiles.c_str(), 1);
    const std::string out = (dir / "console.txt").string();
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(
            &actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        char* const argv[] = {const_cast<char*>(QOV_VERIFIER),
                              const_cast<char*>("-c"),
                              const_cast<char*>("art"),
                              nullptr};
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, QOV_VERIFIER, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) > 1) {
            state.SkipWithError("verifier did not end normally");
            break;
        }
    }
    // The errors the run reported, so that a run that checked nothing shows.
    std::ifstream err(dir / "art.err");
    int lines = 0;
    for (std::string l; std::getline(err, l);)
        ++lines;
    state.counters["errors"] = lines;
    std::filesystem::remove_all(dir);
}

void BM_VerifierInferences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunVerifier(state, Article(count), std::to_string(count));
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_VerifierInferences)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_VerifierPropositionalInferences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunVerifier(state, PropositionalArticle(count), "propositional-" + std::to_string(count));
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_VerifierPropositionalInferences)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_Verifier4001Numerals(benchmark::State& state) {
    RunVerifier(state, Numerals(4001), "numerals");
}

BENCHMARK(BM_Verifier4001Numerals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
