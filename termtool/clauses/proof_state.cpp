// The proof state: creation and release of everything it holds, the watch list, resetting,
// garbage collection of the search bank, statistics and printing.
#include "termtool/clauses/proof_state.h"

#include <vector>

#include "termtool/clauses/pd_tree.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"
#include "termtool/lib/var_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Manages the lifetime of a proof state, which owns the signature, the term banks, the clause and
// formula sets and the definition store. ProofStateAlloc makes the signature first, because the
// banks are built over it, and ProofStateFree takes things down in the order their references
// demand. Release and reset share one enumeration of the sets, so both cover the same ones.
// Garbage collection marks the terms of the live clauses and then sweeps the bank proof_terms, in
// that order. The printing functions read the counters, sets and indexes without changing them.
const char* const UseInlinedWatchList = "Use inline watchlist type";

namespace {

/// Term nodes of the members of a set, counted as unshared trees (variables and symbols
/// weigh 1 each).
long unsharedTermNodes(const ClauseSet* set) {
    // The members form a ring closed by the anchor, so an empty set yields 0. A subterm is counted
    // at every occurrence: a literal with the sides f(X, a) and a gives 3 + 1 = 4.
    long nodes = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        for (Eqn* e = c->literals; e; e = e->next) {
            nodes += TermWeight(e->lterm, 1, 1) + TermWeight(e->rterm, 1, 1);
        }
    }
    return nodes;
}

// ProofStateStatisticsPrint reads the index of pos_rules and pos_equations without a null test, so
// at least these two must be created here.
ClauseSet* indexedSet() {
    ClauseSet* set = ClauseSetAlloc();
    set->demod_index = PDTreeAlloc();
    return set;
}

/// Applies `on_clauses` to every clause set of the state outside the definition store and
/// `on_formulas` to the input formulas, in one fixed order (the watch list, if any, last).
template <class OnClauses, class OnFormulas>
void forEachOwnedSet(ProofState* state, OnClauses on_clauses, OnFormulas on_formulas) {
    // A clause set added to the state must be listed in this function, or ProofStateFree and
    // ProofStateResetClauseSets will both pass over it.
    on_clauses(state->input_clauses);
    on_formulas(state->input_formulas);
    for (ClauseSet* set : {state->pos_rules,
                           state->pos_equations,
                           state->neg_units,
                           state->non_units,
                           state->unprocessed,
                           state->tmp_store}) {
        on_clauses(set);
    }
    // Null until ProofStateInitWatchlist has been given a source.
    if (state->watchlist) {
        on_clauses(state->watchlist);
    }
}

}  // namespace

ProofState* ProofStateAlloc(uint32_t free_symbols, const char* zero_name, const char* succ_name) {
    auto* state = SizeClassNew<ProofState>();
    state->signature = SigAlloc();
    SigInsertFOFCodes(state->signature);
    state->terms = TBAlloc(0, state->signature);
    state->proof_terms = TBAlloc(TermRestricted, state->signature);
    state->extra_terms = TBAlloc(0, state->signature);
    state->fresh_vars = VarBankAlloc();
    state->input_formulas = FormulaSetAlloc();
    state->input_clauses = ClauseSetAlloc();
    state->pos_rules = indexedSet();
    state->pos_equations = indexedSet();
    state->neg_units = indexedSet();
    state->non_units = ClauseSetAlloc();
    state->unprocessed = indexedSet();
    state->tmp_store = ClauseSetAlloc();
    state->watchlist = nullptr;
    // The store is built over proof_terms, so that bank must exist before it and be freed after
    // it.
    state->definitions = DefStoreAlloc(state->proof_terms);
    // Takes the given property bits out of the mask through which OCBSymbolClass reads the class
    // of a symbol. A mask of binary 110 with free_symbols 010 becomes 100, so symbols that differ
    // only in the removed bit fall into one class.
    state->signature->distinct_mask &= ~free_symbols;
    // succ_name is used only when zero_name is given, so the two names come as a pair: a constant
    // of arity 0 and a function of arity 1.
    if (zero_name) {
        state->signature->int_zero_code = SigInsertId(state->signature, zero_name, 0, false);
        state->signature->int_succ_code = SigInsertId(state->signature, succ_name, 1, false);
    }
    return state;
}

void ProofStateFree(ProofState* state) {
    // The sets go first, while the banks holding the terms of their clauses and the signature
    // still exist.
    forEachOwnedSet(state, ClauseSetFree, FormulaSetFree);
    DefStoreFree(state->definitions);
    // The three banks share one signature. Their pointers are cleared before it is freed, so that
    // TBFree does not meet a signature that is already gone.
    state->terms->sig = nullptr;
    state->proof_terms->sig = nullptr;
    state->extra_terms->sig = nullptr;
    SigFree(state->signature);
    TBFree(state->terms);
    TBFree(state->proof_terms);
    TBFree(state->extra_terms);
    VarBankFree(state->fresh_vars);
    SizeClassDelete(state);
}

