// Clause edits, unit simplification, subsumption and simplify-reflect: the documented cases,
// and differential runs on random clauses against small reference searches written here.
#include "termtool/clauses/subsumption.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "termtool/clauses/clause_edits.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/fv_index.h"
#include "termtool/clauses/pd_tree.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/subst.h"
#include "tests/unit/termtool_clauses/clause_test_util.h"

namespace clause_test {
namespace {

/// Clauses read with disjoint variables (every clause gets variables of its own), sorted for
/// subsumption and with their standard weight stored.
class SubsumptionTest : public ProofStateTest {
protected:
    // Each parse gets fresh variables under these flags, so the X of one clause is never the X of
    // another. Both flags and GlobalOut are globals that outlive the fixture, so their old values
    // are saved here and put back in TearDown.
    void SetUp() override {
        ProofStateTest::SetUp();
        m_local = ClausesHaveLocalVariables;
        m_disjoint = ClausesHaveDisjointVariables;
        ClausesHaveLocalVariables = 0;
        ClausesHaveDisjointVariables = 1;
        m_out = GlobalOut;
        m_sink = std::tmpfile();
        GlobalOut = m_sink;
    }

    // Loose clauses and sets go before the base fixture is torn down. A clause must be in
    // m_clauses or in a set, not both, or it would be freed twice. GlobalOut is restored before
    // the sink is closed, so it never points at a closed stream.
    void TearDown() override {
        for (Clause* c : m_clauses) {
            ClauseFree(c);
        }
        for (ClauseSet* s : m_sets) {
            ClauseSetFree(s);
        }
        GlobalOut = m_out;
        std::fclose(m_sink);
        ClausesHaveLocalVariables = m_local;
        ClausesHaveDisjointVariables = m_disjoint;
        ProofStateTest::TearDown();
    }

    /// The clause of the TSTP literals `text` ("p(X) | ~q"), prepared; freed at tear-down
    /// unless it is handed to a set (`owned` false).
    Clause* C(const std::string& text, bool owned = true) {
        // Without this, an X in the new text could resolve to the variable that an earlier clause
        // got for its own X.
        VarBankClearExtNamesNoReset(bank->vars);
        Scanner* in = Scan("cnf(c, axiom, (" + text + ")).");
        Clause* c = ClauseParse(in, bank);
        DestroyScanner(in);
        // Sorting can change the order of the text, so a test that walks c->literals sees the
        // sorted order.
        ClauseSortLiterals(c, EqnSubsumeInverseCompareRef);
        c->weight = static_cast<int64_t>(ClauseStandardWeight(c));
        if (owned) {
            m_clauses.push_back(c);
        }
        return c;
    }

    Clause* Empty() {
        Clause* c = EmptyClauseAlloc();
        m_clauses.push_back(c);
        return c;
    }

    ClauseSet* Set() {
        ClauseSet* s = ClauseSetAlloc();
        m_sets.push_back(s);
        return s;
    }

    /// A unit set with a demodulator index holding the units `texts`.
    ClauseSet* Units(std::initializer_list<const char*> texts) {
        // The index must exist before the first insertion, which enters each unit into it. The
        // units are parsed with `owned` false because the set takes them over.
        ClauseSet* s = Set();
        s->demod_index = PDTreeAlloc();
        for (const char* t : texts) {
            ClauseSetPDTIndexedInsert(s, C(t, false));
        }
        return s;
    }

    /// A set with a feature vector index over the signature as it is now.
    ClauseSet* IndexedSet() {
        // The index is sized from the symbol count at this moment. Tests that use it therefore
        // parse a clause with all their symbols first.
        ClauseSet* s = Set();
        s->fv_index = FVIAnchorAlloc(sig->symbol_count + 1, FVICountAndDepthFeatures, nullptr);
        return s;
    }

    // In this form "++" marks a positive literal and "--" a negative one, so "[--s]" is the clause
    // ~s.
    std::string Lits(const Clause* c) {
        return CaptureText([&](FILE* out) { ClausePCLPrint(out, c, true); });
    }

