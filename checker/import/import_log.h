// The import log: the ".log" file of the article, which receives the progress and failure
// lines of the import operations, one line each.
#pragma once

#include <string>

namespace checker::import {

/// Whether the import log is open.
extern bool LogOpen;
/// Creates, or empties, ArticleName + ".log" and opens it for writing.
void OpenLogFile();
/// Closes the log.
void CloseLogFile();
/// Writes the text and a line end to the log when it is open.
void WriteLogLine(const std::string& text);

}  // namespace checker::import
