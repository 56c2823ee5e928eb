// Sorted containers and their small item types: MSortedList (insertion order plus a sorted
// index), MSortedStrList, MSortedCollection (kept in sorted order, with a switch for
// duplicates), the string collections, the string copies they hold, and StackedObj.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checker/base/compare.h"
#include "checker/base/mobjects.h"

namespace checker::base {

/// A string copy: a heap block of one length byte followed by that many characters (at most
/// 255). Null stands for the empty string.
using PStrCopy = unsigned char*;

/// Null for the empty string, otherwise a new block with the first 255 characters of s at most.
PStrCopy NewStrCopy(std::string_view s);
/// Releases the block; nothing for null.
void DisposeStrCopy(PStrCopy p);
/// The text of a string copy (empty for null); valid while the copy lives.
std::string_view StrCopyText(const unsigned char* p);

/// CompareStrings on the strings of two MStrObj.
int CompareStrObj(MObject* a, MObject* b);

/// Base of the objects kept on stacks; Previous is the object below. A derived type supplies
/// its own constructor and destructor, which link and unlink the object; the base's own Init
/// and Done are abstract.
class StackedObj : public MObject {
public:
    StackedObj* Previous = nullptr;

    /// The base's own Init: abstract, ends the run with run-time error 211.
    static void Init() { Abstract(); }

    /// The base's own Done: abstract, ends the run with run-time error 211.
    static void Done() { Abstract(); }

protected:
    /// For derived constructors, which link the object themselves.
    explicit StackedObj(StackedObj* previous = nullptr) : Previous(previous) {}
};

/// A pointer list in insertion order with an index array beside it that lists the items in the
/// order of a compare function. Without compare function it is a plain list whose index is
/// the identity. Insert of an item equal to one present stores nothing and leaves the item
/// with the caller.
class MSortedList : public MList {
public:
    int32_t* index = nullptr;       ///< limit positions; the first count list the items sorted
    CompareProc compare = nullptr;  ///< compare(item, key); null in an unsorted list

    /// Init: no compare function.
    explicit MSortedList(int32_t aLimit = 0);
    /// InitSorted.
    MSortedList(int32_t aLimit, CompareProc aCompare);
    /// Deep copy: items copied with CopyObject, the same index and compare function.
    MSortedList(const MSortedList& other);
    MSortedList(MSortedList&& other) noexcept;
    ~MSortedList() override;

    /// MoveInit: takes over a plain list's items, index := identity, no compare function; the
    /// given list is left empty without storage.
    static MSortedList MoveInit(MList&& list);
    /// CopyInit: a deep copy of a plain list, index := identity, no compare function.
    static MSortedList CopyInit(const MList& list);

    std::unique_ptr<MObject> CopyObject() const override;
    /// Without compare function: appends; otherwise stores the item at its sorted place unless
    /// an equal item is present (then item keeps it).
    void Insert(std::unique_ptr<MObject>&& item) override;
    /// Takes the item over, appends it to the item array and puts its index entry at sorted
    /// position pos.
    void AtInsert(int32_t pos, std::unique_ptr<MObject>&& item) override;
    /// The insertion position of the item equal to this one, or -1; no compare function: list
    /// error -6.
    int32_t IndexOf(MObject* item) const override;
    void FreeFrom(int32_t n) override;
    /// Removes null entries and rebuilds the index (re-sorted with the compare function).
    void Pack() override;
    void SetLimit(int32_t n) override;
    /// Takes over other's items; the index becomes the identity and is re-sorted when a
    /// compare function is set.
    void MoveFrom(MList& other) override;
    /// With compare function: bisection for the first equal item; pos := that sorted position
    /// or the insertion point. Without: pos := the insertion position of this very pointer, or
    /// count when absent.
    virtual bool Search(MObject* key, int32_t& pos) const;
    /// i := count; true and i := the insertion position of the equal item when found.
    virtual bool Find(MObject* item, int32_t& i) const;

    /// Installs the compare function and sorts the index over all items.
    void Sort(CompareProc aCompare);
    /// The first count index entries are a permutation of 0 to count - 1; with a compare
    /// function they list the items in ascending order.
    void checkInvariants() const override;

protected:
    void QuickSortIndex(int32_t l, int32_t r);
    void ReallocIndex(int32_t n);
};

/// A sorted list of MStrObj ordered by their strings.
class MSortedStrList : public MSortedList {
public:
    explicit MSortedStrList(int32_t aLimit = 0) : MSortedList(aLimit, CompareStrObj) {}

