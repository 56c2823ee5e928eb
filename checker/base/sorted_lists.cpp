// Sorted lists and collections, string copies and the string collections.
#include "checker/base/sorted_lists.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "checker/base/errors.h"

namespace checker::base {

// ---------------------------------------------------------------------------------------------
// String copies

PStrCopy NewStrCopy(std::string_view s) {
    // The empty string gets no block at all, so readers of a string copy must be ready for null;
    // StrCopyText is.
    if (s.empty())
        return nullptr;
    // The length has to fit in the one leading byte, so longer text is cut: 300 characters give a
    // 256-byte block with length byte 255, and "abc" gives 4 bytes. There is no terminating zero,
    // so the text must be read through its length.
    size_t n = std::min<size_t>(s.size(), 255);
    auto* p = new unsigned char[n + 1];
    p[0] = static_cast<unsigned char>(n);
    std::memcpy(p + 1, s.data(), n);
    return p;
}

void DisposeStrCopy(PStrCopy p) {
    delete[] p;
}

std::string_view StrCopyText(const unsigned char* p) {
    if (!p)
        return {};
    return {reinterpret_cast<const char*>(p + 1), p[0]};
}

// The casts are unchecked: both pointers must be non-null and point to MStrObj, which limits what
// a list using this compare function may hold.
int CompareStrObj(MObject* a, MObject* b) {
    return CompareStrings(static_cast<MStrObj*>(a)->str, static_cast<MStrObj*>(b)->str);
}

// ---------------------------------------------------------------------------------------------
// MSortedList

MSortedList::MSortedList(int32_t aLimit) : MList(0) {
    // The base starts with no room and the limit is set here, because a virtual call made inside
    // the base constructor would not reach this class and would leave the index array unallocated.
    MSortedList::SetLimit(aLimit);
}

MSortedList::MSortedList(int32_t aLimit, CompareProc aCompare) : MList(0), compare(aCompare) {
    MSortedList::SetLimit(aLimit);
}

MSortedList::MSortedList(const MSortedList& other) : MList(other), compare(other.compare) {
    ReallocIndex(limit);
    // The index holds positions, not pointers, so it can be copied as it is and the copy needs no
    // sorting.
    if (count > 0)
        std::memcpy(index, other.index, sizeof(int32_t) * count);
}

// Clearing other.index leaves its destructor nothing to release; the array now belongs to this
// list.
MSortedList::MSortedList(MSortedList&& other) noexcept
    : MList(std::move(static_cast<MList&>(other))),
      index(std::exchange(other.index, nullptr)),
      compare(other.compare) {}

MSortedList::~MSortedList() {
    delete[] index;
}

MSortedList MSortedList::MoveInit(MList&& list) {
    MSortedList s(0);
    s.MoveFrom(list);
    return s;
}

MSortedList MSortedList::CopyInit(const MList& list) {
    MSortedList s(list.limit);
    for (int32_t i = 0; i < list.count; ++i) {
        MObject* p = list.items[i];
        // With no compare function Insert just appends, so a null entry stays null and the
        // positions match those of the source.
        s.Insert(p ? p->CopyObject() : nullptr);
    }
    return s;
}

std::unique_ptr<MObject> MSortedList::CopyObject() const {
    return std::make_unique<MSortedList>(*this);
}

void MSortedList::ReallocIndex(int32_t n) {
    ReallocArray(index, n, std::min(count, n));
}

void MSortedList::SetLimit(int32_t n) {
    // The limit never drops below count, so no item is cut off: with 10 items held, asking for 4
    // gives 10.
    n = std::min(std::max(n, count), kMaxListSize);
    if (n == limit)
        return;
    // Both arrays are resized together, since each slot of items needs a matching slot in index.
    ReallocIndex(n);
    ReallocItems(n, count);
}

void MSortedList::Insert(std::unique_ptr<MObject>&& item) {
    if (!compare) {
        if (!GrowWhenFull(count, limit, [this](int32_t n) { SetLimit(n); }))
            ListError(kListOverflow);
        // The item is released from its owner after room has been made, so the caller still owns
        // it while growth can fail.
        items[count] = item.release();
        index[count] = count;
        ++count;
        QOV_DCHECK_INVARIANTS(MSortedList);
        return;
    }
    int32_t pos;
    if (Search(item.get(), pos))
        return;
    AtInsert(pos, std::move(item));
}

void MSortedList::checkInvariants() const {
    MList::checkInvariants();
    CheckSortIndex(items, index, count, compare);
}

// pos is a place in the sorted order, not in items, and the order is not checked here, so it
// should come from Search. With items {B, D} and index {0, 1}, inserting A at 0 gives items {B, D,
// A} and index {2, 0, 1}: the index shifts while the items stay put.
void MSortedList::AtInsert(int32_t pos, std::unique_ptr<MObject>&& item) {
    if (pos < 0 || pos > count)
        ListError(kListIndexError);
    if (!GrowWhenFull(count, limit, [this](int32_t n) { SetLimit(n); }))
        ListError(kListOverflow);
    if (pos < count)
        std::memmove(index + pos + 1, index + pos, sizeof(int32_t) * (count - pos));
    items[count] = item.release();
    index[pos] = count;
    ++count;
    QOV_DCHECK_INVARIANTS(MSortedList);
}

bool MSortedList::Search(MObject* key, int32_t& pos) const {
    if (compare)
        return Bisect(count, false, pos, [&](int32_t i) { return compare(items[index[i]], key); });
    // A plain list is searched by pointer identity. Its index is the identity, so pos serves
    // equally as sorted and as insertion position, and callers can read index[pos] in both modes.
    pos = count;
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == key) {
            pos = i;
            return true;
        }
    return false;
}

