// The proof state: what a new state holds, its statistics, the watch list from the input and
// from a file, and resetting the sets.
#include <string>

#include "clause_test_util.h"
#include "termtool/clauses/pd_tree.h"
#include "termtool/lib/signature.h"

namespace clause_test {
namespace {

// Adds the filling of the input set to the base fixture, whose state and bank it uses.
class ProofStateFixture : public ProofStateTest {
protected:
    // Parses the leading cnf statements of the text into input_clauses. The loop ends quietly at
    // the first token that is not cnf, so a text that opens with fof adds nothing. Calls add up,
    // as the set is not cleared here.
    void AddClauses(const std::string& text) {
        Scanner* in = Scan(text);
        while (TestInpId(in, "cnf")) {
            ClauseSetInsert(state->input_clauses, ClauseParse(in, bank));
        }
        DestroyScanner(in);
    }
};

TEST_F(ProofStateFixture, NewStateHoldsFormulaSymbolsBanksAndEmptySets) {
    EXPECT_EQ(sig->eqn_code, 3);
    EXPECT_EQ(sig->internal_count, 15);
    EXPECT_EQ(state->terms->sig, sig);
    EXPECT_EQ(state->proof_terms->prop_mask, TermRestricted);
    EXPECT_EQ(state->extra_terms->prop_mask, 0u);
    // The definition store works in the bank of the proof terms. It borrows that bank:
    // DefStoreFree leaves it to be freed by its owner.
    EXPECT_EQ(state->definitions->terms, state->proof_terms);
    // The positive rules and the unprocessed clauses come with an index, the non-unit clauses
    // without one. The watch list stays null until ProofStateInitWatchlist makes it.
    EXPECT_NE(state->pos_rules->demod_index, nullptr);
    EXPECT_NE(state->unprocessed->demod_index, nullptr);
    EXPECT_EQ(state->non_units->demod_index, nullptr);
    EXPECT_EQ(state->watchlist, nullptr);
    EXPECT_TRUE(ClauseSetEmpty(state->input_clauses));
    EXPECT_TRUE(FormulaSetEmpty(state->input_formulas));
}

TEST_F(ProofStateFixture, StatisticsOfANewState) {
    // The clause lies in the input set, so it counts as an initial clause while the unprocessed
    // count stays 0.
    AddClauses("cnf(a, axiom, (p)).");
    EXPECT_EQ(CaptureText([&](FILE* out) { ProofStateStatisticsPrint(out, state); }),
              "# Initial clauses in saturation        : 1\n"
              "# Processed clauses                    : 0\n"
              "# ...of these trivial                  : 0\n"
              "# ...subsumed                          : 0\n"
              "# ...remaining for further processing  : 0\n"
              "# Other redundant clauses eliminated   : 0\n"
              "# Clauses deleted for lack of memory   : 0\n"
              "# Backward-subsumed                    : 0\n"
              "# Backward-rewritten                   : 0\n"
              "# Generated clauses                    : 0\n"
              "# ...of the previous two non-trivial   : 0\n"
              "# Contextual simplify-reflections      : 0\n"
              "# Paramodulations                      : 0\n"
              "# Factorizations                       : 0\n"
              "# Equation resolutions                 : 0\n"
              "# Current number of processed clauses  : 0\n"
              "#    Positive orientable unit clauses  : 0\n"
              "#    Positive unorientable unit clauses: 0\n"
              "#    Negative unit clauses             : 0\n"
              "#    Non-unit-clauses                  : 0\n"
              "# Current number of unprocessed clauses: 0\n"
              "# ...number of literals in the above   : 0\n");
    // The input clause p does not show up here: printing covers the processed and unprocessed
    // sets, and an empty set still gets its heading.
    EXPECT_EQ(CaptureText([&](FILE* out) { ProofStatePrint(out, state); }),
              "\n# Processed positive unit clauses:\n\n# Processed negative unit clauses:\n"
              "\n# Processed non-unit clauses:\n\n# Unprocessed clauses:\n");
}

TEST_F(ProofStateFixture, InlineWatchlistTakesOnlyWatchlistClauses) {
    AddClauses(
        "cnf(a, axiom, (p)). cnf(w1, watchlist, (q | ~r)). cnf(b, axiom, (s)). "
        "cnf(w2, watchlist, (t)).");
    // A text with the same characters is a file name, not the inline marker.
    std::string copy = UseInlinedWatchList;
    // EXPECT_NE on two char pointers compares addresses and not characters, so it holds although
    // the texts agree.
    EXPECT_NE(copy.c_str(), UseInlinedWatchList);
    ProofStateInitWatchlist(state, UseInlinedWatchList, TSTPFormat);
    ASSERT_NE(state->watchlist, nullptr);
    EXPECT_EQ(state->watchlist->members, 2);
    // The watch list clauses are moved out of the input set and not copied: four were read, w1 and
    // w2 left, a and b remain.
    EXPECT_EQ(state->input_clauses->members, 2);
    // A set is a ring closed by its anchor, which carries no clause. The walk starts behind the
    // anchor and ends on meeting it again.
    for (Clause* c = state->watchlist->anchor->succ; c != state->watchlist->anchor; c = c->succ) {
        EXPECT_EQ(ClauseQueryTPTPType(c), CPTypeWatchClause);
        EXPECT_TRUE(c->properties & CPWatchOnly);
    }
    // Collected in set order and moved from the last to the first.
    EXPECT_STREQ(state->watchlist->anchor->succ->info->name, "w2");
}

TEST_F(ProofStateFixture, WatchlistFromFile) {
    TempDir dir;
    std::string good = dir.WriteFile("w.p", "cnf(w, axiom, (p(X) | ~q)).\n");
    ProofStateInitWatchlist(state, good.c_str(), TSTPFormat);
    // The clauses are read in the given format: a cnf statement in TSTP.
    EXPECT_EQ(state->watchlist->members, 1);
    // The role in the file is axiom, so the flag comes from loading the clause as a watch list and
    // not from its role.
    EXPECT_TRUE(state->watchlist->anchor->succ->properties & CPWatchOnly);

    std::string lop = dir.WriteFile("w.lop", "p(X) <- q.\nr.\n");
    // The fixture's state already has a watch list by now, so the LOP file goes into a state of
    // its own.
    ProofState* other = ProofStateAlloc(0, nullptr, nullptr);
    ProofStateInitWatchlist(other, lop.c_str(), LOPFormat);
    EXPECT_EQ(other->watchlist->members, 2);
    ProofStateFree(other);

    // The clause p is read, then the bracket cannot start another one. Reading stops there and the
    // check for the end of the file reports it.
    std::string bad = dir.WriteFile("bad.lop", "p.\n)\n");
    ProofState* fresh = ProofStateAlloc(0, nullptr, nullptr);
    // The error ends the process, so the call runs in a child. The parent's state stays as it was
    // and serves the next call too.
    ChildResult r = RunChild([&] { ProofStateInitWatchlist(fresh, bad.c_str(), LOPFormat); });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("No token (probably EOF) expected"), std::string::npos) << r.err;
    r = RunChild([&] { ProofStateInitWatchlist(fresh, "/nonexistent/w.p", LOPFormat); });
    // A file that cannot be opened has an exit status of its own, 4, apart from the 2 of a syntax
    // error.
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("Cannot open file /nonexistent/w.p for reading"), std::string::npos);
    ProofStateFree(fresh);
}

