// Inline copy of a short run of bytes (names, statement names), the length known only at run
// time: a memcpy of such a length is a library call, which costs more than the copy of the few
// bytes most names have.
#pragma once

#include <cstddef>
#include <cstring>

namespace termtool::lib {

/// Copies the `length` bytes at `from` to `to` (the two do not overlap) with copies of a fixed
/// size, which stay inline: from 16 bytes on in 16-byte pieces, the last one overlapping the
/// one before; a shorter run in two overlapping copies of 8 or 4 bytes, or byte by byte below
/// 4. Nothing outside the `length` bytes of either side is read or written.
[[gnu::always_inline]] inline void CopyShortBytes(char* to, const char* from, std::size_t length) {
    if (length >= 16) {
        for (std::size_t i = 0; i + 16 < length; i += 16) {
            std::memcpy(to + i, from + i, 16);
        }
        std::memcpy(to + length - 16, from + length - 16, 16);
    } else if (length >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + length - 8, from + length - 8, 8);
    } else if (length >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + length - 4, from + length - 4, 4);
    } else {
        for (std::size_t i = 0; i < length; i++) {
            to[i] = from[i];
        }
    }
}

}  // namespace termtool::lib
