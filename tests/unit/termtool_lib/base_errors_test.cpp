// Fatal errors, warnings and system queries: exact stderr bytes and exit statuses are checked
// in child processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/file_names.h"
#include "termtool/lib/output.h"
#include "termtool/lib/stream.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"

namespace termtool::lib {
namespace {

using tests::support::RunChild;

std::string sysLine(int errnum) {
    return std::string("ondrik: ") + std::strerror(errnum) + "\n";
}

TEST(BaseErrors, FatalMessagesHaveExactBytesAndStatus) {
    struct Case {
        const char* name;
        std::function<void()> body;
        int status;
        std::string err;
    };

    const std::vector<Case> cases = {
        // Error: one line "prog: message", the given status.
        {"error", [] { Error("Out of Memory", kExitOutOfMemory); }, 1, "ondrik: Out of Memory\n"},
        // SysError after a failed call: the system's text for TmpErrno as a second line.
        {"sys_error_enoent",
         [] {
             TmpErrno = ENOENT;
             SysError("Cannot open file x for reading", kExitFileError);
         },
         4,
         "ondrik: Cannot open file x for reading\n" + sysLine(ENOENT)},
        // No system call failed (TmpErrno 0): no "ondrik: Success" line.
        {"sys_error_without_errno",
         [] {
             TmpErrno = 0;
             SysError("Predicate used as function symbol in preceding term", kExitSyntaxError);
         },
         2,
         "ondrik: Predicate used as function symbol in preceding term\n"},
        // Range errors of number conversion carry ERANGE: the system's range-error text.
        {"sys_error_erange",
         [] {
             TmpErrno = ERANGE;
             SysError("Cannot translate integer", kExitSyntaxError);
         },
         2,
         "ondrik: Cannot translate integer\n" + sysLine(ERANGE)},
        // InputOpen of a missing file with fail set: status 4 with the system's line.
        {"input_open_missing",
         [] { InputOpen("nonexistent", true); },
         4,
         "ondrik: Cannot open file nonexistent for reading\n" + sysLine(ENOENT)},
        // FileOpenErrorPrint takes errno itself.
        {"file_open_error_print",
         [] {
             errno = EACCES;
             FileOpenErrorPrint("secret");
         },
         4,
         "ondrik: Cannot open file secret for reading\n" + sysLine(EACCES)},
        // OutOpen of a file that cannot be created.
        {"out_open_missing_dir",
         [] { OutOpen("/nonexistent_dir_ttbase/out"); },
         4,
         "ondrik: Cannot open file /nonexistent_dir_ttbase/out\n" + sysLine(ENOENT)},
        // FileRemove of a missing file.
        {"file_remove_missing",
         [] { FileRemove("/nonexistent_dir_ttbase/gone"); },
         4,
         "ondrik: Cannot remove file /nonexistent_dir_ttbase/gone\n" + sysLine(ENOENT)},
        // An output stream with a write error is refused at closing.
        {"out_close_write_error",
         [] {
             FILE* out = std::fopen("/dev/full", "w");
             std::fputs("x", out);
             OutClose(out);
         },
         4,
         "ondrik: Output stream to be closed reports error (probably broken pipe, file system "
         "full or quota exceeded)\n"},
        // Closing fails (the descriptor was closed behind the stream's back).
        {"destroy_stream_close_fails",
         [] {
             Stream* s = CreateStream(StreamTypeFile, "/dev/null", true);
             close(::fileno(s->file));
             DestroyStream(s);
         },
         4,
         "ondrik: Cannot close file /dev/null\n" + sysLine(EBADF)},
        {"input_close_fails",
         [] {
             FILE* in = InputOpen("/dev/null", true);
             close(::fileno(in));
             InputClose(in);
         },
         4,
         "ondrik: Error while closing file\n" + sysLine(EBADF)},
        // A warning goes on: the body returns normally, status 0.
        {"warning", [] { Warning("careful"); }, 0, "ondrik: Warning: careful\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild([&c] {
            InitError("ondrik");
            c.body();
        });
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(BaseErrors, OutputWrittenBeforeAnErrorIsKept) {
    // stdout goes to a file in the child, so it is fully buffered: only a process end through
    // exit() writes the fact out.
    auto result = RunChild([] {
        InitIO("ondrik");
        std::fputs("terms(ax1,[]).\n", GlobalOut);
        ErrStrPrintf("%s:%d:(Column %d):(just read '%s'): %s", "f.p", 3, 7, "!", "bad");
        Error(ErrStr, kExitSyntaxError);
    });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "terms(ax1,[]).\n");
    EXPECT_EQ(result.err, "ondrik: f.p:3:(Column 7):(just read '!'): bad\n");
}

TEST(BaseErrors, ErrStrIsCutToItsSize) {
    std::string long_text(10000, 'x');
    ErrStrPrintf("%s", long_text.c_str());
    EXPECT_EQ(std::strlen(ErrStr), kErrStrSize - 1);
}

TEST(BaseErrors, ReserveReleaseIsIdempotent) {
    auto result = RunChild([] {
        InitError("ondrik");
        ReleaseErrorReserve();
        ReleaseErrorReserve();  // a second release must not free again
        Error("late", 3);
    });
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "ondrik: late\n");
}

TEST(BaseErrors, PrintRusageFormat) {
    std::string s = tests::support::CaptureText(PrintRusage);
    EXPECT_EQ(s.rfind("\n# -------------------------------------------------\n# User time"
                      "                : ",
                      0),
              0u)
        << s;
    for (const char* label : {"# System time              : ",
                              "# Total time               : ",
                              "# Maximum resident set size: "}) {
        EXPECT_NE(s.find(label), std::string::npos) << label;
    }
    EXPECT_NE(s.find(" pages\n"), std::string::npos);
    EXPECT_EQ(s.find(" s\n# Maximum") != std::string::npos, true);
}

TEST(BaseErrors, StrideMemoryTouchesEveryPage) {
    long page = GetSystemPageSize();
    ASSERT_GT(page, 0);
    std::vector<char> block(static_cast<std::size_t>(3 * page + 10), '.');
    EXPECT_EQ(StrideMemory(block.data(), static_cast<long>(block.size())), page);
    for (std::size_t i = 0; i < block.size(); i++) {
        char expected = (i % static_cast<std::size_t>(page) == 0) ? 'S' : '.';
        ASSERT_EQ(block[i], expected) << i;
    }
}

TEST(BaseErrors, PhysMemoryComesFromTheSystem) {
    // A machine running the tests has at least one MiB of memory.
    EXPECT_GT(GetSystemPhysMemory(), 0);
}

TEST(BaseErrors, CheckLetterStringTable) {
    struct Case {
        const char* text;
        const char* letters;
        bool expected;
    };

    const Case cases[] = {
        {"", "", true},        // empty text is true whatever the letters
        {"", "abc", true},     //
        {"a", "", false},      // non-empty text with empty letters is false
        {"aaab", "ab", true},  // repeated characters need one occurrence
        {"abc", "ab", false},  // one missing character decides
        {"xyz", "zyx", true},  // order of the letters does not matter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.letters);
        EXPECT_EQ(CheckLetterString(c.text, c.letters), c.expected);
    }
}

}  // namespace
}  // namespace termtool::lib
