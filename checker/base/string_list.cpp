// MStringList: strings with attached objects, optionally kept sorted.
#include "checker/base/string_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "checker/base/compare.h"
#include "checker/base/errors.h"

namespace checker::base {

namespace {

inline constexpr int32_t kMaxStringListSize = 25000;

}  // namespace

MStringList::MStringList(int32_t aCapacity) {
    // The qualified name makes plain that this class's own version runs, as virtual dispatch in a
    // constructor does not reach a derived override.
    MStringList::SetCapacity(aCapacity);
}

// other is left with no array and zero counts, so its destructor releases nothing that now belongs
// here.
MStringList::MStringList(MStringList&& other) noexcept
    : items(std::exchange(other.items, nullptr)),
      count(std::exchange(other.count, 0)),
      capacity(std::exchange(other.capacity, 0)),
      sorted(other.sorted),
      duplicates(other.duplicates) {}

MStringList::~MStringList() {
    while (count > 0) {
        --count;
        DisposeStrCopy(items[count].str);
        // An object attached to two entries, or to two lists that both get here, would be deleted
        // twice. Sharers must drop it first, by PutObject with null or by Clear.
        delete items[count].obj;
    }
    delete[] items;
}

std::unique_ptr<MObject> MStringList::CopyObject() const {
    auto c = std::make_unique<MStringList>(capacity);
    c->sorted = sorted;
    c->duplicates = duplicates;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<MObject> obj = items[i].obj ? items[i].obj->CopyObject() : nullptr;
        // InsertEntry does not look at the sorted flag, so entries can be appended in their
        // existing order although the flag is already set.
        c->InsertEntry(i, NewStrCopy(StrCopyText(items[i].str)), obj.release());
    }
    return c;
}

void MStringList::ListError(int32_t code) const {
    ListErrorExit(code);
}

void MStringList::CheckIndex(int32_t i) const {
    if (i < 0 || i >= count)
        ListError(kListIndexError);
}

std::string MStringList::Get(int32_t i) const {
    CheckIndex(i);
    return std::string(StrCopyText(items[i].str));
}

MObject* MStringList::GetObject(int32_t i) const {
    CheckIndex(i);
    return items[i].obj;
}

void MStringList::Put(int32_t i, std::string_view s) {
    if (sorted)
        ListError(kListSortedRefused);
    CheckIndex(i);
    // The new copy is made before the old one is released, so s may be a view of the very text
    // being replaced.
    PStrCopy fresh = NewStrCopy(s);
    DisposeStrCopy(items[i].str);
    items[i].str = fresh;
}

void MStringList::PutObject(int32_t i, MObject* obj) {
    CheckIndex(i);
    items[i].obj = obj;
}

void MStringList::SetCapacity(int32_t n) {
    // Out-of-range requests are clamped, not refused: 4 with 10 entries held gives 10, and 30000
    // gives 25000.
    n = std::min(std::max(n, count), kMaxStringListSize);
    if (n == capacity)
        return;
    ReallocArray(items, n, count);
    capacity = n;
}

int32_t MStringList::Add(std::string_view s) {
    // Unsorted, pos stays at the end. Sorted, Find overwrites it even on a miss: adding "b" to
    // {"a", "c"} gives 1. Under dupAccept a hit falls through and inserts before the equal
    // strings.
    int32_t pos = count;
    if (sorted && Find(s, pos)) {
        if (duplicates == dupIgnore)
            return pos;
        if (duplicates == dupError)
            ListError(kListDuplicate);
    }
    InsertItem(pos, s);
    QOV_DCHECK_INVARIANTS(MStringList);
    return pos;
}

int32_t MStringList::AddObject(std::string_view s, MObject* obj) {
    int32_t i = Add(s);
    // When dupIgnore made Add return an existing entry, this replaces the object that entry had.
    PutObject(i, obj);
    return i;
}

void MStringList::AddStrings(const MStringList& other) {
    // Adding an unsorted list to itself would chase its own growing count.
    if (&other == this)
        ListError(kListIndexError);
    for (int32_t i = 0; i < other.count; ++i)
        AddObject(StrCopyText(other.items[i].str), other.items[i].obj);
}

void MStringList::Clear() {
    if (count == 0)
        return;
    while (count > 0) {
        --count;
        DisposeStrCopy(items[count].str);
    }
    // This must follow the loop, since SetCapacity keeps room for count entries; with count at 0
    // the array itself is released.
    SetCapacity(0);
}

void MStringList::Delete(int32_t i) {
    CheckIndex(i);
    DisposeStrCopy(items[i].str);
    --count;
    // count is already lowered, so items + count + 1 is the old end. Deleting entry 1 of 4 moves
    // entries 2 and 3 to 1 and 2.
    std::copy(items + i + 1, items + count + 1, items + i);
}

