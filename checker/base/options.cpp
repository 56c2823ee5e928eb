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
template <class Flags>
struct LetterFlag {
    char letter;
    bool Flags::*flag;
};

/// Sets the flag of every option letter of the command line found in the table.
template <class Flags, std::size_t N>
void ReadLetters(const LetterFlag<Flags> (&letters)[N], Flags& flags) {
    ForEachOptionLetter([&](char letter) {
        for (const LetterFlag<Flags>& l : letters)
            if (l.letter == letter)
                flags.*l.flag = true;
    });
}

}  // namespace

void ReadOptions() {
    ForEachOptionLetter([](char letter) {
        switch (letter) {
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
    });
}

bool CheckPOption() {
    std::string p = ParamStr(2);
    return p.size() == 2 && (p[0] == '-' || p[0] == '/') && (p[1] == 'p' || p[1] == 'P');
}

void ReadPassOptions() {
    static constexpr LetterFlag<PassOptionFlags> kLetters[] = {
        {'P', &PassOptionFlags::P},
        {'e', &PassOptionFlags::e},
        {'f', &PassOptionFlags::f},
        {'p', &PassOptionFlags::p},
        {'h', &PassOptionFlags::h},
        {'l', &PassOptionFlags::l},
        {'q', &PassOptionFlags::q},
        {'s', &PassOptionFlags::s},
        {'v', &PassOptionFlags::v},
    };
    ReadLetters(kLetters, PassFlags);
}

void ReadToolOptions() {
    static constexpr LetterFlag<ToolOptionFlags> kLetters[] = {
        {'a', &ToolOptionFlags::a},
        {'l', &ToolOptionFlags::l},
        {'n', &ToolOptionFlags::n},
        {'q', &ToolOptionFlags::q},
        {'s', &ToolOptionFlags::s},
    };
    ReadLetters(kLetters, ToolFlags);
}

void SetDefaultOptions() {
    PassFlags = {};
    ToolFlags = {};
}

void ClearPassFlags() {
    PassFlags = {};
}

}  // namespace checker::base
