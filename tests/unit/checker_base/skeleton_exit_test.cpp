// The errors file, the exit chain, the run-time error table of the exit handler, user breaks
// and the mapping of failed file operations to run-time codes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/options.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_base/skeleton_child.h"

namespace checker::base {
namespace {

using testing::Box;
using testing::ChildRun;

// A line holds the line, the column and the code. ErrorAtCurPos takes its place from CurPos, while
// ReportError is given one.
TEST(ErrorsFile, LinesInReportingOrderWithoutSorting) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        ReportError(Position{3, 5}, 100);
        ReportError(Position{1, 1}, 7);
        ReportError(Position{1, 1}, 7);
        CurPos = Position{12, 40};
        ErrorAtCurPos(-3);
        // The child's globals are out of the parent's reach after the fork, so the count travels
        // as the exit status. The repeated report counts too, which makes 4.
        std::exit(ErrorCount);
    });
    EXPECT_EQ(run.ExitCode(), 4);
    // Not sorted, duplicates kept, numbers plain decimal (a negative code keeps its sign).
    EXPECT_EQ(run.File("abc.err"), "3 5 100\n1 1 7\n1 1 7\n12 40 -3\n");
    EXPECT_EQ(run.Out(), "");
}

TEST(ErrorsFile, OpenKeepsAHookInstalledBeforeAndOverwritesTheFile) {
    // Static, so that the hook can reach it without a capture. The child changes its own copy,
    // which is why the count is checked inside the child and not after the run.
    static int calls = 0;
    ChildRun run(
        [] {
            ErrorHook = [](Position, int) { ++calls; };
            OpenErrors("abc");
            ErrorAtCurPos(5);
            std::exit(calls == 1 && ErrorsFileOpen() ? 0 : 1);
        },
        [] { tests::support::WriteFile("abc.err", "1 1 1\n"); });
    EXPECT_EQ(run.ExitCode(), 0);
    // Empty for two reasons: opening dropped the old line "1 1 1", and the hook that was kept
    // counts the error instead of writing it.
    EXPECT_EQ(run.File("abc.err"), "");
}

// The ending .err is added to a name without an extension. File gives "<absent>" for a file that
// does not exist, which differs from the empty text of an empty file.
TEST(ErrorsFile, NameWithExtensionIsUsedAsGiven) {
    ChildRun run([] {
        OpenErrors("abc.log");
        WriteErrorLine(Position{2, 3}, 4);
        std::exit(0);
    });
    EXPECT_EQ(run.File("abc.log"), "2 3 4\n");
    EXPECT_EQ(run.File("abc.log.err"), "<absent>");
}

TEST(ErrorsFile, CannotBeCreated) {
    ChildRun run([] {
        InitExitHandling();
        InstallExitHandler();
        // The child's directory is new and has no "nodir", so the file cannot be created.
        // OpenErrors ends the run itself; a return would show as status 200.
        OpenErrors("nodir/abc");
    });
    EXPECT_EQ(run.ExitCode(), 1);
    EXPECT_EQ(run.Out(), Box("Can't open errors file 'nodir/abc.err' for writing"));
}

// No errors file is open here, so the number of the error cannot be read back; the status 99 and
// the box are what can be checked.
TEST(ErrorsFile, LineWhileClosedIsInternalError2001) {
    ChildRun run([] {
        InitExitHandling();
        InstallExitHandler();
        WriteErrorLine(Position{1, 1}, 5);
    });
    EXPECT_EQ(run.ExitCode(), 99);
    EXPECT_EQ(run.Out(), Box("Internal Error"));
}

// AppendErrors adds to an existing file and creates a missing one. The calls that write, close and
// delete name no file but work on the one currently open, so each file is closed before the next
// is opened.
TEST(ErrorsFile, AppendKeepsEarlierLinesAndDeleteErases) {
    ChildRun run(
        [] {
            AppendErrors("abc");
            WriteErrorLine(Position{2, 2}, 2);
            CloseErrors();
            AppendErrors("new");
            WriteErrorLine(Position{3, 3}, 3);
            CloseErrors();
            OpenErrors("gone");
            DeleteErrors();
            std::exit(ErrorsFileOpen() ? 1 : 0);
        },
        [] { tests::support::WriteFile("abc.err", "1 1 1\n"); });
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.File("abc.err"), "1 1 1\n2 2 2\n");
    EXPECT_EQ(run.File("new.err"), "3 3 3\n");
    EXPECT_EQ(run.File("gone.err"), "<absent>");
}