void ProofStateInitWatchlist(ProofState* state, const char* source, int format) {
    // Without a source an existing watch list stays as it is.
    if (source == nullptr) {
        return;
    }
    if (state->watchlist) {
        ClauseSetFree(state->watchlist);  // a second call replaces the list
    }
    state->watchlist = ClauseSetAlloc();
    // The comparison is by address, not by text: callers must pass this very constant, and an
    // equal string stored elsewhere would be taken for a file name.
    if (source == UseInlinedWatchList) {
        // The clauses are collected before any is moved, because extraction takes a clause out of
        // the ring that the loop follows through succ.
        std::vector<Clause*> found;
        ClauseSet* in = state->input_clauses;
        for (Clause* c = in->anchor->succ; c != in->anchor; c = c->succ) {
            if (ClauseQueryTPTPType(c) == CPTypeWatchClause) {
                found.push_back(c);
            }
        }
        // Moves the clauses from the last found to the first, so c1, c2, c3 are inserted as c3,
        // c2, c1. The index runs from size down to 1 because an unsigned counter cannot fall below
        // 0. Moved clauses no longer belong to input_clauses.
        for (size_t i = found.size(); i > 0; i--) {
            ClauseSetInsert(state->watchlist, ClauseSetExtractEntry(found[i - 1]));
        }
    } else {
        Scanner* in = CreateScanner(StreamTypeFile, source, true, nullptr);
        ScannerSetFormat(in, format);
        ClauseSetParseList(in, state->watchlist, state->terms);
        // The list must be followed by the end of the input, so trailing text is not silently
        // skipped.
        CheckInpTok(in, TokEnd);
        DestroyScanner(in);
    }
    // Runs after both branches, so inline and parsed clauses alike carry the property.
    ClauseSetSetProp(state->watchlist, CPWatchOnly);
    // Comes before the sort, so the clauses are documented with their literals in the order they
    // had until then.
    ClauseSetDocInital(GlobalOut, OutputLevel, state->watchlist);
    ClauseSetSortLiterals(state->watchlist, EqnSubsumeInverseCompareRef);
}

// Must run before ProofStateGCSweepTerms. The sets input_clauses and tmp_store are not marked
// here, so a term of proof_terms that is used only by them gets no mark from this function.
void ProofStateGCMarkTerms(ProofState* state) {
    ClauseSetGCMarkTerms(state->pos_rules);
    ClauseSetGCMarkTerms(state->pos_equations);
    ClauseSetGCMarkTerms(state->neg_units);
    ClauseSetGCMarkTerms(state->non_units);
    ClauseSetGCMarkTerms(state->unprocessed);
    if (state->watchlist) {
        ClauseSetGCMarkTerms(state->watchlist);
    }
    // The definition clauses belong to the store rather than to one of the sets above, and their
    // terms lie in proof_terms too.
    ClauseSetGCMarkTerms(state->definitions->def_clauses);
}

// Sweeps proof_terms only; the banks terms and extra_terms are left alone. Without a preceding
// mark, terms still in use would count as garbage.
long ProofStateGCSweepTerms(ProofState* state) {
    return TBGCSweep(state->proof_terms);
}

void ProofStateResetClauseSets(ProofState* state, bool collect) {
    // Empties the sets but keeps the set objects, and the definition store is not touched. If a
    // collection follows, the definition clauses are what still holds terms.
    forEachOwnedSet(state, ClauseSetFreeClauses, FormulaSetFreeFormulas);
    if (collect) {
        ProofStateGCMarkTerms(state);
        ProofStateGCSweepTerms(state);
    }
}

