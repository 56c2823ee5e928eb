// Big blocks for tables: zero content, where they live (a mapping of huge pages, a shared huge
// page or calloc memory), pages that start over, the error reserve among them, growth that
// keeps the content, and the end of memory.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "tests/support/child_process.h"
#include "tests/unit/termtool_lib/big_blocks_util.h"

namespace termtool::lib {
namespace {

using tests::support::RunChild;

constexpr bool kMapping = testing::kBigBlocksMapped;

constexpr std::size_t kMB = 1024 * 1024;

// Whether the `bytes` at `block` are all zero.
bool allZero(const char* block, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i++) {
        if (block[i] != 0) {
            return false;
        }
    }
    return true;
}

// Writes a pattern with no zero byte into the `bytes` at `block`.
void fillPattern(char* block, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i++) {
        block[i] = static_cast<char>(i % 251 + 1);
    }
}

// Whether the `bytes` at `block` still hold the pattern of fillPattern.
bool holdsPattern(const char* block, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i++) {
        if (block[i] != static_cast<char>(i % 251 + 1)) {
            return false;
        }
    }
    return true;
}

// Whether the address of `block` is a multiple of `alignment`.
bool alignedTo(const void* block, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

// Start of the huge page holding `block`.
std::uintptr_t hugePageOf(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) & ~(kMemHugePageBytes - 1);
}

// Whether the 4 KB page at `address` is mapped.
bool isMapped(std::uintptr_t address) {
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(address & ~std::uintptr_t{4095}), 4096, &resident) ==
           0;
}

