// All console output of the checker: banner, "Processing: " line, pass names with the running
// progress line, pass and total times, and the boxed messages of fatal ends. The console is
// standard output; the last line written always ends with a line end when the process ends.
#pragma once

#include <cstdint>
#include <string>

#include "checker/base/exit_handler.h"

namespace checker::base {

/// The program's release, version and variant, checked against the library's qax.ini.
constexpr int kQovarReleaseNbr = 7;
constexpr int kQovarVersionNbr = 8;
constexpr int kQovarVariantNbr = 5;

/// "Qovar Ver. 7.8.05": the banner's version text (variant in two digits).
std::string QovarVersionText();
/// "Linux/C++20": the platform text of the banner.
std::string PlatformText();

/// Display flag set by EndPass around its final refresh.
extern bool FinalRefresh;
/// Name of the running pass (eight characters), empty before the first pass.
extern std::string PassName;

using ProgressProc = void (*)(int32_t line, int32_t errors);
/// The progress operation (line, error count); NoProgress until DrawPass installs ShowProgress.
/// Passes call it as they advance; every call is a safe point of a user break.
extern ProgressProc ProgressHook;
/// The empty progress operation (only checks for a pending user break).
void NoProgress(int32_t line, int32_t errors);
/// The running progress line: unless Interrupted or QuietMode, CR, PassName, " [", the line in
/// 4 positions, " *" and the count when errors > 0, "]"; when FinalRefresh is set, also
/// " [", line, error mark and "]". Never ends the line.
void ShowProgress(int32_t line, int32_t errors);

/// Module initialisation: option and display flags false, PassName empty, ProgressHook NoProgress.
void InitConsole();
/// Module finalisation: ends the console's last line when it is open.
void DoneConsole();

/// The text without line end.
void WriteText(const std::string& text);
/// A line end.
void NewLine();
/// A line end, then the text.
void WriteTextOnNewLine(const std::string& text);
/// The text and a line end.
void WriteLine(const std::string& text);
/// Writes a line end when the last character written is not one (used at process end).
void EndConsoleLine();
/// Three BEL characters, no line end.
void Beep();

/// The banner line: programName, ", ", QovarVersionText(), " (", PlatformText(), ")".
void ShowBanner(const std::string& programName);
/// Beep, line end, "****  Empty Parameter List ? ****", then Halt(2).
[[noreturn]] void ShowParamError();
/// The line "Processing: " + name.
void ShowProcessing(const std::string& name);
/// PassName := name; line end; the name; ProgressHook := ShowProgress.
void DrawPass(const std::string& name);
/// Line end, then the line "Time of qovaring:" + time.
void ShowTimeLine(const std::string& time);
/// A box of one or two lines: Beep, line end, "**** " first " ****" (padded to the longer of
/// the two texts), and the same for second when it is not empty.
void ShowMessage(const std::string& first, const std::string& second);
/// The box "Internal Error".
void ShowInternalError();
/// The I/O error texts 1 to 6 (1 empty, 2 "File not found", 3 "Path not found", 4 "Too many
/// open files", 5 "Disk read error", 6 "Disk write error"), 12 "Invalid file access" and 100
/// "Disk read error"; empty for any other code.
std::string IoErrorText(int ioCode);
/// The "Can't open" box: for codes 2 to 6, 12 and 100 first IoErrorText(ioCode), then
/// "Can't open ' " + name + " '"; for other codes that line alone. Then Halt(1).
[[noreturn]] void ShowCannotOpen(const std::string& name, int ioCode);
/// When n > 0: line end and "**** 1 error detected" or "**** n errors detected".
void ShowErrorCount(int32_t n);

}  // namespace checker::base
