// The import log.
#include "checker/import/import_log.h"

#include <cerrno>
#include <cstdio>

#include "checker/base/article_names.h"
#include "checker/base/exit_handler.h"

namespace checker::import {

// Keeps one log file open between calls as shared state, with LogOpen following the handle;
// opening closes an earlier log, writing without a log does nothing, and a failed operation ends
// in LogFailure, which does not return.
bool LogOpen = false;

namespace {

constexpr size_t kMaxLogName = 255;

std::FILE* LogFile = nullptr;
std::string LogFileName;

[[noreturn]] void LogFailure() {
    base::IoFailure(errno, LogFileName, true);
}

}  // namespace

void OpenLogFile() {
    if (LogFile != nullptr)
        CloseLogFile();
    std::string fileName = base::ArticleName + ".log";
    if (fileName.size() > kMaxLogName)
        fileName.resize(kMaxLogName);
    LogFileName = fileName;
    LogFile = std::fopen(fileName.c_str(), "w");
    if (LogFile == nullptr)
        LogFailure();
    LogOpen = true;
}

void CloseLogFile() {
    if (LogFile != nullptr) {
        const bool failed = std::fclose(LogFile) != 0;
        // Handle and flag are cleared before the failure is raised, so that a later close does not
        // touch the same stream twice.
        LogFile = nullptr;
        LogOpen = false;
        if (failed)
            LogFailure();
    }
    LogOpen = false;
}

void WriteLogLine(const std::string& text) {
    if (LogFile == nullptr)
        return;
    if (std::fputs(text.c_str(), LogFile) < 0 || std::fputc('\n', LogFile) == EOF ||
        std::fflush(LogFile) != 0)
        LogFailure();
}

}  // namespace checker::import
