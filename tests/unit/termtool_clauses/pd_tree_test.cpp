// Perfect discrimination trees: the generalisation search against a brute-force scan over
// random sides and queries (both orders of alternatives, with and without a date threshold),
// deletion back to a bare root, and the edge cases of the search as a table.
#include "termtool/clauses/pd_tree.h"

#include <algorithm>
#include <map>
#include <vector>

#include "index_test_util.h"
#include "termtool/lib/memory.h"

namespace index_test {
namespace {

/// Whether `pattern` matches onto `target` with the bindings in `bound`, variables never bound
/// to an atom (the index keeps atoms apart from terms).
bool Matches(TermCell* pattern, TermCell* target, std::map<TermCell*, TermCell*>& bound) {
    if (TermIsVar(pattern)) {
        auto it = bound.find(pattern);
        if (it != bound.end()) {
            return it->second == target;
        }
        if (TermCellQueryProp(target, TermPredicatePos)) {
            return false;
        }
        bound[pattern] = target;
        return true;
    }
    if (pattern->f_code != target->f_code) {
        return false;
    }
    for (int i = 0; i < pattern->arity; i++) {
        if (!Matches(pattern->args[i], target->args[i], bound)) {
            return false;
        }
    }
    return true;
}

TermCell* SideOf(const ClauseSideRef* ref) {
    return ref->side == 1 ? ref->literal->lterm : ref->literal->rterm;
}

class PDTreeTest : public ::testing::Test {
protected:
    SmallBank b{{{"f", 2}, {"g", 1}, {"a", 0}, {"b", 0}, {"c", 0}, {"p", 1}}};
    PDTree* tree = PDTreeAlloc();
    std::vector<Clause*> clauses;
    std::vector<Clause*> probes;
    std::vector<ClauseSideRef*> refs;
    Subst* subst = SubstAlloc();

    void TearDown() override {
        PDTreeFree(tree);
        SubstFree(subst);
        for (auto* list : {&clauses, &probes}) {
            for (Clause* c : *list) {
                ClauseFree(c);
            }
        }
    }

    /// The atom of `text` (a predicate-position term), as a query.
    TermCell* Atom(const std::string& text) {
        probes.push_back(b.Clause_(text));
        return probes.back()->literals->lterm;
    }

    /// Indexes the sides of the unit clause `literal` (both sides unless `left_only`).
    Clause* Index(const std::string& literal, uint64_t date, bool left_only = false) {
        Clause* c = b.Clause_(literal);
        c->date = date;
        clauses.push_back(c);
        for (int side = 1; side <= (left_only ? 1 : 2); side++) {
            auto* ref = SizeClassNew<ClauseSideRef>();
            *ref = {c, c->literals, side, nullptr};
            PDTreeInsert(tree, ref);
            refs.push_back(ref);
        }
        return c;
    }

    /// The entries the search yields, in order, each checked to come with bindings under which
    /// its side is the query.
    std::vector<ClauseSideRef*> Search(TermCell* query, uint64_t min_date, bool prefer_vars) {
        std::vector<ClauseSideRef*> found;
        PDTreeSearchInit(tree, query, min_date, prefer_vars);
        while (ClauseSideRef* ref = PDTreeFindNextDemodulator(tree, subst)) {
            found.push_back(ref);
            std::map<TermCell*, TermCell*> bound;
            EXPECT_TRUE(Matches(SideOf(ref), query, bound));
            for (auto& [var, value] : bound) {
                EXPECT_EQ(var->binding, value) << b.PrintTerm(SideOf(ref));
            }
        }
        PDTreeSearchExit(tree);
        EXPECT_EQ(PStackDepth(subst), 0);
        return found;
    }

