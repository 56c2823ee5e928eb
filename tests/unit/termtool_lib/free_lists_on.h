// A fixture for the tests of the memory layer's free lists: they are off under AddressSanitizer
// and by default, so the fixture turns them on for one test and leaves them flushed and in their
// former state afterwards.
#pragma once

#include <gtest/gtest.h>

#include "termtool/lib/memory.h"

namespace termtool::lib::testing {

/// Turns SizeClassCaching on for one test; flushes the free lists before and after.
class FreeListsOn : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = SizeClassCaching;
        MemFlushFreeList();
        SizeClassCaching = true;
    }

    void TearDown() override {
        MemFlushFreeList();
        SizeClassCaching = m_saved;
    }

private:
    bool m_saved = false;
};

}  // namespace termtool::lib::testing