void MStringList::Exchange(int32_t i, int32_t j) {
    CheckIndex(i);
    CheckIndex(j);
    std::swap(items[i], items[j]);
}

void MStringList::Move(int32_t cur, int32_t newPos) {
    if (cur == newPos)
        return;
    CheckIndex(cur);
    if (sorted)
        ListError(kListSortedRefused);
    // The text is saved first because Delete releases its block. newPos counts in the list after
    // the removal: Move(0, 2) on {a, b, c, d} gives {b, c, a, d}.
    std::string s(StrCopyText(items[cur].str));
    MObject* obj = items[cur].obj;
    Delete(cur);
    InsertObject(newPos, s, obj);
}

bool MStringList::Find(std::string_view s, int32_t& pos) const {
    // Under dupAccept the bisection looks for the first of several equal strings. The result has
    // meaning only while the entries are in order; the flag is not checked here.
    return Bisect(count, duplicates == dupAccept, pos, [&](int32_t i) {
        return CompareStrings(StrCopyText(items[i].str), s);
    });
}

int32_t MStringList::IndexOf(std::string_view s) const {
    // The stored copies hold at most 255 characters; a longer string is looked up as it would
    // have been stored.
    if (s.size() > 255)
        s = s.substr(0, 255);
    if (sorted) {
        int32_t pos;
        return Find(s, pos) ? pos : -1;
    }
    for (int32_t i = 0; i < count; ++i)
        if (StrCopyText(items[i].str) == s)
            return i;
    return -1;
}

MObject* MStringList::ObjectOf(std::string_view s) const {
    int32_t i = IndexOf(s);
    return i < 0 ? nullptr : items[i].obj;
}

void MStringList::Insert(int32_t i, std::string_view s) {
    if (sorted)
        ListError(kListSortedRefused);
    InsertItem(i, s);
}

// Takes over str from the call on, so both error paths release it before ListError, which does not
// return. The order is not checked: for a sorted list, i must come from Find.
void MStringList::InsertEntry(int32_t i, PStrCopy str, MObject* obj) {
    if (i < 0 || i > count) {
        DisposeStrCopy(str);
        ListError(kListIndexError);
    }
    if (!GrowWhenFull(count, capacity, [this](int32_t n) { SetCapacity(n); })) {
        DisposeStrCopy(str);
        ListError(kListOverflow);
    }
    // The ranges overlap by all but one entry, so the copy runs from the back; a forward copy
    // would overwrite entries not yet moved.
    std::copy_backward(items + i, items + count, items + count + 1);
    items[i] = {str, obj};
    ++count;
}

void MStringList::InsertItem(int32_t i, std::string_view s) {
    if (i < 0 || i > count)
        ListError(kListIndexError);
    InsertEntry(i, NewStrCopy(s), nullptr);
}

void MStringList::InsertObject(int32_t i, std::string_view s, MObject* obj) {
    Insert(i, s);
    PutObject(i, obj);
}

void MStringList::Sort() {
    if (sorted)
        return;
    if (count > 1) {
        sorted = true;
        QuickSort(0, count - 1);
    }
    QOV_DCHECK_INVARIANTS(MStringList);
}

void MStringList::checkInvariants() const {
    QOV_INVARIANT(0 <= count && count <= capacity && capacity <= kMaxStringListSize);
    QOV_INVARIANT((capacity > 0) == (items != nullptr));
    if (sorted)
        for (int32_t i = 1; i < count; ++i)
            QOV_INVARIANT(
                CompareStrings(StrCopyText(items[i - 1].str), StrCopyText(items[i].str)) <= 0);
}

void MStringList::QuickSort(int32_t l, int32_t r) {
    QuickSortPositions(
        l,
        r,
        [this](int32_t i) { return std::string(StrCopyText(items[i].str)); },
        [this](int32_t i, const std::string& pivot) {
            return CompareStrings(StrCopyText(items[i].str), pivot);
        },
        [this](int32_t i, int32_t j) { std::swap(items[i], items[j]); });
}

void MStringList::SetSorted(bool flag) {
    if (flag == sorted)
        return;
    // Sort leaves the flag alone for fewer than 2 entries, so it is set below in any case.
    // Switching off keeps the present order and just lifts the refusal in Put, Insert and Move.
    if (flag)
        Sort();
    sorted = flag;
}

// Compares pointers, so null finds the first entry without an object.
int32_t MStringList::IndexOfObject(const MObject* obj) const {
    for (int32_t i = 0; i < count; ++i)
        if (items[i].obj == obj)
            return i;
    return -1;
}

}  // namespace checker::base
