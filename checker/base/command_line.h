// The command line of the process, kept for the option and name readers.
#pragma once

#include <string>
#include <vector>

namespace checker::base {

/// Stores the command line (argv[0] is the program path). Called first by InitModules; tests
/// call it to simulate a command line.
void SetCommandLine(int argc, const char* const* argv);
/// Stores the command line from strings (element 0 is the program path).
void SetCommandLine(const std::vector<std::string>& args);
/// Number of parameters after the program path.
int ParamCount();
/// Parameter i (1 to ParamCount()); 0 gives the program path; empty beyond ParamCount().
std::string ParamStr(int i);

}  // namespace checker::base
