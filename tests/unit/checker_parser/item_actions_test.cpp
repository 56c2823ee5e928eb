// The item and block actions over whole small articles: the records they write to the parse
// file, the references file, and the errors of labels, references and links.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/parser/expression_actions.h"
#include "checker/parser/identifier_tables.h"
#include "checker/parser/item_actions.h"
#include "checker/parser/parser.h"
#include "checker/parser/reserved_variables.h"
#include "checker/parser/scanner.h"
#include "error_recorder.h"
#include "parse_file_dump.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tree_test_util.h"

namespace parser_test {
namespace {

using namespace checker;

/// "set" is mode 1 (format M1), "=" predicate 1 (R2), "in" predicate 2 (R3); ABC an article;
/// "c=", "+", "empty" and "Element" have no formats yet.
constexpr const char* kVocabulary =
    "mode SET 0\n"
    "pred =eq 1 1\n"
    "pred in 1 1\n"
    "article ABC\n"
    "word R 3 c=\n"
    "word O 1 +\n"
    "word V 1 empty\n"
    "word M 2 Element\n"
    "word V 2 void\n"
    "word O 2 *\n"
    "word M 3 Elem\n"
    "word G 1 Str\n"
    "word U 1 carrier\n";

class ItemActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.Dir().empty());
        m_savedArticle = base::ArticleName;
        m_savedEnv = base::EnvName;
        parser::InitScanner();
    }

    void TearDown() override {
        parser::DoneScanner();
        base::ArticleName = m_savedArticle;
        base::EnvName = m_savedEnv;
        parser::ResetIdentifierTables();
        parser::gReservedVars.Clear();
        parser::ResetExpressionState();
    }

    /// Runs the Parser pass's parse over "environ begin" and the text; the parse file.
    std::string Run(const std::string& text, const char* vocabulary = kVocabulary) {
        base::ArticleName = m_dir.Path("TEST");
        base::EnvName = base::ArticleName;
        tests::fixtures::VocabularyFixture(vocabulary).WriteFiles(base::EnvName);
        m_dir.WriteFile("TEST.qov", "environ\n" + m_environ + "begin\n" + text + "\n");
        parser::InitScanner();
        parser::StartScanning(base::ArticleName + ".qov", base::EnvName);
        parser::InitParsing();
        parser::ParseText();
        parser::DisposeScanner();
        return tests::support::ReadFile(base::ArticleName + ".par");
    }

    /// Runs the article and expects its parse file (not compared when empty) and its errors.
    void ExpectArticle(const std::string& text,
                       const std::string& par,
                       const std::vector<std::string>& errors,
                       const char* vocabulary = kVocabulary) {
        ErrorRecorder rec;
        const std::string written = Run(text, vocabulary);
        if (!par.empty()) {
            EXPECT_EQ(written, par);
        }
        EXPECT_EQ(rec.Errors(), errors);
    }

    /// An article of a table of cases: its parse file (not compared when empty) and its errors.
    struct ArticleCase {
        const char* name;
        std::string text;
        std::string par;
        std::vector<std::string> errors;
    };

    /// Runs each article of the table, traced by its name.
    template <std::size_t N>
    void ExpectArticles(const ArticleCase (&cases)[N]) {
        for (const ArticleCase& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectArticle(c.text, c.par, c.errors);
        }
    }

    std::string Ref() const { return tests::support::ReadFile(m_dir.Path("TEST.ref")); }

    tests::support::TempDir m_dir{"qovitems"};
    std::string m_environ;  ///< the directives of the articles' environment part
    std::string m_savedArticle;
    std::string m_savedEnv;
};

TEST_F(ItemActionsTest, AnArticleWithoutReferencesWritesTheEmptyReferencesFile) {
    ErrorRecorder rec;
    EXPECT_EQ(Run(""), "!");
    EXPECT_EQ(Ref(), ".0 0 0 \n;;;");
    EXPECT_TRUE(rec.Errors().empty());
}

