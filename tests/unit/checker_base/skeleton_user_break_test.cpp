// A user break ends the run even while a system call blocks: a run waiting to open a FIFO (as
// its article or as its environment's ".dct") ends as the break on SIGINT or SIGTERM, with exit
// code 99, the "User break" box and, once the errors file exists, 1255 in it.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "checker/base/exit_handler.h"
#include "checker/base/modules.h"
#include "checker/base/pass_driver.h"
#include "tests/support/child_process.h"

namespace checker::base {
namespace {

using tests::support::ChildOptions;
using tests::support::ChildRun;

/// Whether the thread sleeps in openat, as it does opening a FIFO that nobody writes.
bool BlockedInOpen(pid_t tid) {
    std::string task = "/proc/self/task/" + std::to_string(tid);
    std::ifstream syscallFile(task + "/syscall");
    long nr = -1;
    if (!(syscallFile >> nr) || nr != SYS_openat)
        return false;
    std::ifstream statFile(task + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

/// Sends `sig` to the main thread whenever it is found blocked in an open, for at most ten
/// seconds; the run's end ends the thread with the process.
void BreakWhenBlocked(pthread_t mainThread, pid_t mainTid, int sig) {
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (BlockedInOpen(mainTid))
            pthread_kill(mainThread, sig);
    }
}

struct Case {
    const char* name;
    const char* fifo;  ///< the file of the run made a FIFO
    int signal;
    bool passLine;   ///< the "Parser" pass line was drawn before the wait
    bool errorLine;  ///< the errors file exists and holds the break
};

const Case kCases[] = {
    // The article's open check comes before the errors file and the first pass.
    {"ArticleIsAFifo", "abc.qov", SIGINT, false, false},
    // The ".dct" check opens the Parser pass.
    {"EnvironmentIsAFifo", "abc.dct", SIGTERM, true, true},
};

class UserBreak : public ::testing::TestWithParam<Case> {};

TEST_P(UserBreak, EndsTheRunWhileAnOpenBlocks) {
    const Case& c = GetParam();
    const char* source = std::getenv("QOV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string lib = std::string(source) + "/tests/e2e/fixtures/verifier-lib";
    ChildOptions options;
    options.inOwnDir = true;
    ChildRun run(
        [&c, &lib] {
            for (const char* name : {"abc.qov", "abc.dct"})
                if (std::string(name) != c.fifo)
                    std::ofstream(name) << "";
            if (::mkfifo(c.fifo, 0600) != 0)
                std::_Exit(120);
            ::setenv("QOVFILES", lib.c_str(), 1);
            // A run the break does not end is killed by the alarm rather than left hanging.
            ::alarm(15);
            const char* argv[] = {"verifier", "-q", "abc", nullptr};
            InitModules(3, argv);
            std::thread(BreakWhenBlocked, pthread_self(), static_cast<pid_t>(::gettid()), c.signal)
                .detach();
            RunArticlePasses("Verifier", nullptr);
            Halt(0);
        },
        options);
    EXPECT_EQ(run.ExitCode(), 99) << run.Out();
    EXPECT_NE(run.Out().find("**** User break ****"), std::string::npos) << run.Out();
    EXPECT_EQ(run.Out().find("Can't open"), std::string::npos) << "not a failed open";
    EXPECT_EQ(run.Out().find("Parser") != std::string::npos, c.passLine) << run.Out();
    EXPECT_EQ(run.File("abc.err"), c.errorLine ? "1 1 1255\n" : "<absent>");
}

INSTANTIATE_TEST_SUITE_P(Fifo,
                         UserBreak,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace checker::base
