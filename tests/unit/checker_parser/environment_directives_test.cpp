// The environment part's reader: the names entered per directive kind and the errors reported,
// and the description's file form.
#include "checker/parser/environment_directives.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/base/library_environment.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_parser/scanner_test_util.h"

using namespace checker::parser;
using Strings = std::vector<std::string>;

namespace {

/// "NAME@line.col" for every entry of a kind's list, in the order named.
Strings Names(const EnvironmentDescr& d, DirectiveKind kind) {
    Strings out;
    const checker::base::MSortedStrList& list = d.List(kind);
    for (int32_t i = 0; i < list.count; ++i) {
        const auto* id = static_cast<const ImpArticleId*>(list.At(i));
        out.push_back(id->str + "@" + std::to_string(id->pos.Line) + "." +
                      std::to_string(id->pos.Col));
    }
    return out;
}

class EnvironmentTest : public scanner_test::ScannerTest {
protected:
    void SetUp() override {
        ScannerTest::SetUp();
        m_saved = {checker::base::LibDir, checker::base::ArticleName, checker::base::ArticleExt};
        m_tmp->WriteFile("lib/qovar.dct",
                         tests::fixtures::DctText(tests::fixtures::StandardWords()));
        checker::base::LibDir = Path("lib/");
        checker::base::ArticleName = Path("art");
        checker::base::ArticleExt = ".qov";
    }

    void TearDown() override {
        checker::base::LibDir = m_saved[0];
        checker::base::ArticleName = m_saved[1];
        checker::base::ArticleExt = m_saved[2];
        ScannerTest::TearDown();
    }

    /// Reads the environment of the article into `descr`; the errors reported.
    Strings Read(const std::string& article) {
        m_tmp->WriteFile("art.qov", article);
        scanner_test::ReportedErrors().clear();
        ReadEnvironment(descr);
        EXPECT_EQ(Scanner, nullptr);
        return scanner_test::ReportedErrors();
    }

    EnvironmentDescr descr{EnvironmentDescr::EmptyTag{}};

private:
    std::vector<std::string> m_saved;
};

TEST_F(EnvironmentTest, ArticleNamedTwiceInOneDirective) {
    EXPECT_EQ(Read("environ vocabularies ABC, ABC; begin"), Strings{"810@1.29"});
    EXPECT_EQ(Names(descr, DirectiveKind::syVocabularies), (Strings{"HIDDEN@1.1", "ABC@1.24"}));
}

TEST_F(EnvironmentTest, DirectivesFillTheirKindsLists) {
    EXPECT_EQ(Read("environ\n"
                   " vocabularies XBOOLE_0, ABC;\n"
                   " notations ABC; definitions D1, D2, D3;\n"
                   " theorems ABC; schemes S1;\n"
                   " registrations R1; constructors C1;\n"
                   " requirements BOOLE, ABC; vocabularies ZZ;\n"
                   "begin theorem"),
              Strings{});
    EXPECT_EQ(Names(descr, DirectiveKind::syVocabularies),
              (Strings{"HIDDEN@1.1", "XBOOLE_0@2.22", "ABC@2.27", "ZZ@6.41"}));
    EXPECT_EQ(Names(descr, DirectiveKind::syNotations), (Strings{"HIDDEN@1.1", "ABC@3.14"}));
    EXPECT_EQ(Names(descr, DirectiveKind::syDefinitions),
              (Strings{"D1@3.30", "D2@3.34", "D3@3.38"}));
    EXPECT_EQ(Names(descr, DirectiveKind::syTheorems), (Strings{"ABC@4.13"}));
    EXPECT_EQ(Names(descr, DirectiveKind::sySchemes), (Strings{"S1@4.25"}));
    EXPECT_EQ(Names(descr, DirectiveKind::syRegistrations), (Strings{"R1@5.17"}));
    EXPECT_EQ(Names(descr, DirectiveKind::syConstructors), (Strings{"HIDDEN@1.1", "C1@5.34"}));
    EXPECT_EQ(Names(descr, DirectiveKind::syRequirements),
              (Strings{"HIDDEN@1.1", "BOOLE@6.19", "ABC@6.24"}));
}

struct Case {
    const char* name;
    const char* article;
    Strings errors;
    Strings vocabularies;  // without the HIDDEN entry
};

// Names the case in failure messages, in place of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class EnvironmentErrors : public EnvironmentTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EnvironmentErrors, Reported) {
    const Case& c = GetParam();
    EXPECT_EQ(Read(c.article), c.errors);
    Strings expected = {"HIDDEN@1.1"};
    expected.insert(expected.end(), c.vocabularies.begin(), c.vocabularies.end());
    EXPECT_EQ(Names(descr, DirectiveKind::syVocabularies), expected);
}

