// Pointer lists, collections and extension lists: growth, positions, ownership, pending items.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "checker/base/mobjects.h"
#include "tests/unit/checker_base/containers_test_util.h"

using namespace checker::base;
using containers_test::CompareCounted;
using containers_test::Counted;
using containers_test::KeyAt;
using containers_test::Own;

namespace {

// Tests that create Counted items use this fixture. The check in TearDown runs after the test body
// has returned, so lists declared there have already been destroyed and their disposals are
// counted: a positive number means a leak, a negative one a double disposal.
class ContainersLists : public ::testing::Test {
protected:
    // Resetting the counter keeps a leak in one test from failing the ones after it.
    void SetUp() override { Counted::Live = 0; }

    // Every test ends with every item disposed of exactly once.
    void TearDown() override { EXPECT_EQ(Counted::Live, 0); }
};

TEST(ContainersGrowth, GrowthStepTable) {
    struct Case {
        int32_t limit, step;
    } cases[] = {
        {0, 4},
        {8, 4},
        {9, 16},
        {64, 16},
        {65, 16},
        {100, 25},
        {50000, 12500},
    };

    // The cases sit on both sides of the thresholds: 4 up to 8, 16 from 9 to 64, and a quarter of
    // the capacity above that, so 65 still gives 16 while 100 gives 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(GrowthStep(c.limit), c.step);
    }
}

TEST_F(ContainersLists, InsertGrowsByTheRule) {
    // A wrong threshold or a growth from the count instead of the capacity changes the row.
    const std::vector<int32_t> expected = {4, 8, 12, 28, 44, 60, 76, 95};
    MList l(0);
    std::vector<int32_t> seen;
    for (int i = 0; i < 95; ++i) {
        // Only changes of capacity are recorded, so the row lists each growth once, however many
        // insertions fit in between.
        int32_t before = l.limit;
        l.Insert(std::make_unique<Counted>(i));
        if (l.limit != before)
            seen.push_back(l.limit);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(l.count, 95);
    for (int i = 0; i < 95; ++i)
        EXPECT_EQ(KeyAt(l, i), i);
}

TEST_F(ContainersLists, SetLimitAndTrim) {
    MCollection c(20, 4);
    for (int i = 0; i < 7; ++i)
        c.Insert(std::make_unique<Counted>(i));
    c.SetLimit(3);
    EXPECT_EQ(c.limit, 7) << "SetLimit below the count keeps the count";
    c.SetLimit(20);
    // Trim cuts the capacity down to the seven items held.
    c.Trim();
    EXPECT_EQ(c.limit, 7);
    // A request above the maximum is cut down to it without an error.
    c.SetLimit(60000);
    EXPECT_EQ(c.limit, kMaxListSize);
}

TEST_F(ContainersLists, MListAtInsertPutsAtPositionAndFillsGap) {
    MList l(0);
    l.Insert(std::make_unique<Counted>(0));
    l.Insert(std::make_unique<Counted>(1));
    // The raw pointer is kept to check identity later; the list owns the item once it is handed
    // over.
    Counted* x = new Counted(5);
    l.AtInsert(5, Own(x));
    // Inserting at 5 into a list of two makes the count 6, with positions 2 to 4 filled by nulls.
    // Code that walks an MList must therefore expect null items.
    ASSERT_EQ(l.count, 6);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(l.items[i], nullptr);
    EXPECT_EQ(l.At(5), x);
    // Overwrite in place, nothing shifts; the overwritten item is the caller's again.
    Counted* y = new Counted(1);
    // The old pointer has to be fetched before the overwrite, because the list neither disposes of
    // it nor keeps it. Without the delete below, the fixture would count a leak.
    MObject* old = l.At(1);
    l.AtInsert(1, Own(y));
    EXPECT_EQ(l.count, 6);
    EXPECT_EQ(l.At(1), y);
    delete old;
    // A position far beyond the capacity grows by the rule until it fits.
    l.AtInsert(200, std::make_unique<Counted>(200));
    EXPECT_EQ(l.count, 201);
    EXPECT_GT(l.limit, 200);
}

TEST_F(ContainersLists, PackRemovesNullsKeepingOrder) {
    MList l(0);
    Counted* a = new Counted(1);
    Counted* b = new Counted(2);
    l.Insert(Own(a));
    l.Insert(nullptr);
    l.Insert(Own(b));
    l.Insert(nullptr);
    l.Pack();
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(l.At(0), a);
    EXPECT_EQ(l.At(1), b);

    MCollection c(0, 4);
    c.Insert(nullptr);
    // The pointers are reused for new items; the earlier two still belong to the list above.
    c.Insert(Own(a = new Counted(3)));
    c.Insert(nullptr);
    c.Insert(nullptr);
    c.Insert(Own(b = new Counted(4)));
    c.Pack();
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.At(0), a);
    EXPECT_EQ(c.At(1), b);
}

