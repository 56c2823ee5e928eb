// Term trees and the term cell store: uniqueness of tops, the property mask, extraction, the
// in-order walk, counters and the garbage sweep.
#include "termtool/lib/term_cell_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "termtool/lib/term_tree.h"
#include "termtool/lib/terms.h"

namespace termtool::lib {
namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_store = new TermCellStore;
        TermCellStoreInit(m_store);
        m_a = Const(10);
        m_b = Const(11);
    }

    void TearDown() override {
        TermCellStoreExit(m_store);
        delete m_store;
        for (TermCell* t : m_loose) {
            TermTopFree(t);
        }
    }

    TermCell* Const(long code) {
        TermCell* c = TermConstCellAlloc(code);
        EXPECT_EQ(TermCellStoreInsert(m_store, c, 0), nullptr);
        return c;
    }

    TermCell* Top(long code, TermCell* arg) {
        TermCell* t = TermTopAlloc(code, 1);
        t->args[0] = arg;
        return t;
    }

    TermCellStore* m_store = nullptr;
    TermCell* m_a = nullptr;
    TermCell* m_b = nullptr;
    std::vector<TermCell*> m_loose;  // cells that did not enter the store
};

TEST_F(StoreTest, EqualTopsAreStoredOnce) {
    TermCell* fa = Top(20, m_a);
    TermCell* fb = Top(20, m_b);
    EXPECT_EQ(TermCellStoreInsert(m_store, fa, 0), nullptr);
    EXPECT_EQ(TermCellStoreInsert(m_store, fb, 0), nullptr);
    EXPECT_EQ(m_store->cell_count, 4);
    EXPECT_EQ(m_store->arg_count, 2);
    TermCell* fa2 = Top(20, m_a);
    m_loose.push_back(fa2);
    EXPECT_EQ(TermCellStoreInsert(m_store, fa2, 0), fa);
    EXPECT_EQ(m_store->cell_count, 4);
    EXPECT_EQ(m_store->arg_count, 2);
    EXPECT_EQ(TermCellStoreFind(m_store, fa2, 0), fa);
    EXPECT_EQ(TermCellStoreCountNodes(m_store), 4);
}

TEST_F(StoreTest, InvariantChecksFindATreeOutOfOrderAndWrongCounters) {
    // Constants whose codes differ by the bucket count share a bucket (a constant hashes to its
    // code): three of them make a tree with a root and children.
    long bucket = TermCellStoreHash(m_a);
    Const(10 + TermCellStoreBuckets);
    Const(10 + 2 * TermCellStoreBuckets);
    TermCell*& root = m_store->trees[bucket];
    ASSERT_TRUE(root->left != nullptr || root->right != nullptr);
    EXPECT_TRUE(TermCellStoreCheckBucket(m_store, bucket, 0));
    EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
    std::swap(root->left, root->right);  // the search order is broken
    EXPECT_FALSE(TermCellStoreCheckBucket(m_store, bucket, 0));
    EXPECT_FALSE(TermCellStoreCheckInvariants(m_store, 0));
    std::swap(root->left, root->right);
    m_store->arg_count++;  // a counter that missed a change
    EXPECT_TRUE(TermCellStoreCheckBucket(m_store, bucket, 0));
    EXPECT_FALSE(TermCellStoreCheckInvariants(m_store, 0));
    m_store->arg_count--;
    // A cell in a bucket its top does not hash to.
    TermCell* stray = Top(20, m_a);
    long other = TermCellStoreHash(stray);
    long wrong = (other + 1) % TermCellStoreBuckets;
    ASSERT_EQ(TermCellStoreInsert(m_store, stray, 0), nullptr);
    ASSERT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
    TermCell* extracted = TermCellStoreExtract(m_store, stray, 0);
    ASSERT_EQ(extracted, stray);
    TermCellStorePlace place{&m_store->trees[wrong], 0};
    if (m_store->trees[wrong] == nullptr) {
        TermCellStoreInsertAt(m_store, stray, place);
        EXPECT_FALSE(TermCellStoreCheckBucket(m_store, wrong, 0));
        EXPECT_FALSE(TermCellStoreCheckInvariants(m_store, 0));
    }
}