const Case kCases[] = {
    // Without "environ" the directives are still read.
    {"MissingEnviron", "vocabularies ABC; begin", {"212@1.12"}, {"ABC@1.16"}},
    {"SecondEnviron", "environ environ vocabularies ABC; begin", {"211@1.15"}, {"ABC@1.32"}},
    {"TextBeforeBegin",
     "environ vocabularies ABC; theorem vocabularies DEF;",
     {"213@1.33"},
     {"ABC@1.24"}},
    {"StructBeforeBegin", "environ struct vocabularies ABC;", {"213@1.14"}, {}},
    // The skip after 216 stops at the ";", which no directive reads: 210 follows at it.
    {"EndInEnvironment",
     "environ end; vocabularies ABC; begin",
     {"216@1.11", "210@1.12"},
     {"ABC@1.29"}},
    // A token that begins no directive: skipped to ";".
    {"NoDirective", "environ ABC DEF; vocabularies GHI; begin", {"210@1.11"}, {"GHI@1.33"}},
    // ... and when the skip stops at a directive, its ";" is missing too.
    {"NoDirectiveNoSemicolon",
     "environ ABC vocabularies DEF; begin",
     {"210@1.11", "217@1.25"},
     {"DEF@1.28"}},
    {"NoArticleName", "environ vocabularies ; vocabularies ABC; begin", {"300@1.22"}, {"ABC@1.39"}},
    // A numeral is no article name.
    {"NumeralName", "environ vocabularies 12, ABC; begin", {"300@1.23"}, {}},
    {"MissingSemicolon", "environ vocabularies ABC begin", {"217@1.31"}, {"ABC@1.24"}},
    {"MissingSemicolonAtEnd", "environ vocabularies ABC", {"217@1.27"}, {"ABC@1.24"}},
    // A name of 9 characters is refused; the names after it are still read.
    {"NameTooLong",
     "environ vocabularies ABCDEFGHI, ABCDEFGH; begin",
     {"892@1.30"},
     {"ABCDEFGH@1.40"}},
    {"NameNotUpperCase", "environ vocabularies Abc, A_1; begin", {"891@1.24"}, {"A_1@1.29"}},
    // HIDDEN is entered by the reader itself.
    {"HiddenNamedAgain", "environ vocabularies HIDDEN; begin", {"810@1.27"}, {}},
    // At an error token of the scanner its own number is reported in place of 217; the skip
    // stops at the ";", where 210 follows.
    {"ScannerErrorToken",
     "environ vocabularies ABC~; begin",
     {"203@1.25", "210@1.26"},
     {"ABC@1.24"}},
    // The apostrophe is no identifier character here.
    {"Apostrophe", "environ vocabularies AB'C; begin", {"203@1.24", "210@1.26"}, {"AB@1.23"}},
    // The end of the text ends the environment part without an error of its own.
    {"NoBegin", "environ vocabularies ABC;", {}, {"ABC@1.24"}},
    {"EmptyArticle", "", {"212@0.2"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Environment,
                         EnvironmentErrors,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(EnvironmentTest, DescriptionFileRoundTrip) {
    Read("environ vocabularies ABC, XYZ;\n theorems T1; begin");
    descr.StoreToFile(Path("env.evd"));
    const std::string text = tests::support::ReadFile(Path("env.evd"));
    EXPECT_EQ(text,
              "3\nHIDDEN\n1 1 \nABC\n1 24 \nXYZ\n1 29 \n"
              "1\nHIDDEN\n1 1 \n"
              "0\n"
              "1\nT1\n2 12 \n"
              "0\n0\n"
              "1\nHIDDEN\n1 1 \n"
              "1\nHIDDEN\n1 1 \n");
    EnvironmentDescr again(Path("env.evd"));
    EXPECT_EQ(Names(again, DirectiveKind::syVocabularies),
              (Strings{"HIDDEN@1.1", "ABC@1.24", "XYZ@1.29"}));
    EXPECT_EQ(Names(again, DirectiveKind::syTheorems), (Strings{"T1@2.12"}));
    again.StoreToFile(Path("again.evd"));
    EXPECT_EQ(tests::support::ReadFile(Path("again.evd")), text);
}

TEST(EnvironmentDescr, InitAndInitEmpty) {
    EnvironmentDescr d;
    EnvironmentDescr e{EnvironmentDescr::EmptyTag{}};
    for (int k = 0; k < kDirectiveKindCount; ++k) {
        const auto kind = static_cast<DirectiveKind>(k);
        SCOPED_TRACE(k);
        const bool hidden =
            kind == DirectiveKind::syVocabularies || kind == DirectiveKind::syNotations ||
            kind == DirectiveKind::syConstructors || kind == DirectiveKind::syRequirements;
        EXPECT_EQ(Names(d, kind), hidden ? Strings{"HIDDEN@1.1"} : Strings{});
        EXPECT_EQ(e.List(kind).count, 0);
    }
}

}  // namespace