TEST_F(ContainersLists, OwnershipDeleteVersusFree) {
    // Created on the heap so that its destructor runs at a chosen point and the live count can be
    // checked right after it.
    auto* c = new MCollection(4, 4);
    Counted* keep = new Counted(1);
    c->Insert(Own(keep));
    c->Insert(std::make_unique<Counted>(2));
    c->Insert(std::make_unique<Counted>(3));
    c->Delete(keep);  // taken out, still alive
    EXPECT_EQ(Counted::Live, 3);
    // With keep taken out, position 0 now holds the item with key 2, so that is the one destroyed.
    c->AtFree(0);  // disposed of
    EXPECT_EQ(Counted::Live, 2);
    EXPECT_EQ(c->count, 1);
    EXPECT_EQ(KeyAt(*c, 0), 3);
    delete c;  // disposes of the remaining item only
    EXPECT_EQ(Counted::Live, 1);
    delete keep;
}

TEST_F(ContainersLists, CollectionAtInsertShiftsAndGrowsByDelta) {
    MCollection c(2, 10);
    c.Insert(std::make_unique<Counted>(1));
    c.Insert(std::make_unique<Counted>(3));
    // In a collection, AtInsert shifts later items up, whereas in an MList it overwrites. The
    // collection is full at 2, so this call also grows it by 10.
    c.AtInsert(1, std::make_unique<Counted>(2));
    EXPECT_EQ(c.limit, 12) << "a full collection grows by its delta";
    c.AtInsert(0, std::make_unique<Counted>(0));
    ASSERT_EQ(c.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(KeyAt(c, i), i);
    // AtDelete only takes the item out, so the pointer must be saved first for the caller to
    // dispose of.
    MObject* p = c.At(2);
    c.AtDelete(2);
    EXPECT_EQ(KeyAt(c, 2), 3);
    delete p;
}

TEST_F(ContainersLists, CopiesAreDeepAndKeepTheirOwnItems) {
    MCollection c(5, 7);
    for (int i = 0; i < 3; ++i)
        c.Insert(std::make_unique<Counted>(i));
    // CopyOf keeps capacity and growth step, while the copy constructor used further down sets the
    // step to 2. Each copy clones the three items, hence 6 and then 9 live objects.
    auto copy = CopyOf(c);
    EXPECT_EQ(copy->limit, 5);
    EXPECT_EQ(copy->delta, 7);
    ASSERT_EQ(copy->count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->items[i], c.items[i]);
        EXPECT_EQ(KeyAt(*copy, i), i);
    }
    EXPECT_EQ(Counted::Live, 6);
    MCollection init(c);  // CopyInit: deep, growth step 2
    EXPECT_EQ(init.delta, 2);
    EXPECT_EQ(Counted::Live, 9);
    copy.reset();
}

TEST_F(ContainersLists, AppendAllMovesAndLeavesSourceDestroyableOnce) {
    MList a(0), b(0);
    a.Insert(std::make_unique<Counted>(1));
    b.Insert(std::make_unique<Counted>(2));
    b.Insert(std::make_unique<Counted>(3));
    // The items change hands without being cloned, so three stay alive, and b gives up its storage
    // along with them.
    a.AppendAll(b);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(b.limit, 0);
    EXPECT_EQ(b.items, nullptr);
    EXPECT_EQ(KeyAt(a, 2), 3);
    EXPECT_EQ(Counted::Live, 3);
    // b's destructor runs at the end of the scope and must dispose of nothing.
}

