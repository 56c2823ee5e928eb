// Variable hashes: counting values per variable over the occurrences in terms.
#include "termtool/lib/var_hash.h"

#include "termtool/lib/memory.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/term_walk.h"

namespace termtool::lib {

namespace {

/// Calls `visit` on every variable occurrence of `term`, bindings followed per `follow`.
template <class Visit>
void forEachVarOccurrence(TermCell* term, long follow, Visit visit) {
    // The filter remembers no cell it has seen, so an occurrence counts each time the walk reports
    // it: with value 1, f(X,X) adds 2 for X.
    TermWalkFollowed(term, follow, [&](TermCell* t) {
        if (TermIsVar(t)) {
            visit(t);
        }
    });
}

}  // namespace

VarHash* VarHashAlloc() {
    return SizeClassNew<VarHash>();
}

void VarHashClear(VarHash* hash) {
    for (VarHashEntry*& bucket : hash->buckets) {
        VarHashEntryListFree(bucket);
        // The loop variable is a reference, so this clears the array slot itself; a stale head
        // would make a second clear, or VarHashFree after a clear, free the same entries twice.
        bucket = nullptr;
    }
}

void VarHashFree(VarHash* hash) {
    VarHashClear(hash);
    SizeClassDelete(hash);
}

void VarHashEntryListFree(VarHashEntry* list) {
    while (list != nullptr) {
        // The link is read first because the entry is gone after the delete.
        VarHashEntry* next = list->next;
        SizeClassDelete(list);
        list = next;
    }
}

VarHashEntry* VarHashListFind(VarHashEntry* list, const TermCell* var) {
    // Compares cells, not buckets: codes -1 and -17 both land in bucket 1 (17 & 15 = 1) and must
    // stay apart.
    while (list != nullptr && list->var != var) {
        list = list->next;
    }
    return list;
}

long VarHashAddValue(VarHash* hash, TermCell* var, long value) {
    // A reference to the slot, so that the assignment below replaces the list head stored in the
    // hash.
    VarHashEntry*& bucket = hash->buckets[VarHashFunction(var)];
    if (VarHashEntry* entry = VarHashListFind(bucket, var); entry != nullptr) {
        entry->value += value;
        return entry->value;
    }
    auto* entry = SizeClassNew<VarHashEntry>();
    entry->var = var;
    entry->value = value;
    entry->next = bucket;
    bucket = entry;
    return value;
}

void VarHashAddVarDistrib(VarHash* hash, TermCell* term, long follow, long value) {
    forEachVarOccurrence(term, follow, [&](TermCell* var) { VarHashAddValue(hash, var, value); });
}

void PDArrayAddVarDistrib(PDArray* array, TermCell* term, long follow, long value) {
    // Codes of variables are negative, so code -3 counts at index 3.
    forEachVarOccurrence(
        term, follow, [&](TermCell* var) { PDArrayElementIncInt(array, -var->f_code, value); });
}

}  // namespace termtool::lib
