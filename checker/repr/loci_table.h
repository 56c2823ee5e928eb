// The loci instantiation table that pattern matching fills (20 entries with a flag each) and the
// substitution state under which copies replace loci by substitute terms.
#pragma once

#include <cstdint>

#include "checker/repr/corr_obj.h"

namespace checker::repr {

inline constexpr int kLociTableSize = 20;

/// Entries 1 to 20 (0 unused); each owns its term, null when empty.
extern OwnedTrm LociSubstitution[kLociTableSize + 1];
/// Per entry: set when the term put there has kind kTrmExactLocus.
extern bool LociFlags[kLociTableSize + 1];

/// The substitution state: while on, a copied locus 'A' nr becomes a copy of substitute nr.
struct SubstitutionState {
    bool on = false;
    const TrmObj* substitutes[kLociTableSize + 1] = {};  ///< borrowed, entries 1 to 20
    int32_t baseLevel = 0;  ///< BoundLevel when the substitution started
};

extern SubstitutionState Substitution;

/// Substitution on with the 20 entries of the loci table as substitutes (the base level stays).
void StartLociSubstitution();
void StopLociSubstitution();
/// Disposes of and clears entries 1 to 20 and their flags.
void DisposeLociTable();
/// Sets substitutes 1..n from the list (n at most 20), the rest empty; base level BoundLevel.
void SetSubstitutesFromList(TrmList list);

/// A list that takes over the loci-table entries 1 to n (they are left empty).
OwnedTrmList LociTableToList(int32_t n);
/// A list that takes over the non-empty entries among 1 to 20, in increasing order.
OwnedTrmList LociTableToListRev();

}  // namespace checker::repr
