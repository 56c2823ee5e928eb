/*
 * Computes with disjunctions of natural functions, keeping them small by absorption: a function
 * that includes another one adds nothing and is dropped. Single insertion, union and product share
 * one absorbing step, which only reports a full set and leaves the reaction to its caller. A full
 * set ends the run on a single insertion, while a product beyond its cap is emptied and raises
 * gInstOverflow, so that flag must be read before the empty result is taken for falsity. Sets
 * marked Generator share their functions and are given copies before a function is altered. The
 * remaining code keeps sets sorted by size and frees term nodes.
 */
#include "checker/checker/inst_collection.h"

#include <algorithm>
#include <utility>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

bool gInstOverflow = false;

namespace {

/// The container's code for a full list that may not grow.
constexpr int32_t kListFull = -2;

}  // namespace

InstCollection::InstCollection(InstCollection&& other) noexcept
    : m_items(std::move(other.m_items)),
      m_limit(other.m_limit),
      m_delta(other.m_delta),
      m_status(other.m_status) {
    other.m_items.clear();
    other.m_limit = 0;
    other.m_delta = 0;
    // Without this reset a moved-from top element would still read as truth; the source is left as
    // the empty set with capacity 0.
    other.m_status = TLatStatus::Regular;
}

InstCollection& InstCollection::operator=(InstCollection&& other) noexcept {
    if (this != &other) {
        m_items = std::move(other.m_items);
        m_limit = other.m_limit;
        m_delta = other.m_delta;
        m_status = other.m_status;
        other.m_items.clear();
        other.m_limit = 0;
        other.m_delta = 0;
        other.m_status = TLatStatus::Regular;
    }
    return *this;
}

InstCollection InstCollection::InitTop() {
    InstCollection c;
    c.m_status = TLatStatus::Top;
    c.m_limit = 1;
    return c;
}

InstCollection InstCollection::InitSingle(std::unique_ptr<cb::NatFunc> f) {
    InstCollection c;
    c.m_limit = 1;
    c.m_items.push_back(std::move(f));
    return c;
}

InstCollection InstCollection::InitSingleCopy(cb::NatFunc&& f) {
    return InitSingle(std::make_unique<cb::NatFunc>(std::move(f)));
}

InstCollection InstCollection::InitJoined(const cb::NatFunc& f, const InstCollection& c) {
    InstCollection r;
    r.m_items.reserve(c.m_items.size());
    for (const Item& g : c.m_items) {
        // A function that has no join with f drops out. No absorption runs here, so the results
        // may include one another.
        if (std::unique_ptr<cb::NatFunc> j = g->JoinedWith(f))
            r.m_items.push_back(std::move(j));
    }
    r.m_limit = static_cast<int32_t>(r.m_items.size());
    return r;
}

InstCollection InstCollection::InitShared(std::vector<Item> items) {
    InstCollection c;
    c.m_items = std::move(items);
    c.m_limit = static_cast<int32_t>(c.m_items.size());
    c.m_status = TLatStatus::Generator;
    return c;
}

void InstCollection::MakeTop() {
    m_items.clear();
    m_status = TLatStatus::Top;
    m_limit = 1;
    m_delta = 0;
}

void InstCollection::MakeEmpty() {
    m_items.clear();
    m_status = TLatStatus::Regular;
}

void InstCollection::SetLimit(int32_t limit, int32_t delta) {
    // The capacity never falls below what is already held: with 5 functions, a limit of 4 becomes
    // 5.
    m_limit = std::max(limit, static_cast<int32_t>(m_items.size()));
    m_delta = delta;
}