// The wide index holds only stored wide cells, each once and reachable from its home slot with
// no free slot between: the check finds a cell that left the store, a constant, a second copy, a
// cell moved past a free slot and a count that missed a change.
TEST_F(StoreTest, InvariantChecksFindAStrayCellInTheWideIndex) {
    TermCell* c = Const(12);
    auto wide = [&](long code) {
        TermCell* t = TermTopAlloc(code, 3);
        t->args[0] = m_a;
        t->args[1] = m_b;
        t->args[2] = c;
        return t;
    };
    TermCell* stored = wide(30);
    ASSERT_EQ(TermCellStoreInsert(m_store, stored, 0), nullptr);
    TermCellStoreRecordWide(m_store, stored);
    EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
    int bits = m_store->wide_bits;
    std::size_t mask = (std::size_t{1} << bits) - 1;
    std::size_t home = TermCellStoreWideHome(30, stored->args, bits);
    ASSERT_EQ(m_store->wide_index[home], stored);
    TermCell* loose = wide(31);
    m_loose.push_back(loose);
    TermCell** index = m_store->wide_index;

    struct Case {
        const char* name;
        std::size_t slot;
        TermCell* cell;
        bool clear_home;
        std::size_t count;
    };

    for (const Case& k : {Case{"not stored", (home + 7) & mask, loose, false, 2},
                          Case{"a constant", (home + 7) & mask, c, false, 2},
                          Case{"a second copy", (home + 7) & mask, stored, false, 2},
                          Case{"past a free slot", (home + 7) & mask, stored, true, 1},
                          Case{"a lost count", home, stored, false, 2}}) {
        SCOPED_TRACE(k.name);
        TermCell* kept = index[k.slot];
        if (k.clear_home) {
            index[home] = nullptr;
        }
        index[k.slot] = k.cell;
        m_store->wide_count = k.count;
        EXPECT_FALSE(TermCellStoreCheckInvariants(m_store, 0));
        index[k.slot] = kept;
        index[home] = stored;
        m_store->wide_count = 1;
        EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
    }
}

// Cells leave the wide index one by one from crowded probe runs (the cells after a removed one
// move back into its gap), and the index doubles as it fills: every cell still in the store must
// be found from its home, and none that left it.
TEST_F(StoreTest, WideIndexFindsEveryCellThroughGrowthAndRemovals) {
    std::vector<TermCell*> third;
    for (long i = 0; i < 700; ++i) {
        third.push_back(Const(100 + i));
    }
    std::vector<TermCell*> cells;
    for (TermCell* c : third) {
        TermCell* t = TermTopAlloc(40, 3);
        t->args[0] = m_a;
        t->args[1] = m_b;
        t->args[2] = c;
        ASSERT_EQ(TermCellStoreInsert(m_store, t, 0), nullptr);
        TermCellStoreRecordWide(m_store, t);
        cells.push_back(t);
    }
    EXPECT_GT(m_store->wide_bits, TermCellStoreWideFirstBits);  // grown past 512 cells
    EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
    std::mt19937 rng(3);
    std::shuffle(cells.begin(), cells.end(), rng);
    auto found = [&](const TermCell* t) {
        return TermCellStoreFindWide(m_store, 40, 3, t->args, 0, 0);
    };
    for (std::size_t k = 0; k < cells.size(); ++k) {
        TermCell* gone = TermCellStoreExtract(m_store, cells[k], 0);
        ASSERT_EQ(gone, cells[k]);
        ASSERT_EQ(found(gone), nullptr) << k;
        m_loose.push_back(gone);
        if (k % 50 == 0 || k + 1 == cells.size()) {
            for (std::size_t rest = k + 1; rest < cells.size(); ++rest) {
                ASSERT_EQ(found(cells[rest]), cells[rest]) << k << " " << rest;
            }
            ASSERT_TRUE(TermCellStoreCheckInvariants(m_store, 0)) << k;
        }
    }
    EXPECT_EQ(m_store->wide_count, 0U);
}

TEST_F(StoreTest, MaskedPropertiesKeepTwinsApart) {
    TermCell* plain = Top(20, m_a);
    TermCell* restricted = Top(20, m_a);
    restricted->properties = TermRestricted;
    EXPECT_EQ(TermCellStoreInsert(m_store, plain, TermRestricted), nullptr);
    EXPECT_EQ(TermCellStoreInsert(m_store, restricted, TermRestricted), nullptr);
    EXPECT_EQ(TermCellStoreFind(m_store, restricted, TermRestricted), restricted);
    EXPECT_EQ(TermCellStoreFind(m_store, plain, TermRestricted), plain);
    TermCell* probe = Top(20, m_a);
    probe->properties = TermRestricted;
    m_loose.push_back(probe);
    EXPECT_EQ(TermCellStoreInsert(m_store, probe, 0), plain);  // without the mask one top
}

