// Clause sets: an intrusive doubly linked ring of clauses closed by a sentinel clause, with the
// member and literal counts. The set owns its members and its indexes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/clause_side_ref.h"
#include "termtool/clauses/ring.h"

namespace termtool::lib {
struct FixedDArray;
struct PDArray;
struct Signature;
}  // namespace termtool::lib

namespace termtool::clauses {

struct PDTree;
struct FreqVector;
struct FVIndexParms;

/// Clause property bits of set membership and filtering.
constexpr uint32_t ClauseInDemodIndex = 0x10;   ///< first literal entered in the set's demod_index
constexpr uint32_t ClauseInFVIndex = 0x20;      ///< entered in the set's fv_index
constexpr uint32_t ClauseDeleteMark = 0x40;     ///< marked by the copy and unit filters
constexpr uint32_t ClauseSetOfSupport = 0x8000; ///< belongs to the set of support

struct FVIAnchor;

/// A set of clauses. `anchor` is the sentinel: anchor->succ is the first member, anchor->pred
/// the last; in an empty set both are the anchor. The indexes are owned and kept current as
/// clauses enter and leave: `demod_index` (the sides of the members' first literals; none
/// unless the owner makes one), `fv_index` (feature vectors of the members; none unless the
/// owner makes one), and `eval_trees`, slot i the root of the evaluation tree of index i.
/// `eval_count` is the largest number of evaluations of a clause inserted so far.
struct ClauseSet {
    int64_t members;
    int64_t literal_count;
    Clause* anchor;
    uint64_t date;
    PDTree* demod_index;
    FVIAnchor* fv_index;
    termtool::lib::PDArray* eval_trees;
    int64_t eval_count;
};

/// An empty set.
ClauseSet* ClauseSetAlloc();
/// Frees every member, the indexes, the anchor and the set.
void ClauseSetFree(ClauseSet* set);
/// Extracts and frees every member; the set stays.
void ClauseSetFreeClauses(ClauseSet* set);
/// Appends `clause` (which must be outside every set) at the end of the ring and enters its
/// evaluations into the evaluation trees (not into the other indexes).
void ClauseSetInsert(ClauseSet* set, Clause* clause);
/// ClauseSetInsert, then the sides of the first literal (the left one only when it is oriented)
/// into the demodulator index, which the set must have.
void ClauseSetPDTIndexedInsert(ClauseSet* set, Clause* clause);
/// Inserts the packed clause into the ring and every index the set has. With a feature vector
/// index the clause goes there first (which sorts its literals) and its first literal then into
/// the demodulator index, so that the index entries name the literal that stays first.
void ClauseSetIndexedInsert(ClauseSet* set, FreqVector* packed);
/// Packs the clause for the set's feature vector index and inserts it indexed.
void ClauseSetIndexedInsertClause(ClauseSet* set, Clause* clause);
/// Removes `clause` from its set and every index, and returns it to the caller, who then owns
/// it.
Clause* ClauseSetExtractEntry(Clause* clause);
/// The first member, extracted, or none for an empty set.
Clause* ClauseSetExtractFirst(ClauseSet* set);
/// Extracts and frees `clause`.
void ClauseSetDeleteEntry(Clause* clause);
/// Moves all members of `from`, in order, to the end of `to`; returns how many.
long ClauseSetInsertSet(ClauseSet* to, ClauseSet* from);
/// Sets / clears `props` on every member.
void ClauseSetSetProp(ClauseSet* set, uint32_t props);
void ClauseSetDelProp(ClauseSet* set, uint32_t props);
/// Every member with ClausePrint, each followed by a newline.
void ClauseSetPrint(FILE* out, const ClauseSet* set, bool fullterms);
/// Every member with ClauseTSTPPrint (complete), each followed by a newline.
void ClauseSetTSTPPrint(FILE* out, const ClauseSet* set, bool fullterms);
/// Reads clauses while one may start at the current token (LOP); returns how many.
long ClauseSetParseList(Scanner* in, ClauseSet* set, TermBank* bank);

inline bool ClauseSetEmpty(const ClauseSet* set) {
    return ring::empty(set->anchor);
}

}  // namespace termtool::clauses

