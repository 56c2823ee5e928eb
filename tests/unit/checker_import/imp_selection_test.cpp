// Selections: the marking of the vocabularies a notations file uses with the symbol maps onto
// the marked ones, and the selection of the needed articles of a constructor import with the
// maps that close the gaps of the dropped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/import/imp_constructors.h"
#include "checker/import/imp_notation.h"
#include "checker/import/renumber.h"
#include "checker/repr/library_writers.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/fixtures_gen/library_fixtures.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_import/import_test_util.h"

namespace {

namespace base = checker::base;
namespace repr = checker::repr;
using namespace checker::import;
using import_test::ItemKeys;
using tests::fixtures::LibFiles;
using tests::fixtures::LibPattern;
using tests::support::ReadFile;

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class Marking : public import_test::ImportTest {
protected:
    // A notations file over vocabulary A (3 'O' symbols, 1 'L') and B (2 'O', 1 'K').
    ImpNotationMarkingObj& Read(std::vector<LibPattern> patterns) {
        LibFiles f;
        f.vocabularies = {{"VOCA", {{'O', 3}, {'L', 1}}}, {"VOCB", {{'O', 2}, {'K', 1}}}};
        f.patterns = std::move(patterns);
        tests::fixtures::WriteLibFile(Path("n.dno"), base::elNotations, f);
        m_obj = std::make_unique<ImpNotationMarkingObj>();
        m_obj->InitFromFile(Path("n.dno"));
        m_obj->MarkVocabularies();
        return *m_obj;
    }

    std::unique_ptr<ImpNotationMarkingObj> m_obj;
};

LibPattern Functor(int32_t symbol) {
    return LibPattern{'O', symbol, 0, 'K', 'K', 1, {"M1", "M1"}};
}

TEST_F(Marking, APatternMarksTheVocabularyOfItsSymbol) {
    struct Case {
        const char* name;
        std::vector<LibPattern> patterns;
        std::vector<int32_t> marked;
    };

    const std::vector<Case> cases = {
        // Symbol 4 is B's first; 9 belongs to no vocabulary.
        {"SecondVocabulary", {Functor(4), Functor(9)}, {1}},
        {"LastSymbolOfTheFirst", {Functor(3)}, {0}},
        // Used twice, marked once.
        {"UsedTwice", {Functor(1), Functor(2)}, {0}},
        // A bracket: its left symbol is B's only 'K'; with left symbol 2 (nobody's) its right
        // symbol, A's only 'L', marks A.
        {"BracketLeftSymbol", {LibPattern{'K', 1, 5, 'K', 'K', 1, {"M1"}}}, {1}},
        {"BracketRightSymbol", {LibPattern{'K', 2, 1, 'K', 'K', 1, {"M1"}}}, {0}},
        // A mode format's symbol counts among the modes, of which neither has any.
        {"OtherLetter", {LibPattern{'M', 1, 0, 'M', 'M', 1, {}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemKeys(Read(c.patterns).Marks), c.marked);
    }
}

TEST_F(Marking, SymbolMapsNumberTheSymbolsOfTheMarkedVocabularies) {
    ImpNotationMarkingObj& o = Read({Functor(4), Functor(5)});
    o.BuildSymbolMaps();
    const base::IntSequence& map = o.SymbolMaps['O' - 'A'];
    EXPECT_EQ(map.Value(4), 1);
    EXPECT_EQ(map.Value(5), 2);
    EXPECT_EQ(map.Value(1), 0);  // A's symbols are not assigned

    // The selected export lists B only, with every pattern.
    ImpMultConstrObj constrs;
    InitConstrRenumber();
    for (auto& m : repr::ConstrRenumber)
        for (int32_t n = 1; n <= 5; ++n)
            m.Insert(n);
    o.ExportSelected(constrs, Path("sel.dno"));
    const std::string text = ReadFile(Path("sel.dno"));
    EXPECT_EQ(Occurrences(text, "<Vocabulary>"), 1);
    EXPECT_NE(text.find("\"VOCB\""), std::string::npos);
    EXPECT_EQ(text.find("\"VOCA\""), std::string::npos);
    EXPECT_EQ(Occurrences(text, "<Pattern "), 2);
}

TEST_F(Marking, AMapOf1500SymbolsReachesItsLast) {
    LibFiles f;
    f.vocabularies = {{"BIG", {{'O', 1500}}}};
    f.patterns = {Functor(1500)};
    tests::fixtures::WriteLibFile(Path("big.dno"), base::elNotations, f);
    ImpNotationMarkingObj o;
    o.InitFromFile(Path("big.dno"));
    o.MarkVocabularies();
    o.BuildSymbolMaps();
    EXPECT_EQ(o.SymbolMaps['O' - 'A'].Value(1500), 1500);
}

// The accumulated constructors of three articles with mode counts 2, 3, 1 (cumulative 2, 5,
// 6) and 1500 functors in the first; the sixth mode uses only the first two.
class Selection : public import_test::ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        tests::fixtures::EnvBuilder b("aco");
        for (int i = 0; i < 5; ++i)
            b.Mode({}, "M1");
        b.Mode({"M1"}, "M2");
        std::array<int32_t, 7> first{};
        first[base::coMode] = 2;
        first[base::coFunctor] = 1500;
        std::array<int32_t, 7> second = first;
        second[base::coMode] = 5;
        std::array<int32_t, 7> third = first;
        third[base::coMode] = 6;
        tests::fixtures::WriteAcoFile(base::ArticleName + ".aco",
                                      {{"ARTA", first}, {"ARTB", second}, {"ARTC", third}},
                                      b.Take());
        m_obj.InitFromAco();
    }

    std::vector<int32_t> Map(base::ConstructorsKind k, std::vector<int32_t> at) {
        std::vector<int32_t> v;
        for (int32_t i : at)
            v.push_back(repr::ConstrRenumber[k].Value(i));
        return v;
    }

    ImpMultConstrObj m_obj;
};

TEST_F(Selection, TheAcoCountsAreTakenAsTheyStand) {
    ASSERT_EQ(m_obj.Articles.count, 3);
    EXPECT_EQ(m_obj.CountsOf(1)[base::coMode], 5);
    EXPECT_EQ(m_obj.CountsOf(2)[base::coFunctor], 1500);
    EXPECT_EQ(m_obj.OwnStart[base::coMode], 6);
    EXPECT_EQ(m_obj.ConstrByKind[base::coMode].count, 6);
}

TEST_F(Selection, SelectNeededDropsTheUnusedArticleAndClosesTheGap) {
    m_obj.ResetSelection();
    m_obj.Counter.Count(base::coMode, 6);
    m_obj.SelectNeeded();
    EXPECT_EQ(ItemKeys(m_obj.Selection), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Map(base::coMode, {1, 2, 6}), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Map(base::coMode, {3, 4, 5}), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Map(base::coFunctor, {1500}), (std::vector<int32_t>{1500}));

    // The library writer numbers through the maps while its switch is on.
    {
        repr::OutQAXFileObj out(Path("typ.xml"));
        out.WriteType(*tests::fixtures::Typ("M6"));
        out.Done();
    }
    EXPECT_NE(ReadFile(Path("typ.xml")).find("nr=\"3\""), std::string::npos);

    m_obj.ExportSelected(m_obj, Path("sel.dco"));
    ImpConstructorsObj written;
    written.InitFromFile(Path("sel.dco"));
    ASSERT_EQ(written.ArticleNames.count, 1);
    EXPECT_EQ(written.ArticleNames.Get(0), "ARTA");
}

TEST_F(Selection, ArticleZeroStaysSelectedOnlyInSelectNeeded) {
    m_obj.ResetSelection();
    m_obj.Counter.Count(base::coMode, 3);
    m_obj.DeselectUnused();
    EXPECT_EQ(ItemKeys(m_obj.Selection), (std::vector<int32_t>{1}));
    m_obj.ResetSelection();
    m_obj.Counter.Count(base::coMode, 3);
    m_obj.SelectNeeded();
    EXPECT_EQ(ItemKeys(m_obj.Selection), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Map(base::coMode, {1, 3, 5, 6}), (std::vector<int32_t>{1, 3, 5, 0}));
}

TEST_F(Selection, OwnConstructorsAreReadOnlyWhenTheirFileExists) {
    EXPECT_FALSE(m_obj.ReadOwnConstructors());
    EXPECT_EQ(m_obj.Articles.count, 3);

    std::filesystem::copy_file(DcoPath("artf"), base::ArticleName + ".dco");
    base::ArticleBareName = "test";
    EXPECT_TRUE(m_obj.ReadOwnConstructors());
    ASSERT_EQ(m_obj.Articles.count, 4);
    const auto* own = static_cast<const repr::ImpConstrObj*>(m_obj.Articles.At(3));
    EXPECT_EQ(own->str, "TEST");
    EXPECT_EQ(own->counts[base::coMode], 7);
    EXPECT_EQ(own->counts[base::coFunctor], 1);
    EXPECT_EQ(m_obj.ArticleNames.Get(0), "ARTB");
    base::ArticleBareName.clear();

    // Every article selected: the export lists all but the article itself and writes its
    // own constructors only.
    m_obj.ResetSelection();
    m_obj.SelectNeeded();
    m_obj.ExportSelected(m_obj, Path("own.dco"));
    ImpConstructorsObj written;
    written.InitFromFile(Path("own.dco"));
    EXPECT_EQ(written.ArticleNames.count, 1);  // articles 1 and 2 have nothing counted
    EXPECT_EQ(written.Constructors.count, 2);
}

TEST_F(Selection, ASignatureDrivenImportCountsFromTheArticlesFiles) {
    tests::fixtures::WriteLibFile(Path("s.dcl"), base::elRegistrations, [] {
        LibFiles f;
        f.signature = {"ARTA", "artb"};
        return f;
    }());
    ImpMultConstrObj o;
    o.InitFromFile(Path("s.dcl"));
    ASSERT_EQ(o.Articles.count, 2);
    EXPECT_EQ(o.CountsOf(0)[base::coMode], 2);
    EXPECT_EQ(o.CountsOf(1)[base::coMode], 5);                  // cumulative
    EXPECT_EQ(repr::ConstrRenumber[base::coMode].Value(5), 5);  // identity up to the total
}

}  // namespace
