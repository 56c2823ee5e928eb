// Helpers of the tests of big blocks and size-class chunks.
#pragma once

#include <cstddef>
#include <vector>

#include "termtool/lib/memory.h"

namespace termtool::lib::testing {

/// Whether big blocks lie in huge pages (a mapping of their own or a shared page); sanitizer
/// builds take every big block from calloc.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBigBlocksMapped = false;
#else
inline constexpr bool kBigBlocksMapped = true;
#endif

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
