// Ring operations of formula sets.
#include "termtool/clauses/formula_set.h"

#include "termtool/lib/memory.h"

namespace termtool::clauses {

using namespace termtool::lib;

FormulaSet* FormulaSetAlloc() {
    auto* set = SizeClassNew<FormulaSet>();
    set->anchor = DefaultWFormulaAlloc();
    set->anchor->succ = set->anchor;
    set->anchor->pred = set->anchor;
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

void FormulaSetInsert(FormulaSet* set, WFormula* form) {
    WFormula* last = set->anchor->pred;
    form->pred = last;
    form->succ = set->anchor;
    last->succ = form;
    set->anchor->pred = form;
    form->set = set;
    set->members++;
}

long FormulaSetInsertSet(FormulaSet* set, FormulaSet* other) {
    long moved = 0;
    while (WFormula* form = FormulaSetExtractFirst(other)) {
        FormulaSetInsert(set, form);
        moved++;
    }
    return moved;
}

WFormula* FormulaSetExtractEntry(WFormula* form) {
    form->pred->succ = form->succ;
    form->succ->pred = form->pred;
    form->set->members--;
    form->set = nullptr;
    form->pred = nullptr;
    form->succ = nullptr;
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
