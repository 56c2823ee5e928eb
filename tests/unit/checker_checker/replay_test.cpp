// The replay of the analysed article through the program's Checker pass: the hooks it calls and
// in what order (a logging block type against a golden trace), the progress calls, the
// explanation files of an empty article, and the internal errors of malformed input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "checker/checker/prep_objects.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_checker/checker_run.h"
#include "tests/unit/checker_checker/trace_blocks.h"

using checker_test::CheckerRunOptions;
using checker_test::RunChecker;

namespace {

std::string SourceFile(const std::string& relative) {
    const char* dir = std::getenv("QOV_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/tests/unit/checker_checker/" + relative,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Replay, HookTraceOfTheGrammarCoveringArticle) {
    CheckerRunOptions options;
    options.createTopBlock = checker_test::CreateTracingTopBlock;
    auto run = RunChecker(SourceFile("golden/replay_grammar.txt"), options);
    ASSERT_EQ(run->ExitCode(), 0) << run->Out();
    EXPECT_EQ(run->File("art.err"), "");
    std::string trace = run->File("trace.txt");
    EXPECT_EQ(trace, SourceFile("golden/replay_grammar.trace"));
    if (HasFailure())  // left in the test's directory for review
        std::ofstream("replay_grammar.trace.actual", std::ios::binary) << trace;
}

void CreatePlainTopBlock() {
    checker::checker::InstallTopBlock(
        std::make_unique<checker::checker::PrepBlockObj>(checker::checker::blMain));
}

// The progress display is refreshed after every finished item and block, with the line CurPos
// holds then; the -c run adds one refresh at its end. (The checking blocks also refresh it at
// the start of every justification they check; the plain block type checks nothing.)
TEST(Replay, ProgressAfterEveryFinishedItemAndBlock) {
    CheckerRunOptions options;
    options.createTopBlock = CreatePlainTopBlock;
    auto run = RunChecker(
        "env chk\n"
        "Proposition @3,1 #1 verum proof @3,20 {\n"
        "Let (M 1)\n"
        "Conclusion @4,3 verum by\n"
        "} @5,1\n",
        options);
    ASSERT_EQ(run->ExitCode(), 0) << run->Out();
    std::string out = run->Out();
    std::string lines;
    for (size_t at = out.find("Checker  ["); at != std::string::npos;
         at = out.find("Checker  [", at + 1))
        lines += std::to_string(std::stoi(out.substr(at + 10, 4))) + " ";
    EXPECT_EQ(lines, "3 3 4 4 4 5 5 5 ");
}

TEST(Replay, EmptyArticleLeavesBothExplanationRootsAlone) {
    auto run = RunChecker("env chk\n");
    ASSERT_EQ(run->ExitCode(), 0) << run->Out();
    std::string lib = run->Dir() + "/lib/";
    std::string encoded;
    for (char ch : lib)
        encoded += ch == '/' ? std::string("&#47;") : std::string(1, ch);
    auto expected = [&](const std::string& root) {
        return "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xml\" href=\"file://" + lib +
               "qov.xml\"?>\n<" + root + " aid=\"ART\" qovfiles=\"" + encoded + "\">\n</" + root +
               ">\n";
    };
    EXPECT_EQ(run->File("art.bex"), expected("ByExplanations"));
    EXPECT_EQ(run->File("art.fex"), expected("FromExplanations"));
    EXPECT_EQ(run->File("art.err"), "");
}

struct MalformedCase {
    const char* name;
    const char* description;
    int exitCode;
    const char* err;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(ReplayMalformed, EndsTheRunWithTheInternalError) {
    const MalformedCase& c = GetParam();
    auto run = RunChecker(std::string("env chk\n") + c.description);
    EXPECT_EQ(run->ExitCode(), c.exitCode) << run->Out();
    EXPECT_EQ(run->File("art.err"), c.err);
}

std::string ManySets(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "Set\n";
    return s;
}

const std::string kTooManyConstants = ManySets(651);

/// n Now blocks, each inside the one before.
std::string NestedNows(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "Now @2,1 {\n";
    for (int i = 0; i < n; ++i)
        s += "} @3,1\n";
    return s;
}

const std::string kNowsTooDeep = NestedNows(2001);

const MalformedCase kMalformed[] = {
    // A skeleton step outside any proof is no statement.
    {"TopLevelLet", "Proposition @2,1 verum skip\nLet (M 1)\n", 99, "2 1 7005\n"},
    // Verum is no justification.
    {"VerumAsJustification", "Proposition @2,1 verum raw Verum\n", 99, "2 1 7000\n"},
    // Only a Now or a Proof carries a label number.
    {"LabelledDefinitionBlock", "DefinitionBlock @2,1 nr=3 {\n} @3,1\n", 99, "2 1 7005\n"},
    // A theorem kind other than T and D: the formula's tag is not the Theorem expected.
    {"TheoremOfUnknownKind", "eth {\nTheorem 1 1 X (R 3 c1)\n}\n", 98, "1 1 7503\n"},
    // At most 650 constants; the 651st Set ends the run before any position is read.
    {"TooManyConstants", kTooManyConstants.c_str(), 98, "1 1 2535\n"},
    // Labels are numbered consecutively; the label is checked before the position is read.
    // A hand-made file nested this deep overflowed the stack of the recursive replay; 2000
    // levels are replayed.
    {"BlocksNestedTooDeep", kNowsTooDeep.c_str(), 97, "2 1 970\n"},
    // A bound variable outside any binder has no class in the inference check.
    {"BoundVariableWithoutBinder", "Proposition @2,1 (R 1 (B 1) (B 1)) skip\n", 99, "2 1 2038\n"},
    {"BoundVariableBeyondItsBinders",
     "Proposition @2,1 (for (M 1) (R 1 (B 1) (B 2))) skip\n",
     99,
     "2 1 2038\n"},
    {"FirstLabelIsTwo", "Proposition @2,1 #2 verum skip\n", 98, "1 1 2530\n"},
};

TEST(Replay, BlocksNestedUpToTheLimitAreReplayed) {
    auto run = RunChecker("env chk\n" + NestedNows(2000));
    EXPECT_EQ(run->ExitCode(), 0) << run->Out();
    EXPECT_EQ(run->File("art.err"), "");
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ReplayMalformed,
                         ::testing::ValuesIn(kMalformed),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Replay, MissingTheoremsFileStopsWithCantOpen) {
    CheckerRunOptions options;
    options.beforeRun = [] { std::remove("art.eth"); };
    auto run = RunChecker("env chk\n", options);
    EXPECT_EQ(run->ExitCode(), 1);
    EXPECT_NE(run->Out().find("Can't open"), std::string::npos) << run->Out();
    EXPECT_NE(run->Out().find("art.eth"), std::string::npos) << run->Out();
}

}  // namespace
