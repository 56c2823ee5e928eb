// IntMap: integer-keyed maps that switch between a single entry, an array and a splay tree as
// the density of their keys changes.
#include "termtool/lib/int_map.h"

#include <climits>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

// Stores pointers under integer keys and picks the layout from two numbers, entry_count and
// top_key. IntMapGetRef is the one way in for new keys: it moves a map from empty to a single
// entry, then to an array or tree, and between those two. IntMapDelKey applies its own limits
// after a removal, while IntMapGetVal and the iterator only read. Both conversions drop slots
// without a value, so a reference obtained earlier must not be used after one.
constexpr long kArrayInitSize = 8;
constexpr long kArrayGrowStep = 8;

IntOrP pointerEntry(void* value) {
    return IntOrP{.p_val = value};
}

// Overwrites the store without releasing it, so callers must have disposed of the array or tree
// before.
void makeEmpty(IntMap* map) {
    map->rep = IMEmpty;
    map->entry_count = 0;
    map->top_key = 0;
    map->store.value = nullptr;
}

/// Inserts a new tree cell for `key` (not in the tree) and returns its empty value slot.
void** newTreeSlot(NumTreeCell*& tree, long key) {
    NumTreeCell* cell = NumTreeCellAllocEmpty();
    cell->key = key;
    NumTreeInsert(tree, cell);
    // The slot lies in the cell itself, so the caller can fill it after the insertion.
    return &cell->val1.p_val;
}

// Array -> tree: every non-empty slot up to top_key becomes a cell.
void arrayToTree(IntMap* map) {
    PDArray* array = map->store.array;
    NumTreeCell* tree = nullptr;
    long count = 0;
    long top = 0;
    // top_key may lie past the end of the array: treeToArray leaves out cells without a value but
    // keeps top_key, so the array can be shorter.
    long last = map->top_key < array->length ? map->top_key : array->length - 1;
    for (long i = 0; i <= last; i++) {
        void* value = array->entries[i].p_val;
        if (value != nullptr) {
            NumTreeStore(tree, i, pointerEntry(value), pointerEntry(nullptr));
            count++;
            // Indices ascend, so the last value seen gives the exact top key, which may be lower
            // than the old one. With no values at all the map becomes an IMTree with a null tree
            // and count 0.
            top = i;
        }
    }
    PDArrayFree(array);
    map->store.tree = tree;
    map->rep = IMTree;
    map->entry_count = count;
    map->top_key = top;
}

// Tree -> array: every cell with a value goes into a fresh array.
void treeToArray(IntMap* map) {
    // The tree pointer is kept in a local because store is a union: setting store.array overwrites
    // it.
    NumTreeCell* tree = map->store.tree;
    PDArray* array = PDArrayAlloc(kArrayInitSize, kArrayGrowStep);
    long count = 0;
    PStack* stack = NumTreeTraverseInit(tree);
    while (NumTreeCell* cell = NumTreeTraverseNext(stack)) {
        if (cell->val1.p_val != nullptr) {
            PDArrayAssignP(array, cell->key, cell->val1.p_val);
            count++;
        }
    }
    PStackRelease(stack);
    NumTreeFree(tree);
    map->store.array = array;
    map->rep = IMArray;
    // Cells without a value are no longer counted. top_key stays as it was, so it is only an upper
    // bound for the keys in the array.
    map->entry_count = count;
}

}  // namespace

IntMap* IntMapAlloc() {
    IntMap* map = SizeClassNew<IntMap>();
    makeEmpty(map);
    return map;
}

void IntMapFree(IntMap* map) {
    if (map == nullptr) {
        return;
    }
    // An empty or single-entry map owns no further block, as its value lies in the map itself.
    if (map->rep == IMArray) {
        PDArrayFree(map->store.array);
    } else if (map->rep == IMTree) {
        NumTreeFree(map->store.tree);
    }
    SizeClassDelete(map);
}

void* IntMapGetVal(IntMap* map, long key) {
    // Keys above top_key are turned away without a search. An empty map has top_key 0, so key 0
    // passes this test and gets null from the default case.
    if (map == nullptr || key < 0 || key > map->top_key) {
        return nullptr;
    }
    switch (map->rep) {
        case IMSingle:
            return key == map->top_key ? map->store.value : nullptr;
        case IMArray:
            // The length is checked as well because top_key can exceed the last index of the
            // array.
            return key < map->store.array->length ? map->store.array->entries[key].p_val : nullptr;
        case IMTree: {
            NumTreeCell* cell = NumTreeFind(map->store.tree, key);
            return cell != nullptr ? cell->val1.p_val : nullptr;
        }
        default:
            return nullptr;
    }
}

