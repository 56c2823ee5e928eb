// Sorted lists and collections, string copies and string collections, with randomised runs of
// every sorted pointer container against std:: models.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "checker/base/compare.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "tests/unit/checker_base/containers_test_util.h"

using namespace checker::base;
using containers_test::CompareCounted;
using containers_test::Counted;
using containers_test::KeyAt;
using containers_test::Own;

namespace {

class ContainersSorted : public ::testing::Test {
protected:
    void SetUp() override { Counted::Live = 0; }

    void TearDown() override { EXPECT_EQ(Counted::Live, 0); }
};

int32_t KeyOfIndex(const MSortedList& l, int32_t i) {
    return static_cast<Counted*>(l.items[l.index[i]])->key;
}

TEST(ContainersCompare, Strings) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"ab", "abc", -1},  // a proper prefix first
        {"b", "abc", 1},
        {"abc", "abc", 0},
        {"", "", 0},
        {"", "a", -1},
        {"\xe9", "z", 1},  // unsigned bytes: 0xE9 sorts after 'z'
        {"B", "a", -1},    // case counts
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(CompareStrings(c.a, c.b), c.expected);
    }
    EXPECT_EQ(CompareInt(-5, 3), -1);
    EXPECT_EQ(CompareInt(INT32_MIN, INT32_MAX), -1);
    EXPECT_EQ(CompareInt(7, 7), 0);
    EXPECT_EQ(CompareIntPair(1, 9, 2, 0), -1);
    EXPECT_EQ(CompareIntPair(2, 1, 2, 0), 1);
}

TEST(ContainersStrCopy, LengthByteAndCut) {
    EXPECT_EQ(NewStrCopy(""), nullptr);
    std::string long300(300, 'x');
    long300[254] = 'y';
    PStrCopy p = NewStrCopy(long300);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(StrCopyText(p), long300.substr(0, 255));
    DisposeStrCopy(p);
    DisposeStrCopy(nullptr);
    EXPECT_EQ(StrCopyText(nullptr), "");
}

TEST_F(ContainersSorted, SortedListKeepsInsertionOrderAndSortedIndex) {
    MSortedList l(0, CompareCounted);
    Counted* b = new Counted(2);
    Counted* a = new Counted(1);
    Counted* c = new Counted(3);
    l.Insert(Own(b));
    l.Insert(Own(a));
    l.Insert(Own(c));
    EXPECT_EQ(l.items[0], b);
    EXPECT_EQ(l.items[1], a);
    EXPECT_EQ(l.items[2], c);
    EXPECT_EQ(l.index[0], 1);
    EXPECT_EQ(l.index[1], 0);
    EXPECT_EQ(l.index[2], 2);
    EXPECT_EQ(l.IndexOf(c), 2);
    // An equal item is refused and stays the caller's.
    std::unique_ptr<MObject> dup = std::make_unique<Counted>(2);
    l.Insert(std::move(dup));
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(l.count, 3);
    int32_t i;
    EXPECT_TRUE(l.Find(dup.get(), i));
    EXPECT_EQ(i, 0);
    Counted absent(7);
    EXPECT_FALSE(l.Find(&absent, i));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(l.IndexOf(&absent), -1);
}

TEST_F(ContainersSorted, SortedListWithoutCompareIsPlainList) {
    MSortedList l(0);
    Counted* a = new Counted(5);
    Counted* b = new Counted(5);
    l.Insert(Own(a));
    l.Insert(Own(b));  // no compare: duplicates appended
    EXPECT_EQ(l.count, 2);
    int32_t i;
    EXPECT_TRUE(l.Find(b, i));
    EXPECT_EQ(i, 1);
    l.Sort(CompareCounted);
    EXPECT_EQ(l.IndexOf(a) >= 0, true);
    MSortedList empty(0);
    empty.Sort(CompareCounted);  // nothing to sort, no array read
    empty.Pack();
    EXPECT_EQ(empty.count, 0);
}

TEST_F(ContainersSorted, SortedListPackResorts) {
    MSortedList l(0, CompareCounted);
    for (int k : {5, 3, 9, 1})
        l.Insert(std::make_unique<Counted>(k));
    delete l.items[1];  // the 3
    l.items[1] = nullptr;
    l.Pack();
    ASSERT_EQ(l.count, 3);
    EXPECT_EQ(KeyOfIndex(l, 0), 1);
    EXPECT_EQ(KeyOfIndex(l, 1), 5);
    EXPECT_EQ(KeyOfIndex(l, 2), 9);
}