namespace termtool::clauses {

/// The clause if it is a member, else none.
Clause* ClauseSetFind(ClauseSet* set, const Clause* clause);
/// The first member with identity `ident`, else none.
Clause* ClauseSetFindById(ClauseSet* set, int64_t ident);
/// The clause of the smallest record of evaluation index i, or none.
Clause* ClauseSetFindBest(ClauseSet* set, int i);
/// The largest date of the first n sets (0 for n <= 0).
uint64_t ClauseSetListGetMaxDate(ClauseSet** sets, long n);
/// Empties the evaluation trees and frees the evaluations of every member.
void ClauseSetRemoveEvaluations(ClauseSet* set);

/// Sorts the members by `cmp` (on references to clauses), after storing each one's standard
/// weight; the members leave the demodulator and feature vector indexes.
void ClauseSetSort(ClauseSet* set, int (*cmp)(const void*, const void*));
/// Reinserts every member (last first, so the order reverses) through the indexes; returns
/// the number of members.
long ClauseSetFVIndexify(ClauseSet* set);
/// The same with every member replaced by its copy in `bank`.
long ClauseSetNewTerms(ClauseSet* set, TermBank* bank);
/// Marks every member equal (ClauseCompareFun) to an earlier one with ClauseDeleteMark;
/// returns how many.
long ClauseSetMarkCopies(ClauseSet* set);
/// Detaches, extracts and frees every marked member; returns how many.
long ClauseSetDeleteMarkedEntries(ClauseSet* set);
/// Marks and deletes the copies; returns how many.
long ClauseSetDeleteCopies(ClauseSet* set);
/// Deletes every member with more than one literal; returns how many.
long ClauseSetDeleteNonUnits(ClauseSet* set);
/// Deletes every member with a trivial literal list; returns how many.
long ClauseSetFilterTrivial(ClauseSet* set);
/// Deletes every tautology (ClauseIsTautology with the scratch bank `bank`); returns how many.
long ClauseSetFilterTautologies(ClauseSet* set, TermBank* bank);
/// Marks the set of support: the conjectures (`tptp`) or the clauses without positive
/// literals; returns how many members are marked.
long ClauseSetMarkSOS(ClauseSet* set, bool tptp);
/// Sorts the literals of every member (see ClauseSortLiterals).
void ClauseSetSortLiterals(ClauseSet* set, int (*compare)(const void*, const void*));
/// ClauseMarkMaximalTerms on every member.
void ClauseSetMarkMaximalTerms(OCB* ocb, ClauseSet* set);
/// Marks the terms of every member for the garbage collection of their bank.
void ClauseSetGCMarkTerms(ClauseSet* set);
void ClauseSetTermSetProp(ClauseSet* set, termtool::lib::TermProperties prop);
long ClauseSetTBTermPropDelCount(ClauseSet* set, termtool::lib::TermProperties prop);

/// The number of term nodes of the members.
long ClauseSetGetTermNodes(ClauseSet* set);
/// The number of distinct shared term nodes of the members.
long ClauseSetGetSharedTermNodes(ClauseSet* set);
/// The first member of largest standard weight, none when none weighs more than 0.
Clause* ClauseSetFindMaxStandardWeight(ClauseSet* set);
/// The largest number of distinct variables of one member.
long ClauseSetMaxVarNumber(ClauseSet* set);
void ClauseSetAddSymbolDistribution(ClauseSet* set, long* counts);
void ClauseSetComputeFunctionRanks(ClauseSet* set, long* ranks, long* count);
/// The non-predicate, non-special symbol of `arity` occurring most (or, with `least`, least)
/// often in the members, the later one on equal counts; 0 when there is none.
long ClauseSetFindFreqSymbol(ClauseSet* set, termtool::lib::Signature* sig, int arity, bool least);
/// A new reference to the side that defines the first equational definition, or none.
ClauseSideRef* ClauseSetFindEqDefinition(ClauseSet* set, int min_arity);
/// Whether `ref` names a positive unit member (and, for side 2, an unoriented literal).
bool ClauseSetVerifyDemod(ClauseSet* set, const ClauseSideRef* ref);
/// Whether every entry of the tree names a member of `set`.
bool PDTreeVerifyIndex(PDTree* tree, ClauseSet* set);
/// Sums, maxima and minima of the members' vectors of `features` for `limit`; returns the
/// number of members.
long ClauseSetFindCharFreqVectors(ClauseSet* set,
                                  FreqVector* sum,
                                  FreqVector* max,
                                  FreqVector* min,
                                  int features,
                                  int64_t limit);
/// The feature permutation for the set under `parms`, or none when no permutation is asked.
termtool::lib::FixedDArray* PermVectorCompute(ClauseSet* set,
                                              const FVIndexParms* parms,
                                              int64_t limit);

/// For every member: `prefix`, ClausePrint with full terms, a newline.
void ClauseSetPrintPrefix(FILE* out, const char* prefix, const ClauseSet* set);
/// The equality axioms of the signature in OutputFormat (LOP or TPTP clauses), one
/// substitution axiom per argument position with `single`; the TSTP format ends the run (7).
void EqAxiomsPrint(FILE* out, termtool::lib::Signature* sig, bool single);
/// From level 2 on, documents every member as an initial clause (at the global OutputLevel).
void ClauseSetDocInital(FILE* out, long level, ClauseSet* set);
/// From level 2 on, quotes every member that has all of `props` as a new step.
void ClauseSetPropDocQuote(
    FILE* out, long level, uint32_t props, ClauseSet* set, const char* comment);

}  // namespace termtool::clauses