// With {1:1, 2:0} and {1:1, 3:1} in the set, f = {1:1} takes the first place and the second
// function goes, leaving one. Functions before the replaced one need no second look, since the
// loop has already found them incomparable with f.
InstCollection::Insertion InstCollection::TryInsertAbsorbing(std::unique_ptr<cb::NatFunc> f) {
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int inclusion = m_items[i]->CompareInclusion(*f);
        if (inclusion < 0)
            return Insertion::Done;  // an item already implies f's disjunct: f is redundant
        if (inclusion > 0) {
            // f is strictly smaller: it takes this item's place and every later item that
            // contains it goes.
            m_items[i] = std::move(f);
            // f is null after the move, so the sweep compares through the slot, which stays in
            // place because only later items are erased.
            const cb::NatFunc& kept = *m_items[i];
            auto firstLater = m_items.begin() + static_cast<std::ptrdiff_t>(i) + 1;
            m_items.erase(std::remove_if(firstLater, m_items.end(),
                                         [&kept](const Item& g) { return kept.IsSubFunctionOf(*g); }),
                          m_items.end());
            return Insertion::Done;
        }
    }
    // Capacity matters only for an append, so a full set still accepts a function that is absorbed
    // or replaces another. With limit 4 and step 4, the fifth function raises the limit to 8.
    if (static_cast<int32_t>(m_items.size()) >= m_limit) {
        if (m_delta == 0)
            return Insertion::Full;
        m_limit += m_delta;
    }
    m_items.push_back(std::move(f));
    return Insertion::Done;
}

void InstCollection::InsertAbsorbing(std::unique_ptr<cb::NatFunc> f) {
    cb::InternalAssert(2136, !IsTop());
    if (m_status == TLatStatus::Generator)
        OwnItems();
    if (TryInsertAbsorbing(std::move(f)) == Insertion::Full)
        cb::ListErrorExit(kListFull);
}

void InstCollection::Append(Item f) {
    if (static_cast<int32_t>(m_items.size()) >= m_limit)
        m_limit = static_cast<int32_t>(m_items.size()) + 1;
    m_items.push_back(std::move(f));
}

void InstCollection::RemoveAt(int32_t i) {
    // Later functions move down by one, so a forward walk must stay at i after a removal, as
    // ExpandQualifyingLiterals does.
    m_items.erase(m_items.begin() + i);
}

void InstCollection::OwnItems() {
    for (Item& g : m_items)
        g = std::make_shared<cb::NatFunc>(*g);
    if (!IsTop())
        m_status = TLatStatus::Regular;
}

void InstCollection::UnionWith(InstCollection&& other) {
    // Falsity is neutral for a union: this set becomes other as it stands, with its capacity,
    // growth step and status.
    if (IsEmpty()) {
        *this = std::move(other);
        return;
    }
    if (IsTop() || other.IsEmpty()) {
        other.MakeEmpty();
        return;
    }
    if (other.IsTop()) {
        MakeTop();
        other.MakeEmpty();
        return;
    }
    if (m_status == TLatStatus::Generator)
        OwnItems();
    // The loop below moves the contents out of other's functions, which would gut them for another
    // holder if they were still shared.
    if (other.m_status == TLatStatus::Generator)
        other.OwnItems();
    m_limit = static_cast<int32_t>(m_items.size() + other.m_items.size());
    m_delta = 0;
    for (Item& g : other.m_items) {
        // The items of other are its own now: each moves into this set's storage.
        auto f = std::make_unique<cb::NatFunc>(std::move(*g));
        // The capacity is the sum of both counts, so a union never fills up.
        TryInsertAbsorbing(std::move(f));
    }
    other.MakeEmpty();
    // The capacity shrinks to the survivors and the growth step stays 0, so appending another
    // incomparable function through InsertAbsorbing needs SetLimit first.
    m_limit = static_cast<int32_t>(m_items.size());
    m_status = TLatStatus::Regular;
}

