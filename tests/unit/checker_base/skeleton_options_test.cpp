// Option letters of the other programs of the family: their readers, and the resets of their
// flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/base/command_line.h"
#include "checker/base/options.h"

namespace checker::base {
namespace {

// The set flags as their letters, in declaration order ("-" for a clear flag).
std::string Letters(const PassOptionFlags& f) {
    const std::pair<bool, char> flags[] = {{f.P, 'P'},
                                           {f.e, 'e'},
                                           {f.f, 'f'},
                                           {f.p, 'p'},
                                           {f.h, 'h'},
                                           {f.l, 'l'},
                                           {f.q, 'q'},
                                           {f.s, 's'},
                                           {f.v, 'v'}};
    std::string out;
    for (auto [set, letter] : flags)
        out += set ? letter : '-';
    return out;
}

std::string Letters(const ToolOptionFlags& f) {
    const std::pair<bool, char> flags[] = {
        {f.a, 'a'}, {f.l, 'l'}, {f.n, 'n'}, {f.q, 'q'}, {f.s, 's'}};
    std::string out;
    for (auto [set, letter] : flags)
        out += set ? letter : '-';
    return out;
}

std::string CheckerLetters() {
    return std::string(NoChecker ? "a" : "-") + (CheckerOnly ? "c" : "-") +
           (LongLines ? "l" : "-") + (ParserOnly ? "p" : "-") + (QuietMode ? "q" : "-") +
           (StopOnFirstError ? "s" : "-");
}

void SetParams(const std::vector<std::string>& params) {
    std::vector<std::string> argv{"prog"};
    argv.insert(argv.end(), params.begin(), params.end());
    SetCommandLine(argv);
}

struct Case {
    const char* name;
    std::vector<std::string> params;
    const char* pass;  // PassFlags after ReadPassOptions, as Letters gives them
    const char* tool;  // ToolFlags after ReadToolOptions
};

TEST(FamilyOptions, EachReaderTakesOnlyItsOwnLetters) {
    const Case cases[] = {
        {"none", {}, "---------", "-----"},
        // P and p are two letters: a reader that folds case sets both
        {"upper P", {"-P"}, "P--------", "-----"},
        {"lower p", {"-p"}, "---p-----", "-----"},
        // a pass-only letter leaks into the tool flags when the tables are mixed up
        {"grouped and spread", {"art", "-efh", "-x", "-lqsv"}, "-ef-hlqsv", "-l-qs"},
        {"tool letters", {"-a", "-n"}, "---------", "a-n--"},
        {"shared letters", {"-lqs"}, "-----lqs-", "-l-qs"},
        // upper case is no tool letter
        {"upper tool letters", {"-A", "-N", "-L"}, "---------", "-----"},
        // only a leading "-" starts options; an empty parameter is none
        {"not an option", {"x-v", "", "/a", "-"}, "---------", "-----"},
        {"every letter", {"-Pefphlqsvan"}, "Pefphlqsv", "alnqs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParams(c.params);
        SetDefaultOptions();
        ClearOptions();
        ReadPassOptions();
        EXPECT_EQ(Letters(PassFlags), c.pass);
        EXPECT_EQ(Letters(ToolFlags), "-----");  // the pass reader leaves the tool flags alone
        ReadToolOptions();
        EXPECT_EQ(Letters(ToolFlags), c.tool);
        EXPECT_EQ(Letters(PassFlags), c.pass);
        EXPECT_EQ(CheckerLetters(), "------");  // neither reader sets the checker's flags
    }
    SetDefaultOptions();
    SetCommandLine(std::vector<std::string>{});
}

TEST(FamilyOptions, ReadersAddToTheFlagsAndTheResetsClearTheirFamilies) {
    SetDefaultOptions();
    SetParams({"-e"});
    ReadPassOptions();
    ReadToolOptions();
    SetParams({"-v", "-n"});
    ReadPassOptions();  // a second read keeps what the first set
    ReadToolOptions();
    EXPECT_EQ(Letters(PassFlags), "-e------v");
    EXPECT_EQ(Letters(ToolFlags), "--n--");

    ClearPassFlags();  // the pass flags only
    EXPECT_EQ(PassFlags, PassOptionFlags{});
    EXPECT_EQ(Letters(ToolFlags), "--n--");

    ReadPassOptions();
    SetDefaultOptions();  // both families
    EXPECT_EQ(PassFlags, PassOptionFlags{});
    EXPECT_EQ(ToolFlags, ToolOptionFlags{});
    SetCommandLine(std::vector<std::string>{});
}

}  // namespace
}  // namespace checker::base
