// Containers of plain 32-bit integers: sequences and sets of integers, sequences and relations
// of pairs, sets of naturals with a value (NatSet), finite functions from naturals to counts
// (NatFunc, NatSeq), a function from pairs to integers (BinIntFunc), and the collections of
// integer-keyed objects (TIntKeyCollection, IntPairKeyCollection).
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/compare.h"
#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"

namespace checker::base {

/// Capacity cap of the integer containers (25000 eight-byte entries).
inline constexpr int32_t kMaxIntListSize = 25000;
/// Capacity cap of BinIntFunc (16666 twelve-byte entries).
inline constexpr int32_t kMaxBinIntFuncSize = 16666;

/// One entry of the pair containers. In a NatSet x is the element and y its value; in a
/// NatFunc x is the key and y its value.
struct IntPair {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const IntPair&, const IntPair&) = default;
};

/// One entry of BinIntFunc: the key (x, y) and its value.
struct IntTriple {
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
    friend bool operator==(const IntTriple&, const IntTriple&) = default;
};

/// The storage the integer containers share: an owned array of `limit` entries whose first
/// `count` are in use, with the capacity cap kCap. Copies are deep and keep the capacity; a
/// moved-from array is left empty without storage. Entry is trivially copyable.
template <class Entry, int32_t kCap>
class IntArrayBase : public MObject {
public:
    Entry* items = nullptr;  ///< limit entries, null when limit is 0
    int32_t count = 0;
    int32_t limit = 0;  ///< capacity, at most kCap

    /// Done: the array released.
    ~IntArrayBase() override;

    /// Ends the run with run-time error 212 - code.
    [[noreturn]] virtual void ListError(int32_t code) const;
    /// Capacity := max(n, count), at most the cap; 0 releases the array of an empty container.
    virtual void SetLimit(int32_t n);
    /// 0 <= count <= limit <= the cap; an array exactly when limit > 0.
    void checkInvariants() const override;

protected:
    constexpr IntArrayBase() = default;
    /// Deep copy of the entries and the capacity.
    IntArrayBase(const IntArrayBase& other);
    /// Takes over other's storage; other is left empty without an array.
    IntArrayBase(IntArrayBase&& other) noexcept;
    IntArrayBase& operator=(const IntArrayBase& other);
    IntArrayBase& operator=(IntArrayBase&& other) noexcept;

    /// Grows a full array by the growth rule; list error -2 when it cannot grow.
    void GrowIfFull();
    /// Opens a gap at i (0 <= i <= count; the array must have room) and stores e there.
    void InsertAt(int32_t i, Entry e);
    /// Removes the entry at i (list error -1 outside 0 to count - 1).
    void RemoveAt(int32_t i);
};

extern template class IntArrayBase<IntPair, kMaxIntListSize>;
extern template class IntArrayBase<int32_t, kMaxIntListSize>;
extern template class IntArrayBase<IntTriple, kMaxBinIntFuncSize>;

/// A sequence of integer pairs in insertion order. Copies are deep: each copy owns its array.
class IntPairSeq : public IntArrayBase<IntPair, kMaxIntListSize> {
public:
    /// Init: empty with the given capacity.
    explicit IntPairSeq(int32_t aLimit = 0);
    IntPairSeq(const IntPairSeq& other) = default;
    /// MoveInit: takes over other's storage; other is left empty without an array.
    IntPairSeq(IntPairSeq&& other) noexcept = default;
    /// Deep copy of the entries and the capacity.
    IntPairSeq& operator=(const IntPairSeq& other) = default;
    /// Takes over other's storage; other is left empty without an array.
    IntPairSeq& operator=(IntPairSeq&& other) noexcept = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<IntPairSeq>(*this);
    }

    /// Appends (growth rule; list error -2 at the cap).
    virtual void Insert(IntPair pair);
    /// Insert((x, y)).
    virtual void InsertPair(int32_t x, int32_t y);

    /// Removes the entry at i (list error -1 outside 0 to count - 1).
    void AtDelete(int32_t i) { RemoveAt(i); }

    /// count := 0; the capacity stays.
    void DeleteAll() { count = 0; }

