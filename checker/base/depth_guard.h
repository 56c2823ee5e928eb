// A bound on the depth of a recursion over input from outside: hand-made files can nest far
// deeper than anything the program writes, and the recursive readers would overflow the stack.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"

namespace checker::base {

/// One level of a bounded recursion, held for the extent of one recursive call: the level
/// beyond `limit` ends the run with OverflowError(overflowNr). The counter must outlive the
/// guard; it is back at its old value when the guard goes.
class DepthGuard {
public:
    DepthGuard(int32_t& depth, int32_t limit, int overflowNr) : m_depth(depth) {
        if (m_depth >= limit)
            OverflowError(overflowNr);
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }

    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& m_depth;
};

}  // namespace checker::base
