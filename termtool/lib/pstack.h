// PStack: growable stack of 8-byte entries (pointers or longs), the library's work stack for
// every iterative walk. The array doubles when full; arrays up to 128 entries are recycled
// through the size classes, larger ones come from and go back to the system.
#pragma once

#include <cstddef>

namespace termtool::lib {

/// One 8-byte container entry: a pointer or a long, as the user decides.
union IntOrP {
    long i_val;
    void* p_val;
};

static_assert(sizeof(IntOrP) == 8, "container entries are 8 bytes");

/// Initial number of slots of a stack or queue.
inline constexpr long kPStackDefaultSize = 128;

/// Stack record. Invariant: 0 <= depth <= slots; items has `slots` entries.
struct PStack {
    long slots;     ///< number of entry slots
    long depth;     ///< number of entries (index of the next free slot)
    IntOrP* items;  ///< the entries, bottom first
};

/// Comparison of two entries (pointers to IntOrP) for PStackSort, as for qsort.
using PStackCmpFun = int (*)(const void*, const void*);

/// New empty stack with 128 slots.
PStack* PStackNew();

/// Releases the array and the record (not what the entries point to). Null is ignored.
void PStackRelease(PStack* stack);

/// Doubles the number of slots (called by PStackPush when full).
void PStackGrow(PStack* stack);

/// Pushes `entry`, doubling the array first when it is full.
inline void PStackPush(PStack* stack, IntOrP entry) {
    if (stack->depth == stack->slots) {
        PStackGrow(stack);
    }
    stack->items[stack->depth++] = entry;
}

inline void PStackPushP(PStack* stack, void* entry) {
    PStackPush(stack, IntOrP{.p_val = entry});
}

inline void PStackPushInt(PStack* stack, long entry) {
    PStackPush(stack, IntOrP{.i_val = entry});
}

/// Removes and returns the top entry; the stack must not be empty.
inline IntOrP PStackPop(PStack* stack) {
    return stack->items[--stack->depth];
}

inline void* PStackPopP(PStack* stack) {
    return PStackPop(stack).p_val;
}

inline long PStackPopInt(PStack* stack) {
    return PStackPop(stack).i_val;
}

/// The top entry; the stack must not be empty.
inline IntOrP PStackTop(const PStack* stack) {
    return stack->items[stack->depth - 1];
}

inline void* PStackTopP(const PStack* stack) {
    return PStackTop(stack).p_val;
}

inline long PStackTopInt(const PStack* stack) {
    return PStackTop(stack).i_val;
}

inline bool PStackIsEmpty(const PStack* stack) {
    return stack->depth == 0;
}

inline long PStackDepth(const PStack* stack) {
    return stack->depth;
}

/// Entry `i` (0 is the bottom); 0 <= i < depth.
inline IntOrP PStackAt(const PStack* stack, long i) {
    return stack->items[i];
}

inline void* PStackElementP(const PStack* stack, long i) {
    return stack->items[i].p_val;
}

inline long PStackElementInt(const PStack* stack, long i) {
    return stack->items[i].i_val;
}

/// Removes every entry (keeps the array).
inline void PStackClear(PStack* stack) {
    stack->depth = 0;
}

/// Drops the top entry; the stack must not be empty.
inline void PStackDiscard(PStack* stack) {
    stack->depth--;
}

/// Sorts the entries in place with qsort and `compare` (which receives IntOrP pointers).
void PStackSort(PStack* stack, PStackCmpFun compare);

}  // namespace termtool::lib
