// PQueue: creation, release and growth of the ring (the other operations are inline).
#include "termtool/lib/pqueue.h"

#include <cstring>

#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

std::size_t bytesOf(long slots) {
    return static_cast<std::size_t>(slots) * sizeof(IntOrP);
}

}  // namespace

PQueue* PQueueNew() {
    PQueue* queue = SizeClassNew<PQueue>();
    queue->slots = kPStackDefaultSize;
    queue->in_pos = 0;
    queue->out_pos = 0;
    queue->items = static_cast<IntOrP*>(SizeClassAlloc(bytesOf(queue->slots)));
    return queue;
}

void PQueueRelease(PQueue* queue) {
    if (queue == nullptr) {
        return;
    }
    SizeClassFree(queue->items, bytesOf(queue->slots));
    SizeClassDelete(queue);
}

void PQueueGrow(PQueue* queue) {
    long old_slots = queue->slots;
    long new_slots = 2 * old_slots;
    auto* items = static_cast<IntOrP*>(SizeClassAlloc(bytesOf(new_slots)));
    // Slots before in_pos keep their positions; the rest moves up by old_slots, so the ring
    // order from out_pos round to in_pos is unchanged.
    std::memcpy(items, queue->items, bytesOf(queue->in_pos));
    std::memcpy(items + queue->in_pos + old_slots,
                queue->items + queue->in_pos,
                bytesOf(old_slots - queue->in_pos));
    queue->out_pos += old_slots;
    SizeClassFree(queue->items, bytesOf(old_slots));
    queue->items = items;
    queue->slots = new_slots;
}

}  // namespace termtool::lib
