// Substitutions: undoing, renaming, Skolemization, matching and unification (edge cases and a
// differential run against small reference algorithms), rewrite links and replacement.
#include "termtool/lib/subst.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "termtool/lib/term_rewrite.h"
#include "tests/unit/termtool_lib/term_test_util.h"

namespace term_test {
namespace {

// Bindings live in the variable cells themselves (`binding`), and the substitution is a stack of
// the variables it bound. A test therefore checks both the stack depth and the cells, and must
// leave neither behind.
class SubstTest : public TermFixture {
protected:
    void SetUp() override {
        TermFixture::SetUp();
        m_subst = SubstAlloc();
    }

    // Undoes in reverse order of `SetUp`. The backtrack clears the bindings in the bank's variable
    // cells, so it has to run while the bank still exists, before the base class tears down.
    void TearDown() override {
        SubstBacktrack(m_subst);
        SubstFree(m_subst);
        TermFixture::TearDown();
    }

    // Returns the same cell that the reader uses for this name in the bank, so `Var("X")->binding`
    // shows what happened to the X inside a term made by `Shared`.
    TermCell* Var(const char* name) { return VarBankExtNameAssertAlloc(m_bank->vars, name); }

    // With `follow` 0 the bound terms print as they stand; with -1 the bindings inside them are
    // followed too. Taking the text empties the capture, so a second call returns just its own
    // output.
    std::string PrintSubst(long follow = 0) {
        SubstPrint(m_out.file(), m_subst, m_sig, follow);
        return m_out.take();
    }

