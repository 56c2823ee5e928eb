// Command-line walker: the option walk over the argument array, the option-argument
// conversions and the wrapped help output.
#include "termtool/lib/cl_state.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

// Sizes are counted in pointer slots; FreeArgArray must be given the same count, which is why the
// state keeps its capacity.
char** AllocArgArray(int slots) {
    return static_cast<char**>(SizeClassAlloc(static_cast<std::size_t>(slots) * sizeof(char*)));
}

void FreeArgArray(char** array, int slots) {
    SizeClassFree(array, static_cast<std::size_t>(slots) * sizeof(char*));
}

/// Removes args[index], moving the later arguments (and the closing null) down.
void RemoveArg(CLState* state, int index) {
    // The last step copies the null at args[count], so the array stays closed. The argument after
    // the removed one now stands at `index`, which lets the walk go on without moving scan_pos.
    for (int i = index; i < state->count; i++) {
        state->args[i] = state->args[i + 1];
    }
    state->count--;
}

// Does not return, so callers go on without a branch for the failed case, such as an option that
// was not found.
[[noreturn]] void OptionError(const std::string& message) {
    Error(message.c_str(), kExitUsageError);
}

/// "-x or --name" (whatever forms the option has), used in argument conversion messages.
std::string OptionForms(const OptCell* option) {
    std::string forms;
    if (option->letter != 0) {
        forms += '-';
        forms += option->letter;
        if (option->long_name != nullptr) {
            forms += " or ";
        }
    }
    if (option->long_name != nullptr) {
        forms += "--";
        forms += option->long_name;
    }
    return forms;
}

// The name may be followed by "=value", hence the explicit length. Only full names match: "out"
// does not find "output". An entry with code 0 ends the table, and of two equal names the first
// wins.
const OptCell* FindLong(const OptCell options[], const char* name, std::size_t len) {
    for (const OptCell* o = options; o->code != 0; o++) {
        if (o->long_name != nullptr && std::strlen(o->long_name) == len &&
            std::strncmp(o->long_name, name, len) == 0) {
            return o;
        }
    }
    return nullptr;
}

const OptCell* FindShort(const OptCell options[], char letter) {
    for (const OptCell* o = options; o->code != 0; o++) {
        if (o->letter != 0 && o->letter == letter) {
            return o;
        }
    }
    return nullptr;
}

// Handles "--name" and "--name=value" at scan_pos. The value is a pointer into the word itself,
// which stays valid after RemoveArg because that drops only the array slot, not the text.
const OptCell* GetLongOpt(CLState* state, char** arg, const OptCell options[]) {
    char* word = state->args[state->scan_pos];
    const char* name = word + 2;
    const char* eq = std::strchr(name, '=');
    std::size_t len = eq != nullptr ? static_cast<std::size_t>(eq - name) : std::strlen(name);
    const OptCell* option = FindLong(options, name, len);
    if (option == nullptr) {
        OptionError(std::string("Unknown Option: ") + word +
                    " (Use -h for a list of valid options)");
    }
    switch (option->arg_kind) {
        // The next word is never taken as the value: without "=" the default applies, while
        // "--name=" gives an empty text.
        case OptArg:
            *arg =
                eq != nullptr ? const_cast<char*>(eq + 1) : const_cast<char*>(option->default_arg);
            break;
        case ReqArg:
            // Unlike the short form, a long option does not accept its argument as a separate
            // word.
            if (eq == nullptr) {
                OptionError(std::string(word) + " requires an argument!");
            }
            *arg = const_cast<char*>(eq + 1);
            break;
        default:
            if (eq != nullptr) {
                OptionError(std::string(word) + " does not accept an argument!");
            }
            *arg = nullptr;
            break;
    }
    RemoveArg(state, state->scan_pos);
    return option;
}