    std::vector<std::string> Sides(const std::vector<ClauseSideRef*>& found) {
        std::vector<std::string> out;
        for (ClauseSideRef* ref : found) {
            out.push_back(b.PrintTerm(SideOf(ref)));
        }
        return out;
    }
};

TEST_F(PDTreeTest, SearchFindsExactlyWhatAScanAccepts) {
    RandomText gen(132);
    for (int k = 0; k < 500; k++) {
        // Mostly left sides only, so that bare variables (which match every term) stay few.
        std::string left = gen.Below(4) == 0 ? gen.Term(4)
                           : gen.Below(2)   ? "f(" + gen.Term(2) + "," + gen.Term(2) + ")"
                                            : "g(" + gen.Term(3) + ")";
        std::string literal = gen.Below(4) == 0 ? "p(" + gen.Term(3) + ")" : left + "=" + gen.Term(3);
        Index(literal, static_cast<uint64_t>(gen.Below(10)), literal[0] == 'p' || gen.Below(8));
    }
    // Largest date among the entries stored under the same side term.
    std::map<TermCell*, uint64_t> group_date;
    for (ClauseSideRef* ref : refs) {
        uint64_t& d = group_date[SideOf(ref)];
        d = std::max(d, ref->clause->date);
    }
    size_t total_found = 0;
    for (int q = 0; q < 2000; q++) {
        std::string text = gen.Term(gen.Below(5));
        TermCell* query = gen.Below(4) == 0 ? Atom("p(" + text + ")") : b.Term(text);
        uint64_t min_date = q % 2 ? static_cast<uint64_t>(gen.Below(10)) : 0;
        bool prefer = (q / 2) % 2;
        // The scan: SubstComputeMatch, except that a bare variable side never takes an atom.
        std::vector<ClauseSideRef*> expected;
        for (ClauseSideRef* ref : refs) {
            TermCell* side = SideOf(ref);
            if (group_date[side] <= min_date ||
                (TermIsVar(side) && TermCellQueryProp(query, TermPredicatePos))) {
                continue;
            }
            if (SubstComputeMatch(side, query, subst, TermCellsIdentical)) {
                expected.push_back(ref);
            }
            SubstBacktrack(subst);
        }
        std::vector<ClauseSideRef*> found = Search(query, min_date, prefer);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        total_found += found.size();
        ASSERT_EQ(found, expected) << "query " << b.PrintTerm(query) << " min_date " << min_date
                                   << " prefer " << prefer;
    }
    // The queries are not all misses (the variable sides alone match most of them).
    EXPECT_GT(total_found, 2000u);
    EXPECT_EQ(tree->entry_count, static_cast<int64_t>(refs.size()));
    for (Clause* c : clauses) {
        PDTreeDelete(tree, c->literals->lterm, c);
        PDTreeDelete(tree, c->literals->rterm, c);
    }
    EXPECT_EQ(tree->node_count, 0);
    EXPECT_EQ(tree->entry_count, 0);
    ASSERT_NE(tree->root, nullptr);
    EXPECT_EQ(tree->root->max_var, 0);
    EXPECT_EQ(tree->root->max_date, 0u);
    EXPECT_EQ(tree->root->min_weight, INT64_MAX);
}

TEST_F(PDTreeTest, EdgeCases) {
    Index("f(X,X)=c", 1, true);
    Index("g(a)=c", 1, true);
    Index("g(Y)=c", 1, true);
    Index("Z=b", 1, true);
    Index("p(W)", 1, true);
    struct Case {
        const char* query;
        bool atom;
        bool prefer_variables;
        std::vector<std::string> sides;
    };
    const Case cases[] = {
        // Every clause numbers its variables afresh, so each indexed variable prints as X1.
        {"f(a,a)", false, false, {"f(X1,X1)", "X1"}},
        {"f(a,b)", false, false, {"X1"}},
        // Symbol child first without prefer_variables, the variable child first with it.
        {"g(a)", false, false, {"g(a)", "g(X1)", "X1"}},
        {"g(a)", false, true, {"X1", "g(X1)", "g(a)"}},
        // A variable is never bound to an atom; an indexed atom still matches by its symbol.
        {"p(a)", true, false, {"p(X1)"}},
        {"a", false, false, {"X1"}},
    };
    for (const Case& c : cases) {
        TermCell* query = c.atom ? Atom(c.query) : b.Term(c.query);
        EXPECT_EQ(Sides(Search(query, 0, c.prefer_variables)), c.sides)
            << c.query << " prefer " << c.prefer_variables;
    }
    // Date threshold at the largest date: nothing.
    EXPECT_TRUE(Search(b.Term("g(a)"), 1, false).empty());
}

TEST_F(PDTreeTest, LightQueryFailsAtTheRootAndEqualSidesDeleteTogether) {
    Index("f(X,Y)=f(Y,X)", 1);
    EXPECT_TRUE(Search(b.Term("a"), 0, false).empty());
    // Both sides of g(X) = g(X) lie under one key: two entries for one delete.
    Clause* twin = Index("g(X)=g(X)", 1);
    int64_t nodes = tree->node_count;
    EXPECT_EQ(PDTreeDelete(tree, twin->literals->lterm, twin), 2);
    EXPECT_EQ(PDTreeDelete(tree, twin->literals->rterm, twin), 0);
    EXPECT_EQ(tree->node_count, nodes - 2);
    EXPECT_EQ(tree->entry_count, 2);
}

}  // namespace
}  // namespace index_test
