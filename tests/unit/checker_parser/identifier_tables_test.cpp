// The identifier tables: lookups of variables, reservations and private symbols with their
// errors, and the overflow of the variable table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "checker/base/exit_report.h"
#include "checker/parser/identifier_tables.h"
#include "checker/parser/reserved_variables.h"
#include "error_recorder.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tree_test_util.h"

namespace parser_test {
namespace {

class IdentifierTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetIdentifierTables();
        gReservedVars.Clear();
    }

    void TearDown() override {
        ResetIdentifierTables();
        gReservedVars.Clear();
    }
};

/// A variable of the given kind, usable at once.
void Declare(int32_t ident, char kind = 'C', int32_t resNr = 0) {
    gIdents.VarKind = kind;
    RegisterVariable(ident, P(1, ident));
    gIdents.Variables.back().ResNr = resNr;
    MakeVariablesUsable(gIdents.VarCount() - 1);
}

TEST_F(IdentifierTablesTest, VariablesAreFoundNewestFirstWithTheirKindAndNumber) {
    Declare(5);  // C1
    Declare(6);  // C2
    gIdents.BoundVarBase = gIdents.VarCount();
    Declare(5, 'B');  // B1 hides the constant of the same identifier
    Declare(7, 'B');  // B2
    ErrorRecorder rec;
    const VarRef x = LookupVariable(5, P(2, 1));
    EXPECT_EQ(x.Kind, 'B');
    EXPECT_EQ(x.Nr, 1);
    const VarRef y = LookupVariable(6, P(2, 1));
    EXPECT_EQ(y.Kind, 'C');
    EXPECT_EQ(y.Nr, 2);
    EXPECT_EQ(LookupVariable(7, P(2, 1)).Nr, 2);
    EXPECT_EQ(LookupVariable(9, P(2, 1)).Kind, 'X');
    TruncateVariables(2);
    EXPECT_EQ(LookupVariable(5, P(2, 1)).Kind, 'C');
    EXPECT_TRUE(rec.Codes().empty());
}

struct ErrorCase {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> errors;
};

// Each row sets up the tables as a small expression would leave them and runs the lookup the
// action makes; the row fails when the error, its position or its condition changes.
const ErrorCase kErrorCases[] = {
    {"a free variable without reservation gives 131",
     [] {
         int32_t resNr = -1;
         ExprList args;
         ApplyReservation(4, P(3, 7), resNr, args, [](VarRef&, int32_t) {});
         EXPECT_EQ(resNr, 0);
         EXPECT_TRUE(args.empty());
     },
     {"3 7 131"}},
    {"a resolved variable numbered 0 gives 138",
     [] {
         EXPECT_TRUE(CheckResolvedVariable({'C', 0}, P(2, 2)));
         EXPECT_FALSE(CheckResolvedVariable({'C', 1}, P(2, 3)));
     },
     {"2 2 138"}},
    {"a private functor with another argument count is not found: 148",
     [] {
         RegisterPrivateFunctor('H', 3, 2);
         const VarRef f = LookupPrivateFunctor(3, 1, P(4, 4));
         EXPECT_EQ(f.Kind, 'F');
         EXPECT_EQ(f.Nr, 0);
         EXPECT_EQ(LookupPrivateFunctor(3, 2, P(4, 5)).Nr, 1);
     },
     {"4 4 148"}},
    {"a private predicate with the wrong argument count gives 149",
     [] {
         RegisterPrivatePredicate('S', 3, 1);
         RegisterPrivatePredicate('S', 8, 0);
         const VarRef p = LookupPrivatePredicate(3, 2, P(5, 1));
         EXPECT_EQ(p.Kind, 'P');
         EXPECT_EQ(p.Nr, 0);
         const VarRef q = LookupPrivatePredicate(8, 0, P(5, 2));
         EXPECT_EQ(q.Kind, 'S');
         EXPECT_EQ(q.Nr, 2);
     },
     {"5 1 149"}},
    {"a reservation's variable declared with a type of its own gives 150",
     [] {
         Declare(2);  // D, with a type of its own
         const VarRef d = LookupReservationVariable({2, 1}, P(6, 3));
         EXPECT_EQ(d.Kind, 'C');
         EXPECT_EQ(d.Nr, 1);
     },
     {"6 3 150"}},
    {"a variable used in its own declaration segment gives 160 and constant 0",
     [] {
         gIdents.VarKind = 'B';
         RegisterVariable(4, P(1, 1));
         const VarRef v = LookupVariable(4, P(7, 2));
         EXPECT_EQ(v.Kind, 'C');
         EXPECT_EQ(v.Nr, 0);
         const VarRef r = LookupReservationVariable({4, 0}, P(7, 3));
         EXPECT_EQ(r.Nr, 0);
     },
     {"7 2 160", "7 3 160"}},
    {"a reservation's variable reserved otherwise gives 162",
     [] {
         Declare(2, 'C', 2);
         LookupReservationVariable({2, 1}, P(8, 1));
         LookupReservationVariable({2, 2}, P(8, 2));  // the same reservation: no error
         LookupReservationVariable({2, 0}, P(8, 3));  // not reserved back then: no error
     },
     {"8 1 162"}},
    {"the 41st free variable of an expression gives 461; the first 40 still count uses",
     [] {
         for (int32_t i = 1; i <= 40; ++i)
             EXPECT_EQ(RegisterFreeVariable(100 + i, P(9, i)), i);
         EXPECT_EQ(RegisterFreeVariable(200, P(9, 41)), 0);
         EXPECT_EQ(RegisterFreeVariable(101, P(9, 42)), 1);
         EXPECT_EQ(gReservedVars.At(1).UseCount, 2);
         EXPECT_EQ(gReservedVars.At(1).Pos.Col, 1);  // the first use stays
     },
     {"9 41 461"}},
};