TEST(MemBigBlocks, NewBlocksAreZeroWritableAndPlacedBySize) {
    enum class Place { kShared, kOwn };
    struct Case {
        const char* name;
        std::size_t bytes;
        Place place;      // without sanitizer
        std::size_t boundary;  // of its address, without sanitizer
    };

    const Case cases[] = {
        {"one byte", 1, Place::kShared, 64},
        {"just below a page", 4095, Place::kShared, 64},
        {"one page", 4096, Place::kShared, 4096},
        {"a large table", kMemHugeMinBytes, Place::kShared, 4096},
        {"just below one huge page", kMemHugePageBytes - 1, Place::kShared, 4096},
        // no header in front of it: exactly one huge page takes exactly one
        {"exactly one huge page", kMemHugePageBytes, Place::kOwn, kMemHugePageBytes},
        {"several huge pages", 5 * kMB + 3, Place::kOwn, kMemHugePageBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = static_cast<char*>(MemBigAlloc(c.bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(alignedTo(block, 16));
        EXPECT_TRUE(allZero(block, c.bytes));
        EXPECT_EQ(MemBigIsMapped(block, c.bytes), kMapping);
        EXPECT_EQ(MemBigIsShared(block, c.bytes), kMapping && c.place == Place::kShared);
        if (kMapping) {
            // A huge page's block on a huge-page boundary, so that its pages can be huge; a
            // page's on a page boundary, so that its pages can be populated whole.
            EXPECT_TRUE(alignedTo(block, c.boundary));
        }
        std::memset(block, 0x5a, c.bytes);  // every byte is the block's own
        EXPECT_EQ(block[c.bytes - 1], 0x5a);
        MemBigFree(block, c.bytes);
        if (kMapping && c.place == Place::kOwn) {
            EXPECT_FALSE(isMapped(reinterpret_cast<std::uintptr_t>(block)));
        }
    }
    MemBigFree(nullptr, 1);
    MemBigFree(nullptr, kMemHugeMinBytes);
}

TEST(MemBigBlocks, SmallPageBlocksAreZeroOutsideTheHugePagesAndGrow) {
    // A table most runs leave all but empty: zero, in none of the huge pages, grown like any
    // big block with its content kept, and given back with MemBigFree.
    constexpr std::size_t kBytes = 256 * 1024;
    int pages = MemBigSharedPages();
    auto* block = static_cast<char*>(MemBigAllocSmallPages(kBytes));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(alignedTo(block, 16));
    EXPECT_TRUE(allZero(block, kBytes));
    EXPECT_FALSE(MemBigIsMapped(block, kBytes));
    EXPECT_FALSE(MemBigIsShared(block, kBytes));
    EXPECT_EQ(MemBigSharedPages(), pages);
    fillPattern(block, kBytes);
    auto* grown = static_cast<char*>(MemBigGrow(block, kBytes, 3 * kBytes));
    EXPECT_TRUE(holdsPattern(grown, kBytes));
    std::memset(grown + kBytes, 0x6b, 2 * kBytes);
    MemBigFree(grown, 3 * kBytes);
}

TEST(MemBigBlocks, SmallPageBlocksBeyondTheFirstOnesAndAfterReleaseAreFresh) {
    // The first small-page tables have room of their own, the later ones come from elsewhere:
    // whichever a block gets, it is zero, overlaps no other block in use, keeps its bytes
    // while the others are filled, and a released block's written bytes never come back as
    // part of a new one.
    constexpr std::size_t kSizes[] = {256 * 1024, 1, 4097, 256 * 1024, 300 * 1024, 256 * 1024};
    for (int round = 0; round < 2; round++) {
        std::vector<char*> blocks;
        for (std::size_t bytes : kSizes) {
            auto* block = static_cast<char*>(MemBigAllocSmallPages(bytes));
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(alignedTo(block, 16));
            EXPECT_TRUE(allZero(block, bytes)) << bytes << " bytes, round " << round;
            EXPECT_FALSE(MemBigIsShared(block, bytes));
            fillPattern(block, bytes);
            blocks.push_back(block);
        }
        for (std::size_t i = 0; i < blocks.size(); i++) {
            EXPECT_TRUE(holdsPattern(blocks[i], kSizes[i])) << "block " << i;
            MemBigFree(blocks[i], kSizes[i]);
        }
    }
}

TEST(MemBigBlocks, SmallTablesSharePagesAndStayApart) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    // Small tables side by side in one huge page, where each took 4 KB pages of its own in
    // calloc memory: none overlaps another, and each keeps its bytes while its neighbours are
    // filled and released.
    constexpr std::size_t kSizes[] = {1, 24, 63, 64, 65, 200, 1000, 4095};
    constexpr int kCount = sizeof kSizes / sizeof kSizes[0];
    char* blocks[kCount];
    for (int i = 0; i < kCount; i++) {
        blocks[i] = static_cast<char*>(MemBigAlloc(kSizes[i]));
        ASSERT_TRUE(allZero(blocks[i], kSizes[i]));
        fillPattern(blocks[i], kSizes[i]);
    }
    // Each goes where it leaves the least room: side by side with the one before when both
    // are in the same huge page.
    for (int i = 0; i < kCount; i++) {
        EXPECT_TRUE(MemBigIsShared(blocks[i], kSizes[i]));
        for (int j = 0; j < i; j++) {
            EXPECT_TRUE(blocks[j] + kSizes[j] <= blocks[i] || blocks[i] + kSizes[i] <= blocks[j]);
        }
        if (i > 0 && hugePageOf(blocks[i]) == hugePageOf(blocks[i - 1]) &&
            blocks[i] > blocks[i - 1]) {
            EXPECT_LT(blocks[i] - blocks[i - 1], 8192) << "a small table took a page of its own";
        }
    }
    for (int i = 0; i < kCount; i += 2) {
        MemBigFree(blocks[i], kSizes[i]);
    }
    for (int i = 1; i < kCount; i += 2) {
        EXPECT_TRUE(holdsPattern(blocks[i], kSizes[i]));
        MemBigFree(blocks[i], kSizes[i]);
    }
}

TEST(MemBigBlocks, AnEmptiedPageStartsOverWithZeroBlocks) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    // Tables made and released again and again (one per call) reuse the bytes of their page
    // once none of its blocks is in use, instead of taking new huge pages; what they wrote is
    // cleared for the next ones. The blocks fill most of a page, so that they have one to
    // themselves.
    constexpr std::size_t kBig = kMemHugePageBytes - 64 * 1024;
    constexpr std::size_t kSmall = 100;
    int pages_before = -1;
    char* first_place = nullptr;
    for (int round = 0; round < 200; round++) {
        auto* big = static_cast<char*>(MemBigAlloc(kBig));
        auto* small = static_cast<char*>(MemBigAlloc(kSmall));
        ASSERT_TRUE(MemBigIsShared(big, kBig));
        // The first and last bytes of each page of the big block, the whole small one.
        for (std::size_t at = 0; at < kBig; at += 4096) {
            ASSERT_EQ(big[at], 0) << "round " << round;
            ASSERT_EQ(big[std::min(at + 4095, kBig - 1)], 0) << "round " << round;
        }
        ASSERT_TRUE(allZero(small, kSmall)) << "round " << round;
        if (round == 1) {
            pages_before = MemBigSharedPages();
            first_place = big;
        } else if (round > 1) {
            EXPECT_EQ(big, first_place) << "round " << round;
        }
        std::memset(big, 0x77, kBig);
        std::memset(small, 0x77, kSmall);
        MemBigFree(small, kSmall);
        MemBigFree(big, kBig);
    }
    EXPECT_EQ(MemBigSharedPages(), pages_before);
}

TEST(MemBigBlocks, TheErrorReserveSharesAPageAndGoesBackAlone) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds take the reserve from malloc";
    }
    // The reserve lies in a shared page with other tables; releasing it gives its own pages
    // back to the system (room for the messages of the out-of-memory path) and leaves the
    // blocks around it as they are. Its page never starts over: a block carved over its hole
    // would fault.
    // Blocks of the reserve's size until one starts a new page: then no other page has room
    // for such a block, and the reserve and the block after it lie beside it.
    constexpr std::size_t kBytes = kErrorReserveSize;
    std::vector<char*> fillers = testing::BlocksUpToANewSharedPage(kBytes);
    char* before = fillers.back();
    fillers.pop_back();
    auto* reserve = static_cast<char*>(ErrorReserveAlloc(kErrorReserveSize));
    auto* after = static_cast<char*>(MemBigAlloc(kBytes));
    ASSERT_NE(reserve, nullptr);
    EXPECT_TRUE(MemBigIsShared(reserve, kErrorReserveSize));
    ASSERT_EQ(reserve, before + kBytes);
    ASSERT_EQ(after, reserve + kErrorReserveSize);
    StrideMemory(reserve, static_cast<long>(kErrorReserveSize));
    fillPattern(before, kBytes);
    fillPattern(after, kBytes);
    ErrorReserveFree(reserve, kErrorReserveSize);
    for (std::size_t at = 0; at < kErrorReserveSize; at += 4096) {
        EXPECT_FALSE(isMapped(reinterpret_cast<std::uintptr_t>(reserve + at)));
    }
    EXPECT_TRUE(holdsPattern(before, kBytes));
    EXPECT_TRUE(holdsPattern(after, kBytes));
    MemBigFree(before, kBytes);
    MemBigFree(after, kBytes);
    for (char* filler : fillers) {
        MemBigFree(filler, kBytes);
    }
    // Every other block of the page released: new blocks still come, none in the hole.
    for (int i = 0; i < 4; i++) {
        auto* block = static_cast<char*>(MemBigAlloc(kErrorReserveSize));
        EXPECT_TRUE(block + kErrorReserveSize <= reserve || block >= reserve + kErrorReserveSize);
        std::memset(block, 1, kErrorReserveSize);
        MemBigFree(block, kErrorReserveSize);
    }
}

