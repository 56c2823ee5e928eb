// PDArray and DDArray growth and operations, the quantile selection, FixedDArray, and IntMap's
// changes of representation.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "termtool/lib/ddarray.h"
#include "termtool/lib/fixed_darray.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/pdarray.h"
#include "tests/support/file_text.h"

namespace termtool::lib {
namespace {

using tests::support::CaptureText;

// Gives each key its own non-null marker, such as V(0) = 0x1000 and V(3) = 0x1030. The markers are
// compared and printed but not dereferenced. They must not be null, because the containers report
// a missing entry as null.
void* V(long k) {
    return reinterpret_cast<void*>(0x1000 + 16 * k);
}

// Reading an index past the end is enough to grow the array. With step 0 the size doubles, 4 to 8
// to 16 for index 10; with step 3 it becomes 3 * (10 / 3 + 1) = 12, and index 12 needs 15.
TEST(BaseArray, PDArrayGrowthOnAccess) {
    struct Case {
        long size;
        long grow;
        long index;
        long new_size;
    };

    const Case cases[] = {
        {4, 0, 10, 16},  // doubling until above the index
        {4, 3, 10, 12},  // smallest multiple of the step above the index
        {4, 3, 11, 12},  //
        {4, 3, 12, 15},  //
        {0, 0, 0, 1},    // an empty doubling array still grows
        {8, 8, 7, 8},    // a valid index: no growth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.grow) + "/" +
                     std::to_string(c.index));
        PDArray* array = PDIntArrayAlloc(c.size, c.grow);
        // An array of size 0 is left untouched here, as a store would grow it before the access
        // under test.
        if (c.size > 0) {
            PDArrayAssignInt(array, 0, 77);
        }
        EXPECT_EQ(PDArrayElementInt(array, c.index), c.index == 0 && c.size > 0 ? 77 : 0);
        EXPECT_EQ(PDArraySize(array), c.new_size);
        // The loop stays below the current size, so these reads cannot grow the array again.
        for (long i = 1; i < PDArraySize(array); i++) {
            ASSERT_EQ(PDArrayElementInt(array, i), 0);  // new entries are zero
        }
        if (c.size > 0) {
            EXPECT_EQ(PDArrayElementInt(array, 0), 77);  // old entries are kept
        }
        PDArrayFree(array);
    }
}

TEST(BaseArray, PDArrayStoreMembersAndSums) {
    PDArray* array = PDArrayAlloc(8, 8);
    EXPECT_EQ(PDArrayFirstUnused(array), 0);
    EXPECT_EQ(PDArrayStoreP(array, V(1)), 0);
    PDArrayAssignP(array, 5, V(5));
    // First unused means one past the highest used index, not the first gap: slots 1 to 4 are
    // still empty, yet the answer is 6, and the next store goes there.
    EXPECT_EQ(PDArrayFirstUnused(array), 6);
    EXPECT_EQ(PDArrayStoreP(array, V(6)), 6);
    EXPECT_EQ(PDArrayElementP(array, 6), V(6));
    // Counts the non-null slots, here 0, 5 and 6, and ignores the gap between them.
    EXPECT_EQ(PDArrayMembers(array), 3);
    PDArrayAssignP(array, 7, V(7));
    EXPECT_EQ(PDArrayStoreP(array, V(8)), 8);  // store at the size grows the array
    EXPECT_EQ(PDArraySize(array), 16);
    PDArrayElementDeleteP(array, 8);
    PDArrayElementDeleteP(array, 100);  // beyond the size: nothing, no growth
    EXPECT_EQ(PDArraySize(array), 16);
    // With slot 8 cleared, the highest used index is 7 again. The size stays 16, so deleting does
    // not shrink the array.
    EXPECT_EQ(PDArrayFirstUnused(array), 8);

    PDArray* copy = PDArrayCopy(array);
    // The copy takes over the allocated size and the step, not just the 8 slots in use.
    EXPECT_EQ(PDArraySize(copy), 16);
    EXPECT_EQ(copy->step, 8);
    PDArrayAssignP(copy, 0, V(9));
    EXPECT_EQ(PDArrayElementP(array, 0), V(1));  // the copy is separate
    PDArrayFree(copy);
    PDArrayFree(array);

    PDArray* a = PDIntArrayAlloc(2, 0);
    PDArray* b = PDIntArrayAlloc(2, 0);
    PDArrayAssignInt(a, 0, 1);
    PDArrayAssignInt(b, 0, 2);
    PDArrayAssignInt(b, 2, 5);
    PDArrayAdd(a, b, 3);  // both grow as needed
    EXPECT_EQ(PDArrayElementInt(a, 0), 3);
    EXPECT_EQ(PDArrayElementInt(a, 2), 5);
    // Index 20 lies beyond the array, which grows first; the new slot starts at 0, so adding -4
    // leaves -4.
    PDArrayElementIncInt(a, 20, -4);
    EXPECT_EQ(PDArrayElementInt(a, 20), -4);
    PDArrayElementDeleteInt(a, 20);
    EXPECT_EQ(PDArrayElementInt(a, 20), 0);
    PDArrayFree(a);
    PDArrayFree(b);
}

TEST(BaseArray, DDArrayGrowthSumsAndPrint) {
    DDArray* a = DDArrayAlloc(3, 4);
    DDArrayAssign(a, 0, 1.5);
    DDArrayAssign(a, 9, 2.25);  // grows to 4 * (9 / 4 + 1) = 12
    EXPECT_EQ(a->length, 12);
    EXPECT_EQ(DDArrayElement(a, 8), 0.0);
    DDArray* b = DDArrayAlloc(1, 1);
    DDArrayAssign(b, 0, 1.0);
    // Adding two entries reads b[1], which is past b's single slot, so the source array grows as
    // well, to length 2. In a, entry 0 becomes 1.5 + 1.0 = 2.5.
    DDArrayAdd(a, b, 2);
    EXPECT_EQ(DDArrayElement(a, 0), 2.5);
    EXPECT_EQ(b->length, 2);
    std::string text = CaptureText([a](FILE* out) { DDArrayDebugPrint(out, a, 11); });
    // Eleven entries are printed: 2.5 at index 0, zeros at 1 to 8, 2.25 at index 9 as the tenth,
    // and a zero on the second line.
    std::string expected = " 2.500  0.000 ";
    for (int i = 2; i < 9; i++) {
        expected += " 0.000 ";
    }
    expected += " 2.250 \n 0.000 \n";  // a line feed after the tenth, then the final one
    EXPECT_EQ(text, expected);
    DDArrayFree(a);
    DDArrayFree(b);

    DDArray* zero_step = DDArrayAlloc(0, 0);  // must not divide by zero when it grows
    DDArrayAssign(zero_step, 5, 1.0);
    EXPECT_EQ(zero_step->length, 8);
    EXPECT_EQ(DDArrayElement(zero_step, 5), 1.0);
    DDArrayFree(zero_step);
}

// The selection also prints the two ranks it uses, so stdout is captured around each call and
// compared. The ranks are (n - 1) * part and (n - 1) * part + 0.5, both cut to whole numbers. For
// four values and part 0.5 that gives 1 and 2, and the result is the mean of the sorted values at
// those ranks, (2 + 3) / 2 = 2.5.
TEST(BaseArray, DDArraySelectPartTable) {
    struct Case {
        std::vector<double> values;
        double part;
        std::string ranks;
        double expected;
    };

    const std::vector<Case> cases = {
        {{4, 1, 3, 2}, 0.5, "Rank1,2: 1, 2\n", 2.5},   // mean of ranks 1 and 2
        {{5, 1, 4, 2, 3}, 0.5, "Rank1,2: 2, 2\n", 3},  // odd count: the median
        {{9, 7, 8}, 0.0, "Rank1,2: 0, 0\n", 7},        // part 0: the minimum
        {{9, 7, 8}, 1.0, "Rank1,2: 2, 2\n", 9},        // part 1: the maximum
        {{2, 2, 2, 2}, 0.5, "Rank1,2: 1, 2\n", 2},     // equal values terminate
        {{6}, 0.3, "Rank1,2: 0, 0\n", 6},              // one entry
        {{1, 10, 1, 10, 1, 10}, 0.5, "Rank1,2: 2, 3\n", 5.5},
    };
    for (const Case& c : cases) {
        DDArray* a = DDArrayAlloc(static_cast<long>(c.values.size()), 1);
        for (std::size_t i = 0; i < c.values.size(); i++) {
            DDArrayAssign(a, static_cast<long>(i), c.values[i]);
        }
        ::testing::internal::CaptureStdout();
        double result = DDArraySelectPart(a, static_cast<long>(c.values.size()), c.part);
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.ranks);
        EXPECT_DOUBLE_EQ(result, c.expected);
        DDArrayFree(a);
    }
    // Random data against a full sort.
    std::mt19937 rng(99);
    for (int round = 0; round < 200; round++) {
        // Lengths run from 1 to 60 while the values are whole numbers from 0 to 19, so many rounds
        // contain duplicates.
        long n = 1 + static_cast<long>(rng() % 60);
        std::vector<double> values;
        DDArray* a = DDArrayAlloc(n, 1);
        for (long i = 0; i < n; i++) {
            values.push_back(static_cast<double>(rng() % 20));
            DDArrayAssign(a, i, values.back());
        }
        double part = static_cast<double>(rng() % 101) / 100.0;
        // Only the vector is sorted; the array was filled earlier and still holds the values in
        // random order.
        std::sort(values.begin(), values.end());
        long r1 = static_cast<long>(static_cast<double>(n - 1) * part);
        long r2 = static_cast<long>(static_cast<double>(n - 1) * part + 0.5);
        // The ranks differ when the fraction of (n - 1) * part is at least one half, and then r2
        // is r1 + 1, which keeps the second index inside the vector. For n = 4, part 0.1 gives 0.3
        // and rank 0 alone, while part 0.2 gives 0.6 and the mean of ranks 0 and 1.
        double expected = r1 == r2 ? values[r1] : (values[r1] + values[r1 + 1]) / 2;
        ::testing::internal::CaptureStdout();
        double result = DDArraySelectPart(a, n, part);
        std::fflush(stdout);
        ::testing::internal::GetCapturedStdout();
        ASSERT_DOUBLE_EQ(result, expected) << "n=" << n << " part=" << part;
        DDArrayFree(a);
    }
}

