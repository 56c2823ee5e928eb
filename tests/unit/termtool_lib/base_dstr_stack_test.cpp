// DStr growth and contents, PStack growth, PQueue ring order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "termtool/lib/dstr.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/pqueue.h"
#include "termtool/lib/pstack.h"
#include "tests/unit/termtool_lib/free_lists_on.h"

namespace termtool::lib {
namespace {

TEST(BaseDStr, CapacityTable) {
    struct Case {
        const char* name;
        std::vector<std::string> appends;  // texts appended in order
        long capacity;
    };

    const Case cases[] = {
        {"63 chars", {std::string(63, 'a')}, 64},
        {"64 chars", {std::string(64, 'a')}, 128},  // the terminator needs a byte
        {"1 char", {"a"}, 64},
        {"130 chars", {std::string(130, 'a')}, 192},
        {"64 then 64", {std::string(64, 'a'), std::string(64, 'b')}, 192},
        {"empty", {""}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DStr* s = DStrAlloc();
        std::string expected;
        for (const std::string& t : c.appends) {
            DStrAppendStr(s, t.c_str());
            expected += t;
        }
        EXPECT_EQ(s->capacity, c.capacity);
        EXPECT_EQ(DStrLen(s), static_cast<long>(expected.size()));
        EXPECT_EQ(std::string(DStrView(s)), expected);
        EXPECT_LT(s->len, s->capacity);
        DStrFree(s);
    }
}

TEST(BaseDStr, CharAppendsGrowByLengthPlus64) {
    DStr* s = DStrAlloc();
    std::vector<long> capacities;
    for (int i = 0; i < 130; i++) {
        DStrAppendChar(s, static_cast<char>('a' + i % 26));
        capacities.push_back(s->capacity);
    }
    EXPECT_EQ(capacities[0], 64);    // first character
    EXPECT_EQ(capacities[62], 64);   // 63 characters still fit
    EXPECT_EQ(capacities[63], 127);  // the 64th grows to len + 64
    EXPECT_EQ(capacities[126], 190);
    EXPECT_EQ(DStrLen(s), 130);
    EXPECT_EQ(DStrView(s)[129], static_cast<char>('a' + 129 % 26));
    EXPECT_EQ(DStrView(s)[130], '\0');
    DStrFree(s);
}

TEST(BaseDStr, ContentsOperations) {
    DStr* s = DStrAlloc();
    // A fresh string views as the empty text, not none, and copies as a new empty text.
    ASSERT_NE(DStrView(s), nullptr);
    EXPECT_STREQ(DStrView(s), "");
    char* copy = DStrCopy(s);
    EXPECT_STREQ(copy, "");
    EXPECT_NE(copy, DStrView(s));
    std::free(copy);
    EXPECT_EQ(DStrDeleteLastChar(s), '\0');
    EXPECT_EQ(DStrLen(s), 0);

    DStrAppendStr(s, "'quoted'");
    char* core = DStrCopyCore(s);
    EXPECT_STREQ(core, "quoted");
    std::free(core);
    EXPECT_EQ(DStrDeleteLastChar(s), '\'');
    EXPECT_STREQ(DStrView(s), "'quoted");

    DStrAppendInt(s, -42);
    DStrAppendInt(s, 9223372036854775807L);
    EXPECT_STREQ(DStrView(s), "'quoted-429223372036854775807");

    const char* texts[] = {"a", "b", "c", nullptr};
    const char* none[] = {nullptr};
    DStrSet(s, "");
    DStrAppendStrArray(s, texts, ", ");
    DStrAppendStrArray(s, none, ", ");
    EXPECT_STREQ(DStrView(s), "a, b, c");

    // Set keeps the buffer; a text that lies in the buffer itself is copied first.
    char* buffer = s->string;
    DStrSet(s, "xyz");
    EXPECT_EQ(s->string, buffer);
    DStrSet(s, DStrView(s) + 1);
    EXPECT_STREQ(DStrView(s), "yz");
    DStrAppendStr(s, DStrView(s));
    EXPECT_STREQ(DStrView(s), "yzyz");

    DStrReset(s);
    EXPECT_EQ(DStrLen(s), 0);
    EXPECT_EQ(s->string, buffer);
    DStrAppendStr(s, "abc");
    DStrMinimize(s);
    EXPECT_EQ(s->capacity, 4);
    EXPECT_STREQ(DStrView(s), "abc");
    DStrReset(s);
    DStrMinimize(s);  // an empty string gives its buffer back
    EXPECT_EQ(s->string, nullptr);
    EXPECT_EQ(s->capacity, 0);
    EXPECT_STREQ(DStrView(s), "");
    DStrFree(s);
}

TEST(BaseDStr, ReferenceCounting) {
    DStr* s = DStrAlloc();
    DStrAppendStr(s, "shared");
    DStrAddRef(s);
    EXPECT_EQ(s->refs, 2);
    DStrFree(s);  // one holder left: still usable
    EXPECT_EQ(s->refs, 1);
    EXPECT_STREQ(DStrView(s), "shared");
    DStrFree(s);  // last holder: released (the sanitizer build checks no leak)
}

// The free lists on for one test.
class BaseStackCache : public testing::FreeListsOn {};

TEST_F(BaseStackCache, PStackGrowsFrom128To256) {
    PStack* stack = PStackNew();
    EXPECT_EQ(stack->slots, 128);
    for (long i = 0; i < 128; i++) {
        PStackPushInt(stack, i);
    }
    EXPECT_EQ(stack->slots, 128);
    PStackPushInt(stack, 128);  // the 129th push doubles
    EXPECT_EQ(stack->slots, 256);
    // The old 1024-byte array went onto its free list; nothing of 2048 bytes is cached.
    EXPECT_EQ(MemFreeListLength(1024), 1);
    EXPECT_EQ(PStackDepth(stack), 129);
    for (long i = 0; i < 129; i++) {
        ASSERT_EQ(PStackElementInt(stack, i), i);
    }
    EXPECT_EQ(PStackTopInt(stack), 128);
    for (long i = 128; i >= 0; i--) {
        ASSERT_EQ(PStackPopInt(stack), i);
    }
    EXPECT_TRUE(PStackIsEmpty(stack));
    PStackRelease(stack);
    EXPECT_EQ(MemFreeListLength(1024), 1);  // the 2048-byte array went to the system
}

TEST(BaseStack, PStackBasicsAndSort) {
    PStack* stack = PStackNew();
    const long values[] = {5, -3, 9, 0, 7};
    for (long v : values) {
        PStackPushInt(stack, v);
    }
    PStackDiscard(stack);
    EXPECT_EQ(PStackTopInt(stack), 0);
    PStackSort(stack, [](const void* a, const void* b) {
        long x = static_cast<const IntOrP*>(a)->i_val;
        long y = static_cast<const IntOrP*>(b)->i_val;
        return x < y ? -1 : (x > y ? 1 : 0);
    });
    std::vector<long> sorted;
    for (long i = 0; i < PStackDepth(stack); i++) {
        sorted.push_back(PStackAt(stack, i).i_val);
    }
    EXPECT_EQ(sorted, (std::vector<long>{-3, 0, 5, 9}));
    PStackClear(stack);
    EXPECT_TRUE(PStackIsEmpty(stack));
    PStackRelease(stack);
}

TEST(BaseStack, PQueueKeepsOrderWhenGrowingFull) {
    struct Case {
        const char* name;
        long pre_taken;  // entries stored and taken first, so the ring wraps
        long count;      // entries then stored without taking any
    };

    const Case cases[] = {
        {"128 in a row", 0, 128},  // doubles on the 128th store
        {"wrapped", 100, 128},     // full while wrapped: out_pos moves up by the old size
        {"wrapped twice", 77, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PQueue* queue = PQueueNew();
        for (long i = 0; i < c.pre_taken; i++) {
            PQueueStoreInt(queue, -1);
            EXPECT_EQ(PQueueTakeFirstInt(queue), -1);
        }
        for (long i = 0; i < c.count; i++) {
            PQueueStoreInt(queue, i);
        }
        EXPECT_GE(queue->slots, 256);
        EXPECT_EQ(PQueueCardinality(queue), c.count);
        for (long i = 0; i < c.count; i++) {
            ASSERT_FALSE(PQueueIsEmpty(queue));
            ASSERT_EQ(PQueueTakeFirstInt(queue), i);
        }
        EXPECT_TRUE(PQueueIsEmpty(queue));
        PQueueRelease(queue);
    }
}

TEST(BaseStack, PQueueTakeLastIsLifo) {
    // in_pos wraps from 0 back to the last slot.
    PQueue* queue = PQueueNew();
    for (long i = 0; i < 127; i++) {
        PQueueStoreInt(queue, i);
    }
    for (long i = 0; i < 126; i++) {
        PQueueTakeFirstInt(queue);
    }
    PQueueStoreInt(queue, 500);  // goes to slot 127, in_pos becomes 0
    EXPECT_EQ(queue->in_pos, 0);
    EXPECT_EQ(PQueueTakeLastInt(queue), 500);
    EXPECT_EQ(queue->in_pos, 127);
    EXPECT_EQ(PQueueTakeLastInt(queue), 126);
    EXPECT_TRUE(PQueueIsEmpty(queue));
    PQueueRelease(queue);

    queue = PQueueNew();
    for (long i = 0; i < 5; i++) {
        PQueueStoreInt(queue, i);
    }
    EXPECT_EQ(PQueueTakeFirstInt(queue), 0);
    EXPECT_EQ(PQueueTakeLastInt(queue), 4);
    EXPECT_EQ(PQueueTakeLastInt(queue), 3);
    EXPECT_EQ(PQueueTakeFirstInt(queue), 1);
    EXPECT_EQ(PQueueTakeFirstInt(queue), 2);
    EXPECT_TRUE(PQueueIsEmpty(queue));
    PQueueRelease(queue);
}

}  // namespace
}  // namespace termtool::lib