void** IntMapGetRef(IntMap* map, long key) {
    QOV_DCHECK(key >= 0);  // IntMap keys are non-negative
    // A conversion continues the loop so that the new representation handles the key. It cannot go
    // round forever: a key beyond the array's limit of 8n+8 is also beyond the tree's 4n+4, so the
    // tree accepts it.
    for (;;) {
        switch (map->rep) {
            case IMEmpty:
                map->rep = IMSingle;
                map->top_key = key;
                map->store.value = nullptr;
                map->entry_count = 1;
                // This reference points into the map itself; adding a second key reuses those
                // bytes for the array or tree pointer.
                return &map->store.value;
            case IMSingle: {
                if (key == map->top_key) {
                    return &map->store.value;
                }
                // Value and key are saved before store and top_key, which hold them, are
                // overwritten.
                void* old_value = map->store.value;
                long old_key = map->top_key;
                long top = key > old_key ? key : old_key;
                map->top_key = top;
                map->entry_count = 2;
                // Keys 0 to 7 fit the initial array of 8 slots. Keys 3 and 5 thus give an array,
                // while 3 and 9 give a tree.
                if (top > 7) {
                    NumTreeCell* tree = nullptr;
                    NumTreeStore(tree, old_key, pointerEntry(old_value), pointerEntry(old_value));
                    void** slot = newTreeSlot(tree, key);
                    map->store.tree = tree;
                    map->rep = IMTree;
                    return slot;
                }
                PDArray* array = PDArrayAlloc(kArrayInitSize, kArrayGrowStep);
                PDArrayAssignP(array, old_key, old_value);
                map->store.array = array;
                map->rep = IMArray;
                return &PDArrayElementRef(array, key)->p_val;
            }
            case IMArray: {
                // Only a new largest key can make the array too sparse. With entry_count 3 the
                // limit is 32: key 32 still extends the array, key 33 turns it into a tree.
                if (key > map->top_key && key > 8 * map->entry_count + 8) {
                    arrayToTree(map);
                    continue;
                }
                IntOrP* slot = PDArrayElementRef(map->store.array, key);
                // The count rises before the caller stores anything, so asking twice for a slot
                // that stays null counts it twice.
                if (slot->p_val == nullptr) {
                    map->entry_count++;
                }
                if (key > map->top_key) {
                    map->top_key = key;
                }
                return &slot->p_val;
            }
            case IMTree: {
                NumTreeCell* cell = NumTreeFind(map->store.tree, key);
                if (cell != nullptr) {
                    return &cell->val1.p_val;
                }
                long top = key > map->top_key ? key : map->top_key;
                // The test uses the count without the new key. With 3 cells, a top of 16 keeps the
                // tree and a top of 15 changes to an array. The gap to the array's own limit keeps
                // a map from switching back and forth on small changes.
                if (top >= 4 * map->entry_count + 4) {
                    map->entry_count++;
                    map->top_key = top;
                    return newTreeSlot(map->store.tree, key);
                }
                // The key is not inserted yet; the array case does that on the next pass.
                treeToArray(map);
                continue;
            }
            default:
                return nullptr;
        }
    }
}

// Storing null still creates the slot and may change the representation, though the key then reads
// as absent.
void IntMapAssign(IntMap* map, long key, void* value) {
    *IntMapGetRef(map, key) = value;
}

