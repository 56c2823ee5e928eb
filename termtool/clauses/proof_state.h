// The proof state: the signature with the formula symbols, three term banks, fresh variables,
// the input formula and clause sets, the saturation sets, the watch list and the definition
// store, with the counters its statistics report. The state owns all of them.
#pragma once

#include <cstdio>

#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/def_store.h"
#include "termtool/clauses/formula_set.h"

namespace termtool::lib {
struct Signature;
struct VarBank;
}  // namespace termtool::lib

namespace termtool::clauses {

/// Clause property of watch-list clauses.
constexpr uint32_t CPWatchOnly = 0x400000;

/// The text object that asks ProofStateInitWatchlist for the inline watch list (compared by
/// identity, not by content).
extern const char* const UseInlinedWatchList;

struct ProofState {
    termtool::lib::Signature* signature;
    TermBank* terms;
    TermBank* proof_terms;
    TermBank* extra_terms;
    termtool::lib::VarBank* fresh_vars;
    FormulaSet* input_formulas;
    ClauseSet* input_clauses;
    ClauseSet* pos_rules;
    ClauseSet* pos_equations;
    ClauseSet* neg_units;
    ClauseSet* non_units;
    ClauseSet* unprocessed;
    ClauseSet* tmp_store;
    ClauseSet* watchlist;
    DefStore* definitions;
    long n_processed;
    long n_processed_trivial;
    long n_processed_subsumed;
    long n_processed_kept;
    long n_other_redundant;
    long n_deleted_low_memory;
    long n_backward_subsumed;
    long n_backward_rewritten;
    long n_backward_rewritten_literals;
    long n_generated;
    long n_generated_literals;
    long n_generated_nontrivial;
    long n_contextual_sr;
    long n_paramodulations;
    long n_factorizations;
    long n_equation_resolutions;
};

/// Creates the state; `free_symbols` bits are cleared from the signature's distinct mask;
/// `zero_name`/`succ_name` (both or none) switch integers to successor notation.
ProofState* ProofStateAlloc(uint32_t free_symbols, const char* zero_name, const char* succ_name);
/// Frees everything the state owns and the record.
void ProofStateFree(ProofState* state);
/// Fills the watch list from the input clauses (source UseInlinedWatchList) or a file.
void ProofStateInitWatchlist(ProofState* state, const char* source, int format);
/// Empties every set (they stay usable); with `collect`, sweeps proof_terms afterwards.
void ProofStateResetClauseSets(ProofState* state, bool collect);
void ProofStateGCMarkTerms(ProofState* state);
long ProofStateGCSweepTerms(ProofState* state);
void ProofStateStatisticsPrint(FILE* out, const ProofState* state);
void ProofStatePrint(FILE* out, const ProofState* state);
/// Quotes the members with all of `properties` of pos_rules, pos_equations, neg_units,
/// non_units and unprocessed, in this order (on GlobalOut; `out` is not used).
void ProofStatePropDocQuote(
    FILE* out, long level, uint32_t properties, ProofState* state, const char* comment);

}  // namespace termtool::clauses
