// Basic parsers on top of the scanner: signed integers, floating-point numbers, lists of
// numbers, file names, and skipping a bracketed expression. Each reads from the current token
// and leaves the scanner on the first token after what it read; errors are the scanner's token
// errors (status 2).
#pragma once

#include "termtool/lib/ddarray.h"
#include "termtool/lib/scanner.h"

namespace termtool::lib {

/// An optional "-" directly followed by an integer, or an integer; the value, negated after "-".
long ParseInt(Scanner* in);

/// [+|-]digits[.digits][(e|E)(+|-)digits], the parts written without blanks between them.
/// An exponent without sign is not read (1e5 is 1 followed by the identifier e5).
double ParseFloat(Scanner* in);

/// A comma-separated list of numbers (ParseFloat) stored from index 0 of `array`, enclosed in
/// "(" ")" when `brackets` is set; returns the count of numbers (0 for an empty list).
long DDArrayParse(Scanner* in, DDArray* array, bool brackets);

/// New text (release with free()): the texts of adjacent identifier, number, string, "-", "+",
/// "." and "/" tokens with nothing skipped between them; "" when there is none.
char* ParseFilename(Scanner* in);

/// Same as ParseFilename.
char* ParsePlainFilename(Scanner* in);

/// The current token must open a "(", "{" or "["; consumes the balanced expression including
/// its closer. A wrong closer, or the end of input inside it, is a token error.
void ParseSkipParenthesizedExpr(Scanner* in);

}  // namespace termtool::lib
