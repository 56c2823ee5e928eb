// Fatal error reporting, warnings and small system queries of the term library.
// Every error of the term tool ends the process: one message line on standard error and an
// exit status that names the kind of failure; the process ends through exit(), so buffered
// standard output already written is flushed.
#pragma once

#include <cstddef>
#include <cstdio>

namespace termtool::lib {

/// Exit statuses of the term tool (its complete set).
inline constexpr int kExitOk = 0;
inline constexpr int kExitOutOfMemory = 1;            ///< also: the error reserve cannot be taken
inline constexpr int kExitSyntaxError = 2;            ///< syntax error in the input
inline constexpr int kExitUsageError = 3;             ///< bad command-line option or argument
inline constexpr int kExitFileError = 4;              ///< file cannot be opened/closed/removed
inline constexpr int kExitSysError = 5;               ///< a system call failed
inline constexpr int kExitInputFormatError = 7;       ///< formula input in the LOP format
inline constexpr int kExitIncludeSelectionError = 8;  ///< include selection names missing items

/// Size of the error reserve taken by InitError and released before any error message.
inline constexpr std::size_t kErrorReserveSize = 131072;
/// Size of ErrStr in bytes; formatted messages are cut to fit.
inline constexpr std::size_t kErrStrSize = 4608;

/// Program name that prefixes every message; "Unknown program" until InitError.
extern const char* ProgName;
/// System error number saved by a caller right after a failing system call, before SysError.
/// Zero means that no system call failed; SysError then writes no second line.
extern int TmpErrno;
/// Shared buffer in which callers format a message before passing it to Error or SysError.
extern char ErrStr[kErrStrSize];
/// Verbosity level; non-zero enables the library's progress messages on standard error.
extern int Verbose;
/// Set to 1 the first time an allocation failed and the free lists had to be flushed.
extern int MemIsLow;

/// Formats into ErrStr (cut to kErrStrSize bytes) and returns ErrStr.
[[gnu::format(printf, 1, 2)]] char* ErrStrPrintf(const char* format, ...);

/// Sets ProgName (a copy of `name` is kept), takes the error reserve and touches every page of
/// it, then writes the empty string to stderr and stdout. Ends with status 1 if the reserve
/// or the copy of the name cannot be allocated.
void InitError(const char* name);

/// Gives the error reserve back to the system if it is still held; idempotent.
void ReleaseErrorReserve();

/// Where the error reserve of `bytes` comes from and goes back to: malloc and free, unless
/// the memory module installs its own pair (it lays the reserve in memory the program touches
/// anyway). The reserve is made by the first and released by the second.
extern void* (*ErrorReserveAlloc)(std::size_t bytes);
extern void (*ErrorReserveFree)(void* block, std::size_t bytes);

/// Releases the reserve, writes "ProgName: message\n" to stderr and exits with `status`.
[[noreturn]] void Error(const char* message, int status);

/// As Error, but when TmpErrno is non-zero a second line "ProgName: <system text of TmpErrno>"
/// follows (as perror(ProgName) writes it). Callers store errno into TmpErrno right after the
/// failing call; an error that no system call caused leaves TmpErrno 0 (or sets it to 0).
[[noreturn]] void SysError(const char* message, int status);

/// Writes "ProgName: Warning: message\n" to stderr; the program goes on.
void Warning(const char* message);

/// Reports a failed internal check ("ProgName: internal check failed: <condition> at
/// <file>:<line>") and aborts, so that the sanitizer build stops at the first broken invariant.
[[noreturn]] void DCheckFailed(const char* condition, const char* file, int line);

/// Writes the process's resource usage (user, system, total time, maximum resident set size)
/// to `out`; ends with status 5 if the system refuses the information.
void PrintRusage(FILE* out);

/// System page size, or -1 (after a warning) when the query fails.
long GetSystemPageSize();

/// Writes 'S' into the first byte of every page-size step of [block, block + length) and
/// returns the page size used (cached; 4096 with a warning when it cannot be determined).
long StrideMemory(char* block, long length);

/// Physical memory in MiB as the system reports it, or -1 when it cannot be determined.
long GetSystemPhysMemory();

/// True when every character of `text` occurs in `letters` (an empty text is always true).
bool CheckLetterString(const char* text, const char* letters);

}  // namespace termtool::lib

/// An internal check: in the checking build (QOV_CHECK_INVARIANTS, on in the sanitizer build)
/// `condition` is evaluated and a false one ends the run through DCheckFailed; in the release
/// build it is not evaluated at all. Used for the preconditions of the library's hot paths and
/// for the invariant checks (`...CheckInvariants`) after every change of a term store.
#ifdef QOV_CHECK_INVARIANTS
#define QOV_DCHECK(condition)                                                          \
    ((condition) ? static_cast<void>(0)                                               \
                 : ::termtool::lib::DCheckFailed(#condition, __FILE__, __LINE__))
#else
#define QOV_DCHECK(condition) static_cast<void>(0)
#endif
