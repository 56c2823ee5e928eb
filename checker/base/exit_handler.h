// The exit chain: however a run ends, it leaves through Halt, which runs the chain of exit
// procedures, the module finalisations in reverse order, and ends the process.
#pragma once

namespace checker::base {

using ExitProc = void (*)();

/// The next exit procedure of the chain; Halt takes it, clears it and calls it until it is empty.
extern ExitProc ExitProcedure;
/// The exit code the process will end with (0 to 255).
extern int ExitCode;

/// Ends the process through the exit chain with the given exit code.
[[noreturn]] void Halt(int code);
/// Ends the process through the exit chain with a run-time error (exit code min(code, 255)).
[[noreturn]] void RunError(int code);

}  // namespace checker::base
