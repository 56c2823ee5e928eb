// Integer containers: pair sequences and relations, natural sets and functions, integer
// sequences and sets, BinIntFunc, and the integer-keyed object collections.
#include "checker/base/int_containers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "checker/base/errors.h"

namespace checker::base {

// Implements growable arrays of plain integers, pairs and triples, several of them kept sorted so
// that lookups can bisect. IntArrayBase owns the storage and does growth, gap opening and removal;
// a sorted insert first runs Search, which yields the position or the insertion point, then grows,
// then opens the gap there. Failures go through ListError, which does not return, so the code
// after a check may rely on it. NatFunc adds a consistent flag that joins and counters consult,
// while the object collections supply keys and comparisons to MSortedCollection. EmptyNatFunc is
// constant-initialized, hence ready before dynamic initializers run.
constinit NatFunc EmptyNatFunc(AsNatSetTag{}, 0);

// ---------------------------------------------------------------------------------------------
// IntArrayBase

template <class Entry, int32_t kCap>
IntArrayBase<Entry, kCap>::IntArrayBase(const IntArrayBase& other)
    : MObject(other),
      items(CopiedArray(other.items, other.limit, other.count)),
      count(other.count),
      limit(other.limit) {}

// Zeroing count and limit together with items keeps the invariant "an array exactly when limit >
// 0" true for other, which can then be destroyed or filled again.
template <class Entry, int32_t kCap>
IntArrayBase<Entry, kCap>::IntArrayBase(IntArrayBase&& other) noexcept
    : items(std::exchange(other.items, nullptr)),
      count(std::exchange(other.count, 0)),
      limit(std::exchange(other.limit, 0)) {}

template <class Entry, int32_t kCap>
IntArrayBase<Entry, kCap>::~IntArrayBase() {
    delete[] items;
}

template <class Entry, int32_t kCap>
IntArrayBase<Entry, kCap>& IntArrayBase<Entry, kCap>::operator=(const IntArrayBase& other) {
    if (this != &other) {
        // The copy is made before the old array is released, so an exception from the allocation
        // leaves this container unchanged.
        Entry* fresh = CopiedArray(other.items, other.limit, other.count);
        delete[] items;
        items = fresh;
        count = other.count;
        limit = other.limit;
    }
    return *this;
}

template <class Entry, int32_t kCap>
IntArrayBase<Entry, kCap>& IntArrayBase<Entry, kCap>::operator=(IntArrayBase&& other) noexcept {
    if (this != &other) {
        delete[] items;
        items = std::exchange(other.items, nullptr);
        count = std::exchange(other.count, 0);
        limit = std::exchange(other.limit, 0);
    }
    return *this;
}

template <class Entry, int32_t kCap>
void IntArrayBase<Entry, kCap>::ListError(int32_t code) const {
    ListErrorExit(code);
}

template <class Entry, int32_t kCap>
void IntArrayBase<Entry, kCap>::SetLimit(int32_t n) {
    // Raising n to count first means a request never cuts off entries in use: with count 5,
    // SetLimit(0) trims the capacity to 5. Only an empty container gives up its array. A negative
    // n ends as count too.
    n = std::min(std::max(n, count), kCap);
    if (n == limit)
        return;
    ReallocArray(items, n, count);
    limit = n;
    QOV_DCHECK_INVARIANTS(IntArrayBase);
}

template <class Entry, int32_t kCap>
void IntArrayBase<Entry, kCap>::checkInvariants() const {
    QOV_INVARIANT(0 <= count && count <= limit && limit <= kCap);
    QOV_INVARIANT((limit > 0) == (items != nullptr));
}

// Growth runs through the virtual SetLimit and may move the array, so pointers and references into
// items do not survive this call; indexes do.
template <class Entry, int32_t kCap>
void IntArrayBase<Entry, kCap>::GrowIfFull() {
    if (!GrowWhenFull(count, limit, [this](int32_t n) { SetLimit(n); }))
        ListError(kListOverflow);
}

// Room is not tested here, so callers grow first. The entry comes by value and therefore stays
// intact when the array it was read from is moved or shifted. The ranges overlap, which is why
// memmove is used.
template <class Entry, int32_t kCap>
void IntArrayBase<Entry, kCap>::InsertAt(int32_t i, Entry e) {
    if (i < count)
        std::memmove(items + i + 1, items + i, sizeof(Entry) * (count - i));
    items[i] = e;
    ++count;
    QOV_DCHECK_INVARIANTS(IntArrayBase);
}

template <class Entry, int32_t kCap>
void IntArrayBase<Entry, kCap>::RemoveAt(int32_t i) {
    if (i < 0 || i >= count)
        ListError(kListIndexError);
    // With count already lowered, count - i is the number of entries behind the removed one:
    // removing index 2 of 5 lowers count to 4 and moves 2 entries down. The capacity stays as it
    // was.
    --count;
    if (i < count)
        std::memmove(items + i, items + i + 1, sizeof(Entry) * (count - i));
}

// The member bodies live in this source file and the header declares these instantiations extern.
// A further entry type or cap needs a line in both places.
template class IntArrayBase<IntPair, kMaxIntListSize>;
template class IntArrayBase<int32_t, kMaxIntListSize>;
template class IntArrayBase<IntTriple, kMaxBinIntFuncSize>;

// ---------------------------------------------------------------------------------------------
// IntPairSeq

IntPairSeq::IntPairSeq(int32_t aLimit) {
    // A virtual call in a constructor would not reach a derived override anyway; the qualified
    // name makes that plain. A negative aLimit gives capacity 0.
    IntPairSeq::SetLimit(aLimit);
}

// Does not grow and does not look at order. NatFunc::Join uses it after reserving the room, and
// feeds it entries in ascending key order.
void IntPairSeq::AppendRaw(IntPair pair) {
    if (count >= limit)
        ListError(kListOverflow);
    items[count++] = pair;
}

void IntPairSeq::Insert(IntPair pair) {
    GrowIfFull();
    items[count++] = pair;
}

void IntPairSeq::InsertPair(int32_t x, int32_t y) {
    Insert({x, y});
}

// ---------------------------------------------------------------------------------------------
// IntRel

void IntRel::Insert(IntPair pair) {
    int32_t pos;
    if (Search(pair.x, pair.y, pos))
        return;
    // pos is an index, so it stays valid when growing moves the array.
    GrowIfFull();
    InsertAt(pos, pair);
    QOV_DCHECK_INVARIANTS(IntRel);
}

void IntRel::checkInvariants() const {
    IntArrayBase::checkInvariants();
    for (int32_t i = 1; i < count; ++i)
        QOV_INVARIANT(CompareIntPair(items[i - 1].x, items[i - 1].y, items[i].x, items[i].y) < 0);
}

// Insert is virtual, so in a NatSet the final decision is by element alone. With (3, 5) stored,
// InsertPair(3, 7) finds no such pair, but NatSet::Insert then finds element 3 and, without
// duplicates, leaves 5 in place.
void IntRel::InsertPair(int32_t x, int32_t y) {
    if (!HasPair(x, y))
        Insert({x, y});
}

// Only the range of i is checked. The caller must choose a place that keeps the pairs ascending,
// since Search bisects and depends on that order.
void IntRel::AtInsert(int32_t i, IntPair pair) {
    if (i < 0 || i > count)
        ListError(kListIndexError);
    GrowIfFull();
    InsertAt(i, pair);
}

bool IntRel::Search(int32_t x, int32_t y, int32_t& pos) const {
    return Bisect(
        count, false, pos, [&](int32_t i) { return CompareIntPair(items[i].x, items[i].y, x, y); });
}

bool IntRel::HasPair(int32_t x, int32_t y) const {
    int32_t pos;
    return Search(x, y, pos);
}

int32_t IntRel::IndexOf(int32_t x, int32_t y) const {
    int32_t pos;
    return Search(x, y, pos) ? pos : -1;
}

// ---------------------------------------------------------------------------------------------
// NatSet

NatSet::NatSet(int32_t aLimit, int32_t aDelta) : IntRel(aLimit), delta(aDelta) {}

// Capacity 2 leaves room for one more element before the first growth.
NatSet NatSet::InitWithElem(int32_t x) {
    NatSet s(2, 4);
    s.InsertElem(x);
    return s;
}

bool NatSet::Search(int32_t x, int32_t& pos) const {
    return Bisect(count, duplicates, pos, [&](int32_t i) { return CompareInt(items[i].x, x); });
}

void NatSet::GrowByDelta() {
    if (!GrowWhenFull(count, limit, delta, [this](int32_t n) { SetLimit(n); }))
        ListError(kListOverflow);
}

void NatSet::InsertAtPos(int32_t pos, IntPair pair) {
    GrowByDelta();
    InsertAt(pos, pair);
    QOV_DCHECK_INVARIANTS(NatSet);
}

// Without duplicates a present element keeps its old value and the new pair is dropped. With
// duplicates the pair goes in front of its equals, because Search gives the first of them: adding
// 5 to 3, 5, 5 puts it at position 1.
void NatSet::Insert(IntPair pair) {
    int32_t pos;
    if (Search(pair.x, pos) && !duplicates)
        return;
    InsertAtPos(pos, pair);
}

void NatSet::checkInvariants() const {
    // Skips the IntRel check on purpose of order: that one demands strictly ascending pairs, which
    // repeated elements such as (5, 0), (5, 0) would not meet.
    IntArrayBase::checkInvariants();
    QOV_INVARIANT(delta >= 0);
    for (int32_t i = 1; i < count; ++i)
        QOV_INVARIANT(duplicates ? items[i - 1].x <= items[i].x : items[i - 1].x < items[i].x);
}

void NatSet::InsertElem(int32_t x) {
    Insert({x, 0});
}

// Removes a single occurrence, the first, when duplicates are allowed.
void NatSet::DeleteElem(int32_t x) {
    int32_t pos;
    if (Search(x, pos))
        AtDelete(pos);
}

bool NatSet::HasElem(int32_t x) const {
    int32_t pos;
    return Search(x, pos);
}

int32_t NatSet::IndexOf(int32_t x) const {
    int32_t pos;
    return Search(x, pos) ? pos : -1;
}

// Elements arrive through InsertElem, so the values in other are not carried over. The self test
// matters with duplicates set: each insertion would raise the count that the loop is running
// towards.
void NatSet::AddAll(const NatSet& other) {
    if (&other == this)
        return;
    for (int32_t i = 0; i < other.count; ++i)
        InsertElem(other.items[i].x);
}

void NatSet::RemoveAll(const NatSet& other) {
    // Deleting while walking the same array would skip entries: from 1, 2, 3 the loop would remove
    // 1, then see 3 at index 1, and leave 2 behind.
    if (&other == this) {
        DeleteAll();
        return;
    }
    for (int32_t i = 0; i < other.count; ++i)
        DeleteElem(other.items[i].x);
}

void NatSet::IntersectWith(const NatSet& other) {
    // Walking backwards means a removal shifts only entries that have already been tested.
    for (int32_t i = count - 1; i >= 0; --i)
        if (!other.HasElem(items[i].x))
            AtDelete(i);
}

bool NatSet::IsEqualTo(const NatSet& other) const {
    if (count != other.count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!(items[i] == other.items[i]))
            return false;
    return true;
}

// One pass over both sets, relying on both being ascending. For 2, 5 against 1, 2, 4, 5 with equal
// values, j passes 1, matches 2, passes 4 and matches 5. Stepping j past each match makes a
// repeated element need its own partner in other.
bool NatSet::IsSubsetOf(const NatSet& other) const {
    int32_t j = 0;
    for (int32_t i = 0; i < count; ++i) {
        while (j < other.count && other.items[j].x < items[i].x)
            ++j;
        if (j == other.count || !(other.items[j] == items[i]))
            return false;
        ++j;
    }
    return true;
}

// Walks the smaller set and bisects in the larger, which keeps the number of searches low. An
// empty set is disjoint with every set, itself included.
bool NatSet::IsDisjointWith(const NatSet& other) const {
    const NatSet& small = count <= other.count ? *this : other;
    const NatSet& large = count <= other.count ? other : *this;
    for (int32_t i = 0; i < small.count; ++i)
        if (large.HasElem(small.items[i].x))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// NatFunc

NatFunc::NatFunc(int32_t aLimit, int32_t aDelta) : NatSet(aLimit, aDelta) {}

// With consistent false, Assign, Up, Down and the joins leave the entries alone, while Insert and
// AddValues still store.
NatFunc::NatFunc(AsNatSetTag, int32_t aLimit, int32_t aDelta)
    : NatSet(aLimit, aDelta), consistent(false) {}

NatFunc NatFunc::InitMaxUnion(const NatFunc& f, const NatFunc& g) {
    // Each input has at most limit entries, so the result needs no growth unless the sum was cut
    // to the cap. The consistent flags of f and g are not consulted; an input emptied by
    // MarkInconsistent simply contributes no keys.
    NatFunc r(std::min(f.limit + g.limit, kMaxIntListSize), std::max(f.delta, g.delta));
    int32_t i = 0, j = 0;
    while (i < f.count && j < g.count) {
        const IntPair& a = f.items[i];
        const IntPair& b = g.items[j];
        if (a.x < b.x) {
            r.Insert(a);
            ++i;
        } else if (b.x < a.x) {
            r.Insert(b);
            ++j;
        } else {
            // For (4, 2) in f and (4, 7) in g the result gets (4, 7), and both indexes advance so
            // that the key is handled once.
            r.Insert({a.x, std::max(a.y, b.y)});
            ++i;
            ++j;
        }
    }
    for (; i < f.count; ++i)
        r.Insert(f.items[i]);
    for (; j < g.count; ++j)
        r.Insert(g.items[j]);
    return r;
}

// Assigning the value a key already has changes nothing, so the same fact may be recorded
// repeatedly. A different value discards the whole function, not just this key.
void NatFunc::Assign(int32_t key, int32_t value) {
    if (!consistent)
        return;
    int32_t pos;
    if (Search(key, pos)) {
        if (items[pos].y != value)
            MarkInconsistent();
        return;
    }
    InsertAtPos(pos, {key, value});
}

void NatFunc::Up(int32_t key) {
    if (!consistent)
        return;
    int32_t pos;
    if (Search(key, pos)) {
        ++items[pos].y;
    } else {
        InsertAtPos(pos, {key, 1});
    }
}

// Counterpart of Up: a key that Up created with 1 disappears after one Down, so a key counted this
// way is present exactly while its count is positive.
void NatFunc::Down(int32_t key) {
    if (!consistent)
        return;
    int32_t pos;
    if (!Search(key, pos))
        ListError(kListMissingKey);
    if (--items[pos].y == 0)
        AtDelete(pos);
}

// An inconsistent function that holds no entries has no present key, so asking it for a value ends
// the run.
int32_t NatFunc::Value(int32_t key) const {
    int32_t pos;
    if (!Search(key, pos))
        ListError(kListDuplicate);
    return items[pos].y;
}

void NatFunc::MarkInconsistent() {
    // count must be 0 before SetLimit(0), which never goes below count; in the other order the
    // array would stay allocated.
    count = 0;
    SetLimit(0);
    consistent = false;
}

int32_t NatFunc::SumOfValues() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += items[i].y;
    return sum;
}

// Works on a copy, so this function is untouched even when the join fails. Null also results when
// either function was inconsistent beforehand.
std::unique_ptr<NatFunc> NatFunc::JoinedWith(const NatFunc& g) const {
    auto r = std::make_unique<NatFunc>(*this);
    r->Join(g);
    if (!r->consistent)
        return nullptr;
    return r;
}

// Merges both ascending arrays into a fresh one in linear time. The room is reserved directly
// through SetLimit, so a growth step of 0 does not prevent the join, unlike in JoinWith.
void NatFunc::Join(const NatFunc& g) {
    if (!consistent)
        return;
    // Must come before the test for an empty g: an inconsistent function normally has no entries,
    // and would otherwise pass as an empty one and lose the conflict.
    if (!g.consistent) {
        MarkInconsistent();
        return;
    }
    if (g.count == 0 || &g == this)
        return;
    // The old array is detached and owned by this local from here on. Clearing the three fields
    // makes SetLimit allocate a new array instead of resizing the old one, which is still being
    // read; each exit below that returns has to delete it.
    IntPair* old = items;
    int32_t oldCount = count;
    items = nullptr;
    count = 0;
    limit = 0;
    SetLimit(oldCount + g.count);
    int32_t i = 0, j = 0;
    while (i < oldCount && j < g.count) {
        const IntPair a = old[i];
        const IntPair b = g.items[j];
        if (a.x < b.x) {
            AppendRaw(a);
            ++i;
        } else if (b.x < a.x) {
            AppendRaw(b);
            ++j;
        } else if (a.y == b.y) {
            AppendRaw(a);
            ++i;
            ++j;
        } else {
            // MarkInconsistent frees only the partly merged array now in items, so the detached
            // one is deleted separately.
            delete[] old;
            MarkInconsistent();
            return;
        }
    }
    for (; i < oldCount; ++i)
        AppendRaw(old[i]);
    for (; j < g.count; ++j)
        AppendRaw(g.items[j]);
    // Trims the capacity to count. Joining 3 keys with 4 of which 2 are common reserves 7 entries,
    // fills 5 and ends with capacity 5.
    SetLimit(0);
    delete[] old;
}

// Inserts in place, with a search per key and growth by delta, so with delta 0 the new keys must
// fit in the existing capacity. Pairs inserted before a conflict is met are discarded along with
// the rest.
void NatFunc::JoinWith(const NatFunc& g) {
    if (!consistent)
        return;
    if (!g.consistent) {
        MarkInconsistent();
        return;
    }
    if (&g == this)
        return;
    for (int32_t j = 0; j < g.count; ++j) {
        int32_t pos;
        if (Search(g.items[j].x, pos)) {
            if (items[pos].y != g.items[j].y) {
                MarkInconsistent();
                return;
            }
        } else {
            InsertAtPos(pos, g.items[j]);
        }
    }
}

// Count decides first, so a function with the single pair (9, 9) comes before one holding (1, 1),
// (2, 1). Since entries are sorted by key, 0 means the same pairs.
int NatFunc::CompareWith(const NatFunc& g) const {
    if (int c = CompareInt(count, g.count))
        return c;
    for (int32_t i = 0; i < count; ++i) {
        if (int c = CompareInt(items[i].x, g.items[i].x))
            return c;
        if (int c = CompareInt(items[i].y, g.items[i].y))
            return c;
    }
    return 0;
}

bool NatFunc::IsSubFunctionOf(const NatFunc& g) const {
    // Keys are distinct, so a function with more keys than g must have one that g lacks.
    if (count > g.count)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t pos;
        if (!g.Search(items[i].x, pos) || g.items[pos].y != items[i].y)
            return false;
    }
    return true;
}

