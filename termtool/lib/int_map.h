// IntMap: map from non-negative longs to pointers that switches between a single entry, a
// PDArray indexed by key and a NumTree according to how dense its keys are.
#pragma once

#include <cstdio>

#include "termtool/lib/num_tree.h"
#include "termtool/lib/pdarray.h"

namespace termtool::lib {

/// Representation of an IntMap.
enum IntMapType : int {
    IMEmpty = 0,
    IMSingle = 1,
    IMArray = 2,
    IMTree = 3,
};

/// The map. A null value means that the key has no entry.
struct IntMap {
    int rep;           ///< IntMapType
    long entry_count;  ///< slots referenced while empty (array) or tree cells; density rules only
    long top_key;      ///< largest key handed out (the single entry's key in IMSingle)

    union {
        void* value;        ///< IMSingle
        PDArray* array;     ///< IMArray
        NumTreeCell* tree;  ///< IMTree; values in val1
    } store;
};

/// Iterator over the entries with low <= key <= high in ascending key order.
struct IntMapIter {
    IntMap* map;
    long low;
    long high;      ///< min(requested upper key, top_key at creation)
    long index;     ///< IMArray: next index; IMSingle: 1 once done
    PStack* stack;  ///< IMTree: traversal stack
};

/// New empty map.
IntMap* IntMapAlloc();

/// Releases the map with its array or tree (not the values); null is ignored.
void IntMapFree(IntMap* map);

/// The value of `key` or null (null map allowed); never changes the representation.
void* IntMapGetVal(IntMap* map, long key);

/// Reference to the value slot of `key`, created empty (null) when absent; valid until the
/// next change of the map.
void** IntMapGetRef(IntMap* map, long key);

/// Stores `value` under `key`.
void IntMapAssign(IntMap* map, long key, void* value);

/// Removes `key`; returns its value, or null if it had none.
void* IntMapDelKey(IntMap* map, long key);

/// Iterator over lower <= key <= upper; the map must not change while it is used.
IntMapIter* IntMapIterAlloc(IntMap* map, long lower, long upper);

/// Next non-null value (its key into *key), or null at the end.
void* IntMapIterStep(IntMapIter* iter, long* key);

/// Releases the iterator; null is ignored.
void IntMapIterFree(IntMapIter* iter);

/// Writes "# ==== IntMapType %d Size = %ld\n", "# %5ld : %p\n" per entry, "# ==== IntMap End\n".
void IntMapDebugPrint(FILE* out, IntMap* map);

}  // namespace termtool::lib
