// The errors file is written through a plain file descriptor, one write per line, so an
// abnormal end loses no line. After a failed write the file is marked unusable: the failure is
// reported once (run-time error 101) and later lines are skipped without another report.
#include "checker/base/errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "checker/base/console.h"
#include "checker/base/exit_handler.h"
#include "checker/base/options.h"
#include "checker/base/utilities.h"

namespace checker::base {

// The message goes to stderr, so it needs no open errors file. It is flushed explicitly because
// abort does not run the normal exit steps.
void InvariantFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

Position CurPos{1, 1};
int32_t ErrorCount = 0;
ErrorHookProc ErrorHook = nullptr;

namespace {

/// The open errors file, -1 while closed.
int gErrorsFd = -1;
/// Cleared by the first failed write; later lines are skipped.
bool gErrorsUsable = false;
std::string gErrorsFileName;

// A write may take only part of the data, so the loop goes on from where it stopped. A return of 0
// sets no errno, so EIO is stored for callers that report errno after false.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && InterruptedCall(errno))
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A name without an extension gets one: "text" becomes "text.err", while "text.log" is kept.
std::string ErrorsFileNameOf(const std::string& name) {
    return ExtractExt(name).empty() ? name + ".err" : name;
}

// Appending starts here as well, so ErrorCount covers only the current opening, not lines already
// in the file. A hook installed earlier is kept.
void StartErrorsFile(int fd, const std::string& fileName) {
    gErrorsFd = fd;
    gErrorsUsable = true;
    gErrorsFileName = fileName;
    ErrorCount = 0;
    CurPos = Position{1, 1};
    if (ErrorHook == nullptr)
        ErrorHook = WriteErrorLine;
}

}  // namespace

// The error is counted even without a hook, and the hook runs before the stop test, so the first
// error is passed on before Halt.
void ReportError(Position pos, int code) {
    CheckUserBreak();
    ++ErrorCount;
    if (ErrorHook != nullptr)
        ErrorHook(pos, code);
    if (StopOnFirstError) {
        ShowMessage("Stopped on first error", "");
        Halt(1);
    }
}

void ErrorAtCurPos(int code) {
    ReportError(CurPos, code);
}

bool TryWriteErrorLine(Position pos, int code) {
    if (gErrorsFd < 0 || !gErrorsUsable)
        return false;
    // Three ints of at most 11 characters, two spaces, the newline and the terminator need 37
    // bytes.
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%d %d %d\n", pos.Line, pos.Col, code);
    if (WriteAll(gErrorsFd, buf, static_cast<size_t>(n)))
        return true;
    gErrorsUsable = false;
    return false;
}

void WriteErrorLine(Position pos, int code) {
    if (gErrorsFd < 0)
        InternalError(2001);
    if (!gErrorsUsable)
        return;
    // The file is marked unusable before IoFailure is called, so a further report skips the write.
    // Nothing may come between the failed write and this use of errno.
    if (!TryWriteErrorLine(pos, code))
        IoFailure(errno, gErrorsFileName, true);
}

void OpenErrors(const std::string& name) {
    CloseErrors();
    std::string fileName = ErrorsFileNameOf(name);
    int fd;
    do {
        fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && InterruptedCall(errno));
    if (fd < 0) {
        ShowMessage("Can't open errors file '" + fileName + "' for writing", "");
        Halt(1);
    }
    StartErrorsFile(fd, fileName);
}

void AppendErrors(const std::string& name) {
    CloseErrors();
    std::string fileName = ErrorsFileNameOf(name);
    int fd;
    // The first open has no O_CREAT and keeps existing lines; the fallback creates the file. If
    // both fail, the function returns with no file open and no message, unlike OpenErrors, which
    // halts.
    do {
        fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    } while (fd < 0 && InterruptedCall(errno));
    if (fd < 0) {
        do {
            fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        } while (fd < 0 && InterruptedCall(errno));
    }
    if (fd >= 0)
        StartErrorsFile(fd, fileName);
}

void DeleteErrors() {
    if (gErrorsFd < 0)
        return;
    std::string fileName = gErrorsFileName;
    CloseErrors();
    ::unlink(fileName.c_str());
}

void CloseErrors() {
    if (gErrorsFd < 0)
        return;
    // The state is marked closed before the descriptor is released. The file name stays, so
    // ErrorsFileName still returns the last one.
    int fd = gErrorsFd;
    gErrorsFd = -1;
    gErrorsUsable = false;
    ::close(fd);
}

bool ErrorsFileOpen() {
    return gErrorsFd >= 0;
}

const std::string& ErrorsFileName() {
    return gErrorsFileName;
}

// Number and flag are stored first because RunError receives only the run-time error number.
void OverflowError(int nr) {
    InternalErrorNr = static_cast<uint16_t>(nr);
    OverflowFlag = true;
    RunError(97);
}

void InternalAssert(int nr, bool condition) {
    if (!condition) {
        InternalErrorNr = static_cast<uint16_t>(nr);
        RunError(98);
    }
}

void InternalError(int nr) {
    InternalErrorNr = static_cast<uint16_t>(nr);
    RunError(99);
}

// This clears the hook, so it belongs before OpenErrors or AppendErrors, which install the default
// writer; without a hook, ReportError passes no line on.
void InitErrors() {
    ErrorHook = nullptr;
    ErrorCount = 0;
    CurPos = Position{1, 1};
}

void DoneErrors() {
    CloseErrors();
}

}  // namespace checker::base