TEST_F(ContainersLists, MoveInitAndMoveFrom) {
    MCollection src(4, 9);
    src.Insert(std::make_unique<Counted>(1));
    MCollection moved(std::move(src));
    EXPECT_EQ(moved.count, 1);
    // Moving keeps the growth step, unlike copy construction.
    EXPECT_EQ(moved.delta, 9);
    EXPECT_EQ(src.count, 0);
    EXPECT_EQ(src.items, nullptr);
    MList target(0);
    // MoveFrom works across list types: a plain list takes over a collection's items and leaves it
    // empty.
    target.MoveFrom(moved);
    EXPECT_EQ(target.count, 1);
    EXPECT_EQ(moved.limit, 0);
}

TEST_F(ContainersLists, FreeFromDisposesTail) {
    MList l(0);
    for (int i = 0; i < 5; ++i)
        l.Insert(std::make_unique<Counted>(i));
    l.FreeFrom(2);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(Counted::Live, 2);
    l.DeleteAll();  // forgets, the caller disposes
    EXPECT_EQ(Counted::Live, 2);
    // The pointers are still in the raw array after DeleteAll, but the list no longer counts them,
    // so the loop uses a literal 2.
    for (int i = 0; i < 2; ++i)
        delete l.items[i];
}

TEST_F(ContainersLists, ExtListPendingItemsAndAccept) {
    MExtList l(0);
    l.Insert(std::make_unique<Counted>(1));
    l.InsertExt(std::make_unique<Counted>(2));
    l.InsertExt(std::make_unique<Counted>(3));
    EXPECT_EQ(l.count, 1);
    EXPECT_EQ(l.extCount, 2);
    // Pending items are accepted oldest first, so key 2 joins the accepted ones at position 1.
    l.AcceptOne();
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(KeyAt(l, 1), 2);
    int32_t mark;
    l.AcceptAll();
    // The mark records the accepted count, 3 here. Freeing from it later disposes of just the two
    // items inserted since and restores that state.
    l.Mark(mark);
    l.Insert(std::make_unique<Counted>(4));
    l.Insert(std::make_unique<Counted>(5));
    l.FreeFrom(mark);
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(Counted::Live, 3);
    l.InsertExt(std::make_unique<Counted>(6));
    // FreeExt disposes of the pending items only; the three accepted ones stay.
    l.FreeExt();
    EXPECT_EQ(l.extCount, 0);
    EXPECT_EQ(Counted::Live, 3);
    l.InsertExt(std::make_unique<Counted>(7));  // left pending: the destructor disposes of it too
}

