// The scanner's files: the dictionary's reading and writing, and the ways a bad dictionary,
// ".prf" or article ends the run (in a child process: exit code and errors-file line).
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

#include "checker/base/exit_report.h"
#include "checker/parser/scanner.h"
#include "checker/parser/tokens_collection.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using namespace checker::parser;
using tests::fixtures::WriteTextFile;

namespace {

TEST(Dictionary, ReadsEntriesAndWritesThemBackInReadingOrder) {
    tests::support::TempDir tmp("qovdct");
    // Leading blanks before the number, blanks inside a text, raw bytes from 128 up as kinds,
    // a CRLF line end, and a text entered twice (the first entry wins).
    tmp.WriteFile("in.dct",
                  "O  3 +\n"
                  "R1 is in\n"
                  "\xec"
                  "0 theorem\r\n"
                  "V2 +\n"
                  "K-1 [:\n");
    TokensCollection dict(tmp.Path("in"));
    ASSERT_EQ(dict.count, 4);
    EXPECT_EQ(dict.EntryAt(1).str, "is in");
    EXPECT_EQ(dict.EntryAt(2).kind, TokenKind::syTheorem);
    EXPECT_EQ(dict.EntryAt(2).str, "theorem");
    EXPECT_EQ(dict.EntryAt(3).nr, -1);
    // Sorted order and the first-character index over it.
    EXPECT_EQ(dict.SortedEntry(0).str, "+");
    EXPECT_EQ(dict.FirstIndex('+'), 0);
    EXPECT_EQ(dict.FirstIndex('['), 1);
    EXPECT_EQ(dict.FirstIndex('i'), 2);
    EXPECT_EQ(dict.FirstIndex('t'), 3);
    EXPECT_EQ(dict.FirstIndex('x'), -1);
    EXPECT_EQ(dict.FirstIndex(5), -1);
    dict.StoreDct(tmp.Path("out"));
    EXPECT_EQ(tests::support::ReadFile(tmp.Path("out.dct")),
              "O3 +\nR1 is in\n\xec"
              "0 theorem\nK-1 [:\n");
    // An entry inserted later is found by the index too; a present text is refused.
    EXPECT_TRUE(dict.InsertToken(TokenKind::FunctorSymbol, 9, "*"));
    EXPECT_FALSE(dict.InsertToken(TokenKind::FunctorSymbol, 10, "is in"));
    EXPECT_EQ(dict.SortedEntry(dict.FirstIndex('*')).nr, 9);
    EXPECT_EQ(dict.FirstIndex('+'), 1);
}

TEST(Dictionary, StandardWordsRoundTripThroughTheFile) {
    tests::support::TempDir tmp("qovdct");
    const std::string text = tests::fixtures::DctText(tests::fixtures::StandardWords());
    tmp.WriteFile("std.dct", text);
    TokensCollection dict(tmp.Path("std"));
    EXPECT_EQ(dict.count, static_cast<int32_t>(tests::fixtures::StandardWords().size()));
    dict.StoreDct(tmp.Path("copy"));
    EXPECT_EQ(tests::support::ReadFile(tmp.Path("copy.dct")), text);
}

struct FatalCase {
    const char* name;
    const char* dct;      // null: no env.dct
    const char* prf;      // null: no env.prf
    const char* article;  // null: no article; "/": the article is a directory
    int exitCode;
    const char* errLine;
};

void PrintTo(const FatalCase& c, std::ostream* os) {
    *os << c.name;
}

class ScannerFatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(ScannerFatal, EndsTheRunBeforeAnyToken) {
    const FatalCase& c = GetParam();
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    tests::support::ChildRun run(
        [&c] {
            if (c.dct != nullptr)
                WriteTextFile("env.dct", c.dct);
            if (c.prf != nullptr)
                WriteTextFile("env.prf", c.prf);
            if (c.article != nullptr && std::string(c.article) == "/")
                ::mkdir("art.qov", 0755);
            else if (c.article != nullptr)
                WriteTextFile("art.qov", c.article);
            checker::base::InstallTestRunContext("abc");
            StartScanning("art.qov", "env");
            WriteTextFile("reached", "");
        },
        options);
    EXPECT_EQ(run.ExitCode(), c.exitCode);
    EXPECT_EQ(run.File("abc.err"), c.errLine);
    EXPECT_EQ(run.File("reached"), "<absent>");
}

const FatalCase kFatalCases[] = {
    // An entry with an empty text would index before the first-character table.
    {"EmptyText", "O1 +\nO2 \n", "0 0 0\n", "x", 99, "1 1 2334\n"},
    {"EmptyTextWithoutSeparator", "O2\n", "0 0 0\n", "x", 99, "1 1 2334\n"},
    // A text beginning below character 30 would too.
    {"TextBelow30", "O1 \x01x\n", "0 0 0\n", "x", 99, "1 1 2334\n"},
    // The empty article never asks the index, yet the bad entry still stops the run.
    {"EmptyTextEmptyArticle", "O1 \n", "0 0 0\n", "", 99, "1 1 2334\n"},
    {"NumberMissing", "Oxyz +\n", "0 0 0\n", "x", 106, "1 1 1106\n"},
    {"NumberTooLarge", "O99999999999 +\n", "0 0 0\n", "x", 106, "1 1 1106\n"},
    {"DictionaryMissing", nullptr, "0 0 0\n", "x", 2, "1 1 1002\n"},
    {"ArticleMissing", "O1 +\n", "0 0 0\n", nullptr, 2, "1 1 1002\n"},
    {"ArticleIsDirectory", "O1 +\n", "0 0 0\n", "/", 12, "1 1 1012\n"},
    // The ".prf" is read after the look-ahead is set up, at line 1, column 0.
    {"PrfMissing", "O1 +\n", nullptr, "x", 2, "1 0 1002\n"},
    {"PrfShorterThanItsCounts", "O1 +\n", "1 1 1\n0\n1\n", "x", 100, "1 0 1100\n"},
    {"PrfBadNumber", "O1 +\n", "1 0 0\nx\n", "x", 106, "1 0 1106\n"},
    {"PrfNegativeCount", "O1 +\n", "-1 0 0\n", "x", 106, "1 0 1106\n"},
    // A count beyond every table's capacity: the file ends first.
    {"PrfHugeCount", "O1 +\n", "2147483647 0 0\n1\n", "x", 100, "1 0 1100\n"},
    {"PrfEmpty", "O1 +\n", "", "x", 100, "1 0 1100\n"},
};

INSTANTIATE_TEST_SUITE_P(Scanner,
                         ScannerFatal,
                         ::testing::ValuesIn(kFatalCases),
                         [](const ::testing::TestParamInfo<FatalCase>& i) {
                             return std::string(i.param.name);
                         });

// A user break ends the run while the scanner waits to open one of its files (a FIFO nobody
// writes): the open is interrupted and the break raised, not reported as a file error.
TEST(ScannerUserBreak, EndsTheRunWhileAnOpenBlocks) {
    struct Row {
        const char* fifo;
        const char* errLine;
    };

    const Row rows[] = {
        {"art.qov", "1 1 1255\n"},
        {"env.dct", "1 1 1255\n"},
        {"env.prf", "1 0 1255\n"},  // read after the look-ahead is set up
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fifo);
        tests::support::ChildOptions options;
        options.inOwnDir = true;
        tests::support::ChildRun run(
            [&r] {
                for (const char* name : {"art.qov", "env.dct", "env.prf"}) {
                    if (std::string(name) == r.fifo)
                        ::mkfifo(name, 0600);
                    else
                        WriteTextFile(name, std::string(name) == "env.prf" ? "0 0 0\n" : "O1 +\n");
                }
                checker::base::InstallTestRunContext("abc");
                // Interrupts the main thread until its open gives way; a signal that comes
                // before the open only marks the break, which the open's EINTR then raises.
                const pthread_t main = pthread_self();
                std::thread([main] {
                    for (int i = 0; i < 250; ++i) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        pthread_kill(main, SIGINT);
                    }
                    _exit(77);
                }).detach();
                StartScanning("art.qov", "env");
                WriteTextFile("reached", "");
            },
            options);
        EXPECT_EQ(run.ExitCode(), 99);
        EXPECT_EQ(run.File("abc.err"), r.errLine);
        EXPECT_NE(run.Out().find("User break"), std::string::npos);
        EXPECT_EQ(run.File("reached"), "<absent>");
    }
}

}  // namespace