TEST_F(IdentifierTablesTest, LookupErrorsAtTheirPositions) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        ResetIdentifierTables();
        gReservedVars.Clear();
        ErrorRecorder rec;
        c.run();
        EXPECT_EQ(rec.Errors(), c.errors);
    }
}

TEST_F(IdentifierTablesTest, ApplyReservationResolvesTheFreeVariablesInTheReservationsOrder) {
    // reserve D, E for set; reserve x for Element of D, E; then E is declared by its
    // reservation as the constant C1, D stays free.
    const int32_t rD = RegisterReservation({});
    RegisterReservedIdent(2, rD);
    RegisterReservedIdent(3, rD);
    const int32_t rX = RegisterReservation({{2, rD}, {3, rD}});
    RegisterReservedIdent(1, rX);
    Declare(3, 'C', rD);
    ErrorRecorder rec;
    std::vector<int32_t> order;
    int32_t resNr = 0;
    ExprList args;
    ApplyReservation(1, P(2, 5), resNr, args, [&](VarRef& ref, int32_t ident) {
        order.push_back(ident);
        if (ref.Kind == 'X')
            ref.Nr = RegisterFreeVariable(ident, P(2, 5));
    });
    EXPECT_EQ(resNr, rX);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 2}));  // the last free variable first
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(Show(*args[0]), "X1");  // D is free: its entry in the reserved-variable table
    EXPECT_EQ(Show(*args[1]), "C1");
    EXPECT_TRUE(rec.Codes().empty());
}

TEST_F(IdentifierTablesTest, PrivateSymbolsOfASchemeCountFromTheirOwnBase) {
    RegisterPrivateFunctor('H', 1, 0);
    RegisterPrivateFunctor('H', 2, 0);
    StartPrivateKindBase('F');
    RegisterPrivateFunctor('F', 3, 1);
    RegisterPrivateFunctor('H', 4, 0);
    ErrorRecorder rec;
    EXPECT_EQ(LookupPrivateFunctor(3, 1, {}).Kind, 'F');
    EXPECT_EQ(LookupPrivateFunctor(3, 1, {}).Nr, 1);
    EXPECT_EQ(LookupPrivateFunctor(4, 0, {}).Nr, 3);
    EXPECT_TRUE(rec.Codes().empty());
}

TEST_F(IdentifierTablesTest, The651stVariableEndsTheRunWithOverflow918) {
    tests::support::TempDir dir("qovvars");
    const std::string errBase = dir.Path("fatal");
    // Registers variables 1 to count and exits with 0 when they all fit.
    auto registerVariables = [&errBase](int32_t count) {
        checker::base::InstallTestRunContext(errBase);
        for (int32_t i = 1; i <= count; ++i)
            RegisterVariable(i, P(1, 1));
        std::exit(0);
    };
    EXPECT_EXIT(registerVariables(650), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(registerVariables(651), ::testing::ExitedWithCode(97), "");
    EXPECT_EQ(tests::support::ReadFile(errBase + ".err"), "1 1 918\n");
}

}  // namespace
}  // namespace parser_test
