// Tests of the compact text streams: token layout, block buffering, the reading protocols of
// sets and functions, and the fatal ends of reading past the data and of bad numbers.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/int_containers.h"
#include "checker/base/qov_streams.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_base/files_test_util.h"

namespace checker::base {
namespace {

using files_test::ScratchDir;
using tests::support::FileSize;
using tests::support::ReadFile;

class QovStreamsTest : public ScratchDir {};

TEST_F(QovStreamsTest, SymbolsReadBackWithKindAndNumber) {
    std::string p = WriteFile("a.par", "F12 G7 ;");
    QovInStream in(p);
    in.ReadSymbol();
    EXPECT_EQ(in.Kind, 'F');
    EXPECT_EQ(in.Nr, 12);
    in.ReadSymbol();
    EXPECT_EQ(in.Kind, 'G');
    EXPECT_EQ(in.Nr, 7);
    in.ReadSymbol();
    EXPECT_EQ(in.Kind, ';');
}

TEST_F(QovStreamsTest, WriterLayoutOfEveryItem) {
    std::string p = Path("w.par");
    {
        QovOutStream out(p);
        out.PutSymbol('F', 12);
        out.PutSymbol(';', 99);  // no number for kinds other than 'A' to 'Z'
        out.PutSymbol('a', 5);
        out.PutInt(0);
        out.PutInt(4567);
        out.PutBool(true);
        out.PutBool(false);
        out.PutPos(Position{3, 14});
        out.PutCharPos('c', Position{1, 2});
        out.PutSymbolPos('E', 4, Position{5, 6});
        out.NewLine();
        out.PutString("any text; 1");
    }
    EXPECT_EQ(ReadFile(p), "F12 ;a0 4567 +-3 14 c1 2 E4 5 6 \nany text; 1");
}

TEST_F(QovStreamsTest, ReadersOfNumbersBooleansPositionsAndLines) {
    std::string p = WriteFile("r.par", "  \n\r 42 x7+-\n\n3 14 \n\nrest of line\r\nlast");
    QovInStream in(p);
    int32_t n = -1;
    in.ReadNumber(n);  // skips blanks and line ends, consumes one blank
    EXPECT_EQ(n, 42);
    in.ReadNumber(n);  // no digits: 0, nothing consumed
    EXPECT_EQ(n, 0);
    in.ReadSymbol();
    EXPECT_EQ(in.Kind, 'x');
    in.ReadNumber(n);
    EXPECT_EQ(n, 7);
    bool b = false;
    in.ReadBool(b);
    EXPECT_TRUE(b);
    in.ReadBool(b);
    EXPECT_FALSE(b);
    CurPos = Position{};
    Position pos;
    in.ReadPos(pos);
    EXPECT_EQ(pos.Line, 3);
    EXPECT_EQ(pos.Col, 14);
    EXPECT_EQ(CurPos.Line, 3);  // reading a position makes it the error position
    EXPECT_EQ(CurPos.Col, 14);
    std::string s;
    in.ReadLineText(s);
    EXPECT_EQ(s, "rest of line");
    in.ReadLineText(s);  // the last line has no line end
    EXPECT_EQ(s, "last");
}

TEST_F(QovStreamsTest, BlockOfExactly16384CharactersIsWrittenOnce) {
    std::string p = Path("block.par");
    {
        QovOutStream out(p);
        for (int i = 0; i < kQovBufferSize - 1; ++i)
            out.PutChar('a');
        EXPECT_EQ(FileSize(p), 0);  // nothing written before the buffer is full
        out.PutChar('b');
        EXPECT_EQ(FileSize(p), kQovBufferSize);  // the full block at the 16384th character
        out.Done();
        EXPECT_EQ(FileSize(p), kQovBufferSize);  // Done adds nothing
    }
    std::string content = ReadFile(p);
    ASSERT_EQ(content.size(), static_cast<size_t>(kQovBufferSize));
    EXPECT_EQ(content.back(), 'b');
}

TEST_F(QovStreamsTest, ManySymbolsRoundTripAcrossBlockBoundaries) {
    std::string p = Path("big.par");
    const int kCount = 20000;
    {
        QovOutStream out(p);
        for (int i = 0; i < kCount; ++i) {
            out.PutSymbol(static_cast<char>('A' + i % 26), i);
            if (i % 7 == 0)
                out.NewLine();
            if (i % 11 == 0)
                out.PutChar(';');
        }
    }
    EXPECT_GT(FileSize(p), 3 * kQovBufferSize);
    QovInStream in(p);
    for (int i = 0; i < kCount; ++i) {
        in.ReadSymbol();
        ASSERT_EQ(in.Kind, static_cast<char>('A' + i % 26)) << i;
        ASSERT_EQ(in.Nr, i);
        if (i % 11 == 0) {
            in.ReadSymbol();
            ASSERT_EQ(in.Kind, ';');
        }
    }
}

TEST_F(QovStreamsTest, NatSetIsWrittenAsXSymbolsAndReadUpToTheSemicolon) {
    std::string p = Path("set.par");
    NatSet set(4, 4);
    set.InsertElem(5);
    set.InsertElem(3);
    {
        QovOutStream out(p);
        out.PutNatSet(set);
        out.PutSymbol('Z', 1);
    }
    EXPECT_EQ(ReadFile(p), "X3 X5 ;Z1 ");
    QovInStream in(p);
    std::unique_ptr<NatSet> back = in.ReadNatSet();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqualTo(set));
    EXPECT_EQ(in.Kind, ';');  // the set reader stops at the ";"
    in.ReadSymbol();
    EXPECT_EQ(in.Kind, 'Z');
}

TEST_F(QovStreamsTest, NatFuncReadsAFirstSymbolAndTheOneAfterTheSemicolon) {
    std::string p = Path("func.par");
    NatFunc func(4, 4);
    func.Assign(2, 9);
    func.Assign(1, 4);
    NatFunc empty(4, 4);
    {
        QovOutStream out(p);
        out.PutNatFunc(func);
        out.PutNatFunc(empty);
        out.PutSymbol('Z', 1);
    }
    EXPECT_EQ(ReadFile(p), "X1 Y4 X2 Y9 ;;Z1 ");
    QovInStream in(p);
    std::unique_ptr<NatFunc> back = in.ReadNatFunc();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count, 2);
    EXPECT_EQ(back->Value(1), 4);
    EXPECT_EQ(back->Value(2), 9);
    EXPECT_EQ(in.Kind, ';');  // the symbol after the first ";" is the second function's ";"
    // The second function's first symbol is the ";" already read: a caller reading two in a
    // row must account for the read-ahead, which leaves the second reader at 'Z'.
    in.ReadSymbol();
    EXPECT_EQ(in.Kind, 'Z');
}

