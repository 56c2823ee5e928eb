// Tests of the symbol formats: their order, lookups and collection, the ".frm" reader with its
// priorities and the ".frx" writer, and the fatal ends of malformed formats files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "checker/base/exit_handler.h"
#include "checker/base/formats.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_base/files_test_util.h"

namespace checker::base {
namespace {

using files_test::ScratchDir;
using tests::support::ReadFile;

// Loads small XML formats files, collects and looks up formats in the resulting lists, and
// compares the stored text byte for byte. Load writes the text to the scratch directory and parses
// it with FormatsList::InitFromFile, which returns the list and also fills the global
// SymbolPriorities. Lists number their formats from 1 by insertion, and a lookup answers 0 when
// nothing equal is present. The tables are shared by the whole process, so the fixture disposes
// them after each test. Inputs that end the run are read in a child process through ExpectFatal.
class FormatsTest : public ScratchDir {
protected:
    // The priorities live in a global that no unique_ptr of a test holds, so they are disposed
    // here; the base call then removes the directory.
    void TearDown() override {
        DisposeFormatTables();
        ScratchDir::TearDown();
    }

    /// Loads a formats file given as text.
    std::unique_ptr<FormatsList> Load(const std::string& text) {
        // InitFromFile returns a raw pointer that the caller owns. A second Load in the same test
        // reuses the name env.frm.
        return std::unique_ptr<FormatsList>(FormatsList::InitFromFile(WriteFile("env.frm", text)));
    }
};

// No element carries an nr, so the numbers come from file order: R becomes 1 and M becomes 2.
const char kAbcFrm[] =
    "<?xml version=\"1.0\"?>\n"
    "<Formats>\n"
    "<Format kind=\"R\" symbolnr=\"5\" argnr=\"2\" leftargnr=\"1\"/>\n"
    "<Format kind=\"M\" symbolnr=\"2\" argnr=\"0\"/>\n"
    "<Priority kind=\"O\" symbolnr=\"1\" value=\"64\"/>\n"
    "</Formats>\n";

TEST_F(FormatsTest, LoadLookUpCollectAndStoreByteForByte) {
    auto list = Load(kAbcFrm);
    EXPECT_EQ(list->count, 2);
    // The arguments are symbol, left count and right count: argnr 2 less leftargnr 1 leaves one on
    // the right.
    EXPECT_EQ(list->LookUpPredFormat(5, 1, 1), 1);
    EXPECT_EQ(list->LookUpPrefixFormat('M', 2, 0), 2);
    EXPECT_EQ(list->LookUpPrefixFormat('M', 2, 1), 0);
    // The lookup above did not add the missing format. Collecting adds it as number 3, and the
    // second call finds that one and returns 3 again, so the count stops at 3.
    EXPECT_EQ(list->CollectPrefixFormat('M', 2, 1), 3);
    EXPECT_EQ(list->CollectPrefixFormat('M', 2, 1), 3);
    EXPECT_EQ(list->count, 3);
    ASSERT_NE(SymbolPriorities, nullptr);
    EXPECT_EQ(SymbolPriorities->Value('O', 1), 64);
    std::string out = Path("abc.frx");
    list->StoreXML(out);
    // Formats are written by number, not in compare order, which would put both M formats before
    // R.
    EXPECT_EQ(ReadFile(out),
              "<?xml version=\"1.0\"?>\n"
              "<Formats>\n"
              "<Format kind=\"R\" nr=\"1\" symbolnr=\"5\" argnr=\"2\" leftargnr=\"1\"/>\n"
              "<Format kind=\"M\" nr=\"2\" symbolnr=\"2\" argnr=\"0\"/>\n"
              "<Format kind=\"M\" nr=\"3\" symbolnr=\"2\" argnr=\"1\"/>\n"
              "<Priority kind=\"O\" symbolnr=\"1\" value=\"64\"/>\n"
              "</Formats>\n");
}

TEST_F(FormatsTest, OrderOfFormats) {
    struct Case {
        const char* name;
        FormatObj* a;
        FormatObj* b;
        int expected;
    };

    // Each row isolates one step of the comparison by letting later fields disagree: in "K right
    // symbol first" 9 beats 8 although the count between is 0 against 5. The last two rows fix
    // signedness: 200 read as a signed byte would be -56 and sort below 100, while -1 read as
    // unsigned would sort above 1. The rows own their objects through raw pointers, so no object
    // may appear twice.
    const Case cases[] = {
        {"kind letter first", new PrefixFormatObj('G', 9, 9), new PrefixFormatObj('M', 1, 0), -1},
        {"then symbol", new PrefixFormatObj('M', 1, 5), new PrefixFormatObj('M', 2, 0), -1},
        {"M by argument count", new PrefixFormatObj('M', 2, 3), new PrefixFormatObj('M', 2, 1), 1},
        {"L by argument count", new PrefixFormatObj('L', 2, 0), new PrefixFormatObj('L', 2, 1), -1},
        {"V ignores the count", new PrefixFormatObj('V', 7, 0), new PrefixFormatObj('V', 7, 2), 0},
        {"J ignores the count", new PrefixFormatObj('J', 7, 4), new PrefixFormatObj('J', 7, 1), 0},
        {"U ignores the count", new PrefixFormatObj('U', 7, 1), new PrefixFormatObj('U', 7, 3), 0},
        {"O left first", new InfixFormatObj('O', 1, 2, 0), new InfixFormatObj('O', 1, 1, 5), 1},
        {"O then right", new InfixFormatObj('O', 1, 1, 1), new InfixFormatObj('O', 1, 1, 2), -1},
        {"R equal", new InfixFormatObj('R', 1, 1, 1), new InfixFormatObj('R', 1, 1, 1), 0},
        {"K right symbol first",
         new BracketFormatObj(1, 9, 0, 0, 0),
         new BracketFormatObj(1, 8, 5, 0, 0),
         1},
        {"K then count between",
         new BracketFormatObj(1, 8, 1, 0, 0),
         new BracketFormatObj(1, 8, 2, 0, 0),
         -1},
        {"counts unsigned", new PrefixFormatObj('M', 1, 200), new PrefixFormatObj('M', 1, 100), 1},
        {"symbols signed", new PrefixFormatObj('M', -1, 0), new PrefixFormatObj('M', 1, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EQ doesn't leave the loop body, so both objects are still deleted after a
        // mismatch.
        EXPECT_EQ(CompareFormats(c.a, c.b), c.expected);
        // Swapping the operands must flip the sign exactly, so results are held to -1, 0 and 1.
        EXPECT_EQ(CompareFormats(c.b, c.a), -c.expected);
        delete c.a;
        delete c.b;
    }
}

TEST_F(FormatsTest, CollectNumbersByInsertionAndLookUpFindsEveryKind) {
    FormatsList list(4);
    EXPECT_EQ(list.CollectBracketFormat(3, 4, 1, 0, 0), 1);
    // The same symbol and counts are collected again below as a predicate and get their own number
    // 4, since the kind letter is part of the comparison.
    EXPECT_EQ(list.CollectFuncFormat(7, 1, 1), 2);
    EXPECT_EQ(list.CollectPrefixFormat('V', 7, 0), 3);
    EXPECT_EQ(list.CollectPredFormat(7, 1, 1), 4);
    EXPECT_EQ(list.CollectPrefixFormat('G', 1, 2), 5);  // grows past its capacity
    EXPECT_EQ(list.LookUpPrefixFormat('V', 7, 2), 3);   // V formats ignore the count
    EXPECT_EQ(list.LookUpBracketFormat(3, 4, 1, 0, 0), 1);
    EXPECT_EQ(list.LookUpBracketFormat(3, 4, 2, 0, 0), 0);
    EXPECT_EQ(list.LookUpFuncFormat(7, 1, 1), 2);
    EXPECT_EQ(list.LookUpPredFormat(7, 1, 2), 0);
    std::unique_ptr<FormatObj> dup = std::make_unique<InfixFormatObj>('O', 7, 1, 1);
    // std::move is only a cast; the pointer is emptied only if the list really takes the object.
    // This one equals number 2, the function format of symbol 7.
    EXPECT_EQ(list.InsertFormat(std::move(dup)), 0);  // an equal one is present
    EXPECT_NE(dup, nullptr) << "a refused format stays with the caller";
    // The refusal used up no number: after five formats the next is 6.
    EXPECT_EQ(list.InsertFormat(std::make_unique<InfixFormatObj>('O', 7, 0, 2)), 6);
    // Number 1 still names the first format collected, although the list has grown and its compare
    // order has changed since.
    EXPECT_EQ(list.FormatAt(1)->Kind, 'K');
    EXPECT_EQ(static_cast<BracketFormatObj*>(list.FormatAt(1))->RightSymbolNr, 4);
}

TEST_F(FormatsTest, FileRoundTripOfEveryKind) {
    auto list = Load(
        "<Formats>\n"
        "<Format kind=\"O\" nr=\"77\" symbolnr=\"3\" argnr=\"3\" leftargnr=\"1\"/>\n"
        "<Format kind=\"K\" symbolnr=\"2\" argnr=\"1\" rightsymbolnr=\"4\"/>\n"
        "<Format kind=\"J\" symbolnr=\"1\" argnr=\"2\"/>\n"
        "<Format kind=\"J\" symbolnr=\"1\" argnr=\"3\"/>\n"  // equal to the one before: dropped
        "<Format kind=\"G\" symbolnr=\"1\" argnr=\"2\"/>\n"
        "<Priority kind=\"O\" symbolnr=\"3\" value=\"20\"/>\n"
        "<Priority kind=\"K\" symbolnr=\"2\" value=\"100\"/>\n"
        "<Priority kind=\"L\" symbolnr=\"4\" value=\"100\"/>\n"
        "<Priority kind=\"K\" symbolnr=\"1\" value=\"50\"/>\n"
        "<Priority kind=\"K\" symbolnr=\"1\" value=\"50\"/>\n"  // the same again is accepted
        "</Formats>\n");
    // Five elements give four formats: the second J is dropped without using a number, so G
    // becomes 4. ASSERT stops the test before FormatAt is called on a short list.
    ASSERT_EQ(list->count, 4);
    auto* infix = static_cast<InfixFormatObj*>(list->FormatAt(1));
    EXPECT_EQ(infix->LeftArgsNbr, 1);  // argnr 3, leftargnr 1: one left, two right
    EXPECT_EQ(infix->RightArgsNbr(), 2);
    std::string out = Path("env.frx");
    list->StoreXML(out);
    // The nr 77 of the input is ignored and written as 1, and J keeps the argnr 2 of its first
    // element. Priorities come out ordered by kind, then symbol, so O moves from first to last.
    EXPECT_EQ(ReadFile(out),
              "<?xml version=\"1.0\"?>\n"
              "<Formats>\n"
              "<Format kind=\"O\" nr=\"1\" symbolnr=\"3\" argnr=\"3\" leftargnr=\"1\"/>\n"
              "<Format kind=\"K\" nr=\"2\" symbolnr=\"2\" argnr=\"1\" rightsymbolnr=\"4\"/>\n"
              "<Format kind=\"J\" nr=\"3\" symbolnr=\"1\" argnr=\"2\"/>\n"
              "<Format kind=\"G\" nr=\"4\" symbolnr=\"1\" argnr=\"2\"/>\n"
              "<Priority kind=\"K\" symbolnr=\"1\" value=\"50\"/>\n"
              "<Priority kind=\"K\" symbolnr=\"2\" value=\"100\"/>\n"
              "<Priority kind=\"L\" symbolnr=\"4\" value=\"100\"/>\n"
              "<Priority kind=\"O\" symbolnr=\"3\" value=\"20\"/>\n"
              "</Formats>\n");
    // Read back, every format compares equal to the one it was written from.
    std::unique_ptr<FormatsList> again(FormatsList::InitFromFile(out));
    // The loop below indexes both lists with one number, so their counts must agree first.
    ASSERT_EQ(again->count, list->count);
    for (int32_t nr = 1; nr <= list->count; ++nr) {
        EXPECT_EQ(CompareFormats(again->FormatAt(nr), list->FormatAt(nr)), 0) << nr;
        // The key belongs to the other list, so it is found by value and not by address.
        EXPECT_EQ(again->LookUpFormat(*list->FormatAt(nr)), nr);
    }
}

TEST_F(FormatsTest, EmptyFormatsElement) {
    auto list = Load("<?xml version=\"1.0\"?>\n<Formats>\n</Formats>\n");
    EXPECT_EQ(list->count, 0);
    // A file without priorities still creates the table, only empty.
    ASSERT_NE(SymbolPriorities, nullptr);
    EXPECT_EQ(SymbolPriorities->count, 0);
    std::string out = Path("e.frx");
    list->StoreXML(out);
    EXPECT_EQ(ReadFile(out), "<?xml version=\"1.0\"?>\n<Formats>\n</Formats>\n");
    // The self-closing form must load like the open and close pair, here while the tables of the
    // first load still exist.
    auto empty = Load("<Formats/>");
    EXPECT_EQ(empty->count, 0);
}

TEST_F(FormatsTest, WriteFormatElementWithoutNumberForPatterns) {
    std::string out = Path("p.xml");
    {
        // The inner block destroys the stream, so its text is complete in the file before ReadFile
        // looks.
        QovXOutStream x(out);
        WriteFormatElement(PrefixFormatObj('U', 4, 1), x, 0);
        // Number 0 leaves out the nr attribute. The argnr written is the sum of both sides: 2 left
        // and 1 right give 3.
        WriteFormatElement(InfixFormatObj('R', 5, 2, 1), x, 0);
    }
    EXPECT_EQ(ReadFile(out),
              "<?xml version=\"1.0\"?>\n"
              "<Format kind=\"U\" symbolnr=\"4\" argnr=\"1\"/>\n"
              "<Format kind=\"R\" symbolnr=\"5\" argnr=\"3\" leftargnr=\"2\"/>\n");
}

TEST_F(FormatsTest, MalformedFormatsFilesEndTheRun) {
    struct Case {
        const char* name;
        const char* text;
        int exitCode;
        int errNr;
    };

    // Formats must precede priorities, so a late Format gives the same 7503 as a wrong root. The
    // conflicting row gives one symbol the values 2 and 3; repeating an equal value is accepted,
    // as the round trip shows.
    const Case cases[] = {
        {"root is not Formats", "<Notations></Notations>", 98, 7503},
        {"unknown format kind",
         "<Formats><Format kind=\"X\" symbolnr=\"1\" argnr=\"0\"/></Formats>",
         99,
         2019},
        {"format with children",
         "<Formats><Format kind=\"M\" symbolnr=\"1\" argnr=\"0\"><Verum/></Format></Formats>",
         98,
         7500},
        {"format without kind",
         "<Formats><Format symbolnr=\"1\" argnr=\"0\"/></Formats>",
         98,
         7502},
        {"format after a priority",
         "<Formats><Priority kind=\"O\" symbolnr=\"1\" value=\"2\"/><Format kind=\"M\" "
         "symbolnr=\"1\" argnr=\"0\"/></Formats>",
         98,
         7503},
        {"priority of a prefix kind",
         "<Formats><Priority kind=\"M\" symbolnr=\"1\" value=\"2\"/></Formats>",
         98,
         3300},
        {"conflicting priority",
         "<Formats><Priority kind=\"O\" symbolnr=\"1\" value=\"2\"/><Priority kind=\"O\" "
         "symbolnr=\"1\" value=\"3\"/></Formats>",
         217,
         1217},
        {"priority with children",
         "<Formats><Priority kind=\"O\" symbolnr=\"1\" value=\"2\"><Verum/></Priority></Formats>",
         98,
         7500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = WriteFile("bad.frm", c.text);
        // If the reader returned, the child would exit with 0 and the row would fail. The errors
        // file must also hold the expected number.
        ExpectFatal([&] { FormatsList::InitFromFile(p); }, c.exitCode, c.errNr);
    }
}

TEST_F(FormatsTest, WrongKindForAPrefixLookUpIsAssertion3300) {
    ExpectFatal(
        [] {
            // The list is built inside the lambda, so it exists only in the child that ends. 'O'
            // is an infix kind, which the prefix lookup refuses instead of answering 0.
            FormatsList list(4);
            list.LookUpPrefixFormat('O', 1, 0);
        },
        98,
        kBadFormatKindAssert);
}

}  // namespace
}  // namespace checker::base
