// Blocks carved from chunks for the size-class free lists: carving, the flush that gives whole
// chunks back only when none of their blocks is in use, and caching switched off meanwhile.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "termtool/lib/memory.h"
#include "tests/unit/termtool_lib/big_blocks_util.h"
#include "tests/unit/termtool_lib/free_lists_on.h"

namespace termtool::lib {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCarving = false;  // sanitizer builds take every block from the system
#else
constexpr bool kCarving = true;
#endif

// Caching on for one test, flushed and restored afterwards.
class MemChunks : public testing::FreeListsOn {};

TEST_F(MemChunks, BlocksOfAnEmptyListAreCarvedAlignedAndRecycled) {
    std::vector<char*> blocks;
    for (int i = 0; i < 2000; i++) {  // more than one chunk of 99-byte blocks
        auto* b = static_cast<char*>(SizeClassAlloc(99));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
        std::memset(b, i & 0xff, 99);
        EXPECT_EQ(MemIsCarvedBlock(b), kCarving);
        blocks.push_back(b);
    }
    for (int i = 0; i < 2000; i++) {  // no block overlaps another
        ASSERT_EQ(static_cast<unsigned char>(blocks[i][0]), i & 0xff);
        ASSERT_EQ(static_cast<unsigned char>(blocks[i][98]), i & 0xff);
    }
    EXPECT_EQ(MemFreeListLength(99), 0);  // carving does not fill the list
    for (char* b : blocks) {
        SizeClassFree(b, 99);
    }
    EXPECT_EQ(MemFreeListLength(99), 2000);
    EXPECT_EQ(SizeClassAlloc(99), blocks.back());  // the last one given back comes first
    SizeClassFree(blocks.back(), 99);
    MemFlushFreeList();
    EXPECT_EQ(MemFreeListLength(99), 0);
}

// Uses up the chunk blocks are carved from, so that the next blocks come from a new chunk that
// holds no block of earlier tests (a chunk with any block in use stays with the flush). The
// fillers go onto their free list; the test's flush takes them off again.
void startFreshChunk() {
    if (!kCarving) {
        return;
    }
    constexpr std::size_t kStep = (kMemMaxSize + 7) & ~std::size_t{7};  // carved size
    std::vector<char*> fillers{static_cast<char*>(SizeClassAlloc(kMemMaxSize))};
    while (true) {
        auto* next = static_cast<char*>(SizeClassAlloc(kMemMaxSize));
        fillers.push_back(next);
        if (next != fillers[fillers.size() - 2] + kStep) {
            break;  // the first block of a new chunk
        }
    }
    for (char* filler : fillers) {
        SizeClassFree(filler, kMemMaxSize);
    }
    MemFlushFreeList();
}

TEST_F(MemChunks, FlushKeepsChunksWithBlocksInUse) {
    startFreshChunk();
    auto* kept = static_cast<char*>(SizeClassAlloc(40));
    void* freed = SizeClassAlloc(40);
    void* other_size = SizeClassAlloc(200);
    std::memset(kept, 7, 40);
    SizeClassFree(freed, 40);
    SizeClassFree(other_size, 200);
    MemFlushFreeList();
    EXPECT_EQ(MemFreeListLength(40), 0);
    EXPECT_EQ(MemFreeListLength(200), 0);
    // The chunk of `kept` stayed: the block is intact and still counts as carved.
    EXPECT_EQ(kept[0], 7);
    EXPECT_EQ(kept[39], 7);
    EXPECT_EQ(MemIsCarvedBlock(kept), kCarving);
    // New blocks after the flush never overlap the one in use.
    for (int i = 0; i < 100; i++) {
        auto* b = static_cast<char*>(SizeClassAlloc(40));
        EXPECT_TRUE(b + 40 <= kept || b >= kept + 40);
        SizeClassFree(b, 40);
    }
    SizeClassFree(kept, 40);
    MemFlushFreeList();  // now every block of the chunk is free: it goes back whole
    EXPECT_FALSE(MemIsCarvedBlock(kept));
}

TEST_F(MemChunks, GrowingChunksHoldManyBlocksAndGoBackWhole) {
    // 24 MB of the largest cached blocks: the chunks grow past the huge-page size up to the
    // largest, and every block stays apart from every other.
    constexpr std::size_t kSize = kMemMaxSize;
    constexpr int kCount = static_cast<int>(24 * 1024 * 1024 / kSize);
    std::vector<char*> blocks;
    blocks.reserve(kCount);
    for (int i = 0; i < kCount; i++) {
        auto* b = static_cast<char*>(SizeClassAlloc(kSize));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
        b[0] = static_cast<char>(i);
        b[kSize - 1] = static_cast<char>(i >> 8);
        blocks.push_back(b);
    }
    EXPECT_EQ(MemIsCarvedBlock(blocks.front()), kCarving);
    EXPECT_EQ(MemIsCarvedBlock(blocks.back()), kCarving);
    for (int i = 0; i < kCount; i++) {
        ASSERT_EQ(blocks[i][0], static_cast<char>(i));
        ASSERT_EQ(blocks[i][kSize - 1], static_cast<char>(i >> 8));
    }
    std::vector<char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); i++) {
        ASSERT_GE(sorted[i], sorted[i - 1] + kSize);
    }
    // One block kept in use keeps its chunk; the others go back once all of theirs are free
    // (the first blocks may share the chunk of earlier ones, so only the last chunk is checked).
    char* kept = blocks[kCount / 2];
    for (char* b : blocks) {
        if (b != kept) {
            SizeClassFree(b, kSize);
        }
    }
    MemFlushFreeList();
    EXPECT_EQ(MemIsCarvedBlock(kept), kCarving);
    EXPECT_FALSE(MemIsCarvedBlock(blocks.back()));
    if (kCarving) {
        // The last chunk, one of the largest, went back to the system as a whole.
        unsigned char resident = 0;
        auto page = reinterpret_cast<std::uintptr_t>(blocks.back()) & ~std::uintptr_t{4095};
        EXPECT_NE(mincore(reinterpret_cast<void*>(page), 4096, &resident), 0);
    }
    EXPECT_EQ(kept[0], static_cast<char>(kCount / 2));
    SizeClassFree(kept, kSize);
    MemFlushFreeList();
    EXPECT_FALSE(MemIsCarvedBlock(kept));
}

