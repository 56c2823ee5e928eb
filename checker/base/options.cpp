// Option letters of the checker's command line.
#include "checker/base/options.h"

#include <string>

#include "checker/base/command_line.h"

namespace checker::base {

bool NoChecker = false;
bool CheckerOnly = false;
bool LongLines = false;
bool ParserOnly = false;
bool QuietMode = false;
bool StopOnFirstError = false;

void ClearOptions() {
    NoChecker = false;
    CheckerOnly = false;
    LongLines = false;
    ParserOnly = false;
    QuietMode = false;
    StopOnFirstError = false;
}

void ReadOptions() {
    for (int i = 1; i <= ParamCount(); ++i) {
        std::string param = ParamStr(i);
        if (param.empty() || param[0] != '-')
            continue;
        for (size_t k = 1; k < param.size(); ++k) {
            switch (param[k]) {
                case 'a':
                    NoChecker = true;
                    break;
                case 'c':
                    CheckerOnly = true;
                    break;
                case 'l':
                    LongLines = true;
                    break;
                case 'p':
                    ParserOnly = true;
                    break;
                case 'q':
                    QuietMode = true;
                    break;
                case 's':
                    StopOnFirstError = true;
                    break;
                default:
                    break;
            }
        }
    }
}

bool CheckPOption() {
    std::string p = ParamStr(2);
    return p.size() == 2 && (p[0] == '-' || p[0] == '/') && (p[1] == 'p' || p[1] == 'P');
}

}  // namespace checker::base