// Keys found only in this function do not matter: (1, 3), (2, 1) majorizes (1, 2), but not (1, 4).
bool NatFunc::Majorizes(const NatFunc& g) const {
    if (count < g.count)
        return false;
    for (int32_t j = 0; j < g.count; ++j) {
        int32_t pos;
        if (!Search(g.items[j].x, pos) || items[pos].y < g.items[j].y)
            return false;
    }
    return true;
}

int NatFunc::CompareInclusion(const NatFunc& g) const {
    // Equal functions meet this test, so they give -1, not 0. A result of 0 means that neither
    // inclusion holds.
    if (count <= g.count && IsSubFunctionOf(g))
        return -1;
    if (count > g.count && g.IsSubFunctionOf(*this))
        return 1;
    return 0;
}

// Entries stay even if their sum is 0, unlike in Down.
void NatFunc::AddValues(const NatFunc& g) {
    if (&g == this) {
        for (int32_t i = 0; i < count; ++i)
            items[i].y *= 2;
        return;
    }
    for (int32_t j = 0; j < g.count; ++j) {
        int32_t pos;
        if (Search(g.items[j].x, pos)) {
            items[pos].y += g.items[j].y;
        } else {
            InsertAtPos(pos, g.items[j]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// NatSeq

void NatSeq::InsertElem(int32_t value) {
    // The new key is the current count, which places the value at the end as long as keys equal
    // positions. Value and IndexOfValue rely on that equality, so entries should be removed only
    // from the end.
    Insert({count, value});
}

int32_t NatSeq::Value(int32_t i) const {
    return i >= 0 && i < count ? items[i].y : 0;
}

int32_t NatSeq::IndexOfValue(int32_t value) const {
    for (int32_t i = count - 1; i >= 0; --i)
        if (items[i].y == value)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// IntSequence

IntSequence::IntSequence(int32_t aLimit) {
    IntSequence::SetLimit(aLimit);
}

// A sequence that is already empty keeps whatever capacity it has reserved; only one with entries
// releases its array.
void IntSequence::Clear() {
    if (count == 0)
        return;
    count = 0;
    SetLimit(0);
}

int32_t IntSequence::Insert(int32_t v) {
    GrowIfFull();
    items[count] = v;
    return count++;
}

// Insert is virtual, so on an IntSet this forms a union: values already present are not repeated.
void IntSequence::AppendAll(const IntSequence& other) {
    int32_t n = other.count;  // fixed first, so that appending a sequence to itself ends
    for (int32_t i = 0; i < n; ++i)
        Insert(other.items[i]);
}

int32_t IntSequence::IndexOf(int32_t v) const {
    for (int32_t i = count - 1; i >= 0; --i)
        if (items[i] == v)
            return i;
    return -1;
}

void IntSequence::AtDelete(int32_t i) {
    RemoveAt(i);
}

int32_t IntSequence::Value(int32_t i) const {
    if (i < 0 || i >= count)
        ListError(kListIndexError);
    return items[i];
}

void IntSequence::AtInsert(int32_t i, int32_t v) {
    if (i < 0 || i > count)
        ListError(kListIndexError);
    GrowIfFull();
    InsertAt(i, v);
}

// IntSet inherits this method unchanged; there the caller must pick a value that keeps the
// integers strictly ascending.
void IntSequence::AtPut(int32_t i, int32_t v) {
    if (i < 0 || i >= count)
        ListError(kListIndexError);
    items[i] = v;
}

// ---------------------------------------------------------------------------------------------
// IntSet

int32_t IntSet::Insert(int32_t v) {
    int32_t pos;
    if (!Search(v, pos)) {
        GrowIfFull();
        InsertAt(pos, v);
    }
    QOV_DCHECK_INVARIANTS(IntSet);
    return pos;
}

void IntSet::checkInvariants() const {
    IntArrayBase::checkInvariants();
    for (int32_t i = 1; i < count; ++i)
        QOV_INVARIANT(items[i - 1] < items[i]);
}

int32_t IntSet::IndexOf(int32_t v) const {
    int32_t pos;
    return Search(v, pos) ? pos : -1;
}

// A position chosen by the caller could break the ascending order that Search needs, so values
// enter through Insert.
void IntSet::AtInsert(int32_t, int32_t) {
    ListError(kListSortedRefused);
}

int32_t IntSet::DeleteElem(int32_t v) {
    int32_t pos;
    if (!Search(v, pos))
        return -1;
    AtDelete(pos);
    return pos;
}

bool IntSet::Search(int32_t v, int32_t& pos) const {
    return Bisect(count, false, pos, [&](int32_t i) { return CompareInt(items[i], v); });
}

bool IntSet::HasElem(int32_t v) const {
    int32_t pos;
    return Search(v, pos);
}

bool IntSet::IsEqualTo(const IntSet& s) const {
    if (count != s.count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (items[i] != s.items[i])
            return false;
    return true;
}

// Advances through both ascending arrays once: 2, 6 against 2, 4, 5 matches 2, then runs off the
// end looking for 6 and gives false.
bool IntSet::IsSubsetOf(const IntSet& s) const {
    int32_t j = 0;
    for (int32_t i = 0; i < count; ++i) {
        while (j < s.count && s.items[j] < items[i])
            ++j;
        if (j == s.count || s.items[j] != items[i])
            return false;
        ++j;
    }
    return true;
}

bool IntSet::IsSupersetOf(const IntSet& s) const {
    return s.IsSubsetOf(*this);
}

bool IntSet::IsDisjointWith(const IntSet& s) const {
    const IntSet& small = count <= s.count ? *this : s;
    const IntSet& large = count <= s.count ? s : *this;
    for (int32_t i = 0; i < small.count; ++i)
        if (large.HasElem(small.items[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// BinIntFunc

BinIntFunc::BinIntFunc(int32_t aLimit) {
    BinIntFunc::SetLimit(aLimit);
}

bool BinIntFunc::Search(int32_t x, int32_t y, int32_t& pos) const {
    return Bisect(
        count, false, pos, [&](int32_t i) { return CompareIntPair(items[i].x, items[i].y, x, y); });
}

// A present key keeps its stored value without an error; Assign is the method that detects a
// differing one.
void BinIntFunc::Insert(IntTriple t) {
    int32_t pos;
    if (Search(t.x, t.y, pos))
        return;
    GrowIfFull();
    InsertAt(pos, t);
    QOV_DCHECK_INVARIANTS(BinIntFunc);
}

void BinIntFunc::checkInvariants() const {
    IntArrayBase::checkInvariants();
    for (int32_t i = 1; i < count; ++i)
        QOV_INVARIANT(CompareIntPair(items[i - 1].x, items[i - 1].y, items[i].x, items[i].y) < 0);
}

bool BinIntFunc::HasKey(int32_t x, int32_t y) const {
    int32_t pos;
    return Search(x, y, pos);
}

// A conflicting value ends the run here, whereas NatFunc::Assign turns inconsistent and carries
// on.
void BinIntFunc::Assign(int32_t x, int32_t y, int32_t value) {
    int32_t pos;
    if (Search(x, y, pos)) {
        if (items[pos].value != value)
            ListError(kListDuplicate);
        return;
    }
    Insert({x, y, value});
}

void BinIntFunc::Up(int32_t x, int32_t y) {
    int32_t pos;
    if (Search(x, y, pos)) {
        ++items[pos].value;
    } else {
        Insert({x, y, 1});
    }
}

void BinIntFunc::Down(int32_t x, int32_t y) {
    int32_t pos;
    if (!Search(x, y, pos))
        ListError(kListMissingKey);
    // Removal at 0 mirrors Up, which inserts an absent key with 1.
    if (--items[pos].value == 0)
        AtDelete(pos);
}

int32_t BinIntFunc::Value(int32_t x, int32_t y) const {
    int32_t pos;
    if (!Search(x, y, pos))
        ListError(kListDuplicate);
    return items[pos].value;
}

void BinIntFunc::AddValues(const BinIntFunc& other) {
    if (&other == this) {
        for (int32_t i = 0; i < count; ++i)
            items[i].value *= 2;
        return;
    }
    for (int32_t j = 0; j < other.count; ++j) {
        // The reference stays valid while this function grows, because the self case has returned
        // above and other has its own array.
        const IntTriple& t = other.items[j];
        int32_t pos;
        if (Search(t.x, t.y, pos)) {
            items[pos].value += t.value;
        } else {
            Assign(t.x, t.y, t.value);
        }
    }
}

int32_t BinIntFunc::Sum() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += items[i].value;
    return sum;
}

int32_t BinIntFunc::IndexOf(int32_t x, int32_t y) const {
    int32_t pos;
    return Search(x, y, pos) ? pos : -1;
}

// ---------------------------------------------------------------------------------------------

void QuickSortInts(int32_t* a, int32_t l, int32_t r) {
    // Both bounds are inclusive. The pivot is passed as a value, not a position, so swapping
    // entries during partitioning does not change what they are compared with.
    QuickSortPositions(
        l,
        r,
        [a](int32_t i) { return a[i]; },
        [a](int32_t i, int32_t pivot) { return CompareInt(a[i], pivot); },
        [a](int32_t i, int32_t j) { std::swap(a[i], a[j]); });
}

// ---------------------------------------------------------------------------------------------
// TIntKeyCollection and IntPairKeyCollection

std::unique_ptr<MObject> TIntKeyCollection::CopyObject() const {
    auto c = std::make_unique<TIntKeyCollection>(*this);
    // Sets the growth step explicitly, so the copy grows as this collection does whatever the base
    // copy leaves in delta.
    c->delta = delta;
    return c;
}

// Points into the item itself, so the key is usable only while the item lives. Compare casts it
// back to int32_t*, and the integer overload of Search passes the same kind of pointer.
void* TIntKeyCollection::KeyOf(MObject* item) const {
    return &static_cast<TIntItem*>(item)->value;
}

int TIntKeyCollection::Compare(void* k1, void* k2) const {
    return CompareInt(*static_cast<int32_t*>(k1), *static_cast<int32_t*>(k2));
}

std::unique_ptr<MObject> IntPairKeyCollection::CopyObject() const {
    auto c = std::make_unique<IntPairKeyCollection>(*this);
    c->delta = delta;
    return c;
}

// Keys here are whole items, handed over as MObject pointers. The cast back from void* must name
// MObject first, matching the cast in ObjectOf, before going down to IntPairItem.
int IntPairKeyCollection::Compare(void* k1, void* k2) const {
    auto* a = static_cast<IntPairItem*>(static_cast<MObject*>(k1));
    auto* b = static_cast<IntPairItem*>(static_cast<MObject*>(k2));
    return CompareIntPair(a->x, a->y, b->x, b->y);
}

IntPairItem* IntPairKeyCollection::ObjectOf(int32_t x, int32_t y) const {
    // A temporary item serves as the search key, since Compare reads x and y from items rather
    // than from bare integers.
    IntPairItem key(x, y);
    int32_t pos;
    if (!Search(static_cast<MObject*>(&key), pos))
        return nullptr;
    return static_cast<IntPairItem*>(items[pos]);
}

// A linear scan. Items are sorted by x, then y, so the first hit has the smallest y: among (2, 7),
// (3, 1), (3, 4), asking for 3 gives (3, 1).
IntPairItem* IntPairKeyCollection::FirstWithX(int32_t x) const {
    for (int32_t i = 0; i < count; ++i) {
        auto* p = static_cast<IntPairItem*>(items[i]);
        if (p->x == x)
            return p;
    }
    return nullptr;
}

}  // namespace checker::base