TEST_F(ItemActionsTest, RecordsOfTheProofText) {
    struct Case {
        const char* name;
        const char* text;
        std::string par;
    };
    // Positions are line and column of the article (the text starts on line 3).
    const Case cases[] = {
        // 215, the (empty) list of the reserved types of the type's free variables, the type.
        {"reservation", "reserve x, y for set;", "\xd7;3 20 M1 ;!"},
        // 236, the label record, 229 and the closed formula, the inference: 39 (by), scheme
        // article and number 0, not linked, no reference, ";", its position.
        {"theorem", "reserve x for set;\ntheorem Th1: x = x;",
         "\xd7;3 17 M1 ;\xec" "E1 2 4 11 \xe5" "4 16 \x9dN1 I1 4 14 D1 I1 ;4 16 R2 .B1 .B1 ;"
         "\"'0 0 -;4 19 !"},
        // A proof block: 47 and its position, its items, 62 (">") and the position at its end;
        // "let" writes 200 and the variable segment, its list ends with ";".
        {"proof", "theorem for a being set holds a = a\nproof\n let b be set;\n thus b = b;\nend;",
         "\xec" "E0 0 3 11 \xe5" "3 11 \x9dN1 I1 3 23 M1 ;3 33 R2 .B1 .B1 ;/4 5 \xc8" "5 13 Q1 I2 "
         "5 13 M1 ;;\xcb" "6 7 E0 0 6 7 \xe5" "6 9 R2 .C1 .C1 ;\"'0 0 -;6 12 >7 3 !"},
        // A diffuse statement (its label record first, then its block) and a statement linked
        // to it by "then" ("contradiction" takes the position after it, where its hook runs).
        {"now and then", "now\nend;\nthen contradiction;",
         "E0 0 3 3 <3 3 >4 3 E0 0 5 18 \xe5" "5 19 \xaa" "5 19 %\"'0 0 +;5 19 !"},
        // Each cancelled theorem is a theorem of verum.
        {"canceled", "canceled 2;",
         "\xec" "E0 0 3 8 \xe5" "3 8 %\xec" "E0 0 3 8 \xe5" "3 8 %!"},
        // 250, the private functor's number, its argument types, the definiens with loci.
        {"deffunc", "deffunc F(set) = $1;", "\xfaH1 .3 13 M1 ;;A1 !"},
        {"defpred", "defpred P[set, set] means $1 = $2;",
         "\xf9S1 .3 13 M1 ;.3 18 M1 ;;3 30 R2 .A1 .A2 ;!"},
        // 206 and the segments of the choice, ";", its conditions (none), ";", its justification;
        // 230, each identifier with
        // its term, ";", 212 and the type, the justification.
        {"reconsider", "consider a being set;\nreconsider b = a, a as set;",
         "\xceQ1 I1 3 20 M1 ;;;\"'0 0 -;3 21 \xe6I2 .C1 I1 .C1 ;\xd4"
         "4 26 M1 ;\"'0 0 -;4 27 !"},
        // 227 and the justification of the split; a case block: 231, the propositions of its
        // head (a label of the head is one of the block), ";", its items, ">".
        {"per cases", "theorem contradiction\nproof\n per cases;\n"
                      " case that A1: contradiction and contradiction;\n  thus contradiction by A1;\n"
                      " end;\nend;",
         "\xec" "E0 0 3 21 \xe5" "4 5 \xaa" "4 5 %/4 5 \xe3" "5 4 \"'0 0 -;5 11 \xe7" "6 5 E1 1 6 13 "
         "\xe5" "6 32 \xaa" "6 32 %E0 0 6 46 \xe5" "6 47 \xaa" "6 47 %;\xcb" "7 20 E0 0 7 20 \xe5" "7 23 "
         "\xaa" "7 23 %\"'0 0 -l1 1 7 26 ;7 23 >8 4 >9 3 !"},
        // The sentence is closed over x; its proof begins with the generalization over x, which
        // is a constant inside.
        {"proof of a sentence with free variables",
         "reserve x for set;\ntheorem x = x\nproof\n thus x = x;\nend;",
         "\xd7;3 17 M1 ;\xec" "E0 0 4 9 \xe5" "4 11 \x9dN1 I1 4 9 D1 I1 ;4 11 R2 .B1 .B1 ;/5 5 "
         "\xc8" "4 9 Q1 I1 4 9 D1 I1 ;\xcb" "6 7 E0 0 6 7 \xe5" "6 9 R2 .C1 .C1 ;\"'0 0 -;6 12 >7 3 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectArticle(c.text, c.par, {});
    }
}

TEST_F(ItemActionsTest, ReferencesAreCountedInTheReferencesFile) {
    ErrorRecorder rec;
    Run("A1: contradiction;\n"
        "contradiction by A1, ABC:1, ABC:def 2;\n"
        "contradiction by ABC:1;");
    EXPECT_TRUE(rec.Errors().empty());
    // The scheme list keeps its (0, 0, 0); the theorem (ABC is article 1) is counted twice.
    EXPECT_EQ(Ref(), ".0 0 0 \n;.1 1 2 \n;.1 2 1 \n;");
}

TEST_F(ItemActionsTest, ErrorsOfLabelsReferencesAndLinks) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"an unknown label: 144", "contradiction by A1;", {"3 19 144"}},
        // A label of a closed proof is not accessible after it.
        {"a label of a closed block: 145",
         "now\n A1: contradiction;\nend;\ncontradiction by A1;", {"6 19 145"}},
        // The newest accessible entry of the identifier is the one referred to.
        {"the outer label of a reused name", "A1: contradiction;\nnow\n A1: contradiction;\nend;\n"
                                             "contradiction by A1;",
         {}},
        {"theorem number 0: 146", "contradiction by ABC:0;", {"3 22 146"}},
        // "then" after an item that is no sentence.
        {"a link after a reservation: 164", "reserve x for set;\nthen contradiction;",
         {"4 4 164"}},
        {"a link after a let without assumption: 164",
         "now\n let a be set;\n then contradiction;\nend;", {"5 5 164"}},
        // An assumption is a sentence: the next item may be linked to it.
        {"links after assumptions",
         "now\n let a be set such that a in a;\n then contradiction;\n assume contradiction;\n"
         " then contradiction;\n given b being set such that b in a;\n then contradiction;\nend;",
         {}},
        {"a link after a case head",
         "theorem contradiction\nproof\n per cases;\n suppose contradiction;\n"
         "  hence contradiction;\n end;\nend;",
         {}},
        {"a scheme not declared: 191", "contradiction from S;", {"3 20 191"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectArticle(c.text, "", c.errors);
    }
}

