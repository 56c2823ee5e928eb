// File-name utilities, the article names from the command line, the open check of files and
// the library environment with its version check.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/base/command_line.h"
#include "checker/base/file_checks.h"
#include "checker/base/library_environment.h"
#include "checker/base/utilities.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_base/skeleton_child.h"

namespace checker::base {
namespace {

using testing::Box;
using testing::ChildRun;

using tests::support::WriteFile;

// Checks the file-name and string helpers, the article and environment names taken from the
// command line, the file checks, and the library directory with its version check. Functions that
// just return a value are compared with tables in this process. Calls that can end the program run
// in a ChildRun, whose exit code and console output are compared instead. The command line is
// module-level state, so a test that sets it here empties it again before it ends.
TEST(SplitFileName, DirectoryNameAndExtension) {
    struct Case {
        const char* name;
        const char* dir;
        const char* file;
        const char* ext;
    };

    const Case cases[] = {
        {"abc", "", "abc", ""},
        {"dir/abc.txt", "dir/", "abc.txt", ".txt"},
        {"x.y/z", "x.y/", "z", ""},          // a dot in the directory is no extension
        {"a.b.qov", "", "a.b.qov", ".qov"},  // the last dot counts
        {"a\\b.c", "a\\", "b.c", ".c"},
        {"c:abc.d", "c:", "abc.d", ".d"},
        {"/lib/q/", "/lib/q/", "", ""},
        {"abc.", "", "abc.", "."},
        {".qov", "", ".qov", ".qov"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileNameParts p = SplitFileName(c.name);
        EXPECT_EQ(p.Dir, c.dir);
        EXPECT_EQ(p.Name, c.file);
        EXPECT_EQ(p.Ext, c.ext);
        EXPECT_EQ(ExtractPath(c.name), c.dir);
        EXPECT_EQ(ExtractBareName(c.name), c.file);
        EXPECT_EQ(ExtractExt(c.name), c.ext);
    }
    EXPECT_EQ(ChangeFileExt("dir/abc.txt", ".err"), "dir/abc.err");
    // The dot in the directory is not taken for an extension, so ".err" is appended to "z" and
    // "x.y/" stays whole.
    EXPECT_EQ(ChangeFileExt("x.y/z", ".err"), "x.y/z.err");
}

TEST(Strings, TrimCaseAndNumbers) {
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");  // blanks only
    // Only ASCII letters change case; a byte above 127 such as \xe4 comes back as it was.
    EXPECT_EQ(UpperCase("abc_Z9\xe4"), "ABC_Z9\xe4");
    EXPECT_EQ(LowerCase("ABC_z9\xc4"), "abc_z9\xc4");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(0), "0");
    std::string s = "abc";
    // The width is exact in both directions: three characters padded to 5 gain two blanks, and the
    // same string set to 2 is cut to "ab".
    PadToWidth(s, 5);
    EXPECT_EQ(s, "abc  ");
    PadToWidth(s, 2);
    EXPECT_EQ(s, "ab");
}

TEST(IsArticleFileName, LettersDigitsAndUnderscore) {
    // The rule concerns only the characters present, so an empty name passes; a caller that needs
    // a name has to test for that itself.
    EXPECT_TRUE(IsArticleFileName(""));
    EXPECT_TRUE(IsArticleFileName("Abc_09z"));
    for (const char* bad : {"a.b", "a-b", "a b", "a/b", "\xe4"}) {
        EXPECT_FALSE(IsArticleFileName(bad)) << bad;
    }
}

// The first parameter without a leading "-" is the article and the second is the environment;
// later ones are ignored. The article's extension is split off, with ".qov" as the default, while
// a separately given environment name keeps its own, as "env/def.x" does.
TEST(ArticleNames, FromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        const char *name, *ext, *bare, *id, *env;
    };

