// The ".cho" and ".sgl" readers and the import log.
#include "checker/import/import_files.h"

#include <cerrno>
#include <cstdio>

#include "checker/base/article_names.h"
#include "checker/base/exit_handler.h"
#include "checker/base/file_checks.h"
#include "checker/base/qov_streams.h"
#include "checker/import/imp_table.h"
#include "checker/repr/library_writers.h"

namespace checker::import {

std::unique_ptr<base::MList> SglList;
bool LogOpen = false;

namespace {

constexpr size_t kMaxLogName = 255;

std::FILE* LogFile = nullptr;
std::string LogFileName;

[[noreturn]] void LogFailure() {
    base::IoFailure(errno, LogFileName, true);
}

}  // namespace

void ReadChoFile() {
    const std::string fileName = base::EnvName + ".cho";
    base::CheckFileCanOpen(fileName);
    base::QovInStream in(fileName);
    for (int k = 0; k < repr::kConstrKindCount; ++k) {
        in.ReadSymbol();
        const int32_t n = in.Nr;
        base::IntSequence map(ConstrCapacity[k] + 1);
        map.Insert(0);
        for (int32_t i = 0; i < n; ++i) {
            int32_t v = 0;
            in.ReadNumber(v);
            map.Insert(v);
        }
        repr::ConstrRenumber[k] = std::move(map);
        in.ReadNumber(ConstrTotals[k]);
    }
}

void ReadSglFile() {
    const std::string fileName = base::EnvName + ".sgl";
    base::CheckFileCanOpen(fileName);
    base::QovInStream in(fileName);
    int32_t n = 0;
    in.ReadNumber(n);
    SglList = std::make_unique<base::MList>(n);
    for (int32_t i = 0; i < n; ++i) {
        std::string name;
        in.ReadLineText(name);
        SglList->Insert(std::make_unique<base::MStrObj>(std::move(name)));
    }
}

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
