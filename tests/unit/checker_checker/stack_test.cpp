// The block and item stack of the replay: which block and item are current, the order in which
// items go when a block goes, the progress refresh after every finished item and block, and the
// internal errors of a broken stack discipline (in child processes).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/base/exit_report.h"
#include "checker/checker/prep_objects.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_checker/checker_run.h"

using namespace checker::checker;

namespace {

// Shared log of hook calls and destructions, in the order they happen. It lives outside the
// recorded objects because a destructor's entry has to outlive the object that wrote it.
std::vector<std::string> gEvents;

// The override replaces the base hook without calling it, so a finished generalization leaves a
// log entry and nothing else.
class RecordingItem : public PrepItemObj {
public:
    using PrepItemObj::PrepItemObj;

    ~RecordingItem() override { gEvents.push_back("dispose " + ItemKindName(Kind)); }

    void FinishGeneralization() override { gEvents.push_back("finish itGeneralization"); }
};

class RecordingBlock : public PrepBlockObj {
public:
    using PrepBlockObj::PrepBlockObj;

    // A derived destructor body runs before the base part is destroyed, so a block's entry comes
    // ahead of those of the items that go with it.
    ~RecordingBlock() override { gEvents.push_back("dispose " + BlockKindName(Kind)); }

    void StartProof() override { gEvents.push_back("start blProof"); }

    void FinishProof() override { gEvents.push_back("finish blProof"); }

protected:
    // CreateItem and CreateBlock get their objects from these two factories. Without the
    // overrides, items and inner blocks would be plain objects that log nothing.
    std::unique_ptr<PrepItemObj> NewItem(ItemKind kind) override {
        return std::make_unique<RecordingItem>(kind, this);
    }

    std::unique_ptr<PrepBlockObj> NewBlock(BlockKind kind) override {
        return std::make_unique<RecordingBlock>(kind);
    }
};

// Line numbers passed to the progress hook, one entry per call; the hook's second argument is
// dropped.
std::vector<int32_t> gProgressLines;

void RecordProgress(int32_t line, int32_t) {
    gProgressLines.push_back(line);
}

class BlockStack : public ::testing::Test {
protected:
    // Both logs are globals that survive from one test to the next in the same process, so they
    // are emptied before the top block is installed.
    void SetUp() override {
        gEvents.clear();
        gProgressLines.clear();
        m_savedHook = checker::base::ProgressHook;
        checker::base::ProgressHook = RecordProgress;
        InstallTopBlock(std::make_unique<RecordingBlock>(blMain));
    }

    // Disposing the stack still runs the recording destructors, so gEvents grows here, after the
    // test's own expectations.
    void TearDown() override {
        DisposeBlockStack();
        checker::base::ProgressHook = m_savedHook;
    }

private:
    checker::base::ProgressProc m_savedHook = nullptr;
};

TEST_F(BlockStack, BlocksAndItemsNestWithTheirLinks) {
    PrepBlockObj* top = gPrepBlockPtr;
    PrepItemObj* statement = top->CreateItem(itPrivateStatement);
    EXPECT_EQ(top->CurrentItem(), statement);
    EXPECT_EQ(statement->Previous, nullptr);
    EXPECT_EQ(statement->Block, top);

    top->CreateBlock(blProof);
    // The new block is reached through gPrepBlockPtr, which CreateBlock has moved from top to the
    // child.
    PrepBlockObj* proof = gPrepBlockPtr;
    ASSERT_NE(proof, top);
    EXPECT_EQ(proof->Previous, top);
    EXPECT_EQ(proof->Kind, blProof);
    EXPECT_EQ(BlockDepth(), 2);
    // The enclosing block keeps its current item while the inner block lives.
    EXPECT_EQ(top->CurrentItem(), statement);

    PrepItemObj* let = proof->CreateItem(itGeneralization);
    PrepItemObj* thesis = proof->CreateItem(itThesis);
    EXPECT_EQ(thesis->Previous, let);
    proof->FinishItem(thesis);
    EXPECT_EQ(proof->CurrentItem(), let);

    // The generalization is still unfinished and goes with the proof; from here on proof and let
    // are dangling pointers.
    FinishBlock();
    EXPECT_EQ(gPrepBlockPtr, top);
    EXPECT_EQ(BlockDepth(), 1);
    top->FinishItem(statement);
    EXPECT_EQ(top->CurrentItem(), nullptr);
}

TEST_F(BlockStack, ABlockGoesWithItsItemsTopFirstAndIsFinishedBeforeIt) {
    gPrepBlockPtr->CreateBlock(blProof);
    gPrepBlockPtr->CreateItem(itGeneralization);
    gPrepBlockPtr->CreateItem(itConclusion);
    gPrepBlockPtr->CreateItem(itThesis);
    FinishBlock();
    // The whole log is compared, so the absence of "finish itGeneralization" matters too: items
    // still open when their block ends are disposed of without their finish hook.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"start blProof",
                                        "finish blProof",
                                        "dispose blProof",
                                        "dispose itThesis",
                                        "dispose itConclusion",
                                        "dispose itGeneralization"}));
}

