// The pass driver of the checker: prepares the run (banner, names, options, exit procedures,
// errors file), then runs the passes "Parser", "Analyzer" and "Checker" as the options allow
// and times each. The passes live in higher folders; they reach the driver through the
// entries of `Passes`, which the program's main fills. An entry left empty is an empty pass:
// it starts, refreshes its progress line and ends.
#pragma once

#include <string>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"

namespace checker::base {

/// The per-inference callback that the Checker pass calls through gCheckInferenceProc with the
/// current block (gPrepBlockPtr). The driver sees the block only as the MObject it is; the
/// callback, which knows the Checker pass's block type, converts it back.
using CheckInferenceProc = void (*)(MObject* block);

/// What the driver runs of each pass. The driver does the starting, timing and the checks of
/// its own (the environment's ".dct" before the Parser pass); the entries do the passes' work.
struct PassEntries {
    /// The Parser pass after the ".dct" check: starts the scanner on ArticleName + ArticleExt
    /// with EnvName, InitParsing, parses, writes EnvName + ".frx", ends the scanner.
    void (*RunParser)() = nullptr;
    /// The Analyzer pass: runs the analyzer and disposes of its state.
    void (*RunAnalyzer)() = nullptr;
    /// Stores the callback in gCheckInferenceProc.
    void (*SetCheckInferenceProc)(CheckInferenceProc callback) = nullptr;
    /// Constructs the top block (StdBlockObj.Init with QovPBlockObj and blMain) and stores it
    /// in gPrepBlockPtr; the block is never finished or disposed.
    void (*CreateTopBlock)() = nullptr;
    /// PrepareCheckerPass: reads the references, opens ".bex", loads the environment.
    void (*PrepareCheckerPass)() = nullptr;
    /// RunPreparation: replays the analysed article, calling gCheckInferenceProc per inference.
    void (*RunPreparation)() = nullptr;
};

/// The passes of this program; all entries empty until the program's main sets them.
extern PassEntries Passes;

/// The whole run: InitRun, the passes the options allow, EndPass. Returns normally; the
/// caller ends the process with Halt(0).
void RunArticlePasses(const std::string& programName, CheckInferenceProc callback);
/// Banner, empty-command-line stop, names, "Processing: " line, options, exit handler, the
/// article's open check, FinishRun in front of the chain, ErrorHook := ReportAndRefresh, errors
/// file.
void InitRun(const std::string& programName);
/// CurPos := 1, 1; DrawPass(name); MarkTime(PassStart).
void StartPass(const std::string& name);
/// A safe point; with QuietMode the final refresh of the pass line; then two blanks and the
/// pass time, without line end.
void EndPass();
/// EndPass, then StartPass(name).
void NextPass(const std::string& name);
/// The error hook of a run: WriteErrorLine, then ProgressHook(CurPos.Line, ErrorCount).
void ReportAndRefresh(Position pos, int code);
/// The first exit procedure of a run: chain back to ExitHandler, the last refresh (unless
/// StopOnFirstError), ErrorHook := WriteErrorLine, the line "Time of qovaring:" with the
/// total time.
void FinishRun();

}  // namespace checker::base