    Subst* m_subst = nullptr;
};

TEST_F(SubstTest, MatchBindsRepeatedVariablesOnceOrFailsUnchanged) {
    // An earlier binding stays in place whatever the match does.
    TermCell* z = Var("Z");
    SubstAddBinding(m_subst, z, Shared("b"));

    TermCell* pattern = Shared("f(X,X)");
    TermCell* x = pattern->args[0];
    EXPECT_TRUE(SubstComputeMatch(pattern, Shared("f(a,a)"), m_subst, TermCellsIdentical));
    // Z from above and X make two.
    EXPECT_EQ(PStackDepth(m_subst), 2);  // X is bound once, not once per occurrence
    EXPECT_EQ(x->binding, Shared("a"));
    SubstBacktrackSingle(m_subst);

    // X is bound to a at the first argument, and the second argument then asks for b. The match
    // undoes its own binding and stops at the depth it started from, 1, so Z survives.
    EXPECT_FALSE(SubstComputeMatch(pattern, Shared("f(a,b)"), m_subst, TermCellsIdentical));
    EXPECT_EQ(PStackDepth(m_subst), 1);
    EXPECT_EQ(x->binding, nullptr);
    EXPECT_EQ(z->binding, Shared("b"));
}

TEST_F(SubstTest, MatchFailsAtOnceOnAtomsAndLighterTargets) {
    TermCell* atom = Shared("p");
    // The property marks the cell as standing in predicate position. A variable stands for a term,
    // so even a bare X must not match such a cell.
    TermCellSetProp(atom, TermPredicatePos);
    EXPECT_FALSE(SubstComputeMatch(Var("X"), atom, m_subst, TermCellsIdentical));
    // A function symbol weighs 2 and a variable 1, so g(X) weighs 3 and the constant 2. An
    // instance is never lighter than its pattern, which lets the match fail without a walk.
    EXPECT_FALSE(SubstComputeMatch(Shared("g(X)"), Shared("a"), m_subst, TermCellsIdentical));
    EXPECT_EQ(PStackDepth(m_subst), 0);
    EXPECT_EQ(Var("X")->binding, nullptr);
}

TEST_F(SubstTest, UnificationEdgeCases) {
    TermCell* a = Shared("f(X,g(Y))");
    TermCell* b = Shared("f(g(Y),X)");
    // The first arguments bind X to g(Y). The second pair is then g(Y) against X, which already
    // stands for g(Y), so no further binding is needed.
    EXPECT_TRUE(SubstComputeMgu(a, b, m_subst));
    // The two cells differ, so this holds just because the comparison looks through the bindings.
    // It has to come before the backtrack.
    EXPECT_TRUE(TermStructEqual(a, b));
    EXPECT_EQ(Var("X")->binding, Shared("g(Y)"));
    SubstBacktrack(m_subst);

    EXPECT_FALSE(SubstComputeMgu(Var("X"), Shared("h(X)"), m_subst));  // occurs check
    EXPECT_EQ(PStackDepth(m_subst), 0);

    EXPECT_TRUE(SubstComputeMgu(Var("X"), Var("X"), m_subst));
    EXPECT_EQ(PStackDepth(m_subst), 0);  // nothing to bind

    // Two variables: the second side's variable is bound to the first side's.
    EXPECT_TRUE(SubstComputeMgu(Var("X"), Var("Y"), m_subst));
    EXPECT_EQ(Var("Y")->binding, Var("X"));
    EXPECT_EQ(Var("X")->binding, nullptr);
    SubstBacktrack(m_subst);

    // A failure deep inside undoes the bindings made before it.
    EXPECT_FALSE(SubstComputeMgu(Shared("f(X,a)"), Shared("f(b,X)"), m_subst));
    EXPECT_EQ(Var("X")->binding, nullptr);
    EXPECT_EQ(PStackDepth(m_subst), 0);

    TermCell* atom = Shared("q");
    TermCellSetProp(atom, TermPredicatePos);
    // The predicate-position rule holds for unification as well, here with the atom on the first
    // side.
    EXPECT_FALSE(SubstComputeMgu(atom, Var("X"), m_subst));
}

TEST_F(SubstTest, NormTermRenamesInOrderOfFirstOccurrence) {
    TermCell* t = Shared("f(Y,X,Y)");
    VarBank* fresh = VarBankAlloc();
    // The return value is the stack depth before the call, the position to backtrack to: 0 here,
    // and 2 for the second call, which finds two bindings in place.
    EXPECT_EQ(SubstNormTerm(t, m_subst, fresh), 0);
    EXPECT_EQ(PStackDepth(m_subst), 2);
    // Y comes first in the term and gets the code -1, X gets -2. The third argument is Y again and
    // reuses its binding.
    EXPECT_EQ(Var("Y")->binding, VarBankFCodeFind(fresh, -1));
    EXPECT_EQ(Var("X")->binding, VarBankFCodeFind(fresh, -2));
    EXPECT_EQ(SubstNormTerm(t, m_subst, fresh), 2);
    EXPECT_EQ(PStackDepth(m_subst), 2);  // everything is renamed already
    EXPECT_EQ(Print(t, -1), "f(X1,X2,X1)");
    // The bindings point at cells of `fresh`, so they have to be undone before that bank is freed.
    SubstBacktrack(m_subst);
    VarBankFree(fresh);
}

TEST_F(SubstTest, IsRenaming) {
    TermCell* x = Var("X");
    TermCell* y = Var("Y");
    TermCell* z = Var("Z");

    // A renaming maps variables to variables, no two of them to the same one. The bindings are
    // added by hand, which also allows the cyclic swap.
    struct Case {
        const char* name;
        std::vector<std::pair<TermCell*, TermCell*>> bindings;
        int expected;
    } cases[] = {
        {"two onto one", {{x, y}, {z, y}}, 0},
        {"swap", {{x, y}, {y, x}}, 1},
        {"onto a constant", {{x, Shared("a")}}, 0},
        {"empty", {}, 1},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [var, value] : c.bindings) {
            SubstAddBinding(m_subst, var, value);
        }
        EXPECT_EQ(SubstIsRenaming(m_subst), c.expected);
        // The rows use the same variable cells, so each row has to be undone before the next one
        // binds them.
        SubstBacktrack(m_subst);
    }
}

TEST_F(SubstTest, PrintShowsBindingsInOrder) {
    SubstAddBinding(m_subst, Var("X"), Shared("a"));
    EXPECT_EQ(PrintSubst(), "{X1<-a}");
    SubstAddBinding(m_subst, Var("Y"), Shared("g(X)"));
    EXPECT_EQ(PrintSubst(), "{X1<-a, X2<-g(X1)}");
    // X is bound to a, so following the bindings turns g(X) into g(a). The variable left of the
    // arrow still prints as itself.
    EXPECT_EQ(PrintSubst(-1), "{X1<-a, X2<-g(a)}");
    // The result is the number of bindings undone. On the empty stack that follows, the single
    // step reports 0 and changes nothing.
    EXPECT_EQ(SubstBacktrackToPos(m_subst, 0), 2);
    EXPECT_EQ(SubstBacktrackSingle(m_subst), 0);
    EXPECT_EQ(PrintSubst(), "{}");
}

TEST_F(SubstTest, SkolemizeAndCompleteBindOnlyUnboundVariables) {
    TermCell* t = Shared("f(X,g(Y),X)");
    TermCell* y = Var("Y");
    SubstAddBinding(m_subst, y, Shared("a"));
    // Y is bound through `m_subst` and the new bindings go to `sk`, so undoing `sk` must leave Y
    // alone.
    Subst* sk = SubstAlloc();
    long symbols = m_sig->symbol_count;
    SubstSkolemizeTerm(t, sk, m_sig);
    EXPECT_EQ(PStackDepth(sk), 1);  // X once; Y was bound already
    EXPECT_EQ(m_sig->symbol_count, symbols + 1);
    EXPECT_TRUE(TermIsConst(Var("X")->binding));
    SubstBacktrackSkolem(sk);
    EXPECT_EQ(Var("X")->binding, nullptr);
    EXPECT_EQ(y->binding, Shared("a"));

    // X, free again after the backtrack, is bound to c. Y keeps a from the other substitution,
    // which gives f(c,g(a),c).
    SubstCompleteInstance(sk, t, Shared("c"));
    EXPECT_EQ(Print(t, -1), "f(c,g(a),c)");
    SubstBacktrack(sk);
    SubstFree(sk);
}

TEST_F(SubstTest, RewriteSequencesAndChains) {
    PStack* stack = PStackNew();
    TermCell* t = Shared("f(a)");
    // Start and end are the same cell: nothing is collected and the result is 0.
    EXPECT_EQ(TermComputeRWSequence(stack, t, t), 0);
    EXPECT_EQ(PStackDepth(stack), 0);

    // f(a) -> f(b) inside the argument (a -> b by d1), then f(b) -> c by d2.
    int d1 = 0;
    int d2 = 0;
    TermCell* fb = Shared("f(b)");
    TermCell* c = Shared("c");
    TermAddRWLink(Shared("a"), Shared("b"), &d1, false);
    // The link carries no justification of its own because the step lies inside the argument. The
    // walk therefore goes down to a and takes d1 from its link. The flag passed as true shows up
    // as `TermRWMarked`.
    TermAddRWLink(t, fb, nullptr, true);
    TermAddRWLink(fb, c, &d2, false);
    EXPECT_TRUE(TermCellQueryProp(t, TermRWMarked));
    EXPECT_FALSE(TermCellQueryProp(fb, TermRWMarked));
    EXPECT_EQ(TermFollowRWChain(t), c);
    EXPECT_EQ(TermComputeRWSequence(stack, t, c), 1);
    ASSERT_EQ(PStackDepth(stack), 2);
    // The test compares just the addresses of d1 and d2; the step inside the argument comes before
    // the one at the top.
    EXPECT_EQ(PStackElementP(stack, 0), &d1);
    EXPECT_EQ(PStackElementP(stack, 1), &d2);

    // A cell without a link ends the walk with what was collected.
    PStackClear(stack);
    // The result is 1 although nothing was pushed. It tells that the start and the end differ, not
    // that a link was found.
    EXPECT_EQ(TermComputeRWSequence(stack, c, t), 1);
    EXPECT_EQ(PStackDepth(stack), 0);
    PStackRelease(stack);
}

TEST_F(SubstTest, PositionReplacementBuildsTheSharedTerm) {
    TermCell* t = Shared("f(a,g(b,X))");
    TermPos* pos = PStackNew();
    // A position alternates a term and the argument index to descend by. Here f(a,g(b,X)) at 1
    // leads to g(b,X), and index 0 there selects b.
    PStackPushP(pos, t);
    PStackPushInt(pos, 1);
    PStackPushP(pos, t->args[1]);
    PStackPushInt(pos, 0);
    // Every term above the position is built anew in the bank, so the result is the very cell that
    // reading the text gives.
    EXPECT_EQ(TBTermPosReplace(m_bank, Shared("h(c)"), pos, 0), Shared("f(a,g(h(c),X))"));
    PStackClear(pos);
    // The empty position means the whole term, so the replacement itself comes back.
    EXPECT_EQ(TBTermPosReplace(m_bank, Shared("c"), pos, 0), Shared("c"));
    PStackRelease(pos);
}

// ---- Differential runs on random terms over f/2, g/1, a, b and four variables ----

/// Random term texts up to a depth, over f/2, g/1, a, b and the variables X, Y, Z, W.
class TermGen {
public:
    explicit TermGen(unsigned seed) : m_rng(seed) {}

