// Console texts, options and timing of the run skeleton.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/base/command_line.h"
#include "checker/base/console.h"
#include "checker/base/options.h"
#include "checker/base/timing.h"
#include "tests/unit/checker_base/skeleton_child.h"

namespace checker::base {
namespace {

using testing::ChildRun;

// HundredthsText rounds to whole seconds before it splits them into fields, so a carry can reach
// the minutes and the hours. For 18709 the steps are 187.09 s, then 187 s, then 3 minutes and 7
// seconds, shown as " 3:07".
TEST(ElapsedTimeText, RoundsToTheSecondAndFormats) {
    struct Case {
        int32_t hundredths;
        const char* text;
    };

    // The rows lie close to the points where the form changes. 59999 is 599.99 s, which rounds to
    // 600 s and so to ten minutes; 359950 is 3599.5 s and becomes a full hour. The last row rounds
    // up to a whole day and must read 24 hours, not start again at zero.
    const Case cases[] = {
        {0, " 0:00"},
        {49, " 0:00"},        // below half a second rounds down
        {50, " 0:01"},        // half a second rounds up
        {5950, " 1:00"},      // 59.5 s carries into the minutes
        {18709, " 3:07"},     // minutes blank-padded, seconds zero-padded
        {59999, "10:00"},     // two-digit minutes need no pad
        {359950, "1.00:00"},  // rounding carries into the hours
        {360000, "1.00:00"},
        {390900, "1.05:09"},  // hours, then two-digit minutes and seconds
        {kHundredthsPerDay - 1, "24.00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hundredths);
        EXPECT_EQ(HundredthsText(c.hundredths), c.text);
    }
}

TEST(ElapsedHundredths, WrapsAtMidnight) {
    struct Case {
        int32_t now, mark, elapsed;
    };

    // Where now is smaller than mark, a day has to be added: 50 - (day - 10) + day gives 60. Equal
    // times must give 0 and not a whole day, so the longest span that can be told is one hundredth
    // less than a day.
    const Case cases[] = {
        {100, 50, 50},
        {0, 0, 0},
        {50, kHundredthsPerDay - 10, 60},  // the run passed midnight
        {0, kHundredthsPerDay - 1, 1},
        {kHundredthsPerDay - 1, 0, kHundredthsPerDay - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " - " + std::to_string(c.mark));
        EXPECT_EQ(ElapsedHundredths(c.now, c.mark), c.elapsed);
    }
}

TEST(Timing, MarkIsATimeOfDayAndPassStartStartsAsProgramStart) {
    InitTiming();
    EXPECT_GE(ProgramStart, 0);
    EXPECT_LT(ProgramStart, kHundredthsPerDay);
    EXPECT_EQ(PassStart, ProgramStart);
    // With one argument the function measures from the mark to the present time. 6000 hundredths
    // are one minute, a bound wide enough for a slow machine.
    EXPECT_LT(ElapsedHundredths(ProgramStart), 6000);
}

TEST(ReadOptions, LettersAnywhereGroupedOrSpread) {
    struct Case {
        std::vector<std::string> args;
        const char* flags;  // a c l p q s as set, "-" for clear
    };

    const Case cases[] = {
        {{}, "------"},
        {{"abc"}, "------"},
        {{"-q", "abc"}, "----q-"},
        {{"abc", "-ca", "-x", "-"}, "ac----"},  // grouped, after the name, unknown ignored
        {{"-a", "abc", "def", "-s"}, "a----s"},
        {{"-acplqs"}, "aclpqs"},
        {{"-p", "-p"}, "---p--"},
        {{"", "-l"}, "--l---"},    // an empty parameter is no option
        {{"x-q"}, "------"},       // only a leading "-" starts options
        {{"-Q", "-A"}, "------"},  // upper case is not an option letter
    };
    for (const Case& c : cases) {
        // The first entry stands for the program name, which is not a parameter, so the rows list
        // just what follows it.
        std::vector<std::string> argv{"verifier"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SetCommandLine(argv);
        // The options are globals that outlive a row. Without this reset, a row that expects a
        // clear flag could see one set by the row before.
        ClearOptions();
        ReadOptions();
        std::string flags = std::string(NoChecker ? "a" : "-") + (CheckerOnly ? "c" : "-") +
                            (LongLines ? "l" : "-") + (ParserOnly ? "p" : "-") +
                            (QuietMode ? "q" : "-") + (StopOnFirstError ? "s" : "-");
        SCOPED_TRACE(argv.size());
        EXPECT_EQ(flags, c.flags);
    }
    ClearOptions();
    SetCommandLine(std::vector<std::string>{});
}

// The entry at index 2 decides, and it must match as a whole: "-p" before the name is refused, and
// so is "-px".
TEST(CheckPOption, SecondParameterOnly) {
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"v", "abc", "-p"}, true},
        {{"v", "abc", "/P"}, true},
        {{"v", "-p", "abc"}, false},
        {{"v", "abc", "-px"}, false},
    };
    for (const auto& [args, expected] : cases) {
        SetCommandLine(args);
        EXPECT_EQ(CheckPOption(), expected) << args[1] << " " << args[2];
    }
    SetCommandLine(std::vector<std::string>{});
}

TEST(Console, BannerAndVersionText) {
    EXPECT_EQ(QovarVersionText(), "Qovar Ver. 7.8.05");
    ChildRun run([] {
        ShowBanner("Verifier");
        std::exit(0);
    });
    EXPECT_EQ(run.Out(), "Verifier, Qovar Ver. 7.8.05 (" + PlatformText() + ")\n");
    // The rest of the platform text depends on the machine, so just its start is fixed here; rfind
    // from position 0 can match nowhere but at the start.
    EXPECT_EQ(PlatformText().rfind("Linux/", 0), 0u);
}

TEST(Console, BoxPadsTheShorterLine) {
    ChildRun run([] {
        ShowMessage("ab", "abcd");
        ShowMessage("abcd", "ab");
        ShowMessage("one", "");
        std::exit(0);
    });
    EXPECT_EQ(run.Out(),
              "\a\a\a\n**** ab   ****\n**** abcd ****\n"
              "\a\a\a\n**** abcd ****\n**** ab   ****\n"
              "\a\a\a\n**** one ****\n");
}

TEST(Console, EmptyParameterListExitsWithTwo) {
    // ShowParamError ends the process itself. If it returned, ChildRun would end the child with
    // 200 and the check for 2 would fail.
    ChildRun run([] { ShowParamError(); });
    EXPECT_EQ(run.ExitCode(), 2);
    EXPECT_EQ(run.Out(), "\a\a\a\n****  Empty Parameter List ? ****\n");
}

TEST(Console, CannotOpenBoxes) {
    struct Case {
        int code;
        const char* out;
    };

    // The box is as wide as its longer line. "Can't open ' x.y '" has 18 characters, so shorter
    // reasons are padded to 18, while the 19 characters of "Too many open files" and "Invalid file
    // access" push one blank into the second line. Codes without a reason text, such as 1, 7 and
    // 101, give a box of one line.
    const Case cases[] = {
        {2, "\a\a\a\n**** File not found     ****\n**** Can't open ' x.y ' ****\n"},
        {3, "\a\a\a\n**** Path not found     ****\n**** Can't open ' x.y ' ****\n"},
        {4, "\a\a\a\n**** Too many open files ****\n**** Can't open ' x.y '  ****\n"},
        {5, "\a\a\a\n**** Disk read error    ****\n**** Can't open ' x.y ' ****\n"},
        {6, "\a\a\a\n**** Disk write error   ****\n**** Can't open ' x.y ' ****\n"},
        {12, "\a\a\a\n**** Invalid file access ****\n**** Can't open ' x.y '  ****\n"},
        {100, "\a\a\a\n**** Disk read error    ****\n**** Can't open ' x.y ' ****\n"},
        {1, "\a\a\a\n**** Can't open ' x.y ' ****\n"},
        {7, "\a\a\a\n**** Can't open ' x.y ' ****\n"},
        {101, "\a\a\a\n**** Can't open ' x.y ' ****\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ChildRun run([&c] { ShowCannotOpen("x.y", c.code); });
        EXPECT_EQ(run.ExitCode(), 1);
        EXPECT_EQ(run.Out(), c.out);
    }
}

TEST(Console, ProgressLineQuietAndFinal) {
    // The steps share one console line and the global flags, so their order matters. Each loud
    // refresh starts with a carriage return and redraws the pass name; the line number is padded
    // to four places, and the error count appears when it is not zero.
    ChildRun run([] {
        InitConsole();
        DrawPass("Parser  ");
        ProgressHook(7, 0);
        ProgressHook(12, 3);
        FinalRefresh = true;
        ProgressHook(12345, 3);  // refresh and final counts; a line above 9999 widens
        FinalRefresh = false;
        QuietMode = true;
        DrawPass("Checker ");
        ProgressHook(8, 0);  // quiet: nothing
        FinalRefresh = true;
        ProgressHook(8, 0);  // quiet final refresh: the counts only
        FinalRefresh = false;
        // Set before quiet mode is switched off, so that the interruption alone has to silence the
        // last call.
        Interrupted = 1;
        QuietMode = false;
        ProgressHook(9, 1);  // interrupted: nothing
        std::exit(0);
    });
    EXPECT_EQ(run.Out(),
              "\nParser  \rParser   [   7]\rParser   [  12 *3]\rParser   [12345 *3] [12345 *3]"
              "\nChecker  [   8]");
}

// The time line must first end the unfinished line holding "x". A count of 0 gives no message, 1
// takes the singular and 12 the plural.
TEST(Console, TimeLineAndErrorCount) {
    ChildRun run([] {
        WriteText("x");
        ShowTimeLine(" 0:05");
        ShowErrorCount(0);
        ShowErrorCount(1);
        ShowErrorCount(12);
        WriteTextOnNewLine("end");
        std::exit(0);
    });
    EXPECT_EQ(run.Out(),
              "x\nTime of qovaring: 0:05\n\n**** 1 error detected\n**** 12 errors detected\nend");
}

}  // namespace
}  // namespace checker::base