TEST(BaseArray, FixedDArray) {
    FixedDArray* a = FixedDArrayAlloc(3);
    a->entries[0] = 1;
    a->entries[1] = -20;
    a->entries[2] = 12345;
    FixedDArray* b = FixedDArrayCopy(a);
    a->entries[0] = 0;
    // Entry 0 of the original was cleared after the copy, so the printed 1 shows that the copy has
    // its own entries. An entry takes a space and at least four columns; 12345 is wider and is
    // printed in full.
    EXPECT_EQ(CaptureText([b](FILE* out) { FixedDArrayPrint(out, b); }),
              "# Size 3:    1  -20 12345\n");
    EXPECT_EQ(FixedDArrayCopy(nullptr), nullptr);
    FixedDArrayFree(a);
    FixedDArrayFree(b);
    FixedDArrayFree(nullptr);
}

// The dump shows the representation, the size and the keys with their values, so one string
// comparison checks the whole state of a map.
std::string intMapDump(IntMap* map) {
    return CaptureText([map](FILE* out) { IntMapDebugPrint(out, map); });
}

// Builds the dump for a map in which each key k holds V(k). The keys must be given in ascending
// order, as the map prints them. In these tests type 0 is the empty map, 2 the array and 3 the
// tree.
std::string expectedDump(int type, long size, const std::vector<long>& keys) {
    char line[128];
    std::snprintf(line, sizeof line, "# ==== IntMapType %d Size = %ld\n", type, size);
    std::string s = line;
    for (long k : keys) {
        std::snprintf(line, sizeof line, "# %5ld : %p\n", k, V(k));
        s += line;
    }
    return s + "# ==== IntMap End\n";
}

