// The imported-article table: importing with whole signatures, the bases and the sentinel,
// the lookup of a constructor's article, the cut-off and its end, and every failure of an
// import, each in a child process.
#include "checker/import/imp_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "checker/base/library_environment.h"
#include "checker/import/imp_objects.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/library_writers.h"
#include "tests/fixtures_gen/library_fixtures.h"
#include "tests/unit/checker_import/import_test_util.h"

namespace {

namespace base = checker::base;
namespace repr = checker::repr;
using namespace checker::import;

using Counts = std::array<int32_t, 3>;  // modes, attributes, functors

// Reduces the seven counts to the three kinds compared in these tests, in the order of Counts.
Counts MVK(const std::array<int32_t, 7>& c) {
    return {c[base::coMode], c[base::coAttribute], c[base::coFunctor]};
}

// Position 0 is included, so the expected vectors begin with 0 and the local number n is found at
// index n.
std::vector<int32_t> MapOf(base::ConstructorsKind k) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < repr::ConstrRenumber[k].count; ++i)
        v.push_back(repr::ConstrRenumber[k].Value(i));
    return v;
}

// The table is used from position 1. The cast is unchecked, so k must be a kind whose entries
// derive from ConstrTypObj, as with the modes, functors and selectors looked up here.
const repr::ConstrTypObj& TableEntry(base::ConstructorsKind k, int32_t nr) {
    return *static_cast<const repr::ConstrTypObj*>(repr::ConstrTable[k]->At(nr));
}

class ImportTable : public import_test::ImportTest {
protected:
    // The log line of one loaded constructors file. The argument is the lower-case file name,
    // while the article names in ImpTable are upper case.
    std::string Loaded(const char* lowerName) const { return "  <" + DcoPath(lowerName) + "\n"; }
};

TEST_F(ImportTable, ImportsTheWholeSignatureBeforeTheArticle) {
    ImportArticle("ARTC");
    ASSERT_EQ(ImpCount, 3);
    EXPECT_EQ(ImpTable[1]->str, "ARTA");
    EXPECT_EQ(ImpTable[2]->str, "ARTB");
    EXPECT_EQ(ImpTable[3]->str, "ARTC");
    // The counts of an entry are a base: the constructors that come before the article. ARTB
    // starts after 2 modes, ARTC after 5, so ARTB contributes 3 modes of its own.
    EXPECT_EQ(MVK(ImpTable[1]->counts), (Counts{0, 0, 0}));
    EXPECT_EQ(MVK(ImpTable[2]->counts), (Counts{2, 1, 1}));
    EXPECT_EQ(MVK(ImpTable[3]->counts), (Counts{5, 1, 2}));
    EXPECT_EQ(MVK(ImpTable[4]->counts), (Counts{6, 1, 2}));  // the sentinel
    EXPECT_EQ(ImpTable[4]->str, "");
    // Six modes plus the unused position 0.
    EXPECT_EQ(repr::ConstrTable[base::coMode]->count, 7);
    EXPECT_EQ(Log(), Loaded("arta") + Loaded("artb") + Loaded("artc"));

    // An article owns the numbers above its own base up to the next entry's base. Mode 6 lies
    // above ARTC's 5 and within the sentinel's 6; mode 3 lies above ARTB's 2. Without the sentinel
    // the last article would have no upper end.
    EXPECT_EQ(ArticleOfConstr('M', 6), 3);
    EXPECT_EQ(ArticleOfConstr('M', 3), 2);
    EXPECT_EQ(ArticleOfConstr('V', 1), 1);
    EXPECT_EQ(ArticleOfConstr('M', 7), 0);  // beyond the last article

    // ARTB's third mode had argument type local 3 and mother local 4: its own first and
    // second modes after ARTA's two.
    const repr::ConstrTypObj& m5 = TableEntry(base::coMode, 5);
    EXPECT_EQ(m5.ArgTypAt(0)->nr, 3);
    EXPECT_EQ(m5.type->nr, 4);
    // ARTC's own mode's mother is its local 3, ARTB's first mode.
    EXPECT_EQ(TableEntry(base::coMode, 6).type->nr, 3);
}

TEST_F(ImportTable, ALaterImportReusesTheKnownArticles) {
    ImportArticle("ARTC");
    ImportArticle("ARTF");
    // One more than the three articles of the first import, so ARTB was found in the table and not
    // added again.
    EXPECT_EQ(ImpCount, 4);
    // ARTF's signature is ARTB alone: its local modes 1 to 3 are ARTB's (3 to 5), its own
    // mode, local 4, is the seventh.
    const repr::ConstrTypObj& k3 = TableEntry(base::coFunctor, 3);
    // Local mode 1 becomes 1 + 2 = 3 through ARTB's base. The result type is local mode 4, the
    // first after ARTB's three, and becomes 6 + 1 = 7.
    EXPECT_EQ(k3.ArgTypAt(0)->nr, 3);
    EXPECT_EQ(k3.type->nr, 7);
    // ARTF takes the slot of the former sentinel, and a new one follows at 5 with the totals
    // raised by one mode and one functor.
    EXPECT_EQ(MVK(ImpTable[5]->counts), (Counts{7, 1, 3}));
}

