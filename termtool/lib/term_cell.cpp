// Term cells: allocation through the size classes and the property walks, which use an explicit
// stack of (cell, remaining follow count) pairs so that no term depth can exhaust the C stack.
#include "termtool/lib/term_cell.h"

#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"

namespace termtool::lib {

// A cell and its argument slots share one size-class block, slots first, so the arity alone gives
// the block's start and size, and release depends on it being unchanged. Blanking completes the
// fields that the bare allocator leaves unset, after which the Skolem constructor fills the slots.
// Freeing walks the plain arguments, while the property operations go through bindings before they
// act on a cell.
TermCell** TermArgArrayAlloc(long arity) {
    if (arity == 0) {
        return nullptr;
    }
    return static_cast<TermCell**>(
        SizeClassAlloc(static_cast<std::size_t>(TermArgArraySize(arity))));
}

void TermArgArrayFree(TermCell** args, long arity) {
    if (args != nullptr) {
        SizeClassFree(args, static_cast<std::size_t>(TermArgArraySize(arity)));
    }
}

namespace {

// Makes a cell from TermTopAllocBare blank: no properties, binding, tree links or rewrite link,
// entry number 0 and weight 1.
TermCell* blankCell(TermCell* cell) {
    // Code, arity and argument pointer stay as the bare allocator set them. The argument slots are
    // still undefined here, so no walk may run over the cell until the caller has filled them.
    cell->properties = TermNoProps;
    cell->binding = nullptr;
    cell->entry_no = 0;
    cell->weight = 1;
    cell->rw_target = nullptr;
    cell->rw_demod = nullptr;
    cell->left = nullptr;
    cell->right = nullptr;
    return cell;
}

}  // namespace

TermCell* TermDefaultCellAlloc() {
    return blankCell(TermTopAllocBare(0, 0));
}

TermCell* TermConstCellAlloc(long code) {
    TermCell* cell = TermDefaultCellAlloc();
    cell->f_code = code;
    // Replaces the blank weight of 1, which a cell from TermTopAlloc with arity 0 would keep.
    cell->weight = 2;
    return cell;
}

TermCell* TermTopAlloc(long code, long arity) {
    return blankCell(TermTopAllocBare(code, arity));
}

void TermTopFree(TermCell* cell) {
    // Without arguments `args` is null and the cell itself starts the block.
    if (cell->arity == 0) {
        SizeClassFree(cell, sizeof(TermCell));
        return;
    }
    QOV_DCHECK(reinterpret_cast<TermCell*>(cell->args + cell->arity) == cell);
    // The block starts at the slots, not at the cell: with arity 2 on LP64 the cell lies 16 bytes
    // in, and 96 bytes go back.
    SizeClassFree(cell->args, TermTopBlockSize(cell->arity));
}

void TermFree(TermCell* term) {
    if (TermIsVar(term)) {
        return;
    }
    std::vector<TermCell*> stack{term};
    while (!stack.empty()) {
        TermCell* t = stack.back();
        stack.pop_back();
        // The arguments must be read before the cell is freed, since the slots lie in the same
        // block. A non-variable subterm reachable twice would be freed twice, so the term must be
        // a proper tree above its variables.
        for (long i = 0; i < t->arity; ++i) {
            if (!TermIsVar(t->args[i])) {
                stack.push_back(t->args[i]);
            }
        }
        TermTopFree(t);
    }
}

TermCell* TermAllocNewSkolem(Signature* sig, PStack* vars, int predicate) {
    long arity = PStackDepth(vars);
    // The new symbol's arity is the stack depth; an empty stack gives a constant, and the loop
    // below does nothing.
    long code = predicate ? SigGetNewPredicateCode(sig, static_cast<int>(arity))
                          : SigGetNewSkolemCode(sig, static_cast<int>(arity));
    TermCell* cell = TermTopAlloc(code, arity);
    for (long i = 0; i < arity; ++i) {
        cell->args[i] = static_cast<TermCell*>(PStackElementP(vars, i));
    }
    return cell;
}

namespace {

struct FollowItem {
    TermCell* cell;
    long follow;
};

enum class WalkAct { kSet, kDel, kSearch };

// The common walk of the six property operations. With `vars_only` only variable cells are
// acted on (or tested); the others are walked through.
int propertyWalk(TermCell* term, long follow, TermProperties bits, WalkAct act, bool vars_only) {
    std::vector<FollowItem> stack{{term, follow}};
    while (!stack.empty()) {
        FollowItem item = stack.back();
        stack.pop_back();
        // TermDeref lowers `item.follow` in place, so the arguments inherit what is left on this
        // path, and siblings don't use up each other's count. With follow 1, X bound to f(Y) and Y
        // bound to a, the walk acts on f(Y) and then on Y itself, not on a.
        TermCell* t = TermDeref(item.cell, item.follow);
        if (!vars_only || TermIsVar(t)) {
            switch (act) {
                case WalkAct::kSet:
                    TermCellSetProp(t, bits);
                    break;
                case WalkAct::kDel:
                    TermCellDelProp(t, bits);
                    break;
                case WalkAct::kSearch:
                    // All of `bits` must be on the same cell; the first such cell ends the walk.
                    if (TermCellQueryProp(t, bits)) {
                        return 1;
                    }
                    break;
            }
        }
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back({t->args[i], item.follow});
        }
    }
    return 0;
}

}  // namespace

void TermSetProp(TermCell* term, long follow, TermProperties bits) {
    propertyWalk(term, follow, bits, WalkAct::kSet, false);
}

void TermDelProp(TermCell* term, long follow, TermProperties bits) {
    propertyWalk(term, follow, bits, WalkAct::kDel, false);
}

int TermSearchProp(TermCell* term, long follow, TermProperties bits) {
    return propertyWalk(term, follow, bits, WalkAct::kSearch, false);
}

void TermVarSetProp(TermCell* term, long follow, TermProperties bits) {
    // A bound variable whose binding is followed is passed over: with follow -1 only unbound
    // variables are marked, with 0 bound ones are too.
    propertyWalk(term, follow, bits, WalkAct::kSet, true);
}

void TermVarDelProp(TermCell* term, long follow, TermProperties bits) {
    propertyWalk(term, follow, bits, WalkAct::kDel, true);
}

int TermVarSearchProp(TermCell* term, long follow, TermProperties bits) {
    return propertyWalk(term, follow, bits, WalkAct::kSearch, true);
}

}  // namespace termtool::lib