    std::string Term(int depth) {
        static const char* const kVars[] = {"X", "Y", "Z", "W"};
        // At depth 1 the choice is limited to the three leaf cases, which ends the recursion.
        // Above that, three of five draws still give a leaf.
        switch (Pick(depth > 1 ? 5 : 3)) {
            case 0:
                return kVars[Pick(4)];
            case 1:
                return "a";
            case 2:
                return "b";
            case 3:
                return "g(" + Term(depth - 1) + ")";
            default:
                return "f(" + Term(depth - 1) + "," + Term(depth - 1) + ")";
        }
    }

    /// `pattern` with every variable replaced by a random term (the same one per variable).
    std::string Instance(const std::string& pattern) {
        // The loop reads the pattern and not the inserted text, so all variables are replaced at
        // once. With X as g(Y), f(X,Y) keeps g(Y) in the first place whatever Y itself becomes.
        std::map<char, std::string> values;
        std::string out;
        for (char ch : pattern) {
            // Looking at single characters is enough because the four variables are one capital
            // letter each and the symbols are lower case.
            if (ch == 'X' || ch == 'Y' || ch == 'Z' || ch == 'W') {
                if (!values.count(ch)) {
                    values[ch] = Term(2);
                }
                out += values[ch];
            } else {
                out += ch;
            }
        }
        return out;
    }

