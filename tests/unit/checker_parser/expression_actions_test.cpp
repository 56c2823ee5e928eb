// The expression actions driven by the parser through a test-only item and block: the trees
// they build (priorities of infix chains, the closure over reserved variables, quantifiers,
// negation), the errors of the variable tables met on the way, and the overflows that end the
// run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/exit_handler.h"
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
    "mode Element 1\n";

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
        tests::fixtures::VocabularyFixture(vocabulary).WriteFiles(m_dir.Path("env"));
        m_dir.WriteFile("art.qov", text + "\n");
        parser::StartScanning(m_dir.Path("art.qov"), m_dir.Path("env"));
        parser::ReadTokenProc();
        const std::string par = m_dir.Path("art.par");
        parser::MakeCurrentBlock(std::make_unique<TestBlock>(m_dir.Path("env.frm"), par));
        parser::MakeCurrentItem(std::make_unique<TestItem>());
        parser::Synchronised = true;
        parser::ParseFormulaExpression();
        ExprPtr tree = std::move(gExprState.CurFormula);
        EXPECT_NE(tree, nullptr);
        if (tree)
            WriteFormula(*tree);
        parser::KillItem();
        parser::KillBlock();
        parser::DisposeScanner();
        if (!tree)
            return "<none>";
        base::InFile.Init(par);
        ExprPtr back = ReadFormula();
        base::InFile.Done();
        EXPECT_EQ(TreeDiff(*tree, *back, false), "");
        return Show(*back);
    }

    tests::support::TempDir m_dir{"qovexpr"};
};

// With the formats of the vocabulary in description order: M1 "set", R2 "=", K3 "+", K4 "*",
// K5 "-", V6 "empty", M7 "Element".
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

}  // namespace
}  // namespace parser_test