// A failing write marks the file unusable: the failure is reported once (101) and later lines,
// including the exit handler's own, are skipped without a second report.
TEST(ErrorsFile, WriteFailureIsReportedOnce) {
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk. The link thus
    // lets the opening succeed and makes the first line written fail.
    auto toDevFull = [] { (void)::symlink("/dev/full", "abc.err"); };
    // ErrorAtCurPos meets the failure in the middle of a run, so the run ends with the write
    // error. The handler then has a line of its own to write to the same broken file, and it must
    // still show one box and keep 101.
    ChildRun first(
        [] {
            InstallTestRunContext("abc");
            ErrorAtCurPos(5);
        },
        toDevFull);
    EXPECT_EQ(first.ExitCode(), 101);
    EXPECT_EQ(first.Out(), Box("I/O error", "Disk write error"));

    // TryWriteErrorLine tells of the failure by its result and lets the run go on. Reaching the
    // exit with status 0 shows that the later WriteErrorLine returned without ending the run.
    ChildRun later(
        [] {
            OpenErrors("abc");
            bool written = TryWriteErrorLine(Position{1, 1}, 5);
            WriteErrorLine(Position{1, 1}, 6);  // skipped: must return
            std::exit(written ? 1 : 0);
        },
        toDevFull);
    EXPECT_EQ(later.ExitCode(), 0);
    EXPECT_EQ(later.Out(), "");

    // Here the first write to the broken file is the one made by the exit handler. Its failure
    // must not replace the internal error, so the status stays 99 and not 101.
    ChildRun atExit(
        [] {
            InstallTestRunContext("abc");
            InternalError(2001);
        },
        toDevFull);
    EXPECT_EQ(atExit.ExitCode(), 99);
    EXPECT_EQ(atExit.Out(), Box("Internal Error"));
}

// The second report is not reached: the first writes its line and then ends the run with status 1,
// so the file holds the cause of the stop.
TEST(ErrorsFile, StopOnFirstErrorWritesTheLineThenStops) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        StopOnFirstError = true;
        ReportError(Position{3, 5}, 100);
        ReportError(Position{4, 1}, 7);
    });
    EXPECT_EQ(run.ExitCode(), 1);
    EXPECT_EQ(run.File("abc.err"), "3 5 100\n");
    EXPECT_EQ(run.Out(), Box("Stopped on first error"));
}

// With -s a run-time error keeps its own code, line and box.
TEST(ErrorsFile, StopOnFirstErrorKeepsARunTimeError) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        StopOnFirstError = true;
        CurPos = Position{6, 2};
        InternalError(2001);
    });
    EXPECT_EQ(run.ExitCode(), 99);
    EXPECT_EQ(run.File("abc.err"), "6 2 2001\n");
    EXPECT_EQ(run.Out(), Box("Internal Error"));
}

// The file must exist and be empty, since a missing one would read "<absent>". Status 0 shows that
// the call came back.
TEST(InternalAssert, TrueConditionReturns) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        InternalAssert(7503, true);
        std::exit(0);
    });
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.File("abc.err"), "");
    EXPECT_EQ(run.Out(), "");
}

// One row of the table: the state set before RunError and what the run must leave behind.
struct ExitCase {
    // Also becomes the last part of the test name, so it must be unique among the rows and made of
    // letters, digits or underscores.
    const char* name;
    int code;           // the run-time error raised
    int nr;             // InternalErrorNr before it
    bool overflow;      // OverflowFlag before it
    int exitCode;       // process exit code
    const char* line;   // errors-file content
    const char* first;  // box; empty: no box
    const char* second;
};

