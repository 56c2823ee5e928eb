// Command-line walker of the term tool: POSIX-style short options (grouped letters) and
// GNU-style long options ("--name[=arg]") described by a static table of OptCells. Options are
// taken out of the argument vector one by one; what remains are the ordinary arguments, in order.
// Every option error ends the program with status 3.
#pragma once

#include <cstdio>

namespace termtool::lib {

/// Argument kinds of an option (values of OptCell::arg_kind).
inline constexpr int NoArg = 0;   ///< the option takes no argument
inline constexpr int OptArg = 1;  ///< optional argument (long form "=arg" only; else default_arg)
inline constexpr int ReqArg = 2;  ///< required argument

/// One option description. Tables of them are static and end with a cell whose `code` is 0.
struct OptCell {
    int code;                 ///< number the program switches on; 0 ends the table
    char letter;              ///< letter of the short form, 0 if none
    const char* long_name;    ///< long form without "--", null if none
    int arg_kind;             ///< NoArg, OptArg or ReqArg
    const char* default_arg;  ///< value of an optional argument that is not given, or null
    const char* help_text;    ///< help text shown by PrintOption
};

/// State of the walk over the arguments (the program name already dropped).
/// Invariant: args[count] is null; args[0 .. count-1] are the arguments not yet consumed as
/// options or option arguments. The argument texts are not owned.
struct CLState {
    int group_pos;  ///< next letter inside the current short-option group; 0 outside a group
    int scan_pos;   ///< index in args of the argument being examined
    int capacity;   ///< slots allocated for args
    int count;      ///< arguments left in args
    char** args;    ///< the arguments, ended by null
};

/// New state over argv[1 .. argc-1] (the array has two spare slots).
CLState* CLStateAlloc(int argc, char* argv[]);

/// Releases the array and the record; the argument texts are not touched.
void CLStateFree(CLState* state);

/// Appends `text` (not copied) as a further argument; grows the array by one slot when full.
void CLStateInsertArg(CLState* state, char* text);

/// Returns the next option of `options` found in the arguments and sets `*arg` to its argument
/// (null when it has none), or returns null when no option is left. Consumed options and option
/// arguments are removed from the state; "--" ends the options. Errors end with status 3.
const OptCell* CLStateGetOpt(CLState* state, char** arg, const OptCell options[]);

/// Decimal conversion of the whole `text` (empty gives 0), truncated to int; a range error
/// (with the system's text) or trailing characters end the program with status 3.
int CLStateGetIntArg(const OptCell* option, const char* text);

/// Floating-point conversion of the whole `text`; errors as CLStateGetIntArg.
double CLStateGetFloatArg(const OptCell* option, const char* text);

/// "true" or "false"; anything else ends the program with status 3.
bool CLStateGetBoolArg(const OptCell* option, const char* text);

/// Help text of one option: its forms, the help text wrapped at 74 columns with an indent of
/// four blanks, and an empty line.
void PrintOption(FILE* out, const OptCell* option);

/// PrintOption for every cell of the table, in order.
void PrintOptions(FILE* out, const OptCell options[]);

}  // namespace termtool::lib
