// Helpers of the tests of big blocks and size-class chunks.
#pragma once

#include <cstddef>
#include <vector>

#include "termtool/lib/memory.h"

namespace termtool::lib::testing {

/// Big blocks of `bytes` until one starts a new shared page; all of them, that one last (the
/// caller releases them with MemBigFree). Then no other shared page has room for a block of
/// `bytes`: the next blocks of that size go beside the last one.
inline std::vector<char*> BlocksUpToANewSharedPage(std::size_t bytes) {
    std::vector<char*> blocks;
    int pages = MemBigSharedPages();
    while (MemBigSharedPages() == pages) {
        blocks.push_back(static_cast<char*>(MemBigAlloc(bytes)));
    }
    return blocks;
}

}  // namespace termtool::lib::testing