TEST(MemBigBlocks, DoublingTablesShareAHugePageAndStartZero) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    // A table doubled three times, each released once the next is filled (as a hash table
    // grows): the three take one new huge page at most, and none sees the bytes of one
    // released before. (Pages of earlier tests still in use may hold some of them.)
    MemFlushFreeList();  // no empty page kept from before
    int pages_before = MemBigSharedPages();
    std::size_t bytes = kMemHugeMinBytes;
    auto* table = static_cast<char*>(MemBigAlloc(bytes));
    fillPattern(table, bytes);
    for (int i = 0; i < 2; i++) {
        auto* bigger = static_cast<char*>(MemBigAlloc(2 * bytes));
        EXPECT_TRUE(allZero(bigger, 2 * bytes));
        fillPattern(bigger, 2 * bytes);
        MemBigFree(table, bytes);
        table = bigger;
        bytes *= 2;
    }
    EXPECT_LE(MemBigSharedPages(), pages_before + 1);
    // A block larger than any page's rest takes another, and is zero too.
    auto* next = static_cast<char*>(MemBigAlloc(kMemHugePageBytes - 4096));
    EXPECT_TRUE(allZero(next, kMemHugePageBytes - 4096));
    EXPECT_NE(hugePageOf(next), hugePageOf(table));
    // Of the pages none of whose blocks is in use, one stays for the next blocks; the others
    // go back to the system.
    MemBigFree(table, bytes);
    MemBigFree(next, kMemHugePageBytes - 4096);
    EXPECT_LE(MemBigSharedPages(), pages_before + 1);
    // The flush gives the kept page back too.
    MemFlushFreeList();
    EXPECT_FALSE(isMapped(hugePageOf(next)));
    EXPECT_EQ(MemBigSharedPages(), pages_before);
}