TEST_F(ContainersSorted, SortedListFreeFrom) {
    MSortedList l(0, CompareCounted);
    for (int k : {4, 2, 3, 1})
        l.Insert(std::make_unique<Counted>(k));
    l.FreeFrom(2);
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(Counted::Live, 2);
    EXPECT_EQ(KeyOfIndex(l, 0), 2);
    EXPECT_EQ(KeyOfIndex(l, 1), 4);
}

TEST_F(ContainersSorted, SortedListCopiesAndMoves) {
    MSortedList l(0, CompareCounted);
    for (int k : {4, 2, 3})
        l.Insert(std::make_unique<Counted>(k));
    auto c = CopyOf(l);
    EXPECT_EQ(Counted::Live, 6);
    EXPECT_EQ(KeyOfIndex(*c, 0), 2);
    c.reset();
    MList plain(0);
    plain.Insert(std::make_unique<Counted>(8));
    plain.Insert(std::make_unique<Counted>(6));
    MSortedList m = MSortedList::MoveInit(std::move(plain));
    EXPECT_EQ(plain.count, 0);
    EXPECT_EQ(m.compare, nullptr);
    EXPECT_EQ(m.index[1], 1);
    m.Sort(CompareCounted);
    EXPECT_EQ(KeyOfIndex(m, 0), 6);
}

TEST(ContainersSortedStr, IndexOfStrAndItemOfStr) {
    MSortedStrList l(0);
    l.Insert(std::make_unique<MStrObj>("pear"));
    l.Insert(std::make_unique<MStrObj>("apple"));
    EXPECT_EQ(l.IndexOfStr("pear"), 0);
    EXPECT_EQ(l.IndexOfStr("apple"), 1);
    EXPECT_EQ(l.IndexOfStr("fig"), -1);
    ASSERT_NE(l.ItemOfStr("apple"), nullptr);
    EXPECT_EQ(l.ItemOfStr("apple")->str, "apple");
    EXPECT_EQ(l.ItemOfStr("fig"), nullptr);
}

TEST_F(ContainersSorted, SortedCollectionDuplicatesSwitch) {
    MSortedCollection c(0, 4, CompareCounted);
    Counted* first = new Counted(2, 1);
    c.Insert(Own(first));
    std::unique_ptr<MObject> second = std::make_unique<Counted>(2, 2);
    c.Insert(std::move(second));  // refused: stays in the caller's pointer
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(Counted::Live, 2);
    c.InsertOrFree(std::move(second));  // refused and disposed of
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(Counted::Live, 1);
    EXPECT_EQ(c.IndexOf(first), 0);
    Counted other(2, 9);
    EXPECT_EQ(c.IndexOf(&other), 0) << "without duplicates the equal item's position";

    c.duplicates = true;
    Counted* third = new Counted(2, 3);
    c.Insert(Own(third));
    EXPECT_EQ(c.items[0], third) << "a duplicate goes before the equal ones";
    c.Insert(std::make_unique<Counted>(1));
    c.Insert(std::make_unique<Counted>(3));
    EXPECT_EQ(KeyAt(c, 0), 1);
    EXPECT_EQ(c.IndexOf(first), 2);
    EXPECT_EQ(c.IndexOf(third), 1);
    EXPECT_EQ(c.IndexOf(&other), -1) << "only equal items present";
}

TEST_F(ContainersSorted, SortedCollectionCopy) {
    MSortedCollection c(0, 6, CompareCounted);
    c.Insert(std::make_unique<Counted>(3));
    c.Insert(std::make_unique<Counted>(1));
    auto d = CopyOf(c);
    EXPECT_EQ(d->delta, 6);
    EXPECT_EQ(d->compare, c.compare);
    d->Insert(std::make_unique<Counted>(2));
    EXPECT_EQ(KeyAt(*d, 1), 2);
    d.reset();
}

TEST(ContainersStringCollections, SortedAndUnsorted) {
    MStringCollection s(0, 4);
    for (const char* w : {"pear", "apple", "pear", "fig", ""})
        s.InsertStr(w);
    ASSERT_EQ(s.count, 4);
    EXPECT_EQ(StrCopyText(s.StrAt(0)), "");
    EXPECT_EQ(StrCopyText(s.StrAt(1)), "apple");
    EXPECT_EQ(StrCopyText(s.StrAt(3)), "pear");
    int32_t pos;
    EXPECT_TRUE(s.SearchStr("fig", pos));
    EXPECT_EQ(pos, 2);
    auto copy = CopyOf(s);
    EXPECT_EQ(copy->count, 4);
    EXPECT_NE(copy->StrAt(1), s.StrAt(1));
    copy.reset();
    s.AtFree(1);
    EXPECT_EQ(s.count, 3);

    StringColl u(0, 4);
    u.InsertStr("b");
    u.InsertStr("a");
    u.InsertStr("b");
    ASSERT_EQ(u.count, 3);
    EXPECT_EQ(StrCopyText(u.StrAt(0)), "b");
    auto uc = CopyOf(u);
    EXPECT_EQ(StrCopyText(uc->StrAt(1)), "a");
    uc.reset();
}

