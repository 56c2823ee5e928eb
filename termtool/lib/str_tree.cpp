// StrTree: the splay tree family keyed by texts.
#include "termtool/lib/str_tree.h"

#include <cstdlib>
#include <cstring>

#include "termtool/lib/memory.h"
#include "termtool/lib/splay_tree.h"

namespace termtool::lib {

namespace {

// Keeps texts in a splay tree by handing the shared splay algorithm a strcmp comparison, negative
// when the searched key sorts before the cell's. The comparison holds only the pointer, so the key
// text must outlive the call. Lookups also move cells and may change the root.
auto byKey(const char* key) {
    return [key](const StrTreeCell* cell) { return std::strcmp(key, cell->key); };
}

}  // namespace

StrTreeCell* StrTreeCellAllocEmpty() {
    return SizeClassNew<StrTreeCell>();
}

void StrTreeCellFree(StrTreeCell* cell) {
    if (cell != nullptr) {
        std::free(cell->key);
        SizeClassDelete(cell);
    }
}

StrTreeCell* StrTreeInsert(StrTreeCell*& root, StrTreeCell* cell) {
    return splay::insert(root, cell, byKey(cell->key));
}

StrTreeCell* StrTreeStore(StrTreeCell*& root, const char* key, IntOrP val1, IntOrP val2) {
    StrTreeCell* cell = StrTreeCellAllocEmpty();
    cell->key = SecureStrdup(key);
    cell->val1 = val1;
    cell->val2 = val2;
    // An equal key keeps its old cell and values; the new cell and its key copy are released here.
    if (StrTreeInsert(root, cell) != nullptr) {
        StrTreeCellFree(cell);
        return nullptr;
    }
    return cell;
}

StrTreeCell* StrTreeFind(StrTreeCell*& root, const char* key) {
    return splay::find(root, byKey(key));
}

StrTreeCell* StrTreeExtractEntry(StrTreeCell*& root, const char* key) {
    return splay::extractEntry(root, byKey(key));
}

bool StrTreeDeleteEntry(StrTreeCell*& root, const char* key) {
    StrTreeCell* cell = StrTreeExtractEntry(root, key);
    if (cell == nullptr) {
        return false;
    }
    // Freed only after the search has ended, so `key` may be the cell's own text.
    StrTreeCellFree(cell);
    return true;
}

void StrTreeFree(StrTreeCell* root) {
    // The caller's root pointer dangles afterwards.
    splay::walk(root, [](StrTreeCell* cell) { StrTreeCellFree(cell); });
}

PStack* StrTreeTraverseInit(StrTreeCell* root) {
    return splay::traverseInit(root);
}

StrTreeCell* StrTreeTraverseNext(PStack* state) {
    // The stack holds cells still to be visited, so a find, insert or removal during the walk can
    // make it stale.
    return splay::traverseNext<StrTreeCell>(state);
}

}  // namespace termtool::lib