// Items comparing [1, 2, 2, 3]; the index must answer with sorted positions.
TEST_F(ContainersLists, SortedExtListSearches) {
    MSortedExtList l(0, CompareCounted);
    Counted key(2);
    // The odd starting value shows that Search writes the position even when the list is empty and
    // nothing is found.
    int32_t pos = -5;
    EXPECT_FALSE(l.Search(&key, pos));
    EXPECT_EQ(pos, 0);
    for (int k : {3, 2, 1, 2})
        l.Insert(std::make_unique<Counted>(k));
    // Positions refer to the sorted order 1, 2, 2, 3: Search gives the first match, 1, and
    // SearchEnd the place just past the last, 3. SearchRange is inclusive at both ends, so it
    // gives 1 and 2.
    EXPECT_TRUE(l.Search(&key, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_TRUE(l.SearchEnd(&key, pos));
    EXPECT_EQ(pos, 3);
    int32_t first = -1, last = -1;
    EXPECT_TRUE(l.SearchRange(&key, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    // For a missing key the range comes back empty, with last one below first, so a loop from
    // first to last runs zero times.
    Counted absent(0);
    EXPECT_FALSE(l.SearchRange(&absent, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
    Counted big(9);
    EXPECT_FALSE(l.Search(&big, pos));
    EXPECT_EQ(pos, 4);
    // The item array keeps insertion order.
    EXPECT_EQ(KeyAt(l, 0), 3);
    // AtIndex goes through the sort index, while At and the item array follow the order of
    // insertion.
    EXPECT_EQ(static_cast<Counted*>(l.AtIndex(0))->key, 1);
    EXPECT_EQ(static_cast<Counted*>(l.AtIndex(3))->key, 3);
}

TEST_F(ContainersLists, SortedExtListEqualItemsKeepAcceptOrder) {
    MSortedExtList l(0, CompareCounted);
    l.Insert(std::make_unique<Counted>(5, 0));
    // The serial number tells equal keys apart, since the comparison sees them as the same.
    for (int s = 1; s <= 3; ++s)
        l.InsertExt(std::make_unique<Counted>(2, s));
    l.AcceptAll();
    ASSERT_EQ(l.count, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<Counted*>(l.AtIndex(i))->serial, i + 1);
    l.Insert(std::make_unique<Counted>(2, 4));
    // A new item goes after its equals: the fourth 2 lands at sorted position 3 and pushes the 5
    // to position 4.
    EXPECT_EQ(static_cast<Counted*>(l.AtIndex(3))->serial, 4);
    EXPECT_EQ(static_cast<Counted*>(l.AtIndex(4))->key, 5);
}

TEST_F(ContainersLists, SortedExtListFreeFromKeepsIndexOfTheRest) {
    MSortedExtList l(0, CompareCounted);
    for (int k : {4, 1, 3, 2})
        l.Insert(std::make_unique<Counted>(k));
    l.FreeFrom(2);  // disposes of 3 and 2, the third and fourth inserted
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(Counted::Live, 2);
    // FreeFrom counts in insertion order, but keys 2 and 3 lay between 1 and 4 in sorted order.
    // The index therefore loses entries from its middle, not its tail, and must still be usable
    // for the insertion below.
    EXPECT_EQ(static_cast<Counted*>(l.AtIndex(0))->key, 1);
    EXPECT_EQ(static_cast<Counted*>(l.AtIndex(1))->key, 4);
    l.Insert(std::make_unique<Counted>(2));
    EXPECT_EQ(static_cast<Counted*>(l.AtIndex(1))->key, 2);
}

// A list that does not own its items overrides FreeItem and forgets its items in its own
// destructor; the items survive it.
struct Borrowing : MCollection {
    Borrowing() : MCollection(0, 4) {}

    // The items must be forgotten here: once the base destructor runs, virtual calls no longer
    // reach this class's FreeItem, and the base version would be used.
    ~Borrowing() override { DeleteAll(); }

    void FreeItem(MObject*) override {}
};

TEST_F(ContainersLists, NonOwningDerivedListLeavesItems) {
    // These items live on the stack, so a list that tried to delete them would corrupt memory.
    // They outlive the list's scope and are destroyed at the end of the test.
    Counted a(1), b(2);
    {
        Borrowing l;
        l.Insert(Own(&a));
        l.Insert(Own(&b));
        l.AtFree(0);  // FreeItem does nothing here
        EXPECT_EQ(Counted::Live, 2);
    }
    EXPECT_EQ(Counted::Live, 2);
}

TEST_F(ContainersLists, AppendCopiesAndFactories) {
    MList src(0);
    src.Insert(std::make_unique<Counted>(1));
    src.Insert(nullptr);
    MList dst(0);
    dst.AppendCopies(src);
    dst.AppendShallowCopies(src);
    ASSERT_EQ(dst.count, 4);
    EXPECT_NE(dst.items[0], src.items[0]);
    EXPECT_EQ(dst.items[1], nullptr);
    EXPECT_EQ(KeyAt(dst, 2), 1);
    // Both kinds of copy create a new object for key 1, so with the original three are alive.
    // Nulls are carried over as nulls.
    EXPECT_EQ(Counted::Live, 3);

    MCollection one = MCollection::InitWithItem(std::make_unique<Counted>(5), 3);
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.limit, 2);
    EXPECT_EQ(one.delta, 3);
    // InitWithItemsOf copies the pointers and not the items, so two collections now refer to the
    // same object.
    MCollection shared = MCollection::InitWithItemsOf(one);
    EXPECT_EQ(shared.At(0), one.At(0));
    shared.DeleteAll();  // both held the same item; only one may dispose of it
    // The null item moves along with the other one, so the count is 2 although only one object is
    // behind it.
    MCollection fromList = MCollection::MoveInitList(std::move(src));
    EXPECT_EQ(fromList.count, 2);
    EXPECT_EQ(fromList.delta, 2);
    EXPECT_EQ(src.count, 0);
}

TEST_F(ContainersLists, StrObjCopy) {
    MStrObj s("abc");
    // The copy is a separate object owned by the returned pointer, so it can be destroyed while s
    // is still in use.
    auto c = CopyOf(s);
    EXPECT_EQ(c->str, "abc");
    c.reset();
}

}  // namespace