const OptCell* GetShortOpt(CLState* state, char** arg, const OptCell options[]) {
    char* word = state->args[state->scan_pos];
    // group_pos is the index of the letter to read in the current word, or 0 between words. For
    // "-abc" three calls read indexes 1, 2 and 3; the word stays in the array until the last
    // letter is read.
    if (state->group_pos == 0) {
        state->group_pos = 1;
    }
    char letter = word[state->group_pos];
    const OptCell* option = FindShort(options, letter);
    if (option == nullptr) {
        OptionError(std::string("Unknown Option: -") + letter + " (processing " + word + ")" +
                    " (Use -h for a list of valid options)");
    }
    *arg = nullptr;
    // A letter that needs no argument leaves the rest of the word to later calls. An optional
    // argument therefore cannot be given here: in "-v3" the 3 is read as the next option letter.
    if (option->arg_kind != ReqArg) {
        if (option->arg_kind == OptArg) {
            *arg = const_cast<char*>(option->default_arg);
        }
        state->group_pos++;
        if (word[state->group_pos] != '\0') {
            return option;
        }
        state->group_pos = 0;
        RemoveArg(state, state->scan_pos);
        return option;
    }
    // An option with a required argument must come first in its word: "-o" after another letter,
    // as in "-vo", is refused.
    if (state->group_pos != 1) {
        OptionError(std::string(word) +
                    ": POSIX forbids the aggregation of options which take arguments (but you "
                    "probably only forgot the second hyphen for a long GNU-style option)");
    }
    // The rest of the word is the argument as it stands: "-ofile" gives "file" and "-o=file" gives
    // "=file".
    if (word[state->group_pos + 1] != '\0') {
        *arg = word + state->group_pos + 1;
        RemoveArg(state, state->scan_pos);
    } else {
        // Once the option word is gone, its argument stands at scan_pos, or the closing null if
        // there is none. The argument is taken even when it begins with "-".
        RemoveArg(state, state->scan_pos);
        if (state->args[state->scan_pos] == nullptr) {
            OptionError(std::string("-") + letter + " requires an argument");
        }
        *arg = state->args[state->scan_pos];
        RemoveArg(state, state->scan_pos);
    }
    state->group_pos = 0;
    return option;
}

bool IsOption(const char* word) {
    // A lone "-" counts as an ordinary argument. "--" passes this test and is dealt with in
    // CLStateGetOpt.
    return word[0] == '-' && word[1] != '\0';
}

}  // namespace

CLState* CLStateAlloc(int argc, char* argv[]) {
    CLState* state = SizeClassNew<CLState>();
    int words = argc > 0 ? argc : 0;
    // Leaves room for the closing null and for some insertions: with argc 3 there are two
    // arguments and five slots, so two can be added before the array grows.
    state->capacity = words + 2;
    state->args = AllocArgArray(state->capacity);
    // Skips the program name. Only the pointers are copied, so the texts must outlive the state.
    for (int i = 1; i < words; i++) {
        state->args[i - 1] = argv[i];
    }
    state->count = words > 0 ? words - 1 : 0;
    state->args[state->count] = nullptr;
    state->group_pos = 0;
    state->scan_pos = 0;
    return state;
}

void CLStateFree(CLState* state) {
    // The argument texts belong to the caller and are left alone.
    FreeArgArray(state->args, state->capacity);
    SizeClassDelete(state);
}

void CLStateInsertArg(CLState* state, char* text) {
    // Both the new argument and the closing null must fit. The copy leaves out the old null, since
    // a new one is written below.
    if (state->count + 1 >= state->capacity) {
        char** bigger = AllocArgArray(state->capacity + 1);
        std::memcpy(bigger, state->args, static_cast<std::size_t>(state->count) * sizeof(char*));
        FreeArgArray(state->args, state->capacity);
        state->args = bigger;
        state->capacity++;
    }
    state->args[state->count++] = text;
    state->args[state->count] = nullptr;
}

const OptCell* CLStateGetOpt(CLState* state, char** arg, const OptCell options[]) {
    *arg = nullptr;
    // Within a group of short options the current word is still at scan_pos and must not be tested
    // afresh. Otherwise ordinary arguments are stepped over and stay: walking "-v a --x=1 b",
    // where -v takes no argument, leaves "a b".
    if (state->group_pos == 0) {
        while (state->scan_pos < state->count && !IsOption(state->args[state->scan_pos])) {
            state->scan_pos++;
        }
        if (state->scan_pos >= state->count) {
            return nullptr;
        }
        char* word = state->args[state->scan_pos];
        // Must precede the test for long options, which would look up an empty name.
        if (std::strcmp(word, "--") == 0) {
            RemoveArg(state, state->scan_pos);
            // Everything after "--" is ordinary: park the scan position past any argument.
            state->scan_pos = INT_MAX;
            return nullptr;
        }
        if (word[1] == '-') {
            return GetLongOpt(state, arg, options);
        }
    }
    return GetShortOpt(state, arg, options);
}