// Carves blocks of the largest size after those of `blocks` (not empty, the last one carved
// last) up to the first block of a new chunk, which it returns (all of them go into `blocks`).
char* carveUpToANewChunk(std::vector<char*>& blocks) {
    constexpr std::size_t kStep = (kMemMaxSize + 7) & ~std::size_t{7};  // carved size
    while (true) {
        blocks.push_back(static_cast<char*>(SizeClassAlloc(kMemMaxSize)));
        if (blocks.back() != blocks[blocks.size() - 2] + kStep) {
            return blocks.back();
        }
    }
}

TEST_F(MemChunks, AChunkTakesTheRoomLeftInASharedPage) {
    if (!kCarving) {
        GTEST_SKIP() << "sanitizer builds take every block from the system";
    }
    // A table starts a new shared huge page and leaves a megabyte of it: the next chunk takes
    // that room (touched huge page) before a mapping of its own. Its blocks, the table and a
    // table made after it stay apart, and the chunk goes back to its page with the flush.
    constexpr std::size_t kSize = kMemMaxSize;
    // A block first, so that the chunk in use is taken before the table's page exists.
    std::vector<char*> blocks{static_cast<char*>(SizeClassAlloc(kSize))};
    constexpr std::size_t kTable = 1024 * 1024;
    std::vector<char*> tables = testing::BlocksUpToANewSharedPage(kTable);
    for (char* table : tables) {
        std::memset(table, 0x3c, kTable);
    }
    char* first = carveUpToANewChunk(blocks);
    EXPECT_TRUE(MemBigIsShared(first, 1)) << "a new mapping, though a shared page had room";
    for (int i = 0; i < 400; i++) {  // 400 KB of the chunk
        blocks.push_back(static_cast<char*>(SizeClassAlloc(kSize)));
    }
    auto* after = static_cast<char*>(MemBigAlloc(100 * 1024));
    std::memset(after, 0x5e, 100 * 1024);
    for (std::size_t i = 0; i < blocks.size(); i++) {
        std::memset(blocks[i], static_cast<int>(i & 0x7f), kSize);
    }
    for (std::size_t i = 0; i < blocks.size(); i++) {
        ASSERT_EQ(blocks[i][0], static_cast<char>(i & 0x7f));
        ASSERT_EQ(blocks[i][kSize - 1], static_cast<char>(i & 0x7f));
        EXPECT_TRUE(blocks[i] + kSize <= after || blocks[i] >= after + 100 * 1024);
    }
    for (char* table : tables) {
        EXPECT_EQ(table[0], 0x3c);
        EXPECT_EQ(table[kTable - 1], 0x3c);
    }
    EXPECT_EQ(after[0], 0x5e);
    EXPECT_EQ(after[100 * 1024 - 1], 0x5e);
    for (char* b : blocks) {
        SizeClassFree(b, kSize);
    }
    MemFlushFreeList();
    EXPECT_FALSE(MemIsCarvedBlock(first));
    MemBigFree(after, 100 * 1024);
    for (char* table : tables) {
        MemBigFree(table, kTable);
    }
}

