// PQueue: creation, release and growth of the ring (the other operations are inline).
#include "termtool/lib/pqueue.h"

#include <cstring>

#include "termtool/lib/entry_block.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

PQueue* PQueueNew() {
    PQueue* queue = SizeClassNew<PQueue>();
    queue->slots = kPStackDefaultSize;
    queue->in_pos = 0;
    queue->out_pos = 0;
    queue->items = entryBlockAlloc<IntOrP>(queue->slots);
    return queue;
}

void PQueueRelease(PQueue* queue) {
    if (queue == nullptr) {
        return;
    }
    entryBlockFree(queue->items, queue->slots);
    SizeClassDelete(queue);
}

void PQueueGrow(PQueue* queue) {
    long old_slots = queue->slots;
    long new_slots = 2 * old_slots;
    // Slots before in_pos keep their positions; the rest moves up by old_slots, so the ring
    // order from out_pos round to in_pos is unchanged.
    IntOrP* items = entryBlockAlloc<IntOrP>(new_slots);
    std::memcpy(items, queue->items, entryBlockBytes<IntOrP>(queue->in_pos));
    std::memcpy(items + queue->in_pos + old_slots,
                queue->items + queue->in_pos,
                entryBlockBytes<IntOrP>(old_slots - queue->in_pos));
    queue->out_pos += old_slots;
    entryBlockFree(queue->items, old_slots);
    queue->items = items;
    queue->slots = new_slots;
}

}  // namespace termtool::lib