protected:
    struct EmptyTag {};

    constexpr explicit IntPairSeq(EmptyTag) {}

    /// Appends into an array that has room; list error -2 when it has none.
    void AppendRaw(IntPair pair);
};

/// A set of pairs, ascending by x, then y, no repeated pair.
class IntRel : public IntPairSeq {
public:
    explicit IntRel(int32_t aLimit = 0) : IntPairSeq(aLimit) {}

    /// CopyInit.
    IntRel(const IntRel& other) = default;
    IntRel(IntRel&& other) noexcept = default;
    IntRel& operator=(const IntRel&) = default;
    IntRel& operator=(IntRel&&) noexcept = default;

    std::unique_ptr<MObject> CopyObject() const override { return std::make_unique<IntRel>(*this); }

    /// Nothing when the pair is present, else inserted at its place.
    void Insert(IntPair pair) override;
    void InsertPair(int32_t x, int32_t y) override;
    /// Inserts at i (0 <= i <= count, else list error -1), growth rule.
    virtual void AtInsert(int32_t i, IntPair pair);
    /// Bisection by (x, y): whether present, and its position or the insertion point.
    virtual bool Search(int32_t x, int32_t y, int32_t& pos) const;
    virtual bool HasPair(int32_t x, int32_t y) const;
    /// Position of the pair or -1.
    int32_t IndexOf(int32_t x, int32_t y) const;
    /// The pairs ascend strictly by (x, y).
    void checkInvariants() const override;

protected:
    constexpr explicit IntRel(EmptyTag t) : IntPairSeq(t) {}
};

/// A set of naturals ascending by element, each with a value (0 when inserted by InsertElem);
/// an element occurs once unless duplicates is set. A full set grows by delta; with delta 0
/// it may not grow (list error -2).
class NatSet : public IntRel {
public:
    int32_t delta = 0;        ///< growth step; 0 = may not grow
    bool duplicates = false;  ///< whether an element may occur more than once

    /// Init: empty with the given capacity and growth step.
    explicit NatSet(int32_t aLimit = 0, int32_t aDelta = 0);
    /// CopyInit: other's capacity, growth step, entries and flags.
    NatSet(const NatSet& other) = default;
    /// MoveInit.
    NatSet(NatSet&& other) noexcept = default;
    NatSet& operator=(const NatSet&) = default;
    NatSet& operator=(NatSet&&) noexcept = default;

    /// InitWithElem: a set holding x (capacity 2, growth step 4).
    static NatSet InitWithElem(int32_t x);

    std::unique_ptr<MObject> CopyObject() const override { return std::make_unique<NatSet>(*this); }

    /// Search(x); present and no duplicates: nothing; otherwise inserted at its place.
    void Insert(IntPair pair) override;
    using IntRel::Search;
    /// Bisection by element only; with duplicates it finds the first of several equal ones.
    bool Search(int32_t x, int32_t& pos) const;
    /// Insert((x, 0)).
    virtual void InsertElem(int32_t x);
    /// Removes the element when present.
    virtual void DeleteElem(int32_t x);
    virtual bool HasElem(int32_t x) const;

    /// Position of the element or -1.
    int32_t IndexOf(int32_t x) const;
    /// InsertElem of every element of other.
    void AddAll(const NatSet& other);
    /// DeleteElem of every element of other.
    void RemoveAll(const NatSet& other);
    /// Removes every element that other lacks.
    void IntersectWith(const NatSet& other);
    /// Same count and the same pairs, values included, in the same order.
    bool IsEqualTo(const NatSet& other) const;
    /// Every pair of this set occurs in other with the same value.
    bool IsSubsetOf(const NatSet& other) const;

    bool IsSupersetOf(const NatSet& other) const { return other.IsSubsetOf(*this); }