// Names the case in test names and failure messages, in place of the bytes of the struct.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows show how the written code is chosen. A number in InternalErrorNr is written as it is,
// so 97 with 915 gives 915. Without one, known codes get 1000 added, so 2 gives 1002, and others
// stay unchanged, so 7 gives 7. Codes 0 and 1 write no line and show no box.
class RunErrorExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunErrorExit, LineBoxAndExitCode) {
    const ExitCase& c = GetParam();
    ChildRun run([&c] {
        InstallTestRunContext("abc");
        // The rows keep the number as an int; the largest, 7503, fits well within 16 bits.
        InternalErrorNr = static_cast<uint16_t>(c.nr);
        OverflowFlag = c.overflow;
        RunError(c.code);
    });
    // The status equals the code raised except for 2003, which must give 255. A process status
    // keeps just the low 8 bits, so 2003 passed on unchanged would arrive as 211, the status of
    // another row.
    EXPECT_EQ(run.ExitCode(), c.exitCode);
    EXPECT_EQ(run.File("abc.err"), c.line);
    // The first character is tested: an empty text starts with the ending zero, and then no output
    // at all is expected.
    EXPECT_EQ(run.Out(), *c.first ? Box(c.first, c.second) : std::string());
}

// Each row pins one row of the exit handler's table; a wrong row shows as a wrong line or box.
INSTANTIATE_TEST_SUITE_P(
    Table,
    RunErrorExit,
    ::testing::Values(
        ExitCase{"FileNotFound", 2, 0, false, 2, "1 1 1002\n", "I/O error", "File not found"},
        ExitCase{"PathNotFound", 3, 0, false, 3, "1 1 1003\n", "I/O error", "Path not found"},
        ExitCase{"TooManyFiles", 4, 0, false, 4, "1 1 1004\n", "I/O error", "Too many open files"},
        ExitCase{"AccessDenied", 5, 0, false, 5, "1 1 1005\n", "Internal Error", ""},
        ExitCase{"Code6", 6, 0, false, 6, "1 1 1006\n", "Internal Error", ""},
        ExitCase{"Code12", 12, 0, false, 12, "1 1 1012\n", "Internal Error", ""},
        ExitCase{"Overflow", 97, 915, true, 97, "1 1 915\n", "Qovar parameter overflow: 915", ""},
        ExitCase{"Assertion", 98, 7503, false, 98, "1 1 7503\n", "Internal Error", ""},
        ExitCase{"Internal", 99, 2001, false, 99, "1 1 2001\n", "Internal Error", ""},
        ExitCase{"Library800", 99, 800, false, 99, "1 1 800\n", "Library Corrupted", ""},
        ExitCase{"Library804", 98, 804, false, 98, "1 1 804\n", "Library Corrupted", ""},
        ExitCase{"Connection", 99, 857, false, 99, "1 1 857\n", "Connection Fault", ""},
        ExitCase{"UserBreak", 99, 1255, false, 99, "1 1 1255\n", "User break", ""},
        ExitCase{"ReadError", 100, 0, false, 100, "1 1 1100\n", "I/O error", "Disk read error"},
        ExitCase{"WriteError", 101, 0, false, 101, "1 1 1101\n", "I/O error", "Disk write error"},
        ExitCase{"Code104", 104, 0, false, 104, "1 1 1104\n", "Internal Error", ""},
        ExitCase{
            "Critical150", 150, 0, false, 150, "1 1 1150\n", "I/O error", "Critical disk error"},
        ExitCase{
            "Critical162", 162, 0, false, 162, "1 1 1162\n", "I/O error", "Critical disk error"},
        ExitCase{"Code200", 200, 0, false, 200, "1 1 1200\n", "Internal Error", ""},
        ExitCase{"Stack", 202, 0, false, 202, "1 1 1202\n", "Stack overflow error", ""},
        ExitCase{"Heap203", 203, 0, false, 203, "1 1 1203\n", "Heap overflow error", ""},
        ExitCase{"Heap204", 204, 0, false, 204, "1 1 1204\n", "Heap overflow error", ""},
        ExitCase{"Overlay", 208, 0, false, 208, "1 1 1208\n", "Overlay manager not installed", ""},
        ExitCase{"OverlayRead", 209, 0, false, 209, "1 1 1209\n", "Overlay file read error", ""},
        ExitCase{"Abstract", 211, 0, false, 211, "1 1 1211\n", "Internal Error", ""},
        ExitCase{"Index", 213, 0, false, 213, "1 1 1213\n", "Collection Index out of range", ""},
        ExitCase{"Full", 214, 0, false, 214, "1 1 1214\n", "Collection overflow error", ""},
        ExitCase{"Arith", 215, 0, false, 215, "1 1 1215\n", "Arithmetic overflow error", ""},
        ExitCase{"Gpf", 216, 0, false, 216, "1 1 1216\n", "General Protection fault", ""},
        ExitCase{"Segv", 217, 0, false, 217, "1 1 1217\n", "Segmentation fault", ""},
        ExitCase{"Code219", 219, 0, false, 219, "1 1 1219\n", "Internal Error", ""},
        ExitCase{"Code255", 255, 0, false, 255, "1 1 1255\n", "", ""},
        ExitCase{"StreamError", 2003, 0, false, 255, "1 1 1255\n", "", ""},
        ExitCase{"Plain7", 7, 0, false, 7, "1 1 7\n", "Internal Error", ""},
        ExitCase{"Plain96", 96, 0, true, 96, "1 1 96\n", "Qovar parameter overflow error", ""},
        ExitCase{"Plain107", 107, 0, false, 107, "1 1 107\n", "Internal Error", ""},
        ExitCase{"Plain149", 149, 0, true, 149, "1 1 149\n", "Qovar parameter overflow error", ""},
        ExitCase{"Plain163", 163, 0, false, 163, "1 1 163\n", "Internal Error", ""},
        ExitCase{"Plain199", 199, 0, true, 199, "1 1 199\n", "Qovar parameter overflow error", ""},
        ExitCase{"Plain205", 205, 0, false, 205, "1 1 205\n", "Internal Error", ""},
        ExitCase{"Plain207", 207, 0, true, 207, "1 1 207\n", "Qovar parameter overflow error", ""},
        ExitCase{"Normal", 0, 0, false, 0, "", "", ""},
        ExitCase{"Errors", 1, 0, false, 1, "", "", ""}),
    [](const ::testing::TestParamInfo<ExitCase>& row) { return row.param.name; });

