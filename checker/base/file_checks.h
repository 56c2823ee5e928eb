// The checks that a file the run needs can be opened, and the file arguments of the command
// line; a failed check ends the run with its "Can't open" box (exit code 1).
#pragma once

#include <string>

namespace checker::base {

/// Opens the file read-only and closes it again. An empty name gives the box
/// "Can't open ' .qov '" and Halt(1); a failure to open (or a directory) gives
/// ShowCannotOpen(name, IoErrorCode(...)) and Halt(1).
void CheckFileCanOpen(const std::string& name);

/// Parameter i with defaultExt added when it has no extension; empty beyond the parameters.
std::string FileArgWithExt(int i, const std::string& defaultExt);

}  // namespace checker::base
