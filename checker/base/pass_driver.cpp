// The run of one article: preparation, the passes the options allow, their timing.
#include "checker/base/pass_driver.h"

#include "checker/base/article_names.h"
#include "checker/base/command_line.h"
#include "checker/base/console.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/file_checks.h"
#include "checker/base/options.h"
#include "checker/base/timing.h"
#include "checker/base/utilities.h"

namespace checker::base {

// Runs one article through the passes the option flags leave on, calling each through a pointer in
// Passes; a null entry costs only a progress refresh. RunArticlePasses prepares the run with
// InitRun, then brackets the passes with StartPass, NextPass and EndPass, which share CurPos and
// PassStart. InitRun also hooks FinishRun into ExitProcedure, which prints the total time.
PassEntries Passes;

namespace {

/// The chain's content when InitRun put FinishRun in front of it (ExitHandler).
ExitProc gRunSavedExitProcedure = nullptr;

/// What an empty pass does: one refresh of its progress line.
void RefreshProgress() {
    ProgressHook(CurPos.Line, ErrorCount);
}

void RunEntry(void (*entry)()) {
    if (entry != nullptr) {
        entry();
    } else {
        RefreshProgress();
    }
}

// One set entry is enough to suppress the refresh: with only RunPreparation set, it runs alone and
// the three null entries are skipped.
void RunCheckerPass(CheckInferenceProc callback) {
    bool any = Passes.SetCheckInferenceProc != nullptr || Passes.CreateTopBlock != nullptr ||
               Passes.PrepareCheckerPass != nullptr || Passes.RunPreparation != nullptr;
    if (!any) {
        RefreshProgress();
        return;
    }
    if (Passes.SetCheckInferenceProc != nullptr)
        Passes.SetCheckInferenceProc(callback);
    if (Passes.CreateTopBlock != nullptr)
        Passes.CreateTopBlock();
    if (Passes.PrepareCheckerPass != nullptr)
        Passes.PrepareCheckerPass();
    if (Passes.RunPreparation != nullptr)
        Passes.RunPreparation();
}

}  // namespace

void InitRun(const std::string& programName) {
    ShowBanner(programName);
    if (ParamCount() == 0)
        ShowParamError();
    GetArticleName();
    GetEnvironName();
    ShowProcessing(ArticleName + ArticleExt);
    ReadOptions();
    InstallExitHandler();
    CheckFileCanOpen(ArticleName + ArticleExt);
    // A run that ends above this point does so without FinishRun, hence without a total time line.
    gRunSavedExitProcedure = ExitProcedure;
    ExitProcedure = FinishRun;
    ErrorHook = ReportAndRefresh;
    OpenErrors(ArticleName);
}

void StartPass(const std::string& name) {
    CurPos = Position{1, 1};
    DrawPass(name);
    MarkTime(PassStart);
}

void EndPass() {
    CheckUserBreak();
    // True only around this one call, so later refreshes count as running ones again.
    FinalRefresh = true;
    if (QuietMode)
        ProgressHook(CurPos.Line, ErrorCount);
    FinalRefresh = false;
    WriteText("  " + ElapsedTimeText(PassStart));
}

// EndPass must come first, because StartPass overwrites the CurPos and PassStart it reads.
void NextPass(const std::string& name) {
    EndPass();
    StartPass(name);
}

void ReportAndRefresh(Position pos, int code) {
    WriteErrorLine(pos, code);
    ProgressHook(CurPos.Line, ErrorCount);
}

// Unhooks itself before anything else, so ExitProcedure no longer names FinishRun while the rest
// runs.
void FinishRun() {
    ExitProcedure = gRunSavedExitProcedure;
    if (!StopOnFirstError)
        ProgressHook(CurPos.Line, ErrorCount);
    ErrorHook = WriteErrorLine;
    ShowTimeLine(ElapsedTimeText(ProgramStart));
}

// No options give Parser, Analyzer, Checker; -a drops the Checker, -p leaves the Parser, -c the
// Checker.
void RunArticlePasses(const std::string& programName, CheckInferenceProc callback) {
    InitRun(programName);
    if (!CheckerOnly) {
        StartPass("Parser  ");
        CheckFileCanOpen(EnvName + ".dct");
        RunEntry(Passes.RunParser);
    }
    if (!ParserOnly) {
        if (!CheckerOnly) {
            NextPass("Analyzer");
            RunEntry(Passes.RunAnalyzer);
        }
        if (!NoChecker) {
            // With CheckerOnly no pass is open yet, so there is none for NextPass to end.
            if (CheckerOnly) {
                StartPass("Checker ");
            } else {
                NextPass("Checker ");
            }
            RunCheckerPass(callback);
        }
    }
    EndPass();
}

}  // namespace checker::base
