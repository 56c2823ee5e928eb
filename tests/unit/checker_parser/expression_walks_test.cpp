// The variable walks of the expression trees: renumbering of bound variables, the shift and
// binding of AdjustVariables, and the levels at which reserved variables are used.
#include <gtest/gtest.h>

#include "checker/parser/reserved_variables.h"
#include "tree_test_util.h"

namespace parser_test {
namespace {

class ExpressionWalksTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReservedVars.Clear();
        ResetLevels();
    }

    void TearDown() override {
        gReservedVars.Clear();
        ResetLevels();
    }

    /// Appends a reserved variable with one use and gives its number.
    static int32_t AddReserved(int32_t ident, int32_t uses = 1) {
        ReservedVar v;
        v.Ident = ident;
        v.UseCount = uses;
        v.LevelFlag = true;
        gReservedVars.Entries.push_back(v);
        return gReservedVars.Count();
    }
};

ExprPtr Univ(std::vector<int32_t> idents, ExprPtr type, ExprPtr scope) {
    return std::make_unique<QuantifiedFormula>(kKindUniv, std::move(idents), std::move(type),
                                               std::move(scope), P(1, 1));
}

TEST_F(ExpressionWalksTest, RenumberingShiftsBinderNumbersAndBindsAssignedReservedVariables) {
    // for b1 being M(X1) holds for b2, b3 being M(B1) holds R(B1, B3, X2, B7), under two binders
    // put around it; X1 and X2 are those binders' variables.
    const int32_t x1 = AddReserved(10);
    const int32_t x2 = AddReserved(11);
    gReservedVars.At(x1).VarNr = 1;
    gReservedVars.At(x2).VarNr = 2;
    ExprPtr f = Univ({5}, Mode(1, Args(Var('X', x1))),
                     Univ({6, 7}, Mode(1, Args(Var('B', 1))),
                          Pred(1, Args(Var('B', 1), Var('B', 3), Var('X', x2), Var('B', 7)))));
    BoundRenumbering r;
    r.FinalDepth = 2;
    f->RenumberBoundVars(r);
    // B7 is no binder of the walk and keeps its number.
    EXPECT_EQ(Show(*f), "157[I5:M1(B1)](157[I6I7:M1(B3)](R1(B3, B5, B2, B7)))");
    EXPECT_EQ(r.ParseDepth, 0);
    EXPECT_EQ(r.FinalDepth, 2);
}

TEST_F(ExpressionWalksTest, FraenkelSegmentsBindTheLaterSegmentsTheSampleAndTheCondition) {
    std::vector<MultipleTypeExp> segs;
    segs.emplace_back(std::vector<int32_t>{1}, Mode(1));
    segs.emplace_back(std::vector<int32_t>{2}, Mode(2, Args(Var('B', 1))));
    ExprPtr t = std::make_unique<FraenkelTerm>(
        std::move(segs), Func('K', 1, Args(Var('B', 1), Var('B', 2))),
        Pred(1, Args(Var('B', 2))), P(1, 1));
    BoundRenumbering r;
    r.FinalDepth = 3;
    t->RenumberBoundVars(r);
    EXPECT_EQ(Show(*t), "{K1(B4, B5) where I1:M1() I2:M2(B4) : R1(B5)}");
}

TEST_F(ExpressionWalksTest, AdjustingShiftsAboveTheBaseAndBindsLinkedReservedVariables) {
    const int32_t linked = AddReserved(10, 2);
    const int32_t other = AddReserved(11);
    gReservedVars.At(linked).VarNr = 4;
    ExprPtr t = Func('K', 1, Args(Var('B', 1), Var('B', 2), Var('X', linked), Var('X', other)));
    t->AdjustVariables({1, 3});
    EXPECT_EQ(Show(*t), "K1(B1, B5, B4, X2)");
    // One use less is free; the unlinked variable keeps its use.
    EXPECT_EQ(gReservedVars.At(linked).UseCount, 1);
    EXPECT_EQ(gReservedVars.At(other).UseCount, 1);
}

TEST_F(ExpressionWalksTest, AReservedVariableTakesTheDeepestLevelThatHoldsEveryUse) {
    const int32_t a = AddReserved(1);  // used inside two sibling quantifiers
    const int32_t b = AddReserved(2);  // used inside one quantifier only
    const int32_t c = AddReserved(3);  // used inside a quantifier and at the top
    ExprPtr f = std::make_unique<BinaryFormula>(
        kKindConj,
        Univ({5}, Mode(1), Pred(1, Args(Var('X', a), Var('X', b), Var('X', c)))),
        std::make_unique<BinaryFormula>(kKindConj, Univ({6}, Mode(1), Pred(1, Args(Var('X', a)))),
                                        Pred(2, Args(Var('X', c))), P(1, 1)),
        P(1, 1));
    f->MarkReservedVarLevels();
    const std::string top(1, kFirstLevelChar);
    EXPECT_EQ(gReservedVars.At(a).Level, top);
    EXPECT_EQ(gReservedVars.At(b).Level, top + static_cast<char>(kFirstLevelChar + 1));
    EXPECT_EQ(gReservedVars.At(c).Level, top);
    EXPECT_FALSE(gReservedVars.At(b).LevelFlag);
    // Every level opened by the walk is closed again.
    EXPECT_EQ(gLevels.Current, top);
    EXPECT_TRUE(gLevels.Open.empty());
}

}  // namespace
}  // namespace parser_test
