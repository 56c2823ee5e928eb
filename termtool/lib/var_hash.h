// Variable hashes: per variable cell a long value summed over the occurrences of the variable
// in terms, in 16 buckets by minus the code; the Knuth-Bendix ordering balances variable
// occurrences with it.
#pragma once

#include "termtool/lib/term_cell.h"

namespace termtool::lib {

struct PDArray;

/// One variable's entry of a bucket list.
struct VarHashEntry {
    TermCell* var;  ///< the variable (by identity)
    long value;
    VarHashEntry* next;
};

inline constexpr int kVarHashBuckets = 16;

/// 16 bucket lists; a user may keep one as a local object (all buckets null), or allocate it.
struct VarHash {
    VarHashEntry* buckets[kVarHashBuckets];
};

/// New hash with every bucket empty.
VarHash* VarHashAlloc();

/// Frees every entry and the record.
void VarHashFree(VarHash* hash);

/// Frees the entries of `hash` (for a hash kept as a local object); the buckets become empty.
void VarHashClear(VarHash* hash);

/// Frees a list of entries.
void VarHashEntryListFree(VarHashEntry* list);

/// The bucket of `var`: (minus its code) modulo 16.
inline int VarHashFunction(const TermCell* var) {
    return static_cast<int>((-var->f_code) & 0xf);
}

/// The entry of `var` in a bucket list, or null.
VarHashEntry* VarHashListFind(VarHashEntry* list, const TermCell* var);

/// Adds `value` to `var`'s entry (a new entry goes to the front of its bucket); returns the new
/// value.
long VarHashAddValue(VarHash* hash, TermCell* var, long value);

/// Adds `value` for every occurrence of a variable in `term`, bindings followed per `follow`.
/// Iterative.
void VarHashAddVarDistrib(VarHash* hash, TermCell* term, long follow, long value);

/// The same counting into the integer PDArray `array`, indexed by minus the variable's code.
void PDArrayAddVarDistrib(PDArray* array, TermCell* term, long follow, long value);

}  // namespace termtool::lib