TEST_F(StoreTest, ExtractAndDeleteKeepTheCounters) {
    TermCell* key = Top(20, m_a);
    m_loose.push_back(key);
    EXPECT_EQ(TermCellStoreExtract(m_store, key, 0), nullptr);  // absent
    TermCell* fa = Top(20, m_a);
    TermCellStoreInsert(m_store, fa, 0);
    EXPECT_EQ(TermCellStoreExtract(m_store, key, 0), fa);
    EXPECT_EQ(fa->left, nullptr);
    EXPECT_EQ(fa->right, nullptr);
    EXPECT_EQ(m_store->cell_count, 2);
    EXPECT_EQ(m_store->arg_count, 0);
    m_loose.push_back(fa);
    EXPECT_EQ(TermCellStoreDelete(m_store, m_a, 0), 1);
    EXPECT_EQ(TermCellStoreDelete(m_store, key, 0), 0);
    EXPECT_EQ(m_store->cell_count, 1);
    EXPECT_EQ(TermCellStoreCountNodes(m_store), 1);
}

TEST(TermTreeOrder, InOrderWalkIsAscendingAfterAnyInsertionOrder) {
    std::vector<TermCell*> cells;
    for (long code = 1; code <= 200; ++code) {
        cells.push_back(TermConstCellAlloc(code));
    }
    std::mt19937 rng(7);
    std::shuffle(cells.begin(), cells.end(), rng);
    TermTree tree = nullptr;
    for (TermCell* c : cells) {
        ASSERT_EQ(TermTreeInsert(&tree, c, 0), nullptr);
    }
    // Finds and extractions reshape the tree; the order must survive.
    for (long i = 0; i < 50; ++i) {
        TermCell* key = cells[static_cast<std::size_t>(i * 3)];
        ASSERT_EQ(TermTreeFind(&tree, key, 0), key);
    }
    for (long i = 0; i < 20; ++i) {
        TermCell* c = cells[static_cast<std::size_t>(i)];
        ASSERT_EQ(TermTreeExtract(&tree, c, 0), c);
        ASSERT_EQ(TermTreeFind(&tree, c, 0), nullptr);
        TermTopFree(c);
    }
    EXPECT_EQ(TermTreeNodes(tree), 180);
    TermTreeIterator* iter = TermTreeTraverseInit(tree);
    long last = 0;
    long seen = 0;
    while (TermCell* c = TermTreeTraverseNext(iter)) {
        EXPECT_GT(c->f_code, last);
        last = c->f_code;
        ++seen;
    }
    TermTreeTraverseExit(iter);
    EXPECT_EQ(seen, 180);
    TermTreeSetProp(tree, TermScratch);
    TermCell* probe = TermConstCellAlloc(150);
    TermCell* found = TermTreeFind(&tree, probe, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(TermCellQueryProp(found, TermScratch));
    TermTreeDelProp(tree, TermScratch);
    EXPECT_FALSE(TermCellQueryProp(found, TermScratch));
    EXPECT_EQ(TermTreeDelete(&tree, probe, 0), 1);
    EXPECT_EQ(TermTreeDelete(&tree, probe, 0), 0);
    TermTopFree(probe);
    TermTreeFree(&tree);
    EXPECT_EQ(tree, nullptr);
}

TEST_F(StoreTest, SweepDeletesExactlyTheCellsWithTheStateBit) {
    EXPECT_EQ(TermCellStoreGCSweep(m_store, TermGCMark, 0), 0);  // no cell carries 0x8000
    EXPECT_EQ(m_store->cell_count, 2);
    TermCell* fa = Top(20, m_a);
    TermCellStoreInsert(m_store, fa, 0);
    TermCellSetProp(fa, TermGCMark);
    TermCellSetProp(m_b, TermGCMark);
    EXPECT_EQ(TermCellStoreGCSweep(m_store, TermGCMark, 0), 2);
    EXPECT_EQ(m_store->cell_count, 1);
    EXPECT_EQ(m_store->arg_count, 0);
    EXPECT_EQ(TermCellStoreFind(m_store, m_a, 0), m_a);
    EXPECT_EQ(TermCellStoreGCSweep(m_store, 0, 0), 1);
    EXPECT_EQ(TermCellStoreCountNodes(m_store), 0);
}

// A sweep in a crowded bucket: constants whose codes differ by multiples of the bucket count
// share one tree. Whatever cells die, the survivors must stay findable in order, the counters
// must match, and the tree must take new cells afterwards.
TEST_F(StoreTest, SweepOfACrowdedBucketKeepsTheSurvivorsInOrder) {
    struct Case {
        const char* name;
        bool (*dies)(long k);
    };

    const Case cases[] = {
        {"every third", [](long k) { return k % 3 == 0; }},
        {"all but one", [](long k) { return k != 77; }},
        {"none", [](long) { return false; }},
        {"all", [](long) { return true; }},
        {"first half", [](long k) { return k < 100; }},
    };
    constexpr long kCells = 200;
    auto code = [](long k) { return 5 + TermCellStoreBuckets * ((k * 37) % kCells + 1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (long k = 0; k < kCells; ++k) {
            TermCell* t = Const(code(k));
            if (c.dies(k)) {
                TermCellSetProp(t, TermGCMark);
            }
        }
        long dead = 0;
        for (long k = 0; k < kCells; ++k) {
            dead += c.dies(k) ? 1 : 0;
        }
        long before = m_store->cell_count;
        EXPECT_EQ(TermCellStoreGCSweep(m_store, TermGCMark, 0), dead);
        EXPECT_EQ(m_store->cell_count, before - dead);
        EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
        for (long k = 0; k < kCells; ++k) {
            TermCell* probe = TermConstCellAlloc(code(k));
            TermCell* found = TermCellStoreFind(m_store, probe, 0);
            EXPECT_EQ(found == nullptr, c.dies(k)) << "k = " << k;
            if (found == nullptr) {
                EXPECT_EQ(TermCellStoreInsert(m_store, probe, 0), nullptr);
            } else {
                TermTopFree(probe);
            }
        }
        EXPECT_EQ(m_store->cell_count, before);
        EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
        TermCellStoreDelProp(m_store, TermGCMark);
        EXPECT_EQ(TermCellStoreGCSweep(m_store, 0, 0), before);  // empties the store
        m_a = Const(10);
        m_b = Const(11);
    }
}

TEST_F(StoreTest, BucketsDependOnCodeAndFirstTwoArgumentsOnly) {
    EXPECT_EQ(TermCellStoreHash(m_a), 10);
    TermCell* f3 = TermTopAlloc(30, 3);
    f3->args[0] = m_a;
    f3->args[1] = m_b;
    f3->args[2] = m_a;
    long h = TermCellStoreHash(f3);
    f3->args[2] = m_b;
    EXPECT_EQ(TermCellStoreHash(f3), h);
    auto addr = [](TermCell* t) { return static_cast<long>(reinterpret_cast<std::uintptr_t>(t)); };
    EXPECT_EQ(h, ((addr(m_a) >> 3) ^ (addr(m_b) >> 4) ^ 30) & 0x7fff);
    m_loose.push_back(f3);
    {
        FILE* out = std::tmpfile();
        TermCellStorePrintDistrib(out, m_store);
        long size = std::ftell(out);
        std::fclose(out);
        // "# Hash %4d: %6ld\n" per bucket; numbers from 10000 on take a fifth digit.
        EXPECT_EQ(size, 32768L * 20 + (32768L - 10000));
    }
}

TEST_F(StoreTest, SplittingTheTreesKeepsEveryCellAndTheBucketCounts) {
    // Enough constants for two splits; codes spread over the buckets unevenly (one in fifty in
    // one bucket), so that the split trees hold runs of cells in top order.
    constexpr long kCells = 300000;
    auto code = [](long k) { return k % 50 == 0 ? 7 + TermCellStoreBuckets * k : (1L << 40) + k; };
    std::vector<long> per_bucket(TermCellStoreBuckets, 0);
    per_bucket[10] = per_bucket[11] = 1;  // m_a and m_b
    std::vector<TermCell*> cells;
    for (long k = 0; k < kCells; ++k) {
        cells.push_back(Const(code(k)));
        per_bucket[static_cast<std::size_t>(code(k) & 0x7fff)]++;
    }
    EXPECT_GE(m_store->split_bits, 2);
    EXPECT_LE(m_store->cell_count, TermCellStoreMaxLoad * TermCellStoreTreeCount(m_store));
    EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
    for (long k = 0; k < kCells; ++k) {
        TermCell* probe = TermConstCellAlloc(code(k));
        ASSERT_EQ(TermCellStoreFind(m_store, probe, 0), cells[k]) << "k = " << k;
        TermTopFree(probe);
    }
    // The statistics still count per bucket, all of a bucket's trees together.
    FILE* out = std::tmpfile();
    TermCellStorePrintDistrib(out, m_store);
    std::rewind(out);
    for (long i = 0; i < TermCellStoreBuckets; ++i) {
        long bucket = -1;
        long count = -1;
        ASSERT_EQ(std::fscanf(out, "# Hash %ld: %ld\n", &bucket, &count), 2);
        EXPECT_EQ(bucket, i);
        EXPECT_EQ(count, per_bucket[i]) << "bucket " << i;
    }
    std::fclose(out);
    // A sweep after the split finds the marked cells in their new trees.
    for (long k = 0; k < kCells; k += 2) {
        TermCellSetProp(cells[k], TermGCMark);
    }
    EXPECT_EQ(TermCellStoreGCSweep(m_store, TermGCMark, 0), kCells / 2);
    EXPECT_EQ(m_store->cell_count, kCells / 2 + 2);
    EXPECT_TRUE(TermCellStoreCheckInvariants(m_store, 0));
    EXPECT_EQ(TermCellStoreFind(m_store, cells[1], 0), cells[1]);
}

}  // namespace

}  // namespace termtool::lib
