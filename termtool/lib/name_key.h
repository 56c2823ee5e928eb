// Name keys: the hash and the head of a symbol name, as the signature's name table looks names
// up by them. Kept below both the scanner and the signature, so that the scanner can make the
// key of an identifier while it reads it, and the term reader need not read the name again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace termtool::lib {

/// Word-at-a-time access to names: loads never reach past the name's last byte, so that a name
/// at the very end of a buffer is safe to read.
namespace sig_words {

inline std::uint64_t Load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

inline std::uint32_t Load4(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

/// The `n` (1 .. 8) bytes at `p` as one word. From 4 bytes on two 4-byte loads overlap, below
/// three byte loads cover the first, middle and last byte; for a given `n` the word still
/// determines every byte, so equal words of texts of equal length mean equal texts.
inline std::uint64_t LoadTail(const char* p, std::size_t n) {
    if (n >= 4) {
        return Load4(p) | static_cast<std::uint64_t>(Load4(p + n - 4)) << 32;
    }
    return static_cast<unsigned char>(p[0]) |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
}

/// The `n` (1 .. 8) bytes at `p` as the low bytes of one word (the first byte lowest), the
/// bytes above them zero: the word an 8-byte load of the name would give with the bytes after
/// it cleared, which is how the scanner makes it from the input. Read here without reaching
/// past the name: from 4 bytes on, two 4-byte loads that overlap, the second shifted down to
/// the bytes the first lacks; below, the first, middle and last byte (equal for 1 byte, the
/// middle one the last for 2), each shifted to its place.
inline std::uint64_t LoadPadded(const char* p, std::size_t n) {
    if (n >= 4) {
        auto high = static_cast<std::uint64_t>(Load4(p + n - 4)) >> (8 * (8 - n));
        return Load4(p) | high << 32;
    }
    return static_cast<unsigned char>(p[0]) |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << (8 * (n / 2)) |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << (8 * (n - 1));
}

/// Whether the low `n` (1 .. 8) bytes of `w` hold a zero byte. The usual test for a zero
/// byte, on those bytes only: a byte is flagged wrongly only above a zero byte, so the answer
/// is exact.
inline bool LowBytesHaveZero(std::uint64_t w, std::size_t n) {
    std::uint64_t high_bits = 0x8080808080808080ULL >> (64 - 8 * n);
    return ((w - 0x0101010101010101ULL) & ~w & high_bits) != 0;
}

inline constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

/// Takes in a word before the last.
inline std::uint64_t Step(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * kMultiplier;
    return h ^ (h >> 32);
}

/// Takes in the last word `w` (0 for an empty name) and the length, and spreads every bit to
/// the low bits, which pick the hash slot, with one multiplication, so that a name of up to 8
/// bytes is hashed with one. A bit of a product depends only on the bits below it, and the low
/// bits of the result are those of the product folded with its bits from 32 on: without more,
/// the top bits of the word, which hold the last bytes of a name, would never reach them, and
/// names that differ only there ("item_301", "item_302", ...) would all get one home slot. So
/// the word is first folded onto itself, by 29 bits.
inline std::uint64_t Last(std::uint64_t h, std::uint64_t w, std::size_t length) {
    std::uint64_t x = (h ^ w) + length;
    x ^= x >> 29;
    x *= 0xD6E8FEB86659FD93ULL;
    return x ^ (x >> 32);
}

/// Bytes taken word by word before the last word; at most 8 are left for it.
inline std::size_t FullWordBytes(std::size_t length) {
    return length == 0 ? 0 : (length - 1) & ~std::size_t{7};
}

/// The last word of a name of `length` bytes at `p`: for a name of more than 8 bytes its last 8
/// bytes, which overlap the word before when the length is no multiple of 8 (one load, where a
/// tail of 1 to 3 bytes would take three); else the whole name (LoadPadded), 0 for an empty one.
/// With the words before it (FullWordBytes), it determines every byte of the name.
inline std::uint64_t LastWord(const char* p, std::size_t length) {
    if (length > 8) {
        return Load8(p + length - 8);
    }
    return length == 0 ? 0 : LoadPadded(p, length);
}

}  // namespace sig_words

/// Start value of the name hash.
inline constexpr std::uint64_t kSigNameHashStart = 0xcbf29ce484222325ULL;

/// Hash of the `length` bytes of a name as the name lookup uses it: the name is taken eight
/// bytes at a time (the last word with sig_words::LastWord), each word multiplied in, the last
/// one with the length.
inline std::uint64_t SigNameHash(const char* name, std::size_t length) {
    std::uint64_t h = kSigNameHashStart;
    std::size_t full = sig_words::FullWordBytes(length);
    for (std::size_t i = 0; i < full; i += 8) {
        h = sig_words::Step(h, sig_words::Load8(name + i));
    }
    return sig_words::Last(h, sig_words::LastWord(name, length), length);
}

/// The first bytes of a name of `length` bytes at `name` as one word, as FuncCell::head keeps
/// them: the whole name, zero-padded, when it has at most 8 bytes (sig_words::LoadPadded), else
/// its first 8. Equal heads of names of equal length up to 8 bytes mean equal names.
inline std::uint64_t SigNameHead(const char* name, std::size_t length) {
    if (length > 8) {
        return sig_words::Load8(name);
    }
    return length == 0 ? 0 : sig_words::LoadPadded(name, length);
}

/// SigNameHash of the name of `length` bytes at `name` whose SigNameHead is `head`: a name of
/// at most 8 bytes is its head, so its hash is made from the head without loading the name again.
inline std::uint64_t SigNameHashFromHead(const char* name, std::size_t length, std::uint64_t head) {
    if (length > 8) {
        return SigNameHash(name, length);
    }
    return sig_words::Last(kSigNameHashStart, head, length);
}

/// What a lookup needs of a name besides its bytes: its SigNameHash and its SigNameHead.
struct SigNameKey {
    std::uint64_t hash;
    std::uint64_t head;
};

/// For a name read as `length` bytes at `text`: returns its length up to the first zero byte
/// (names are kept as C strings) and stores its hash and head in `*key`. Names without a zero
/// byte, all but a few in practice, are measured and hashed in one pass by words, whose first
/// is the head; only the name's bytes are read.
[[gnu::always_inline]] inline std::size_t SigNameMeasure(const char* text,
                                                         std::size_t length,
                                                         SigNameKey* key) {
    std::uint64_t h = kSigNameHashStart;
    if (length - 1 < 8) {
        // 1 to 8 bytes, most names: one word, which is the head as well.
        std::uint64_t w = sig_words::LoadPadded(text, length);
        if (!sig_words::LowBytesHaveZero(w, length)) {
            *key = {sig_words::Last(h, w, length), w};
            return length;
        }
    }
    std::size_t full = sig_words::FullWordBytes(length);
    std::size_t i = 0;
    for (; i < full; i += 8) {
        std::uint64_t w = sig_words::Load8(text + i);
        if (sig_words::LowBytesHaveZero(w, 8)) {
            break;
        }
        h = sig_words::Step(h, w);
    }
    if (i == full) {
        if (length == 0) {
            *key = {sig_words::Last(h, 0, 0), 0};
            return 0;
        }
        // Past 8 bytes the last word is the name's last 8 bytes, all of which its test for a
        // zero byte covers.
        std::uint64_t w = sig_words::LastWord(text, length);
        if (!sig_words::LowBytesHaveZero(w, full == 0 ? length : 8)) {
            *key = {sig_words::Last(h, w, length), full == 0 ? w : sig_words::Load8(text)};
            return length;
        }
    }
    // A zero byte in the word from `i` on (the bound only tells the compiler so).
    while (i < length && text[i] != '\0') {
        i++;
    }
    *key = {SigNameHash(text, i), SigNameHead(text, i)};
    return i;
}

}  // namespace termtool::lib