    /// No element in common.
    bool IsDisjointWith(const NatSet& other) const;
    /// The elements ascend, strictly unless duplicates is set; a growth step of 0 or more.
    void checkInvariants() const override;

protected:
    constexpr NatSet(EmptyTag t, int32_t aDelta) : IntRel(t), delta(aDelta) {}

    /// Grows a full set by delta (list error -2 with delta 0 or at the cap).
    void GrowByDelta();
    /// Inserts at pos, growing by delta.
    void InsertAtPos(int32_t pos, IntPair pair);
};

/// Selects the NatFunc constructor that builds it as a NatSet (consistent left false).
struct AsNatSetTag {};

/// A finite function from naturals to counts (key x, value y), ascending by key. A function
/// that met a conflicting value is inconsistent: it holds no entries and ignores Assign, Up
/// and Down.
class NatFunc : public NatSet {
public:
    bool consistent = true;

    /// Init: empty and consistent.
    explicit NatFunc(int32_t aLimit = 0, int32_t aDelta = 0);
    /// CopyInit: entries, capacity, growth step and flags.
    NatFunc(const NatFunc& other) = default;
    /// MoveInit.
    NatFunc(NatFunc&& other) noexcept = default;
    NatFunc& operator=(const NatFunc&) = default;
    NatFunc& operator=(NatFunc&&) noexcept = default;

    /// A function built by the NatSet constructor: empty and, as that constructor leaves it,
    /// not consistent (the form of EmptyNatFunc).
    constexpr NatFunc(AsNatSetTag, int32_t aDelta)
        : NatSet(EmptyTag{}, aDelta), consistent(false) {}

    NatFunc(AsNatSetTag, int32_t aLimit, int32_t aDelta);

    /// InitMaxUnion: the union of the keys of f and g, a common key with the larger value;
    /// capacity f.limit + g.limit, growth step the larger of the two.
    static NatFunc InitMaxUnion(const NatFunc& f, const NatFunc& g);

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<NatFunc>(*this);
    }

    /// Inconsistent: nothing; key present with another value: MarkInconsistent; else stored.
    virtual void Assign(int32_t key, int32_t value);
    /// Inconsistent: nothing; present: value + 1; absent: inserted with 1.
    virtual void Up(int32_t key);
    /// Inconsistent: nothing; present: value - 1, removed at 0; absent: list error -3.
    virtual void Down(int32_t key);
    /// The key's value; absent: list error -5 (test HasElem first where 0 is wanted).
    virtual int32_t Value(int32_t key) const;
    /// Releases the entries and sets consistent false.
    virtual void MarkInconsistent();
    virtual int32_t SumOfValues() const;

    /// A new copy of this function joined with g, or null when the join is inconsistent.
    std::unique_ptr<NatFunc> JoinedWith(const NatFunc& g) const;
    /// Merges g into this function; a key with two values makes it inconsistent.
    void Join(const NatFunc& g);
    /// Inserts each pair of g whose key is absent; a key present with another value makes this
    /// function inconsistent and ends the walk.
    void JoinWith(const NatFunc& g);
    /// -1, 0 or 1: by count, then entry by entry by key, then by value.
    int CompareWith(const NatFunc& g) const;
    /// Every (key, value) of this function has the same value in g.
    bool IsSubFunctionOf(const NatFunc& g) const;
    /// Every key of g is present here with a value at least as large.
    bool Majorizes(const NatFunc& g) const;
    /// -1 when count <= g.count and this is a sub-function of g; 1 when count > g.count and g
    /// is a sub-function of this; else 0.
    int CompareInclusion(const NatFunc& g) const;
    /// Adds g's values to the keys present, inserts the others; consistent is not consulted.
    void AddValues(const NatFunc& g);
};

/// Values appended under the keys 0, 1, 2, ... (their positions).
class NatSeq : public NatFunc {
public:
    /// Init: as NatFunc.
    explicit NatSeq(int32_t aLimit = 0, int32_t aDelta = 0) : NatFunc(aLimit, aDelta) {}

