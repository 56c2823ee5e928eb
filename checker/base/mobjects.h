// The root object type of the checker and its pointer lists: MList, the owning MCollection, and
// the extension lists whose newest items wait behind the accepted ones until they are accepted.
// Every misuse of a container ends the run through its ListError with run-time error 212 - code.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace checker::base {

/// Capacity cap of the pointer lists (about 200,000 bytes of pointers).
inline constexpr int32_t kMaxListSize = 50000;

/// List error codes; ListError(code) ends the run with run-time error 212 - code.
inline constexpr int32_t kListIndexError = -1;     ///< 213: position out of range, absent item
inline constexpr int32_t kListOverflow = -2;       ///< 214: full and may not grow
inline constexpr int32_t kListMissingKey = -3;     ///< 215: decreasing an absent key
inline constexpr int32_t kListDuplicate = -5;      ///< 217: duplicate, conflicting or absent key
inline constexpr int32_t kListSortedRefused = -6;  ///< 218: refused by a sorted container
inline constexpr int32_t kListExtRefused = -7;     ///< 219: misuse of an extension list

/// Ends the run with run-time error 212 - code (213 for -1, ..., 219 for -7).
[[noreturn]] void ListErrorExit(int32_t code);

/// Ends the run with run-time error 211; every abstract operation of the checker calls it.
[[noreturn]] void Abstract();

/// Entries by which a full array of the given capacity grows: limit / 4 above 64, 16 above 8,
/// else 4.
constexpr int32_t GrowthStep(int32_t limit) {
    return limit > 64 ? limit / 4 : (limit > 8 ? 16 : 4);
}

/// The growth rule of every growable array of the checker: when its `used` entries fill its
/// capacity `limit`, setLimit(limit + step) is asked for more (each SetLimit clamps to its
/// array's cap); a step of 0 or less may not grow. Returns whether there is room now; false:
/// the array is full at its cap and the caller raises its overflow error. `limit` is the
/// array's own capacity field, read again after setLimit.
template <class SetLimit>
[[nodiscard]] bool GrowWhenFull(int32_t used,
                                const int32_t& limit,
                                int32_t step,
                                SetLimit&& setLimit) {
    if (used < limit)
        return true;
    if (step <= 0)
        return false;
    setLimit(limit + step);
    return used < limit;
}

/// A new array of n entries of a trivially copyable T (none for n <= 0) holding copies of the
/// first `keep` entries of src (keep <= n; nothing is read from a null src). The caller owns it.
template <class T>
T* CopiedArray(const T* src, int32_t n, int32_t keep) {
    static_assert(std::is_trivially_copyable_v<T>);
    T* fresh = n > 0 ? new T[n] : nullptr;
    if (keep > 0 && src)
        std::memcpy(fresh, src, sizeof(T) * keep);
    return fresh;
}

/// Replaces the array by CopiedArray(items, n, keep) and releases the old one.
template <class T>
void ReallocArray(T*& items, int32_t n, int32_t keep) {
    T* fresh = CopiedArray(items, n, keep);
    delete[] items;
    items = fresh;
}

/// GrowWhenFull by GrowthStep(limit): the rule of the arrays without a growth step of their own.
template <class SetLimit>
[[nodiscard]] bool GrowWhenFull(int32_t used, const int32_t& limit, SetLimit&& setLimit) {
    return GrowWhenFull(used, limit, GrowthStep(limit), setLimit);
}

/// Root of the checker's heap objects. The constructor is Init, the virtual destructor Done.
class MObject {
public:
    constexpr MObject() = default;
    virtual ~MObject() = default;

    /// A new heap object of the same type with the same field values (a shallow copy unless the
    /// type says otherwise), handed to the caller. A type with fields of its own overrides it,
    /// usually as `return std::make_unique<T>(*this);`; CopyOf gives the copy with its own type.
    /// Called on a derived type that did not override it, it ends the run with run-time error
    /// 211 rather than slice the object.
    virtual std::unique_ptr<MObject> CopyObject() const;

    /// Ends the run (InvariantFailed) when the object breaks an invariant of its type; nothing
    /// for a type without any. The containers state theirs at their fields and check them
    /// after their changes in a build with invariant checks (QOV_DCHECK_INVARIANTS).
    virtual void checkInvariants() const {}

protected:
    MObject(const MObject&) = default;
    MObject& operator=(const MObject&) = default;
};

