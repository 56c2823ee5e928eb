// The checker's option flags, read from every command-line parameter that begins with "-", and
// the flags of the option letters of the other programs of the family, read the same way.
#pragma once

namespace checker::base {

/// -a: Parser and Analyzer only.
extern bool NoChecker;
/// -c: Checker only.
extern bool CheckerOnly;
/// -l: keep lines longer than 80 characters (read by the scanner).
extern bool LongLines;
/// -p: Parser only.
extern bool ParserOnly;
/// -q: no running progress line; each pass line shows its counts once, at its end.
extern bool QuietMode;
/// -s: stop on the first reported error.
extern bool StopOnFirstError;

/// Clears the six option flags (part of the console module's initialisation).
void ClearOptions();
/// For every parameter beginning with "-", each further character is an option letter:
/// a, c, l, p, q, s set their flags; other characters are ignored. Letters may be grouped and
/// spread over parameters in any position; "-" alone and empty parameters change nothing.
void ReadOptions();
/// True when the second parameter is "-p" or "/p" in either case.
bool CheckPOption();

/// The option letters of the family's pass programs, one flag per letter, named after it
/// (letters are case-sensitive: -P and -p are two options).
struct PassOptionFlags {
    bool P = false;  ///< -P
    bool e = false;  ///< -e
    bool f = false;  ///< -f
    bool p = false;  ///< -p
    bool h = false;  ///< -h
    bool l = false;  ///< -l
    bool q = false;  ///< -q
    bool s = false;  ///< -s
    bool v = false;  ///< -v
    friend bool operator==(const PassOptionFlags&, const PassOptionFlags&) = default;
};

/// The option letters of the family's tool programs, one flag per letter, named after it.
struct ToolOptionFlags {
    bool a = false;  ///< -a
    bool l = false;  ///< -l
    bool n = false;  ///< -n
    bool q = false;  ///< -q
    bool s = false;  ///< -s
    friend bool operator==(const ToolOptionFlags&, const ToolOptionFlags&) = default;
};

/// Set by ReadPassOptions; all false at start-up. The checker does not read them.
extern PassOptionFlags PassFlags;
/// Set by ReadToolOptions; all false at start-up. The checker does not read them.
extern ToolOptionFlags ToolFlags;

/// As ReadOptions, for the letters P, e, f, p, h, l, q, s and v into PassFlags; every other
/// character is ignored and no flag is cleared.
void ReadPassOptions();
/// As ReadOptions, for the letters a, l, n, q and s into ToolFlags; every other character is
/// ignored and no flag is cleared.
void ReadToolOptions();
/// Every flag of PassFlags and ToolFlags back to its start-up value, false.
void SetDefaultOptions();
/// Every flag of PassFlags false; ToolFlags stays.
void ClearPassFlags();

}  // namespace checker::base