void InstCollection::ProductWith(InstCollection&& other) {
    // Truth is neutral for a product, whereas falsity on either side makes the result falsity.
    if (IsTop()) {
        *this = std::move(other);
        return;
    }
    if (other.IsTop())
        return;
    if (other.IsEmpty()) {
        MakeEmpty();
        return;
    }
    if (IsEmpty()) {
        other.MakeEmpty();
        return;
    }
    // Multiplied in 64 bits because two large counts could overflow 32 bits before the cap
    // applies; 100 by 70 gives 7000, capped to 6000.
    const int64_t product = static_cast<int64_t>(m_items.size()) * static_cast<int64_t>(other.m_items.size());
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(product, kMaxProductSize));
    if (n == 1 && m_status == TLatStatus::Regular) {
        std::unique_ptr<cb::NatFunc> j = m_items[0]->JoinedWith(*other.m_items[0]);
        // A missing join means the two alternatives cannot hold together, which leaves falsity.
        if (j)
            m_items[0] = std::move(j);
        else
            m_items.clear();
        other.MakeEmpty();
        return;
    }
    // The old functions are only read and each join is a new function, so a Generator set needs no
    // copies here.
    std::vector<Item> setAside = std::move(m_items);
    m_items.clear();
    m_items.reserve(static_cast<size_t>(n));
    m_limit = n;
    m_delta = 0;
    m_status = TLatStatus::Regular;
    // The order of the joins fixes the order of the result: a1, a2 with b1, b2 are tried as a1b1,
    // a2b1, a1b2, a2b2.
    for (const Item& b : other.m_items) {
        for (const Item& a : setAside) {
            std::unique_ptr<cb::NatFunc> j = a->JoinedWith(*b);
            if (j && TryInsertAbsorbing(std::move(j)) == Insertion::Full) {
                // More alternatives than a form may hold: the inference is given up with the
                // overflow flag instead of ending the run (a product is full only at
                // kMaxProductSize, since no more joins than the product of the counts exist).
                ListOverflow(cb::kListOverflow, m_limit);
                other.MakeEmpty();
                return;
            }
        }
    }
    other.MakeEmpty();
    m_limit = static_cast<int32_t>(m_items.size());
}

void InstCollection::ListOverflow(int32_t code, int32_t info) {
    if (code == cb::kListOverflow && m_delta == 0 && info >= kMaxProductSize) {
        gInstOverflow = true;
    } else if (code == cb::kListOverflow && m_delta != 0) {
        cb::ErrorAtCurPos(16);
    } else {
        cb::ListErrorExit(code);
    }
    // The status stays as it was, so an emptied Regular set looks like falsity; CheckInference
    // tests gInstOverflow before it equalizes the disjuncts.
    m_items.clear();
    m_items.shrink_to_fit();
    m_limit = 0;
}

void InstCollection::checkInvariants() const {
    if (IsTop() && !m_items.empty())
        cb::InvariantFailed("the top element holds no functions", __FILE__, __LINE__);
    if (!IsTop() && m_delta == 0 && static_cast<int32_t>(m_items.size()) > m_limit)
        cb::InvariantFailed("an instance set that may not grow holds more than its capacity", __FILE__,
                            __LINE__);
}

void AddDisjunct(InstCollection& c, const cb::NatFunc& f) {
    c.InsertAbsorbing(std::make_unique<cb::NatFunc>(f));
}

int ULCollection::Compare(const InstCollection& a, const InstCollection& b) {
    return a.Count() < b.Count() ? 1 : -1;
}

// The order is set on insertion only: a set whose count changes later through At keeps its place,
// and the last one need no longer be the smallest.
std::unique_ptr<InstCollection> ULCollection::TakeLast() {
    QOV_INVARIANT(!m_items.empty());
    std::unique_ptr<InstCollection> c = std::move(m_items.back());
    m_items.pop_back();
    return c;
}

void ULCollection::Insert(std::unique_ptr<InstCollection> c) {
    // Bisection as a sorted list searches with an order that never says equal: right on -1,
    // left on 1.
    size_t lo = 0;
    size_t hi = m_items.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        // Equal sizes send the search right. Inserting a set of 3 into sizes 5, 3, 3, 1 probes
        // position 2, then 3, and lands at 3, behind both equals.
        if (Compare(*m_items[mid], *c) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(lo), std::move(c));
}

void DisposeFuncTrmShallow(cr::OwnedTrm t) {
    if (!t)
        return;
    // The kind is checked before the cast below, since args is reached through FuncTrmObj.
    if (!cr::IsFuncKind(t->kind))
        cb::InternalError(2136);
    // The argument terms belong to whoever indexed them: only the cells go.
    cr::DisposeListCells(std::move(static_cast<cr::FuncTrmObj&>(*t).args));
}

}  // namespace checker::checker
