// The exit procedure of a run: the errors-file number and the box of each exit code.
#include "checker/base/exit_report.h"

#include <cerrno>

#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/base/utilities.h"

namespace checker::base {

namespace {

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

}  // namespace

void InstallExitHandler() {
    ExitProcedure = ExitHandler;
}

void ExitHandler() {
    // A break that arrived while the chain ran turns a normal end into the user break.
    if (UserBreakPending() && ExitCode <= 1)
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
    ExitProcedure = SavedExitProcedure();
    ExitCode = (code == 0 && ErrorCount > 0) ? 1 : code;
}

void InstallTestRunContext(const std::string& errorsName) {
    InitExitHandling();
    InstallExitHandler();
    OpenErrors(errorsName);
}

}  // namespace checker::base