/// obj.CopyObject() typed as T: the copy of a T is a T, as every override of CopyObject makes
/// it.
template <class T>
std::unique_ptr<T> CopyOf(const T& obj) {
    return std::unique_ptr<T>(static_cast<T*>(obj.CopyObject().release()));
}

/// An object holding one string.
class MStrObj : public MObject {
public:
    std::string str;

    explicit MStrObj(std::string s) : str(std::move(s)) {}

    MStrObj(const MStrObj&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<MStrObj>(*this);
    }
};

/// Three-way compare of two items, or of an item and a key: negative, 0 or positive.
using CompareProc = int (*)(MObject* a, MObject* b);

/// Checks a sort index beside an item array (InvariantFailed when it fails): its first n
/// entries are a permutation of 0 to n - 1 which, with a compare function, lists the items in
/// ascending order.
void CheckSortIndex(MObject* const* items, const int32_t* index, int32_t n, CompareProc compare);

/// Growable array of object pointers, positions 0 to count - 1, capacity at most 50000.
/// The list owns its items: Insert and AtInsert take them over. An owning insert that refuses
/// an item, as a sorted container does with a duplicate, leaves it in the caller's
/// std::unique_ptr<MObject>; a pointer of a derived type is passed as a temporary
/// std::unique_ptr<MObject>, with which a refused item is disposed of at the end of the call's
/// statement. A caller that wants a refused item back holds it as std::unique_ptr<MObject>;
/// FreeItem, FreeAll, FreeFrom and the destructor dispose of them, DeleteAll only forgets them.
/// The entries themselves are plain pointers, which the list's own storage manages. ~MList deletes
/// the items left through their virtual destructors (a virtual FreeItem does not dispatch to a
/// derived type inside a destructor). So a derived type that overrides FreeItem empties the list in
/// its own destructor: FreeAll() when it disposes of its items in its own way, DeleteAll() when it
/// does not own them.
class MList : public MObject {
public:
    MObject** items = nullptr;  ///< limit entries, null when limit is 0
    int32_t count = 0;          ///< entries in use
    int32_t limit = 0;          ///< capacity, 0 to kMaxListSize

    /// Init: an empty list with the given capacity.
    explicit MList(int32_t aLimit = 0);
    /// MoveInit: takes over other's array, count and capacity; other is left empty, no array.
    MList(MList&& other) noexcept;
    /// CopyInit: the same capacity and a deep copy (each item's CopyObject) of every item.
    MList(const MList& other);
    MList& operator=(const MList&) = delete;
    MList& operator=(MList&&) = delete;
    /// Done: disposes of every item and releases the array.
    ~MList() override;

    /// A new list of the same capacity holding a deep copy of every item.
    std::unique_ptr<MObject> CopyObject() const override;
    /// Ends the run with run-time error 212 - code.
    [[noreturn]] virtual void ListError(int32_t code) const;
    /// Takes the item over and appends it, growing by GrowthStep when full; list error -2 at
    /// the cap.
    virtual void Insert(std::unique_ptr<MObject>&& item);
    /// Takes the item over and stores it at position i without moving the others: a gap from
    /// count to i - 1 is filled with null, a pointer already at i is overwritten (not disposed
    /// of); count becomes max(count, i + 1). i < 0: list error -1; i at or above the cap: list
    /// error -2.
    virtual void AtInsert(int32_t i, std::unique_ptr<MObject>&& item);
    /// Inserts a deep copy (CopyObject) of every item of other, in order.
    virtual void AppendCopies(const MList& other);
    /// The item at position i; outside 0 to count - 1: list error -1.
    virtual MObject* GetItem(int32_t i) const;
    /// First position holding this very pointer, else -1.
    virtual int32_t IndexOf(MObject* item) const;
    /// Forgets all items (count 0) without disposing of them; the capacity stays.
    virtual void DeleteAll();
    /// Disposes of the item through its destructor; nothing for null.
    virtual void FreeItem(MObject* item);
    /// FreeFrom(0).
    virtual void FreeAll();
    /// FreeItem on the entries from count - 1 down to n, then count := n (n <= count).
    virtual void FreeFrom(int32_t n);
    /// Removes every null entry; the others keep their order.
    virtual void Pack();
    /// Sets the capacity to n, raised to the count and held to the cap; 0 releases the array.
    virtual void SetLimit(int32_t n);
    /// Moves every item of other to the end of this list (nothing is copied); other is left
    /// empty without an array and is destroyed by its own owner.
    virtual void AppendAll(MList& other);
    /// Takes over other's array, count and capacity; this list must be empty without an array.
    virtual void MoveFrom(MList& other);
    /// Inserts a copy of every item of other made by the item's own CopyObject (a field-wise
    /// copy for the item types that do not copy deeply).
    virtual void AppendShallowCopies(const MList& other);

