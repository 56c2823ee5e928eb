// The containers' checked invariants: a container corrupted through its raw storage fails its
// checkInvariants() (in a child, which aborts with the message), and in a build with invariant
// checks the next change to it fails the same way; sound containers pass after long runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "checker/base/string_list.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_base/containers_test_util.h"

using namespace checker::base;
using containers_test::CompareCounted;
using containers_test::Counted;
using tests::support::RunChild;

namespace {

/// A sorted list of the keys 1, 2, 3 (inserted as 2, 1, 3).
void FillSortedList(MSortedList& l) {
    for (int32_t k : {2, 1, 3})
        l.Insert(std::make_unique<Counted>(k));
}

/// A sorted collection of the keys 1, 2, 3.
void FillSortedCollection(MSortedCollection& c) {
    for (int32_t k : {3, 1, 2})
        c.Insert(std::make_unique<Counted>(k));
}

struct Corruption {
    const char* name;
    /// Builds a sound container, corrupts it through its fields and calls checkInvariants().
    std::function<void()> corruptAndCheck;
};

const Corruption kCorruptions[] = {
    // A list whose count ran past its capacity: an insert that forgot to grow.
    {"ListCountAboveLimit",
     [] {
         MList l(2);
         l.count = 3;
         l.checkInvariants();
     }},
    // Two sort-index entries swapped: bisection would miss items.
    {"SortedListIndexOutOfOrder",
     [] {
         MSortedList l(0, CompareCounted);
         FillSortedList(l);
         std::swap(l.index[0], l.index[2]);
         l.checkInvariants();
     }},
    // An index entry repeated: one item listed twice, another never.
    {"SortedListIndexNotAPermutation",
     [] {
         MSortedList l(0, CompareCounted);
         FillSortedList(l);
         l.index[1] = l.index[0];
         l.checkInvariants();
     }},
    // Items of a sorted collection out of order.
    {"SortedCollectionOutOfOrder",
     [] {
         MSortedCollection c(0, 4, CompareCounted);
         FillSortedCollection(c);
         std::swap(c.items[0], c.items[2]);
         c.checkInvariants();
     }},
    // An equal key stored twice in a collection that refuses duplicates.
    {"SortedCollectionStoredDuplicate",
     [] {
         MSortedCollection c(0, 4, CompareCounted);
         FillSortedCollection(c);
         c.items[1] = c.items[0];
         c.checkInvariants();
     }},
    // An accepted item of a sorted extension list left out of its index.
    {"SortedExtListIndexOutOfRange",
     [] {
         MSortedExtList l(4, CompareCounted);
         l.Insert(std::make_unique<Counted>(1));
         l.Insert(std::make_unique<Counted>(2));
         l.index[1] = 5;
         l.checkInvariants();
     }},
    // A sorted string list reordered by Exchange, which does not refuse a sorted list.
    {"SortedStringListExchanged",
     [] {
         MStringList l(0);
         l.SetSorted(true);
         l.Add("a");
         l.Add("b");
         l.Exchange(0, 1);
         l.checkInvariants();
     }},
    {"IntSetOutOfOrder",
     [] {
         IntSet s(0);
         s.Insert(1);
         s.Insert(2);
         std::swap(s.items[0], s.items[1]);
         s.checkInvariants();
     }},
    {"NatSetRepeatedElement",
     [] {
         NatSet s(0, 4);
         s.InsertElem(1);
         s.InsertElem(2);
         s.items[1].x = 1;
         s.checkInvariants();
     }},
    {"IntRelRepeatedPair",
     [] {
         IntRel r(0);
         r.InsertPair(1, 1);
         r.InsertPair(1, 2);
         r.items[1].y = 1;
         r.checkInvariants();
     }},
    {"BinIntFuncKeysOutOfOrder",
     [] {
         BinIntFunc f(0);
         f.Assign(1, 1, 5);
         f.Assign(2, 1, 6);
         std::swap(f.items[0], f.items[1]);
         f.checkInvariants();
     }},
    // An integer container whose capacity exceeds its cap.
    {"IntSequenceLimitAboveCap",
     [] {
         IntSequence s(4);
         s.limit = kMaxIntListSize + 1;
         s.checkInvariants();
     }},
};

class ContainersInvariants : public ::testing::TestWithParam<Corruption> {};

TEST_P(ContainersInvariants, CorruptedStorageFailsTheCheck) {
    auto r = RunChild(GetParam().corruptAndCheck);
    EXPECT_EQ(r.status, -1) << "the check aborts";
    EXPECT_NE(r.err.find("invariant failed: "), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Corruptions,
                         ContainersInvariants,
                         ::testing::ValuesIn(kCorruptions),
                         [](const ::testing::TestParamInfo<Corruption>& param) {
                             return std::string(param.param.name);
                         });

// The check after every change: an insert into a sorted list whose index was corrupted fails
// in a build with invariant checks, and goes on unchecked in the release build.
TEST(ContainersInvariantsAfterChange, InsertIntoCorruptedSortedList) {
    auto r = RunChild([] {
        MSortedList l(0, CompareCounted);
        FillSortedList(l);
        std::swap(l.index[0], l.index[2]);
        l.Insert(std::make_unique<Counted>(9));
    });
    if (kCheckInvariants) {
        EXPECT_EQ(r.status, -1);
        EXPECT_NE(r.err.find("invariant failed: "), std::string::npos) << r.err;
    } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
}

// Long runs of insertions and removals leave every container sound.
TEST(ContainersInvariantsAfterChange, RandomRunsKeepThemSound) {
    std::mt19937 rng(13);
    MSortedList list(0, CompareCounted);
    MSortedCollection coll(0, 4, CompareCounted);
    NatFunc func(0, 4);
    IntSet set(0);
    BinIntFunc bin(0);
    for (int step = 0; step < 2000; ++step) {
        int32_t k = static_cast<int32_t>(rng() % 64);
        switch (rng() % 4) {
            case 0:
                list.Insert(std::make_unique<Counted>(k));
                coll.InsertOrFree(std::make_unique<Counted>(k));
                break;
            case 1:
                if (coll.count > 0)
                    coll.AtFree(static_cast<int32_t>(rng() % static_cast<uint32_t>(coll.count)));
                break;
            case 2:
                func.Up(k);
                set.Insert(k);
                bin.Up(k % 8, k / 8);
                break;
            default:
                if (func.HasElem(k))
                    func.Down(k);
                set.DeleteElem(k);
                if (bin.HasKey(k % 8, k / 8))
                    bin.Down(k % 8, k / 8);
                break;
        }
    }
    list.checkInvariants();
    coll.checkInvariants();
    func.checkInvariants();
    set.checkInvariants();
    bin.checkInvariants();
    list.FreeAll();
    coll.FreeAll();
    EXPECT_EQ(Counted::Live, 0);
}

}  // namespace