// A pending link belongs to the block it was read in: a proof that opens before it is consumed
// starts without one, and the link is reported unused at its item's end. A justification linked
// to what may not be linked is unusable (63).
TEST_F(ItemActionsTest, LinksBelongToTheirBlock) {
    const ArticleCase cases[] = {
        {"a link before a proof",
         "now\n A: contradiction;\n then contradiction\n proof\n  thus contradiction;\n end;\nend;",
         // The step inside the proof is not linked ('-').
         "E0 0 3 3 <3 3 E1 1 4 2 \xe5" "4 18 \xaa" "4 18 %\"'0 0 -;4 18 E0 0 5 19 \xe5" "6 6 \xaa"
         "6 6 %/6 6 \xcb" "7 20 E0 0 7 20 \xe5" "7 21 \xaa" "7 21 %\"'0 0 -;7 21 >8 4 >9 3 !",
         {"5 5 178"}},
        {"a link after a reservation", "reserve x for set;\nthen contradiction;",
         "\xd7;3 17 M1 ;E0 0 4 18 \xe5" "4 19 \xaa" "4 19 %\"?0 0 +;4 19 !", {"4 4 164"}},
    };
    ExpectArticles(cases);
}

// The formats of the patterns are collected: c=, + and Element get number 4, the first new one.
// A predicate owes no condition; the functor by "equals" owes coherence (Y1), the mode
// existence (Y4); the property reflexivity is X2.
TEST_F(ItemActionsTest, DefinitionRecords) {
    const ArticleCase cases[] = {
        {"predicate", "definition\n let x, y be set;\n pred x c= y means\n  x in y;\n reflexivity;\nend;",
         "+3 10 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf2" "5 5 R4 5 10 A1 A2 ;mE0 0 5 18 m;o6 6 R3 .C1 "
         ".C2 ;X2 7 12 \"'0 0 -;7 13 >8 3 !",
         {}},
        {"functor", "definition\n let x, y be set;\n func x + y -> set equals\n  x;\n coherence;\nend;",
         "+3 10 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf1" "5 5 K4 5 9 A1 A2 ;\xd3" "5 18 M1 ;eE0 0 5 25 "
         "e;oC1 Y1 7 10 \"'0 0 -;7 11 >8 3 !",
         {}},
        {"mode", "definition\n let x be set;\n mode Element of x -> set means\n  it in x;\n existence;\nend;",
         "+3 10 \xc8" "4 13 Q1 I1 4 13 M1 ;;\xef" "5 5 M4 5 13 A1 ;\xd3" "5 25 M1 ;mE0 0 5 31 m;o6 7 "
         "R3 .\xea.C1 ;Y4 7 10 \"'0 0 -;7 11 >8 3 !",
         {}},
        {"attribute", "definition\n let x be set;\n attr x is empty means\n  x in x;\nend;",
         "+3 10 \xc8" "4 13 Q1 I1 4 13 M1 ;;\x92" "5 5 V4 5 16 ;\xac" "5 5 U4 5 16 A1 ;mE0 0 5 22 m;o6 6 "
         "R3 .C1 .C1 ;>7 3 !",
         {}},
        // 148 and 168 in a redefinition, which owes compatibility (Y2).
        {"attribute redefinition",
         "definition\n let x be set;\n redefine attr x is empty means\n  x in x;\n compatibility;\nend;",
         "+3 10 \xc8" "4 13 Q1 I1 4 13 M1 ;;\x94" "5 14 V4 5 25 ;\xa8" "5 14 U4 5 25 A1 ;mE0 0 5 31 m;o6 6 "
         "R3 .C1 .C1 ;Y2 7 14 \"'0 0 -;7 15 >8 3 !",
         {}},
    };
    ExpectArticles(cases);
}

