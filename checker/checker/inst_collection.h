// The sets of alternatives of the checker: an InstCollection is a set of natural functions read
// as a disjunction (the disjuncts of a disjunctive normal form, or the substitutions of the
// unifier), forming a lattice with a top element, union and product, both absorbing every
// function that includes another one. ULCollection orders instance sets from the largest to the
// smallest, and TCollNrItem keeps one instance set under an integer key.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/base/int_containers.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// The status of an instance set: the top element, a set whose functions are shared with the
/// unifier's cache, or a set that holds its functions alone.
enum class TLatStatus : uint8_t { Top = 0, Generator = 1, Regular = 2 };

/// The most functions a product may hold.
inline constexpr int32_t kMaxProductSize = 6000;

/// Set when a product had more surviving joins than it may hold; the inference check clears
/// and reads it.
extern bool gInstOverflow;

/// A set of functions read as their disjunction; the empty set is falsity. The functions are
/// held through shared pointers so that a Generator set and the cache entry that made it share
/// them; every operation that changes a function works on a set's own copy (OwnItems).
class InstCollection {
public:
    using Item = std::shared_ptr<base::NatFunc>;

    /// InitEmpty: the empty set, Regular.
    InstCollection() = default;
    InstCollection(InstCollection&& other) noexcept;
    InstCollection& operator=(InstCollection&& other) noexcept;
    InstCollection(const InstCollection&) = delete;
    InstCollection& operator=(const InstCollection&) = delete;

    static InstCollection InitTop();
    static InstCollection InitEmpty() { return InstCollection(); }
    /// The set holding exactly f (capacity 1).
    static InstCollection InitSingle(std::unique_ptr<base::NatFunc> f);
    /// The set holding f, whose storage moves into the set's own function.
    static InstCollection InitSingleCopy(base::NatFunc&& f);
    /// The joins of f with every function of c that has one, in c's order; capacity trimmed.
    static InstCollection InitJoined(const base::NatFunc& f, const InstCollection& c);
    /// A set over functions that another owner keeps (status Generator).
    static InstCollection InitShared(std::vector<Item> items);

    bool IsTop() const { return m_status == TLatStatus::Top; }
    /// The empty set (falsity); the top element is never empty.
    bool IsEmpty() const { return !IsTop() && m_items.empty(); }
    TLatStatus Status() const { return m_status; }
    /// The number of functions (1 for the top element, which holds none to read).
    int32_t Count() const { return IsTop() ? 1 : static_cast<int32_t>(m_items.size()); }
    int32_t Limit() const { return IsTop() ? 1 : m_limit; }
    int32_t Delta() const { return m_delta; }
    /// Function i of a set that is not the top element.
    const base::NatFunc& At(int32_t i) const { return *m_items[static_cast<size_t>(i)]; }
    const Item& ItemAt(int32_t i) const { return m_items[static_cast<size_t>(i)]; }

    /// Capacity and growth step of an empty Regular set about to be filled.
    void SetLimit(int32_t limit, int32_t delta);
    /// Takes f over: dropped when a function of the set is included in it; otherwise it takes
    /// the place of the first function that includes it, every later function that includes it
    /// is dropped, or, when no function is comparable, it is appended. A full set that may not
    /// grow ends the run with the container's overflow (run-time error 214).
    void InsertAbsorbing(std::unique_ptr<base::NatFunc> f);
    /// Appends f without absorption, raising the capacity when needed.
    void Append(Item f);
    /// Removes function i (it stays alive when held elsewhere).
    void RemoveAt(int32_t i);
    /// Replaces the functions by copies of the set's own; the status becomes Regular.
    void OwnItems();
    /// this := this or other; other is consumed.
    void UnionWith(InstCollection&& other);
    /// this := this and other; other is consumed. When more joins survive absorption than the
    /// product may hold, the product stops, this set becomes empty and gInstOverflow is set.
    void ProductWith(InstCollection&& other);

    /// The overflow handler of instance sets. A full set that may not grow and holds the most a
    /// product may hold (info, its capacity, at least kMaxProductSize) is given up: emptied,
    /// with gInstOverflow set, so that the inference reports 9 instead of ending the run. A full
    /// set that has a growth step reports error 16 at the current position and is emptied. Any
    /// other code, and a smaller set that may not grow, ends the run with the container's list
    /// error (run-time error 212 - code).
    void ListOverflow(int32_t code, int32_t info);

    /// Entry invariants: the top element holds nothing; at most Limit functions when the set
    /// may not grow.
    void checkInvariants() const;

private:
    enum class Insertion { Done, Full };
    Insertion TryInsertAbsorbing(std::unique_ptr<base::NatFunc> f);
    void MakeTop();
    void MakeEmpty();

    std::vector<Item> m_items;
    int32_t m_limit = 0;
    int32_t m_delta = 0;
    TLatStatus m_status = TLatStatus::Regular;
};

/// InsertAbsorbing of a copy of f into c.
void AddDisjunct(InstCollection& c, const base::NatFunc& f);

/// Instance sets ordered from the largest to the smallest; sets of equal size stay in the order
/// in which they were inserted. The list holds the sets.
class ULCollection {
public:
    /// Inserts after every set with at least as many functions and before every smaller one.
    void Insert(std::unique_ptr<InstCollection> c);
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    InstCollection& At(int32_t i) const { return *m_items[static_cast<size_t>(i)]; }
    /// Takes the last (smallest) set out; the list must not be empty.
    std::unique_ptr<InstCollection> TakeLast();
    /// 1 when a has fewer functions than b, otherwise -1: two sets are never equal.
    static int Compare(const InstCollection& a, const InstCollection& b);

private:
    std::vector<std::unique_ptr<InstCollection>> m_items;
};

/// One instance set kept under an integer key.
struct TCollNrItem {
    TCollNrItem(int32_t aKey, InstCollection&& c) : key(aKey), collection(std::move(c)) {}
    int32_t key;
    InstCollection collection;
};

/// Releases the node of a functor-like term ('F', 'G', 'H', 'K', 'U') and the cells of its
/// argument list, leaving the argument terms alive: they are in use elsewhere (a duplicate that
/// the equalizer found for an indexed term). Any other kind ends the run with internal error
/// 2136.
void DisposeFuncTrmShallow(repr::OwnedTrm t);

}  // namespace checker::checker