TEST_F(ContainersSorted, IntKeyAndPairKeyCollections) {
    TIntKeyCollection t(0, 4);
    for (int k : {5, 1, 3, 1})
        t.InsertOrFree(std::make_unique<TIntItem>(k));
    ASSERT_EQ(t.count, 3);
    int32_t pos;
    EXPECT_TRUE(t.Search(3, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(t.Search(4, pos));
    EXPECT_EQ(pos, 2);
    t.AtInsert(pos, std::make_unique<TIntItem>(4));
    EXPECT_EQ(static_cast<TIntItem*>(t.At(2))->value, 4);
    auto tc = CopyOf(t);
    EXPECT_EQ(tc->count, 4);
    tc.reset();

    IntPairKeyCollection p(0, 4);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 1}, {1, 5}, {2, 0}, {1, 5}})
        p.InsertOrFree(std::make_unique<IntPairItem>(x, y));
    ASSERT_EQ(p.count, 3);
    ASSERT_NE(p.ObjectOf(2, 0), nullptr);
    EXPECT_EQ(p.ObjectOf(2, 0)->y, 0);
    EXPECT_EQ(p.ObjectOf(3, 0), nullptr);
    ASSERT_NE(p.FirstWithX(2), nullptr);
    EXPECT_EQ(p.FirstWithX(2)->y, 0);
    EXPECT_EQ(p.FirstWithX(7), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Randomised runs against std:: models.

TEST_F(ContainersSorted, RandomSortedListAgainstMap) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 20; ++round) {
        MSortedList l(0, CompareCounted);
        std::vector<int32_t> inserted;  // keys in insertion order
        for (int step = 0; step < 400; ++step) {
            int op = rng() % 10;
            int32_t k = static_cast<int32_t>(rng() % 150);
            if (op < 7) {
                std::unique_ptr<MObject> item = std::make_unique<Counted>(k);
                bool present = std::find(inserted.begin(), inserted.end(), k) != inserted.end();
                l.Insert(std::move(item));
                ASSERT_EQ(item != nullptr, present) << "a refused item stays with the caller";
                if (!present)
                    inserted.push_back(k);
            } else if (op < 8 && !inserted.empty()) {
                int32_t n = static_cast<int32_t>(rng() % inserted.size());
                l.FreeFrom(n);
                inserted.resize(n);
            } else {
                Counted key(k);
                int32_t i;
                auto it = std::find(inserted.begin(), inserted.end(), k);
                bool found = l.Find(&key, i);
                ASSERT_EQ(found, it != inserted.end());
                ASSERT_EQ(i, found ? it - inserted.begin() : l.count);
            }
            ASSERT_EQ(l.count, static_cast<int32_t>(inserted.size()));
            std::vector<int32_t> sorted = inserted;
            std::sort(sorted.begin(), sorted.end());
            for (int32_t i = 0; i < l.count; ++i) {
                ASSERT_EQ(KeyAt(l, i), inserted[i]);
                ASSERT_EQ(KeyOfIndex(l, i), sorted[i]);
            }
        }
    }
}

