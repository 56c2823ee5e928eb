// The expression actions driven by the parser through a test-only item and block: the trees
// they build (priorities of infix chains, the closure over reserved variables, quantifiers,
// negation), the errors of the variable tables met on the way, and the overflows that end the
// run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/exit_report.h"
#include "checker/base/formats.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/expression_actions.h"
#include "checker/parser/identifier_tables.h"
#include "checker/parser/parse_file.h"
#include "checker/parser/parser.h"
#include "checker/parser/reserved_variables.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_errors.h"
#include "error_recorder.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tree_test_util.h"

namespace parser_test {
namespace {

using namespace checker;

/// The test's block: loads the environment's formats and opens the parse file for the
/// expressions of its item; at its end closes the file and drops the formats.
class TestBlock : public parser::BlockObj {
public:
    TestBlock(const std::string& frm, const std::string& par) : BlockObj(parser::blMain) {
        base::GlobalFormats = base::FormatsList::InitFromFile(frm);
        base::OutFile.Init(par);
    }

    ~TestBlock() override {
        base::OutFile.Done();
        base::DisposeFormatTables();
    }
};

/// The test's item: its expressions are those of the Parser pass.
class TestItem : public parser::ItemObj {
public:
    TestItem() : ItemObj(parser::itRegularStatement) {}

    void CreateExpression(parser::ExpKind expKind) override {
        parser::MakeCurrentExpression(std::make_unique<parser::ComExpressionObj>(expKind));
    }
};

/// Functor priorities: + below *; "=" is the first predicate; "set" is mode 1; "P" and "f"
/// are nothing but identifiers.
constexpr const char* kVocabulary =
    "mode SET 0\n"
    "pred =eq 1 1\n"
    "func + 1 1 32\n"
    "func * 1 1 64\n"
    "func - 1 1 32\n"
    "attr empty 1\n"
    "mode Element 1\n"
    "sel carrier 1\n";

constexpr const char* kEqualPriorities =
    "mode SET 0\n"
    "pred =eq 1 1\n"
    "func + 1 1 64\n"
    "func * 1 1 64\n";

class ExpressionActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.Dir().empty());
        parser::InitScanner();
        ResetIdentifierTables();
        gReservedVars.Clear();
        ResetExpressionState();
        gExprState.Item = ItemContext{};
    }

    void TearDown() override {
        parser::DoneScanner();
        ResetIdentifierTables();
        gReservedVars.Clear();
        ResetExpressionState();
    }

    /// Reserves the identifiers (numbers in order of first appearance in the article) with one
    /// reservation whose type uses the given free variables.
    static int32_t Reserve(std::vector<int32_t> idents,
                           std::vector<ReservationFreeVar> freeVars = {}) {
        const int32_t nr = RegisterReservation(std::move(freeVars));
        for (int32_t id : idents)
            RegisterReservedIdent(id, nr);
        return nr;
    }

    /// Parses the formula with the test item, writes its tree to the parse file and reads it
    /// back; the tree read, shown.
    std::string Formula(const std::string& text, const char* vocabulary = kVocabulary) {
        return Parse(exFormula, text, vocabulary);
    }

    /// The same for a term, a type or a formula.
    std::string Parse(ExpKind kind, const std::string& text, const char* vocabulary = kVocabulary) {
        tests::fixtures::VocabularyFixture(vocabulary).WriteFiles(m_dir.Path("env"));
        m_dir.WriteFile("art.qov", text + "\n");
        parser::StartScanning(m_dir.Path("art.qov"), m_dir.Path("env"));
        parser::ReadTokenProc();
        const std::string par = m_dir.Path("art.par");
        parser::MakeCurrentBlock(std::make_unique<TestBlock>(m_dir.Path("env.frm"), par));
        parser::MakeCurrentItem(std::make_unique<TestItem>());
        parser::Synchronised = true;
        ExprPtr tree;
        switch (kind) {
            case exTerm:
                parser::ParseTermExpression();
                tree = std::move(gExprState.CurTerm);
                break;
            case exType:
                parser::ParseTypeExpression();
                tree = std::move(gExprState.CurType);
                break;
            default:
                parser::ParseFormulaExpression();
                tree = std::move(gExprState.CurFormula);
                break;
        }
        EXPECT_NE(tree, nullptr);
        if (tree)
            (kind == exTerm ? WriteTerm : kind == exType ? WriteType : WriteFormula)(*tree);
        parser::KillItem();
        parser::KillBlock();
        parser::DisposeScanner();
        if (!tree)
            return "<none>";
        base::InFile.Init(par);
        ExprPtr back = kind == exTerm ? ReadTerm() : kind == exType ? ReadType() : ReadFormula();
        base::InFile.Done();
        EXPECT_EQ(TreeDiff(*tree, *back, false), "");
        return Show(*back);
    }

    tests::support::TempDir m_dir{"qovexpr"};
};