// Halt(0) asks for a normal end, but an error has been counted, so the status becomes 1. Recorded
// errors are no run-time error, hence no box and no further line.
TEST(ExitHandler, NormalEndWithRecordedErrorsExitsWithOne) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        ErrorAtCurPos(5);
        Halt(0);
    });
    EXPECT_EQ(run.ExitCode(), 1);
    EXPECT_EQ(run.File("abc.err"), "1 1 5\n");
    EXPECT_EQ(run.Out(), "");
}

// ExitProcedure holds the next procedure to run, and a procedure continues the chain by storing
// its successor there. The second one stores nothing and still runs once, so the slot must be
// empty by the time a procedure is called. The successor is static because lambdas without
// captures have to reach it.
TEST(ExitChain, RunsEveryProcedureOnceInOrderThenEnds) {
    ChildRun run([] {
        static ExitProc second = [] { WriteText("second;"); };
        ExitProcedure = [] {
            WriteText("first;");
            ExitProcedure = second;
        };
        Halt(5);
    });
    EXPECT_EQ(run.ExitCode(), 5);
    // The console's last line is ended at process end.
    EXPECT_EQ(run.Out(), "first;second;\n");
}

// A halt inside an exit procedure replaces the code; the rest of the chain still runs.
TEST(ExitChain, HaltInsideAProcedureKeepsTheRestOfTheChain) {
    ChildRun run([] {
        static ExitProc second = [] { std::printf("second:%d\n", ExitCode); };
        ExitProcedure = [] {
            // The successor must be stored before Halt(7), which does not return; after it the
            // line would not be reached and the chain would end here. The second procedure then
            // prints the new code, 7 and not 3.
            ExitProcedure = second;
            Halt(7);
        };
        Halt(3);
    });
    EXPECT_EQ(run.ExitCode(), 7);
    EXPECT_EQ(run.Out(), "second:7\n");
}

// The position is set away from the starting 1 1, so the line proves that the handler reads
// CurPos.
TEST(ExitChain, InternalErrorReachesTheHandlerAtTheCurrentPosition) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        CurPos = Position{17, 3};
        InternalError(2001);
    });
    EXPECT_EQ(run.ExitCode(), 99);
    EXPECT_EQ(run.File("abc.err"), "17 3 2001\n");
    EXPECT_EQ(run.Out(), "\a\a\a\n**** Internal Error ****\n");
}