TEST_F(MemChunks, AChunkTakesTheBytesOfAReleasedTable) {
    if (!kCarving) {
        GTEST_SKIP() << "sanitizer builds take every block from the system";
    }
    // A released table whose page still holds a table in use leaves bytes no table gets again:
    // the next chunk takes them, and its blocks leave the table beside them alone. With the
    // flush, the chunk goes back and the page keeps the other table intact.
    constexpr std::size_t kSize = kMemMaxSize;
    constexpr std::size_t kStep = (kSize + 7) & ~std::size_t{7};  // carved size
    std::vector<char*> blocks{static_cast<char*>(SizeClassAlloc(kSize))};
    // The old table starts a new page (tables of its size until one does); the kept one fills
    // the rest of that page exactly, where it leaves less room than anywhere else.
    constexpr std::size_t kOld = 1400 * 1024;
    constexpr std::size_t kKept = kMemHugePageBytes - kOld;
    std::vector<char*> fillers = testing::BlocksUpToANewSharedPage(kOld);
    char* old_table = fillers.back();
    fillers.pop_back();
    auto* kept = static_cast<char*>(MemBigAlloc(kKept));
    ASSERT_EQ(kept, old_table + kOld);
    std::memset(old_table, 0x11, kOld);
    std::memset(kept, 0x22, kKept);
    MemBigFree(old_table, kOld);
    // Chunks up to the one in the old table's bytes (the holes of earlier tests may come
    // first, the largest first).
    char* first = nullptr;
    for (int chunk = 0; chunk < 40 && (first < old_table || first >= old_table + kOld); chunk++) {
        first = carveUpToANewChunk(blocks);
    }
    EXPECT_GE(first, old_table);
    EXPECT_LT(first, old_table + kOld);
    while (blocks.back() + 2 * kStep <= old_table + kOld) {  // the whole chunk
        blocks.push_back(static_cast<char*>(SizeClassAlloc(kSize)));
        std::memset(blocks.back(), 0x33, kSize);
    }
    EXPECT_EQ(kept[0], 0x22);
    EXPECT_EQ(kept[kKept - 1], 0x22);
    for (char* b : blocks) {
        SizeClassFree(b, kSize);
    }
    MemFlushFreeList();
    EXPECT_FALSE(MemIsCarvedBlock(first));
    EXPECT_EQ(kept[0], 0x22);
    EXPECT_EQ(kept[kKept - 1], 0x22);
    // The page empties and starts over: a new table on it is zero where the chunk was.
    MemBigFree(kept, kKept);
    auto* fresh = static_cast<char*>(MemBigAlloc(kOld));
    EXPECT_TRUE(std::all_of(fresh, fresh + kOld, [](char c) { return c == 0; }));
    MemBigFree(fresh, kOld);
    for (char* filler : fillers) {
        MemBigFree(filler, kOld);
    }
}