TEST(MemBigBlocks, ReleasedSharedPagesGoBack) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    // Many blocks of many pages, released in another order than they came: every page goes
    // back but the one kept for the next blocks.
    constexpr int kBlocks = 40;
    constexpr std::size_t kBytes = 700 * 1024;  // two to a page
    int pages_before = MemBigSharedPages();
    char* blocks[kBlocks];
    for (char*& block : blocks) {
        block = static_cast<char*>(MemBigAlloc(kBytes));
        fillPattern(block, kBytes);
    }
    EXPECT_GE(MemBigSharedPages(), pages_before + kBlocks / 2 - 1);  // one may have had room
    for (int i = 0; i < kBlocks; i += 2) {
        MemBigFree(blocks[i], kBytes);
    }
    for (int i = 1; i < kBlocks; i += 2) {
        EXPECT_TRUE(holdsPattern(blocks[i], kBytes));  // neighbours released, content kept
        MemBigFree(blocks[i], kBytes);
    }
    EXPECT_LE(MemBigSharedPages(), pages_before + 1);
}

TEST(MemBigBlocks, MoreSmallBlocksThanSharedPagesComeFromCalloc) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    // Each block fills most of a page, so that each takes one: past the registry's pages the
    // blocks must still be zero, apart, and released to where they came from. Only the ends of
    // those are written, so that the test touches few pages.
    constexpr int kBlocks = 80;
    constexpr std::size_t kBytes = kMemHugePageBytes - 300 * 1024;
    char* blocks[kBlocks];
    int unshared = 0;
    for (int i = 0; i < kBlocks; i++) {
        blocks[i] = static_cast<char*>(MemBigAlloc(kBytes));
        ASSERT_EQ(blocks[i][0], 0);
        ASSERT_EQ(blocks[i][kBytes - 1], 0);
        if (!MemBigIsShared(blocks[i], kBytes)) {
            unshared++;
            EXPECT_FALSE(MemBigIsMapped(blocks[i], kBytes));
            blocks[i][0] = static_cast<char>(i + 1);
            blocks[i][kBytes - 1] = static_cast<char>(i + 1);
        }
    }
    EXPECT_GT(unshared, 0);
    for (int i = 0; i < kBlocks; i++) {
        if (!MemBigIsShared(blocks[i], kBytes)) {
            EXPECT_EQ(blocks[i][0], static_cast<char>(i + 1));
            EXPECT_EQ(blocks[i][kBytes - 1], static_cast<char>(i + 1));
            // grown as a calloc block, with its content
            blocks[i] = static_cast<char*>(MemBigGrow(blocks[i], kBytes, kBytes + 10));
            EXPECT_EQ(blocks[i][0], static_cast<char>(i + 1));
            EXPECT_EQ(blocks[i][kBytes - 1], static_cast<char>(i + 1));
            MemBigFree(blocks[i], kBytes + 10);
        } else {
            MemBigFree(blocks[i], kBytes);
        }
    }
}

