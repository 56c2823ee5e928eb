// Evaluation records and their splay trees. Records of up to 31 entries come from the
// size-class free lists; larger ones from the system.
#include "termtool/clauses/evaluation.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "termtool/lib/memory.h"
#include "termtool/lib/pstack.h"

namespace termtool::clauses {

using namespace termtool::lib;

// EvalsAlloc reads this and then increments it, so on equal priority and heuristic a later record
// sorts after an earlier one. The scratch header of splayTree takes a date too, so the dates of
// successive records can have gaps; the order needs them distinct, not consecutive.
uint64_t EvaluationCounter = 0;

namespace {

size_t recordSize(int n) {
    // Evals itself declares one entry, so the size is counted from the start of `entries`, and n
    // below 1 still gets room for one. With 8-byte pointers and the usual alignment, n = 2 gives
    // 24 + 2 * 32 = 88 bytes.
    return offsetof(Evals, entries) + sizeof(EvalEntry) * (n < 1 ? 1 : n);
}

}  // namespace

Evals* EvalsAlloc(int n) {
    size_t size = recordSize(n);
    void* block = n <= 31 ? SizeClassAlloc(size) : SecureMalloc(size);
    std::memset(block, 0, size);
    auto* evals = static_cast<Evals*>(block);
    evals->eval_no = n;
    evals->date = EvaluationCounter++;
    return evals;
}

void EvalsFree(Evals* evals) {
    if (evals == nullptr) {
        return;
    }
    // eval_no selects both the allocator and the size class, so it must still hold the n given to
    // EvalsAlloc, and the limit of 31 must stay the same in both functions.
    if (evals->eval_no <= 31) {
        SizeClassFree(evals, recordSize(evals->eval_no));
    } else {
        std::free(evals);
    }
}

}  // namespace termtool::clauses

