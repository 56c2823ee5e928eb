// The checker's option flags, read from every command-line parameter that begins with "-".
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

}  // namespace checker::base
