// Container misuse ends the run: each case runs in a child process with a run context, and the
// exit code, the errors-file line and the console box are checked.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "checker/base/string_list.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_base/containers_test_util.h"

using namespace checker::base;
using containers_test::CompareCounted;
using containers_test::Counted;
using containers_test::Own;

namespace {

// What a finished child leaves for the parent to check; exitCode starts at -1, which none of the
// expected codes equals.
struct ChildResult {
    int exitCode = -1;
    std::string errLines;
    std::string out;
};

// Runs the action in a child process inside a fresh directory, with the errors file abc.err
// open and standard output captured.
ChildResult RunInChild(const std::function<void()>& action) {
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    tests::support::ChildRun run(
        [&action] {
            // The context must be in place before the action runs, because a failing container
            // reports through it into abc.err.
            InstallTestRunContext("abc");
            action();
        },
        options);
    // Everything is read out while run still exists, so the caller gets plain values and needs
    // nothing more of the child.
    return ChildResult{run.ExitCode(), run.File("abc.err"), run.Out()};
}

// CopyObject on it has no override to reach, which the last case of the table relies on.
struct NoCopy : MObject {};  // a derived type without a copy of its own

// One misuse and its expected end. The code serves twice: as the exit code and, with 1000 added,
// as the number in the errors file.
struct Case {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    int code;
    const char* box;  // expected in the console output; null: not checked
    std::function<void()> action;
};

// Names the case in test names and failure messages, in place of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ContainersFatal : public ::testing::TestWithParam<Case> {};

TEST_P(ContainersFatal, EndsTheRun) {
    const Case& c = GetParam();
    // The misuse ends only the child, so the checks below still run in the test process.
    ChildResult r = RunInChild(c.action);
    EXPECT_EQ(r.exitCode, c.code);
    // The whole file is compared, so a second error line would fail too; code 213, for example,
    // must give exactly "1 1 1213".
    EXPECT_EQ(r.errLines, "1 1 " + std::to_string(1000 + c.code) + "\n");
    if (c.box) {
        EXPECT_NE(r.out.find(c.box), std::string::npos) << r.out;
    }
}

// Fills a list to its cap with one shared dummy item, then inserts one more.
template <class L>
void FillToCap(L& l, int32_t cap, MObject* item) {
    // Makes exactly cap inserts, all of which must succeed; the insert that overflows is the
    // caller's own next line.
    for (int32_t i = 0; i < cap; ++i)
        l.Insert(Own(item));
}

// In each action the last call, or the last pass of its loop, is the one meant to fail. An earlier
// call failing with the same code would pass unnoticed, so keep the setup calls valid.
const Case kCases[] = {
    {"LastOfEmptyList",
     213,
     "Collection Index out of range",
     [] {
         MList l(0);
         l.Last();
     }},
    {"AtOutOfRange",
     213,
     "Collection Index out of range",
     [] {
         MCollection c(0, 4);
         c.Insert(nullptr);
         // With one item the only valid index is 0, so 1 is the first one past the end.
         c.At(1);
     }},
    {"DeleteOfAbsentItem",
     213,
     nullptr,
     [] {
         MCollection c(0, 4);
         Counted x(1);
         c.Delete(&x);
     }},
    {"CollectionAtInsertBeyondCount",
     213,
     nullptr,
     [] {
         MCollection c(0, 4);
         // The collection is empty, so position 1 would leave a gap at 0.
         c.AtInsert(1, nullptr);
     }},
    {"NatSetThirdElementWithoutGrowth",
     214,
     "Collection overflow error",
     [] {
         // Room for two and a growth step of 0: 1 and 2 fill the set, and 3 would need growth.
         NatSet s(2, 0);
         s.InsertElem(1);
         s.InsertElem(2);
         s.InsertElem(3);
     }},
    {"FullCollectionDeltaZero",
     214,
     "Collection overflow error",
     [] {
         MCollection c(1, 0);
         c.Insert(nullptr);
         c.AtInsert(0, nullptr);
     }},
    {"MListInsertAtCap",
     214,
     "Collection overflow error",
     [] {
         MList l(0);
         FillToCap(l, kMaxListSize, nullptr);
         l.Insert(nullptr);
     }},
    {"MListAtInsertAtCap",
     214,
     "Collection overflow error",
     [] {
         MList l(0);
         // The list is empty, yet the expected code is 214 and not the 213 of a bad index: a
         // position at the cap counts as overflow.
         l.AtInsert(kMaxListSize, nullptr);
     }},
    {"CollectionAtCapWithDelta",
     214,
     "Collection overflow error",
     [] {
         // The growth step is 100 here, so the refusal must come from the size cap and not from a
         // zero step as in FullCollectionDeltaZero.
         MCollection c(kMaxListSize, 100);
         FillToCap(c, kMaxListSize, nullptr);
         c.AtInsert(0, nullptr);
     }},
    {"SortedListAtCap",
     214,
     nullptr,
     [] {
         MSortedList l(0);
         FillToCap(l, kMaxListSize, nullptr);
         l.Insert(nullptr);
     }},
    {"ExtListAtCap",
     214,
     nullptr,
     [] {
         MExtList l(0);
         FillToCap(l, kMaxListSize, nullptr);
         l.InsertExt(nullptr);
     }},
    {"IntSequenceAtCap",
     214,
     nullptr,
     [] {
         IntSequence s(0);
         // The bound is inclusive, so the loop makes one insert more than the cap allows; the
         // loops of the next cases do the same.
         for (int32_t i = 0; i <= kMaxIntListSize; ++i)
             s.Insert(i);
     }},
    {"IntRelAtCap",
     214,
     nullptr,
     [] {
         IntRel r(0);
         // Each pair differs in its first number, so every pass adds a new entry and the relation
         // really reaches its cap.
         for (int32_t i = 0; i <= kMaxIntListSize; ++i)
             r.InsertPair(i, 0);
     }},
    {"BinIntFuncAtCap",
     214,
     nullptr,
     [] {
         BinIntFunc f(0);
         for (int32_t i = 0; i <= kMaxBinIntFuncSize; ++i)
             f.Up(i, 0);
     }},
    {"NatFuncAtCapWithDelta",
     214,
     nullptr,
     [] {
         NatFunc f(0, 1000);
         for (int32_t i = 0; i <= kMaxIntListSize; ++i)
             f.Up(i);
     }},
    {"StringListAtCap",
     214,
     nullptr,
     [] {
         MStringList l(0);
         // Adds the same string 25001 times; the list is not marked sorted, so the repeats are
         // expected to count as entries and not to end the run with 217.
         for (int32_t i = 0; i <= 25000; ++i)
             l.Add("s");
     }},
    {"NatFuncDownOfAbsentKey",
     215,
     nullptr,
     [] {
         NatFunc f(0, 4);
         // Up brings the count of 4 to one and the first Down takes it back, so the second Down
         // finds no key.
         f.Up(4);
         f.Down(4);
         f.Down(4);
     }},
    {"BinIntFuncDownOfAbsentKey",
     215,
     nullptr,
     [] {
         BinIntFunc f(0);
         f.Down(1, 1);
     }},
    {"BinIntFuncConflictingAssign",
     217,
     nullptr,
     [] {
         BinIntFunc f(0);
         f.Assign(1, 2, 3);
         // Repeating an assignment with the same value is accepted; only the third call, which
         // gives 4 where 3 is stored, conflicts.
         f.Assign(1, 2, 3);
         f.Assign(1, 2, 4);
     }},
    {"BinIntFuncValueOfAbsentKey",
     217,
     nullptr,
     [] {
         BinIntFunc f(0);
         f.Value(1, 2);
     }},
    {"NatFuncValueOfAbsentKey",
     217,
     nullptr,
     [] {
         NatFunc f(0, 4);
         f.Value(3);
     }},
    {"StringListDuplicateError",
     217,
     nullptr,
     [] {
         MStringList l(0);
         // Marking the list sorted is what makes the second "a" an error.
         l.sorted = true;
         l.Add("a");
         l.Add("a");
     }},
    {"StringListPutOnSorted",
     218,
     nullptr,
     [] {
         MStringList l(0);
         l.Add("b");
         l.Add("a");
         l.Sort();
         // After Sort the list is a, b; putting "c" at 0 would give c, b and break the order.
         l.Put(0, "c");
     }},
    {"StringListInsertOnSorted",
     218,
     nullptr,
     [] {
         MStringList l(0);
         l.sorted = true;
         // Refused even on an empty list, where no order could be broken: a sorted list does not
         // let the caller choose the position.
         l.Insert(0, "c");
     }},
    {"SortedListIndexOfWithoutCompare",
     218,
     nullptr,
     [] {
         MSortedList l(0);
         l.IndexOf(nullptr);
     }},
    {"IntSetAtInsert",
     218,
     nullptr,
     [] {
         IntSet s(0);
         s.AtInsert(0, 1);
     }},
    {"ExtListInsertWhilePending",
     219,
     nullptr,
     [] {
         MExtList l(0);
         // The item stays pending until it is accepted, and a plain Insert is refused meanwhile.
         l.InsertExt(nullptr);
         l.Insert(nullptr);
     }},
    {"AcceptWithNothingPending",
     219,
     nullptr,
     [] {
         MExtList l(0);
         l.AcceptOne();
     }},
    {"SortedExtListPack",
     219,
     nullptr,
     [] {
         // A compare function is supplied, so the failure comes from Pack itself and not from a
         // missing comparison.
         MSortedExtList l(0, CompareCounted);
         l.Pack();
     }},
    {"SortedExtListSearchWithoutCompare",
     219,
     nullptr,
     [] {
         MSortedExtList l(0, nullptr);
         int32_t pos;
         l.Search(nullptr, pos);
     }},
    {"ExtListCopy",
     219,
     nullptr,
     [] {
         MExtList l(0);
         l.CopyObject();
     }},
    {"AbstractStackedObjInit", 211, nullptr, [] { StackedObj::Init(); }},
    {"AbstractCompareWithoutFunction",
     211,
     nullptr,
     [] {
         MSortedCollection c(0, 4);
         // The first item has nothing to be compared with; the second insert needs the comparison
         // this collection lacks.
         c.Insert(nullptr);
         c.Insert(nullptr);
     }},
    {"CopyOfTypeWithoutOwnCopy",
     211,
     nullptr,
     [] {
         NoCopy n;
         n.CopyObject();
     }},
};

INSTANTIATE_TEST_SUITE_P(Misuse,
                         ContainersFatal,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

// Kept apart from the table because EndsTheRun expects an error line from every case, while this
// sequence must finish normally.
TEST(ContainersFatalFlow, ExtListInsertSucceedsAfterAcceptAll) {
    ChildResult r = RunInChild([] {
        MExtList l(0);
        l.InsertExt(nullptr);
        // Without this call the next Insert would end the run with 219, as in
        // ExtListInsertWhilePending.
        l.AcceptAll();
        l.Insert(nullptr);
        l.DeleteAll();
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errLines, "");
}

}  // namespace