TEST(MemBigBlocks, GrowthKeepsTheContent) {
    struct Case {
        const char* name;
        std::size_t from;
        std::size_t to;
    };

    const Case cases[] = {
        {"small block to a page's", 1000, 5000},
        {"small block to a large shared block", 100, kMemHugeMinBytes + 5},
        {"small block to a mapping", kMemHugeMinBytes / 2, 3 * kMB},
        {"shared block to a larger shared block", kMemHugeMinBytes, kMemHugePageBytes - 1},
        {"shared block to a mapping", kMemHugeMinBytes, 9 * kMB},
        {"within the huge pages of its mapping", kMemHugePageBytes + 1, 4 * kMB},
        {"a large mapping doubled", 4 * kMB, 8 * kMB},
        {"a mapping grown many times over", 2 * kMB, 64 * kMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = static_cast<char*>(MemBigAlloc(c.from));
        fillPattern(block, c.from);
        auto* grown = static_cast<char*>(MemBigGrow(block, c.from, c.to));
        EXPECT_TRUE(holdsPattern(grown, c.from));
        EXPECT_EQ(MemBigIsMapped(grown, c.to), kMapping);
        if (kMapping && c.to >= kMemHugePageBytes) {
            EXPECT_TRUE(alignedTo(grown, kMemHugePageBytes));
        }
        std::memset(grown, 0, c.to);  // every byte of the new size is the block's own
        MemBigFree(grown, c.to);
    }
}

TEST(MemBigBlocks, GrowthWithoutCopyKeepsTheBlockWhereItIs) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    // Moved or copied, the growth would cost what it is meant to save.
    struct Case {
        const char* name;
        std::size_t from;
        std::size_t to;
    };

    const Case cases[] = {
        // so large that it starts a page of its own: no block is carved after it
        {"the last block of a shared page", kMemHugePageBytes - 8192, kMemHugePageBytes - 1},
        {"within the huge pages of its mapping", 3 * kMB, 4 * kMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* block = MemBigAlloc(c.from);
        void* grown = MemBigGrow(block, c.from, c.to);
        EXPECT_EQ(grown, block);
        MemBigFree(grown, c.to);
    }
}

TEST(MemBigBlocks, GrowingABlockLeavesItsNeighboursAlone) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    // A shared block with a neighbour carved after it cannot take more of its page: it moves,
    // and the neighbour keeps its bytes; the grown block's new part is its own.
    auto* first = static_cast<char*>(MemBigAlloc(kMemHugeMinBytes));
    auto* second = static_cast<char*>(MemBigAlloc(kMemHugeMinBytes));
    fillPattern(first, kMemHugeMinBytes);
    fillPattern(second, kMemHugeMinBytes);
    auto* grown = static_cast<char*>(MemBigGrow(first, kMemHugeMinBytes, 3 * kMemHugeMinBytes));
    EXPECT_TRUE(holdsPattern(grown, kMemHugeMinBytes));
    std::memset(grown + kMemHugeMinBytes, 0, 2 * kMemHugeMinBytes);
    EXPECT_TRUE(holdsPattern(second, kMemHugeMinBytes));
    MemBigFree(grown, 3 * kMemHugeMinBytes);
    MemBigFree(second, kMemHugeMinBytes);
}

TEST(MemBigBlocks, MixedAllocationGrowthAndReleaseKeepBlocksApartAndIntact) {
    // A fixed pseudo-random series of operations on up to 12 blocks of sizes around the huge
    // page (shared, own mappings, and growth between the two): the blocks in use never
    // overlap, each keeps the marks written into it, and each new one starts zero.
    struct Live {
        char* block = nullptr;
        std::size_t bytes = 0;
        char mark = 0;
    };

    // Marks at the first, middle and last byte: enough to see a block overlaid or moved
    // without its content, while touching few pages.
    auto positions = [](std::size_t bytes) {
        return std::array<std::size_t, 3>{0, bytes / 2, bytes - 1};
    };
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 33) % bound;
    };
    MemFlushFreeList();
    int pages_before = MemBigSharedPages();
    Live live[12];
    char mark = 1;
    for (int step = 0; step < 600; step++) {
        Live& slot = live[next(12)];
        // Mostly sizes of the shared pages, where blocks lie side by side.
        std::size_t bytes =
            kMemHugeMinBytes + next(next(4) == 0 ? 3 * kMemHugePageBytes : kMemHugePageBytes);
        if (slot.block == nullptr) {
            slot.block = static_cast<char*>(MemBigAlloc(bytes));
            slot.bytes = bytes;
            for (std::size_t at : positions(bytes)) {
                ASSERT_EQ(slot.block[at], 0) << "step " << step;
            }
        } else if (next(2) == 0 && bytes > slot.bytes) {
            slot.block = static_cast<char*>(MemBigGrow(slot.block, slot.bytes, bytes));
            for (std::size_t at : positions(slot.bytes)) {
                ASSERT_EQ(slot.block[at], slot.mark) << "step " << step;
            }
            slot.bytes = bytes;
        } else {
            MemBigFree(slot.block, slot.bytes);
            slot = Live{};
            continue;
        }
        slot.mark = mark++;
        if (mark == 0) {
            mark = 1;
        }
        for (std::size_t at : positions(slot.bytes)) {
            slot.block[at] = slot.mark;
        }
        for (const Live& a : live) {
            for (const Live& b : live) {
                if (&a != &b && a.block != nullptr && b.block != nullptr) {
                    ASSERT_TRUE(a.block + a.bytes <= b.block || b.block + b.bytes <= a.block)
                        << "step " << step;
                }
            }
            if (a.block != nullptr) {
                for (std::size_t at : positions(a.bytes)) {
                    ASSERT_EQ(a.block[at], a.mark) << "step " << step;
                }
            }
        }
    }
    for (Live& slot : live) {
        MemBigFree(slot.block, slot.bytes);
    }
    // Every shared page went back but the one kept for the next blocks.
    EXPECT_LE(MemBigSharedPages(), pages_before + 1);
}

