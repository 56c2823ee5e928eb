// Formula sets: an ordered ring of wrapped formulas closed by a sentinel record. The set owns
// its members.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/ring.h"
#include "termtool/clauses/wformula.h"

namespace termtool::clauses {

/// `anchor` is the sentinel (its succ is the first member); `members` counts the members.
struct FormulaSet {
    WFormula* anchor;
    int64_t members;
};

FormulaSet* FormulaSetAlloc();
/// Frees all members, the anchor and the set.
void FormulaSetFree(FormulaSet* set);
/// Extracts and frees all members; the set stays.
void FormulaSetFreeFormulas(FormulaSet* set);

/// Appends `form` (outside every set) at the end. Inline: every statement read is appended.
inline void FormulaSetInsert(FormulaSet* set, WFormula* form) {
    ring::linkLast(set, form);
    set->members++;
}

/// Moves all members of `other`, in order, to the end of `set`; returns how many.
long FormulaSetInsertSet(FormulaSet* set, FormulaSet* other);
/// Unlinks `form` from its set and returns it to the caller.
WFormula* FormulaSetExtractEntry(WFormula* form);
/// The first member, extracted, or none.
WFormula* FormulaSetExtractFirst(FormulaSet* set);
/// Extracts and frees `form`.
void FormulaSetDeleteEntry(WFormula* form);
void FormulaSetGCMarkCells(FormulaSet* set);
/// Every member printed as by WFormulaPrint, each followed by a line feed.
void FormulaSetPrint(FILE* out, const FormulaSet* set, bool fullterms);

inline bool FormulaSetEmpty(const FormulaSet* set) {
    return ring::empty(set->anchor);
}

}  // namespace termtool::clauses