/// A definition block of 21 predicates, each with a definiens label.
const std::string kLabelledDefinitions = [] {
    std::string text = "definition\n let x, y be set;\n";
    for (int i = 1; i <= 21; ++i)
        text += " pred x c= y means :D" + std::to_string(i) + ": x in y;\n";
    return text + "end;";
}();

TEST_F(ItemActionsTest, DefinitionErrors) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a condition the definition does not owe: 72",
         "definition\n let x, y be set;\n pred x c= y means x in y;\n coherence;\nend;",
         {"6 10 72"}},
        {"a condition owed and not given: 73 at the definition",
         "definition\n let x, y be set;\n func x + y -> set equals x;\nend;", {"5 5 73"}},
        {"correctness settles every condition",
         "definition\n let x, y be set;\n func x + y -> set means it = x;\n correctness;\nend;",
         {}},
        {"a functor property after a predicate: 82",
         "definition\n let x, y be set;\n pred x c= y means x in y;\n commutativity;\nend;",
         {"6 14 82"}},
        {"a predicate property after a functor: 81",
         "definition\n let x, y be set;\n func x + y -> set equals x;\n coherence;\n symmetry;\nend;",
         {"7 9 81"}},
        {"a unary functor property after a predicate: 83",
         "definition\n let x, y be set;\n pred x c= y means x in y;\n involutiveness;\nend;",
         {"6 15 83"}},
        {"an expandable mode in a redefinition: 271",
         "definition\n let x be set;\n redefine mode Elem of x is set;\n compatibility;\nend;",
         {"5 27 271"}},
        {"the 21st definiens label of a block: 455", kLabelledDefinitions, {"25 20 455"}},
        {"a locus named twice: 141", "definition\n let x be set;\n pred x c= x means x in x;\nend;",
         {"5 12 141"}},
        {"a locus that is no variable: 142",
         "definition\n let x be set;\n pred x c= y means x in x;\nend;", {"5 12 142"}},
        // A chosen variable may not be a locus; a "let" variable may.
        {"a chosen variable as a locus: 179",
         "definition\n consider a being set;\n pred a c= a means a in a;\nend;",
         {"5 7 179", "5 12 179"}},
        // A chosen variable of the top level is one too.
        {"a variable chosen before the definition block: 179",
         "consider a being set;\ndefinition\n attr a is empty means a in a;\nend;", {"5 7 179"}},
        // The generalization that opens the proof of a sentence is gone after the proof; the
        // "let" variable that takes its number later is a locus like any other.
        {"a generalization of a closed proof marks no later variable",
         "reserve z for set;\ndefinition\n z = z\n proof\n  thus z = z;\n end;\n let x be set;\n"
         " attr x is empty means x in x;\nend;",
         {}},
        {"a link nothing consumes: 178", "consider a being set;\nthen set b = a;", {"4 4 178"}},
        {"eleven argument types: 180",
         "deffunc F(set, set, set, set, set, set, set, set, set, set, set) = $1;", {"3 64 180"}},
        {"a definition without definiens: 253",
         "definition\n let x, y be set;\n pred x c= y;\nend;", {"5 13 253"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectArticle(c.text, "", c.errors);
    }
}

