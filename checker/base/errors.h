// Error numbers at positions, the errors file, and the three ways the checker stops on an
// internal inconsistency. Errors found in an article are only recorded; the run goes on.
#pragma once

#include <cstdint>
#include <string>

#include "checker/base/exit_handler.h"

namespace checker::base {

/// A line and a column of the article.
struct Position {
    int32_t Line = 0;
    int32_t Col = 0;
};

/// The position at which errors are recorded; kept up to date by the scanner and the passes.
extern Position CurPos;
/// Errors reported since the errors file was opened.
extern int32_t ErrorCount;

using ErrorHookProc = void (*)(Position pos, int code);
/// Called for every reported error; empty at start-up.
extern ErrorHookProc ErrorHook;

/// A safe point of a user break; then counts the error, passes it to ErrorHook and, with
/// StopOnFirstError, shows the box "Stopped on first error" and ends the run with exit code 1.
void ReportError(Position pos, int code);
/// ReportError at CurPos.
void ErrorAtCurPos(int code);
/// The plain error hook: one line "line col code" in the errors file, written through at once.
/// InternalError(2001) when the file is not open; a failed write marks the file unusable and
/// ends the run with the I/O error of the failure (101 for most); once unusable, lines are
/// skipped silently.
void WriteErrorLine(Position pos, int code);
/// Writes the line when the file is open and usable; false when it did not (a failed write
/// also marks the file unusable). Never ends the run: the exit handler writes through it.
bool TryWriteErrorLine(Position pos, int code);

/// Creates the errors file (name + ".err" unless the name has an extension), empty; sets
/// ErrorCount to 0, CurPos to 1, 1 and ErrorHook to WriteErrorLine unless a hook is set. On
/// failure the box "Can't open errors file '<file>' for writing" and Halt(1).
void OpenErrors(const std::string& name);
/// As OpenErrors, but appends to an existing errors file.
void AppendErrors(const std::string& name);
/// Closes and erases the errors file.
void DeleteErrors();
/// Closes the errors file; only the exit handler calls it.
void CloseErrors();
/// True while the errors file is open.
bool ErrorsFileOpen();
/// The name of the errors file last opened.
const std::string& ErrorsFileName();

/// Module initialisation: ErrorHook empty, ErrorCount 0, CurPos 1, 1.
void InitErrors();
/// Module finalisation: closes the errors file when it is still open.
void DoneErrors();

/// Records a parameter-overflow number and ends the run with run-time error 97.
[[noreturn]] void OverflowError(int nr);
/// When the condition is false: records the number and ends the run with run-time error 98.
void InternalAssert(int nr, bool condition);
/// Records the number and ends the run with run-time error 99.
[[noreturn]] void InternalError(int nr);

/// A broken invariant of a data structure, a programming mistake rather than a fault of the
/// input: writes "invariant failed: <what> (<file>:<line>)" to standard error and aborts, so
/// that no exit handler tidies over it.
[[noreturn]] void InvariantFailed(const char* what, const char* file, int line);

/// Whether a container of n entries is checked after a change: always up to 1024 entries, and
/// beyond whenever n is a power of two, so that a container the checks follow while it grows
/// to its cap costs a constant factor more rather than a factor of its size.
constexpr bool InvariantCheckDue(int32_t n) {
    return n <= 1024 || (n & (n - 1)) == 0;
}

/// Whether this build checks the invariants of its data structures after every change (the
/// sanitizer build does; the release build does not).
#ifdef QOV_CHECK_INVARIANTS
inline constexpr bool kCheckInvariants = true;
#else
inline constexpr bool kCheckInvariants = false;
#endif

}  // namespace checker::base

/// The condition of an invariant, tested in every build (checkInvariants() uses it).
#define QOV_INVARIANT(cond) \
    ((cond) ? (void)0 : ::checker::base::InvariantFailed(#cond, __FILE__, __LINE__))

/// A check that only a build with invariant checks evaluates: QOV_DCHECK(cond) asserts cond,
/// QOV_DCHECK_INVARIANTS(Type) runs Type::checkInvariants() on this container (named by its
/// type, so that an operation a derived type builds on checks only the level it has finished)
/// when InvariantCheckDue(count). Both compile to nothing in the release build.
#ifdef QOV_CHECK_INVARIANTS
#define QOV_DCHECK(cond) QOV_INVARIANT(cond)
#define QOV_DCHECK_INVARIANTS(Type) \
    (::checker::base::InvariantCheckDue(this->count) ? this->Type::checkInvariants() : (void)0)
#else
#define QOV_DCHECK(cond) ((void)0)
#define QOV_DCHECK_INVARIANTS(Type) ((void)0)
#endif