    /// The item at position i; outside 0 to count - 1: list error -1.
    MObject* At(int32_t i) const;
    /// The last item; on an empty list list error -1.
    MObject* Last() const;
    /// 0 <= count <= limit <= kMaxListSize; an array exactly when limit > 0.
    void checkInvariants() const override;

protected:
    /// Reallocates items to n entries (n already clamped), keeping the first `used` entries.
    void ReallocItems(int32_t n, int32_t used);
    /// Deletes the items at positions n to count - 1 from the last down (MList::FreeItem).
    void DeleteItemsFrom(int32_t n);
    /// FreeFrom of a list with a sort index beside it (0 <= n < count): count := n, then
    /// FreeItem on the items from the old count - 1 down to n, each entry cleared first; the
    /// freed positions leave the index, whose first count entries keep their order. List
    /// error -6 when the index did not list exactly the remaining items.
    void FreeIndexedFrom(int32_t* index, int32_t n);
};

/// An owning list that grows by its own step (0: it may not grow) and inserts and deletes at
/// any position, moving the later entries.
class MCollection : public MList {
public:
    int32_t delta = 0;  ///< growth step; 0 means the collection may not grow

    /// Init: empty, with the given capacity and growth step.
    explicit MCollection(int32_t aLimit = 0, int32_t aDelta = 0);
    /// MoveInit: other's growth step, array, count and capacity; other is left empty.
    MCollection(MCollection&& other) noexcept;
    /// CopyInit: a deep copy of other with growth step 2.
    MCollection(const MCollection& other);
    ~MCollection() override;

    /// MoveInitList: takes over a plain list's storage, growth step 2.
    static MCollection MoveInitList(MList&& other);
    /// InitWithItemsOf: other's capacity and step and the same item pointers. Both then hold
    /// the same items: the caller must empty one of them (DeleteAll) before both are destroyed.
    static MCollection InitWithItemsOf(const MCollection& other);
    /// InitWithItem: capacity 2, the given step, holding the one item.
    static MCollection InitWithItem(std::unique_ptr<MObject>&& item, int32_t aDelta);

    /// A deep copy of the items with the same capacity and growth step.
    std::unique_ptr<MObject> CopyObject() const override;
    /// AtInsert(count, item).
    void Insert(std::unique_ptr<MObject>&& item) override;
    /// Takes the item over and inserts it at i (0 <= i <= count, else list error -1), moving
    /// later entries up; a full collection grows by delta, and list error -2 when delta is 0 or
    /// the cap is reached.
    void AtInsert(int32_t i, std::unique_ptr<MObject>&& item) override;
    /// From the last position down, AtDelete of every null entry.
    void Pack() override;
    /// Shrinks the capacity to the count.
    virtual void Trim();

    /// Removes the entry at i (list error -1 outside 0 to count - 1) without disposing of it.
    void AtDelete(int32_t i);
    /// Removes the entry at i and disposes of its item.
    void AtFree(int32_t i);
    /// Replaces the entry at i (list error -1 outside the range) by a pointer the collection
    /// owns already or takes over now; the old item is not disposed of, so it must be held
    /// elsewhere in the collection or be taken back by the caller first (as when items are
    /// reordered).
    void AtPut(int32_t i, MObject* item);
    /// Removes this very item without disposing of it; list error -1 when it is absent.
    void Delete(MObject* item);
    /// Delete, then FreeItem.
    void DeleteAndFree(MObject* item);
    /// The list's invariants and a growth step of 0 or more.
    void checkInvariants() const override;

protected:
    struct RawTag {};

