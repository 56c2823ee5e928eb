// Basic parser tests: integers, floats, number lists, file names and bracket skipping, with
// where each leaves the scanner.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scan_test_util.h"
#include "termtool/lib/basic_parsers.h"
#include "termtool/lib/ddarray.h"

namespace {

using namespace termtool::lib;
using scan_test::RunChild;
using scan_test::StringPos;
using scan_test::StringScanner;

// Gives the literal of the token the scanner stands on, which after a parser returns is the first
// one it did not consume; at the end of the input this is the empty string. The result is a
// std::string of its own, so it outlives the scanner.
std::string Current(Scanner* in) {
    return DStrView(AktToken(in)->literal);
}

TEST(BasicParsers, ParseInt) {
    struct Case {
        const char* text;
        long value;
        const char* next;
    };

    // The sign and the digits are separate tokens, and the digits must fit a signed 64-bit integer
    // by themselves. The lowest value here is therefore -9223372036854775807: the digits of one
    // lower, 9223372036854775808, are already out of range.
    const Case cases[] = {
        {"42 x", 42, "x"},
        {"-0", 0, ""},
        {"-17,", -17, ","},
        {"-9223372036854775807", -9223372036854775807L, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scanner* in = StringScanner(c.text);
        EXPECT_EQ(ParseInt(in), c.value);
        EXPECT_EQ(Current(in), c.next);
        DestroyScanner(in);
    }
    // The error ends the process, so it needs a child. The minus is accepted and the blank after
    // it is not, hence column 3, where the 5 stands.
    auto result = RunChild([] {
        Scanner* in = StringScanner("- 5");
        ParseInt(in);
    });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "ondrik: " + StringPos("- 5", 1, 3) +
                  "(just read '5'): Integer (sequence of digits) expected, but White space "
                  "(spaces, tabs, newlines...) or Comment read \n");
}

TEST(BasicParsers, ParseFloat) {
    struct Case {
        const char* text;
        double value;
        const char* next;  // literal of the token after the number
    };

    // In "6e+" the current token is still "e" afterwards, so an exponent may be consumed only once
    // its sign and digits are known to follow.
    const Case cases[] = {
        {"-1.5e+3", -1500.0, ""},
        {"1.5e3", 1.5, "e3"},  // an exponent needs its sign
        {"+2 .5", 2.0, "."},   // a fraction must follow directly
        {"2.", 2.0, "."},      // a full stop without digits ends a statement
        {"3,4", 3.0, ","},
        {"7E-2)", 0.07, ")"},
        {"1 e+3", 1.0, "e"},  // a blank before the exponent ends the number
        {"6e+", 6.0, "e"},    // an incomplete exponent is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scanner* in = StringScanner(c.text);
        EXPECT_DOUBLE_EQ(ParseFloat(in), c.value);
        EXPECT_EQ(Current(in), c.next);
        DestroyScanner(in);
    }
    // The text is well formed but too large for a double. Conversion comes after the last token is
    // read, so the position is column 9, one past the eight characters, and the literal is empty.
    std::string huge = "1.0e+999";
    auto result = RunChild([&] {
        Scanner* in = StringScanner(huge.c_str());
        ParseFloat(in);
    });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "ondrik: " + StringPos(huge, 1, 9) + "(just read ''): Cannot translate double\n" +
                  "ondrik: " + std::strerror(ERANGE) + "\n");
}

TEST(BasicParsers, DDArrayParse) {
    DDArray* array = DDArrayAlloc(2, 2);
    Scanner* in = StringScanner("(1, -2.5, +3, 4e+1) ()  5,6 x");
    EXPECT_EQ(DDArrayParse(in, array, true), 4);
    EXPECT_DOUBLE_EQ(DDArrayElement(array, 0), 1.0);
    EXPECT_DOUBLE_EQ(DDArrayElement(array, 1), -2.5);
    EXPECT_DOUBLE_EQ(DDArrayElement(array, 2), 3.0);
    EXPECT_DOUBLE_EQ(DDArrayElement(array, 3), 40.0);
    EXPECT_EQ(DDArrayParse(in, array, true), 0);
    // Without brackets the list ends at the first number no comma follows, here 6 before "x".
    EXPECT_EQ(DDArrayParse(in, array, false), 2);
    // This element held -2.5 before: a new parse stores from index 0 again.
    EXPECT_DOUBLE_EQ(DDArrayElement(array, 1), 6.0);
    EXPECT_EQ(Current(in), "x");
    DestroyScanner(in);
    DDArrayFree(array);
}

TEST(BasicParsers, ParseFilename) {
    struct Case {
        const char* text;
        const char* name;
        const char* next;
    };

    // A name is joined from adjacent tokens up to a blank or comment, and quotes stay part of it.
    const Case cases[] = {
        {"  Axioms/SET001-0.ax rest", "Axioms/SET001-0.ax", "rest"},
        {"/abs/x+y.p", "/abs/x+y.p", ""},
        {"\"q\"/a b", "\"q\"/a", "b"},
        {"a/* c */b", "a", "b"},  // a comment separates
        {"(x)", "", "("},         // nothing of the name kinds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scanner* in = StringScanner(c.text);
        char* name = ParseFilename(in);
        EXPECT_STREQ(name, c.name);
        // The caller owns the name, even an empty one.
        std::free(name);
        EXPECT_EQ(Current(in), c.next);
        DestroyScanner(in);
    }
    Scanner* in = StringScanner("a.b c");
    char* plain = ParsePlainFilename(in);
    EXPECT_STREQ(plain, "a.b");
    std::free(plain);
    DestroyScanner(in);
}

TEST(BasicParsers, SkipParenthesizedExpr) {
    Scanner* in = StringScanner("(a, [b, {c}], (d)) next [] {x(y)} end");
    ParseSkipParenthesizedExpr(in);
    EXPECT_EQ(Current(in), "next");
    // Skipping must start on an opening bracket, so "next" is stepped over first.
    NextToken(in);
    ParseSkipParenthesizedExpr(in);
    ParseSkipParenthesizedExpr(in);
    EXPECT_EQ(Current(in), "end");
    DestroyScanner(in);
}

}  // namespace