bool MSortedList::Find(MObject* item, int32_t& i) const {
    i = count;
    int32_t pos;
    if (!Search(item, pos))
        return false;
    // index may be read at pos after a hit only; after a miss pos can equal count, one past the
    // valid entries.
    i = index[pos];
    return true;
}

int32_t MSortedList::IndexOf(MObject* item) const {
    if (!compare)
        ListError(kListSortedRefused);
    int32_t pos;
    return Search(item, pos) ? index[pos] : -1;
}

void MSortedList::FreeFrom(int32_t n) {
    if (n < 0)
        ListError(kListIndexError);
    if (n >= count)
        return;
    FreeIndexedFrom(index, n);
    QOV_DCHECK_INVARIANTS(MSortedList);
}

// The old index describes items this list no longer holds, so it is dropped rather than resized.
// Nulling it keeps ReallocIndex off the released block, and Sort then fills the new array, as the
// identity when compare is null.
void MSortedList::MoveFrom(MList& other) {
    MList::MoveFrom(other);
    delete[] index;
    index = nullptr;
    ReallocIndex(limit);
    Sort(compare);
}

void MSortedList::Pack() {
    int32_t old = count;
    MList::Pack();
    // If nothing was removed, the positions are unchanged and the index still holds. Otherwise
    // later items have moved down: {A, null, B} becomes {A, B}, and an index entry 2 would point
    // past the end.
    if (count == old)
        return;
    if (compare) {
        Sort(compare);
    } else {
        for (int32_t i = 0; i < count; ++i)
            index[i] = i;
    }
}

// Only the index is permuted; the items keep their insertion order. Items {C, A, B} give index {1,
// 2, 0}. Passing null turns the list into a plain one with an identity index.
void MSortedList::Sort(CompareProc aCompare) {
    compare = aCompare;
    for (int32_t i = 0; i < count; ++i)
        index[i] = i;
    if (compare && count > 1)
        QuickSortIndex(0, count - 1);
    QOV_DCHECK_INVARIANTS(MSortedList);
}

void MSortedList::QuickSortIndex(int32_t l, int32_t r) {
    QuickSortPositions(
        l,
        r,
        [this](int32_t i) { return items[index[i]]; },
        [this](int32_t i, MObject* pivot) { return compare(items[index[i]], pivot); },
        [this](int32_t i, int32_t j) { std::swap(index[i], index[j]); });
}

// ---------------------------------------------------------------------------------------------
// MSortedStrList

int32_t MSortedStrList::IndexOfStr(const std::string& s) const {
    if (!compare)
        ListError(kListSortedRefused);
    // A temporary object serves as the key because the compare function takes two MStrObj; it is
    // never stored.
    MStrObj key(s);
    int32_t pos;
    return Search(&key, pos) ? index[pos] : -1;
}

MStrObj* MSortedStrList::ItemOfStr(const std::string& s) const {
    int32_t i = IndexOfStr(s);
    // The object found stays in the list; the caller gets a plain pointer to it.
    return i < 0 ? nullptr : static_cast<MStrObj*>(items[i]);
}

// ---------------------------------------------------------------------------------------------
// MSortedCollection

MSortedCollection::MSortedCollection(int32_t aLimit, int32_t aDelta)
    : MCollection(aLimit, aDelta) {}

MSortedCollection::MSortedCollection(int32_t aLimit, int32_t aDelta, CompareProc aCompare)
    : MCollection(aLimit, aDelta), compare(aCompare) {}

MSortedCollection::MSortedCollection(const MSortedCollection& other)
    : MCollection(other), duplicates(other.duplicates), compare(other.compare) {}

MSortedCollection::MSortedCollection(MSortedCollection&& other) noexcept
    : MCollection(std::move(static_cast<MCollection&>(other))),
      duplicates(other.duplicates),
      compare(other.compare) {}

std::unique_ptr<MObject> MSortedCollection::CopyObject() const {
    auto c = std::make_unique<MSortedCollection>(*this);
    // The copy constructor sets its own growth step, so the step of this collection is carried
    // over separately.
    c->delta = delta;
    return c;
}

// The casts hold only while KeyOf returns the item itself. A derived type whose KeyOf gives
// another kind of key must override Compare as well.
int MSortedCollection::Compare(void* k1, void* k2) const {
    if (!compare)
        Abstract();
    return compare(static_cast<MObject*>(k1), static_cast<MObject*>(k2));
}