// The handler only records the break; nothing is written until a safe point raises it.
TEST(UserBreak, SignalsAreRaisedAtTheNextSafePoint) {
    for (int sig : {SIGINT, SIGQUIT, SIGTERM}) {
        SCOPED_TRACE(sig);
        ChildRun run([sig] {
            InstallTestRunContext("abc");
            CurPos = Position{4, 2};
            // std::raise returns after the signal handler has run, so the flags can be checked at
            // once. Status 10 marks a break that was not recorded and cannot be mixed up with the
            // 99 of a raised one.
            std::raise(sig);
            if (!UserBreakPending() || !Interrupted)
                std::exit(10);
            std::fputs("still running;", stdout);
            // The file ends up with the line for 1255 and none for 33, because the break ends the
            // run before this error is written.
            ErrorAtCurPos(33);  // safe point: the break comes before this error's line
        });
        EXPECT_EQ(run.ExitCode(), 99);
        EXPECT_EQ(run.File("abc.err"), "4 2 1255\n");
        EXPECT_EQ(run.Out(), "still running;" + Box("User break"));
    }
}

// Nothing between the signal and Halt(0) looks for a break, so the end of the run has to do it;
// otherwise the status would be 0.
TEST(UserBreak, PendingBreakIsNotLostAtANormalEnd) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        std::raise(SIGINT);
        Halt(0);
    });
    EXPECT_EQ(run.ExitCode(), 99);
    EXPECT_EQ(run.File("abc.err"), "1 1 1255\n");
    EXPECT_EQ(run.Out(), Box("User break"));
}

TEST(UserBreak, OtherSignalNumbersAreIgnoredByTheHandler) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        // Called as a plain function, since raising SIGUSR1 under its default action would kill
        // the child. CheckUserBreak must then return, as nothing is pending.
        UserBreakHandler(SIGUSR1);
        CheckUserBreak();
        std::exit(UserBreakPending() || Interrupted ? 1 : 0);
    });
    EXPECT_EQ(run.ExitCode(), 0);
}

TEST(UserBreak, ProgressRefreshIsASafePoint) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        std::raise(SIGTERM);
        // The refresh must end the run here. If it did not raise the break, the next line would
        // end the child with 0.
        ProgressHook(1, 0);
        std::exit(0);
    });
    EXPECT_EQ(run.ExitCode(), 99);
}

// A break pending when a run-time error ends the run came first: the run ends as the break,
// and the chain runs once to its end, so an exit procedure's safe point raises nothing.
TEST(UserBreak, PendingBreakBeforeARunTimeErrorEndsAsTheBreakAndTheChainRunsOnce) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        // Taken after InstallTestRunContext, so it holds the exit handler installed there. The
        // test puts its own procedure in front and hands over to the saved one, which keeps the
        // handler in the chain.
        static ExitProc handler = ExitProcedure;
        ExitProcedure = [] {
            ExitProcedure = handler;
            ProgressHook(1, 0);  // a safe point inside the chain
            WriteText("chain;");
        };
        CurPos = Position{3, 4};
        std::raise(SIGINT);
        // The break is already pending, so 1255 is written and not 2001. The text "chain;" appears
        // once, which shows that the refresh inside the chain did not start a second end of the
        // run.
        InternalError(2001);
    });
    EXPECT_EQ(run.ExitCode(), 99);
    EXPECT_EQ(run.File("abc.err"), "3 4 1255\n");
    EXPECT_EQ(run.Out(), "chain;" + Box("User break"));
}

// A break that arrives while the chain runs is not lost on a normal end.
TEST(UserBreak, BreakDuringTheChainOfANormalEndIsTakenUpByTheHandler) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        static ExitProc handler = ExitProcedure;
        ExitProcedure = [] {
            ExitProcedure = handler;
            // The signal comes after Halt(0) has begun, so no break was pending at the start of
            // the chain. The refresh below lets it pass, and the handler, which runs next, turns
            // the normal end into 99 with the line for 1255.
            std::raise(SIGTERM);
            ProgressHook(1, 0);
            WriteText("chain;");
        };
        Halt(0);
    });
    EXPECT_EQ(run.ExitCode(), 99);
    EXPECT_EQ(run.File("abc.err"), "1 1 1255\n");
    EXPECT_EQ(run.Out(), "chain;" + Box("User break"));
}

void Throw() {
    throw std::runtime_error("boom");
}

// Being volatile, the pointer is read at run time, so the compiler cannot see that the call from
// the noexcept function ends in a throw.
void (*volatile gThrow)() = Throw;

