// Ring operations of formula sets.
#include "termtool/clauses/formula_set.h"

#include "termtool/lib/memory.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Keeps wrapped formulas in a ring closed by an anchor record, with a member count that has to
// follow every link and unlink. Removal goes through FormulaSetExtractEntry, which reaches the set
// through the formula's own set pointer, and the freeing routines extract a formula before they
// release it. The anchor is never counted, so walks start at its successor and end on coming back
// to it.
FormulaSet* FormulaSetAlloc() {
    auto* set = SizeClassNew<FormulaSet>();
    set->anchor = DefaultWFormulaAlloc();
    ring::init(set->anchor);
    set->members = 0;
    return set;
}

void FormulaSetFreeFormulas(FormulaSet* set) {
    while (WFormula* form = FormulaSetExtractFirst(set)) {
        WFormulaFree(form);
    }
}

void FormulaSetFree(FormulaSet* set) {
    FormulaSetFreeFormulas(set);
    WFormulaFree(set->anchor);
    SizeClassDelete(set);
}

long FormulaSetInsertSet(FormulaSet* set, FormulaSet* other) {
    return ring::moveAll(set, other, FormulaSetExtractFirst, FormulaSetInsert);
}

WFormula* FormulaSetExtractEntry(WFormula* form) {
    // The count is lowered through form->set before unlinking, so form must be a member of a set.
    form->set->members--;
    ring::unlink(form);
    return form;
}

WFormula* FormulaSetExtractFirst(FormulaSet* set) {
    if (FormulaSetEmpty(set)) {
        return nullptr;
    }
    return FormulaSetExtractEntry(set->anchor->succ);
}

void FormulaSetDeleteEntry(WFormula* form) {
    WFormulaFree(FormulaSetExtractEntry(form));
}

void FormulaSetGCMarkCells(FormulaSet* set) {
    for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
        WFormulaGCMarkCells(f);
    }
}

void FormulaSetPrint(FILE* out, const FormulaSet* set, bool fullterms) {
    for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
        WFormulaPrint(out, f, fullterms);
        putc('\n', out);
    }
}

}  // namespace termtool::clauses
