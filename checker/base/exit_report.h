// The report of a run's end, the exit procedure every run installs: the exit code turned into
// an errors-file line and a boxed console message, the errors file closed, the final exit
// code. It sits above the console and the errors file, which the exit chain itself stays below.
#pragma once

#include <string>

#include "checker/base/exit_handler.h"

namespace checker::base {

/// Sets the exit chain to ExitHandler (InitRun calls it before putting FinishRun in front).
void InstallExitHandler();

/// The exit procedure of a run: RunErrorExitProc(ExitCode), after turning a normal end into the
/// user break when a break arrived while the chain ran.
void ExitHandler();

/// Turns the exit code into an errors-file line at CurPos and a boxed console message (nothing
/// for 0 and 1), closes the errors file, restores the saved exit procedure and sets the final
/// exit code (1 when the code is 0 but errors were recorded). Its errors-file line bypasses the
/// stop-on-first-error path, and a failed write of it is skipped silently, so the run keeps its
/// own code and box.
void RunErrorExitProc(int code);

/// For tests of fatal paths, in a child process (gtest EXPECT_EXIT or fork): installs the
/// user-break handlers and the exit handler (chain: ExitHandler only) and creates the errors
/// file `errorsName` (".err" appended when it has no extension) in the working directory with
/// CurPos 1, 1. From then on a run-time error ends the process as in a run: its line in the
/// errors file, its box on standard output, its exit code. Example: InstallTestRunContext("abc");
/// then a Last of an empty list exits with 213, abc.err holds "1 1 1213\n" and standard output
/// ends with the box "Collection Index out of range".
void InstallTestRunContext(const std::string& errorsName);

}  // namespace checker::base