    NatSeq(const NatSeq&) = default;
    NatSeq(NatSeq&&) noexcept = default;
    NatSeq& operator=(const NatSeq&) = default;
    NatSeq& operator=(NatSeq&&) noexcept = default;

    std::unique_ptr<MObject> CopyObject() const override { return std::make_unique<NatSeq>(*this); }

    /// Inserts (count, value).
    void InsertElem(int32_t value) override;
    /// The value at position i when i < count, else 0.
    int32_t Value(int32_t i) const override;
    /// The last position holding the value, or -1.
    int32_t IndexOfValue(int32_t value) const;
};

/// A growable sequence of integers in insertion order. Copies are deep.
class IntSequence : public IntArrayBase<int32_t, kMaxIntListSize> {
public:
    /// Init.
    explicit IntSequence(int32_t aLimit = 0);
    /// CopyInit: the values and the capacity of other (as Init(other.limit), then
    /// AppendAll(other)).
    IntSequence(const IntSequence& other) = default;
    /// MoveInit: takes over other's storage; other is left empty without an array.
    IntSequence(IntSequence&& other) noexcept = default;
    /// Deep copy of the values and the capacity.
    IntSequence& operator=(const IntSequence& other) = default;
    /// Takes over other's storage; other is left empty without an array.
    IntSequence& operator=(IntSequence&& other) noexcept = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<IntSequence>(*this);
    }

    /// When not empty: count 0 and the array released.
    virtual void Clear();
    /// Appends and gives the new position (growth rule; list error -2 at the cap).
    virtual int32_t Insert(int32_t v);
    virtual void AppendAll(const IntSequence& other);
    /// The last position holding v, or -1.
    virtual int32_t IndexOf(int32_t v) const;
    /// Removes the entry at i (0 <= i < count, else list error -1).
    virtual void AtDelete(int32_t i);
    /// The value at i (0 <= i < count, else list error -1).
    virtual int32_t Value(int32_t i) const;
    /// Inserts at i (0 <= i <= count, else list error -1).
    virtual void AtInsert(int32_t i, int32_t v);
    /// Replaces the value at i (0 <= i < count, else list error -1).
    virtual void AtPut(int32_t i, int32_t v);
};

/// Ascending integers without repeats.
class IntSet : public IntSequence {
public:
    explicit IntSet(int32_t aLimit = 0) : IntSequence(aLimit) {}

    IntSet(const IntSet&) = default;
    IntSet(IntSet&&) noexcept = default;
    IntSet& operator=(const IntSet&) = default;
    IntSet& operator=(IntSet&&) noexcept = default;

    std::unique_ptr<MObject> CopyObject() const override { return std::make_unique<IntSet>(*this); }

    /// Inserts v at its place when absent; gives its position in either case.
    int32_t Insert(int32_t v) override;
    /// Position of v or -1.
    int32_t IndexOf(int32_t v) const override;
    /// Refused: list error -6.
    void AtInsert(int32_t i, int32_t v) override;
    /// Removes v when present; gives its former position or -1.
    virtual int32_t DeleteElem(int32_t v);
    virtual bool Search(int32_t v, int32_t& pos) const;
    virtual bool HasElem(int32_t v) const;
    virtual bool IsEqualTo(const IntSet& s) const;
    virtual bool IsSubsetOf(const IntSet& s) const;
    virtual bool IsSupersetOf(const IntSet& s) const;
    virtual bool IsDisjointWith(const IntSet& s) const;
    /// The integers ascend strictly.
    void checkInvariants() const override;
};

