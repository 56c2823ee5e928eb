// Where the bucket tables of term cell stores lie: one store's first table in the shared huge
// pages, the first tables of the others in small pages, and the tables of a split in huge pages.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "termtool/lib/memory.h"
#include "termtool/lib/term_cell_store.h"
#include "termtool/lib/terms.h"
#include "tests/unit/termtool_lib/big_blocks_util.h"

namespace termtool::lib {
namespace {

constexpr bool kMapping = testing::kBigBlocksMapped;

constexpr std::size_t kFirstTableBytes =
    static_cast<std::size_t>(TermCellStoreBuckets) * sizeof(TermTree);

bool inHugePages(const TermCellStore& store) {
    return MemBigIsShared(store.trees, kFirstTableBytes);
}

// A store with the constants of codes [from, from + count) in it.
void fill(TermCellStore* store, long from, long count) {
    for (long code = from; code < from + count; code++) {
        ASSERT_EQ(TermCellStoreInsert(store, TermConstCellAlloc(code), 0), nullptr);
    }
}

// Whether every constant of [from, from + count) is found in `store`.
bool holds(TermCellStore* store, long from, long count) {
    for (long code = from; code < from + count; code++) {
        TermCell* key = TermConstCellAlloc(code);
        TermCell* found = TermCellStoreFind(store, key, 0);
        TermTopFree(key);
        if (found == nullptr || found->f_code != code) {
            return false;
        }
    }
    return true;
}

TEST(TermCellStoreTables, OneFirstTableAtATimeTakesTheHugePages) {
    TermCellStore first;
    TermCellStore second;
    TermCellStore third;
    TermCellStoreInit(&first);
    TermCellStoreInit(&second);
    EXPECT_EQ(inHugePages(first), kMapping);
    EXPECT_FALSE(inHugePages(second));
    // Both work alike, also past the count at which a first table is backed whole.
    fill(&first, 1, 100);
    fill(&second, 1, 100);
    EXPECT_TRUE(holds(&first, 1, 100));
    EXPECT_TRUE(holds(&second, 1, 100));
    // Once the first one is gone, the next store made takes the huge pages again.
    TermCellStoreExit(&first);
    TermCellStoreInit(&third);
    EXPECT_EQ(inHugePages(third), kMapping);
    TermCellStoreExit(&third);
    TermCellStoreExit(&second);
}

TEST(TermCellStoreTables, AStoreInSmallPagesSplitsIntoHugePages) {
    TermCellStore first;
    TermCellStore second;
    TermCellStoreInit(&first);
    TermCellStoreInit(&second);
    ASSERT_FALSE(inHugePages(second));
    // More cells than the first table's trees hold at their load: the trees split into a
    // larger table, a big block of its own, and its small-page table goes back.
    long cells = TermCellStoreMaxLoad * TermCellStoreBuckets + 1;
    fill(&second, 1, cells);
    ASSERT_GT(second.split_bits, 0);
    EXPECT_EQ(MemBigIsMapped(
                  second.trees,
                  static_cast<std::size_t>(TermCellStoreTreeCount(&second)) * sizeof(TermTree)),
              kMapping);
    EXPECT_TRUE(holds(&second, 1, cells));
    TermCellStoreExit(&second);
    TermCellStoreExit(&first);
}

}  // namespace
}  // namespace termtool::lib
