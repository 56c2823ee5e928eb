// The storage estimate of an IntMap child table, shared by the two indexes that keep one per
// node (the demodulator index and the feature vector index): 40 bytes for an empty map or one
// holding a single entry, 88 plus 8 per slot for the array form, 40 plus 48 per entry for the
// tree form. A statistic only.
#pragma once

#include <cstdint>

#include "termtool/lib/int_map.h"
#include "termtool/lib/pdarray.h"

namespace termtool::clauses {

inline int64_t IntMapStorageEstimate(const termtool::lib::IntMap* map) {
    if (map == nullptr) {
        return 0;
    }
    switch (map->rep) {
    case termtool::lib::IMArray:
        return 88 + 8 * termtool::lib::PDArraySize(map->store.array);
    case termtool::lib::IMTree:
        return 40 + 48 * map->entry_count;
    default:
        return 40;
    }
}

}  // namespace termtool::clauses
