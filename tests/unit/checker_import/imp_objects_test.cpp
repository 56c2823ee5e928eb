// The import objects of the single-list kinds and notations: reading, writing and reading
// again, the empty objects, the numbering of theorems and schemes, the constructor attributes
// of theorems, the requirement elements, and the kinds that write nothing.
#include "checker/import/imp_objects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checker/import/imp_constructors.h"
#include "checker/import/imp_factory.h"
#include "checker/import/imp_notation.h"
#include "checker/import/renumber.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/schemes.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/fixtures_gen/library_fixtures.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_import/import_test_util.h"

namespace {

namespace base = checker::base;
namespace repr = checker::repr;
using namespace checker::import;
using tests::fixtures::EnvBuilder;
using tests::fixtures::LibFiles;
using tests::support::ReadFile;

// Identity maps over the numbers the fixtures use.
void IdentityMaps() {
    // InitConstrRenumber leaves position 0 taken, so each n inserted below lands at position n and
    // maps to itself. Numbers above 20 get no entry here; a fixture that uses a larger one needs a
    // longer loop.
    InitConstrRenumber();
    for (auto& map : repr::ConstrRenumber)
        for (int32_t n = 1; n <= 20; ++n)
            map.Insert(n);
}

// The contents of every library file of the round trip.
LibFiles RoundTripFiles() {
    // One LibFiles serves all the round-trip kinds, because WriteLibFile is told by the root
    // element which of them to write. A kind added to the suite needs at least one item here, or
    // its check for a positive item count fails.
    LibFiles f;
    f.signature = {"ARTA", "ARTB"};
    EnvBuilder b("objs");
    // Mode 1, attribute 1 and functor 1 are what M1, V1 and K1 stand for in the clusters,
    // definitions, theorems and patterns that follow.
    b.Mode({}, "M1");
    b.Attribute({"M1"}, "M1");
    b.Functor({"M1", "M1"}, "M1");
    b.RCluster({}, "M1", "V1");
    b.CCluster({"M1"}, "V1", "M1", "-V1");
    b.FCluster({"M1", "M1"}, "K1(A1,A2)", "V1", "M1");
    b.Definiens('K', 1, {"M1", "M1"}, {1, 2}, "", 'e', {{"A1", "V1(A1)"}}, "A2");
    b.Definiens('V', 1, {"M1"}, {1}, "V1(A1)", 'm', {}, "all(M1;is(B1;M1))");
    b.Identify('K', 1, {"M1", "M1"}, "K1(A1,A2)", "K1(A2,A1)");
    f.env = b.Take();
    // The leading letter decides the numbering sequence; the optional letter and number name the
    // defined constructor. The fourth entry is a 'D' without one, so three 'D' theorems yield two
    // constructor attributes in a written file.
    f.theorems = {{'T', "V1(A1)"},
                  {'D', "all(M1;V1(B1))", 'V', 1},
                  {'T', "%"},
                  {'D', "~V1(A1)"},
                  {'D', "is(K1(A1,A2);M1)", 'K', 1}};
    f.schemes = {{{"M1", "V1 M1"}, {"P1(F1(A1))", "V1(A1)"}}, {{}, {"%"}}};
    // Symbol numbers run on across vocabularies: VOCA has three 'O' symbols, so symbol 4 in the
    // first pattern below is the first 'O' of VOCB.
    f.vocabularies = {{"VOCA", {{'O', 3}, {'M', 1}}}, {"VOCB", {{'O', 2}}}};
    f.patterns = {{'O', 4, 0, 'K', 'K', 1, {"M1", "M1"}}, {'M', 1, 0, 'M', 'M', 1, {}}};
    return f;
}

// Hides the concrete class behind two functions, so that one test body can serve classes whose
// item lists have different names. The count comes back through a reference because ImpObj itself
// is not asked for it.
struct KindCase {
    const char* name;
    base::TXMLElemKind root;
    // Reads the file into a new object of the kind and gives its item count.
    std::function<std::unique_ptr<ImpObj>(const std::string&, int32_t&)> read;
    // Must be given an object that the same case's read has made: the implementations cast to the
    // concrete class without a check.
    std::function<void(ImpObj&, const std::string&)> write;
};

// Builds the case for a class that keeps its contents in Items. ImpNotationObj keeps Patterns
// instead and therefore has a hand-written case in the suite.
template <class T>
KindCase ListKind(const char* name, base::TXMLElemKind root) {
    return KindCase{name,
                    root,
                    [](const std::string& file, int32_t& items) {
                        auto o = std::make_unique<T>();
                        o->InitFromFile(file);
                        // The count has to be taken before the return, since moving the pointer
                        // out leaves o null.
                        items = o->Items.count;
                        return std::unique_ptr<ImpObj>(std::move(o));
                    },
                    [](ImpObj& o, const std::string& file) { static_cast<T&>(o).Export(file); }};
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class ImpObjectsRoundTrip : public import_test::ImportTest,
                            public ::testing::WithParamInterface<KindCase> {};

// Two full cycles are run: original to first object to first.xml, then first.xml to second object
// to second.xml. Comparing the two outputs shows that writing is stable, and comparing with the
// original shows that the first read lost nothing that the writer puts out.
TEST_P(ImpObjectsRoundTrip, ReadWriteReadGivesTheSameFile) {
    const KindCase& c = GetParam();
    // Exported constructor numbers go through ConstrRenumber, so byte equality can be expected
    // only while the maps change nothing.
    IdentityMaps();
    const std::string original = Path("original.xml");
    tests::fixtures::WriteLibFile(original, c.root, RoundTripFiles());
    int32_t firstItems = 0;
    int32_t secondItems = 0;
    std::unique_ptr<ImpObj> first = c.read(original, firstItems);
    // Without this check a reader that dropped everything could still pass the comparison of
    // first.xml with second.xml, as two empty objects write equal files.
    EXPECT_GT(firstItems, 0);
    EXPECT_EQ(first->ArticleNames.count, 2);
    c.write(*first, Path("first.xml"));
    std::unique_ptr<ImpObj> second = c.read(Path("first.xml"), secondItems);
    EXPECT_EQ(secondItems, firstItems);
    c.write(*second, Path("second.xml"));
    EXPECT_EQ(ReadFile(Path("second.xml")), ReadFile(Path("first.xml")));
    // The file written by the fixture through the same writer reads back to the same bytes.
    EXPECT_EQ(ReadFile(Path("first.xml")), ReadFile(original));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    ImpObjectsRoundTrip,
    ::testing::Values(ListKind<ImpClustersObj>("Clusters", base::elRegistrations),
                      ListKind<ImpIdentifyObj>("Identifications", base::elIdentifyRegistrations),
                      ListKind<ImpDefinientiaObj>("Definientia", base::elDefinientia),
                      ListKind<ImpTheoremsObj>("Theorems", base::elTheorems),
                      ListKind<ImpSchemeObj>("Schemes", base::elSchemes),
                      KindCase{"Notations",
                               base::elNotations,
                               [](const std::string& file, int32_t& items) {
                                   auto o = std::make_unique<ImpNotationObj>();
                                   o->InitFromFile(file);
                                   items = o->Patterns.count;
                                   // This runs on both reads of the round trip, so the
                                   // vocabularies have to survive the export as well as the first
                                   // read.
                                   EXPECT_EQ(o->Vocabularies.count, 2);
                                   return std::unique_ptr<ImpObj>(std::move(o));
                               },
                               [](ImpObj& o, const std::string& file) {
                                   static_cast<ImpNotationObj&>(o).Export(file);
                               }}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

class ImpObjects : public import_test::ImportTest {};

// Makes an object of each listed kind in two ways, through ImpObjFactory and through the class
// itself, and requires the same Kind and the same dynamic type from both. A new kind has to be
// added to the table by hand to be covered.
TEST_F(ImpObjects, AnEmptyFileNameGivesTheEmptyObjectOfEveryKind) {
    struct Empty {
        ImportKind kind;
        std::function<std::unique_ptr<ImpObj>()> fromEmptyName;
    };

    // The generic parameter keeps the concrete pointer type, so InitFromFile is looked up in the
    // concrete class before the result is narrowed to ImpObj.
    auto list = [](auto o) {
        o->InitFromFile("");
        return std::unique_ptr<ImpObj>(std::move(o));
    };
    // The entries capture list by reference, which holds because both live until the end of this
    // test.
    const std::vector<Empty> kinds = {
        {impConstructors, [&] { return list(std::make_unique<ImpConstructorsObj>()); }},
        {impNotation, [&] { return list(std::make_unique<ImpNotationObj>()); }},
        {impClusters, [&] { return list(std::make_unique<ImpClustersObj>()); }},
        {impIdentify, [&] { return list(std::make_unique<ImpIdentifyObj>()); }},
        {impDefinientia, [&] { return list(std::make_unique<ImpDefinientiaObj>()); }},
        {impTheorems, [&] { return list(std::make_unique<ImpTheoremsObj>()); }},
        {impSchemes, [&] { return list(std::make_unique<ImpSchemeObj>()); }},
        {impRequirements, [&] { return list(std::make_unique<ImpRequirementsObj>()); }},
        {impMultConstr, [&] { return list(std::make_unique<ImpMultConstrObj>()); }},
        {impMarkNotation, [&] { return list(std::make_unique<ImpNotationMarkingObj>()); }},
    };
    for (const Empty& e : kinds) {
        SCOPED_TRACE(static_cast<int>(e.kind));
        std::unique_ptr<ImpObj> made = ImpObjFactory(e.kind);
        std::unique_ptr<ImpObj> read = e.fromEmptyName();
        EXPECT_EQ(made->Kind, e.kind);
        EXPECT_EQ(read->Kind, e.kind);
        // Since ImpObj is polymorphic, typeid of the dereferenced pointers gives the dynamic
        // class. Equal Kind values alone would not show that the factory built the right one.
        EXPECT_EQ(typeid(*made), typeid(*read));
        EXPECT_EQ(read->ArticleNames.count, 0);
        // Kinds that do not derive from ImpListObj are passed over here without a failure.
        if (auto* l = dynamic_cast<ImpListObj*>(read.get())) {
            EXPECT_EQ(l->Items.count, 0);
        }
    }
    // The unknown kind also yields an object, not a null pointer.
    EXPECT_EQ(ImpObjFactory(impUnknown)->Kind, impUnknown);
    std::unique_ptr<ImpObj> marking = ImpObjFactory(impMarkNotation);
    // The literal pins the numeric value of the enumerator, so reordering ImportKind breaks this
    // line even if the names still match.
    EXPECT_EQ(marking->Kind, 10);
    EXPECT_NE(dynamic_cast<ImpNotationMarkingObj*>(marking.get()), nullptr);
}

TEST_F(ImpObjects, TheoremsAreNumberedPerSequenceAndKeepTheirConstructors) {
    IdentityMaps();
    tests::fixtures::WriteLibFile(Path("t.the"), base::elTheorems, RoundTripFiles());
    ImpTheoremsObj t;
    t.InitFromFile(Path("t.the"));
    ASSERT_EQ(t.Items.count, 5);
    std::vector<int> numbers;
    std::string constructors;
    for (int32_t i = 0; i < t.Items.count; ++i) {
        // At counts from zero and returns a base item; the cast relies on a theorems object
        // holding nothing but TheoremObj.
        const auto* th = static_cast<const repr::TheoremObj*>(t.Items.At(i));
        numbers.push_back(th->nr);
        constructors += std::string(1, th->constrKind) + std::to_string(th->constrNr) + " ";
    }
    // The input order is T, D, T, D, D. With one counter per letter this gives T1, D1, T2, D2, D3,
    // hence 1, 1, 2, 2, 3.
    EXPECT_EQ(numbers, (std::vector<int>{1, 1, 2, 2, 3}));
    // A theorem without a constructor reads back as '?' with number 0, so neither field is left
    // unset.
    EXPECT_EQ(constructors, "?0 V1 ?0 ?0 K1 ");

    // A theorem that is not definitional is written without its defined constructor.
    ImpTheoremsObj built;
    // The object carries functor 1 although its letter is 'T', a combination built directly here
    // so that the writer's own rule is put to the test.
    built.Items.Insert(
        std::make_unique<repr::TheoremObj>('T', int16_t{1}, 'K', 1, tests::fixtures::Frm("%")));
    built.Export(Path("built.the"));
    EXPECT_EQ(ReadFile(Path("built.the")).find("constrkind"), std::string::npos);
    // The definitional theorem without one is written back without one: two of the three
    // theorems that have a constructor attribute remain.
    t.Export(Path("again.the"));
    const std::string again = ReadFile(Path("again.the"));
    int attrs = 0;
    // Restarting the search one character after each hit counts every occurrence. The two expected
    // ones belong to V1 and K1.
    for (size_t at = again.find("constrnr"); at != std::string::npos;
         at = again.find("constrnr", at + 1))
        ++attrs;
    EXPECT_EQ(attrs, 2);
}

TEST_F(ImpObjects, TheTheoremConstructorPassesThroughTheRenumbering) {
    InitConstrRenumber();
    // The values land at positions 1 and 2, so functor 1 maps to 5 and functor 2 to 6.
    for (int32_t v : {5, 6})
        repr::ConstrRenumber[base::coFunctor].Insert(v);
    // Tops up all maps to positions 0 to 20. Inserting the current count gives identity, which
    // leaves the two functor entries set above as the sole exceptions.
    for (auto& map : repr::ConstrRenumber)
        while (map.count < 21)
            map.Insert(map.count);
    LibFiles f;
    f.theorems = {{'D', "%", 'K', 2}};
    tests::fixtures::WriteLibFile(Path("t.the"), base::elTheorems, f);
    ImpTheoremsObj t;
    t.InitFromFile(Path("t.the"));
    t.Export(Path("out.the"));
    // The theorem names functor 2 in the input file, and position 2 of the functor map holds 6.
    EXPECT_NE(ReadFile(Path("out.the")).find("constrnr=\"6\""), std::string::npos);
}

TEST_F(ImpObjects, SchemesAreNumberedFromOne) {
    tests::fixtures::WriteLibFile(Path("s.sch"), base::elSchemes, RoundTripFiles());
    ImpSchemeObj s;
    s.InitFromFile(Path("s.sch"));
    ASSERT_EQ(s.Items.count, 2);
    // Positions in Items start at zero while the scheme numbers start at one, so item 0 is scheme
    // 1.
    const auto* first = static_cast<const repr::SchemeObj*>(s.Items.At(0));
    const auto* second = static_cast<const repr::SchemeObj*>(s.Items.At(1));
    EXPECT_EQ(first->nr, 1);
    EXPECT_EQ(second->nr, 2);
    EXPECT_EQ(first->types.count, 2);
    EXPECT_EQ(first->formulas.count, 2);
    EXPECT_EQ(second->types.count, 0);
}

TEST_F(ImpObjects, RequirementsAreRead) {
    LibFiles f;
    f.signature = {"HIDDEN"};
    f.requirements = {{'M', 1, 1}, {'R', 2, 3}};
    tests::fixtures::WriteLibFile(Path("r.dre"), base::elRequirements, f);
    ImpRequirementsObj r;
    r.InitFromFile(Path("r.dre"));
    ASSERT_EQ(r.Items.count, 2);
    // The second requirement is the telling one: its constructor number 2 and requirement number 3
    // differ, so swapped fields would show, whereas the first has 1 for both.
    const auto* second = static_cast<const ReqObj*>(r.Items.At(1));
    EXPECT_EQ(second->ConstrKind, 'R');
    EXPECT_EQ(second->ConstrNr, 2);
    EXPECT_EQ(second->ReqNr, 3);
    EXPECT_EQ(r.ArticleNames.Get(0), "HIDDEN");
}

TEST_F(ImpObjects, ARequirementWithAChildIsAssertion7500) {
    LibFiles f;
    f.requirements = {{'M', 1, 1, true}};
    const std::string file = Path("r.dre");
    tests::fixtures::WriteLibFile(file, base::elRequirements, f);
    // A failed assertion ends the process, so the read runs in a child and the test looks at its
    // exit code and error line. Capturing file by reference is enough because RunInChild has its
    // result before file goes away.
    import_test::ChildResult r = RunInChild([&file] {
        ImpRequirementsObj req;
        req.InitFromFile(file);
    });
    EXPECT_EQ(r.exitCode, 98);
    EXPECT_EQ(r.errLines, "5 7 7500\n");
}

TEST_F(ImpObjects, AFileOfAnotherKindIsAssertion7503) {
    const std::string file = Path("t.the");
    tests::fixtures::WriteLibFile(file, base::elTheorems, RoundTripFiles());
    import_test::ChildResult r = RunInChild([&file] {
        // The file has the theorems root while the reader is the one for schemes, so the mismatch
        // is met at the root element.
        ImpSchemeObj s;
        s.InitFromFile(file);
    });
    EXPECT_EQ(r.exitCode, 98);
    EXPECT_EQ(r.errLines, "5 7 7503\n");
}

TEST_F(ImpObjects, ASelectedExportListsTheSelectedArticlesUpToTheLast) {
    IdentityMaps();
    ImpMultConstrObj constrs;
    for (const char* name : {"ARTA", "ARTB", "ARTC"})
        constrs.Articles.Insert(std::make_unique<repr::ImpConstrObj>(name));
    // Selection holds zero-based article positions, so ARTA and ARTC are selected and ARTB is left
    // out.
    constrs.Selection.Up(0);
    constrs.Selection.Up(2);
    tests::fixtures::WriteLibFile(Path("t.the"), base::elTheorems, RoundTripFiles());
    ImpTheoremsObj t;
    t.InitFromFile(Path("t.the"));
    t.ExportSelected(constrs, Path("sel.the"));
    ImpTheoremsObj back;
    back.InitFromFile(Path("sel.the"));
    // The theorems file itself lists ARTA and ARTB. Getting ARTA and ARTC back shows that the
    // written list comes from the selection in constrs, not from the names that were read.
    ASSERT_EQ(back.ArticleNames.count, 2);
    EXPECT_EQ(back.ArticleNames.Get(0), "ARTA");
    EXPECT_EQ(back.ArticleNames.Get(1), "ARTC");  // the last article is listed here
    // The selection narrows the article list alone; all five theorems are still written.
    EXPECT_EQ(back.Items.count, 5);
}

// The plain notation kind belongs here, although ImpNotationMarkingObj does write a file on a
// selected export.
TEST_F(ImpObjects, KindsWithoutSelectedExportCreateNoFile) {
    ImpMultConstrObj constrs;
    std::vector<std::unique_ptr<ImpObj>> objects;
    for (ImportKind k : {impUnknown, impConstructors, impNotation, impRequirements})
        objects.push_back(ImpObjFactory(k));
    for (size_t i = 0; i < objects.size(); ++i) {
        // A separate name per object keeps a file made by one kind from being blamed on the next.
        const std::string file = Path("selected" + std::to_string(i));
        objects[i]->ExportSelected(constrs, file);
        EXPECT_FALSE(std::filesystem::exists(file)) << i;
    }
}

}  // namespace
