// Fatal scanner errors, run in child processes: the exact standard error bytes (position,
// "(just read '...')" and the message) and exit status 2.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "scan_test_util.h"
#include "termtool/lib/basic_parsers.h"
#include "termtool/lib/scanner.h"

namespace {

using namespace termtool::lib;
using scan_test::RunChild;
using scan_test::StringPos;
using scan_test::StringScanner;

struct ErrorCase {
    const char* name;
    const char* text;
    std::function<void(Scanner*)> action;  // what the parser does after creation
    std::string expected_err;              // without the "ondrik: " prefix
};

void Nothing(Scanner*) {}

std::string SystemLine(int err) {
    return std::string("ondrik: ") + std::strerror(err) + "\n";
}

const std::string kLongInteger = std::string(100, '9');
const std::string kLongStringWithTab = "'" + std::string(140, 'w') + "\tx'";

TEST(ScanErrors, MessagesAndStatus) {
    const ErrorCase cases[] = {
        {"illegal character is its own literal",
         "a @",
         Nothing,
         StringPos("a @", 1, 3) + "(just read '@'): Illegal character\n"},
        {"backslash outside strings is illegal",
         "\\",
         Nothing,
         StringPos("\\", 1, 1) + "(just read '\\'): Illegal character\n"},
        // For a bad character in a string, "just read" holds the string read before it.
        {"tab in a string constant",
         "x 'ab\tc'",
         Nothing,
         StringPos("x 'ab\tc'", 1, 3) +
             "(just read ''ab'): Non-printable character in string constant\n"},
        // The string is read in pieces of the look-ahead ring's size: the bad character comes
        // after more than one piece, and the literal holds everything before it.
        {"tab in a string constant longer than the ring",
         kLongStringWithTab.c_str(),
         Nothing,
         StringPos(kLongStringWithTab.c_str(), 1, 1) + "(just read ''" + std::string(140, 'w') +
             "'): Non-printable character in string constant\n"},
        {"string running into the end of input",
         "\"abc",
         Nothing,
         StringPos("\"abc", 1, 1) +
             "(just read '\"abc'): Non-printable character in string constant\n"},
        {"integer of more digits than the ring holds, out of range",
         kLongInteger.c_str(),
         Nothing,
         StringPos(kLongInteger.c_str(), 1, 1) + "(just read '" + kLongInteger +
             "'): Cannot translate integer\n" + SystemLine(ERANGE)},
        {"integer out of the signed 64-bit range",
         "p(9223372036854775808)",
         Nothing,
         StringPos("p(9223372036854775808)", 1, 3) +
             "(just read '9223372036854775808'): Cannot translate integer\n" + SystemLine(ERANGE)},
        {"token error names expected and found kinds with a trailing blank",
         "f x",
         [](Scanner* in) {
             NextToken(in);
             CheckInpTok(in, TokOpenParen | TokComma);
         },
         StringPos("f x", 1, 3) +
             "(just read 'x'): Opening bracket ('(') or Comma (',') expected, but Identifier "
             "not terminating in a number read \n"},
        {"token after a blank where none may be skipped",
         "- 5",
         [](Scanner* in) {
             NextToken(in);
             CheckInpTokNoSkip(in, TokInteger);
         },
         StringPos("- 5", 1, 3) +
             "(just read '5'): Integer (sequence of digits) expected, but White space (spaces, "
             "tabs, newlines...) or Comment read \n"},
        {"identifier error",
         "foo(",
         [](Scanner* in) { CheckInpId(in, "fof|cnf"); },
         StringPos("foo(", 1, 1) +
             "(just read 'foo'): Identifier (fof|cnf) expected, but Identifier not terminating "
             "in a number('foo') read \n"},
        {"end of input expected",
         "a b",
         [](Scanner* in) { CheckInpTok(in, TokEnd); },
         StringPos("a b", 1, 1) +
             "(just read 'a'): No token (probably EOF) expected, but Identifier not terminating "
             "in a number read \n"},
        {"unterminated block comment is reported at its start",
         "a\n /* never closed",
         Nothing,
         StringPos("a\n /* never closed", 2, 2) +
             "(just read '/*'): Comment terminator ('*/') expected, but No token (probably EOF) "
             "read \n"},
        {"skipped expression ending with the input names the missing closer",
         "(a [b {c}",
         ParseSkipParenthesizedExpr,
         StringPos("(a [b {c}", 1, 10) +
             "(just read ''): Closing square brace (']') expected, but No token (probably EOF) "
             "read \n"},
        {"skipped expression with a wrong closer",
         "(a]",
         ParseSkipParenthesizedExpr,
         StringPos("(a]", 1, 3) +
             "(just read ']'): Closing bracket (')') expected, but Closing square brace (']') "
             "read \n"},
        {"skipping needs an opening bracket",
         "a",
         ParseSkipParenthesizedExpr,
         StringPos("a", 1, 1) +
             "(just read 'a'): Opening bracket ('(') or Opening curly brace ('{') or Opening "
             "square brace ('[') expected, but Identifier not terminating in a number read \n"},
    };
    // The same errors with white space kept and dropped (which skips it on other paths).
    for (const ErrorCase& c : cases) {
        for (bool drop : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (drop ? " (white space dropped)" : ""));
            auto result = RunChild([&] {
                Scanner* in = StringScanner(c.text, drop);
                c.action(in);
                DestroyScanner(in);
            });
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.err, "ondrik: " + c.expected_err);
        }
    }
}

TEST(ScanErrors, ErrorsOfTokensFarFromTheEndOfTheWindow) {
    // With white space dropped, tokens that end far enough before the end of the window are
    // read straight from it, and the direct path must hand these on to the general reader
    // for its error: an integer just out of range (as many digits as the largest one) and
    // one of many digits, a string with a tab, an illegal character.
    struct Case {
        const char* name;
        std::string token;
        std::string expected;  // after the position
    };

    const Case cases[] = {
        {"integer just out of range",
         "9223372036854775808",
         "(just read '9223372036854775808'): Cannot translate integer\n" + SystemLine(ERANGE)},
        {"integer of many digits",
         kLongInteger,
         "(just read '" + kLongInteger + "'): Cannot translate integer\n" + SystemLine(ERANGE)},
        {"string with a tab",
         "'ab\tc'",
         "(just read ''ab'): Non-printable character in string constant\n"},
        {"illegal character", "@", "(just read '@'): Illegal character\n"},
    };
    scan_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path =
            dir.WriteFile("far.p", "p(a, " + c.token + ", b)" + std::string(100, ' ') + "q\n");
        auto result = RunChild([&] {
            Scanner* in = CreateScanner(StreamTypeFile, path.c_str(), true, nullptr);
            while (!TestInpTok(in, TokEnd)) {
                NextToken(in);
            }
            DestroyScanner(in);
        });
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "ondrik: " + path + ":1:(Column 6):" + c.expected);
    }
}

TEST(ScanErrors, FileStreamPositionIsTheFileName) {
    scan_test::TempDir dir;
    std::string path = dir.WriteFile("bad.p", "fof(a,\n  axiom, ^).\n");
    auto result = RunChild([&] {
        Scanner* in = CreateScanner(StreamTypeFile, path.c_str(), true, nullptr);
        while (!TestInpTok(in, TokEnd)) {
            NextToken(in);
        }
        DestroyScanner(in);
    });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "ondrik: " + path + ":2:(Column 10):(just read '^'): Illegal character\n");
}

}  // namespace
