// Pointer lists, owning collections and extension lists.
#include "checker/base/mobjects.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "checker/base/compare.h"
#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"

namespace checker::base {

// Implements lists of object pointers: a plain list, a collection that shifts items on insert and
// delete, a list with a pending tail, and a sorted form of that last one. They share one array
// with a count of used slots and a limit of allocated ones; the destructors delete what is still
// held, FreeFrom disposes of items and DeleteAll only forgets them. In the extension lists new
// items wait behind count until they are accepted or freed, and the sorted list adds an index
// array while the items stay in arrival order. Failed checks end in RunError, and the code after
// them counts on that call not returning.
void ListErrorExit(int32_t code) {
    RunError(212 - code);
}

void Abstract() {
    RunError(211);
}

std::unique_ptr<MObject> MObject::CopyObject() const {
    // A derived class without its own CopyObject would be cut down to its MObject part here, so
    // the exact type is checked first.
    if (typeid(*this) != typeid(MObject))
        Abstract();
    return std::unique_ptr<MObject>(new MObject(*this));
}

// ---------------------------------------------------------------------------------------------
// MList

MList::MList(int32_t aLimit) {
    MList::SetLimit(aLimit);
}

MList::MList(MList&& other) noexcept : items(other.items), count(other.count), limit(other.limit) {
    other.items = nullptr;
    other.count = 0;
    other.limit = 0;
}

MList::MList(const MList& other) : MObject(other) {
    MList::SetLimit(other.limit);
    for (int32_t i = 0; i < other.count; ++i) {
        MObject* p = other.items[i];
        // Items are copied through their own CopyObject, and null entries stay null so that
        // positions match those in other.
        MList::Insert(p ? p->CopyObject() : nullptr);
    }
}

MList::~MList() {
    DeleteItemsFrom(0);
    delete[] items;
}

std::unique_ptr<MObject> MList::CopyObject() const {
    return std::make_unique<MList>(*this);
}

void MList::ListError(int32_t code) const {
    ListErrorExit(code);
}

// The first used slots must survive the move to the new array. An extension list passes more than
// count here, to keep its pending items too.
void MList::ReallocItems(int32_t n, int32_t used) {
    ReallocArray(items, n, used);
    limit = n;
}

void MList::DeleteItemsFrom(int32_t n) {
    while (count > n) {
        --count;
        delete items[count];
    }
}

// Frees the items in slots n and up and drops their entries from a sort index, keeping the order
// of the rest. With four items, index 2 0 3 1 and n = 2, the entries 0 and 1 remain. The caller
// must ensure 0 <= n <= count.
void MList::FreeIndexedFrom(int32_t* index, int32_t n) {
    int32_t old = count;
    // The count drops and each slot is cleared before its item is freed, so a destructor that
    // looks at the list does not meet a freed entry.
    count = n;
    for (int32_t i = old - 1; i >= n; --i) {
        MObject* p = items[i];
        items[i] = nullptr;
        FreeItem(p);
    }
    int32_t k = 0;
    for (int32_t i = 0; i < old; ++i)
        if (index[i] < n)
            index[k++] = index[i];
    // An intact index holds each slot number once, so exactly n entries must be left.
    if (k != n)
        ListError(kListSortedRefused);
}

void MList::SetLimit(int32_t n) {
    // The limit cannot fall below count or rise above kMaxListSize. With 5 items, SetLimit(0)
    // shrinks the array to 5 slots.
    n = std::min(std::max(n, count), kMaxListSize);
    if (n != limit)
        ReallocItems(n, count);
}

void MList::Insert(std::unique_ptr<MObject>&& item) {
    if (!GrowWhenFull(count, limit, [this](int32_t n) { SetLimit(n); }))
        ListError(kListOverflow);
    // Ownership is released only after room is certain; until then item still holds the object.
    items[count++] = item.release();
    QOV_DCHECK_INVARIANTS(MList);
}

// Puts the item in slot i itself, with no shifting. An i beyond count leaves a gap filled with
// nulls: with count 2 and i = 5, slots 2 to 4 become null and count becomes 6.
void MList::AtInsert(int32_t i, std::unique_ptr<MObject>&& item) {
    if (i < 0)
        ListError(kListIndexError);
    if (i >= kMaxListSize)
        ListError(kListOverflow);
    if (i >= limit) {
        int32_t n = limit + GrowthStep(limit);
        while (n <= i)
            n += GrowthStep(n);
        // SetLimit may cut n down to kMaxListSize, which still leaves room for slot i because
        // larger positions were refused above.
        SetLimit(n);
    }
    for (int32_t k = count; k < i; ++k)
        items[k] = nullptr;
    items[i] = item.release();
    if (i + 1 > count)
        count = i + 1;
    QOV_DCHECK_INVARIANTS(MList);
}

void MList::AppendCopies(const MList& other) {
    for (int32_t i = 0; i < other.count; ++i) {
        MObject* p = other.items[i];
        Insert(p ? p->CopyObject() : nullptr);
    }
}

MObject* MList::GetItem(int32_t i) const {
    return At(i);
}

MObject* MList::At(int32_t i) const {
    if (i < 0 || i >= count)
        ListError(kListIndexError);
    return items[i];
}

// On an empty list this asks for position -1 and so ends in the index error.
MObject* MList::Last() const {
    return At(count - 1);
}

// Distinct entries that all lie in 0..n-1 make the index a permutation of the slots. Neighbours
// may compare equal, and without a compare procedure the order is not checked.
void CheckSortIndex(MObject* const* items, const int32_t* index, int32_t n, CompareProc compare) {
    QOV_INVARIANT(n == 0 || index != nullptr);
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int32_t i = 0; i < n; ++i) {
        int32_t k = index[i];
        QOV_INVARIANT(0 <= k && k < n && !seen[static_cast<size_t>(k)]);
        seen[static_cast<size_t>(k)] = true;
        if (compare && i > 0)
            QOV_INVARIANT(compare(items[index[i - 1]], items[k]) <= 0);
    }
}

