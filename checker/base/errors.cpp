// Temporary stand-in so the tree links; the run skeleton replaces it.
#include "checker/base/errors.h"

#include <cstdio>
#include <cstdlib>

#include "checker/base/exit_handler.h"

namespace checker::base {

Position CurPos;
int32_t ErrorCount = 0;
ErrorHookProc ErrorHook = nullptr;
uint16_t InternalErrorNr = 0;
bool OverflowFlag = false;
ExitProc ExitProcedure = nullptr;
int ExitCode = 0;

void ReportError(Position pos, int code) {
    ++ErrorCount;
    if (ErrorHook) ErrorHook(pos, code);
}

void ErrorAtCurPos(int code) { ReportError(CurPos, code); }

void WriteErrorLine(Position, int) {}

void OpenErrors(const std::string&) {}

void AppendErrors(const std::string&) {}

void DeleteErrors() {}

void CloseErrors() {}

bool ErrorsFileOpen() { return false; }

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

void Halt(int code) {
    ExitCode = code;
    while (ExitProc p = ExitProcedure) {
        ExitProcedure = nullptr;
        p();
    }
    std::exit(ExitCode);
}

void RunError(int code) { Halt(code > 255 ? 255 : code); }

}  // namespace checker::base