TEST_F(ItemActionsTest, SchemeAndClusterRecords) {
    // A definition block that collects the attribute's format (V4).
    const std::string empty = "definition\n let x be set;\n attr x is empty means x in x;\nend;\n";
    const std::string emptyPar =
        "+3 10 \xc8" "4 13 Q1 I1 4 13 M1 ;;\x92" "5 5 V4 5 16 ;\xac" "5 5 U4 5 16 A1 ;mE0 0 5 22 m;"
        "o5 27 R3 .C1 .C1 ;>6 3 ";
    const ArticleCase cases[] = {
        // 228, the scheme's number, its identifier and position; each parameter with its
        // argument types; the conclusion; ";" after the premises; the proof. The reference by
        // the scheme's name is a justification of kind 34 with scheme 1 of the article.
        {"scheme", "scheme Sch{P[set]}: for x being set holds P[x]\nproof\nend;\ncontradiction from Sch;",
         "\xe4" "3 10 S1 1 3 10 P1 .3 16 M1 ;;\xe5" "3 23 \x9dN1 I3 3 35 M1 ;3 43 P1 .B1 ;;/4 5 >5 3 "
         "E0 0 6 13 \xe5" "6 18 \xaa" "6 18 %\"\"0 1 -;6 18 !",
         {}},
        // "now" opens no proof of a scheme: reported, and read as the scheme's proof block, which
        // ends at its "end".
        {"a scheme justified by now", "scheme Sch{P[set]}: contradiction\nnow\nend;\ncontradiction;",
         "\xe4" "3 10 S1 1 3 10 P1 .3 16 M1 ;;\xe5" "4 3 \xaa" "4 3 %;/4 3 >5 3 E0 0 6 13 \xe5" "6 14 \xaa"
         "6 14 %\"'0 0 -;6 14 !",
         {"4 3 389"}},
        // 171, the adjectives, the type; the condition it owes (existence, Y4).
        {"existential cluster", empty + "registration\n cluster empty set;\n existence;\nend;",
         emptyPar + "*7 12 \xab" "8 8 .8 14 +V4 ;8 18 M1 ;Y4 9 10 \"'0 0 -;9 11 >10 3 !", {}},
        // 173, the antecedent, the consequent, the type; coherence owed and not given.
        {"conditional cluster without its condition: 73",
         empty + "registration\n cluster empty -> non empty set;\nend;",
         emptyPar + "*7 12 \xad" "8 8 .8 14 +V4 ;.8 27 -V4 ;8 31 M1 ;>9 3 !", {"8 8 73"}},
    };
    ExpectArticles(cases);
    Run(cases[0].text);
    EXPECT_EQ(Ref(), ".0 0 0 \n.0 1 1 \n;;;");
}

