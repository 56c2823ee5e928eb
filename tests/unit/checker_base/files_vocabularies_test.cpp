// Tests of vocabularies: symbol lines, ".voc" files, vocabulary list texts and their fatal ends.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/vocabularies.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_base/files_test_util.h"

namespace checker::base {
namespace {

using files_test::ScratchDir;
using tests::support::ReadFile;

// Reads symbol lines, ".voc" files and vocabulary list texts, and compares what was kept with the
// expected symbols, counts and priorities. A symbol is a kind letter followed by its text, and an
// O symbol may add a priority. Single files drop lines that are no symbols, while list texts
// announce their symbols in a line of counts per kind. Describe flattens a vocabulary into one
// string, so a single comparison covers order, text and priority. Tests that touch files use the
// scratch directory, and the fatal ones run in a child process.
class VocabulariesTest : public ScratchDir {};

/// "K text priority" for every symbol, in order.
std::string Describe(const TVocabulary& voc) {
    std::string s;
    for (int32_t i = 0; i < voc.Symbols.count; ++i) {
        const TSymbol* sym = voc.SymbolAt(i);
        if (!s.empty())
            s += "|";
        // SymbolText leaves out the kind letter, so a symbol with empty text shows two blanks in a
        // row, as in "U  0".
        s += std::string(1, sym->Kind) + " " + std::string(sym->SymbolText()) + " " +
             std::to_string(sym->Priority);
    }
    return s;
}

TEST_F(VocabulariesTest, VocFileKeepsSymbolLinesAndCountsThem) {
    WriteFile("abc.voc", "Mset\nOfunc 32\nOplus\nVempty\nG my struct\n#comment\n");
    std::unique_ptr<TVocabulary> voc(LoadVocabulary(Path("abc")));  // ".voc" appended
    ASSERT_NE(voc, nullptr);
    // Six lines give four symbols: the G line holds a blank and the # line is no symbol. Oplus
    // names no priority and gets 64, while M and V get 0.
    EXPECT_EQ(Describe(*voc), "M set 0|O func 32|O plus 64|V empty 0");
    EXPECT_EQ(voc->Count('M'), 1);
    EXPECT_EQ(voc->Count('O'), 2);
    EXPECT_EQ(voc->Count('V'), 1);
    EXPECT_EQ(voc->Count('G'), 0);
    int total = 0;
    // The sum runs over the whole array, so a symbol counted under a wrong kind would show up
    // here.
    for (uint16_t n : voc->SymbolCnt)
        total += n;
    EXPECT_EQ(total, 4);
}

TEST_F(VocabulariesTest, EmptyBlankAndOddLinesAreSkipped) {
    // The blanks and the carriage return around Rless are stripped, "O 12" and "Ox y" are dropped,
    // and a lone U is kept with empty text.
    WriteFile("odd.voc", "\n   \n  Rless  \r\n\n\nO 12\nOx y\n\tMtab\nK[\nL]\nU\n   \n");
    std::unique_ptr<TVocabulary> voc(LoadVocabulary(Path("odd.voc")));
    ASSERT_NE(voc, nullptr);
    // The skip of blanks, tabs and line ends before every line also takes the tab of "\tMtab".
    EXPECT_EQ(Describe(*voc), "R less 0|M tab 0|K [ 0|L ] 0|U  0");
    EXPECT_EQ(voc->Count('U'), 1);
}

TEST_F(VocabulariesTest, MissingFiles) {
    // LoadVocabulary reports a missing file as null, so its callers must test for that;
    // InitFromFile below returns an object instead.
    EXPECT_EQ(LoadVocabulary(Path("none")), nullptr);
    std::unique_ptr<TVocabulary> empty(TVocabulary::InitFromFile(Path("none.voc")));
    ASSERT_NE(empty, nullptr);  // cannot be opened: an empty vocabulary, nothing reported
    EXPECT_EQ(empty->Symbols.count, 0);
}

TEST(Vocabularies, SymbolLines) {
    struct Case {
        const char* line;
        bool valid;
    };

    // A kind letter alone is valid, as "V" shows, but the letter must be a known capital: "Q" and
    // "m" both fail.
    const Case cases[] = {
        {"Mset", true},
        {"Ofunc 32", true},
        {"Ofunc   -3", true},  // a signed decimal integer
        {"Oplus", true},
        {"O 12", false},  // the blank right after the letter leaves no text before the number
        {"Ox y", false},  // the priority is not a number
        {"Ox 1 2", false},
        {"G my struct", false},  // other kinds hold no blank
        {"#comment", false},
        {"", false},
        {"Q", false},
        {"m", false},
        {"V", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSymbolLine(c.line), c.valid) << c.line;
    }
}

TEST(Vocabularies, SymbolText) {
    std::unique_ptr<TSymbol> plus(TSymbol::InitFromLine("Oplus"));
    // The default priority is not written back, so a line without a number keeps its form.
    EXPECT_EQ(plus->Text(), "Oplus");
    std::unique_ptr<TSymbol> ten(TSymbol::InitFromLine("Oplus   10 "));
    EXPECT_EQ(ten->Priority, 10);
    // The text is rebuilt from its parts: three blanks before the number become one and the
    // trailing blank goes.
    EXPECT_EQ(ten->Text(), "Oplus 10");
    std::unique_ptr<TSymbol> high(TSymbol::InitFromLine("Oplus 300"));
    // Cut to a byte without the limit, 300 would wrap to 44.
    EXPECT_EQ(high->Priority, 255);  // held to the byte range
    std::unique_ptr<TSymbol> mode(TSymbol::InitFromLine("Mset"));
    EXPECT_EQ(mode->Priority, 0);
    EXPECT_EQ(mode->Text(), "Mset");
    std::unique_ptr<TSymbol> copy = CopyOf(*mode);
    EXPECT_EQ(copy->Text(), "Mset");
    EXPECT_NE(copy->TextCopy, mode->TextCopy);  // the copy owns its own text
}

TEST_F(VocabulariesTest, ListTextRoundTripAndFind) {
    WriteFile("a.voc", "Mset\nOfunc 32\nOplus\nK[\nL]\n");
    WriteFile("e.voc", "");
    auto* list = new MStringList(4);
    // BETA is added first, yet ALPHA heads the stored file, because the list keeps its names
    // sorted.
    list->SetSorted(true);
    // release() ends the unique_ptr's ownership, as the list stores a raw pointer.
    list->AddObject("BETA", LoadVocabulary(Path("a.voc")).release());
    list->AddObject("ALPHA", LoadVocabulary(Path("e.voc")).release());
    std::string file = Path("all.vcl");
    StoreVocabularies(file, *list);
    // The counts line tells how many symbol lines follow: 1 K, 1 L, 1 M and 2 O make five for
    // BETA. ALPHA has none, so the next heading follows at once.
    EXPECT_EQ(ReadFile(file),
              "#ALPHA\n"
              "G0 K0 L0 M0 O0 R0 U0 V0 \n"
              "#BETA\n"
              "G0 K1 L1 M1 O2 R0 U0 V0 \n"
              "Mset\n"
              "Ofunc 32\n"
              "Oplus\n"
              "K[\n"
              "L]\n");
    delete list;

    std::unique_ptr<MStringList> back = LoadVocabularies(file);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, 2);
    EXPECT_EQ(back->Get(0), "ALPHA");
    auto* alpha = static_cast<TVocabulary*>(back->GetObject(0));
    EXPECT_EQ(alpha->Symbols.count, 0);
    auto* beta = static_cast<TVocabulary*>(back->ObjectOf("BETA"));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(Describe(*beta), "M set 0|O func 32|O plus 64|K [ 0|L ] 0");
    EXPECT_EQ(beta->Count('O'), 2);
    back.reset();