// Follows one map from empty to array, to tree and back, checking contents and reported size at
// each stage. The array of 8 slots reports 8 * 8 + 88 = 152, the tree of 9 entries 48 * 9 + 40 =
// 472.
TEST(BaseIntMap, RepresentationScript) {
    IntMap* map = IntMapAlloc();
    EXPECT_EQ(intMapDump(map), expectedDump(0, 40, {}));
    for (long k : {3, 0, 7, 1, 6, 2, 5, 4}) {  // keys 0..7 in any order: the array
        IntMapAssign(map, k, V(k));
    }
    EXPECT_EQ(intMapDump(map), expectedDump(2, 8 * 8 + 88, {0, 1, 2, 3, 4, 5, 6, 7}));
    IntMapAssign(map, 1000, V(1000));  // 1000 > 8 * 8 + 8: the tree
    EXPECT_EQ(intMapDump(map), expectedDump(3, 48 * 9 + 40, {0, 1, 2, 3, 4, 5, 6, 7, 1000}));
    EXPECT_EQ(IntMapDelKey(map, 1000), V(1000));  // largest key 7 < 4 * 8: the array again
    EXPECT_EQ(intMapDump(map), expectedDump(2, 8 * 8 + 88, {0, 1, 2, 3, 4, 5, 6, 7}));
    // The key lies far beyond the array's range again, and the lookup must give null instead of
    // reading past the slots.
    EXPECT_EQ(IntMapGetVal(map, 1000), nullptr);
    for (long k = 0; k < 8; k++) {
        EXPECT_EQ(IntMapGetVal(map, k), V(k));
    }
    IntMapFree(map);
}

