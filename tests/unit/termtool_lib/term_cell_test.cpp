// Term cells, the follow semantics of the property walks, and variable banks.
#include <gtest/gtest.h>

#include <set>

#include "termtool/lib/memory.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/var_bank.h"
#include "tests/unit/termtool_lib/free_lists_on.h"
#include "tests/unit/termtool_lib/term_test_util.h"

namespace term_test {
namespace {

// Three allocators are compared. The blank and the constant differ in weight, 1 against 2, and a
// top of arity 3 must come with an argument array, while the blank has arity 0 and a null args.
TEST(TermCellAlloc, FreshCellsHaveTheirDocumentedDefaults) {
    TermCell* blank = TermDefaultCellAlloc();
    EXPECT_EQ(blank->properties, TermNoProps);
    EXPECT_EQ(blank->arity, 0);
    EXPECT_EQ(blank->args, nullptr);
    EXPECT_EQ(blank->binding, nullptr);
    EXPECT_EQ(blank->weight, 1);
    EXPECT_EQ(blank->left, nullptr);
    TermCell* constant = TermConstCellAlloc(7);
    EXPECT_EQ(constant->f_code, 7);
    EXPECT_EQ(constant->weight, 2);
    TermCell* top = TermTopAlloc(9, 3);
    EXPECT_EQ(top->arity, 3);
    ASSERT_NE(top->args, nullptr);
    for (TermCell* t : {blank, constant, top}) {
        TermTopFree(t);
    }
}

// A top and its argument array are one block: it must go back whole, onto the list of its
// own size (a wrong size would hand the block out again for another size), around the size
// where blocks stop being cached.
class TopBlocks : public termtool::lib::testing::FreeListsOn {};

// The block size is the cell plus one pointer per argument. With 8-byte pointers, arity 118 adds
// 944 bytes to the cell and arity 119 adds 952. Blocks up to kMemMaxSize must lengthen their free
// list by one when freed, and larger ones must leave it unchanged.
TEST_F(TopBlocks, CellAndArgumentsGoBackAsOneBlockOfTheirSize) {
    for (long arity : {0L, 1L, 2L, 7L, 118L, 119L, 300L}) {
        SCOPED_TRACE(arity);
        std::size_t size = sizeof(TermCell) + static_cast<std::size_t>(arity) * sizeof(TermCell*);
        bool cached = size <= kMemMaxSize;
        TermCell* top = TermTopAlloc(5, arity);
        EXPECT_EQ(top->f_code, 5);
        EXPECT_EQ(top->arity, arity);
        EXPECT_EQ(top->weight, 1);
        EXPECT_EQ(top->binding, nullptr);
        EXPECT_EQ(top->left, nullptr);
        EXPECT_EQ(top->right, nullptr);
        for (long i = 0; i < arity; ++i) {
            top->args[i] = top;  // every slot is writable and none overlaps the cell
        }
        // Read again after the slots are written, since a slot lying over this field would have
        // changed it.
        EXPECT_EQ(top->f_code, 5);
        // The length is taken after the allocation, which may itself have used a block from this
        // list, so that the difference shows the free alone.
        long before = MemFreeListLength(size);
        // Every slot points back at top, so this free must release the block without following the
        // arguments.
        TermTopFree(top);
        EXPECT_EQ(MemFreeListLength(size), before + (cached ? 1 : 0));
        // An argument array freed on its own would turn up on the list of its bare size. Arity 0
        // has no array and so no such size to ask about.
        if (arity > 0) {
            EXPECT_EQ(MemFreeListLength(static_cast<std::size_t>(arity) * sizeof(TermCell*)), 0);
        }
    }
}

// X bound to f(Y), Y bound to a: which cells a walk acts on under each follow count.
class FollowWalk : public TermFixture {
protected:
    // The base set-up comes first because the lines below use its m_vars. The argument of f is set
    // to m_y explicitly, so that the variable under f is the very cell that is bound to a.
    void SetUp() override {
        TermFixture::SetUp();
        m_x = VarBankFCodeAssertAlloc(m_vars, -1);
        m_y = VarBankFCodeAssertAlloc(m_vars, -2);
        m_fy = Unshared("f(X2)");
        m_fy->args[0] = m_y;
        m_a = Unshared("a");
        m_x->binding = m_fy;
        m_y->binding = m_a;
    }

    // Reports which of the four cells carry 0x20000 and clears the bit on each, so the next walk
    // starts from unmarked cells. A second call without a walk between would return an empty set.
    std::set<TermCell*> Marked() {
        std::set<TermCell*> marked;
        for (TermCell* c : {m_x, m_y, m_fy, m_a}) {
            if (TermCellQueryProp(c, 0x20000)) {
                marked.insert(c);
            }
            TermCellDelProp(c, 0x20000);
        }
        return marked;
    }

