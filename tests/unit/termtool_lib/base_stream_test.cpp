// Input streams (characters, positions, look-ahead, stacking), output files, the TPTP
// directory, whole-file operations and file names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/file_names.h"
#include "termtool/lib/output.h"
#include "termtool/lib/stream.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace termtool::lib {
namespace {

using tests::support::ReadFile;
using tests::support::RunChild;

struct Pos {
    int c;
    long line;
    long column;
    bool operator==(const Pos&) const = default;
};

std::vector<Pos> readAll(Stream* s, int extra_after_end) {
    std::vector<Pos> seen;
    int ends = 0;
    for (;;) {
        seen.push_back({StreamCurrChar(s), StreamCurrLine(s), StreamCurrColumn(s)});
        if (StreamCurrChar(s) == -1 && ++ends > extra_after_end) {
            break;
        }
        StreamNextChar(s);
    }
    return seen;
}

// A file with the given contents in a scratch directory of its own, removed at the end of the
// scope (with whatever the test wrote next to it).
class TempFile {
public:
    explicit TempFile(const std::string& contents) : m_path(m_dir.WriteFile("file", contents)) {}

    const char* path() const { return m_path.c_str(); }

private:
    tests::support::TempDir m_dir{"ttbase_stream"};
    std::string m_path;
};

TEST(BaseStream, TextStreamCharactersAndPositions) {
    const char text[] = "ab\ncd\0x";  // the zero character ends the text
    Stream* s = CreateStream(StreamTypeUserString, text, true);
    std::vector<Pos> expected = {
        {'a', 1, 1},
        {'b', 1, 2},
        {'\n', 1, 3},
        {'c', 2, 1},
        {'d', 2, 2},
        {-1, 2, 3},
        {-1, 2, 4},
        {-1, 2, 5},  // -1 again and again after the end
    };
    EXPECT_EQ(readAll(s, 2), expected);
    EXPECT_EQ(s->at_end, 1);
    EXPECT_STREQ(StreamName(s), "ab\ncd");
    DestroyStream(s);

    Stream* empty = CreateStream(StreamTypeInternalString, "", true);
    EXPECT_EQ(readAll(empty, 0), (std::vector<Pos>{{-1, 1, 1}}));
    DestroyStream(empty);
}

TEST(BaseStream, LookAheadRingOverLongInput) {
    std::string text;
    for (int i = 0; i < 500; i++) {
        text += static_cast<char>('!' + i % 90);
        if (i % 37 == 36) {
            text += '\n';
        }
    }
    Stream* s = CreateStream(StreamTypeOptionString, text.c_str(), true);
    for (std::size_t pos = 0; pos <= text.size(); pos++) {
        for (int k = 0; k < kMaxLookahead; k++) {
            std::size_t at = pos + static_cast<std::size_t>(k);
            int expected = at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
            ASSERT_EQ(StreamLookChar(s, k), expected) << pos << "+" << k;
        }
        StreamNextChar(s);
    }
    DestroyStream(s);
}

TEST(BaseStream, FileStreamMatchesTextStream) {
    std::string contents = "fof(a,axiom,p).\n% comment\n\ncnf(b,axiom,q).";
    TempFile file(contents);
    Stream* from_file = CreateStream(StreamTypeFile, file.path(), true);
    ASSERT_NE(from_file, nullptr);
    EXPECT_STREQ(StreamName(from_file), file.path());
    Stream* from_text = CreateStream(StreamTypeUserString, contents.c_str(), true);
    EXPECT_EQ(readAll(from_file, 3), readAll(from_text, 3));
    DestroyStream(from_file);
    DestroyStream(from_text);

    // A missing file without fail: none, and the caller goes on.
    EXPECT_EQ(CreateStream(StreamTypeFile, "/nonexistent_ttbase/f.p", false), nullptr);
}

TEST(BaseStream, StandardInputStreams) {
    // "-" and none read standard input under the name "<stdin>"; it is never closed.
    tests::support::ChildOptions options;
    options.input = "x\ny";
    auto result = RunChild(
        [] {
            for (const char* name : {"-", static_cast<const char*>(nullptr)}) {
                Stream* in = CreateStream(StreamTypeFile, name, true);
                std::printf("%s %d", StreamName(in), in->file == stdin);
                for (std::vector<Pos> seen = readAll(in, 0); const Pos& p : seen) {
                    std::printf(" %d:%ld:%ld", p.c, p.line, p.column);
                }
                std::printf("\n");
                DestroyStream(in);
            }
            std::printf("%d\n", ::fileno(stdin) == 0 && std::ferror(stdin) == 0);
        },
        options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "<stdin> 1 120:1:1 10:1:2 121:2:1 -1:2:2\n<stdin> 1 -1:1:1\n1\n");
    EXPECT_EQ(result.err, "");
}

TEST(BaseStream, LongStandardInputMatchesTextStream) {
    // Standard input of more than one buffer: at every step the character, its position and the
    // whole look-ahead equal those of a text stream over the same text, also where the
    // characters ahead move to the front of the full buffer.
    std::string text;
    for (int i = 0; text.size() < 3 * kStreamFileBuffer / 2; i++) {
        text += "fof(ax_" + std::to_string(i) + ", axiom, p(" + std::string(i % 75, 'x') + ")).\n";
    }
    tests::support::ChildOptions options;
    options.input = text;
    auto result = RunChild(
        [&text] {
            Stream* in = CreateStream(StreamTypeFile, "-", true);
            Stream* expected = CreateStream(StreamTypeUserString, text.c_str(), true);
            for (std::size_t at = 0; at <= text.size() + 1; at++) {
                bool same = StreamCurrLine(in) == StreamCurrLine(expected) &&
                            StreamCurrColumn(in) == StreamCurrColumn(expected);
                for (int k = 0; k < kMaxLookahead; k++) {
                    same = same && StreamLookChar(in, k) == StreamLookChar(expected, k);
                }
                if (!same) {
                    std::printf("differs at %zu\n", at);
                    return;
                }
                StreamNextChar(in);
                StreamNextChar(expected);
            }
            std::printf("same\n");
            DestroyStream(in);
            DestroyStream(expected);
        },
        options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "same\n");
}

TEST(BaseStream, VerboseMessagesOfFileStreams) {
    TempFile file("x");

    struct Case {
        int verbose;
        const char* name;
        bool fail;
        std::string err;
    };

    const std::string f = file.path();
    const std::vector<Case> cases = {
        {1,
         file.path(),
         true,
         "ondrik: Input file is " + f + "\nondrik: Opened " + f + "\nondrik: Closing " + f + "\n"},
        {2,
         file.path(),
         true,
         "ondrik: Trying file " + f + "\nondrik: Input file is " + f + "\nondrik: Opened " + f +
             "\nondrik: Closing " + f + "\n"},
        // Opened without fail: no "Input file is".
        {1, file.path(), false, "ondrik: Opened " + f + "\nondrik: Closing " + f + "\n"},
        // A missing file without fail is silent, except "Trying file" at level 2.
        {1, "/nonexistent_ttbase/g", false, ""},
        {2, "/nonexistent_ttbase/g", false, "ondrik: Trying file /nonexistent_ttbase/g\n"},
        // Standard input does not go through InputOpen: no "Input is coming from <stdin>".
        {1, nullptr, true, "ondrik: Opened <stdin>\nondrik: Closing <stdin>\n"},
        {2, "-", false, "ondrik: Opened <stdin>\nondrik: Closing <stdin>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.verbose) + (c.name ? c.name : "stdin"));
        auto result = RunChild([&c] {
            InitError("ondrik");
            Verbose = c.verbose;
            DestroyStream(CreateStream(StreamTypeFile, c.name, c.fail));
        });
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(BaseStream, InputThatCannotBeReadEndsWithStatus4) {
    // A failing read ends the program instead of passing for the end of the input, which
    // would make a cut-off file look complete. /proc/self/mem opens, but its first page cannot
    // be read; standard input open for writing only cannot be read; a directory opens and is
    // refused as a file that cannot be opened.
    tests::support::TempDir dir{"ttbase_stream_unreadable"};
    const std::string sub = dir.Path("sub");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);

    struct Case {
        std::string name;
        bool write_only_stdin;
        std::string err;
    };

    std::vector<Case> cases = {
        {"-",
         true,
         std::string("ondrik: Cannot read file <stdin>\nondrik: ") + std::strerror(EBADF) + "\n"},
        {sub,
         false,
         "ondrik: Cannot open file " + sub + " for reading\nondrik: " + std::strerror(EISDIR) +
             "\n"},
    };
    if (::access("/proc/self/mem", R_OK) == 0) {
        cases.push_back({"/proc/self/mem",
                         false,
                         std::string("ondrik: Cannot read file /proc/self/mem\nondrik: ") +
                             std::strerror(EIO) + "\n"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild([&c] {
            InitError("ondrik");
            if (c.write_only_stdin) {
                int fd = ::open("/dev/null", O_WRONLY);
                ::dup2(fd, 0);
                std::clearerr(stdin);
            }
            Stream* in = CreateStream(StreamTypeFile, c.name.c_str(), true);
            while (StreamCurrChar(in) != -1) {
                StreamNextChar(in);
            }
            std::printf("read to the end\n");
        });
        EXPECT_EQ(result.status, 4);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(BaseStream, StackedInputs) {
    Stream* top = nullptr;
    ASSERT_NE(OpenStackedInput(top, StreamTypeUserString, "outer", true), nullptr);
    Stream* outer = top;
    EXPECT_EQ(OpenStackedInput(top, StreamTypeFile, "/nonexistent_ttbase/h", false), nullptr);
    EXPECT_EQ(top, outer);  // a failed open leaves the stack alone
    ASSERT_NE(OpenStackedInput(top, StreamTypeUserString, "inner", true), nullptr);
    EXPECT_EQ(top->below, outer);
    EXPECT_STREQ(StreamName(top), "inner");
    CloseStackedInput(top);
    EXPECT_EQ(top, outer);
    EXPECT_EQ(StreamCurrChar(top), 'o');
    CloseStackedInput(top);
    EXPECT_EQ(top, nullptr);
}

TEST(BaseStream, FileNameTable) {
    struct Case {
        const char* name;
        const char* dir;
        const char* base;
    };

    const Case cases[] = {
        {"a/b/c", "a/b/", "c"},  // two slashes: up to the last one
        {"abc", "", "abc"},      // no slash: empty directory, the whole name
        {"/abs", "/", "abs"},
        {"dir/", "dir/", ""},
        {"", "", ""},
        {"./x.p", "./", "x.p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char* dir = FileNameDirName(c.name);
        char* base = FileNameBaseName(c.name);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(base, c.base);
        EXPECT_STREQ(FileFindBaseName(c.name), c.base);
        std::free(dir);
        std::free(base);
    }
}

TEST(BaseStream, TptpDirectoryFromTheEnvironment) {
    struct Case {
        const char* value;  // none: unset
        const char* dir;    // none: TPTP_dir stays none
    };

    const Case cases[] = {
        {"/opt/tptp", "/opt/tptp/"},   // a final "/" is appended
        {"/opt/tptp/", "/opt/tptp/"},  // already there: unchanged
        {"", ""},                      // empty counts as set, nothing appended
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value != nullptr) {
            setenv("TPTP", c.value, 1);
        } else {
            unsetenv("TPTP");
        }
        InitIO("ondrik");
        EXPECT_EQ(GlobalOut, stdout);
        if (c.dir == nullptr) {
            EXPECT_EQ(TPTP_dir, nullptr);
        } else {
            ASSERT_NE(TPTP_dir, nullptr);
            EXPECT_STREQ(TPTP_dir, c.dir);
        }
        ExitIO();
        EXPECT_EQ(TPTP_dir, nullptr);
    }
    unsetenv("TPTP");
}

TEST(BaseStream, OutputFilesAndWholeFileOperations) {
    TempFile first("one\n");
    TempFile second("two\n");
    std::string target = std::string(first.path()) + ".out";
    const char* sources[] = {first.path(), second.path(), nullptr};
    EXPECT_EQ(ConcatFiles(target.c_str(), sources), 2);
    EXPECT_EQ(ReadFile(target), "one\ntwo\n");
    EXPECT_EQ(CopyFile(target.c_str(), second.path()), 1);
    EXPECT_EQ(ReadFile(target), "two\n");

    EXPECT_EQ(tests::support::CaptureText([&](FILE* out) {
                  FilePrint(out, first.path());
                  PrintDashedStatuses(out, "A", "B", "F");
                  PrintDashedStatuses(out, nullptr, "B", "F");
                  PrintDashedStatuses(out, "A", nullptr, "F");
                  PrintDashedStatuses(out, nullptr, nullptr, "F");
              }),
              "one\nA-BBAF");

    EXPECT_EQ(FileRemove(target.c_str()), 0);
    EXPECT_NE(access(target.c_str(), F_OK), 0);
}

TEST(BaseStream, VerboseMessagesOfOutputFiles) {
    TempFile file("");
    const std::string f = file.path();
    auto result = RunChild([&f] {
        InitError("ondrik");
        Verbose = 1;
        FILE* out = OutOpen(f.c_str());
        std::fputs("data", out);
        OutClose(out);
        OutClose(OutOpen("-"));
        FileRemove(f.c_str());
        InputClose(stdin);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "ondrik: Output file is " + f + "\nondrik: Closing output\n" +
                  "ondrik: Output is going to <stdout>\nondrik: Closing output\n" +
                  "ondrik: Removing " + f + "\nondrik: Closing input\n");
}

}  // namespace
}  // namespace termtool::lib