int CLStateGetIntArg(const OptCell* option, const char* text) {
    errno = 0;
    char* end = nullptr;
    // Base 10 only: "0x10" stops at the "x" and is refused by the test for trailing text.
    long value = std::strtol(text, &end, 10);
    if (errno == ERANGE) {
        // Keeps the error code, since building the message may change errno.
        TmpErrno = ERANGE;
        std::string message = OptionForms(option) + " expects integer instead of '" + text + "'";
        SysError(message.c_str(), kExitUsageError);
    }
    if (*end != '\0') {
        std::string message = OptionForms(option) + " expects integer instead of '" + text + "'";
        Error(message.c_str(), kExitUsageError);
    }
    return static_cast<int>(value);
}

double CLStateGetFloatArg(const OptCell* option, const char* text) {
    errno = 0;
    char* end = nullptr;
    // strtod takes more than plain decimals, so "1e3", "0x10" and "inf" are all accepted.
    double value = std::strtod(text, &end);
    if (errno == ERANGE) {
        TmpErrno = ERANGE;
        std::string message = OptionForms(option) + " expects float instead of '" + text + "'";
        SysError(message.c_str(), kExitUsageError);
    }
    if (*end != '\0') {
        std::string message = OptionForms(option) + " expects float instead of '" + text + "'";
        Error(message.c_str(), kExitUsageError);
    }
    return value;
}

bool CLStateGetBoolArg(const OptCell* option, const char* text) {
    // The match is exact: "True", "yes" and "1" are refused.
    if (std::strcmp(text, "true") == 0) {
        return true;
    }
    if (std::strcmp(text, "false") == 0) {
        return false;
    }
    std::string message =
        OptionForms(option) + " expects 'true' or 'false' instead of '" + text + "'";
    Error(message.c_str(), kExitUsageError);
}

namespace {

/// Writes `text` in lines of at most 74 characters, each indented by four blanks, breaking at
/// line feeds and else at the last blank of the first 74 characters.
void PrintWrapped(FILE* out, const char* text) {
    constexpr std::size_t kWidth = 74;
    const char* rest = text;
    for (;;) {
        std::size_t len = std::strlen(rest);
        if (len < kWidth && std::strchr(rest, '\n') == nullptr) {
            std::fprintf(out, "    %s\n", rest);
            return;
        }
        // A line feed anywhere in the window wins over a later blank, and the first one is used.
        std::size_t window = len < kWidth ? len : kWidth;
        std::size_t cut = window;
        bool at_separator = false;
        for (std::size_t i = 0; i < window; i++) {
            if (rest[i] == '\n') {
                cut = i;
                at_separator = true;
                break;
            }
        }
        if (!at_separator) {
            // Counts one past the tested position, because an unsigned index could not step below
            // 0 to end the loop.
            for (std::size_t i = window; i > 0; i--) {
                if (rest[i - 1] == ' ') {
                    cut = i - 1;
                    at_separator = true;
                    break;
                }
            }
        }
        std::fprintf(out, "    %.*s\n", static_cast<int>(cut), rest);
        if (at_separator) {
            // The separator is dropped, not printed, which also moves past a line feed at the very
            // start. A text ending in its separator stops here without an extra line.
            rest += cut + 1;
            if (*rest == '\0') {
                return;
            }
        } else {
            // A word longer than the window is split after 74 characters and loses none of them.
            rest += cut;
        }
    }
}

}  // namespace

void PrintOption(FILE* out, const OptCell* option) {
    if (option->letter != 0) {
        // No optional argument is shown for the letter, as GetShortOpt cannot read one.
        std::fprintf(out, "   -%c%s\n", option->letter, option->arg_kind == ReqArg ? " <arg>" : "");
    }
    if (option->long_name != nullptr) {
        const char* suffix = option->arg_kind == OptArg   ? "[=<arg>]"
                             : option->arg_kind == ReqArg ? "=<arg>"
                                                          : "";
        std::fprintf(out, "  --%s%s\n", option->long_name, suffix);
    }
    std::string text = option->help_text != nullptr ? option->help_text : "";
    // The sentence joins the help text before wrapping, so both flow as one paragraph; for the
    // name "level" and default "1" it ends in "--level=1."
    if (option->arg_kind == OptArg) {
        text += option->letter != 0
                    ? " The short form or the long form without the optional argument is "
                      "equivalent to --"
                    : " The option without the optional argument is equivalent to --";
        text += option->long_name != nullptr ? option->long_name : "";
        text += "=";
        text += option->default_arg != nullptr ? option->default_arg : "";
        text += ".";
    }
    PrintWrapped(out, text.c_str());
    std::fputs("\n", out);
}

void PrintOptions(FILE* out, const OptCell options[]) {
    for (const OptCell* o = options; o->code != 0; o++) {
        PrintOption(out, o);
    }
}

}  // namespace termtool::lib
