// The syntax hook objects: the current objects follow the links back as objects are killed,
// items and blocks refresh the progress line, and a Kill with nothing current ends the run with
// its internal error; so does an Accept while the parser is not synchronised.
#include "checker/parser/syntax_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/base/exit_report.h"
#include "checker/parser/syntax_errors.h"
#include "tests/support/child_process.h"

using namespace checker::parser;

namespace {

int gProgressCalls = 0;

void CountProgress(int32_t, int32_t) {
    ++gProgressCalls;
}

/// ProgressHook counting its calls for the extent of a test.
class SyntaxObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = checker::base::ProgressHook;
        checker::base::ProgressHook = CountProgress;
        gProgressCalls = 0;
    }

    void TearDown() override { checker::base::ProgressHook = m_saved; }

private:
    checker::base::ProgressProc m_saved = nullptr;
};

TEST_F(SyntaxObjectsTest, KillingMakesTheLinkedObjectCurrentAgain) {
    ASSERT_EQ(gBlockPtr, nullptr);
    MakeCurrentBlock(std::make_unique<BlockObj>(blMain));
    BlockObj* main = gBlockPtr;
    gBlockPtr->CreateBlock(blProof);
    BlockObj* proof = gBlockPtr;
    EXPECT_EQ(proof->kind, blProof);
    EXPECT_EQ(proof->Link(), main);

    gBlockPtr->CreateItem(itTheorem);
    ItemObj* theorem = gItemPtr;
    gBlockPtr->CreateItem(itConclusion);
    EXPECT_EQ(gItemPtr->Link(), theorem);

    gItemPtr->CreateExpression(exFormula);
    EXPECT_EQ(gExpPtr->kind, exFormula);
    gExpPtr->CreateSubexpression();
    SubexpObj* outer = gSubexpPtr;
    gExpPtr->CreateSubexpression();
    gExpPtr->CreateSubexpression();
    EXPECT_EQ(OpenSubexpressionCount(), 3);

    KillSubexpression();
    KillSubexpression();
    EXPECT_EQ(gSubexpPtr, outer);
    KillSubexpression();
    EXPECT_EQ(gSubexpPtr, nullptr);
    KillExpression();
    EXPECT_EQ(gExpPtr, nullptr);

    KillItem();
    EXPECT_EQ(gItemPtr, theorem);
    KillItem();
    EXPECT_EQ(gItemPtr, nullptr);
    KillBlock();
    EXPECT_EQ(gBlockPtr, main);
    KillBlock();
    EXPECT_EQ(gBlockPtr, nullptr);
    EXPECT_EQ(OpenBlockCount(), 0);
    EXPECT_EQ(OpenItemCount(), 0);
}

TEST_F(SyntaxObjectsTest, ItemsReportProgressTwiceAndBlocksOnce) {
    MakeCurrentBlock(std::make_unique<BlockObj>(blMain));
    gBlockPtr->CreateItem(itReservation);
    gProgressCalls = 0;
    KillItem();  // the item's own destructor, then KillItem
    EXPECT_EQ(gProgressCalls, 2);
    gProgressCalls = 0;
    KillBlock();
    EXPECT_EQ(gProgressCalls, 1);
}

TEST(SyntaxObjectsFatal, KillWithNothingCurrentOrAcceptOutOfSyncEndsTheRun) {
    struct Case {
        const char* name;
        std::function<void()> kill;
        const char* errLine;
        int exitCode = 99;
    };

    const Case cases[] = {
        // After a syntax error only the recovery points read on; an Accept there is a fault
        // of the parser (assertion 2546, exit 98).
        {"accept-unsynchronised",
         [] {
             Synchronised = false;
             Accept();
         },
         "1 1 2546\n",
         98},
        {"block", KillBlock, "1 1 2141\n"},
        {"item", KillItem, "1 1 2142\n"},
        {"expression", KillExpression, "1 1 2143\n"},
        {"subexpression", KillSubexpression, "1 1 2144\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::support::ChildOptions options;
        options.inOwnDir = true;
        tests::support::ChildRun run(
            [&] {
                checker::base::InstallTestRunContext("abc");
                c.kill();
            },
            options);
        EXPECT_EQ(run.ExitCode(), c.exitCode);
        EXPECT_EQ(run.File("abc.err"), c.errLine);
    }
}

}  // namespace