/// Ends in std::terminate, as an exception that no handler catches does.
void ThrowThroughNoexcept() noexcept {
    // An exception may not leave a noexcept function, so std::terminate is called here. That keeps
    // GoogleTest or another caller from catching it first.
    gThrow();
}

// Failures the platform detects in the program end as run-time error 217 through the chain.
TEST(PlatformFailure, UncaughtExceptionIs217) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        CurPos = Position{3, 1};
        ThrowThroughNoexcept();
    });
    EXPECT_EQ(run.ExitCode(), 217);
    EXPECT_EQ(run.File("abc.err"), "3 1 1217\n");
    EXPECT_EQ(run.Out(), Box("Segmentation fault"));
    // The cause goes to standard error, apart from the box on standard output, since code 217
    // alone does not tell an exception from exhausted memory.
    EXPECT_EQ(run.Err(), "verifier: unhandled exception\n");
}

TEST(PlatformFailure, ExhaustedMemoryIs217) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    ChildRun run([] {
        InstallTestRunContext("abc");
        rlimit limit{};
        // 512 MiB of address space for the child alone. With blocks of 64 MiB at most 8 could fit,
        // and the program itself takes part of the space, so the endless loop below fails after a
        // few rounds without using up the machine's memory.
        limit.rlim_cur = limit.rlim_max = 512u << 20;
        ::setrlimit(RLIMIT_AS, &limit);
        std::vector<char*> blocks;
        for (;;)
            blocks.push_back(new char[64u << 20]);
    });
    EXPECT_EQ(run.ExitCode(), 217);
    EXPECT_EQ(run.File("abc.err"), "1 1 1217\n");
    EXPECT_EQ(run.Err(), "verifier: out of memory\n");
#endif
}

// One call of IoErrorCode: the system error, the path that was tried, whether it was for writing,
// and the expected run-time code. No file operation has to fail, as the error is passed in.
struct IoCase {
    const char* name;
    int err;
    const char* path;
    bool writing;
    int code;
};

TEST(IoErrorCode, MapsSystemErrorsToRunTimeCodes) {
    tests::support::TempDir dir("io_codes");
    // These texts must outlive the table below, whose rows keep plain pointers into them.
    const std::string absent = dir.Path("qov-no-such-file");
    const std::string absentDir = dir.Path("qov-no-such-dir/abc.qov");
    // ENOENT alone does not decide the code. If the directory part of the path exists, or there is
    // none, the file is missing and the code is 2; if the directory is missing, it is 3. EIO
    // likewise depends on the direction: 100 for reading, 101 for writing.
    const IoCase cases[] = {
        {"no such file", ENOENT, "abc.qov", false, 2},
        {"no such file in an existing directory", ENOENT, absent.c_str(), false, 2},
        {"missing directory part", ENOENT, absentDir.c_str(), false, 3},
        {"missing directory part, writing", ENOENT, "nodir/abc.err", true, 3},
        {"directory part is a file", ENOTDIR, "/etc/passwd/abc", false, 3},
        {"too many open files", EMFILE, "abc", false, 4},
        {"too many in the system", ENFILE, "abc", true, 4},
        {"permission denied", EACCES, "abc", false, 5},
        {"read-only file system", EROFS, "abc", true, 5},
        {"name too long", ENAMETOOLONG, "abc", false, 12},
        {"a directory", EISDIR, "abc", false, 12},
        {"read failure", EIO, "abc", false, 100},
        {"write failure", EIO, "abc", true, 101},
        {"disk full", ENOSPC, "abc", true, 101},
    };
    for (const IoCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IoErrorCode(c.err, c.path, c.writing), c.code);
    }
}

// Follows one failure through mapping and handler: the child's new directory has no "missing", so
// ENOENT becomes 3. That is the exit status, and the handler adds 1000 to it for the line in the
// errors file.
TEST(IoFailure, EndsTheRunWithTheMappedCode) {
    ChildRun run([] {
        InstallTestRunContext("abc");
        IoFailure(ENOENT, "missing/abc.xml", false);
    });
    EXPECT_EQ(run.ExitCode(), 3);
    EXPECT_EQ(run.File("abc.err"), "1 1 1003\n");
    EXPECT_EQ(run.Out(), Box("I/O error", "Path not found"));
}

}  // namespace
}  // namespace checker::base
