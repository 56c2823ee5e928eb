// PStack: growth, release and sorting (the other operations are inline in the header).
#include "termtool/lib/pstack.h"

#include <cstdlib>
#include <cstring>

#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

std::size_t bytesOf(long slots) {
    return static_cast<std::size_t>(slots) * sizeof(IntOrP);
}

}  // namespace

PStack* PStackNew() {
    PStack* stack = SizeClassNew<PStack>();
    stack->slots = kPStackDefaultSize;
    stack->depth = 0;
    stack->items = static_cast<IntOrP*>(SizeClassAlloc(bytesOf(stack->slots)));
    return stack;
}

void PStackRelease(PStack* stack) {
    if (stack == nullptr) {
        return;
    }
    SizeClassFree(stack->items, bytesOf(stack->slots));
    SizeClassDelete(stack);
}

void PStackGrow(PStack* stack) {
    long new_slots = 2 * stack->slots;
    auto* items = static_cast<IntOrP*>(SizeClassAlloc(bytesOf(new_slots)));
    std::memcpy(items, stack->items, bytesOf(stack->depth));
    SizeClassFree(stack->items, bytesOf(stack->slots));
    stack->items = items;
    stack->slots = new_slots;
}

void PStackSort(PStack* stack, PStackCmpFun compare) {
    if (stack->depth > 1) {
        std::qsort(stack->items, static_cast<std::size_t>(stack->depth), sizeof(IntOrP), compare);
    }
}

}  // namespace termtool::lib
