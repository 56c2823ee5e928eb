// Command-line walker tests: the option walk over argument vectors, its fatal messages
// (status 3), the option-argument conversions and the help output.
#include "termtool/lib/cl_state.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scan_test_util.h"
#include "tests/support/file_text.h"

namespace {

using namespace termtool::lib;
using scan_test::RunChild;

// Each row gives a code, a letter, a long name, the argument kind, the default argument and the
// help text; a 0 letter or a null long name means that form does not exist. The table is passed
// without a length, so the all-zero row has to stay last. ArgumentConversions picks rows by
// position (0, 2 and 5), so inserting or reordering rows changes the option names its messages
// expect.
const OptCell kOptions[] = {
    {1, 'a', nullptr, NoArg, nullptr, "a"},
    {2, 'b', nullptr, NoArg, nullptr, "b"},
    {3, 'o', "output-file", ReqArg, nullptr, "output"},
    {4, 'v', "verbose", OptArg, "1", "verbose"},
    {5, 'h', "help", NoArg, nullptr, "help"},
    {6, 0, "long-only", NoArg, nullptr, "long only"},
    {0, 0, nullptr, NoArg, nullptr, nullptr},
};

// What one walk leaves behind, copied into strings so that it stays valid once the state and the
// argument vector are gone.
struct Walk {
    std::vector<std::string> options;  // "<code>" or "<code>=<arg>"
    std::vector<std::string> rest;     // the ordinary arguments left
    // The walker's own counter, kept apart from rest.size() so that the test can compare the two.
    int count = 0;
};

/// Runs the whole walk over `words` (the program name is added in front).
Walk RunWalk(const std::vector<std::string>& words) {
    // Must be complete before any pointer into it is taken: a later insertion could reallocate the
    // vector and leave argv dangling.
    std::vector<std::string> storage = {"prog"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // By reference, since data() of a loop copy would dangle after each turn.
    for (std::string& w : storage) {
        argv.push_back(w.data());
    }
    // The closing null follows the argv convention and is not part of the count passed below,
    // which is storage.size().
    argv.push_back(nullptr);
    CLState* state = CLStateAlloc(static_cast<int>(storage.size()), argv.data());
    Walk walk;
    char* arg = nullptr;
    while (const OptCell* option = CLStateGetOpt(state, &arg, kOptions)) {
        std::string entry = std::to_string(option->code);
        // A null arg means the option carries none, so the walker has to clear it between options:
        // "-va" must give "4=1" and then plain "1", not "1=1".
        if (arg != nullptr) {
            entry += '=';
            entry += arg;
        }
        walk.options.push_back(entry);
    }
    // Runs to the null entry instead of to count, so the array's terminator is exercised and a
    // wrong count cannot hide here.
    for (int i = 0; state->args[i] != nullptr; i++) {
        walk.rest.emplace_back(state->args[i]);
    }
    // Read before CLStateFree, after which the state may not be touched.
    walk.count = state->count;
    CLStateFree(state);
    return walk;
}

using Words = std::vector<std::string>;

TEST(ClState, OptionWalk) {
    struct Case {
        const char* name;
        Words words;
        Words options;
        Words rest;
    };

    // In {"x", "-ofile", "y"} the walk returns code 3 with "file", recorded as "3=file", and
    // leaves x and y with a count of 2. In {"-o", "-a"} the second word is consumed as the
    // argument of -o, so code 1 is never returned. In "-va" the letter after v is the next option,
    // not v's argument, so v falls back to its default "1".
    const Case cases[] = {
        {"grouped letters return one option each", {"-ab"}, {"1", "2"}, {}},
        {"argument glued to its letter", {"x", "-ofile", "y"}, {"3=file"}, {"x", "y"}},
        {"argument in the next word, both removed", {"-o", "file", "z"}, {"3=file"}, {"z"}},
        {"argument of a required option may start with a hyphen", {"-o", "-a"}, {"3=-a"}, {}},
        {"long option with its argument", {"--output-file=out.txt"}, {"3=out.txt"}, {}},
        {"optional argument given", {"--verbose=3"}, {"4=3"}, {}},
        {"optional argument defaulted, long", {"--verbose"}, {"4=1"}, {}},
        {"optional argument defaulted, short, inside a group", {"-va"}, {"4=1", "1"}, {}},
        {"long-only option", {"--long-only"}, {"6"}, {}},
        {"ordinary arguments keep their order",
         {"in1", "-a", "in2", "-b", "in3"},
         {"1", "2"},
         {"in1", "in2", "in3"}},
        {"-- ends the options and is removed",
         {"x", "--", "-b", "--help", "y"},
         {},
         {"x", "-b", "--help", "y"}},
        {"a lone hyphen is an ordinary argument", {"-", "-a"}, {"1"}, {"-"}},
        {"empty word is ordinary", {"", "-b"}, {"2"}, {""}},
        {"no arguments", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk walk = RunWalk(c.words);
        EXPECT_EQ(walk.options, c.options);
        EXPECT_EQ(walk.rest, c.rest);
        EXPECT_EQ(walk.count, static_cast<int>(c.rest.size()));
    }
}

// A bad option ends the process with status 3, so each walk runs in a child and its printed codes
// show how far it came.
TEST(ClState, OptionErrors) {
    struct Case {
        const char* name;
        Words words;
        std::string out;  // options returned before the error
        std::string err;
    };

    // The walker reports an error only when it reaches the faulty option: "-abz" yields 1 and 2
    // before z fails, and "-ao" yields 1 before o is refused inside a group. A long name must
    // match in full, so "--out=1" is unknown although "output-file" begins with "out".
    const Case cases[] = {
        {"aggregated option with argument",
         {"-ao", "x"},
         "1\n",
         "ondrik: -ao: POSIX forbids the aggregation of options which take arguments (but you "
         "probably only forgot the second hyphen for a long GNU-style option)\n"},
        {"long required option without =",
         {"--output-file", "x"},
         "",
         "ondrik: --output-file requires an argument!\n"},
        {"long option without argument given one",
         {"--help=yes"},
         "",
         "ondrik: --help=yes does not accept an argument!\n"},
        {"unknown long option",
         {"--nope=1"},
         "",
         "ondrik: Unknown Option: --nope=1 (Use -h for a list of valid options)\n"},
        {"long name prefix does not match",
         {"--out=1"},
         "",
         "ondrik: Unknown Option: --out=1 (Use -h for a list of valid options)\n"},
        {"unknown letter after valid ones",
         {"-abz"},
         "1\n2\n",
         "ondrik: Unknown Option: -z (processing -abz) (Use -h for a list of valid options)\n"},
        {"required argument missing at the end",
         {"x", "-o"},
         "",
         "ondrik: -o requires an argument\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild([&] {
            std::vector<std::string> storage = {"prog"};
            storage.insert(storage.end(), c.words.begin(), c.words.end());
            std::vector<char*> argv;
            for (std::string& w : storage) {
                argv.push_back(w.data());
            }
            argv.push_back(nullptr);
            CLState* state = CLStateAlloc(static_cast<int>(storage.size()), argv.data());
            char* arg = nullptr;
            while (const OptCell* option = CLStateGetOpt(state, &arg, kOptions)) {
                std::printf("%d\n", option->code);
                // Flushed after every option, so that the codes are out before the next call can
                // end the process.
                std::fflush(stdout);
            }
            CLStateFree(state);
        });
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

// Starts from a vector with only the program name, which is not counted, and appends five words to
// force the argument array beyond its initial contents.
TEST(ClState, InsertArgGrowsTheArray) {
    char prog[] = "prog";
    char* argv[] = {prog, nullptr};
    CLState* state = CLStateAlloc(1, argv);
    EXPECT_EQ(state->count, 0);
    // The state is given pointers into these strings, so they have to outlive its last use.
    std::vector<std::string> words = {"-a", "one", "two", "three", "four"};
    for (std::string& w : words) {
        CLStateInsertArg(state, w.data());
    }
    EXPECT_EQ(state->count, 5);
    char* arg = nullptr;
    const OptCell* option = CLStateGetOpt(state, &arg, kOptions);
    // Fatal on failure, because the next line dereferences the option.
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->code, 1);
    // The second call finds no further option; the walk has taken "-a" out, which brings the count
    // from 5 to 4 and moves "one" to index 0.
    EXPECT_EQ(CLStateGetOpt(state, &arg, kOptions), nullptr);
    ASSERT_EQ(state->count, 4);
    EXPECT_STREQ(state->args[0], "one");
    EXPECT_STREQ(state->args[3], "four");
    // The null terminator must survive both the growth and the removal, since callers such as
    // RunWalk loop until they meet it.
    EXPECT_EQ(state->args[4], nullptr);
    CLStateFree(state);
}

TEST(ClState, ArgumentConversions) {
    // One option with both forms and one with only a long form, because the error messages name an
    // option by the forms it has: "-o or --output-file" against "--long-only".
    const OptCell& both = kOptions[2];       // -o / --output-file
    const OptCell& long_only = kOptions[5];  // --long-only
    EXPECT_EQ(CLStateGetIntArg(&both, "42"), 42);
    EXPECT_EQ(CLStateGetIntArg(&both, "-7"), -7);
    EXPECT_EQ(CLStateGetIntArg(&both, ""), 0);
    EXPECT_DOUBLE_EQ(CLStateGetFloatArg(&both, "2.5"), 2.5);
    EXPECT_TRUE(CLStateGetBoolArg(&both, "true"));
    EXPECT_FALSE(CLStateGetBoolArg(&both, "false"));

    // The system text comes from strerror instead of a literal, as its wording depends on the
    // platform. Only out-of-range values add this second line; malformed ones do not.
    std::string range = std::string("ondrik: ") + std::strerror(ERANGE) + "\n";

    struct Case {
        const char* name;
        // Wrapped in a callable so that the failing conversion runs inside the child, not while
        // the table is built.
        std::function<void()> call;
        std::string err;
    };

    // 99999999999999999999 exceeds even a 64-bit integer (about 9.2e18) and 1e999 exceeds a double
    // (about 1.8e308), so both are well formed but out of range.
    const Case cases[] = {
        {"integer with trailing letter",
         [&] { CLStateGetIntArg(&both, "12a"); },
         "ondrik: -o or --output-file expects integer instead of '12a'\n"},
        {"integer out of range adds the system text",
         [&] { CLStateGetIntArg(&long_only, "99999999999999999999"); },
         "ondrik: --long-only expects integer instead of '99999999999999999999'\n" + range},
        {"float with trailing text",
         [&] { CLStateGetFloatArg(&kOptions[0], "1.5x"); },
         "ondrik: -a expects float instead of '1.5x'\n"},
        {"float out of range",
         [&] { CLStateGetFloatArg(&both, "1e999"); },
         "ondrik: -o or --output-file expects float instead of '1e999'\n" + range},
        {"bool other than true/false",
         [&] { CLStateGetBoolArg(&both, "TRUE"); },
         "ondrik: -o or --output-file expects 'true' or 'false' instead of 'TRUE'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild(c.call);
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(ClState, PrintOptionsGolden) {
    // 74 characters whose last is the blank that ends the line: nothing follows it.
    const std::string blank_at_end = std::string(73, 'a') + " ";
    // Text is wrapped at 74 characters after a four-blank indent. For -s, 69 characters end at
    // "blank"; adding " before" would make 76, so the line breaks there. The -w word has 77
    // characters and no blank, so it is cut after 74 and "xyz" follows. The -x row points into
    // blank_at_end, which must outlive the table.
    const OptCell help[] = {
        {1, 'h', "help", NoArg, nullptr, "Print a short description of program usage and options."},
        {2, 'v', "verbose", OptArg, "1", "Verbose comments on the progress of the program."},
        {3, 'o', "output-file", ReqArg, nullptr, "Redirect output into the named file."},
        {4, 0, "level", OptArg, "x", "Long only."},
        {5,
         's',
         nullptr,
         NoArg,
         nullptr,
         "Split this description of exactly eighty characters at the last blank before 74!"},
        {6, 'n', nullptr, ReqArg, nullptr, "line one\nline two"},
        {7, 'e', nullptr, NoArg, nullptr, ""},
        {8,
         'w',
         nullptr,
         NoArg,
         nullptr,
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvxyz"},
        {9, 'x', nullptr, NoArg, nullptr, blank_at_end.c_str()},
        {0, 0, nullptr, NoArg, nullptr, nullptr},
    };
    std::string printed = tests::support::CaptureText([&](FILE* out) { PrintOptions(out, help); });
    // The sentence about a default is wrapped together with the description, and its wording
    // depends on whether a short form exists (-v against --level). An empty description still
    // prints its indented line. The -x text loses its final blank and causes no extra empty line.
    EXPECT_EQ(printed,
              std::string(
                  "   -h\n"
                  "  --help\n"
                  "    Print a short description of program usage and options.\n"
                  "\n"
                  "   -v\n"
                  "  --verbose[=<arg>]\n"
                  "    Verbose comments on the progress of the program. The short form or the\n"
                  "    long form without the optional argument is equivalent to --verbose=1.\n"
                  "\n"
                  "   -o <arg>\n"
                  "  --output-file=<arg>\n"
                  "    Redirect output into the named file.\n"
                  "\n"
                  "  --level[=<arg>]\n"
                  "    Long only. The option without the optional argument is equivalent to\n"
                  "    --level=x.\n"
                  "\n"
                  "   -s\n"
                  "    Split this description of exactly eighty characters at the last blank\n"
                  "    before 74!\n"
                  "\n"
                  "   -n <arg>\n"
                  "    line one\n"
                  "    line two\n"
                  "\n"
                  "   -e\n"
                  "    \n"
                  "\n"
                  "   -w\n"
                  "    abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuv\n"
                  "    xyz\n"
                  "\n"
                  "   -x\n") +
                  "    " + std::string(73, 'a') + "\n\n");
}

}  // namespace
