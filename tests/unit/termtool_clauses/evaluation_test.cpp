// Evaluation records and their splay trees: the printed form, the order of every index against
// a sort with EvalCompare, duplicate insertion, extraction and the smallest record.
#include "termtool/clauses/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "termtool/lib/pstack.h"
#include "tests/support/file_text.h"

namespace {

using namespace termtool::clauses;
using termtool::lib::PStack;
using termtool::lib::PStackRelease;
using tests::support::CaptureText;

// The iterator hands back null once the walk of index i is finished, which ends the loop. The
// traversal stack belongs to the caller, so it is released here.
std::vector<Evals*> InOrder(EvalTree root, int i) {
    std::vector<Evals*> out;
    PStack* stack = EvalTreeTraverseInit(root, i);
    while (Evals* e = EvalTreeTraverseNext(stack, i)) {
        out.push_back(e);
    }
    PStackRelease(stack);
    return out;
}

TEST(EvaluationTest, PrintsRecordOfTwoEvaluations) {
    uint64_t saved = EvaluationCounter;
    // EvalsAlloc stamps the record from this counter, which is why both printed evaluations end in
    // ":7". The old value goes back right after the allocation, so that later records go on from
    // the real count.
    EvaluationCounter = 7;
    Evals* e = EvalsAlloc(2);
    EvaluationCounter = saved;
    e->entries[0] = {1, 0.5f, nullptr, nullptr};
    e->entries[1] = {2, 0.25f, nullptr, nullptr};
    EvalTree root = nullptr;
    EXPECT_EQ(EvalTreeInsert(&root, e, 0), nullptr);
    EXPECT_EQ(CaptureText([&](FILE* out) { EvalTreePrintInOrder(out, root, 0); }),
              "/*[  1:0.5000000000:7][  2:0.2500000000:7]*/\n");
    EXPECT_EQ(CaptureText([&](FILE* out) { EvalPrintComment(out, e, 1); }),
              "/*[  2:0.2500000000:7]*/");
    EXPECT_EQ(EvalTreeFindSmallest(nullptr, 0), nullptr);
    EXPECT_EQ(EvalTreeFindSmallest(root, 0), e);
    // Unlike the extraction in the last test, no EvalsFree follows a delete.
    EXPECT_TRUE(EvalTreeDeleteEntry(&root, e, 0));
    EXPECT_EQ(root, nullptr);
}

TEST(EvaluationTest, EqualValuesAreOrderedByDate) {
    Evals* early = EvalsAlloc(1);
    // Allocation order matters here: both records get priority 3 and value 1.0, so only the later
    // stamp of this one can separate them.
    Evals* late = EvalsAlloc(1);
    early->entries[0] = {3, 1.0f, nullptr, nullptr};
    late->entries[0] = {3, 1.0f, nullptr, nullptr};
    EXPECT_LT(EvalCompare(early, late, 0), 0);
    EXPECT_TRUE(EvalGreater(late, early, 0));
    EXPECT_FALSE(EvalGreater(early, early, 0));
    EvalTree root = nullptr;
    // The later record goes in first, so that insertion order cannot produce the expected answer
    // by accident.
    EXPECT_EQ(EvalTreeInsert(&root, late, 0), nullptr);
    EXPECT_EQ(EvalTreeInsert(&root, early, 0), nullptr);
    EXPECT_EQ(EvalTreeFindSmallest(root, 0), early);
    // The same record again: found, nothing changes.
    EXPECT_EQ(EvalTreeInsert(&root, late, 0), late);
    EXPECT_EQ(InOrder(root, 0), (std::vector<Evals*>{early, late}));
    EvalTreeDeleteEntry(&root, early, 0);
    EvalTreeDeleteEntry(&root, late, 0);
}

// Many records in three indexes at once: every in-order walk is the sort by EvalCompare of
// that index, before and after extracting a random half, and a second insertion of every
// record changes no tree.
TEST(EvaluationTest, TreesFollowEvalCompareUnderRandomUse) {
    constexpr int kIndexes = 3;
    std::mt19937 rng(31);
    std::vector<Evals*> records;
    EvalTree roots[kIndexes] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 1000; k++) {
        Evals* e = EvalsAlloc(kIndexes);
        for (int i = 0; i < kIndexes; i++) {
            // Few distinct values, so that ties on priority and heuristic value are common.
            e->entries[i].priority = static_cast<int64_t>(rng() % 5);
            // Five priorities times four values give 20 pairs for 1000 records, so about 50
            // records share each pair and their order rests on the allocation stamp.
            e->entries[i].heuristic = static_cast<float>(rng() % 4) * 0.5f;
        }
        records.push_back(e);
        for (int i = 0; i < kIndexes; i++) {
            // A record has its own pair of links per index, so it can hang in all three trees at
            // the same time.
            ASSERT_EQ(EvalTreeInsert(&roots[i], e, i), nullptr);
        }
    }
    auto check = [&](const std::vector<Evals*>& present) {
        for (int i = 0; i < kIndexes; i++) {
            // Each index sorts its own copy, as one list of present records serves all three.
            std::vector<Evals*> expected = present;
            std::sort(expected.begin(), expected.end(),
                      [i](Evals* a, Evals* b) { return EvalCompare(a, b, i) < 0; });
            ASSERT_EQ(InOrder(roots[i], i), expected) << "index " << i;
            ASSERT_EQ(EvalTreeFindSmallest(roots[i], i),
                      expected.empty() ? nullptr : expected.front());
        }
    };
    check(records);
    for (Evals* e : records) {
        for (int i = 0; i < kIndexes; i++) {
            ASSERT_EQ(EvalTreeInsert(&roots[i], e, i), e);
            // Lookup takes the address of the root because a splay tree may be reshaped by a
            // search. The check after this loop shows that the order survives that.
            ASSERT_EQ(EvalTreeFind(&roots[i], e, i), e);
        }
    }
    check(records);
    std::vector<Evals*> kept;
    for (Evals* e : records) {
        if (rng() % 2) {
            kept.push_back(e);
            continue;
        }
        for (int i = 0; i < kIndexes; i++) {
            // A dropped record must leave all three trees before EvalsFree, or the remaining trees
            // would still link to released memory. The second extraction finds nothing and answers
            // null.
            ASSERT_EQ(EvalTreeExtractEntry(&roots[i], e, i), e);
            ASSERT_EQ(EvalTreeExtractEntry(&roots[i], e, i), nullptr);
        }
        EvalsFree(e);
    }
    check(kept);
    for (Evals* e : kept) {
        for (int i = 0; i < kIndexes; i++) {
            EvalTreeExtractEntry(&roots[i], e, i);
        }
        EvalsFree(e);
    }
    // Each tree has lost its last record by now, so its root must have been set back to null.
    for (EvalTree root : roots) {
        EXPECT_EQ(root, nullptr);
    }
}

}  // namespace