TEST(MemBigBlocks, ArraysStartEmptyAndReleaseTheirBlock) {
    struct Slot {
        long key;
        long value;
    };

    for (std::size_t size : {std::size_t{0}, std::size_t{3}, kMemHugeMinBytes / sizeof(Slot)}) {
        SCOPED_TRACE(size);
        BigArray<Slot> table(size);
        EXPECT_EQ(table.size(), size);
        EXPECT_EQ(table.empty(), size == 0);
        bool empty_slots = true;
        for (const Slot& slot : table) {
            empty_slots = empty_slots && slot.key == 0 && slot.value == 0;
        }
        EXPECT_TRUE(empty_slots);
        BigArray<Slot> other(7);
        if (size != 0) {
            table[size - 1].key = 42;
            other.swap(table);
            EXPECT_EQ(other.size(), size);
            EXPECT_EQ(other[size - 1].key, 42);
            EXPECT_EQ(table.size(), 7u);
        }
    }
}

TEST(MemBigBlocks, PopulatingABlockKeepsItsContent) {
    // Only whole pages inside the block may be touched: a block that starts or ends inside a
    // page, one inside a single page, and none at all.
    struct Case {
        const char* name;
        std::size_t offset;
        std::size_t bytes;
    };

    const Case cases[] = {
        {"whole pages", 0, 16 * 4096},
        {"starting and ending inside pages", 100, 5 * 4096 + 7},
        {"inside one page", 10, 200},
        {"empty", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* table = static_cast<char*>(MemBigAlloc(20 * 4096));
        fillPattern(table, 20 * 4096);
        MemPopulate(table + c.offset, c.bytes);
        EXPECT_TRUE(holdsPattern(table, 20 * 4096));
        MemBigFree(table, 20 * 4096);
    }
    // A fresh block stays zero.
    auto* fresh = static_cast<char*>(MemBigAlloc(kMemHugeMinBytes));
    MemPopulate(fresh, kMemHugeMinBytes);
    EXPECT_TRUE(allZero(fresh, kMemHugeMinBytes));
    MemBigFree(fresh, kMemHugeMinBytes);
}

TEST(MemBigBlocks, NoMemoryForABlockEndsWithStatus1) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the program itself on such a request";
#else
    enum class Call { kAlloc, kGrow, kRealloc };
    struct Case {
        const char* name;
        Call call;
        std::size_t bytes;
        bool szs_status;  // whether the report has the SZS status line
    };

    const Case cases[] = {
        {"more than the address space", Call::kAlloc, SIZE_MAX / 4, true},
        {"a size whose huge pages do not fit", Call::kAlloc, SIZE_MAX - 8, true},
        {"growth past the address space", Call::kGrow, SIZE_MAX / 4, true},
        // a buffer that grew through SecureRealloc before keeps its report
        {"realloc-style growth past the address space", Call::kRealloc, SIZE_MAX / 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild([&] {
            InitError("ondrik");
            void* block = MemBigAlloc(c.call == Call::kAlloc ? c.bytes : 4096);
            if (c.call == Call::kGrow) {
                MemBigGrow(block, 4096, c.bytes);
            } else if (c.call == Call::kRealloc) {
                MemBigRealloc(block, 4096, c.bytes);
            }
            std::puts("not reached");
        });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "ondrik: Out of Memory\n");
        std::string report = c.szs_status ? "# Failure: Resource limit exceeded (memory)\n"
                                            "# SZS status: ResourceOut\n"
                                          : "# Failure: Resource limit exceeded (memory)\n\n";
        EXPECT_EQ(result.out.rfind(report, 0), 0u) << result.out;
        EXPECT_EQ(result.out.find("not reached"), std::string::npos);
    }
#endif
}

}  // namespace
}  // namespace termtool::lib