/// A finite function from integer pairs to integers, ascending by (x, y). Copies are deep.
class BinIntFunc : public IntArrayBase<IntTriple, kMaxBinIntFuncSize> {
public:
    /// Init.
    explicit BinIntFunc(int32_t aLimit = 0);
    /// CopyInit: the entries and the capacity of other.
    BinIntFunc(const BinIntFunc& other) = default;
    /// Takes over other's storage; other is left empty without an array.
    BinIntFunc(BinIntFunc&& other) noexcept = default;
    /// Deep copy of the entries and the capacity.
    BinIntFunc& operator=(const BinIntFunc& other) = default;
    /// Takes over other's storage; other is left empty without an array.
    BinIntFunc& operator=(BinIntFunc&& other) noexcept = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<BinIntFunc>(*this);
    }

    /// Nothing when (x, y) is present; else inserted at its place (list error -2 at the cap).
    virtual void Insert(IntTriple t);
    virtual bool Search(int32_t x, int32_t y, int32_t& pos) const;
    virtual bool HasKey(int32_t x, int32_t y) const;
    /// (x, y) present with another value: list error -5; otherwise Insert.
    virtual void Assign(int32_t x, int32_t y, int32_t value);
    /// Present: value + 1; absent: inserted with 1.
    virtual void Up(int32_t x, int32_t y);
    /// Present: value - 1, removed at 0; absent: list error -3.
    virtual void Down(int32_t x, int32_t y);
    /// The value; absent: list error -5.
    virtual int32_t Value(int32_t x, int32_t y) const;
    /// Adds each value of other to (x, y) when present, else Assign.
    virtual void AddValues(const BinIntFunc& other);
    virtual int32_t Sum() const;

    void AtDelete(int32_t i) { RemoveAt(i); }

    void DeleteAll() { count = 0; }

    int32_t IndexOf(int32_t x, int32_t y) const;
    /// The keys ascend strictly by (x, y).
    void checkInvariants() const override;
};

/// Sorts a[l..r] ascending.
void QuickSortInts(int32_t* a, int32_t l, int32_t r);

/// The shared empty natural function: capacity 0, growth step 0, not consistent; nothing
/// changes it.
extern NatFunc EmptyNatFunc;

/// An object holding one integer, the key of a TIntKeyCollection.
class TIntItem : public MObject {
public:
    int32_t value = 0;

    explicit TIntItem(int32_t aValue) : value(aValue) {}

    TIntItem(const TIntItem&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<TIntItem>(*this);
    }
};

/// An object holding an integer pair, the key of an IntPairKeyCollection.
class IntPairItem : public MObject {
public:
    int32_t x = 0;
    int32_t y = 0;

    IntPairItem(int32_t aX, int32_t aY) : x(aX), y(aY) {}

    IntPairItem(const IntPairItem&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<IntPairItem>(*this);
    }
};

/// A sorted collection of TIntItem (and descendants) keyed by their integer.
class TIntKeyCollection : public MSortedCollection {
public:
    explicit TIntKeyCollection(int32_t aLimit = 0, int32_t aDelta = 0)
        : MSortedCollection(aLimit, aDelta) {}

    TIntKeyCollection(const TIntKeyCollection&) = default;

    std::unique_ptr<MObject> CopyObject() const override;
    /// A pointer to the item's integer.
    void* KeyOf(MObject* item) const override;
    /// Signed order of the two integers the keys point to.
    int Compare(void* k1, void* k2) const override;
    using MSortedCollection::Search;

    /// Search by an integer key.
    bool Search(int32_t key, int32_t& pos) const {
        return MSortedCollection::Search(const_cast<int32_t*>(&key), pos);
    }
};

/// A sorted collection of IntPairItem (and descendants) keyed by (x, y).
class IntPairKeyCollection : public MSortedCollection {
public:
    explicit IntPairKeyCollection(int32_t aLimit = 0, int32_t aDelta = 0)
        : MSortedCollection(aLimit, aDelta) {}

    IntPairKeyCollection(const IntPairKeyCollection&) = default;

    std::unique_ptr<MObject> CopyObject() const override;
    /// CompareIntPair on the (x, y) of the two items.
    int Compare(void* k1, void* k2) const override;
    /// The stored item with the key (x, y), or null.
    virtual IntPairItem* ObjectOf(int32_t x, int32_t y) const;
    /// The first item in sorted order whose x is the given x, or null.
    virtual IntPairItem* FirstWithX(int32_t x) const;
};

}  // namespace checker::base
