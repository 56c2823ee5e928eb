// Console output goes through stdio on standard output. The running progress line is flushed
// at each refresh only when standard output is a terminal, so a redirected run pays no system
// call per refresh.
#include "checker/base/console.h"

#include <unistd.h>

#include <cstdio>

#include "checker/base/exit_handler.h"
#include "checker/base/options.h"
#include "checker/base/utilities.h"

namespace checker::base {

bool FinalRefresh = false;
std::string PassName;
ProgressProc ProgressHook = NoProgress;

namespace {

/// The last character written to the console, '\n' before the first.
char gLastChar = '\n';
/// -1 unknown, 0 no, 1 yes: whether standard output is a terminal.
int gConsoleIsTerminal = -1;

void Put(const char* data, size_t size) {
    if (size == 0)
        return;
    std::fwrite(data, 1, size, stdout);
    gLastChar = data[size - 1];
    // Whatever ends the process from now on ends the line this one left open.
    if (ConsoleEndHook == nullptr)
        ConsoleEndHook = EndConsoleLine;
}

void Put(const std::string& text) {
    Put(text.data(), text.size());
}

void FlushIfTerminal() {
    if (gConsoleIsTerminal < 0)
        gConsoleIsTerminal = ::isatty(STDOUT_FILENO) ? 1 : 0;
    if (gConsoleIsTerminal)
        std::fflush(stdout);
}

/// Writes " [", the line in 4 positions, " *" and the count when errors > 0, "]" into buf
/// (after the prefix, when given); returns the length. No allocation: refreshes are frequent.
size_t FormatCounts(char* buf, size_t size, const char* prefix, int32_t line, int32_t errors) {
    int n = errors > 0 ? std::snprintf(buf, size, "%s [%4d *%d]", prefix, line, errors)
                       : std::snprintf(buf, size, "%s [%4d]", prefix, line);
    if (n < 0)
        return 0;
    return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

std::string Padded(const std::string& text, size_t width) {
    std::string line = "**** " + text;
    line.append(width - text.size(), ' ');
    line += " ****\n";
    return line;
}

}  // namespace

std::string QovarVersionText() {
    char buf[32];
    std::snprintf(buf,
                  sizeof buf,
                  "Qovar Ver. %d.%d.%02d",
                  kQovarReleaseNbr,
                  kQovarVersionNbr,
                  kQovarVariantNbr);
    return buf;
}

std::string PlatformText() {
    return "Linux/C++20";
}

void NoProgress(int32_t, int32_t) {
    CheckUserBreak();
}

void ShowProgress(int32_t line, int32_t errors) {
    CheckUserBreak();
    char buf[96];
    if (!Interrupted && !QuietMode) {
        char prefix[24] = "\r";
        std::snprintf(prefix + 1, sizeof prefix - 1, "%s", PassName.c_str());
        Put(buf, FormatCounts(buf, sizeof buf, prefix, line, errors));
        FlushIfTerminal();
    }
    if (FinalRefresh)
        Put(buf, FormatCounts(buf, sizeof buf, "", line, errors));
}

void InitConsole() {
    ClearOptions();
    FinalRefresh = false;
    Interrupted = 0;
    PassName.clear();
    ProgressHook = NoProgress;
}

void DoneConsole() {
    EndConsoleLine();
    PassName = std::string();
}

void WriteText(const std::string& text) {
    Put(text);
}

void NewLine() {
    Put("\n", 1);
}

void WriteTextOnNewLine(const std::string& text) {
    NewLine();
    Put(text);
}

void WriteLine(const std::string& text) {
    Put(text);
    NewLine();
}

void EndConsoleLine() {
    if (gLastChar != '\n')
        NewLine();
    std::fflush(stdout);
}

void Beep() {
    Put("\a\a\a", 3);
}

void ShowBanner(const std::string& programName) {
    WriteLine(programName + ", " + QovarVersionText() + " (" + PlatformText() + ")");
}

void ShowParamError() {
    Beep();
    NewLine();
    WriteLine("****  Empty Parameter List ? ****");
    Halt(2);
}

void ShowProcessing(const std::string& name) {
    WriteLine("Processing: " + name);
}

void DrawPass(const std::string& name) {
    PassName = name;
    NewLine();
    Put(name);
    FlushIfTerminal();
    ProgressHook = ShowProgress;
}

void ShowTimeLine(const std::string& time) {
    NewLine();
    WriteLine("Time of qovaring:" + time);
}

void ShowMessage(const std::string& first, const std::string& second) {
    Beep();
    NewLine();
    size_t width = first.size() > second.size() ? first.size() : second.size();
    Put(Padded(first, width));
    if (!second.empty())
        Put(Padded(second, width));
    std::fflush(stdout);
}

void ShowInternalError() {
    ShowMessage("Internal Error", "");
}

std::string IoErrorText(int ioCode) {
    switch (ioCode) {
        case 2:
            return "File not found";
        case 3:
            return "Path not found";
        case 4:
            return "Too many open files";
        case 5:
            return "Disk read error";
        case 6:
            return "Disk write error";
        case 12:
            return "Invalid file access";
        case 100:
            return "Disk read error";
        default:
            return "";
    }
}

void ShowCannotOpen(const std::string& name, int ioCode) {
    std::string line = "Can't open ' " + name + " '";
    bool withText = (ioCode >= 2 && ioCode <= 6) || ioCode == 12 || ioCode == 100;
    ShowMessage(withText ? IoErrorText(ioCode) : line, withText ? line : "");
    Halt(1);
}

void ShowErrorCount(int32_t n) {
    if (n <= 0)
        return;
    NewLine();
    Put(n == 1 ? std::string("**** 1 error detected") : "**** " + IntToStr(n) + " errors detected");
}

}  // namespace checker::base
