// PStack: growth, release and sorting (the other operations are inline in the header).
#include "termtool/lib/pstack.h"

#include <cstdlib>

#include "termtool/lib/entry_block.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

// Manages the memory behind the inline stack operations: a record plus a separate block of
// entries, whose size is tracked in slots.
PStack* PStackNew() {
    PStack* stack = SizeClassNew<PStack>();
    stack->slots = kPStackDefaultSize;
    stack->depth = 0;
    stack->items = entryBlockAlloc<IntOrP>(stack->slots);
    return stack;
}

void PStackRelease(PStack* stack) {
    if (stack == nullptr) {
        return;
    }
    // The block is released by its slot count, so slots must still match the allocation.
    entryBlockFree(stack->items, stack->slots);
    SizeClassDelete(stack);
}

void PStackGrow(PStack* stack) {
    long new_slots = 2 * stack->slots;
    // Only the first depth entries hold data; slots is updated afterwards because the resize needs
    // the old size.
    stack->items = entryBlockResize(stack->items, stack->slots, new_slots, stack->depth, false);
    stack->slots = new_slots;
}

void PStackSort(PStack* stack, PStackCmpFun compare) {
    if (stack->depth > 1) {
        std::qsort(stack->items, static_cast<std::size_t>(stack->depth), sizeof(IntOrP), compare);
    }
}

}  // namespace termtool::lib