// The position changes before each step so that the lines tell the steps apart: 3 while creating,
// 4 when the item is finished, 9 when the block is. The expected {4, 9} thus also shows that no 3
// was reported.
TEST_F(BlockStack, ProgressOncePerFinishedItemAndBlockAtTheCurrentLine) {
    checker::base::CurPos = {3, 1};
    gPrepBlockPtr->CreateBlock(blDiffuse);
    PrepItemObj* let = gPrepBlockPtr->CreateItem(itGeneralization);
    EXPECT_TRUE(gProgressLines.empty());  // creating reports nothing
    checker::base::CurPos = {4, 7};
    gPrepBlockPtr->FinishItem(let);
    EXPECT_EQ(gEvents.front(), "finish itGeneralization");
    checker::base::CurPos = {9, 2};
    FinishBlock();
    EXPECT_EQ(gProgressLines, (std::vector<int32_t>{4, 9}));
}

TEST(PrepKinds, NamesAndSkeletonRanges) {
    EXPECT_EQ(BlockKindName(blMain), "blMain");
    EXPECT_EQ(BlockKindName(blCaseList), "blCaseList");
    EXPECT_EQ(ItemKindName(itGeneralization), "itGeneralization");
    EXPECT_EQ(ItemKindName(itThesis), "itThesis");
    EXPECT_EQ(kItemKindCount, 51);
    EXPECT_EQ(kBlockKindCount, 10);
    EXPECT_TRUE(IsSkeletonItemKind(itSuppose));
    EXPECT_FALSE(IsSkeletonItemKind(itPrivateStatement));
    EXPECT_TRUE(IsProperSkeletonItemKind(itExemplificationWithEquality));
    EXPECT_FALSE(IsProperSkeletonItemKind(itPerCases));
    EXPECT_TRUE(IsLabelledBlockKind(blDiffuse));
    EXPECT_TRUE(IsLabelledBlockKind(blProof));
    EXPECT_FALSE(IsLabelledBlockKind(blCase));
    EXPECT_FALSE(IsLabelledBlockKind(blMain));
}

// One failing case: the test name suffix, the error number expected in abc.err, and the action
// that provokes it.
struct StackFatal {
    const char* name;
    int number;
    std::function<void()> action;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// StackFatal; otherwise a failure would show the parameter as raw bytes.
void PrintTo(const StackFatal& c, std::ostream* os) {
    *os << c.name;
}

class BlockStackFatal : public ::testing::TestWithParam<StackFatal> {};

TEST_P(BlockStackFatal, EndsTheRunWithTheInternalAssertion) {
    const StackFatal& c = GetParam();
    auto run = checker_test::RunFatal([&c] {
        // The child builds its own stack, since this suite does not use the BlockStack fixture.
        // The position set next is what the report must start with, for example "2 5 2142".
        InstallTopBlock(std::make_unique<PrepBlockObj>(blMain));
        checker::base::CurPos = {2, 5};
        c.action();
    });
    EXPECT_EQ(run->ExitCode(), 98);
    EXPECT_EQ(run->File("abc.err"), "2 5 " + std::to_string(c.number) + "\n");
}

const StackFatal kFatal[] = {
    {"FinishingAnItemBelowTheTop",
     2142,
     [] {
         // The second item becomes the current one, so finishing the first breaks the last-in,
         // first-out order.
         PrepItemObj* below = gPrepBlockPtr->CreateItem(itDefFunc);
         gPrepBlockPtr->CreateItem(itCorrCond);
         gPrepBlockPtr->FinishItem(below);
     }},
    {"FinishingNoItem", 2142, [] { gPrepBlockPtr->FinishItem(nullptr); }},
    {"TheoremInsideAProof",
     7002,
     [] {
         gPrepBlockPtr->CreateBlock(blProof);
         gPrepBlockPtr->CreateItem(itTheorem);
     }},
    {"ReservationInsideADefinitionBlock",
     7002,
     [] {
         gPrepBlockPtr->CreateBlock(blDefinition);
         gPrepBlockPtr->CreateItem(itReservation);
     }},
    {"ItemWithoutBlock", 7006, [] { PrepItemObj item(itThesis, nullptr); }},
    {"FinishingWithoutBlock",
     2141,
     [] {
         // Removes the top block installed by the test body, which leaves FinishBlock with nothing
         // to finish.
         DisposeBlockStack();
         FinishBlock();
     }},
};

// The names become part of the test names, so they must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BlockStackFatal, ::testing::ValuesIn(kFatal), [](const auto& p) {
    return std::string(p.param.name);
});

}  // namespace