TEST_F(ImportTable, SignatureNamesAreComparedUpperCased) {
    ImportArticle("ARTA");
    ImportArticle("ARTL");  // its signature says "arta"
    EXPECT_EQ(ImpCount, 2);
    EXPECT_EQ(ImpTable[2]->str, "ARTL");
}

TEST_F(ImportTable, CutOffCountsTheMissingArticlesAndEndRestores) {
    ImportArticle("ARTA");
    ImpObj o;
    for (const char* name : {"ARTA", "ARTB", "ARTC"})
        o.ArticleNames.Add(name);
    // The import above has already logged, so the text so far is kept and the cut-off is checked
    // by what it appends.
    const std::string before = Log();
    // ARTA is known and causes no load line. The other two are read for their counts and then
    // listed as cut off.
    CutOff("X", o);
    EXPECT_EQ(Log(),
              before + "  <X\n" + Loaded("artb") + Loaded("artc") +
                  "   The cutting off constructors:\n    - ARTB\n    - ARTC\n");
    EXPECT_EQ(MapOf(base::coMode), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    // Counted, not loaded.
    EXPECT_EQ(repr::ConstrTable[base::coMode]->count, 3);
    CutOffEnd();
    // The counted articles are gone again and the totals are back to ARTA's alone, so a later
    // import starts from the state before the cut-off.
    EXPECT_EQ(ImpCount, 1);
    EXPECT_EQ(MVK(ConstrTotals), (Counts{2, 1, 1}));

    ImpObj onlyB;
    onlyB.ArticleNames.Add("ARTB");
    CutOff("Y", onlyB);
    // ARTB's three local modes follow ARTA's two even though ARTA is not in this signature, so 1,
    // 2, 3 become 3, 4, 5.
    EXPECT_EQ(MapOf(base::coMode), (std::vector<int32_t>{0, 3, 4, 5}));
    CutOffEnd();
}

TEST_F(ImportTable, CutOffOfKnownArticlesListsNoneAsCutOff) {
    ImportArticle("ARTC");
    ImpObj o;
    o.ArticleNames.Add("ARTB");
    const std::string before = Log();
    CutOff("X", o);
    EXPECT_EQ(Log(), before + "  <X\n");
    // ARTC's mode 6 has no place in the map, because the map covers just the articles named by the
    // object.
    EXPECT_EQ(MapOf(base::coMode), (std::vector<int32_t>{0, 3, 4, 5}));
    CutOffEnd();
    EXPECT_EQ(ImpCount, 3);
    EXPECT_EQ(MVK(ConstrTotals), (Counts{6, 1, 2}));
}

// A structure article, and one whose own structure, selector and aggregate refer to it.
void WriteStructureArticles() {
    // Both articles have the same shape, one structure with one selector and one aggregate, so
    // either can take up a number ahead of the other.
    for (const char* name : {"ARTP", "ARTR"}) {
        tests::fixtures::EnvBuilder b(name);
        b.Structure({}, {}, 1, {1});
        b.Selector({"G1"}, "G1");
        b.Aggregate({}, "G1", 0, {1});
        tests::fixtures::WriteLibArticle(tests::fixtures::MakeLibArticle(name, {}, std::move(b)),
                                         base::LibDir);
    }
    // Local numbers: structure, selector and aggregate 1 are ARTP's, 2 its own.
    tests::fixtures::EnvBuilder b("ARTQ");
    // The prefix G1 refers to ARTP's structure, the aggregate is its own, and the fields mix
    // ARTP's selector with its own.
    b.Structure({}, {"G1"}, 2, {1, 2});
    b.Selector({"G2"}, "G1");
    b.Aggregate({}, "G2", 0, {1, 2});
    tests::fixtures::LibArticle q = tests::fixtures::MakeLibArticle("ARTQ", {"ARTP"}, std::move(b));
    tests::fixtures::WriteLibArticle(q, base::LibDir);
}

TEST_F(ImportTable, StructuresAggregatesAndSelectorsAreRenumbered) {
    WriteStructureArticles();
    // With ARTR holding number 1, ARTP gets 2 and ARTQ gets 3, so local 1 must become 2 and local
    // 2 must become 3. If ARTP came first, local and table numbers would agree and a missed
    // renumbering would go unseen.
    ImportArticle("ARTR");  // takes the first numbers, so that ARTP's and ARTQ's move
    ImportArticle("ARTQ");
    ASSERT_EQ(ImpCount, 3);
    const auto& s =
        *static_cast<const repr::StructConstrObj*>(repr::ConstrTable[base::coStructMode]->At(3));
    EXPECT_EQ(s.aggrNr, 3);
    ASSERT_EQ(s.fields->count, 2);
    // The structure's field list 1, 2 becomes 2, 3. The aggregate keeps a field list of its own,
    // which has to be renumbered separately and is checked further down.
    EXPECT_EQ(s.fields->items[0].x, 2);
    EXPECT_EQ(s.fields->items[1].x, 3);
    EXPECT_EQ(static_cast<const repr::TypObj*>(s.prefixes.At(0))->nr, 2);
    const auto& a =
        *static_cast<const repr::AggrConstrObj*>(repr::ConstrTable[base::coAggregate]->At(3));
    EXPECT_EQ(a.type->nr, 3);
    ASSERT_EQ(a.fields.count, 2);
    EXPECT_EQ(static_cast<const base::TIntItem*>(a.fields.At(0))->value, 2);
    EXPECT_EQ(static_cast<const base::TIntItem*>(a.fields.At(1))->value, 3);
    // The argument type is ARTQ's own structure, local 2, and the result type is ARTP's, local 1.
    EXPECT_EQ(TableEntry(base::coSelector, 3).ArgTypAt(0)->nr, 3);
    EXPECT_EQ(TableEntry(base::coSelector, 3).type->nr, 2);
}

// Failures.

struct FailCase {
    const char* name;
    int exitCode;
    int number;
    std::string logTail;  // the last log line, empty: none expected
    // Runs in the child process and is expected not to return normally.
    std::function<void()> action;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportFails : public import_test::ImportTest,
                    public ::testing::WithParamInterface<FailCase> {};

TEST_P(ImportFails, LogsAndEnds) {
    const FailCase& c = GetParam();
    import_test::ChildResult r = RunInChild(c.action);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.errLines, "5 7 " + std::to_string(c.number) + "\n");
    if (!c.logTail.empty()) {
        // Has to come before substr: with a log shorter than the tail the unsigned subtraction
        // would wrap and substr would throw.
        ASSERT_GE(r.log.size(), c.logTail.size()) << r.log;
        // Just the end is compared, since load lines of earlier files may precede the message.
        EXPECT_EQ(r.log.substr(r.log.size() - c.logTail.size()), c.logTail) << r.log;
    }
}

// Writes a generated article into the library and imports it.
void ImportGenerated(tests::fixtures::LibArticle&& a) {
    // The file must be in the library directory before the import looks for it.
    tests::fixtures::WriteLibArticle(a, base::LibDir);
    ImportArticle(a.name);
}

tests::fixtures::LibArticle Generated(int modes, int signatureNames, base::TXMLElemKind root) {
    tests::fixtures::EnvBuilder b("ARTG");
    for (int i = 0; i < modes; ++i)
        b.Mode({}, "M1");
    std::vector<std::string> signature;
    // No files are written for these names. The case with 401 of them expects 922, not the
    // missing-file number 808, so the limit has to be checked before the first signature file is
    // looked for.
    for (int i = 0; i < signatureNames; ++i)
        signature.push_back("ARTN" + std::to_string(i));
    tests::fixtures::LibArticle a =
        tests::fixtures::MakeLibArticle("ARTG", signature, std::move(b));
    // Replaces the root element alone; the contents stay those of a constructors article.
    a.root = root;
    return a;
}

// The two limit cases use 401 articles and 201 modes, one more than their names allow.
INSTANTIATE_TEST_SUITE_P(
    Import,
    ImportFails,
    ::testing::Values(FailCase{"NoFileOfASignatureArticle",
                               99,
                               808,
                               "**** Cannot find constructors file: ARTD\n",
                               [] { ImportArticle("ARTE"); }},
                      FailCase{"NoFileOfAnArticleToCutOff",
                               99,
                               804,
                               "**** Cannot find constructors file: ARTD\n",
                               [] {
                                   // A missing file met by CutOff is reported under 804, while
                                   // ImportArticle reports the same log text under 808.
                                   ImpObj o;
                                   o.ArticleNames.Add("ARTD");
                                   CutOff("X", o);
                               }},
                      FailCase{"SignatureArticleNotImportedBefore",
                               99,
                               825,
                               "**** Cannot find constructors name on constructor list: ARTA\n",
                               [] { ImportArticle("ARTH"); }},
                      FailCase{"MoreThan400Articles",
                               97,
                               922,
                               "",
                               [] { ImportGenerated(Generated(1, 401, base::elConstructors)); }},
                      FailCase{"MoreThan200Modes",
                               97,
                               928,
                               "",
                               [] { ImportGenerated(Generated(201, 0, base::elConstructors)); }},
                      FailCase{"NotAConstructorsFile",
                               98,
                               7503,
                               "",
                               [] { ImportGenerated(Generated(1, 0, base::elTheorems)); }},
                      FailCase{"TableOutOfStepWithTheTotals",
                               99,
                               8001,
                               "",
                               [] {
                                   // Puts a mode into the table without raising the totals, so the
                                   // table is one entry ahead when the import begins.
                                   repr::ConstrTable[base::coMode]->Insert(
                                       std::make_unique<repr::ConstrTypObj>(
                                           base::coMode, 1, "EXTRA"));
                                   ImportArticle("ARTA");
                               }}),
    [](const ::testing::TestParamInfo<FailCase>& p) { return std::string(p.param.name); });

}  // namespace
