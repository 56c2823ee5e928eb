// Object trees: PTree cells ordered by a caller-supplied comparison of the objects.
#include "termtool/lib/obj_tree.h"

#include "termtool/lib/splay_tree.h"

namespace termtool::lib {

namespace {

// Keeps caller-ordered objects in a tree, handing the sought object to the comparison first and
// the cell's object second. Nothing records the comparison, so calls on one tree must all pass the
// same ordering.
auto byObject(const void* object, ComparisonFunctionType cmp) {
    return [object, cmp](const PTreeCell* cell) { return cmp(object, cell->key); };
}

}  // namespace

PTreeCell* PTreeObjInsert(PTreeCell*& root, PTreeCell* cell, ComparisonFunctionType cmp) {
    return splay::insert(root, cell, byObject(cell->key, cmp));
}

void* PTreeObjStore(PTreeCell*& root, void* object, ComparisonFunctionType cmp) {
    PTreeCell* cell = PTreeCellAllocEmpty();
    cell->key = object;
    PTreeCell* present = PTreeObjInsert(root, cell, cmp);
    if (present != nullptr) {
        PTreeCellFree(cell);
        return present->key;
    }
    return nullptr;
}

PTreeCell* PTreeObjFind(PTreeCell*& root, const void* object, ComparisonFunctionType cmp) {
    return splay::find(root, byObject(object, cmp));
}

PTreeCell* PTreeObjFindBinary(PTreeCell* root, const void* object, ComparisonFunctionType cmp) {
    return splay::findBinary(root, byObject(object, cmp));
}

PTreeCell* PTreeObjExtractEntry(PTreeCell*& root, const void* object, ComparisonFunctionType cmp) {
    return splay::extractEntry(root, byObject(object, cmp));
}

void* PTreeObjExtractObject(PTreeCell*& root, const void* object, ComparisonFunctionType cmp) {
    PTreeCell* cell = PTreeObjExtractEntry(root, object, cmp);
    if (cell == nullptr) {
        return nullptr;
    }
    // The object pointer is read out before its cell is released.
    void* result = cell->key;
    PTreeCellFree(cell);
    return result;
}

void* PTreeObjExtractRootObject(PTreeCell*& root, ComparisonFunctionType cmp) {
    if (root == nullptr) {
        return nullptr;
    }
    // The root is found by searching for its own object, so the comparison must return 0 for an
    // object against itself; otherwise this can return null on a tree that still has cells.
    return PTreeObjExtractObject(root, root->key, cmp);
}

void PTreeObjMerge(PTreeCell*& root, PTreeCell*& other, ComparisonFunctionType cmp) {
    // The cells themselves are relinked, not copied. For an equal object, root keeps its own and
    // only the other cell is released, not the object it pointed to.
    splay::walk(other, [&root, cmp](PTreeCell* cell) {
        if (PTreeObjInsert(root, cell, cmp) != nullptr) {
            PTreeCellFree(cell);
        }
    });
    other = nullptr;
}

}  // namespace termtool::lib