void MList::checkInvariants() const {
    QOV_INVARIANT(0 <= count && count <= limit && limit <= kMaxListSize);
    QOV_INVARIANT((limit > 0) == (items != nullptr));
}

// Compares pointers, not contents, and gives the first match or -1. A null argument finds the
// first empty entry.
int32_t MList::IndexOf(MObject* item) const {
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == item)
            return i;
    return -1;
}

// Forgets the items without freeing them and keeps the array, so another owner must already have
// them.
void MList::DeleteAll() {
    count = 0;
}

void MList::FreeItem(MObject* item) {
    delete item;
}

void MList::FreeAll() {
    FreeFrom(0);
}

void MList::FreeFrom(int32_t n) {
    if (n < 0)
        ListError(kListIndexError);
    while (count > n) {
        // The count goes down before the item is disposed of, so that a destructor that looks
        // at the list never meets a dangling entry.
        --count;
        FreeItem(items[count]);
    }
    QOV_DCHECK_INVARIANTS(MList);
}

// Closes up null entries in place and keeps the order: a, null, b becomes a, b with count 2.
void MList::Pack() {
    int32_t k = 0;
    for (int32_t i = 0; i < count; ++i)
        if (items[i])
            items[k++] = items[i];
    count = k;
}

void MList::AppendAll(MList& other) {
    if (&other == this)
        ListError(kListIndexError);
    SetLimit(count + other.count);
    // Each item moves from other, which forgets it below, to this list.
    for (int32_t i = 0; i < other.count; ++i)
        Insert(std::unique_ptr<MObject>(other.items[i]));
    other.DeleteAll();
    // With count now 0, this can shrink the limit to 0; called before DeleteAll it would keep the
    // occupied slots.
    other.SetLimit(0);
    QOV_DCHECK_INVARIANTS(MList);
}

void MList::MoveFrom(MList& other) {
    if (&other == this)
        return;
    // The receiving list is empty without an array; anything it still held is released rather
    // than lost.
    DeleteItemsFrom(0);
    delete[] items;
    items = other.items;
    count = other.count;
    limit = other.limit;
    other.items = nullptr;
    other.count = 0;
    other.limit = 0;
}

