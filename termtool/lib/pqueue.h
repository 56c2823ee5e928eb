// PQueue: growable ring-buffer queue of 8-byte entries; taken from the front it is first in,
// first out, from the back last in, first out. The ring doubles as soon as it is full.
#pragma once

#include "termtool/lib/pstack.h"

namespace termtool::lib {

/// Queue record. Empty when in_pos == out_pos; it never stays full.
struct PQueue {
    long slots;     ///< number of slots
    long in_pos;    ///< slot where the next entry is stored
    long out_pos;   ///< slot of the oldest entry
    IntOrP* items;  ///< the ring
};

/// New empty queue with 128 slots.
PQueue* PQueueNew();

/// Releases the ring and the record (not what the entries point to). Null is ignored.
void PQueueRelease(PQueue* queue);

/// Doubles the ring when it is full (in_pos == out_pos right after a store), keeping the
/// order of the entries from out_pos round to in_pos.
void PQueueGrow(PQueue* queue);

/// Stores `entry` at the back; grows when the ring became full.
inline void PQueueStore(PQueue* queue, IntOrP entry) {
    queue->items[queue->in_pos] = entry;
    queue->in_pos = (queue->in_pos + 1) % queue->slots;
    if (queue->in_pos == queue->out_pos) {
        PQueueGrow(queue);
    }
}

inline void PQueueStoreP(PQueue* queue, void* entry) {
    PQueueStore(queue, IntOrP{.p_val = entry});
}

inline void PQueueStoreInt(PQueue* queue, long entry) {
    PQueueStore(queue, IntOrP{.i_val = entry});
}

inline bool PQueueIsEmpty(const PQueue* queue) {
    return queue->in_pos == queue->out_pos;
}

/// Number of entries.
inline long PQueueCardinality(const PQueue* queue) {
    return (queue->in_pos - queue->out_pos + queue->slots) % queue->slots;
}

/// Removes and returns the oldest entry; the queue must not be empty.
inline IntOrP PQueueTakeFirst(PQueue* queue) {
    IntOrP entry = queue->items[queue->out_pos];
    queue->out_pos = (queue->out_pos + 1) % queue->slots;
    return entry;
}

inline void* PQueueTakeFirstP(PQueue* queue) {
    return PQueueTakeFirst(queue).p_val;
}

inline long PQueueTakeFirstInt(PQueue* queue) {
    return PQueueTakeFirst(queue).i_val;
}

/// Removes and returns the newest entry; the queue must not be empty.
inline IntOrP PQueueTakeLast(PQueue* queue) {
    queue->in_pos = queue->in_pos == 0 ? queue->slots - 1 : queue->in_pos - 1;
    return queue->items[queue->in_pos];
}

inline void* PQueueTakeLastP(PQueue* queue) {
    return PQueueTakeLast(queue).p_val;
}

inline long PQueueTakeLastInt(PQueue* queue) {
    return PQueueTakeLast(queue).i_val;
}

}  // namespace termtool::lib
