// Option letters of the checker's command line, and those of the other programs of the family,
// which share its syntax.
#include "checker/base/options.h"

#include <cstddef>
#include <string>

#include "checker/base/command_line.h"

namespace checker::base {

bool NoChecker = false;
bool CheckerOnly = false;
bool LongLines = false;
bool ParserOnly = false;
bool QuietMode = false;
bool StopOnFirstError = false;

PassOptionFlags PassFlags;
ToolOptionFlags ToolFlags;

void ClearOptions() {
    NoChecker = false;
    CheckerOnly = false;
    LongLines = false;
    ParserOnly = false;
    QuietMode = false;
    StopOnFirstError = false;
}

namespace {

/// Calls take(letter) for every option letter of the command line: each character after the
/// first of a parameter that begins with "-".
template <class Take>
void ForEachOptionLetter(Take&& take) {
    for (int i = 1; i <= ParamCount(); ++i) {
        std::string param = ParamStr(i);
        if (param.empty() || param[0] != '-')
            continue;
        for (size_t k = 1; k < param.size(); ++k)
            take(param[k]);
    }
}

/// An option letter and the flag it sets.
struct OptionLetter {
    char letter;
    bool* flag;
};

/// Sets the flag of every option letter of the command line found in the table; other
/// letters are ignored.
template <std::size_t N>
void ReadLetters(const OptionLetter (&letters)[N]) {
    ForEachOptionLetter([&](char letter) {
        for (const OptionLetter& l : letters)
            if (l.letter == letter)
                *l.flag = true;
    });
}

}  // namespace

void ReadOptions() {
    static constexpr OptionLetter kLetters[] = {
        {'a', &NoChecker},
        {'c', &CheckerOnly},
        {'l', &LongLines},
        {'p', &ParserOnly},
        {'q', &QuietMode},
        {'s', &StopOnFirstError},
    };
    ReadLetters(kLetters);
}

bool CheckPOption() {
    std::string p = ParamStr(2);
    return p.size() == 2 && (p[0] == '-' || p[0] == '/') && (p[1] == 'p' || p[1] == 'P');
}

void ReadPassOptions() {
    static constexpr OptionLetter kLetters[] = {
        {'P', &PassFlags.P},
        {'e', &PassFlags.e},
        {'f', &PassFlags.f},
        {'p', &PassFlags.p},
        {'h', &PassFlags.h},
        {'l', &PassFlags.l},
        {'q', &PassFlags.q},
        {'s', &PassFlags.s},
        {'v', &PassFlags.v},
    };
    ReadLetters(kLetters);
}

void ReadToolOptions() {
    static constexpr OptionLetter kLetters[] = {
        {'a', &ToolFlags.a},
        {'l', &ToolFlags.l},
        {'n', &ToolFlags.n},
        {'q', &ToolFlags.q},
        {'s', &ToolFlags.s},
    };
    ReadLetters(kLetters);
}

void SetDefaultOptions() {
    PassFlags = {};
    ToolFlags = {};
}

void ClearPassFlags() {
    PassFlags = {};
}

}  // namespace checker::base