// Each notation: its code and the item's position, the new pattern, the mark with a position
// (196 alone for a mode), the original pattern; formats are collected for both patterns.
TEST_F(ItemActionsTest, NotationRecords) {
    struct Case {
        const char* name;
        const char* text;
        std::string par;
    };
    const Case cases[] = {
        {"predicate synonym", "notation\n let x, y be set;\n synonym x c= y for x in y;\nend;",
         "-3 8 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf2" "5 10 R4 5 13 A1 A2 ;\xc4" "5 19 R3 5 24 A1 A2 ;>6 3 !"},
        {"predicate antonym of an attribute",
         "notation\n let x, y be set;\n antonym x c= y for x is empty;\nend;",
         "-3 8 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf2" "5 10 R4 5 13 A1 A2 ;\xc5" "5 19 V5 5 30 A1 ;>6 3 !"},
        {"predicate antonym", "notation\n let x, y be set;\n antonym x c= y for x in y;\nend;",
         "-3 8 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf2" "5 10 R4 5 13 A1 A2 ;\xc5" "5 19 R3 5 24 A1 A2 ;>6 3 !"},
        {"attribute synonym", "notation\n let x be set;\n synonym x is void for x is empty;\nend;",
         "-3 8 \xc8" "4 13 Q1 I1 4 13 M1 ;;\x92" "5 10 V4 5 18 A1 ;\xc4" "5 22 V5 5 33 A1 ;>6 3 !"},
        {"attribute antonym", "notation\n let x be set;\n antonym x is void for x is empty;\nend;",
         "-3 8 \xc8" "4 13 Q1 I1 4 13 M1 ;;\x92" "5 10 V4 5 18 A1 ;\xc5" "5 22 V5 5 33 A1 ;>6 3 !"},
        {"functor synonym", "notation\n let x, y be set;\n synonym x * y for x + y;\nend;",
         "-3 8 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf1" "5 10 K4 5 12 A1 A2 ;\xc4" "5 18 K5 5 22 A1 A2 ;>6 3 !"},
        {"mode synonym", "notation\n let x be set;\n synonym Elem of x for Element of x;\nend;",
         "-3 8 \xc8" "4 13 Q1 I1 4 13 M1 ;;\xef" "5 13 M4 5 13 A1 ;\xc4M5 5 30 A1 ;>6 3 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectArticle(c.text, c.par, {});
    }
}

TEST_F(ItemActionsTest, StructureAndIdentificationRecords) {
    const ArticleCase cases[] = {
        // 237, the pattern "L", a "Q" record per field segment (its selectors as "I" 0), then
        // the aggregate "G", the forgetful functor "J" and per selector "U" with the subject.
        {"structure", "definition\n struct Str (# carrier -> set #);\nend;",
         "+3 10 \xed" "4 7 L5 4 11 ;Q1 I0 4 29 M1 ;G7 4 11 J4 4 11 U6 4 22 A1 ;>5 3 !", {}},
        // 107, both functor patterns, the loci of the equations, ";"; compatibility is owed.
        {"identification",
         "registration\n let x, y be set;\n identify x + y with x * y when x = y;\n compatibility;\nend;",
         "*3 12 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;k5 11 K4 5 13 A1 A2 ;K5 5 24 A1 A2 ;A1 5 33 A2 5 37 ;"
         "Y2 6 14 \"'0 0 -;6 15 >7 3 !",
         {}},
    };
    ExpectArticles(cases);
}

/// The formula of the theorem of a parse file that holds one reservation with no free
/// variables and then the theorem.
std::string TheoremAfterReservation(const std::string& path) {
    base::InFile.Init(path);
    // 215, the empty list of the reserved types of the type's free variables, the type; 236,
    // the label record, 229, the formula.
    base::InFile.ReadSymbol();
    EXPECT_EQ(static_cast<uint8_t>(base::InFile.Kind), 215);
    EXPECT_TRUE(ReadTypeList().empty());
    ReadType();
    base::InFile.ReadSymbol();
    EXPECT_EQ(static_cast<uint8_t>(base::InFile.Kind), 236);
    base::InFile.ReadSymbol();  // "E" 0
    int32_t ident = -1;
    base::InFile.ReadNumber(ident);
    base::Position pos;
    base::InFile.ReadPos(pos);
    base::InFile.ReadSymbol();
    EXPECT_EQ(static_cast<uint8_t>(base::InFile.Kind), 229);
    ExprPtr f = ReadFormula();
    base::InFile.Done();
    return Show(*f);
}

/// "theorem x + y * z = x" over "reserve x, y, z for set" ("=" is R2, "+" K3, "*" K4).
struct InfixCase {
    const char* name;
    const char* vocabulary;
    const char* e2eCase;  ///< the end-to-end case of the verifier that runs the same article
    std::string expected;
};

const InfixCase kInfixCases[] = {
    {"* above +",
     "mode set 0\npred =eq 1 1\nfunc + 1 1 32\nfunc * 1 1 64\n",
     "parser-infix-higher-priority-binds-tighter",
     "157[I2:D1I2()](157[I3:D1I3()](157[I4:D1I4()](R2(K3(B1, K4(B2, B3)), B1))))"},
    {"equal priorities",
     "mode set 0\npred =eq 1 1\nfunc + 1 1 64\nfunc * 1 1 64\n",
     "parser-infix-equal-priorities-group-left",
     "157[I2:D1I2()](157[I3:D1I3()](157[I4:D1I4()](R2(K4(K3(B1, B2), B3), B1))))"},
};

// The theorem's formula of a whole article read back from the parse file: the universal
// closure over x, y, z, the infix chain grouped by the functors' priorities.
TEST_F(ItemActionsTest, InfixPrioritiesEndToEnd) {
    for (const InfixCase& c : kInfixCases) {
        SCOPED_TRACE(c.name);
        ErrorRecorder rec;
        // The environment part names the vocabulary, whose name becomes identifier 1, as in the
        // end-to-end cases.
        m_environ = " vocabularies TEST;\n";
        Run("reserve x, y, z for set;\ntheorem x + y * z = x;", c.vocabulary);
        EXPECT_TRUE(rec.Errors().empty());
        EXPECT_EQ(TheoremAfterReservation(m_dir.Path("TEST.par")), c.expected);
    }
}

// The parse files that the verifier binary must write for the same article (the expected
// files of its end-to-end cases, which compare them byte for byte) read back as the same trees.
TEST_F(ItemActionsTest, InfixParseFilesOfTheVerifierReadBackAsTheirTrees) {
    const char* source = std::getenv("QOV_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "QOV_SOURCE_DIR names the source tree";
    for (const InfixCase& c : kInfixCases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            std::string(source) + "/tests/e2e/verifier/" + c.e2eCase + "/files/TEST.par";
        EXPECT_EQ(TheoremAfterReservation(path), c.expected);
    }
}

// The variable-table errors of small articles through the whole pass.
TEST_F(ItemActionsTest, VariableTableErrorsOfSmallArticles) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a free variable without reservation: 131", "x = x;", {"3 1 131"}},
        {"a private functor not defined: 148", "reserve x for set;\nF(x) = x;", {"4 1 148"}},
        {"a private predicate not defined: 149", "reserve x for set;\nP[x];", {"4 1 149"}},
        {"a reservation's variable with a type of its own: 150",
         "reserve D for set;\nreserve x for Element of D;\nfor D being set holds for x holds x = x;",
         {"5 27 150"}},
        {"a variable in its own segment: 160", "for a, b being Element of a holds a = b;",
         {"3 27 160"}},
        {"a reservation's variable reserved again: 162",
         "reserve D for set;\nreserve x for Element of D;\nreserve D for set;\n"
         "for D holds for x holds x = x;",
         {"6 17 162"}},
    };
    // "Element" takes one argument.
    constexpr const char* kElement = "mode set 0\npred =eq 1 1\nmode Element 1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectArticle(c.text, "", c.errors, kElement);
    }
}

