// The process's command line as strings.
#include "checker/base/command_line.h"

namespace checker::base {

namespace {
// Holds the program path at index 0, so parameters start at 1 and both readers below depend on
// that layout.
std::vector<std::string> gArgs;
}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
    gArgs.clear();
    // A null entry becomes an empty string, which keeps the later parameters at their own indices.
    for (int i = 0; i < argc; ++i)
        gArgs.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

void SetCommandLine(const std::vector<std::string>& args) {
    gArgs = args;
}

int ParamCount() {
    return gArgs.empty() ? 0 : static_cast<int>(gArgs.size()) - 1;
}

std::string ParamStr(int i) {
    if (i < 0 || i >= static_cast<int>(gArgs.size()))
        return std::string();
    return gArgs[static_cast<size_t>(i)];
}

}  // namespace checker::base