void MList::AppendShallowCopies(const MList& other) {
    for (int32_t i = 0; i < other.count; ++i) {
        MObject* p = other.items[i];
        Insert(p ? p->CopyObject() : nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// MCollection

MCollection::MCollection(int32_t aLimit, int32_t aDelta) : MList(aLimit), delta(aDelta) {}

// Only the MList part of other is moved from, so reading its delta afterwards is fine.
MCollection::MCollection(MCollection&& other) noexcept
    : MList(std::move(static_cast<MList&>(other))), delta(other.delta) {}

MCollection::MCollection(const MCollection& other) : MList(other), delta(2) {}

MCollection::~MCollection() = default;

MCollection MCollection::MoveInitList(MList&& other) {
    MCollection c(RawTag{}, 2);
    c.MoveFrom(other);
    return c;
}

// Both lists hold the same pointers afterwards and ~MList deletes whatever a list still holds, so
// one of them must forget the items before it is destroyed.
MCollection MCollection::InitWithItemsOf(const MCollection& other) {
    MCollection c(other.limit, other.delta);
    // The pointers are shared with other, as the contract says; they are stored directly.
    for (int32_t i = 0; i < other.count; ++i)
        c.StoreAt(c.count, other.items[i]);
    return c;
}

MCollection MCollection::InitWithItem(std::unique_ptr<MObject>&& item, int32_t aDelta) {
    MCollection c(2, aDelta);
    c.Insert(std::move(item));
    return c;
}

std::unique_ptr<MObject> MCollection::CopyObject() const {
    auto c = std::make_unique<MCollection>(*this);
    // The copy constructor sets delta to 2, so the real value is put back here.
    c->delta = delta;
    return c;
}

void MCollection::Insert(std::unique_ptr<MObject>&& item) {
    AtInsert(count, std::move(item));
}

void MCollection::AtInsert(int32_t i, std::unique_ptr<MObject>&& item) {
    StoreAt(i, item.release());
}

// Inserts before position i, where i == count appends. With count 3 and i = 1, two pointers move
// up to slots 2 and 3 before the new one is stored.
void MCollection::StoreAt(int32_t i, MObject* item) {
    if (i < 0 || i > count)
        ListError(kListIndexError);
    if (!GrowWhenFull(count, limit, delta, [this](int32_t n) { SetLimit(n); }))
        ListError(kListOverflow);
    if (i < count)
        std::memmove(items + i + 1, items + i, sizeof(MObject*) * (count - i));
    items[i] = item;
    ++count;
    QOV_DCHECK_INVARIANTS(MCollection);
}

void MCollection::checkInvariants() const {
    MList::checkInvariants();
    QOV_INVARIANT(delta >= 0);
}

// Runs from the end, because AtDelete moves later items down and a forward loop would step over
// the one that slides into slot i.
void MCollection::Pack() {
    for (int32_t i = count - 1; i >= 0; --i)
        if (!items[i])
            AtDelete(i);
}

// SetLimit raises the 0 to count, so this gives back just the unused slots.
void MCollection::Trim() {
    SetLimit(0);
}

void MCollection::AtDelete(int32_t i) {
    if (i < 0 || i >= count)
        ListError(kListIndexError);
    --count;
    if (i < count)
        std::memmove(items + i, items + i + 1, sizeof(MObject*) * (count - i));
    QOV_DCHECK_INVARIANTS(MCollection);
}

void MCollection::AtFree(int32_t i) {
    // The pointer is fetched first, since after AtDelete slot i holds the next item or lies past
    // the end.
    MObject* item = At(i);
    AtDelete(i);
    FreeItem(item);
}

void MCollection::AtPut(int32_t i, MObject* item) {
    if (i < 0 || i >= count)
        ListError(kListIndexError);
    items[i] = item;
}

void MCollection::Delete(MObject* item) {
    // An item not in the list gives -1, which AtDelete refuses, so DeleteAndFree does not reach
    // FreeItem for it.
    AtDelete(IndexOf(item));
}

void MCollection::DeleteAndFree(MObject* item) {
    Delete(item);
    FreeItem(item);
}

// ---------------------------------------------------------------------------------------------
// MExtList

MExtList::MExtList(int32_t aLimit) : MList(0) {
    MExtList::SetLimit(aLimit);
}

MExtList::MExtList(const MExtList& other) : MList(0) {
    (void)other;
    ListError(kListExtRefused);
}

MExtList::~MExtList() {
    // The base destructor deletes only the slots below count, so the pending items must be freed
    // here.
    FreeExt();
}

std::unique_ptr<MObject> MExtList::CopyObject() const {
    ListError(kListExtRefused);
    return nullptr;
}

void MExtList::Insert(std::unique_ptr<MObject>&& item) {
    // Slot count holds the first pending item, which a plain insert would overwrite.
    if (extCount != 0)
        ListError(kListExtRefused);
    MList::Insert(std::move(item));
}

void MExtList::DeleteAll() {
    // Pending items are located relative to count. With count 3 and 2 pending they sit in slots 3
    // and 4, and setting count to 0 would make the list look for them in slots 0 and 1.
    if (extCount != 0)
        ListError(kListExtRefused);
    MList::DeleteAll();
}

void MExtList::FreeAll() {
    if (extCount != 0)
        ListError(kListExtRefused);
    MList::FreeAll();
}

void MExtList::FreeFrom(int32_t n) {
    if (extCount != 0)
        ListError(kListExtRefused);
    MList::FreeFrom(n);
}

void MExtList::Pack() {
    if (extCount != 0)
        ListError(kListExtRefused);
    MList::Pack();
}

void MExtList::SetLimit(int32_t n) {
    int32_t used = count + extCount;
    n = std::min(std::max(n, used), kMaxListSize);
    if (n != limit)
        ReallocItems(n, used);
}

// Hands out the current count, which FreeFrom can later take to drop everything accepted since.
void MExtList::Mark(int32_t& n) {
    n = count;
}

// Stores the item behind the accepted ones without changing count, so At and IndexOf do not see it
// yet.
void MExtList::InsertExt(std::unique_ptr<MObject>&& item) {
    if (!GrowWhenFull(count + extCount, limit, [this](int32_t n) { SetLimit(n); }))
        ListError(kListOverflow);
    items[count + extCount] = item.release();
    ++extCount;
    QOV_DCHECK_INVARIANTS(MExtList);
}

void MExtList::checkInvariants() const {
    QOV_INVARIANT(0 <= count && 0 <= extCount && count + extCount <= limit);
    QOV_INVARIANT(limit <= kMaxListSize && (limit > 0) == (items != nullptr));
}

void MExtList::AcceptOne() {
    if (extCount <= 0)
        ListError(kListExtRefused);
    // No pointer moves: the oldest pending item already sits in slot count, and the boundary
    // passes over it.
    ++count;
    --extCount;
}

void MExtList::AcceptAll() {
    count += extCount;
    extCount = 0;
}

void MExtList::FreeExt() {
    while (extCount > 0) {
        --extCount;
        MObject* p = items[count + extCount];
        items[count + extCount] = nullptr;
        FreeItem(p);
    }
}

// ---------------------------------------------------------------------------------------------
// MSortedExtList

MSortedExtList::MSortedExtList(int32_t aLimit, CompareProc aCompare)
    : MExtList(0), compare(aCompare) {
    MSortedExtList::SetLimit(aLimit);
}

MSortedExtList::~MSortedExtList() {
    delete[] index;
}

void MSortedExtList::SetLimit(int32_t n) {
    int32_t used = count + extCount;
    n = std::min(std::max(n, used), kMaxListSize);
    if (n == limit)
        return;
    // Pending items have no index entry yet, so count entries are kept here while the item array
    // keeps the pending ones as well.
    ReallocArray(index, n, count);
    ReallocItems(n, used);
}

void MSortedExtList::Insert(std::unique_ptr<MObject>&& item) {
    // AcceptOne takes the oldest pending item, which is the new one only if none was waiting.
    if (extCount != 0)
        ListError(kListExtRefused);
    InsertExt(std::move(item));
    AcceptOne();
}

bool MSortedExtList::Search(MObject* key, int32_t& pos) const {
    if (!compare)
        ListError(kListExtRefused);
    return Bisect(count, true, pos, [&](int32_t i) { return compare(items[index[i]], key); });
}

// Moves pos past the last equal item. For sorted keys 3 5 5 8 and key 5, a search result of 1
// becomes 3.
bool MSortedExtList::SearchEnd(MObject* key, int32_t& pos) const {
    bool found = Search(key, pos);
    if (found)
        while (pos < count && compare(items[index[pos]], key) == 0)
            ++pos;
    return found;
}

bool MSortedExtList::SearchRange(MObject* key, int32_t& first, int32_t& last) const {
    if (!Search(key, first)) {
        // Leaves an empty range, so last - first + 1 is 0. For keys 3 5 5 8, key 5 gives first 1
        // and last 2.
        last = first - 1;
        return false;
    }
    last = first;
    while (last + 1 < count && compare(items[index[last + 1]], key) == 0)
        ++last;
    return true;
}

// Here i is a place in sort order, whereas At counts in arrival order.
MObject* MSortedExtList::AtIndex(int32_t i) const {
    if (i < 0 || i >= count)
        ListError(kListExtRefused);
    return items[index[i]];
}

void MSortedExtList::AcceptOne() {
    if (extCount <= 0)
        ListError(kListExtRefused);
    int32_t pos;
    // The search runs before count grows, so it does not see the new item, and equal items keep
    // their arrival order. With keys 3 and 8 in slots 0 and 1 and a new 5 in slot 2, pos is 1 and
    // the index becomes 0 2 1.
    SearchEnd(items[count], pos);
    if (pos < count)
        std::memmove(index + pos + 1, index + pos, sizeof(int32_t) * (count - pos));
    index[pos] = count;
    ++count;
    --extCount;
    QOV_DCHECK_INVARIANTS(MSortedExtList);
}

void MSortedExtList::checkInvariants() const {
    MExtList::checkInvariants();
    CheckSortIndex(items, index, count, compare);
}

void MSortedExtList::AcceptAll() {
    // Items go in one at a time because each needs its own place in the index.
    while (extCount > 0)
        AcceptOne();
}

void MSortedExtList::Pack() {
    // Closing gaps would renumber the slots that the index refers to.
    ListError(kListExtRefused);
}

void MSortedExtList::FreeFrom(int32_t n) {
    if (extCount != 0)
        ListError(kListExtRefused);
    if (n >= count)
        return;
    if (n < 0)
        ListError(kListIndexError);
    // The cut is by arrival order, so the freed items may come from anywhere in the sort order.
    FreeIndexedFrom(index, n);
    QOV_DCHECK_INVARIANTS(MSortedExtList);
}

}  // namespace checker::base