// Every record of articles with items of every kind is read back by the parse-file readers; the
// record kinds come in the order of the article.
TEST_F(ItemActionsTest, EveryItemKindReadsBack) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> kinds;
    };
    const std::string let2 = "definition\n let x, y be set;\n";
    const Case cases[] = {
        {"the accepted article",
         "reserve x, y for set;\ntheorem Th1: for x holds x = x\nproof\n let x be set;\n"
         " thus x = x;\nend;\ndefinition\n let x, y be set;\n pred x c= y means x in y;\n"
         " reflexivity;\nend;\ntheorem Th2: x c= y implies x c= y by Th1;",
         // Labels are "E" (ikTrmEqConst), the property "X" (ikTrmFreeVar), justifications 34.
         {"ikItmReservation", "ikSgnStructMode|ikItmTheorem", "ikTrmEqConst", "ikMscPrefix",
          "ikBlcProof", "ikItmGeneralization", "Q", ";", "ikItmConclusion", "ikTrmEqConst",
          "ikMscPrefix", "ikInfFrom", "ikMscEndBlock", "ikBlcDefinition", "ikItmGeneralization",
          "Q", ";", "ikSgnPredicate|ikItmDefPred", "ikTrmFreeVar", "ikInfFrom", "ikMscEndBlock",
          "ikSgnStructMode|ikItmTheorem", "ikTrmEqConst", "ikMscPrefix", "ikInfFrom", "!"}},
        {"definitions",
         let2 + " func x + y -> set equals x if x in y otherwise y;\n correctness;\n"
                " mode Element of x -> set means it in x;\n existence;\n"
                " attr x is empty means x in x;\n mode Elem of x is set;\n"
                " struct Str (# carrier -> set #);\nend;",
         {}},
        {"registrations and notations",
         "definition\n let x be set;\n attr x is empty means x in x;\nend;\n"
         "registration\n let x, y be set;\n cluster empty set;\n existence;\n"
         " cluster x + y -> empty;\n coherence;\n identify x + y with x * y;\n compatibility;\n"
         "end;\nnotation\n let x, y be set;\n synonym x c= y for x in y;\n"
         " antonym x is void for x is empty;\nend;",
         {}},
        {"reasoning", "now\n let a be set;\n assume a in a;\n consider b being set such that b in a;\n"
                      " take a;\n set c = a;\n reconsider d = c as set;\n deffunc F(set) = $1;\n"
                      " defpred P[set] means $1 in $1;\n a = a .= a;\n hereby\n end;\n"
                      " per cases;\n suppose contradiction;\n end;\n suppose a in a;\n end;\nend;\n"
                      "scheme Sch{G(set) -> set, Q[set]}: contradiction provided contradiction\n"
                      "proof\nend;\ncanceled;",
         {}},
        // "given" opens a proof of an existential antecedent; "thus" may have a proof of its
        // own.
        {"given and a conclusion with a proof",
         "theorem (ex a being set st a in a) implies contradiction\nproof\n"
         " given b being set such that\nA1: b in b;\n thus contradiction\n proof\n"
         "  thus contradiction by A1;\n end;\nend;\n"
         "theorem for a being set holds a = a\nproof\n let a be set;\n"
         " thus a = a proof thus a = a; end;\nend;",
         {}},
        {"redefinitions and every cluster",
         "definition\n let x, y be set;\n attr x is empty means x in x;\n redefine pred x = y;\n"
         " compatibility;\n func x + y -> set equals x;\n coherence;\n redefine func x + y;\n"
         " compatibility;\n redefine mode Element of x means it in x;\n compatibility;\nend;\n"
         "registration\n let x, y be set;\n cluster empty -> non empty set;\n coherence;\n"
         " cluster non empty set;\n existence;\n cluster x + y -> empty set;\n coherence;\n"
         "end;",
         {}},
    };
    // The environment of the parser's cases: c= takes an argument on each side; the functor
    // symbols have their priorities.
    constexpr const char* kTest = "mode set 0\npred = 1 1\npred in 1 1\npred c= 1 1\n"
                                  "func + 1 1 32\nfunc * 1 1 64\nword V 1 empty\nword V 2 void\n"
                                  "word M 2 Element\nword M 3 Elem\nword G 1 Str\n"
                                  "word U 1 carrier\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorRecorder rec;
        Run(c.text, kTest);
        EXPECT_EQ(rec.Errors(), std::vector<std::string>{});
        const std::vector<std::string> kinds = DumpParseFile(m_dir.Path("TEST.par"));
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.back(), "!");
        if (!c.kinds.empty()) {
            EXPECT_EQ(kinds, c.kinds);
        }
    }
}