    const Case cases[] = {
        {{"abc"}, "abc", ".qov", "abc", "ABC", "abc"},
        {{"dir/abc.txt"}, "dir/abc", ".txt", "abc", "ABC", "dir/abc"},
        {{"-q", "abc", "-s"}, "abc", ".qov", "abc", "ABC", "abc"},
        {{"abc", "def"}, "abc", ".qov", "abc", "ABC", "def"},
        {{"abc", "-p", "env/def.x", "ghi"}, "abc", ".qov", "abc", "ABC", "env/def.x"},
        {{"x.y/Ab_1"}, "x.y/Ab_1", ".qov", "Ab_1", "AB_1", "x.y/Ab_1"},
        {{"-q"}, "", "", "", "", ""},
        {{}, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Element 0 is the program's name, so the parameters under test start at index 1.
        std::vector<std::string> argv{"verifier"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SetCommandLine(argv);
        GetArticleName();
        // Read after the article because, with no second name, the environment is the article's
        // name without its extension: "dir/abc.txt" gives "dir/abc".
        GetEnvironName();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArticleName, c.name);
        EXPECT_EQ(ArticleExt, c.ext);
        EXPECT_EQ(ArticleBareName, c.bare);
        EXPECT_EQ(ArticleID, c.id);
        EXPECT_EQ(EnvName, c.env);
    }
    SetCommandLine(std::vector<std::string>{});
    InitArticleNames();
}

// The directory and the last extension are removed before the check: "a.b.qov" leaves "a.b", whose
// remaining dot is refused, and "dir/a-b" fails on the hyphen, not on the slash.
TEST(ArticleNames, BareNameWithOtherCharactersStops) {
    for (const char* arg : {"a.b.qov", "dir/a-b", "a b"}) {
        SCOPED_TRACE(arg);
        ChildRun run([arg] {
            SetCommandLine(std::vector<std::string>{"verifier", arg});
            GetArticleName();
            // Reached only if the name is accepted, which then shows as exit code 0 instead of the
            // expected 1.
            std::exit(0);
        });
        EXPECT_EQ(run.ExitCode(), 1);
        EXPECT_EQ(run.Out(), Box("Only letters, numbers and _ allowed in Qovar file names"));
    }
}

TEST(CheckFileCanOpen, PresentMissingAndRefused) {
    struct Case {
        const char* what;
        std::string name;
        // 200 is expected where the call returns normally, 1 where it stops the run with a box.
        int exitCode;
        std::string out;
    };

    // The setup below creates a file named by the first 255 of these 300 letters, so a check that
    // cut the name would find that file and return.
    std::string longName(300, 'a');
    const Case cases[] = {
        {"present", "here.qov", 200, ""},
        {"empty name", "", 1, Box("Can't open ' .qov '")},
        {"missing", "abc.qov", 1, Box("File not found", "Can't open ' abc.qov '")},
        {"missing directory",
         "nodir/abc.qov",
         1,
         Box("Path not found", "Can't open ' nodir/abc.qov '")},
        {"a directory", "adir", 1, Box("Invalid file access", "Can't open ' adir '")},
        // Refused whole, never cut to 255 characters (which would name another file).
        {"too long", longName, 1, Box("Invalid file access", "Can't open ' " + longName + " '")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run([&c] { CheckFileCanOpen(c.name); },
                     [&longName] {
                         WriteFile("here.qov", "");
                         WriteFile(longName.substr(0, 255), "");
                         ::mkdir("adir", 0755);
                     });
        EXPECT_EQ(run.ExitCode(), c.exitCode);
        EXPECT_EQ(run.Out(), c.out);
    }
}

TEST(Files, ExistsAgeDeleteRename) {
    ChildRun run([] {
        WriteFile("a.txt", "a");
        WriteFile("b.txt", "b");
        // The operands run from left to right and build on each other: the rename replaces the
        // existing b.txt and uses up a.txt, the first delete removes b.txt, and the second must
        // then fail. A directory does not count as an existing file.
        bool ok = FileExists("a.txt") && !FileExists("none") && !FileExists(".") &&
                  FileAge("a.txt") > 0 && FileAge("none") == -1 &&
                  RenameFileOver("a.txt", "b.txt") && !FileExists("a.txt") && DeleteFile("b.txt") &&
                  !FileExists("b.txt") && !DeleteFile("b.txt");
        std::exit(ok ? 0 : 1);
    });
    EXPECT_EQ(run.ExitCode(), 0);
}

TEST(Files, ParameterWithDefaultExtensionAndEnvFileCheck) {
    SetCommandLine(std::vector<std::string>{"verifier", "abc", "d.x"});
    EXPECT_EQ(FileArgWithExt(1, ".qov"), "abc.qov");
    EXPECT_EQ(FileArgWithExt(2, ".qov"), "d.x");
    // An index past the last parameter gives an empty string, not a bare ".qov".
    EXPECT_EQ(FileArgWithExt(3, ".qov"), "");
    SetCommandLine(std::vector<std::string>{});
    // "present;" is printed between the two checks, so the output shows that the first returned
    // and the second stopped the run.
    ChildRun run(
        [] {
            EnvName = "env";
            CheckEnvFilePresent(".dct");
            std::fputs("present;", stdout);
            CheckEnvFilePresent(".frm");
        },
        [] { WriteFile("env.dct", ""); });
    EXPECT_EQ(run.ExitCode(), 1);
    EXPECT_EQ(run.Out(), "present;" + Box("Can't open ' env.frm '"));
}

TEST(LibDir, FromQovfilesOrTheProgramDirectory) {
    EXPECT_EQ(LibDirFrom("/lib/q", "/prog/"), "/lib/q/");  // slash added
    EXPECT_EQ(LibDirFrom("/lib/q/", "/prog/"), "/lib/q/");
    EXPECT_EQ(LibDirFrom("rel", "/prog/"), "rel/");
    EXPECT_EQ(LibDirFrom("", "/prog/"), "/prog/");  // QOVFILES empty or unset
    // The closing slash is added even when both sources are empty.
    EXPECT_EQ(LibDirFrom("", ""), "/");
}

TEST(ProgramDir, IsTheDirectoryOfTheResolvedExecutable) {
    std::string dir = FindProgramDir();
    // An assertion, because front() and back() must not be called on an empty string.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');

    struct stat self {
    }, viaDir{};

    // stat follows this link to the running binary, so equal inode numbers show that the directory
    // holds this very program. The test binary must therefore be named checker_base_tests.
    ASSERT_EQ(::stat("/proc/self/exe", &self), 0);
    ASSERT_EQ(::stat((dir + "checker_base_tests").c_str(), &viaDir), 0);
    EXPECT_EQ(self.st_ino, viaDir.st_ino);
}

// Text that is not wholly a number, or is too large for an int, gives 0, so the result cannot tell
// a written 0 from an unreadable value.
TEST(QaxIni, NumbersAfterTheKeys) {
    struct Case {
        const char* text;
        int value;
    };

    const Case cases[] = {
        {"7", 7},
        {"  7", 7},  // leading blanks allowed
        {"7  ", 7},
        {"7\r", 7},  // trailing blanks and a CR from another system
        {"12 \r", 12},
        {"-3", -3},
        {"", 0},
        {"x", 0},
        {"7x", 0},  // not a number as a whole
        {"7 8", 0},
        {"99999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadQaxNumber(c.text), c.value);
    }
}

TEST(QaxIni, KeysAnywhereInALineLaterLinesOverride) {
    QaxVersion v = ParseQaxIni("[qax]\nQovarReleaseNbr=7\nQovarVersionNbr=9\n");
    EXPECT_EQ(v.Release, 7);
    EXPECT_EQ(v.Version, 9);
    EXPECT_EQ(v.Variant, -1);  // missing key
    v = ParseQaxIni(
        "QovarReleaseNbr=6\r\n  x QovarReleaseNbr=7\r\nQovarVersionNbr=8\r\nQovarVariantNbr=x\r\n");
    EXPECT_EQ(v.Release, 7);
    EXPECT_EQ(v.Version, 8);
    // A key with an unreadable value gives 0, unlike the missing key above, which stays at -1.
    EXPECT_EQ(v.Variant, 0);
}

// Release and version must agree but the variant need not: 7.8.1 passes against 7.8.5.
TEST(CheckQaxVersion, PassesOrStopsWithTheTwoLineBox) {
    struct Case {
        const char* what;
        const char* ini;  // nullptr: no qax.ini
        int exitCode;
        std::string out;
    };

    const Case cases[] = {
        {"matching", "QovarReleaseNbr=7\nQovarVersionNbr=8\nQovarVariantNbr=1\n", 200, ""},
        {"version 9",
         "QovarReleaseNbr=7\nQovarVersionNbr=9\n",
         1,
         Box("Qovar System ver. 7.8.5 is incompatible with the QAX version imported (7.9.-1)",
             "Please check lib/qax.ini")},
        {"empty",
         "",
         1,
         Box("Qovar System ver. 7.8.5 is incompatible with the QAX version imported (-1.-1.-1)",
             "Please check lib/qax.ini")},
        {"missing", nullptr, 1, Box("File not found", "Can't open ' lib/qax.ini '")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run(
            [] {
                // The file name is appended directly, so the directory needs its closing slash.
                LibDir = "lib/";
                CheckQaxVersion();
            },
            [&c] {
                ::mkdir("lib", 0755);
                // An empty file is still opened and read, leaving all three numbers at -1, whereas
                // a missing one stops the run earlier with a different box.
                if (c.ini != nullptr)
                    WriteFile("lib/qax.ini", c.ini);
            });
        EXPECT_EQ(run.ExitCode(), c.exitCode);
        EXPECT_EQ(run.Out(), c.out);
    }
}

}  // namespace
}  // namespace checker::base
