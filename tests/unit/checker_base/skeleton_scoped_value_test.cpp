// The save-and-restore guard of module-level state: the old value comes back on every way out
// of a block, and nested guards of one variable unwind innermost first.
#include <gtest/gtest.h>

#include <string>

#include "checker/base/errors.h"
#include "checker/base/scoped_value.h"

namespace checker::base {
namespace {

std::string gBlockName = "outer";

/// Sets the name for its block and leaves early on a flag, as a parser's block does.
int EnterBlock(bool leaveEarly) {
    ScopedValue guard(gBlockName, std::string("inner"));
    if (leaveEarly)
        return 1;
    EXPECT_EQ(gBlockName, "inner");
    return 0;
}

TEST(ScopedValue, RestoresOnEveryWayOut) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "early return" : "normal end");
        EnterBlock(early);
        EXPECT_EQ(gBlockName, "outer");
    }
}

TEST(ScopedValue, NestedGuardsUnwindInnermostFirst) {
    Position saved = CurPos;
    {
        ScopedValue outer(CurPos, Position{5, 1});
        {
            ScopedValue inner(CurPos);  // saves 5, 1; the block then moves on
            CurPos.Col = 9;
            EXPECT_EQ(inner.Saved().Col, 1);
        }
        EXPECT_EQ(CurPos.Line, 5);
        EXPECT_EQ(CurPos.Col, 1);
    }
    EXPECT_EQ(CurPos.Line, saved.Line);
    EXPECT_EQ(CurPos.Col, saved.Col);
}

}  // namespace
}  // namespace checker::base
