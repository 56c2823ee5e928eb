// The nesting bound of the parser: constructs nested 100,000 deep end the run with overflow 970
// (exit 97, its line in the errors file) instead of overflowing the native stack, while
// nesting far beyond real articles still parses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "checker/base/exit_report.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_objects.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_parser/parser_test_util.h"

using namespace checker::parser;
using parser_test::ParserTest;

namespace {

constexpr int kDeep = 100000;

/// The words joined by blanks into lines of at most 72 characters.
std::string Lines(const std::vector<std::string>& words) {
    std::string out;
    size_t lineLength = 0;
    for (const std::string& w : words) {
        if (lineLength > 0 && lineLength + 1 + w.size() > 72) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += w;
        lineLength += w.size();
    }
    return out + '\n';
}

/// n copies of the word, then the middle, then n copies of the closing word.
std::string Nested(int n,
                   const std::string& open,
                   const std::string& middle,
                   const std::string& close) {
    std::vector<std::string> words(n, open);
    words.push_back(middle);
    words.insert(words.end(), n, close);
    return Lines(words);
}

struct NestingCase {
    const char* name;
    std::string (*text)(int depth);  // the text after "environ", "begin"
};

const NestingCase kCases[] = {
    {"not", [](int n) { return "theorem " + Nested(n, "not", "x = x;", ""); }},
    {"for-holds", [](int n) { return "theorem " + Nested(n, "for x holds", "x = x;", ""); }},
    {"conjunction-in-parentheses",
     [](int n) { return "theorem " + Nested(n, "x = x & (", "x = x", ")") + ";\n"; }},
    {"private-functor-applications",
     [](int n) { return "set y = " + Nested(n, "F(", "x", ")") + ";\n"; }},
    {"now-blocks", [](int n) { return Nested(n, "now", "", "end;"); }},
};

TEST(ParserNesting, DeepNestingEndsWithTheNestingOverflow) {
    for (const NestingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string article = "environ\nbegin\n" + c.text(kDeep);
        tests::support::ChildOptions options;
        options.inOwnDir = true;
        tests::support::ChildRun run(
            [&] {
                tests::fixtures::VocabularyFixture(parser_test::kTestVocabulary).WriteFiles("env");
                tests::fixtures::WriteTextFile("art.qov", article);
                checker::base::InstallTestRunContext("abc");
                StartScanning("art.qov", "env");
                MakeCurrentBlock(std::make_unique<BlockObj>(blMain));
                ParseText();
                tests::fixtures::WriteTextFile("reached", "");
            },
            options);
        EXPECT_EQ(run.ExitCode(), 97);
        const std::string err = run.File("abc.err");
        // One line: "line col 970".
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_EQ(err.substr(err.rfind(' ') + 1), "970\n");
        EXPECT_EQ(run.File("reached"), "<absent>");
    }
}

TEST_F(ParserTest, NestingBelowTheBoundParses) {
    // Each construct takes a few levels (a term inside a formula, a statement in a block), so
    // 200 of each stays below the bound of 1000.
    for (const NestingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.text(200)).errors, std::vector<std::string>{});
    }
}

}  // namespace
