// Rings: the intrusive doubly linked lists, closed by a sentinel record, that clause sets and
// formula sets keep their members in. A member type has `pred`, `succ` and `set` links; the
// set types add their own counts around these operations.
#pragma once

namespace termtool::clauses::ring {

/// Makes `anchor` the sentinel of an empty ring.
template <class Item>
void init(Item* anchor) {
    anchor->succ = anchor;
    anchor->pred = anchor;
}

/// Whether the ring of `anchor` has no member.
template <class Item>
bool empty(const Item* anchor) {
    return anchor->succ == anchor;
}

/// Links `item` (outside every ring) after the last member of `set`, whose sentinel is
/// set->anchor, and makes `set` its owner.
template <class Set, class Item>
void linkLast(Set* set, Item* item) {
    Item* last = set->anchor->pred;
    item->pred = last;
    item->succ = set->anchor;
    last->succ = item;
    set->anchor->pred = item;
    item->set = set;
}

/// Unlinks `item` from its ring and clears its links and owner.
template <class Item>
void unlink(Item* item) {
    item->pred->succ = item->succ;
    item->succ->pred = item->pred;
    item->set = nullptr;
    item->pred = nullptr;
    item->succ = nullptr;
}

/// Extracts every member of `from` with `extract_first` (none when empty) and appends it to
/// `to` with `insert`, in order; returns how many moved.
template <class Set, class ExtractFirst, class Insert>
long moveAll(Set* to, Set* from, ExtractFirst extract_first, Insert insert) {
    long moved = 0;
    while (auto* item = extract_first(from)) {
        insert(to, item);
        moved++;
    }
    return moved;
}

}  // namespace termtool::clauses::ring