    // Draws from 0 to n-1 with both ends included, so `n` has to be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

private:
    std::mt19937 m_rng;
};

/// Reference matcher: binds pattern variables in `map` (shared terms compared by identity).
bool RefMatch(TermCell* p, TermCell* t, std::map<TermCell*, TermCell*>& map) {
    if (TermIsVar(p)) {
        // `emplace` inserts on the first occurrence and otherwise returns the existing entry,
        // whose value must then be the same cell.
        auto [it, fresh] = map.emplace(p, t);
        return fresh || it->second == t;
    }
    // This also rejects a variable in the target, since its code differs from that of a function
    // symbol.
    if (p->f_code != t->f_code) {
        return false;
    }
    for (int i = 0; i < p->arity; ++i) {
        // A failure may leave entries in `map`; the caller reads it after a success and not
        // otherwise.
        if (!RefMatch(p->args[i], t->args[i], map)) {
            return false;
        }
    }
    return true;
}

TEST_F(SubstTest, MatchAgreesWithReferenceOnRandomPairs) {
    TermGen gen(30126);
    const char* names[] = {"X", "Y", "Z", "W"};
    int matched = 0;
    for (int round = 0; round < 10000; ++round) {
        std::string ptext = gen.Term(5);
        // About half of the targets are instances of the pattern and must match. The others are
        // independent and often fail.
        std::string ttext = gen.Pick(2) == 0 ? gen.Instance(ptext) : gen.Term(5);
        SCOPED_TRACE(ptext + " onto " + ttext);
        TermCell* p = Shared(ptext.c_str());
        TermCell* t = Shared(ttext.c_str());
        std::map<TermCell*, TermCell*> ref;
        bool expected = RefMatch(p, t, ref);
        bool got = SubstComputeMatch(p, t, m_subst, TermCellsIdentical);
        ASSERT_EQ(got, expected);
        if (got) {
            ++matched;
            // A variable matched with itself counts as a binding: for X onto X the reference holds
            // one entry, and the substitution must have depth 1 too.
            ASSERT_EQ(PStackDepth(m_subst), static_cast<long>(ref.size()));
            for (auto [var, value] : ref) {
                ASSERT_EQ(var->binding, value);
            }
        } else {
            ASSERT_EQ(PStackDepth(m_subst), 0);
        }
        SubstBacktrack(m_subst);
        for (const char* n : names) {
            // The variable cells are shared by all rounds, so a binding left behind would change
            // the next pair.
            ASSERT_EQ(Var(n)->binding, nullptr);
        }
    }
    EXPECT_GT(matched, 3000);  // both outcomes are well represented
}

TEST_F(SubstTest, MguUnifiesOrLeavesNothingBound) {
    TermGen gen(7126);
    const char* names[] = {"X", "Y", "Z", "W"};
    int unified = 0;
    for (int round = 0; round < 10000; ++round) {
        std::string atext = gen.Term(5);
        // The instance may contain the variables of the first term, so it need not unify with it:
        // X against g(X) fails the occurs check.
        std::string btext = gen.Pick(2) == 0 ? gen.Instance(atext) : gen.Term(5);
        SCOPED_TRACE(atext + " with " + btext);
        TermCell* a = Shared(atext.c_str());
        TermCell* b = Shared(btext.c_str());
        // An unrelated binding below must survive a failure.
        SubstAddBinding(m_subst, VarBankFCodeAssertAlloc(m_bank->vars, -9), Shared("a"));
        if (SubstComputeMgu(a, b, m_subst)) {
            ++unified;
            // Success is judged by its effect: with the bindings in place both terms are
            // structurally equal.
            ASSERT_TRUE(TermStructEqual(a, b));
        } else {
            // What remains is the binding made before the call, so a failure returns to the entry
            // depth and not to an empty stack.
            ASSERT_EQ(PStackDepth(m_subst), 1);
            for (const char* n : names) {
                ASSERT_EQ(Var(n)->binding, nullptr);
            }
        }
        SubstBacktrack(m_subst);
    }
    // Keeps the test from passing on failures alone.
    EXPECT_GT(unified, 2000);
}

}  // namespace
}  // namespace term_test