TEST_F(ProofStateFixture, ResetEmptiesEverySetAndKeepsThemUsable) {
    AddClauses("cnf(a, axiom, (p)). cnf(b, axiom, (q)).");
    Scanner* in = Scan("fof(f, axiom, r).");
    FormulaSetInsert(state->input_formulas, WFormulaParse(in, bank));
    DestroyScanner(in);
    // Moves clause a over, so that both clause sets hold one member before the reset and a set
    // left out of it would show.
    ClauseSetInsert(state->unprocessed, ClauseSetExtractFirst(state->input_clauses));
    ProofStateResetClauseSets(state, true);
    EXPECT_EQ(state->input_clauses->members, 0);
    EXPECT_EQ(state->unprocessed->members, 0);
    EXPECT_EQ(state->input_formulas->members, 0);
    // Parsing again after the reset also needs the term bank and the signature, so these must
    // survive it. A count of 1 means that b is gone and c was added.
    AddClauses("cnf(c, axiom, (s)).");
    EXPECT_EQ(state->input_clauses->members, 1);
}

TEST(ProofStateOptions, FreeSymbolsAndSuccessorNotation) {
    // The two names are entered into the signature while the state is created: zero as a
    // constant's name, succ as a function of one argument. A plain TEST is used because the
    // fixture's state is created without these options.
    ProofState* state = ProofStateAlloc(0x80, "zero", "succ");
    EXPECT_EQ(state->signature->distinct_mask, 0x100u);
    EXPECT_STREQ(SigFindName(state->signature, state->signature->int_zero_code), "zero");
    EXPECT_EQ(SigFindArity(state->signature, state->signature->int_succ_code), 1);
    ProofStateFree(state);
}

}  // namespace
}  // namespace clause_test

namespace clause_test {
namespace {

TEST_F(ProofStateFixture, DetailedStatisticsCountTermNodes) {
    Scanner* in = Scan("cnf(u, axiom, (f(X, a) = b)). cnf(n, axiom, (p | ~q(c))).");
    // The clauses go into different sets to show that the node count spans both: 4 nodes from
    // unprocessed and 5 from non_units make the 9 below.
    ClauseSetInsert(state->unprocessed, ClauseParse(in, bank));
    ClauseSetInsert(state->non_units, ClauseParse(in, bank));
    DestroyScanner(in);
    // This is a global switch. It goes back to 0 before the checks, since StatisticsOfANewState
    // compares the whole text and would fail on extra lines.
    TBPrintDetails = 1;
    std::string text = CaptureText([&](FILE* out) { ProofStateStatisticsPrint(out, state); });
    TBPrintDetails = 0;
    // f(X,a) = b: 3 + 1 nodes; p | ~q(c): p and $true, q(c) and $true: 2 + 3.
    EXPECT_NE(text.find("# ...corresponding unshared nodes      : 9\n"), std::string::npos) << text;
    // These two lines cover the unprocessed set alone: u with its one literal, without the two
    // literals of n.
    EXPECT_NE(text.find("# Current number of unprocessed clauses: 1\n"
                        "# ...number of literals in the above   : 1\n"),
              std::string::npos);
}

}  // namespace
}  // namespace clause_test
