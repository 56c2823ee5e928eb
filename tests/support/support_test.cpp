// Checks of the shared test helpers themselves: every fatal-path test trusts the status, the
// captured streams and the files that a child run reports, so a fault here would hide faults
// everywhere else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace tests::support {
namespace {

TEST(ChildRun, StatusOfEachWayToEnd) {
    struct Case {
        const char* name;
        std::function<void()> body;
        ChildOptions options;
        int status;
    };

    ChildOptions returns200;
    returns200.statusOnReturn = 200;
    returns200.exitHandlersOnReturn = true;
    const Case cases[] = {
        // A body that returns must not look like a failure, nor a failure like a return.
        {"returns", [] {}, {}, 0},
        {"returns with a chosen status", [] {}, returns200, 200},
        {"exits", [] { std::exit(7); }, {}, 7},
        // A crash must never be reported as an exit status a test could expect.
        {"killed by a signal", [] { std::raise(SIGKILL); }, {}, -1},
        // An escaping exception must not run further tests in the child.
        {"throws", [] { throw std::runtime_error("x"); }, {}, kChildThrew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunChild(c.body, c.options).status, c.status);
    }
}

TEST(ChildRun, CapturesBothStreamsAndFeedsTheInput) {
    ChildOptions options;
    options.input = "in\nput";
    ChildResult r = RunChild(
        [] {
            std::string line;
            std::getline(std::cin, line);
            std::printf("out:%s", line.c_str());  // left in the stdio buffer: flushed at the end
            std::fputs("err", stderr);
            std::cerr << '!';
        },
        options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "out:in");
    EXPECT_EQ(r.err, "err!");
}

TEST(ChildRun, WithoutInputTheChildReadsAnEmptyStream) {
    ChildResult r = RunChild([] { std::printf("%d", std::getchar() == EOF); });
    EXPECT_EQ(r.out, "1");
}

TEST(ChildRun, OwnDirectoryKeepsTheFilesUntilTheRunGoes) {
    std::string dir;
    {
        ChildOptions options;
        options.inOwnDir = true;
        options.setup = [] { WriteFile("laid-out.txt", "before"); };
        ChildRun run(
            [] {
                std::printf("%s", ReadFile("laid-out.txt").c_str());
                WriteFile("written.txt", "after");
            },
            options);
        dir = run.Dir();
        EXPECT_EQ(run.ExitCode(), 0);
        EXPECT_EQ(run.Out(), "before");
        EXPECT_EQ(run.File("written.txt"), "after");
        EXPECT_EQ(run.File("never.txt"), "<absent>");
        // The parent's working directory is not the child's.
        EXPECT_NE(std::filesystem::current_path().string(), dir);
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(TempDir, FreshWritableAndRemovedWithItsContent) {
    std::string kept;
    {
        TempDir a("qovsupport");
        TempDir b("qovsupport");
        ASSERT_FALSE(a.Dir().empty());
        EXPECT_NE(a.Dir(), b.Dir());
        EXPECT_EQ(a.Path("x"), a.Dir() + "/x");
        std::string p = a.WriteFile("sub/deeper/f.txt", std::string("a\0b", 3));
        EXPECT_EQ(p, a.Dir() + "/sub/deeper/f.txt");
        EXPECT_EQ(ReadFile(p), std::string("a\0b", 3));
        EXPECT_EQ(FileSize(p), 3);
        kept = a.Dir();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(FileText, AbsentFiles) {
    TempDir dir;
    EXPECT_EQ(ReadFile(dir.Path("none")), "");
    EXPECT_FALSE(ReadFileIfPresent(dir.Path("none")).has_value());
    EXPECT_EQ(FileSize(dir.Path("none")), -1);
    std::string empty = dir.WriteFile("empty", "");
    ASSERT_TRUE(ReadFileIfPresent(empty).has_value());
    EXPECT_EQ(*ReadFileIfPresent(empty), "");
    EXPECT_EQ(FileSize(empty), 0);
}

TEST(FileText, CaptureOnceAndByTakes) {
    EXPECT_EQ(CaptureText([](FILE* out) { std::fputs("one\ntwo", out); }), "one\ntwo");
    EXPECT_EQ(CaptureText([](FILE*) {}), "");
    CapturedFile captured;
    std::fputs("first", captured.file());
    EXPECT_EQ(captured.take(), "first");
    // A take empties the stream: the next one holds only what came after it.
    std::fputs("2", captured.file());
    EXPECT_EQ(captured.take(), "2");
    EXPECT_EQ(captured.take(), "");
}

}  // namespace
}  // namespace tests::support