void* MSortedCollection::KeyOf(MObject* item) const {
    return item;
}

bool MSortedCollection::Search(void* key, int32_t& pos) const {
    return Bisect(count, duplicates, pos, [&](int32_t i) { return Compare(KeyOf(items[i]), key); });
}

int32_t MSortedCollection::IndexOf(MObject* item) const {
    void* key = KeyOf(item);
    int32_t pos;
    if (!Search(key, pos))
        return -1;
    // Search gives the first equal item. With keys {2, 5, 5, 5, 7} and the third 5 wanted, the
    // walk goes from position 1 to 3.
    if (duplicates) {
        // Walk the run of equal items for this very item; it is not in the collection when
        // the run ends first.
        while (pos < count && items[pos] != item) {
            if (Compare(KeyOf(items[pos]), key) != 0)
                return -1;
            ++pos;
        }
    }
    return pos < count ? pos : -1;
}

void MSortedCollection::Insert(std::unique_ptr<MObject>&& item) {
    int32_t pos;
    // Search stands first in the condition because it sets pos, which is needed even when
    // duplicates are allowed. With them on, a new 5 put into {2, 5, 7} lands at position 1, before
    // the old one.
    if (!Search(KeyOf(item.get()), pos) || duplicates)
        AtInsert(pos, std::move(item));
    QOV_DCHECK_INVARIANTS(MSortedCollection);
}

void MSortedCollection::checkInvariants() const {
    MCollection::checkInvariants();
    for (int32_t i = 1; i < count; ++i) {
        int c = Compare(KeyOf(items[i - 1]), KeyOf(items[i]));
        QOV_INVARIANT(duplicates ? c <= 0 : c < 0);
    }
}

void MSortedCollection::InsertOrFree(std::unique_ptr<MObject>&& item) {
    int32_t pos;
    if (!Search(KeyOf(item.get()), pos) || duplicates) {
        AtInsert(pos, std::move(item));
    } else {
        // Disposal goes through the virtual FreeItem, so a derived type whose items are not real
        // objects can release them its own way.
        FreeItem(item.release());
    }
    QOV_DCHECK_INVARIANTS(MSortedCollection);
}

// ---------------------------------------------------------------------------------------------
// MStringCollection and StringColl

MStringCollection::MStringCollection(const MStringCollection& other)
    : MSortedCollection(other.limit, other.delta, other.compare) {
    duplicates = other.duplicates;
    for (int32_t i = 0; i < other.count; ++i)
        StoreAt(count, AsItem(NewStrCopy(StrCopyText(other.StrAt(i)))));
}

// The blocks must go here: once the base destructor runs, the FreeItem override is out of reach.
// Counting down to 0 leaves the base no items to handle.
MStringCollection::~MStringCollection() {
    while (count > 0) {
        --count;
        DisposeStrCopy(reinterpret_cast<PStrCopy>(items[count]));
    }
}

std::unique_ptr<MObject> MStringCollection::CopyObject() const {
    return std::make_unique<MStringCollection>(*this);
}

int MStringCollection::Compare(void* k1, void* k2) const {
    return CompareStrings(StrCopyText(static_cast<unsigned char*>(k1)),
                          StrCopyText(static_cast<unsigned char*>(k2)));
}

// The pointer is a string copy in disguise, so it must never be deleted as an MObject.
void MStringCollection::FreeItem(MObject* item) {
    DisposeStrCopy(reinterpret_cast<PStrCopy>(item));
}

void MStringCollection::InsertStr(std::string_view s) {
    // A string copy is no heap object of its own: it is stored or released here directly.
    PStrCopy p = NewStrCopy(s);
    int32_t pos;
    // For an empty s the key is null, which Compare reads as empty text, so the empty string is
    // sorted and stored like the others.
    if (!Search(p, pos) || duplicates) {
        StoreAt(pos, AsItem(p));
    } else {
        DisposeStrCopy(p);
    }
    QOV_DCHECK_INVARIANTS(MSortedCollection);
}

bool MStringCollection::SearchStr(std::string_view s, int32_t& pos) const {
    // Building the key as a string copy cuts it to 255 characters, just as the stored texts were,
    // so an overlong string still finds its stored form.
    PStrCopy key = NewStrCopy(s);
    bool found = Search(key, pos);
    DisposeStrCopy(key);
    return found;
}

StringColl::StringColl(const StringColl& other) : MCollection(other.limit, other.delta) {
    for (int32_t i = 0; i < other.count; ++i)
        StoreAt(count, AsItem(NewStrCopy(StrCopyText(other.StrAt(i)))));
}

// As in MStringCollection, the blocks are released before the base destructor could treat them as
// objects.
StringColl::~StringColl() {
    while (count > 0) {
        --count;
        DisposeStrCopy(reinterpret_cast<PStrCopy>(items[count]));
    }
}

std::unique_ptr<MObject> StringColl::CopyObject() const {
    return std::make_unique<StringColl>(*this);
}

void StringColl::FreeItem(MObject* item) {
    DisposeStrCopy(reinterpret_cast<PStrCopy>(item));
}

}  // namespace checker::base