    MSortedStrList(const MSortedStrList&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<MSortedStrList>(*this);
    }

    /// Insertion position of the item holding s, or -1; no compare function: list error -6.
    virtual int32_t IndexOfStr(const std::string& s) const;
    /// The item holding s, or null.
    virtual MStrObj* ItemOfStr(const std::string& s) const;
};

/// A collection kept in sorted order by Compare on the items' keys. Without duplicates an item
/// equal to one present is not stored by Insert and stays with the caller (InsertOrFree
/// disposes of it); with duplicates a new item goes before the equal ones already stored.
class MSortedCollection : public MCollection {
public:
    bool duplicates = false;        ///< whether equal keys may be stored more than once
    CompareProc compare = nullptr;  ///< compare(key, key) used by the default Compare

    /// Init: no compare function (a derived type overrides Compare).
    explicit MSortedCollection(int32_t aLimit = 0, int32_t aDelta = 0);
    /// InitSorted.
    MSortedCollection(int32_t aLimit, int32_t aDelta, CompareProc aCompare);
    /// Deep copy (growth step 2, as MCollection), with the same compare function and switch.
    MSortedCollection(const MSortedCollection& other);
    MSortedCollection(MSortedCollection&& other) noexcept;

    std::unique_ptr<MObject> CopyObject() const override;
    /// Takes the item over and stores it at its sorted place, unless an equal one is present
    /// and duplicates are off (then item keeps it, for the caller).
    void Insert(std::unique_ptr<MObject>&& item) override;
    /// The position of this very item; -1 when absent. Without duplicates the position of the
    /// equal item.
    int32_t IndexOf(MObject* item) const override;
    /// compare(k1, k2); no compare function: run-time error 211.
    virtual int Compare(void* k1, void* k2) const;
    /// As Insert, but an item that is not stored is disposed of.
    virtual void InsertOrFree(std::unique_ptr<MObject>&& item);
    /// The key of an item: the item itself.
    virtual void* KeyOf(MObject* item) const;
    /// Bisection on Compare(KeyOf(item), key): whether an equal item is present, and pos := its
    /// position (the first of the equal ones with duplicates) or the insertion point.
    virtual bool Search(void* key, int32_t& pos) const;
    /// The keys ascend by Compare, strictly (no refused duplicate stored) unless duplicates is
    /// set.
    void checkInvariants() const override;
};

/// A sorted collection of string copies, compared by their texts. Items are PStrCopy blocks
/// stored as item pointers (AsItem, StrAt).
class MStringCollection : public MSortedCollection {
public:
    explicit MStringCollection(int32_t aLimit = 0, int32_t aDelta = 0)
        : MSortedCollection(aLimit, aDelta) {}

    MStringCollection(const MStringCollection& other);
    ~MStringCollection() override;

    static MObject* AsItem(PStrCopy p) { return reinterpret_cast<MObject*>(p); }

    PStrCopy StrAt(int32_t i) const { return reinterpret_cast<PStrCopy>(At(i)); }

    /// Copies the strings.
    std::unique_ptr<MObject> CopyObject() const override;
    /// CompareStrings on the two texts (keys are string copies).
    int Compare(void* k1, void* k2) const override;
    /// DisposeStrCopy.
    void FreeItem(MObject* item) override;
    /// Inserts a copy of s at its place (not stored, and released, when present without
    /// duplicates).
    void InsertStr(std::string_view s);
    /// Whether s is present, and its position or insertion point.
    bool SearchStr(std::string_view s, int32_t& pos) const;
};

/// An unsorted collection of string copies.
class StringColl : public MCollection {
public:
    explicit StringColl(int32_t aLimit = 0, int32_t aDelta = 0) : MCollection(aLimit, aDelta) {}

    StringColl(const StringColl& other);
    ~StringColl() override;

    static MObject* AsItem(PStrCopy p) { return reinterpret_cast<MObject*>(p); }

    PStrCopy StrAt(int32_t i) const { return reinterpret_cast<PStrCopy>(At(i)); }

    /// Copies the strings.
    std::unique_ptr<MObject> CopyObject() const override;
    /// DisposeStrCopy.
    void FreeItem(MObject* item) override;

    /// Appends a copy of s.
    void InsertStr(std::string_view s) { StoreAt(count, AsItem(NewStrCopy(s))); }
};

}  // namespace checker::base