// A map holding one key chooses its next representation from the second key. The limit of 7
// applies to the larger key, so two entries are enough for a tree when that key is 9.
TEST(BaseIntMap, SingleEntryConversions) {
    struct Case {
        long second_key;
        int rep;
    };

    const Case cases[] = {
        {9, IMTree},    // 9 > 7: the tree
        {5, IMArray},   // both keys up to 7: the array
        {3, IMSingle},  // the same key: still one entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second_key);
        IntMap* map = IntMapAlloc();
        IntMapAssign(map, 3, V(3));
        EXPECT_EQ(map->rep, IMSingle);
        IntMapAssign(map, c.second_key, V(c.second_key));
        EXPECT_EQ(map->rep, c.rep);
        EXPECT_EQ(IntMapGetVal(map, 3), V(3));
        EXPECT_EQ(IntMapGetVal(map, c.second_key), V(c.second_key));
        IntMapFree(map);
    }
}

TEST(BaseIntMap, ReferencedButUnassignedAndEmptying) {
    IntMap* map = IntMapAlloc();
    EXPECT_EQ(IntMapGetVal(nullptr, 1), nullptr);
    IntMapAssign(map, 20, V(20));
    // Asking for a reference creates the cell, so the map now has two keys and becomes a tree,
    // although 40 has no value. Lookup and deletion both report such a cell as null, just like a
    // missing key.
    void** ref = IntMapGetRef(map, 40);  // referenced, never assigned
    EXPECT_EQ(*ref, nullptr);
    EXPECT_EQ(IntMapGetVal(map, 40), nullptr);
    EXPECT_EQ(IntMapDelKey(map, 40), nullptr);  // a key without value gives none
    // Key 20 is the one entry left, but the map stays a tree until that key is deleted too.
    EXPECT_EQ(map->rep, IMTree);
    EXPECT_EQ(IntMapDelKey(map, 20), V(20));
    EXPECT_EQ(map->rep, IMEmpty);  // the only entry of a tree map deleted: empty
    EXPECT_EQ(intMapDump(map), expectedDump(0, 40, {}));
    EXPECT_EQ(IntMapDelKey(map, 20), nullptr);
    IntMapAssign(map, 4, V(4));
    // Deleting a key other than the stored one must leave the single entry in place, which the
    // next deletion confirms.
    EXPECT_EQ(IntMapDelKey(map, 5), nullptr);
    EXPECT_EQ(IntMapDelKey(map, 4), V(4));
    EXPECT_EQ(map->rep, IMEmpty);
    IntMapFree(map);
}

