// The exit chain: however a run ends (after the last pass, by a halt, by a run-time error or by
// an interrupt), it leaves through Halt, which runs the chain of exit procedures, the module
// finalisations in reverse order, and ends the process. Interrupts only set a flag that the
// program turns into internal error 1255 at its next safe point.
#pragma once

#include <csignal>
#include <string>

namespace checker::base {

using ExitProc = void (*)();

/// The next exit procedure of the chain; Halt takes it, clears it and calls it until it is empty.
extern ExitProc ExitProcedure;
/// The exit code the process will end with (0 to 255).
extern int ExitCode;

/// Ends the process through the exit chain with the given exit code. A user break still
/// pending when the end begins came before it and turns the end into internal error 1255, so
/// that no interrupt is lost. While the chain runs, safe points raise no break (ExitHandler
/// takes up one that arrives then on a normal end). An exit procedure may call Halt again: the
/// new code replaces the old one and the rest of the chain runs on.
[[noreturn]] void Halt(int code);
/// Ends the process through the exit chain with a run-time error (exit code min(code, 255)).
[[noreturn]] void RunError(int code);

/// Module initialisation of exit handling: saves the exit procedure installed so far and
/// installs the user-break handlers, and makes exhausted memory and an uncaught exception end
/// the run as run-time error 217 (a line on standard error first). The handlers stay until the
/// process ends, so an interrupt during the finalisations cannot kill the process past its exit
/// code.
void InitExitHandling();

/// Installs UserBreakHandler for signals 2, 3 and 15.
void InstallSignalHandlers();
/// The handler of signals 2, 3 and 15: sets `Interrupted` and the pending-break flag and
/// returns; it writes nothing and never runs the exit chain. Other signal numbers are ignored.
extern "C" void UserBreakHandler(int signal);
/// True while a user break waits for its safe point.
bool UserBreakPending();
/// The safe point of an interrupt: when a user break is pending, clears it and raises
/// InternalError(1255) (exit code 99, line 1255 at CurPos, box "User break"). Called at every
/// progress refresh, every reported error, EndPass, the scanner's next line and every refill of
/// a stream buffer. Does nothing while Halt runs the chain.
void CheckUserBreak();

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

/// The run-time error code of a failed file operation: ENOENT 2, or 3 when the directory part
/// of `path` does not exist; ENOTDIR and ELOOP 3; EMFILE and ENFILE 4; EACCES, EPERM and EROFS 5;
/// ENAMETOOLONG and EISDIR 12 ("Invalid file access"); any other error 101 when `writing`,
/// else 100. Opening, reading and writing use the same mapping.
int IoErrorCode(int err, const std::string& path, bool writing);
/// Ends the run with RunError(IoErrorCode(err, path, writing)).
[[noreturn]] void IoFailure(int err, const std::string& path, bool writing);

/// For tests of fatal paths, in a child process (gtest EXPECT_EXIT or fork): installs the
/// user-break handlers and the exit handler (chain: ExitHandler only) and creates the errors
/// file `errorsName` (".err" appended when it has no extension) in the working directory with
/// CurPos 1, 1. From then on a run-time error ends the process as in a run: its line in the
/// errors file, its box on standard output, its exit code. Example: InstallTestRunContext("abc");
/// then a Last of an empty list exits with 213, abc.err holds "1 1 1213\n" and standard output
/// ends with the box "Collection Index out of range".
void InstallTestRunContext(const std::string& errorsName);

}  // namespace checker::base
