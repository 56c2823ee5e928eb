// Big blocks for large tables: zero content, where they live (a mapping of huge pages or calloc
// memory), growth that keeps the content, and the end of memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "tests/support/child_process.h"

namespace termtool::lib {
namespace {

using tests::support::RunChild;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapping = false;  // sanitizer builds take every big block from calloc
#else
constexpr bool kMapping = true;
#endif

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

TEST(MemBigBlocks, NewBlocksAreZeroWritableAndPlacedBySize) {
    struct Case {
        const char* name;
        std::size_t bytes;
        bool mapped;  // without sanitizer
    };

    const Case cases[] = {
        {"one byte", 1, false},
        {"one page", 4096, false},
        {"just below the mapping size", kMemHugeMinBytes - 1, false},
        // from here on a mapping of its own: the block must fit in front of the huge-page end
        {"the smallest mapped block", kMemHugeMinBytes, true},
        {"exactly one huge page: the header needs a second one", kMemHugePageBytes, true},
        {"several huge pages", 5 * kMB + 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = static_cast<char*>(MemBigAlloc(c.bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(allZero(block, c.bytes));
        EXPECT_EQ(MemBigIsMapped(block, c.bytes), kMapping && c.mapped);
        if (MemBigIsMapped(block, c.bytes)) {
            // Right behind its header on a huge-page boundary, so that its pages can be huge.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kMemHugePageBytes, 64u);
        }
        std::memset(block, 0x5a, c.bytes);  // every byte is the block's own
        EXPECT_EQ(block[c.bytes - 1], 0x5a);
        MemBigFree(block, c.bytes);
    }
    MemBigFree(nullptr, 1);
    MemBigFree(nullptr, kMemHugeMinBytes);
}

TEST(MemBigBlocks, GrowthKeepsTheContent) {
    struct Case {
        const char* name;
        std::size_t from;
        std::size_t to;
    };

    const Case cases[] = {
        {"calloc block to a larger calloc block", 1000, kMemHugeMinBytes - 1},
        {"calloc block to a mapping", kMemHugeMinBytes / 2, 3 * kMB},
        {"within the room of its mapping", kMemHugeMinBytes, kMemHugePageBytes - 64},
        {"past the room of its mapping", kMemHugeMinBytes, 9 * kMB},
        {"a large mapping doubled", 4 * kMB, 8 * kMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = static_cast<char*>(MemBigAlloc(c.from));
        fillPattern(block, c.from);
        auto* grown = static_cast<char*>(MemBigGrow(block, c.from, c.to));
        EXPECT_TRUE(holdsPattern(grown, c.from));
        EXPECT_EQ(MemBigIsMapped(grown, c.to), kMapping && c.to >= kMemHugeMinBytes);
        std::memset(grown, 0, c.to);  // every byte of the new size is the block's own
        MemBigFree(grown, c.to);
    }
}

TEST(MemBigBlocks, GrowthWithinTheMappingKeepsTheBlockWhereItIs) {
    if (!kMapping) {
        GTEST_SKIP() << "sanitizer builds have no mappings";
    }
    void* block = MemBigAlloc(kMemHugeMinBytes);
    void* grown = MemBigGrow(block, kMemHugeMinBytes, kMemHugePageBytes - 64);
    EXPECT_EQ(grown, block);  // moved or copied, the growth would cost what it is meant to save
    MemBigFree(grown, kMemHugePageBytes - 64);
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
    struct Case {
        const char* name;
        std::size_t bytes;
    };

    const Case cases[] = {
        {"more than the address space", SIZE_MAX / 4},
        {"a size whose header does not fit", SIZE_MAX - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild([&] {
            InitError("ondrik");
            MemBigAlloc(c.bytes);
            std::puts("not reached");
        });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "ondrik: Out of Memory\n");
        EXPECT_EQ(result.out.rfind("# Failure: Resource limit exceeded (memory)\n"
                                   "# SZS status: ResourceOut\n",
                                   0),
                  0u)
            << result.out;
        EXPECT_EQ(result.out.find("not reached"), std::string::npos);
    }
#endif
}

}  // namespace
}  // namespace termtool::lib