TEST_F(MemChunks, ChunksAndTablesSharePagesFromTheirTwoEndsAndStayApart) {
    // Chunks are taken from the top of the shared pages while tables are carved from their
    // bottom, and tables come and go between them. A mixed run of both keeps every block and
    // every table intact and apart, each new table zero, and puts chunks beside tables in
    // the same huge pages.
    constexpr std::size_t kSize = kMemMaxSize;
    struct Table {
        char* block;
        std::size_t bytes;
        char mark;
    };
    std::vector<char*> blocks;
    std::vector<Table> tables;
    unsigned state = 12345;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    int beside_a_table = 0;
    for (int step = 0; step < 6000; step++) {
        unsigned kind = next(100);
        if (kind < 75) {
            auto* b = static_cast<char*>(SizeClassAlloc(kSize));
            std::memset(b, static_cast<int>(blocks.size() & 0x7f), kSize);
            blocks.push_back(b);
        } else if (kind < 88 || tables.empty()) {
            std::size_t bytes = 1 + next(200 * 1024);
            auto* t = static_cast<char*>(MemBigAlloc(bytes));
            ASSERT_TRUE(std::all_of(t, t + bytes, [](char c) { return c == 0; })) << step;
            char mark = static_cast<char>(0x80 | (step & 0x7f));
            std::memset(t, mark, bytes);
            tables.push_back(Table{t, bytes, mark});
        } else {
            std::size_t i = next(static_cast<unsigned>(tables.size()));
            MemBigFree(tables[i].block, tables[i].bytes);
            tables[i] = tables.back();
            tables.pop_back();
        }
    }
    for (std::size_t i = 0; i < blocks.size(); i++) {
        ASSERT_EQ(blocks[i][0], static_cast<char>(i & 0x7f));
        ASSERT_EQ(blocks[i][kSize - 1], static_cast<char>(i & 0x7f));
        beside_a_table += MemBigIsShared(blocks[i], 1) ? 1 : 0;
    }
    for (const Table& t : tables) {
        ASSERT_EQ(t.block[0], t.mark);
        ASSERT_EQ(t.block[t.bytes - 1], t.mark);
    }
    if (kCarving) {
        EXPECT_EQ(beside_a_table, static_cast<int>(blocks.size()));
    }
    for (char* b : blocks) {
        SizeClassFree(b, kSize);
    }
    MemFlushFreeList();
    EXPECT_FALSE(MemIsCarvedBlock(blocks.back()));
    for (const Table& t : tables) {
        MemBigFree(t.block, t.bytes);
    }
}

// A system that gives no block larger than the first chunk and no mapping of huge pages:
// carving goes on in chunks of the first size instead of ending the program for want of one of
// the large ones.
void* mallocOfSmallBlocksOnly(std::size_t size) {
    return size > kMemChunkBytes ? nullptr : std::malloc(size);
}

void* noMapping(std::size_t) {
    return nullptr;
}

TEST_F(MemChunks, RefusedLargeChunkIsReplacedByAFirstSizeOne) {
    // Enough of the largest blocks to use up what is left of any chunk and need new ones.
    constexpr std::size_t kSize = kMemMaxSize;
    constexpr int kCount = static_cast<int>(2 * kMemMaxChunkBytes / kSize);
    std::vector<char*> blocks;
    blocks.reserve(kCount);
    MemSystemMalloc = mallocOfSmallBlocksOnly;
    void* (*map_huge)(std::size_t) = MemSystemMapHuge;
    MemSystemMapHuge = noMapping;
    for (int i = 0; i < kCount; i++) {
        auto* b = static_cast<char*>(SizeClassAlloc(kSize));
        b[0] = static_cast<char>(i);
        b[kSize - 1] = static_cast<char>(i);
        blocks.push_back(b);
    }
    MemSystemMalloc = std::malloc;
    MemSystemMapHuge = map_huge;
    EXPECT_EQ(MemIsCarvedBlock(blocks.back()), kCarving);
    for (int i = 0; i < kCount; i++) {
        ASSERT_EQ(blocks[i][0], static_cast<char>(i));
        ASSERT_EQ(blocks[i][kSize - 1], static_cast<char>(i));
    }
    for (char* b : blocks) {
        SizeClassFree(b, kSize);
    }
}

TEST_F(MemChunks, CarvedBlockGivenBackWhileCachingIsOff) {
    void* block = SizeClassAlloc(64);
    SizeClassCaching = false;
    SizeClassFree(block, 64);  // a carved block never goes to free()
    EXPECT_EQ(MemFreeListLength(64), kCarving ? 1 : 0);
    void* system = SizeClassAlloc(64);  // caching off: from the system
    EXPECT_FALSE(MemIsCarvedBlock(system));
    SizeClassFree(system, 64);
    EXPECT_EQ(MemFreeListLength(64), kCarving ? 1 : 0);
    SizeClassCaching = true;
}

}  // namespace
}  // namespace termtool::lib