namespace termtool::clauses {

using namespace termtool::lib;

void EvalPrint(FILE* out, const Evals* evals, int i) {
    // Priority 5, heuristic value 1.5 and date 7 come out as "[  5:1.5000000000:7]".
    fprintf(out, "[%3ld:%.10f:%ld]", static_cast<long>(evals->entries[i].priority),
            static_cast<double>(evals->entries[i].heuristic), static_cast<long>(evals->date));
}

void EvalPrintComment(FILE* out, const Evals* evals, int i) {
    fputs("/*", out);
    EvalPrint(out, evals, i);
    fputs("*/", out);
}

void EvalListPrint(FILE* out, const Evals* evals) {
    for (int i = 0; i < evals->eval_no; i++) {
        EvalPrint(out, evals, i);
    }
}

void EvalListPrintComment(FILE* out, const Evals* evals) {
    fputs("/*", out);
    EvalListPrint(out, evals);
    fputs("*/", out);
}

// Priority is the first sort key of the trees. A record linked in a tree has to be extracted
// before this or EvalListChangePriority and inserted again afterwards, or searches may turn the
// wrong way at it.
void EvalListSetPriority(Evals* evals, int64_t p) {
    for (int i = 0; i < evals->eval_no; i++) {
        evals->entries[i].priority = p;
    }
}

void EvalListChangePriority(Evals* evals, int64_t d) {
    for (int i = 0; i < evals->eval_no; i++) {
        evals->entries[i].priority += d;
    }
}

int64_t EvalCompare(const Evals* a, const Evals* b, int i) {
    const EvalEntry& ea = a->entries[i];
    const EvalEntry& eb = b->entries[i];
    if (ea.priority != eb.priority) {
        return ea.priority - eb.priority;
    }
    // Tested before the heuristic values, so a key with the same priority and date matches its
    // record even if their heuristic values differ.
    if (a->date == b->date) {
        return 0;
    }
    if (ea.heuristic < eb.heuristic) {
        return -1;
    }
    if (ea.heuristic > eb.heuristic) {
        return 1;
    }
    // The unsigned difference wraps and the cast restores its sign: dates 7 and 9 give -2, so the
    // older record comes first.
    return static_cast<int64_t>(a->date - b->date);
}

bool EvalGreater(const Evals* a, const Evals* b, int i) {
    const EvalEntry& ea = a->entries[i];
    const EvalEntry& eb = b->entries[i];
    if (ea.priority != eb.priority) {
        return ea.priority > eb.priority;
    }
    if (a->date == b->date) {
        return false;
    }
    if (ea.heuristic == eb.heuristic) {
        return a->date > b->date;
    }
    return ea.heuristic > eb.heuristic;
}

namespace {

Evals*& leftOf(Evals* e, int i) {
    return e->entries[i].left;
}

Evals*& rightOf(Evals* e, int i) {
    return e->entries[i].right;
}

/// Whether `found` is the record `key` stands for in index i (same priority and date).
bool sameRecord(const Evals* found, const Evals* key, int i) {
    return found->entries[i].priority == key->entries[i].priority && found->date == key->date;
}

/// Top-down splay of the tree of index i around `key`: the new root is the key's record if it
/// is there, else the last record on the search path. The scratch header is a record of the
/// key's size.
Evals* splayTree(Evals* tree, const Evals* key, int i) {
    if (tree == nullptr) {
        return nullptr;
    }
    // Collects two side trees while the search descends: records below the key hang off the
    // header's right link, records above it off its left link. `left` and `right` are the nodes
    // where the next piece is attached.
    Evals* header = EvalsAlloc(key->eval_no);
    Evals* left = header;
    Evals* right = header;
    for (;;) {
        int64_t cmp = EvalCompare(key, tree, i);
        if (cmp < 0) {
            if (leftOf(tree, i) == nullptr) {
                break;
            }
            // Two steps in the same direction: rotate first, which shortens long paths. With the
            // chain 3, 2, 1 of left links and key 1, 2 is rotated above 3 and linked to the right
            // side tree, and 1 ends as the root with 2 and then 3 to its right.
            if (EvalCompare(key, leftOf(tree, i), i) < 0) {
                Evals* y = leftOf(tree, i);
                leftOf(tree, i) = rightOf(y, i);
                rightOf(y, i) = tree;
                tree = y;
                if (leftOf(tree, i) == nullptr) {
                    break;
                }
            }
            // The current node and its right subtree lie above the key. Its left link is stale
            // from here on, until the next link step or the final assembly overwrites it.
            leftOf(right, i) = tree;
            right = tree;
            tree = leftOf(tree, i);
        } else if (cmp > 0) {
            if (rightOf(tree, i) == nullptr) {
                break;
            }
            if (EvalCompare(key, rightOf(tree, i), i) > 0) {
                Evals* y = rightOf(tree, i);
                rightOf(tree, i) = leftOf(y, i);
                leftOf(y, i) = tree;
                tree = y;
                if (rightOf(tree, i) == nullptr) {
                    break;
                }
            }
            rightOf(left, i) = tree;
            left = tree;
            tree = rightOf(tree, i);
        } else {
            break;
        }
    }
    // The root's own subtrees must be handed to the side trees before the next two lines overwrite
    // its links. If nothing was linked on one side, this stores the subtree in the header and it
    // comes straight back.
    rightOf(left, i) = leftOf(tree, i);
    leftOf(right, i) = rightOf(tree, i);
    leftOf(tree, i) = rightOf(header, i);
    rightOf(tree, i) = leftOf(header, i);
    EvalsFree(header);
    return tree;
}

}  // namespace

Evals* EvalTreeInsert(EvalTree* root, Evals* evals, int i) {
    if (*root == nullptr) {
        leftOf(evals, i) = nullptr;
        rightOf(evals, i) = nullptr;
        *root = evals;
        return nullptr;
    }
    *root = splayTree(*root, evals, i);
    int64_t cmp = EvalCompare(evals, *root, i);
    // The equal record now sits at the root; the links of `evals` are left as they were, and it
    // stays with the caller.
    if (cmp == 0) {
        return *root;
    }
    // After the splay no record lies between the key and the root, so the tree splits at the root:
    // with records 2, 5, 8, key 4 and 5 at the root, 2 goes left of the new record and 5 keeps 8.
    if (cmp < 0) {
        leftOf(evals, i) = leftOf(*root, i);
        rightOf(evals, i) = *root;
        leftOf(*root, i) = nullptr;
    } else {
        rightOf(evals, i) = rightOf(*root, i);
        leftOf(evals, i) = *root;
        rightOf(*root, i) = nullptr;
    }
    *root = evals;
    return nullptr;
}

Evals* EvalTreeFind(EvalTree* root, Evals* evals, int i) {
    if (*root == nullptr) {
        return nullptr;
    }
    *root = splayTree(*root, evals, i);
    // A failed search still leaves the tree splayed around the last record visited, so even a
    // lookup changes the root and the links and must not run during a traversal.
    return sameRecord(*root, evals, i) ? *root : nullptr;
}

Evals* EvalTreeExtractEntry(EvalTree* root, Evals* evals, int i) {
    if (*root == nullptr) {
        return nullptr;
    }
    *root = splayTree(*root, evals, i);
    if (!sameRecord(*root, evals, i)) {
        return nullptr;
    }
    Evals* removed = *root;
    if (leftOf(removed, i) != nullptr) {
        // Everything in the left subtree sorts before the key, so this splay brings its largest
        // record to the top with an empty right link, where the right subtree can be attached.
        Evals* x = splayTree(leftOf(removed, i), evals, i);
        rightOf(x, i) = rightOf(removed, i);
        *root = x;
    } else {
        *root = rightOf(removed, i);
    }
    leftOf(removed, i) = nullptr;
    rightOf(removed, i) = nullptr;
    return removed;
}

// Frees the stored record, which is `evals` itself if that was the linked one. The record is also
// a node of the trees of its other indices, so it must be out of those first.
bool EvalTreeDeleteEntry(EvalTree* root, Evals* evals, int i) {
    Evals* removed = EvalTreeExtractEntry(root, evals, i);
    if (removed == nullptr) {
        return false;
    }
    EvalsFree(removed);
    return true;
}

Evals* EvalTreeFindSmallest(EvalTree root, int i) {
    if (root == nullptr) {
        return nullptr;
    }
    while (leftOf(root, i) != nullptr) {
        root = leftOf(root, i);
    }
    return root;
}

PStack* EvalTreeTraverseInit(EvalTree root, int i) {
    PStack* stack = PStackNew();
    for (Evals* e = root; e; e = leftOf(e, i)) {
        PStackPushP(stack, e);
    }
    return stack;
}

Evals* EvalTreeTraverseNext(PStack* stack, int i) {
    if (PStackIsEmpty(stack)) {
        return nullptr;
    }
    auto* next = static_cast<Evals*>(PStackPopP(stack));
    // The stack holds the records not yet returned whose left subtrees are finished or in
    // progress, the next one on top. With root 4, left child 2 and 3 to the right of 2, the stack
    // starts as 4, 2; popping 2 pushes 3, and then 3 and 4 follow.
    for (Evals* e = rightOf(next, i); e; e = leftOf(e, i)) {
        PStackPushP(stack, e);
    }
    return next;
}

void EvalTreePrintInOrder(FILE* out, EvalTree root, int i) {
    PStack* stack = EvalTreeTraverseInit(root, i);
    while (Evals* e = EvalTreeTraverseNext(stack, i)) {
        EvalListPrintComment(out, e);
        putc('\n', out);
    }
    PStackRelease(stack);
}

}  // namespace termtool::clauses