    std::ifstream in(file, std::ios::binary);
    std::unique_ptr<TVocabulary> found(FindVocabulary("BETA", in));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Symbols.count, 5);
    // ALPHA stands before BETA in the file, so a search going on from the current position would
    // miss it.
    std::unique_ptr<TVocabulary> again(FindVocabulary("ALPHA", in));  // from the start again
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Symbols.count, 0);
    EXPECT_EQ(FindVocabulary("beta", in), nullptr);  // names compare exactly
    EXPECT_EQ(FindVocabulary("BETA ", in), nullptr);
}

TEST_F(VocabulariesTest, ListTextCutShortStopsAtItsEnd) {
    std::istringstream text("G0 K0 L0 M3 O0 R0 U0 V0 \nMa\n");
    std::unique_ptr<TVocabulary> voc(TVocabulary::InitFromText(text));
    // The counts line promises three M symbols but only one line follows. Count keeps the
    // announced 3 while the list holds 1, so after a short text the two may differ.
    EXPECT_EQ(voc->Count('M'), 3);
    EXPECT_EQ(Describe(*voc), "M a 0");
}

TEST_F(VocabulariesTest, FatalEndsOfListFiles) {
    std::string dup =
        WriteFile("dup.vcl", "#A\nG0 K0 L0 M1 O0 R0 U0 V0 \nMx\n#A\nG0 K0 L0 M0 O0 R0 U0 V0 \n");
    // "Kx" has a letter where the count's digits belong.
    std::string bad = WriteFile("bad.vcl", "#A\nG0 Kx L0 M0 O0 R0 U0 V0 \n");
    std::string errBase = Path("fatal");

    struct Case {
        const char* name;
        std::string file;
        int exitCode;
        int errNr;
    };

    const Case cases[] = {
        {"a name met twice", dup, 217, 1217},
        {"a count that is no number", bad, 106, 1106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFatal([&c] { LoadVocabularies(c.file); }, c.exitCode, c.errNr);
    }
    // Only the exit code 1 is checked for a missing list file, not the errors-file line that
    // ExpectFatal also compares. The exit with 0 makes the test fail if the load returns.
    EXPECT_EXIT(
        {
            InstallTestRunContext(errBase);
            LoadVocabularies(Path("missing.vcl"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "");
}

}  // namespace
}  // namespace checker::base