    TermCell* m_x = nullptr;
    TermCell* m_y = nullptr;
    TermCell* m_fy = nullptr;
    TermCell* m_a = nullptr;
};

// A followed binding replaces the variable, so X is marked only with count 0. With count 1, the
// step from X to f(Y) uses up the count and Y is marked itself. With count 5, four steps are left
// at f(Y), enough to go on from Y to a.
TEST_F(FollowWalk, FollowCountDecidesTheCellsReached) {
    TermSetProp(m_x, 1, 0x20000);
    EXPECT_EQ(Marked(), (std::set<TermCell*>{m_fy, m_y}));  // one binding, not Y's
    TermSetProp(m_x, -1, 0x20000);
    EXPECT_EQ(Marked(), (std::set<TermCell*>{m_fy, m_a}));  // every binding
    TermSetProp(m_x, 0, 0x20000);
    EXPECT_EQ(Marked(), (std::set<TermCell*>{m_x}));  // cells as they are
    TermSetProp(m_x, 5, 0x20000);
    EXPECT_EQ(Marked(), (std::set<TermCell*>{m_fy, m_a}));  // the count carries over
}

TEST_F(FollowWalk, VariableWalksActOnVariablesOnly) {
    TermSetProp(m_x, 0, 0x20000);
    TermVarDelProp(m_x, 1, 0x20000);  // walks f(Y): clears Y only
    // The walk passes f(Y) and ends at Y, as its single step is spent on X. Only Y gets the bit.
    TermVarSetProp(m_x, 1, 0x40000);
    EXPECT_TRUE(TermCellQueryProp(m_y, 0x40000));
    EXPECT_FALSE(TermCellQueryProp(m_fy, 0x40000));
    EXPECT_EQ(TermVarSearchProp(m_x, 1, 0x40000), 1);
    EXPECT_EQ(TermVarSearchProp(m_x, -1, 0x40000), 0);  // a is reached instead of Y
    TermCellSetProp(m_a, 0x40000);
    EXPECT_EQ(TermSearchProp(m_x, -1, 0x40000), 1);
    EXPECT_EQ(TermVarSearchProp(m_x, -1, 0x40000), 0);  // a is no variable
    // Two calls are needed: the walk with -1 goes through Y to a and never clears Y itself, so the
    // walk with count 1 has to do that.
    TermDelProp(m_x, -1, 0x40000);
    TermVarDelProp(m_x, 1, 0x40000);
    EXPECT_EQ(TermSearchProp(m_x, 1, 0x40000), 0);
}

// The mask 0x5 is 0x1 and 0x4 together. At first a has one bit and b the other, so neither cell
// matches; once b has both, the search succeeds.
TEST_F(TermFixture, SearchPropNeedsAllBitsOfTheMask) {
    TermCell* t = Unshared("f(a,b)");
    TermCellSetProp(t->args[0], 0x1);
    TermCellSetProp(t->args[1], 0x4);
    EXPECT_EQ(TermSearchProp(t, 0, 0x5), 0);  // each bit on a different cell
    TermCellSetProp(t->args[1], 0x1);
    EXPECT_EQ(TermSearchProp(t, 0, 0x5), 1);
}

TEST_F(TermFixture, TermFreeLeavesVariablesAlone) {
    TermCell* t = Unshared("f(X,g(X))");
    // The test frees this term itself, so it comes off the list first, which would otherwise keep
    // a pointer to a freed term.
    m_unshared.pop_back();
    // Fetched before the free, because the argument array goes away with its cell.
    TermCell* x = t->args[0];
    TermFree(t);  // the sanitizer build catches a freed variable or a leaked g
    TermFree(x);  // nothing for a variable
    EXPECT_EQ(VarBankFCodeFind(m_vars, -1), x);
    EXPECT_EQ(x->f_code, -1);
}

// The first entry pushed becomes argument 0, the reverse of the order in which pops would deliver
// them. The last parameter selects the kind of symbol: with 1 the new symbol is a predicate.
TEST_F(TermFixture, NewSkolemTermTakesTheStackEntriesBottomFirst) {
    PStack* vars = PStackNew();
    TermCell* x = VarBankFCodeAssertAlloc(m_vars, -1);
    TermCell* y = VarBankFCodeAssertAlloc(m_vars, -2);
    PStackPushP(vars, x);
    PStackPushP(vars, y);
    TermCell* sk = TermAllocNewSkolem(m_sig, vars, 0);
    m_unshared.push_back(sk);
    EXPECT_EQ(sk->args[0], x);
    EXPECT_EQ(sk->args[1], y);
    EXPECT_EQ(Print(sk), "qsk1_2(X1,X2)");
    TermCell* pred = TermAllocNewSkolem(m_sig, vars, 1);
    m_unshared.push_back(pred);
    EXPECT_TRUE(SigIsPredicate(m_sig, pred->f_code));
    PStackRelease(vars);
}

// ---- VarBank

TEST(VarBankCodes, FreshCodesAndTheResetReuseTheSameCells) {
    // Fresh variables and named ones draw on one counter that runs down from -1, so X gets -4
    // after three fresh ones. Clearing the names restarts the counter but keeps the cells, so
    // variables handed out before the reset come back afterwards and are not distinct from new
    // ones.
    VarBank* bank = VarBankAlloc();
    TermCell* v1 = VarBankGetFreshVar(bank);
    TermCell* v2 = VarBankGetFreshVar(bank);
    TermCell* v3 = VarBankGetFreshVar(bank);
    EXPECT_EQ(v1->f_code, -1);
    EXPECT_EQ(v2->f_code, -2);
    EXPECT_EQ(v3->f_code, -3);
    for (TermCell* v : {v1, v2, v3}) {
        EXPECT_EQ(v->entry_no, v->f_code);
        EXPECT_EQ(v->weight, 1);
        EXPECT_TRUE(TermCellQueryProp(v, TermShared));
    }
    TermCell* x = VarBankExtNameAssertAlloc(bank, "X");
    EXPECT_EQ(x->f_code, -4);
    VarBankClearExtNames(bank);
    TermCell* again = VarBankExtNameAssertAlloc(bank, "Y");
    EXPECT_EQ(again->f_code, -1);
    EXPECT_EQ(again, v1);  // the very same cell
    EXPECT_EQ(VarBankExtNameFind(bank, "X"), nullptr);
    EXPECT_EQ(VarBankGetFreshVar(bank), v2);
    VarBankFree(bank);
}

// Here only the names are forgotten. The counter stays past -1, so the same name gets a new cell
// with code -2.
TEST(VarBankCodes, NamesAndTheirResetWithoutCounterReset) {
    VarBank* bank = VarBankAlloc();
    TermCell* x = VarBankExtNameAssertAlloc(bank, "X");
    EXPECT_EQ(VarBankExtNameAssertAlloc(bank, "X"), x);
    EXPECT_EQ(VarBankExtNameFind(bank, "X"), x);
    VarBankClearExtNamesNoReset(bank);
    TermCell* x2 = VarBankExtNameAssertAlloc(bank, "X");
    EXPECT_EQ(x2->f_code, -2);
    EXPECT_NE(x2, x);
    VarBankFree(bank);
}

// Asking for a code directly creates that cell without using up the codes before it: max_index
// becomes 5, yet -4 has no cell and the next fresh variable is still -1.
TEST(VarBankCodes, AssertAllocRaisesMaxIndexButNotTheFreshCounter) {
    VarBank* bank = VarBankAlloc();
    TermCell* v5 = VarBankFCodeAssertAlloc(bank, -5);
    EXPECT_EQ(v5->f_code, -5);
    EXPECT_EQ(bank->max_index, 5);
    EXPECT_EQ(VarBankFCodeFind(bank, -5), v5);
    EXPECT_EQ(VarBankFCodeFind(bank, -4), nullptr);
    EXPECT_EQ(VarBankFCodeFind(bank, -1000), nullptr);  // beyond the array
    EXPECT_EQ(VarBankGetFreshVar(bank)->f_code, -1);
    // Growth far beyond the initial array keeps earlier cells in place.
    TermCell* far = VarBankFCodeAssertAlloc(bank, -100000);
    EXPECT_EQ(VarBankFCodeFind(bank, -5), v5);
    EXPECT_EQ(VarBankFCodeFind(bank, -100000), far);
    EXPECT_EQ(bank->max_index, 100000);
    // Only existing cells count, here -5, -1 and -100000, not the gaps up to max_index.
    EXPECT_EQ(VarBankCardinality(bank), 3);
    VarBankVarsSetProp(bank, TermScratch);
    EXPECT_TRUE(TermCellQueryProp(far, TermScratch));
    VarBankVarsDelProp(bank, TermScratch);
    EXPECT_FALSE(TermCellQueryProp(v5, TermScratch));
    VarBankFree(bank);
}

// The second variable stays unbound to show that it is neither printed nor counted. The return
// value is the number of bound variables.
TEST_F(TermFixture, CheckBindingsListsTheBoundVariables) {
    TermCell* x = VarBankFCodeAssertAlloc(m_vars, -1);
    VarBankFCodeAssertAlloc(m_vars, -2);
    TermCell* x3 = VarBankFCodeAssertAlloc(m_vars, -3);
    x->binding = Unshared("f(a)");
    x3->binding = Unshared("b");
    EXPECT_EQ(VarBankCheckBindings(m_out.file(), m_vars, m_sig), 2);
    EXPECT_EQ(m_out.take(),
              "#  VarBankCheckBindings() started...\n"
              "# -1: X1 <--- f(a)\n"
              "# -3: X3 <--- b\n"
              "#  ...VarBankCheckBindings() completed\n");
    // Unbinds both variables, so neither still points at a term when the fixture is torn down.
    x->binding = nullptr;
    x3->binding = nullptr;
}

}  // namespace
}  // namespace term_test