void ProofStateStatisticsPrint(FILE* out, const ProofState* state) {
    // This is the present size of the set, so clauses moved to the watch list are not included.
    fprintf(out,
            "# Initial clauses in saturation        : %ld\n",
            static_cast<long>(state->input_clauses->members));
    fprintf(out, "# Processed clauses                    : %ld\n", state->n_processed);
    fprintf(out, "# ...of these trivial                  : %ld\n", state->n_processed_trivial);
    fprintf(out, "# ...subsumed                          : %ld\n", state->n_processed_subsumed);
    fprintf(out, "# ...remaining for further processing  : %ld\n", state->n_processed_kept);
    fprintf(out, "# Other redundant clauses eliminated   : %ld\n", state->n_other_redundant);
    fprintf(out, "# Clauses deleted for lack of memory   : %ld\n", state->n_deleted_low_memory);
    fprintf(out, "# Backward-subsumed                    : %ld\n", state->n_backward_subsumed);
    fprintf(out, "# Backward-rewritten                   : %ld\n", state->n_backward_rewritten);
    // n_generated includes the backward-rewritten clauses, which have their own line above: 120
    // generated with 20 rewritten prints 100.
    fprintf(out,
            "# Generated clauses                    : %ld\n",
            state->n_generated - state->n_backward_rewritten);
    fprintf(out, "# ...of the previous two non-trivial   : %ld\n", state->n_generated_nontrivial);
    fprintf(out, "# Contextual simplify-reflections      : %ld\n", state->n_contextual_sr);
    fprintf(out, "# Paramodulations                      : %ld\n", state->n_paramodulations);
    fprintf(out, "# Factorizations                       : %ld\n", state->n_factorizations);
    fprintf(out, "# Equation resolutions                 : %ld\n", state->n_equation_resolutions);
    // The sizes are read once, so the total always agrees with the four lines under it: 3, 1, 2
    // and 4 print a total of 10.
    long pr = static_cast<long>(state->pos_rules->members);
    long pe = static_cast<long>(state->pos_equations->members);
    long nu = static_cast<long>(state->neg_units->members);
    long nn = static_cast<long>(state->non_units->members);
    fprintf(out,
            "# Current number of processed clauses  : %ld\n"
            "#    Positive orientable unit clauses  : %ld\n"
            "#    Positive unorientable unit clauses: %ld\n"
            "#    Negative unit clauses             : %ld\n"
            "#    Non-unit-clauses                  : %ld\n",
            pr + pe + nu + nn,
            pr,
            pe,
            nu,
            nn);
    fprintf(out,
            "# Current number of unprocessed clauses: %ld\n",
            static_cast<long>(state->unprocessed->members));
    fprintf(out,
            "# ...number of literals in the above   : %ld\n",
            static_cast<long>(state->unprocessed->literal_count));
    // The figures below are optional, and the unshared count walks every literal of six sets.
    if (TBPrintDetails) {
        fprintf(out,
                "# Total literals in generated clauses  : %ld\n",
                state->n_generated_literals - state->n_backward_rewritten_literals);
        fprintf(
            out, "# Shared term nodes                    : %ld\n", TBTermNodes(state->proof_terms));
        // Starts with tmp_store and adds the processed and unprocessed sets. The input clauses,
        // the watch list and the definitions are left out.
        long unshared = unsharedTermNodes(state->tmp_store);
        for (const ClauseSet* set : {state->pos_rules,
                                     state->pos_equations,
                                     state->neg_units,
                                     state->non_units,
                                     state->unprocessed}) {
            unshared += unsharedTermNodes(set);
        }
        fprintf(out, "# ...corresponding unshared nodes      : %ld\n", unshared);
        fprintf(out,
                "# Shared rewrite steps                 : %lu\n",
                state->proof_terms->rewrite_steps);
        // Counts the searches started, since PDTreeSearchInit raises the counter once per call
        // whether or not a match follows.
        fprintf(out,
                "# Match attempts with oriented units   : %lu\n",
                static_cast<unsigned long>(state->pos_rules->demod_index->search_count));
        fprintf(out,
                "# Match attempts with unoriented units : %lu\n",
                static_cast<unsigned long>(state->pos_equations->demod_index->search_count));
    }
}

void ProofStatePrint(FILE* out, const ProofState* state) {
    fputs("\n# Processed positive unit clauses:\n", out);
    // Rules and unorientable equations are printed under one heading, rules first.
    ClauseSetPrint(out, state->pos_rules, true);
    ClauseSetPrint(out, state->pos_equations, true);
    fputs("\n# Processed negative unit clauses:\n", out);
    ClauseSetPrint(out, state->neg_units, true);
    fputs("\n# Processed non-unit clauses:\n", out);
    ClauseSetPrint(out, state->non_units, true);
    fputs("\n# Unprocessed clauses:\n", out);
    ClauseSetPrint(out, state->unprocessed, true);
}

void ProofStatePropDocQuote(
    FILE*, long level, uint32_t properties, ProofState* state, const char* comment) {
    // Covers the processed and unprocessed sets only, and writes to GlobalOut whichever stream the
    // caller passes.
    for (ClauseSet* set : {state->pos_rules,
                           state->pos_equations,
                           state->neg_units,
                           state->non_units,
                           state->unprocessed}) {
        ClauseSetPropDocQuote(GlobalOut, level, properties, set, comment);
    }
}

}  // namespace termtool::clauses