TEST_F(ContainersSorted, RandomSortedExtListAgainstStableModel) {
    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        MSortedExtList l(0, CompareCounted);
        std::vector<Counted*> accepted;  // insertion order
        std::vector<Counted*> pending;
        int32_t serial = 0;
        for (int step = 0; step < 400; ++step) {
            int op = rng() % 12;
            int32_t k = static_cast<int32_t>(rng() % 30);  // many equal keys
            if (op < 4 && pending.empty()) {
                auto* c = new Counted(k, serial++);
                l.Insert(Own(c));
                accepted.push_back(c);
            } else if (op < 7) {
                auto* c = new Counted(k, serial++);
                l.InsertExt(Own(c));
                pending.push_back(c);
            } else if (op < 8 && !pending.empty()) {
                l.AcceptOne();
                accepted.push_back(pending.front());
                pending.erase(pending.begin());
            } else if (op < 9) {
                l.AcceptAll();
                accepted.insert(accepted.end(), pending.begin(), pending.end());
                pending.clear();
            } else if (op < 10 && pending.empty() && !accepted.empty()) {
                int32_t n = static_cast<int32_t>(rng() % accepted.size());
                l.FreeFrom(n);
                accepted.resize(n);
            } else {
                Counted key(k);
                std::vector<Counted*> sorted = accepted;
                std::stable_sort(sorted.begin(), sorted.end(), [](Counted* a, Counted* b) {
                    return a->key < b->key;
                });
                auto lo =
                    std::lower_bound(sorted.begin(), sorted.end(), k, [](Counted* a, int32_t v) {
                        return a->key < v;
                    });
                auto hi =
                    std::upper_bound(sorted.begin(), sorted.end(), k, [](int32_t v, Counted* a) {
                        return v < a->key;
                    });
                int32_t first, last, pos;
                bool found = l.SearchRange(&key, first, last);
                ASSERT_EQ(found, lo != hi);
                ASSERT_EQ(first, lo - sorted.begin());
                ASSERT_EQ(last, (hi - sorted.begin()) - 1);
                ASSERT_EQ(l.SearchEnd(&key, pos), found);
                if (found) {
                    ASSERT_EQ(pos, hi - sorted.begin());
                }
            }
            ASSERT_EQ(l.count, static_cast<int32_t>(accepted.size()));
            ASSERT_EQ(l.extCount, static_cast<int32_t>(pending.size()));
            std::vector<Counted*> sorted = accepted;
            std::stable_sort(sorted.begin(), sorted.end(), [](Counted* a, Counted* b) {
                return a->key < b->key;
            });
            for (int32_t i = 0; i < l.count; ++i) {
                ASSERT_EQ(l.items[i], accepted[i]);
                ASSERT_EQ(l.AtIndex(i), sorted[i]) << "equal items follow acceptance order";
            }
        }
    }
}

void RandomSortedCollection(bool duplicates, unsigned seed) {
    std::mt19937 rng(seed);
    for (int round = 0; round < 20; ++round) {
        MSortedCollection c(0, 8, CompareCounted);
        c.duplicates = duplicates;
        std::vector<Counted*> model;  // collection order
        int32_t serial = 0;
        for (int step = 0; step < 400; ++step) {
            int op = rng() % 10;
            int32_t k = static_cast<int32_t>(rng() % 40);
            auto lo = std::lower_bound(
                model.begin(), model.end(), k, [](Counted* a, int32_t v) { return a->key < v; });
            bool present = lo != model.end() && (*lo)->key == k;
            if (op < 5) {
                auto* item = new Counted(k, serial++);
                c.InsertOrFree(Own(item));
                if (duplicates || !present)
                    model.insert(lo, item);
            } else if (op < 7 && present) {
                // Delete the very item at a random place of the equal run, found by IndexOf.
                auto hi = lo;
                while (hi != model.end() && (*hi)->key == k)
                    ++hi;
                auto victim = lo + static_cast<int>(rng() % (hi - lo));
                int32_t at = c.IndexOf(*victim);
                ASSERT_EQ(at, victim - model.begin());
                c.AtFree(at);
                model.erase(victim);
            } else {
                Counted key(k);
                int32_t pos;
                ASSERT_EQ(c.Search(&key, pos), present);
                ASSERT_EQ(pos, lo - model.begin());
                Counted stranger(k);
                if (duplicates) {
                    ASSERT_EQ(c.IndexOf(&stranger), -1);
                }
            }
            ASSERT_EQ(c.count, static_cast<int32_t>(model.size()));
            for (int32_t i = 0; i < c.count; ++i)
                ASSERT_EQ(c.items[i], model[i]);
        }
    }
}

TEST_F(ContainersSorted, RandomSortedCollectionUnique) {
    RandomSortedCollection(false, 7);
}

TEST_F(ContainersSorted, RandomSortedCollectionWithDuplicates) {
    RandomSortedCollection(true, 8);
}

TEST(ContainersSortedRandom, StringCollectionAgainstSet) {
    std::mt19937 rng(5);
    MStringCollection s(0, 4);
    std::vector<std::string> model;
    for (int step = 0; step < 2000; ++step) {
        std::string w;
        for (unsigned n = rng() % 4; n > 0; --n)
            w.push_back(static_cast<char>('a' + rng() % 3));
        auto it = std::lower_bound(model.begin(), model.end(), w);
        bool present = it != model.end() && *it == w;
        if (rng() % 3 == 0 && present) {
            int32_t pos;
            ASSERT_TRUE(s.SearchStr(w, pos));
            ASSERT_EQ(pos, it - model.begin());
            s.AtFree(pos);
            model.erase(it);
        } else {
            s.InsertStr(w);
            if (!present)
                model.insert(it, w);
        }
        ASSERT_EQ(s.count, static_cast<int32_t>(model.size()));
    }
    for (int32_t i = 0; i < s.count; ++i)
        EXPECT_EQ(StrCopyText(s.StrAt(i)), model[i]);
}

}  // namespace
