// Size-class free lists, secure allocation and the out-of-memory path (through the system
// allocation seam, so that failures can be produced on demand).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "tests/support/child_process.h"
#include "tests/unit/termtool_lib/free_lists_on.h"

namespace termtool::lib {
namespace {

using tests::support::RunChild;

// The free lists on for one test.
class BaseMemoryCache : public testing::FreeListsOn {};

// System allocation that fails a given number of times, then behaves as malloc/realloc.
int failures_left = 0;

void* failingMalloc(std::size_t size) {
    if (failures_left != 0) {
        failures_left--;
        return nullptr;
    }
    return std::malloc(size);
}

void* failingRealloc(void* block, std::size_t size) {
    if (failures_left != 0) {
        failures_left--;
        return nullptr;
    }
    return std::realloc(block, size);
}

TEST_F(BaseMemoryCache, OnlySizesFrom8To1031AreCached) {
    struct Case {
        std::size_t size;
        bool cached;
    };

    const Case cases[] = {
        {7, false},     // under the smallest class: to the system
        {8, true},      // first list
        {24, true},     //
        {1031, true},   // last list
        {1032, false},  // one above: to the system
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* block = SizeClassAlloc(c.size);
        std::memset(block, 0xab, c.size);
        SizeClassFree(block, c.size);
        EXPECT_EQ(MemFreeListLength(c.size), c.cached ? 1 : 0);
        if (c.cached) {
            // The next allocation of the size reuses the cached block.
            EXPECT_EQ(SizeClassAlloc(c.size), block);
            EXPECT_EQ(MemFreeListLength(c.size), 0);
            SizeClassFree(block, c.size);
        }
    }
    // Lists are separate per exact size.
    EXPECT_EQ(MemFreeListLength(9), 0);
    MemFlushFreeList();
    EXPECT_EQ(MemFreeListLength(8), 0);
    EXPECT_EQ(MemFreeListLength(1031), 0);
}

TEST_F(BaseMemoryCache, RecordsComeBackThroughTheirList) {
    struct Rec {
        long a;
        void* b;
    };

    Rec* r = SizeClassNew<Rec>();
    EXPECT_EQ(r->a, 0);
    EXPECT_EQ(r->b, nullptr);
    SizeClassDelete(r);
    EXPECT_EQ(MemFreeListLength(sizeof(Rec)), 1);
    SizeClassFree(nullptr, 16);  // null is ignored, not pushed
    EXPECT_EQ(MemFreeListLength(16), 1);
}

TEST(BaseMemory, SecureFunctions) {
    void* block = SecureRealloc(nullptr, 40);  // none: behaves as an allocation
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 40);
    block = SecureRealloc(block, 4000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block)[39], 1);
    EXPECT_EQ(SecureRealloc(block, 0), nullptr);  // size 0 may give none without error

    struct Case {
        const char* text;
        std::size_t n;
        const char* expected;
    };

    const Case cases[] = {{"abc", 2, "ab"}, {"abc", 3, "abc"}, {"abc", 5, "abc"}, {"", 4, ""}};
    for (const Case& c : cases) {
        char* copy = SecureStrndup(c.text, c.n);
        EXPECT_STREQ(copy, c.expected);
        std::free(copy);
    }
    char* copy = SecureStrdup("hello");
    EXPECT_STREQ(copy, "hello");
    std::free(copy);

    long* ints = IntArrayAlloc(200);
    for (long i = 0; i < 200; i++) {
        ASSERT_EQ(ints[i], 0);
    }
    SizeClassFree(ints, 200 * sizeof(long));
}

