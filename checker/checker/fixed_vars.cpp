// The fixed-variable table.
#include "checker/checker/fixed_vars.h"

#include <utility>

#include "checker/base/errors.h"

namespace checker::checker {

// Null until CreateFixedVars has run and again after DisposeFixedVars.
std::unique_ptr<FixedVarTable> gFixedVars;

// Numbers start at 1 and kMaxFixedVars itself is valid; anything else fails the assertion.
repr::FixedVarRec& FixedVarTable::At(int32_t nr) {
    base::InternalAssert(2535, nr >= 1 && nr <= kMaxFixedVars);
    return m_entries[nr];
}

void FixedVarTable::Enter(int32_t nr, repr::OwnedTyp typ) {
    repr::FixedVarRec& rec = At(nr);
    rec.Typ = std::move(typ);
    rec.Definiens.reset();
    rec.LocusNr = 0;
    rec.Vid = 0;
}

// Both ends are included, and from > to does nothing. LocusNr and Vid keep their values until
// Enter resets them.
void FixedVarTable::DisposeRange(int32_t from, int32_t to) {
    for (int32_t nr = from; nr <= to; ++nr) {
        repr::FixedVarRec& rec = At(nr);
        rec.Typ.reset();
        rec.Definiens.reset();
    }
}

void CreateFixedVars() {
    gFixedVars = std::make_unique<FixedVarTable>();
}

void DisposeFixedVars() {
    gFixedVars.reset();
}

}  // namespace checker::checker