void* IntMapDelKey(IntMap* map, long key) {
    switch (map->rep) {
        case IMSingle: {
            if (key != map->top_key) {
                return nullptr;
            }
            void* value = map->store.value;
            // The map returns to IMEmpty, so the next key can again become a single entry.
            makeEmpty(map);
            return value;
        }
        case IMArray: {
            PDArray* array = map->store.array;
            if (key < 0 || key > map->top_key || key >= array->length ||
                array->entries[key].p_val == nullptr) {
                return nullptr;
            }
            void* value = array->entries[key].p_val;
            // The slot is cleared before the density test, so that arrayToTree does not carry the
            // removed value over.
            array->entries[key].p_val = nullptr;
            map->entry_count--;
            // top_key is not lowered on removal from an array. With top_key 20, going from 3
            // entries to 2 gives 20 > 16 and converts to a tree, which also finds the true top
            // key.
            if (map->top_key > 8 * map->entry_count) {
                arrayToTree(map);
            }
            return value;
        }
        case IMTree: {
            NumTreeCell* cell = NumTreeExtractEntry(map->store.tree, key);
            if (cell == nullptr) {
                return nullptr;
            }
            void* value = cell->val1.p_val;
            NumTreeCellFree(cell);
            map->entry_count--;
            // The empty tree is handled before the search for a new maximum, which needs at least
            // one cell.
            if (map->store.tree == nullptr) {
                makeEmpty(map);
                return value;
            }
            // Removing any other key leaves the top in place, so density is tested only here. With
            // 5 cells left, a new top of 19 changes to an array and 20 keeps the tree.
            if (key == map->top_key) {
                map->top_key = NumTreeMaxNode(map->store.tree)->key;
                if (map->top_key < 4 * map->entry_count) {
                    treeToArray(map);
                }
            }
            return value;
        }
        default:
            return nullptr;
    }
}

IntMapIter* IntMapIterAlloc(IntMap* map, long lower, long upper) {
    IntMapIter* iter = SizeClassNew<IntMapIter>();
    iter->map = map;
    iter->low = lower;
    // Clamping to top_key lets callers pass LONG_MAX for no upper limit. The map must not be null.
    iter->high = upper < map->top_key ? upper : map->top_key;
    iter->index = lower > 0 ? lower : 0;  // keys are non-negative
    iter->stack = nullptr;
    if (map->rep == IMSingle) {
        // For a single entry index is a flag, not a key: 0 means the entry has not been visited
        // yet.
        iter->index = 0;
    } else if (map->rep == IMTree) {
        iter->stack = NumTreeLimitedTraverseInit(map->store.tree, lower);
    }
    return iter;
}

void* IntMapIterStep(IntMapIter* iter, long* key) {
    IntMap* map = iter->map;
    switch (map->rep) {
        case IMSingle:
            if (iter->index == 0) {
                // The flag is set before the range test, so an entry outside the range also ends
                // the iteration.
                iter->index = 1;
                if (iter->low <= map->top_key && map->top_key <= iter->high &&
                    map->store.value != nullptr) {
                    *key = map->top_key;
                    return map->store.value;
                }
            }
            return nullptr;
        case IMArray: {
            PDArray* array = map->store.array;
            // `high` can lie beyond the array for the same reason as top_key, so the last index is
            // capped.
            long last = iter->high < array->length ? iter->high : array->length - 1;
            while (iter->index <= last) {
                // Moving index on before returning makes the next step resume after this slot.
                long i = iter->index++;
                if (array->entries[i].p_val != nullptr) {
                    *key = i;
                    return array->entries[i].p_val;
                }
            }
            return nullptr;
        }
        case IMTree:
            // Cells referenced but never given a value are skipped like empty array slots.
            while (NumTreeCell* cell = NumTreeTraverseNext(iter->stack)) {
                // Cells come in ascending key order, so the first one above `high` ends the walk.
                // Clearing the stack leaves no cells for a further call.
                if (cell->key > iter->high) {
                    PStackClear(iter->stack);
                    return nullptr;
                }
                if (cell->val1.p_val != nullptr) {
                    *key = cell->key;
                    return cell->val1.p_val;
                }
            }
            return nullptr;
        default:
            return nullptr;
    }
}

void IntMapIterFree(IntMapIter* iter) {
    if (iter == nullptr) {
        return;
    }
    PStackRelease(iter->stack);
    SizeClassDelete(iter);
}

void IntMapDebugPrint(FILE* out, IntMap* map) {
    long size = 40;
    if (map->rep == IMArray) {
        // The sizes are computed from fixed formulas, not measured: an array of 8 slots reports
        // 152, a tree of 3 cells 184, other maps 40.
        size = 8 * map->store.array->length + 88;
    } else if (map->rep == IMTree) {
        size = 48 * map->entry_count + 40;
    }
    std::fprintf(out, "# ==== IntMapType %d Size = %ld\n", map->rep, size);
    IntMapIter* iter = IntMapIterAlloc(map, 0, LONG_MAX);
    long key = 0;
    // A null value ends the loop, which works because the iterator skips slots without a value.
    while (void* value = IntMapIterStep(iter, &key)) {
        std::fprintf(out, "# %5ld : %p\n", key, value);
    }
    IntMapIterFree(iter);
    std::fprintf(out, "# ==== IntMap End\n");
}

}  // namespace termtool::lib