TEST_F(QovStreamsTest, ModuleLevelReaderKeepsItsSymbolInTheGlobals) {
    std::string a = WriteFile("a.par", "K3 ");
    std::string b = WriteFile("b.par", "L8 ");
    InFile.Init(a);
    InFile.ReadSymbol();
    EXPECT_EQ(gSymbolKind, 'K');
    EXPECT_EQ(gSymbolNr, 3);
    InFile.Init(b);  // reopening closes the first file
    InFile.ReadSymbol();
    EXPECT_EQ(gSymbolKind, 'L');
    EXPECT_EQ(gSymbolNr, 8);
    gSymbolNr = 77;  // others may set the current symbol too
    EXPECT_EQ(InFile.Nr, 77);
    InFile.Done();
    EXPECT_FALSE(InFile.IsOpen());
}

TEST_F(QovStreamsTest, ModuleLevelWriterReopensOnAnotherFile) {
    std::string a = Path("a.par");
    std::string b = Path("b.ref");
    OutFile.Init(a);
    OutFile.PutSymbol('A', 1);
    OutFile.Init(b);  // the parse file is flushed and closed, the references file begins
    OutFile.PutSymbol('B', 2);
    OutFile.Done();
    EXPECT_EQ(ReadFile(a), "A1 ");
    EXPECT_EQ(ReadFile(b), "B2 ");
}

TEST_F(QovStreamsTest, EraseClosesWithoutWritingAndRemovesTheFile) {
    std::string p = Path("gone.par");
    QovOutStream out(p);
    out.PutString("data");
    out.DoneAndErase();
    EXPECT_EQ(FileSize(p), -1);
}

// Each row ends the run while reading: the kinds of read that meet the end mark, including the
// skip loops that must stop at it instead of spinning.
TEST_F(QovStreamsTest, ReadingAtTheEndMarkIsInternalError2200) {
    struct Case {
        const char* name;
        const char* content;
        void (*read)(QovInStream&);
    };

    const Case cases[] = {
        {"symbol of an empty file", "", [](QovInStream& in) { in.ReadSymbol(); }},
        {"symbol after line ends only", "\n\r\n", [](QovInStream& in) { in.ReadSymbol(); }},
        {"number after blanks",
         "  \n ",
         [](QovInStream& in) {
             int32_t n;
             in.ReadNumber(n);
         }},
        {"line after line ends",
         "\n\n",
         [](QovInStream& in) {
             std::string s;
             in.ReadLineText(s);
         }},
        {"symbol after the last one",
         "A1 ",
         [](QovInStream& in) {
             in.ReadSymbol();
             in.ReadSymbol();
         }},
        {"number of a numbered kind at the end", "A", [](QovInStream& in) { in.ReadSymbol(); }},
        {"set without its semicolon", "X1 X2 ", [](QovInStream& in) { in.ReadNatSet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = WriteFile("end.par", c.content);
        ExpectFatal(
            [&] {
                QovInStream in(p);
                c.read(in);
            },
            99,
            "2200");
    }
}

TEST_F(QovStreamsTest, NegativeNumberIsAnAssertion) {
    std::string p = Path("neg.par");
    ExpectFatal(
        [&] {
            QovOutStream out(p);
            out.PutInt(-1);
        },
        98,
        std::to_string(kNegativeNumberAssert));
}

TEST_F(QovStreamsTest, NumberBeyond32BitsIsAnAssertion) {
    std::string p = WriteFile("big.par", "A99999999999 ");
    ExpectFatal(
        [&] {
            QovInStream in(p);
            in.ReadSymbol();
        },
        98,
        "2202");
}

TEST_F(QovStreamsTest, PendingUserBreakIsRaisedAtTheNextBufferRefill) {
    std::string p = WriteFile("brk.par", "A1 ");
    ExpectFatal(
        [&] {
            std::raise(SIGINT);  // only recorded by the handler
            QovInStream in(p);   // the first refill is a safe point
        },
        99,
        "1255");
}

TEST_F(QovStreamsTest, FilesThatCannotBeOpenedEndWithTheirIOError) {
    std::string missing = Path("missing.par");
    ExpectFatal([&] { QovInStream in(missing); }, 2, "1002");
    std::string noDir = Path("nodir/out.par");
    ExpectFatal([&] { QovOutStream out(noDir); }, 3, "1003");
    // A write that fails (the device is full) is a disk write error.
    ExpectFatal(
        [] {
            QovOutStream out("/dev/full");
            out.PutString("data");
            out.Done();
        },
        101,
        "1101");
}

}  // namespace
}  // namespace checker::base