    std::vector<Clause*> m_clauses;
    std::vector<ClauseSet*> m_sets;

private:
    int m_local = 0;
    int m_disjoint = 0;
    FILE* m_out = nullptr;
    FILE* m_sink = nullptr;
};

TEST_F(SubsumptionTest, LiteralEdits) {
    Clause* c = C("p | p | a != a");
    // Two literals go: the second p as a duplicate, and a != a because it can never hold. The edit
    // also clears ClauseInitial, since the clause is no longer the one that was read.
    EXPECT_EQ(ClauseRemoveSuperfluousLiterals(c), 2);
    EXPECT_EQ(Lits(c), "[++p]");
    EXPECT_EQ(c->pos_lit_no, 1);
    EXPECT_EQ(c->neg_lit_no, 0);
    EXPECT_EQ(c->properties & ClauseInitial, 0u);

    Clause* pq = C("p | q");
    Eqn* first = pq->literals;
    Eqn* second = first->next;
    // Only the sign and the counters change: two positive literals become one positive and one
    // negative, and the list links stay as they were.
    ClauseFlipLiteralSign(pq, first);
    EXPECT_TRUE(EqnIsNegative(first));
    EXPECT_EQ(pq->literals, first);  // the order is kept
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(pq->pos_lit_no, 1);
    EXPECT_EQ(pq->neg_lit_no, 1);

    ClauseSet* set = Set();
    Clause* member = C("f(a) = b | ~r(b)", false);
    ClauseSetInsert(set, member);
    long literals = set->literal_count;
    int64_t weight = member->weight;
    Eqn* neg = member->literals->next;
    // The weights of both sides are read while the literal still exists. Removing it from a member
    // must lower the clause weight by exactly this sum and the set's literal count by one.
    long neg_weight = neg->lterm->weight + neg->rterm->weight;
    ClauseRemoveLiteral(member, neg);
    EXPECT_EQ(member->neg_lit_no, 0);
    EXPECT_EQ(set->literal_count, literals - 1);
    EXPECT_EQ(member->weight, weight - neg_weight);
}

TEST_F(SubsumptionTest, UnitSimplification) {
    ClauseSet* units = Units({"p(X)"});
    Clause* cut = C("~p(a) | q");
    // p(X) matches p(a) with X = a, and the literal has the opposite sign, so it is cut and q
    // remains.
    EXPECT_TRUE(ClauseSimplifyWithUnitSet(cut, units, kTopUnitSimplify));
    EXPECT_EQ(Lits(cut), "[++q]");
    Clause* subsumed = C("p(a) | q");
    std::string before = Lits(subsumed);
    // Here the matching literal has the same sign as the unit, so the whole clause is subsumed.
    // That is reported as false, and the literals must be left untouched.
    EXPECT_FALSE(ClauseSimplifyWithUnitSet(subsumed, units, kTopUnitSimplify));
    EXPECT_EQ(Lits(subsumed), before);

    ClauseSet* eq = Units({"a = b"});
    // The unit a = b fits only two levels down, below f and g. Top-level simplification misses it
    // and keeps the clause, while the full one descends and finds the clause subsumed.
    Clause* deep = C("f(g(a)) = f(g(b))");
    EXPECT_TRUE(ClauseSimplifyWithUnitSet(deep, eq, kTopUnitSimplify));  // no unit at the top
    EXPECT_FALSE(ClauseSimplifyWithUnitSet(deep, eq, kFullUnitSimplify));
    // Both argument positions differ, a/b and c/d. One unit can close only a single differing
    // position, so nothing is found even though a = b fits the first.
    Clause* two = C("h(a, c) = h(b, d)");
    Eqn* l = two->literals;
    EXPECT_EQ(FindSimplifyingUnit(eq, l->lterm, l->rterm, true), nullptr);
    ClauseSideRef* ref =
        FindSimplifyingUnit(eq, deep->literals->lterm, deep->literals->rterm, true);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->clause, eq->anchor->succ);
    // The search result is allocated for the caller, so the test releases it; the clause it refers
    // to stays with the set.
    termtool::lib::SizeClassDelete(ref);

