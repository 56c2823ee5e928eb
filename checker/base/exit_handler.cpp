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

#include "checker/base/utilities.h"

namespace checker::base {

ExitProc ExitProcedure = nullptr;
int ExitCode = 0;
ExitProc ConsoleEndHook = nullptr;
ExitProc FinalizationHook = nullptr;
uint16_t InternalErrorNr = 0;
bool OverflowFlag = false;
volatile std::sig_atomic_t Interrupted = 0;

namespace {

/// The chain's content when the exit-handling module was initialised.
ExitProc gSavedExitProcedure = nullptr;
/// Set by UserBreakHandler, cleared when the break is raised.
volatile std::sig_atomic_t gBreakPending = 0;
/// Set while Halt runs the chain: the run is already ending, so a safe point there raises no
/// break (a second Halt from inside a procedure would cut the chain short, losing the time line
/// and the code of the run). ExitHandler takes up a break that arrived meanwhile.
bool gExitChainRunning = false;

constexpr int kBreakSignals[] = {SIGINT, SIGQUIT, SIGTERM};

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
    if (ConsoleEndHook != nullptr)
        ConsoleEndHook();
    if (FinalizationHook != nullptr)
        FinalizationHook();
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
    // No SA_RESTART: a call blocked in the kernel (opening a FIFO nobody writes) must return,
    // so that the break ends the run; each caller checks EINTR through InterruptedCall.
    action.sa_flags = 0;
    for (int sig : kBreakSignals)
        sigaction(sig, &action, nullptr);
}

bool UserBreakPending() {
    return gBreakPending != 0;
}

void TakePendingBreak() {
    gBreakPending = 0;
    InternalErrorNr = 1255;
    OverflowFlag = false;
    ExitCode = 99;
}

void CheckUserBreak() {
    if (gBreakPending && !gExitChainRunning) {
        gBreakPending = 0;
        // InternalError(1255), which lives with the errors file above this unit.
        InternalErrorNr = 1255;
        RunError(99);
    }
}

bool InterruptedCall(int err) {
    if (err != EINTR)
        return false;
    CheckUserBreak();
    return true;
}

void InitExitHandling() {
    gSavedExitProcedure = ExitProcedure;
    InstallSignalHandlers();
    std::set_new_handler(OutOfMemory);
    std::set_terminate(UncaughtException);
}

ExitProc SavedExitProcedure() {
    return gSavedExitProcedure;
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

}  // namespace checker::base
