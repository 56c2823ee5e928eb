// Clause sets: an intrusive doubly linked ring of clauses closed by a sentinel clause, with the
// member and literal counts. The set owns its members and its indexes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/clause_side_ref.h"
#include "termtool/clauses/ring.h"

namespace termtool::lib {
struct PDArray;
}

namespace termtool::clauses {

struct PDTree;

struct FVIAnchor;

/// A set of clauses. `anchor` is the sentinel: anchor->succ is the first member, anchor->pred
/// the last; in an empty set both are the anchor. The indexes are owned: `demod_index` (none
/// unless the owner asks for one), `fv_index` (none), and `eval_trees`, slot i the root of the
/// evaluation tree of index i (no clause of this system carries evaluations yet, so the slots
/// stay empty).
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
/// Appends `clause` (which must be outside every set) at the end of the ring.
void ClauseSetInsert(ClauseSet* set, Clause* clause);
/// Removes `clause` from its set and returns it to the caller, who then owns it.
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

/// Sorts the literals of every member (see ClauseSortLiterals).
void ClauseSetSortLiterals(ClauseSet* set, int (*compare)(const void*, const void*));
/// Marks the terms of every member for the garbage collection of their bank.
void ClauseSetGCMarkTerms(ClauseSet* set);
/// Nothing below level 2 (proof-step documentation is not written by this system yet).
void ClauseSetDocInital(FILE* out, long level, ClauseSet* set);

}  // namespace termtool::clauses
