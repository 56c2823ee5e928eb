// Output files of the term tool and the program-wide result stream GlobalOut.
#pragma once

#include <cstdio>

namespace termtool::lib {

/// Where all results are written; standard output unless the program replaces it.
extern FILE* GlobalOut;

/// Opens `name` for writing (null or "-": standard output); ends with status 4 when the file
/// cannot be created. The stream's error indicator is cleared.
FILE* OutOpen(const char* name);

/// Flushes and, unless it is standard output, closes `out`; status 4 when the stream reports
/// an error or the close fails.
void OutClose(FILE* out);

/// Writes "first-second", or the one that is given, or `fallback` when both are null.
void PrintDashedStatuses(FILE* out, const char* first, const char* second, const char* fallback);

}  // namespace termtool::lib