// Both bounds are inclusive: on the tree keys, 2..300 yields 50 and 300. The bounds include the
// extreme long values, limits that fall on a key or between keys, and ranges such as 51..0 that
// must yield nothing.
TEST(BaseIntMap, IteratorRangesInEveryRepresentation) {
    struct Case {
        const char* name;
        std::vector<long> keys;
        int rep;
    };

    const std::vector<Case> cases = {
        {"single", {5}, IMSingle},
        {"array", {0, 2, 3, 5, 7}, IMArray},
        {"tree", {1, 50, 300, 4000}, IMTree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntMap* map = IntMapAlloc();
        for (long k : c.keys) {
            IntMapAssign(map, k, V(k));
        }
        // Without this check a change of the conversion limits could make a case run on another
        // representation unnoticed.
        ASSERT_EQ(map->rep, c.rep);
        for (long low : {LONG_MIN, 0L, 2L, 5L, 51L}) {
            for (long high : {0L, 5L, 300L, LONG_MAX}) {
                std::vector<long> expected;
                for (long k : c.keys) {
                    if (low <= k && k <= high) {
                        expected.push_back(k);
                    }
                }
                std::vector<long> got;
                IntMapIter* iter = IntMapIterAlloc(map, low, high);
                long key = -1;
                // A null value ends the walk, which works because V is non-null for these keys. In
                // the array case the empty slots 1, 4 and 6 must therefore be skipped, not
                // returned.
                while (void* value = IntMapIterStep(iter, &key)) {
                    EXPECT_EQ(value, V(key));
                    got.push_back(key);
                }
                IntMapIterFree(iter);
                EXPECT_EQ(got, expected) << low << ".." << high;
            }
        }
        IntMapFree(map);
    }
}

TEST(BaseIntMap, TreeIterationSkipsUnassignedCells) {
    IntMap* map = IntMapAlloc();
    IntMapAssign(map, 100, V(100));
    IntMapGetRef(map, 200);  // a cell without value between two entries
    IntMapAssign(map, 300, V(300));
    ASSERT_EQ(map->rep, IMTree);
    std::vector<long> got;
    IntMapIter* iter = IntMapIterAlloc(map, 0, LONG_MAX);
    long key = 0;
    // If the iterator returned the empty cell at 200, its null would end this loop early and 300
    // would be missing from the result.
    while (IntMapIterStep(iter, &key) != nullptr) {
        got.push_back(key);
    }
    IntMapIterFree(iter);
    EXPECT_EQ(got, (std::vector<long>{100, 300}));
    IntMapFree(map);
}

// Runs the same operations on the map and on a std::map and compares the answers. The fixed seed
// gives the same sequence on each run, so a failure can be repeated from the reported step.
TEST(BaseIntMap, RandomOperationsAgreeWithStdMap) {
    std::mt19937 rng(2024);
    IntMap* map = IntMapAlloc();
    std::map<long, void*> model;
    for (int i = 0; i < 100000; i++) {
        // Phases of dense and sparse keys drive the map through all representations.
        long range = (i / 5000) % 2 == 0 ? 64 : 100000;
        long key = static_cast<long>(rng() % static_cast<unsigned long>(range));
        // Half of the steps assign, a quarter delete and a quarter look up, so keys are often
        // overwritten, and deletions and lookups also hit absent keys.
        switch (rng() % 4) {
            case 0:
            case 1:
                IntMapAssign(map, key, V(key));
                model[key] = V(key);
                break;
            case 2: {
                auto it = model.find(key);
                void* expected = it == model.end() ? nullptr : it->second;
                // Deletion returns the value that was stored, or null when the key was absent;
                // erasing an absent key from the model does nothing.
                ASSERT_EQ(IntMapDelKey(map, key), expected) << i;
                model.erase(key);
                break;
            }
            default: {
                auto it = model.find(key);
                ASSERT_EQ(IntMapGetVal(map, key), it == model.end() ? nullptr : it->second) << i;
            }
        }
        // The full walk is costly, so it runs every 997 steps, which spreads the checks over
        // different points of the 5000-step phases.
        if (i % 997 == 0) {
            IntMapIter* iter = IntMapIterAlloc(map, 0, LONG_MAX);
            auto it = model.begin();
            long k = 0;
            while (void* value = IntMapIterStep(iter, &k)) {
                // An extra key in the map would run past the model, so the end is tested before
                // the iterator is read.
                ASSERT_NE(it, model.end());
                ASSERT_EQ(k, it->first);
                ASSERT_EQ(value, it->second);
                ++it;
            }
            // Catches the opposite case, where the walk stops while the model still has keys.
            ASSERT_EQ(it, model.end()) << i;
            IntMapIterFree(iter);
        }
    }
    IntMapFree(map);
}

}  // namespace
}  // namespace termtool::lib