    // A negative unit needs a positive literal before anything is matched.
    Clause* negative_unit = C("~p(a)");
    EXPECT_FALSE(ClauseUnitSimplifyTest(C("~p(a) | ~q"), negative_unit));
    EXPECT_TRUE(ClauseUnitSimplifyTest(C("p(a) | ~q"), negative_unit));
    // The unit a = b meets the negative literal with its sides exchanged, so this passes only if
    // both orientations are tried.
    EXPECT_TRUE(ClauseUnitSimplifyTest(C("~b = a"), C("a = b")));
}

// The table pairs near misses with hits. For s(X,X) | q(X), matching s(a,a) fixes X = a, and then
// q(b) has no partner. In the last case u(a,b) fixes Y = b while the candidate offers only q(a).
// The order of literals in the second clause must not matter.
TEST_F(SubsumptionTest, ClauseAgainstClause) {
    struct Case {
        const char* a;
        const char* b;
        bool subsumes;
    } cases[] = {
        {"p(X)", "p(a) | q(b)", true},
        {"p(X) | p(Y)", "p(a)", false},  // the literal map is injective
        {"s(X, Y) | s(Y, X)", "s(a, b) | s(b, a)", true},
        {"s(X, X) | q(X)", "s(a, a) | q(b)", false},
        {"f(X) = X", "g(f(a)) = g(a)", true},  // one differing position
        {"f(X) = X", "h(f(a), b) = h(a, c)", false},
        {"~a = b", "~b = a | t", true},  // both orientations
        {"p(X) | ~q(X)", "~q(a) | r | p(a)", true},
        {"p(X) | ~q(X)", "~q(a) | p(b)", false},
        {"p(X) | q(Y) | u(X, Y)", "u(a, b) | q(b) | p(a) | t", true},
        {"p(X) | q(Y) | u(X, Y)", "u(a, b) | q(a) | p(a) | t", false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(ClauseSubsumesClause(C(c.a), C(c.b)), c.subsumes);
    }
    Clause* empty = Empty();
    EXPECT_TRUE(ClauseSubsumesClause(empty, C("p(a) | t")));
    EXPECT_TRUE(ClauseSubsumesClause(empty, Empty()));
    // A literal needs an image in the other clause, and the empty clause has none to give. The
    // empty clause itself needs no image, so it subsumes everything, another empty clause
    // included.
    EXPECT_FALSE(ClauseSubsumesClause(C("t"), empty));

    // The support mark is set whatever the answer.
    Clause* a = C("p(X) | q(X)");
    Clause* b = C("r");
    // The bit is cleared first so that the final check sees what the call set, not what parsing
    // left. The call thus writes to its first clause even when the answer is no.
    a->properties &= ~ClauseInitial;
    b->properties |= ClauseSetOfSupport;
    EXPECT_FALSE(ClauseSubsumesClause(a, b));
    EXPECT_NE(a->properties & ClauseInitial, 0u);
}

TEST_F(SubsumptionTest, SetsVariantsAndSimplifyReflect) {
    ClauseSet* indexed = IndexedSet();
    C("p(a) | q(a)");  // puts every symbol into the signature before the index is made
    ClauseSet* set = IndexedSet();
    Clause* pyqy = C("p(Y) | q(Y)", false);
    Clause* pxqy = C("p(X) | q(Y)", false);
    ClauseSetIndexedInsertClause(set, pyqy);
    ClauseSetIndexedInsertClause(set, pxqy);
    // A variant is equal up to renaming variables. One shared variable fits only p(Y) | q(Y), two
    // separate ones fit only p(X) | q(Y), and the ground p(a) | q(a) is an instance of both but a
    // variant of neither.
    EXPECT_EQ(ClauseSetFindVariantClause(set, C("p(X) | q(X)")), pyqy);
    EXPECT_EQ(ClauseSetFindVariantClause(set, C("p(Z) | q(W)")), pxqy);
    EXPECT_EQ(ClauseSetFindVariantClause(set, C("p(a) | q(a)")), nullptr);
    EXPECT_NE(ClauseSetSubsumesClause(set, C("q(a) | p(a)")), nullptr);
    // Each member has two literals and the map is injective, so a one-literal clause cannot be
    // subsumed.
    EXPECT_EQ(ClauseSetSubsumesClause(set, C("p(a)")), nullptr);
    termtool::lib::PStack* found = termtool::lib::PStackNew();
    EXPECT_EQ(ClauseSetFindSubsumedClauses(set, C("p(V) | q(U)"), found), 2);
    termtool::lib::PStackRelease(found);
    (void)indexed;

    ClauseSet* units = Units({"a = b"});
    Clause* c = C("~a = b | p(c)");
    c->properties |= ClauseInitial;
    // The result tells whether the clause became empty. Cutting ~a = b leaves p(c), hence false; b
    // != a below has nothing left after the cut, hence true.
    EXPECT_FALSE(ClausePositiveSimplifyReflect(units, c));
    EXPECT_EQ(Lits(c), "[++p(c)]");
    EXPECT_EQ(c->properties & ClauseInitial, 0u);
    EXPECT_TRUE(ClausePositiveSimplifyReflect(units, C("b != a")));

    ClauseSet* neg_units = Units({"~r(X)"});
    Clause* d = C("r(a) | ~s");
    EXPECT_FALSE(ClauseNegativeSimplifyReflect(neg_units, d));
    EXPECT_EQ(Lits(d), "[--s]");
    // With the same sign, ~r(b) is an instance of the unit ~r(X), so the unit is returned. The
    // positive r(b) below would be cut by simplify-reflect, but it is not subsumed.
    EXPECT_EQ(UnitClauseSetSubsumesClause(neg_units, C("~r(b) | t")), neg_units->anchor->succ);
    EXPECT_EQ(UnitClauseSetSubsumesClause(neg_units, C("r(b) | t")), nullptr);
}

TEST_F(SubsumptionTest, SetEditsAndDescendants) {
    // AC-resolved literals: ~g(a,b) = g(b,a) is trivially false modulo commutativity.
    Clause* ac = C("g(a,b) != g(b,a) | t");
    // Nothing goes while g is an ordinary function. Once g is marked commutative, both sides are
    // equal modulo argument order and the same call removes the literal.
    EXPECT_EQ(ClauseRemoveACResolved(ac), 0);
    SigSetFuncProp(sig, SigFindFCode(sig, "g"), SymCommutative);
    EXPECT_EQ(ClauseRemoveACResolved(ac), 1);
    EXPECT_EQ(Lits(ac), "[++t]");
    EXPECT_EQ(ac->neg_lit_no, 0);

    // Canonising a set: superfluous literals go, sides are ordered, the set is sorted.
    ClauseSet* set = Set();
    ClauseSetInsert(set, C("b = f(b) | b = f(b)", false));
    ClauseSetInsert(set, C("a = a", false));
    ClauseSetCanonize(set);
    EXPECT_EQ(set->members, 2);
    // Three literals went in. The duplicate b = f(b) is dropped, but a = a stays because it is
    // true, not false, which leaves one literal in each clause.
    EXPECT_EQ(set->literal_count, 2);
    std::string texts;
    for (Clause* m = set->anchor->succ; m != set->anchor; m = m->succ) {
        texts += Lits(m);
    }
    // The larger side f(b) must now come first. The text is searched rather than compared whole,
    // so the order of the two clauses is not fixed by this test.
    EXPECT_NE(texts.find("[++equal(f(b), b)]"), std::string::npos) << texts;

    // Killing descendants spares a child that subsumed one of equal weight.
    ClauseSet* family = Set();
    Clause* parent = C("t");
    Clause* doomed = C("s(a,b)", false);
    Clause* kept = C("s(b,a)", false);
    ClauseSetInsert(family, doomed);
    ClauseSetInsert(family, kept);
    // Parent and child are linked in both directions: the child names its parent, and the parent
    // registers the child so that killing can reach it.
    for (Clause* child : {doomed, kept}) {
        child->parent1 = parent;
        ClauseRegisterChild(parent, child);
    }
    kept->properties |= ClauseSubsumedEqualWeight;
    // The unmarked child is removed from its set, so `doomed` must not be read after this. The
    // spared one stays in the set but loses its parent link.
    ClauseKillChildren(parent);
    EXPECT_EQ(parent->children, nullptr);
    EXPECT_EQ(family->members, 1);
    EXPECT_EQ(family->anchor->succ, kept);
    EXPECT_EQ(kept->parent1, nullptr);
}

TEST_F(SubsumptionTest, SearchesFromAStartAndStrongUnits) {
    ClauseSet* set = Set();
    Clause* first = C("p(a) | t", false);
    Clause* second = C("p(b) | s(a,a)", false);
    ClauseSetInsert(set, first);
    ClauseSetInsert(set, second);
    EXPECT_EQ(ClauseSetFindSubsumedClause(set, first, C("p(X) | s(Y,Y)")), second);
    // The only match, p(a) | t, lies before the start, and the search does not wrap round to it.
    EXPECT_EQ(ClauseSetFindSubsumedClause(set, second, C("p(X) | t")), nullptr);
    Clause* unit = C("p(b)");
    EXPECT_EQ(ClauseSetFindUnitSubsumedClause(set, first, unit), second);
    // The successor of the last member is the anchor, so a search started there ends at once with
    // null.
    EXPECT_EQ(ClauseSetFindUnitSubsumedClause(set, second->succ, unit), nullptr);
    FreqVector* packed = FVIndexPackClause(C("p(a) | t | s(b,b)"), nullptr);
    EXPECT_EQ(ClauseSetSubsumesFVPackedClause(set, packed), first);
    // The packed clause is still in m_clauses, so only the packing is given up here and TearDown
    // frees the clause.
    FVUnpackClause(packed);

    // Two differing positions: only the decomposition finds the unit a = b for both.
    ClauseSet* units = Units({"a = b"});
    Clause* pair = C("g(a, a) = g(b, b)");
    int saved = StrongUnitForwardSubsumption;
    StrongUnitForwardSubsumption = 0;
    EXPECT_EQ(UnitClauseSetSubsumesClause(units, pair), nullptr);
    // Now each argument pair is checked on its own. For g(a,a) = g(b,b) both pairs are a/b and the
    // unit covers them. For g(a,c) = g(b,b) the pair c/b is not covered, so the answer is null.
    StrongUnitForwardSubsumption = 1;
    EXPECT_EQ(UnitClauseSetSubsumesClause(units, pair), units->anchor->succ);
    EXPECT_EQ(UnitClauseSetSubsumesClause(units, C("g(a, c) = g(b, b)")), nullptr);
    StrongUnitForwardSubsumption = saved;
}

// ---- Differential runs on random clauses ----

/// Random literals over p/1, q/2, r/0, f/1, g/2, a, b, c and the equality.
class ClauseGen {
public:
    explicit ClauseGen(unsigned seed) : m_rng(seed) {}

    /// A term of depth at most `depth` over the variables `vars` (none: ground).
    std::string Term(int depth, const std::vector<std::string>& vars) {
        // At depth 1 only picks 0 to 3 are possible, so no function is opened and the recursion
        // ends. Pick 0 gives a variable if there are any and otherwise falls through to a
        // constant.
        int pick = Pick(depth > 1 ? 6 : 4);
        if (pick == 0 && !vars.empty()) {
            return vars[Pick(static_cast<int>(vars.size()))];
        }
        switch (pick) {
            case 4:
                return "f(" + Term(depth - 1, vars) + ")";
            case 5:
                return "g(" + Term(depth - 1, vars) + "," + Term(depth - 1, vars) + ")";
            default:
                return std::string(1, "abc"[Pick(3)]);
        }
    }

    /// One literal as (sign, left, right, is_atom): an atom's right side is empty.
    struct Lit {
        bool positive;
        std::string left;
        std::string right;
    };

    Lit Literal(const std::vector<std::string>& vars) {
        Lit lit;
        lit.positive = Pick(2) == 0;
        switch (Pick(4)) {
            case 0:
                lit.left = "p(" + Term(3, vars) + ")";
                break;
            case 1:
                lit.left = "q(" + Term(2, vars) + "," + Term(2, vars) + ")";
                break;
            case 2:
                lit.left = "r";
                break;
            // Only this case fills the right side. Text and Instance tell an equation from an atom
            // by a right side that is not empty.
            default:
                lit.left = Term(3, vars);
                lit.right = Term(3, vars);
                break;
        }
        return lit;
    }

    static std::string Text(const std::vector<Lit>& lits) {
        std::string out;
        for (const Lit& l : lits) {
            if (!out.empty()) {
                out += " | ";
            }
            if (l.right.empty()) {
                out += (l.positive ? "" : "~") + l.left;
            } else {
                out += l.left + (l.positive ? " = " : " != ") + l.right;
            }
        }
        return out;
    }

    /// `lits` with every variable replaced by one random ground term.
    std::vector<Lit> Instance(const std::vector<Lit>& lits) {
        // One map serves all literals, so X1 gets the same ground term throughout. Separate values
        // per literal would not give an instance of the clause.
        std::map<std::string, std::string> values;
        auto subst = [&](const std::string& s) {
            std::string out;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s[i] == 'X' && i + 1 < s.size() &&
                    isdigit(static_cast<unsigned char>(s[i + 1]))) {
                    std::string name(1, 'X');
                    // The whole number is read before the lookup, and i is left on its last digit
                    // for the outer loop to step past.
                    while (i + 1 < s.size() && isdigit(static_cast<unsigned char>(s[i + 1]))) {
                        name += s[++i];
                    }
                    if (!values.count(name)) {
                        values[name] = Term(2, {});
                    }
                    out += values[name];
                } else {
                    out += s[i];
                }
            }
            return out;
        };
        std::vector<Lit> out;
        for (const Lit& l : lits) {
            Lit inst{l.positive, subst(l.left), l.right.empty() ? "" : subst(l.right)};
            // Equations are turned round half the time, so that matching has to handle both side
            // orders. Atoms are left alone, as their empty right side marks them.
            if (!inst.right.empty() && Pick(2) == 0) {
                std::swap(inst.left, inst.right);
            }
            out.push_back(inst);
        }
        return out;
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    std::mt19937& rng() { return m_rng; }

private:
    std::mt19937 m_rng;
};

// Both clauses are built in the same term bank, and the references take equal terms to be the same
// cell. Pointer identity therefore serves as the equality test for matching.
bool sameCell(TermCell* a, TermCell* b) {
    return a == b;
}

/// Reference: an injective, sign-preserving map of a's literals onto b's under one
/// substitution, every literal tried in both side orders.
bool RefSubsumes(const std::vector<Eqn*>& a,
                 std::size_t i,
                 const std::vector<Eqn*>& b,
                 std::vector<bool>& used,
                 Subst* subst) {
    // Every literal of a has found its partner. The bindings are left in place on success, so the
    // caller must undo them.
    if (i == a.size()) {
        return true;
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (used[j] || EqnIsPositive(a[i]) != EqnIsPositive(b[j])) {
            continue;
        }
        for (bool crossed : {false, true}) {
            // The left sides may match and bind variables before the right sides fail. Going back
            // to this depth after each failed try keeps those bindings from spoiling the next one.
            long depth = PStackDepth(subst);
            TermCell* bl = crossed ? b[j]->rterm : b[j]->lterm;
            TermCell* br = crossed ? b[j]->lterm : b[j]->rterm;
            if (SubstComputeMatch(a[i]->lterm, bl, subst, sameCell) &&
                SubstComputeMatch(a[i]->rterm, br, subst, sameCell)) {
                used[j] = true;
                if (RefSubsumes(a, i + 1, b, used, subst)) {
                    return true;
                }
                used[j] = false;
            }
            SubstBacktrackToPos(subst, depth);
        }
    }
    return false;
}

std::vector<Eqn*> LiteralsOf(const Clause* c) {
    std::vector<Eqn*> out;
    for (Eqn* e = c->literals; e != nullptr; e = e->next) {
        out.push_back(e);
    }
    return out;
}

/// Reference of the unit test: l onto s then r onto t, or l onto t then r onto s (no crossed
/// retry once l matched s), at the top or through one differing argument position.
bool RefTopPair(TermCell* l, TermCell* r, TermCell* s, TermCell* t) {
    Subst* subst = SubstAlloc();
    bool result = false;
    // For example, with l = X, r = a, s = a, t = b, X takes a, then a fails against b and the
    // result is false. The crossed order, which would fit, is not tried because l already matched
    // s.
    if (SubstComputeMatch(l, s, subst, sameCell)) {
        result = SubstComputeMatch(r, t, subst, sameCell);
    } else if (SubstComputeMatch(l, t, subst, sameCell)) {
        result = SubstComputeMatch(r, s, subst, sameCell);
    }
    SubstBacktrack(subst);
    SubstFree(subst);
    return result;
}

bool RefDescend(TermCell* l, TermCell* r, TermCell* s, TermCell* t) {
    if (RefTopPair(l, r, s, t)) {
        return true;
    }
    // Negative codes are variables. Variables, constants and terms with different head symbols
    // have no argument positions to descend into, so only the match at the top counts for them.
    if (s->f_code < 0 || s->f_code != t->f_code || s->arity == 0) {
        return false;
    }
    std::vector<long> diff;
    for (long i = 0; i < s->arity; ++i) {
        if (s->args[i] != t->args[i]) {
            diff.push_back(i);
        }
    }
    if (diff.empty()) {
        return true;
    }
    // In g(f(a),c) = g(a,c) only the first position differs, so the search goes on with f(a) and
    // a. With two differing positions the unit cannot justify the equation in one step.
    return diff.size() == 1 && RefDescend(l, r, s->args[diff[0]], t->args[diff[0]]);
}

bool RefUnitSubsumes(Eqn* lit, const Clause* b) {
    for (Eqn* c : LiteralsOf(b)) {
        if (EqnIsPositive(c) != EqnIsPositive(lit)) {
            continue;
        }
        // Descent is valid for equations only: a = b implies f(a) = f(b), but a != b does not
        // imply f(a) != f(b). Negative literals are therefore matched at the top alone.
        bool hit = EqnIsPositive(lit) ? RefDescend(lit->lterm, lit->rterm, c->lterm, c->rterm)
                                      : RefTopPair(lit->lterm, lit->rterm, c->lterm, c->rterm);
        if (hit) {
            return true;
        }
    }
    return false;
}

TEST_F(SubsumptionTest, AgreesWithReferenceSearchesOnRandomClauses) {
    ClauseGen gen(8134);
    const std::vector<std::string> vars = {"X1", "X2", "X3"};
    Subst* subst = SubstAlloc();
    int multi_yes = 0;
    int unit_yes = 0;
    for (int round = 0; round < 10000; ++round) {
        bool unit = round % 2 == 1;
        std::vector<ClauseGen::Lit> a;
        int na = unit ? 1 : 2 + gen.Pick(3);
        for (int i = 0; i < na; ++i) {
            a.push_back(gen.Literal(vars));
        }
        std::vector<ClauseGen::Lit> b;
        // Unrelated random clauses rarely subsume each other, so half of the candidates start as
        // an instance of a, then are shuffled and padded with further ground literals.
        if (gen.Pick(2) == 0) {
            b = gen.Instance(a);
            if (unit && !b[0].right.empty() && gen.Pick(2) == 0) {
                // Wrap both sides into one context: a case for the one-position descent.
                b[0].left = "g(" + b[0].left + ",c)";
                b[0].right = "g(" + b[0].right + ",c)";
            }
            std::shuffle(b.begin(), b.end(), gen.rng());
            b.resize(std::min<std::size_t>(b.size(), 4));
        }
        while (b.size() < 4 && gen.Pick(3) != 0) {
            b.push_back(gen.Literal({}));
        }
        // The parser is always given at least one literal, even if the padding loop stopped at
        // once.
        if (b.empty()) {
            b.push_back(gen.Literal({}));
        }
        std::string atext = ClauseGen::Text(a);
        std::string btext = ClauseGen::Text(b);
        SCOPED_TRACE(atext + " / " + btext);
        Clause* ca = C(atext);
        Clause* cb = C(btext);
        bool expected;
        if (unit) {
            expected = RefUnitSubsumes(ca->literals, cb);
            unit_yes += expected;
        } else {
            std::vector<bool> used(LiteralsOf(cb).size(), false);
            expected = RefSubsumes(LiteralsOf(ca), 0, LiteralsOf(cb), used, subst);
            // A successful search leaves a's variables bound. They must be free again before
            // ClauseSubsumesClause matches the same clauses.
            SubstBacktrack(subst);
            multi_yes += expected;
        }
        ASSERT_EQ(ClauseSubsumesClause(ca, cb), expected);
        // Keep the memory of the run small.
        m_clauses.pop_back();
        m_clauses.pop_back();
        ClauseFree(ca);
        ClauseFree(cb);
    }
    SubstFree(subst);
    // Each kind gets 5000 rounds. The lower bounds make sure that agreement was reached on many
    // positive answers and not just on clauses that fail to match.
    EXPECT_GT(multi_yes, 500);
    EXPECT_GT(unit_yes, 500);
}

TEST_F(SubsumptionTest, IndexedAndPlainSetSearchesAgree) {
    ClauseGen gen(8133);
    const std::vector<std::string> vars = {"X1", "X2"};
    C("p(a) | q(a,a) | r | f(a) = g(b,c)");  // every symbol before the index is made
    ClauseSet* plain = Set();
    ClauseSet* indexed = IndexedSet();
    for (int i = 0; i < 300; ++i) {
        std::vector<ClauseGen::Lit> lits;
        int n = 1 + gen.Pick(3);
        for (int k = 0; k < n; ++k) {
            lits.push_back(gen.Literal(vars));
        }
        std::string text = ClauseGen::Text(lits);
        // The text is parsed once for each set, because a clause carries its own list links and
        // can belong to one set only.
        ClauseSetInsert(plain, C(text, false));
        ClauseSetIndexedInsertClause(indexed, C(text, false));
    }
    int found = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<ClauseGen::Lit> lits;
        int n = 1 + gen.Pick(4);
        for (int k = 0; k < n; ++k) {
            lits.push_back(gen.Literal({}));
        }
        std::string text = ClauseGen::Text(lits);
        SCOPED_TRACE(text);
        Clause* q = C(text);
        bool by_walk = ClauseSetSubsumesClause(plain, q) != nullptr;
        bool by_index = ClauseSetSubsumesClause(indexed, q) != nullptr;
        // Only whether a subsuming member exists is compared, since the walk and the index may
        // come upon different members first. A mismatch would mean, for instance, that the index
        // filtered out a clause that does subsume.
        ASSERT_EQ(by_walk, by_index);
        found += by_walk;
    }
    EXPECT_GT(found, 100);
}

}  // namespace
}  // namespace clause_test