// With the formats of the vocabulary in description order: M1 "set", R2 "=", K3 "+", K4 "*",
// K5 "-", V6 "empty", M7 "Element", U8 "carrier".
TEST_F(ExpressionActionsTest, InfixChainsFollowThePrioritiesAndFreeVariablesAreClosedOver) {
    Reserve({1, 2, 3});  // x, y, z for set
    ErrorRecorder rec;
    EXPECT_EQ(Formula("x + y * z = x"),
              "157[I1:D1I1()](157[I2:D1I2()](157[I3:D1I3()](R2(K3(B1, K4(B2, B3)), B1))))");
    EXPECT_TRUE(rec.Errors().empty());
}

TEST_F(ExpressionActionsTest, EqualPrioritiesAssociateToTheLeft) {
    Reserve({1, 2, 3});
    ErrorRecorder rec;
    EXPECT_EQ(Formula("x + y * z = x", kEqualPriorities),
              "157[I1:D1I1()](157[I2:D1I2()](157[I3:D1I3()](R2(K4(K3(B1, B2), B3), B1))))");
    EXPECT_TRUE(rec.Errors().empty());
}

TEST_F(ExpressionActionsTest, TreesOfFormulas) {
    struct Case {
        const char* name;
        const char* text;
        std::string expected;
    };
    // Reserved: x, y, z for set (identifiers 1 to 3 in order of appearance).
    const Case cases[] = {
        // A product inside a sum on both sides, and a lower priority after a higher one.
        {"mixed chain", "x * y + z - x = x",
         "157[I1:D1I1()](157[I2:D1I2()](157[I3:D1I3()](R2(K5(K3(K4(B1, B2), B3), B1), B1))))"},
        {"higher priority in the middle", "x + y * z - x = y",
         "157[I1:D1I1()](157[I2:D1I2()](157[I3:D1I3()](R2(K5(K3(B1, K4(B2, B3)), B1), B2))))"},
        // Quantified variables are bound inside, the free ones outside, first use outermost.
        {"bound inside free", "for y being set holds x = y",
         "157[I2:D1I2()](157[I1:M1()](R2(B1, B2)))"},
        {"nested quantifiers", "for x being set holds ex y being set st x = y",
         "157[I1:M1()](156[I2:M1()](R2(B1, B2)))"},
        // A segment without a type takes the reserved types, one quantifier per variable.
        {"reserved segment", "for x, y holds x = y",
         "157[I1:D1I1()](157[I2:D1I2()](R2(B1, B2)))"},
        {"restriction becomes an implication", "for x being set st x = x holds x = x",
         "157[I1:M1()](243(R2(B1, B1), R2(B1, B1)))"},
        // "not" binds one primary formula; a double negation is the formula itself.
        {"negation binds tightly", "not x = x & x = x",
         "157[I1:D1I1()](38(not(R2(B1, B1)), R2(B1, B1)))"},
        {"double negation", "not not x = x", "157[I1:D1I1()](R2(B1, B1))"},
        {"attribute after is not", "x is not empty",
         "157[I1:D1I1()](not(V[V6 ](B1)))"},
        {"qualifying with adjectives", "x is non empty set",
         "157[I1:D1I1()](144(B1, 97[non V6 ](M1())))"},
        {"contradiction", "contradiction", "not(37)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetIdentifierTables();
        gReservedVars.Clear();
        Reserve({1, 2, 3});
        ErrorRecorder rec;
        EXPECT_EQ(Formula(c.text), c.expected);
        EXPECT_EQ(rec.Errors(), std::vector<std::string>{});
    }
}

TEST_F(ExpressionActionsTest, TableErrorsOfSmallExpressions) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void()> reserve;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a free variable without reservation: 131", "x = x", [] {}, {"1 1 131"}},
        // x for Element of D: D is declared after x in the same segment.
        {"a reservation's variable not yet declared: 160 and 138", "for x, D holds x = x",
         [] {
             const int32_t d = Reserve({2});
             Reserve({1}, {{2, d}});
         },
         {"1 5 160", "1 5 138"}},
        {"a private functor not defined: 148", "f(x) = x", [] { Reserve({2}); }, {"1 1 148"}},
        {"a private predicate not defined: 149", "P[x]", [] { Reserve({2}); }, {"1 1 149"}},
        {"a reservation's variable with a type of its own: 150",
         "for D being set holds for x holds x = x",
         [] {
             const int32_t d = Reserve({1});
             Reserve({2}, {{1, d}});
         },
         {"1 27 150"}},
        {"a variable used in its own segment: 160", "for a, b being Element of a holds a = b",
         [] {}, {"1 27 160"}},
        {"a reservation's variable reserved again: 162", "for D holds for x holds x = x",
         [] {
             const int32_t d = Reserve({1});
             Reserve({2}, {{1, d}});
             Reserve({1});
         },
         {"1 17 162"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetIdentifierTables();
        gReservedVars.Clear();
        c.reserve();
        ErrorRecorder rec;
        Formula(c.text);
        EXPECT_EQ(rec.Errors(), c.errors);
    }
}

TEST_F(ExpressionActionsTest, ActionErrorsAndTheTreesLeftBehind) {
    struct Case {
        const char* name;
        ExpKind kind;
        const char* text;
        std::function<void(ItemContext&)> context;
        std::string expected;
        std::vector<int> codes;
    };
    auto none = [](ItemContext&) {};
    // Reserved: identifiers 1 to 3 for set.
    const Case cases[] = {
        // The Fraenkel variable read in the sample before its segment is that variable; only
        // x stays free.
        {"Fraenkel term", exFormula, "x = { y where y is set : y = x }", none,
         "157[I1:D1I1()](R2(B1, {B2 where I2:M1() : R2(B2, B1)}))", {}},
        // The sample is read while the outer y is visible and stays it.
        {"Fraenkel variable already visible: 161", exFormula,
         "for y being set holds x = { y where y is set : y = x }", none,
         "157[I2:D1I2()](157[I1:M1()](R2(B1, {B2 where I1:M1() : R2(B3, B1)})))", {161}},
        {"a type may not leave a reserved variable free: 140", exType, "Element of x", none,
         "?", {140}},
        {"a term may not either", exTerm, "x + y", none, "?", {140, 140}},
        {"a closed term", exTerm, "{ y where y is set : y = y }", none,
         "{B1 where I1:M1() : R2(B1, B1)}", {}},
        {"one infix functor without a format: 165 and format 0", exFormula, "x = (x, y) + z",
         none, "157[I1:D1I1()](157[I2:D1I2()](157[I3:D1I3()](R2(B1, K0(B1, B2, B3)))))", {165}},
        {"the first of two without a format: 166", exFormula, "x = (x, y) + z * x", none,
         "157[I1:D1I1()](157[I2:D1I2()](157[I3:D1I3()](R2(B1, K0(B1, B2, K4(B3, B1))))))",
         {166}},
        {"a selector without of outside a structure: 329", exFormula, "x = the carrier", none,
         "157[I1:D1I1()](R2(B1, ?))", {329}},
        {"a selector of a term", exFormula, "x = the carrier of x", none,
         "157[I1:D1I1()](R2(B1, U8(B1)))", {}},
        {"thesis outside a proof: 65", exFormula, "thesis", none, "?", {65}},
        {"thesis in a proof", exFormula, "thesis", [](ItemContext& c) { c.ProofCount = 1; },
         "36", {}},
        {"it where it may not stand: 251", exFormula, "x = it", none,
         "157[I1:D1I1()](R2(B1, ?))", {251}},
        {"it allowed", exFormula, "x = it", [](ItemContext& c) { c.ItAllowed = true; },
         "157[I1:D1I1()](R2(B1, 234))", {}},
        {"a locus beyond the loci: 181", exFormula, "x = $2",
         [](ItemContext& c) {
             c.LociOpen = true;
             c.LociCount = 1;
         },
         "157[I1:D1I1()](R2(B1, ?))", {181}},
        {"a locus", exFormula, "x = $1",
         [](ItemContext& c) {
             c.LociOpen = true;
             c.LociCount = 1;
         },
         "157[I1:D1I1()](R2(B1, A1))", {}},
        {"equals definiens: free variables are errors 140", exFormula, "x = x",
         [](ItemContext& c) { c.EqualsDefiniens = true; }, "?", {140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetIdentifierTables();
        gReservedVars.Clear();
        gExprState.Item = ItemContext{};
        c.context(gExprState.Item);
        Reserve({1, 2, 3});
        ErrorRecorder rec;
        EXPECT_EQ(Parse(c.kind, c.text), c.expected);
        EXPECT_EQ(rec.Codes(), c.codes);
    }
}

TEST_F(ExpressionActionsTest, AReservedTypeBindsTheVariablesItUsesFurtherOut) {
    // reserve D for set; reserve x for Element of D. D is quantified outside x although x is
    // used first, and x's type refers to D's bound variable.
    const int32_t d = Reserve({2});
    Reserve({1}, {{2, d}});
    ErrorRecorder rec;
    EXPECT_EQ(Formula("x = x"), "157[I2:D1I2()](157[I1:D2I1(B1)](R2(B2, B2)))");
    // A quantified segment without type takes the reserved type; its free D is closed over.
    EXPECT_EQ(Formula("for x holds x = x"), "157[I2:D1I2()](157[I1:D2I1(B1)](R2(B2, B2)))");
    EXPECT_TRUE(rec.Errors().empty());
}

TEST_F(ExpressionActionsTest, The41stFreeVariableOfAnExpressionGives461) {
    std::vector<int32_t> idents;
    std::string text;
    for (int32_t i = 1; i <= 40; ++i) {
        idents.push_back(i);
        text += "a" + std::to_string(i) + " = a" + std::to_string(i) + " &\n";
    }
    idents.push_back(41);
    text += "a41 = a1";
    Reserve(idents);
    ErrorRecorder rec;
    const std::string tree = Formula(text);
    EXPECT_EQ(rec.Errors(), std::vector<std::string>{"41 3 461"});
    // The closure holds the first 40; the 41st is an incorrect term.
    EXPECT_NE(tree.find("157[I40:D1I40()](38("), std::string::npos);
    EXPECT_NE(tree.find("R2(?, B1)"), std::string::npos);
}

TEST_F(ExpressionActionsTest, OverflowsEndTheRunWithExit97AndTheirNumbers) {
    struct Case {
        const char* name;
        std::string text;
        std::string number;
    };
    // Nine terms wait on the term stack at each level of the brackets: 45 in five levels.
    std::string nested = "x";
    for (int level = 0; level < 5; ++level)
        nested = "[x, x, x, x, x, x, x, x, x,\n" + nested + "]";
    std::string segment = "for ";
    for (int i = 1; i <= 651; ++i)
        segment += "a" + std::to_string(i) + (i < 651 ? (i % 10 == 0 ? ",\n" : ", ") : "");
    segment += " being set holds a1 = a1";
    const Case cases[] = {
        {"the 41st term on the term stack: 474", "x = " + nested, "474"},
        {"the 651st variable: 918", segment, "918"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errBase = m_dir.Path("fatal");
        EXPECT_EXIT(
            {
                base::InstallTestRunContext(errBase);
                Reserve({1});
                Formula(c.text);
                std::exit(0);
            },
            ::testing::ExitedWithCode(97), "");
        const std::string err = tests::support::ReadFile(errBase + ".err");
        EXPECT_EQ(err.substr(err.rfind(' ') + 1), c.number + "\n");
    }
}

TEST_F(ExpressionActionsTest, AFunctorWithoutPriorityEndsTheRunWith217) {
    const std::string errBase = m_dir.Path("fatal");
    EXPECT_EXIT(
        {
            base::InstallTestRunContext(errBase);
            Reserve({1});
            Formula("x + x = x", "mode SET 0\npred =eq 1 1\nfunc + 1 1\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(217), "");
}

}  // namespace
}  // namespace parser_test
