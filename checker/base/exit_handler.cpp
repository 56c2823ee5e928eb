// The exit chain and the user-break handling. Halt runs the chain directly, so a run-time
// error can be raised from anywhere; the signal handler only records the break, and the
// program raises it at its next safe point.
#include "checker/base/exit_handler.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/base/modules.h"
#include "checker/base/utilities.h"

namespace checker::base {

ExitProc ExitProcedure = nullptr;
int ExitCode = 0;

namespace {

/// The chain's content when the exit-handling module was initialised.
ExitProc gSavedExitProcedure = nullptr;
/// Set by UserBreakHandler, cleared when the break is raised.
volatile std::sig_atomic_t gBreakPending = 0;
/// Set while Halt runs the chain: the run is already ending, so a safe point there raises no
/// break (a second Halt from inside a procedure would cut the chain short, losing the time line
/// and the code of the run). ExitHandler takes up a break that arrived meanwhile.
bool gExitChainRunning = false;

/// Turns a pending user break into internal error 1255, the end the run gets from it.
void TakePendingBreak() {
    gBreakPending = 0;
    InternalErrorNr = 1255;
    OverflowFlag = false;
    ExitCode = 99;
}

constexpr int kBreakSignals[] = {SIGINT, SIGQUIT, SIGTERM};

/// The box of a run-time error; an empty first line means no box.
struct ExitBox {
    std::string First;
    std::string Second;
};

const ExitBox kInternalBox{"Internal Error", ""};

/// The errors-file number and the box of an exit code (codes 2 and above).
int ErrorNumberOf(int code) {
    if (code >= 97 && code <= 99)
        return InternalErrorNr;
    if (code == 255)
        return 1255;
    bool plain = (code >= 7 && code <= 11) || (code >= 13 && code <= 96) ||
                 (code >= 107 && code <= 149) || (code >= 163 && code <= 199) ||
                 (code >= 205 && code <= 207);
    return plain ? code : code + 1000;
}

ExitBox BoxOf(int code) {
    switch (code) {
        case 2:
        case 3:
        case 4:
            return {"I/O error", IoErrorText(code)};
        case 100:
            return {"I/O error", "Disk read error"};
        case 101:
            return {"I/O error", "Disk write error"};
        case 202:
            return {"Stack overflow error", ""};
        case 203:
        case 204:
            return {"Heap overflow error", ""};
        case 208:
            return {"Overlay manager not installed", ""};
        case 209:
            return {"Overlay file read error", ""};
        case 213:
            return {"Collection Index out of range", ""};
        case 214:
            return {"Collection overflow error", ""};
        case 215:
            return {"Arithmetic overflow error", ""};
        case 216:
            return {"General Protection fault", ""};
        case 217:
            return {"Segmentation fault", ""};
        case 255:
            return {"", ""};
        default:
            break;
    }
    if (code >= 97 && code <= 99) {
        switch (InternalErrorNr) {
            case 800:
            case 804:
                return {"Library Corrupted", ""};
            case 857:
                return {"Connection Fault", ""};
            case 1255:
                return {"User break", ""};
            default:
                if (OverflowFlag) {
                    return {"Qovar parameter overflow: " + IntToStr(InternalErrorNr), ""};
                }
                return kInternalBox;
        }
    }
    if (code >= 150 && code <= 162)
        return {"I/O error", "Critical disk error"};
    if (ErrorNumberOf(code) == code && OverflowFlag)
        return {"Qovar parameter overflow error", ""};
    return kInternalBox;
}

/// Failures the platform detects in the program itself (memory exhausted, an exception nobody
/// catches) report themselves on standard error and end the run as run-time error 217.
void PlatformFailure(const char* what) {
    std::fprintf(stderr, "verifier: %s\n", what);
    RunError(217);
}

void OutOfMemory() {
    PlatformFailure("out of memory");
}

void UncaughtException() {
    // A second failure while the chain runs ends the process at once.
    static bool inside = false;
    if (inside)
        std::_Exit(217);
    inside = true;
    PlatformFailure("unhandled exception");
}

}  // namespace

void Halt(int code) {
    ExitCode = code < 0 ? 0 : (code > 255 ? 255 : code);
    // A break still pending came before this end: the run ends as the break, whatever the code.
    if (gBreakPending && !gExitChainRunning)
        TakePendingBreak();
    gExitChainRunning = true;
    while (ExitProc proc = ExitProcedure) {
        ExitProcedure = nullptr;
        errno = 0;
        proc();
    }
    EndConsoleLine();
    DoneModules();
    std::fflush(stdout);
    std::exit(ExitCode);
}

void RunError(int code) {
    Halt(code > 255 ? 255 : code);
}

extern "C" void UserBreakHandler(int signal) {
    if (signal == SIGINT || signal == SIGQUIT || signal == SIGTERM) {
        Interrupted = 1;
        gBreakPending = 1;
    }
}

void InstallSignalHandlers() {
    struct sigaction action {};

    action.sa_handler = UserBreakHandler;
    sigemptyset(&action.sa_mask);
    // Restart interrupted system calls: the break is raised at a safe point, and a read or
    // write cut short by the signal must not turn into an I/O error.
    action.sa_flags = SA_RESTART;
    for (int sig : kBreakSignals)
        sigaction(sig, &action, nullptr);
}

bool UserBreakPending() {
    return gBreakPending != 0;
}

void CheckUserBreak() {
    if (gBreakPending && !gExitChainRunning) {
        gBreakPending = 0;
        InternalError(1255);
    }
}

void InitExitHandling() {
    gSavedExitProcedure = ExitProcedure;
    InstallSignalHandlers();
    std::set_new_handler(OutOfMemory);
    std::set_terminate(UncaughtException);
}

void InstallExitHandler() {
    ExitProcedure = ExitHandler;
}

void ExitHandler() {
    // A break that arrived while the chain ran turns a normal end into the user break.
    if (gBreakPending && ExitCode <= 1)
        TakePendingBreak();
    RunErrorExitProc(ExitCode);
}

void RunErrorExitProc(int code) {
    errno = 0;
    if (code >= 2) {
        // Written past ReportError: with StopOnFirstError the run keeps its own code and box.
        ++ErrorCount;
        TryWriteErrorLine(CurPos, ErrorNumberOf(code));
        ExitBox box = BoxOf(code);
        if (!box.First.empty())
            ShowMessage(box.First, box.Second);
    }
    CloseErrors();
    ExitProcedure = gSavedExitProcedure;
    ExitCode = (code == 0 && ErrorCount > 0) ? 1 : code;
}

int IoErrorCode(int err, const std::string& path, bool writing) {
    switch (err) {
        case ENOENT: {
            std::string dir = ExtractPath(path);

            struct stat st {};

            if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
                return 3;
            return 2;
        }
        case ENOTDIR:
        case ELOOP:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
            return 5;
        case ENAMETOOLONG:
        case EISDIR:
            return 12;
        default:
            return writing ? 101 : 100;
    }
}

void IoFailure(int err, const std::string& path, bool writing) {
    RunError(IoErrorCode(err, path, writing));
}

void InstallTestRunContext(const std::string& errorsName) {
    InitExitHandling();
    InstallExitHandler();
    OpenErrors(errorsName);
}

}  // namespace checker::base