    /// The insertion of AtInsert on a pointer the collection holds from now on: for the item
    /// kinds that are not heap objects of their own (the string copies of the string
    /// collections) and for pointers shared on purpose (InitWithItemsOf).
    void StoreAt(int32_t i, MObject* item);

    /// An empty collection that has not yet set its capacity.
    MCollection(RawTag, int32_t aDelta) : MList(0), delta(aDelta) {}
};

/// A list whose newest items wait in a pending area at positions count to
/// count + extCount - 1 until they are accepted. While items are pending, Insert, DeleteAll,
/// FreeAll, FreeFrom and Pack are refused (list error -7). Pending items are disposed of with
/// the list.
class MExtList : public MList {
public:
    int32_t extCount = 0;  ///< pending items, directly behind the accepted ones

    /// Init: empty, with the given capacity, nothing pending.
    explicit MExtList(int32_t aLimit = 0);
    /// CopyInit: refused, list error -7.
    MExtList(const MExtList& other);
    /// Done: disposes of the pending items, then of the accepted ones.
    ~MExtList() override;

    /// Copying an extension list is refused: list error -7.
    std::unique_ptr<MObject> CopyObject() const override;
    void Insert(std::unique_ptr<MObject>&& item) override;
    void DeleteAll() override;
    void FreeAll() override;
    void FreeFrom(int32_t n) override;
    void Pack() override;
    /// As MList::SetLimit with count + extCount in place of count.
    void SetLimit(int32_t n) override;
    /// n := count, so that a later FreeFrom(n) takes back everything accepted since.
    virtual void Mark(int32_t& n);
    /// Appends the item to the pending area (growth rule; list error -2 at the cap).
    virtual void InsertExt(std::unique_ptr<MObject>&& item);
    /// Accepts the first pending item; nothing pending: list error -7.
    virtual void AcceptOne();
    /// Accepts every pending item in order of insertion.
    virtual void AcceptAll();

    /// Disposes of every pending item.
    void FreeExt();

    /// Forgets the pending items without disposing of them.
    void ForgetExt() { extCount = 0; }

    /// 0 <= extCount and count + extCount <= limit, beside the list's own.
    void checkInvariants() const override;
};

/// An extension list whose accepted items are also listed, in sorted order, by an index array
/// of insertion positions; the item array keeps the order of insertion. An accepted item
/// follows every equal item accepted before it.
class MSortedExtList : public MExtList {
public:
    int32_t* index = nullptr;  ///< limit positions; the first count list the accepted items sorted
    CompareProc compare = nullptr;  ///< compare(item, key)

    /// Init: empty, with the given capacity and compare function.
    MSortedExtList(int32_t aLimit, CompareProc aCompare);
    MSortedExtList(const MSortedExtList&) = delete;
    ~MSortedExtList() override;

    /// extCount != 0: list error -7; else InsertExt, then AcceptOne.
    void Insert(std::unique_ptr<MObject>&& item) override;
    /// Disposes of the items at positions n to count - 1 and drops their index entries
    /// (list error -7 while items are pending; -6 when the index does not match).
    void FreeFrom(int32_t n) override;
    /// Always list error -7.
    void Pack() override;
    /// Reallocates the index array with the item array.
    void SetLimit(int32_t n) override;
    /// Accepts the first pending item at its place after every equal accepted item.
    void AcceptOne() override;
    /// AcceptOne until nothing is pending.
    void AcceptAll() override;
    /// Whether an accepted item equals the key; pos := the first sorted position whose item is
    /// not below the key. No compare function: list error -7.
    virtual bool Search(MObject* key, int32_t& pos) const;
    /// As Search, but pos ends one past the last equal item when found.
    virtual bool SearchEnd(MObject* key, int32_t& pos) const;
    /// Search(key, first); found: last := the last sorted position of an equal item; not found:
    /// last := first - 1.
    virtual bool SearchRange(MObject* key, int32_t& first, int32_t& last) const;
    /// The item at sorted position i; outside 0 to count - 1: list error -7.
    virtual MObject* AtIndex(int32_t i) const;
    /// The first count index entries are a permutation of 0 to count - 1 that lists the
    /// accepted items in ascending order of compare.
    void checkInvariants() const override;
};

}  // namespace checker::base
