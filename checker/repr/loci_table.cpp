// The loci table and the substitution state.
#include "checker/repr/loci_table.h"

#include <utility>

#include "checker/repr/factories.h"

namespace checker::repr {

// Holds the loci table, which owns its terms, and the substitution state, which only borrows terms
// from the table or from a list. The lender must therefore outlive the copying done under the
// substitution.
OwnedTrm LociSubstitution[kLociTableSize + 1];
bool LociFlags[kLociTableSize + 1] = {};
SubstitutionState Substitution;

void StartLociSubstitution() {
    Substitution.on = true;
    for (int i = 1; i <= kLociTableSize; ++i)
        Substitution.substitutes[i] = LociSubstitution[i].get();
}

void StopLociSubstitution() {
    Substitution.on = false;
}

void DisposeLociTable() {
    for (int i = 1; i <= kLociTableSize; ++i) {
        LociSubstitution[i].reset();
        LociFlags[i] = false;
    }
}

void SetSubstitutesFromList(TrmList list) {
    for (int i = 1; i <= kLociTableSize; ++i) {
        Substitution.substitutes[i] = list ? list->term.get() : nullptr;
        if (list)
            list = list->next.get();
    }
    Substitution.baseLevel = BoundLevel;
}

OwnedTrmList LociTableToList(int32_t n) {
    OwnedTrmList list;
    // Runs from n down to 1 so that entry 1 ends up at the head; empty entries are passed on too.
    for (int32_t i = n; i >= 1; --i)
        list = NewTrmList(std::move(LociSubstitution[i]), std::move(list));
    return list;
}

OwnedTrmList LociTableToListRev() {
    OwnedTrmList list;
    for (int32_t i = kLociTableSize; i >= 1; --i) {
        // Empty entries are left out, so entries 2 and 5 alone give a list of two.
        if (LociSubstitution[i])
            list = NewTrmList(std::move(LociSubstitution[i]), std::move(list));
    }
    return list;
}

}  // namespace checker::repr
