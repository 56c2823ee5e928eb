// The exit chain: however a run ends (after the last pass, by a halt, by a run-time error or by
// an interrupt), it leaves through Halt, which runs the chain of exit procedures, then the
// finalisation hook (the module finalisations), and ends the process. Interrupts only set a
// flag that the program turns into internal error 1255 at its next safe point. The report of a
// run's end (errors-file line and box) is the exit procedure of exit_report.h, above the
// console and the errors file.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

namespace checker::base {

using ExitProc = void (*)();

/// The next exit procedure of the chain; Halt takes it, clears it and calls it until it is empty.
extern ExitProc ExitProcedure;
/// The exit code the process will end with (0 to 255).
extern int ExitCode;

/// Run by Halt after the chain: ends the console's last line. The console installs it when it
/// first writes.
extern ExitProc ConsoleEndHook;
/// Run by Halt after ConsoleEndHook, before the process ends: the module finalisations in
/// reverse order. InitModules installs it; while it is empty Halt ends the process without.
extern ExitProc FinalizationHook;

/// The number given to the last OverflowError, InternalAssert or InternalError.
extern uint16_t InternalErrorNr;
/// Set by OverflowError, so the exit handler can tell a parameter overflow.
extern bool OverflowFlag;

/// Set by the user-break handler; stops the running progress line. Written from a signal
/// handler, hence volatile sig_atomic_t.
extern volatile std::sig_atomic_t Interrupted;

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

/// The exit procedure that was installed when InitExitHandling ran; the run's exit procedure
/// puts it back.
ExitProc SavedExitProcedure();

/// Installs UserBreakHandler for signals 2, 3 and 15.
void InstallSignalHandlers();

/// The handler of signals 2, 3 and 15: sets `Interrupted` and the pending-break flag and
/// returns; it writes nothing and never runs the exit chain. Other signal numbers are ignored.
extern "C" void UserBreakHandler(int signal);

/// True while a user break waits for its safe point.
bool UserBreakPending();

/// Turns a pending user break into the end it gives the run: internal error 1255, exit code 99
/// (the chain, already running, is not started again).
void TakePendingBreak();

/// The safe point of an interrupt: when a user break is pending, clears it and raises
/// InternalError(1255) (exit code 99, line 1255 at CurPos, box "User break"). Called at every
/// progress refresh, every reported error, EndPass, the scanner's next line and every refill of
/// a stream buffer. Does nothing while Halt runs the chain.
void CheckUserBreak();

/// The check of a system call that failed with err. The break handlers interrupt a blocking
/// call (they are installed without restart), so for EINTR a user break is raised at once
/// (CheckUserBreak) rather than reported as a failure of the file; when the run goes on (its
/// exit chain already runs) the result is true and the caller repeats the call. False for any
/// other error.
bool InterruptedCall(int err);

/// The run-time error code of a failed file operation: ENOENT 2, or 3 when the directory part
/// of `path` does not exist; ENOTDIR and ELOOP 3; EMFILE and ENFILE 4; EACCES, EPERM and EROFS 5;
/// ENAMETOOLONG and EISDIR 12 ("Invalid file access"); any other error 101 when `writing`,
/// else 100. Opening, reading and writing use the same mapping.
int IoErrorCode(int err, const std::string& path, bool writing);

/// Ends the run with RunError(IoErrorCode(err, path, writing)).
[[noreturn]] void IoFailure(int err, const std::string& path, bool writing);

}  // namespace checker::base