TEST_F(BaseMemoryCache, AFailureCuredByTheFlushContinues) {
    auto result = RunChild([] {
        InitError("ondrik");
        Verbose = 1;
        SizeClassFree(SecureMalloc(64), 64);
        MemSystemMalloc = failingMalloc;
        failures_left = 1;
        void* block = SecureMalloc(100);
        // The program goes on with its block, the cache was flushed, MemIsLow stays set.
        std::printf("%d %d %ld\n", block != nullptr, MemIsLow, MemFreeListLength(64));
        std::free(block);
        SizeClassFree(SecureMalloc(64), 64);
        std::printf("%d\n", MemIsLow);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "1 1 0\n1\n");
    // One flush message only (the path does not repeat it through MemFlushFreeList).
    EXPECT_EQ(result.err, "ondrik: MemFlushFreeList() called for cleanup or reorganization\n");
}

TEST(BaseMemory, PersistentFailureEndsWithStatus1) {
    struct Case {
        const char* name;
        bool realloc_path;
        const char* out_prefix;
    };

    const Case cases[] = {
        {"malloc",
         false,
         "# Failure: Resource limit exceeded (memory)\n# SZS status: ResourceOut\n\n# ----"},
        // SecureRealloc writes only the failure line and the resource usage.
        {"realloc", true, "# Failure: Resource limit exceeded (memory)\n\n# ----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild([&c] {
            InitError("ondrik");
            failures_left = -1;  // fail for ever
            if (c.realloc_path) {
                MemSystemRealloc = failingRealloc;
                SecureRealloc(nullptr, 100);
            } else {
                MemSystemMalloc = failingMalloc;
                SecureMalloc(100);
            }
            std::puts("not reached");
        });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "ondrik: Out of Memory\n");
        EXPECT_EQ(result.out.rfind(c.out_prefix, 0), 0u) << result.out;
        EXPECT_NE(result.out.find("# Maximum resident set size: "), std::string::npos);
        EXPECT_EQ(result.out.find("not reached"), std::string::npos);
    }
}

TEST(BaseMemory, ContainerRefusedMemoryEndsAsSecureMalloc) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the program itself on such a request";
#else
    // A std::vector that cannot grow ends with the program's out-of-memory report and status 1
    // (one flush of the cached blocks first), not with an uncaught std::bad_alloc (status 134).
    auto result = RunChild([] {
        InitError("ondrik");
        Verbose = 1;
        MemInstallNewHandler();
        std::vector<char> huge;
        huge.reserve(SIZE_MAX / 4);
        std::puts("not reached");
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "ondrik: MemFlushFreeList() called for cleanup or reorganization\n"
              "ondrik: Out of Memory\n");
    EXPECT_EQ(result.out.rfind(
                  "# Failure: Resource limit exceeded (memory)\n# SZS status: ResourceOut\n", 0),
              0u)
        << result.out;
    EXPECT_EQ(result.out.find("not reached"), std::string::npos);
#endif
}

TEST(BaseMemory, FlushMessageUnderVerbose) {
    auto result = RunChild([] {
        InitError("ondrik");
        MemFlushFreeList();  // silent
        Verbose = 1;
        MemFlushFreeList();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "ondrik: MemFlushFreeList() called for cleanup or reorganization\n");
}

TEST(BaseMemory, SetMemoryLimitZeroChangesNothing) {
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    SetMemoryLimit(0);
    struct rlimit after;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &after), 0);
    EXPECT_EQ(before.rlim_cur, after.rlim_cur);
    // Raising to the hard limits succeeds.
    auto result = RunChild([] { SetMemoryLimit(RLIM_INFINITY); });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace termtool::lib

#if defined(__SANITIZE_ADDRESS__)
namespace termtool::lib {
namespace {

TEST(BaseMemory, SanitizerBuildRefusesAWrongReleaseSize) {
    auto result = tests::support::RunChild([] {
        InitError("ondrik");
        void* block = SizeClassAlloc(24);
        SizeClassFree(block, 16);  // would put a 24-byte block on the 16-byte list
    });
    EXPECT_EQ(result.status, -1);  // aborted
    EXPECT_EQ(
        result.err.rfind("ondrik: SizeClassFree: block of 24 bytes given back as 16 bytes\n", 0),
        0u)
        << result.err;
}

}  // namespace
}  // namespace termtool::lib
#endif