// An item cut short by a syntax error still writes every record its reader takes, and nothing
// the reader would take for another item: a functor pattern that is not read is a pattern of
// format 0 without loci, and an equation of an identification that lost its right side is
// dropped.
TEST_F(ItemActionsTest, ItemsCutShortStillReadBack) {
    const ArticleCase cases[] = {
        {"a functor notation without its original",
         "notation\n let x, y be set;\n synonym x * y for ;\nend;",
         "-3 8 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf1" "5 10 K4 5 12 A1 A2 ;\xc4" "5 18 K0 5 20 ;>6 3 !",
         {"5 20 399"}},
        {"a functor definition without its pattern",
         "definition\n let x, y be set;\n func -> set equals x;\nend;",
         "+3 10 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;\xf1" "5 5 K0 5 22 ;>6 3 !", {"5 8 399"}},
        {"an identification without its second side",
         "registration\n let x, y be set;\n identify x + y with ;\n compatibility;\nend;",
         "", {"5 22 399"}},
        {"an identification without its first side",
         "registration\n let x, y be set;\n identify with x + y;\nend;", "", {"5 14 399", "5 9 73"}},
        // Each segment of a let begins with 200: a let that lost every segment writes nothing,
        // not a lone ";".
        {"a let without variables", "now\n let be set;\nend;", "E0 0 3 3 <3 3 >5 3 !", {"4 5 300"}},
        {"an equation without its right side",
         "registration\n let x, y be set;\n identify x + y with x * y when x = ;\n"
         " compatibility;\nend;",
         "*3 12 \xc8" "4 16 Q2 I1 I2 4 16 M1 ;;k5 11 K4 5 13 A1 A2 ;K5 5 24 A1 A2 ;;Y2 6 14 "
         "\"'0 0 -;6 15 >7 3 !",
         {"5 36 300"}},
    };
    for (const ArticleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectArticle(c.text, c.par, c.errors);
        const std::vector<std::string> kinds = DumpParseFile(m_dir.Path("TEST.par"));
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.back(), "!");
    }
}

}  // namespace
}  // namespace parser_test
