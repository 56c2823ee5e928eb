// Memory of the term library: size-class free lists for small records and arrays, and the
// secure allocation functions that never return without memory (they flush the free lists and
// retry once, then end the program with status 1).
// Caching in the free lists can be switched off (SizeClassCaching); it is off by default in
// AddressSanitizer builds or when QOV_NO_SIZE_CLASS_CACHE is defined, so that the sanitizer sees
// every use after release and every double release; sanitizer builds also check that every
// block is given back with the size it was allocated with.
// With caching on, a size whose list is empty gets its new blocks carved from chunks of the
// system instead of one system allocation each; sanitizer builds take every block from the
// system, so that the sanitizer sees the bounds of each. The chunks lie in the huge pages
// that the program's tables share (see MemBigAlloc): a chunk of up to 128 KB is taken from the
// top of such a page while its tables are carved from its bottom, or from the bytes of a table
// released while its page is in use; a new shared page when no page has room. A run thus
// touches no more huge pages than its records and tables fill (a huge page costs its 2 MB
// cleared, whatever part is used), and a short run takes one. Only when no shared page can be
// had is a chunk a mapping of its own: one huge page of 2 MB first, each one after it twice as
// many bytes up to 8 MB, aligned to 2 MB and asked to be backed by huge pages. When the system
// refuses such a chunk, one of 64 KB is taken and the growth starts over from there.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace termtool::lib {

/// Smallest and largest cached block sizes; list i holds blocks of exactly i + 8 bytes.
inline constexpr std::size_t kMemMinSize = 8;
inline constexpr std::size_t kMemMaxSize = 1031;
inline constexpr std::size_t kMemListCount = kMemMaxSize - kMemMinSize + 1;  // 1024

/// A free block: its first 8 bytes link to the next free block of the same size.
struct FreeMemBlock {
    FreeMemBlock* next;
};

/// The size-class free lists: one singly linked list per exact block size from 8 to 1031.
struct FreeMemList {
    FreeMemBlock* lists[kMemListCount];
};

/// The program's free lists (all empty at start).
extern FreeMemList free_mem_list;

/// Whether SizeClassAlloc/SizeClassFree use the free lists; when false every block goes to and
/// comes from the system. Default: true, false under AddressSanitizer.
extern bool SizeClassCaching;

/// Test seam: the system allocation functions used by the secure functions (malloc, realloc),
/// and the mapping of `bytes` (whole huge pages, aligned to them; null when refused) that the
/// shared pages of the size-class chunks and the chunks of their own mapping come from.
extern void* (*MemSystemMalloc)(std::size_t size);
extern void* (*MemSystemRealloc)(void* block, std::size_t size);
extern void* (*MemSystemMapHuge)(std::size_t bytes);

/// Allocates `size` bytes; never returns null. On failure: flush the free lists, retry once,
/// then end with "# Failure: Resource limit exceeded (memory)", "# SZS status: ResourceOut",
/// the resource usage on stdout and Error("Out of Memory", 1).
void* SecureMalloc(std::size_t size);

/// Resizes `block` (null: allocates). Returns null only when `size` is 0. On failure as
/// SecureMalloc, but without the SZS status line.
void* SecureRealloc(void* block, std::size_t size);

/// `size` bytes, all zero (release with free()); failure as SecureMalloc. For tables that may
/// stay mostly empty: memory the system maps fresh is zero until first written, so their
/// untouched pages cost neither a page fault nor clearing.
void* SecureCalloc(std::size_t size);

/// Asks the system to back the whole pages of the `bytes` at `block` at once, as if each were
/// written: one call instead of a page fault per page for a table about to be filled. Only a
/// hint: the content stays as it is, and where the call is unknown nothing happens.
void MemPopulate(void* block, std::size_t bytes);

/// New copy of `text` (release with free()); failure as SecureMalloc.
char* SecureStrdup(const char* text);

/// New copy of at most `n` characters of `text`, zero-terminated (release with free()).
char* SecureStrndup(const char* text, std::size_t n);

/// Gives every cached block back to the system (with Verbose: a message on stderr first) and
/// leaves every list empty; a shared huge page of the big blocks kept with none of its blocks in
/// use goes back as well. Carved blocks go back with their chunk: a chunk whose blocks are
/// all free is released, the free blocks of a chunk that still holds blocks in use stay unused
/// with it.
void MemFlushFreeList();

/// Makes operator new (the C++ containers) fail as SecureMalloc does: one retry after the
/// cached blocks are given back, then the out-of-memory report and status 1, in place of an
/// uncaught std::bad_alloc.
void MemInstallNewHandler();

/// Number of blocks currently cached for block size `size` (0 for uncached sizes).
long MemFreeListLength(std::size_t size);

/// Lowers the soft data-segment and address-space limits to `limit` bytes (never above the
/// hard limits); 0 does nothing, RLIM_INFINITY raises both soft limits to the hard limits.
/// Failures end with status 5.
void SetMemoryLimit(rlim_t limit);

/// Sanitizer builds: ends the program with a message when `block` was not allocated with
/// exactly `size` bytes (a wrong size would corrupt the free lists). No effect otherwise.
void MemCheckBlockSize(const void* block, std::size_t size);

/// Bytes of the chunk taken when the system refuses a larger one (the growth starts over from
/// it).
inline constexpr std::size_t kMemChunkBytes = 64 * 1024;
/// Bytes of the largest chunks of a mapping of their own; each such chunk has twice the bytes of
/// the one before, at least one huge page and up to this size.
inline constexpr std::size_t kMemMaxChunkBytes = 8 * 1024 * 1024;
/// The huge-page size: the shared pages have it, and mappings of their own are aligned to it
/// and advised for huge pages.
inline constexpr std::size_t kMemHugePageBytes = 2 * 1024 * 1024;

/// The chunk new blocks are carved from: [next, end) is still free, and `carved` is the chunk's
/// count of blocks carved from it. All null while there is no such chunk.
struct MemArena {
    char* next;
    char* end;
    std::size_t* carved;
};
extern MemArena mem_arena;

/// MemCarveBlock when the current chunk has too little room (or there is none): takes a new
/// chunk and carves the block from it.
void* MemCarveBlockFromNewChunk(std::size_t size);

/// A block of `size` bytes carved from the current chunk's room (aligned to 8 bytes), or what
/// `used_up` returns when the room is too small. The callers' fallbacks differ (a new chunk, or
/// none for paths that make no call); inlined, each is a jump from the one bounds test.
template <typename UsedUp>
[[gnu::always_inline]] inline void* MemCarveFromArenaOr(std::size_t size, UsedUp used_up) {
    std::size_t bytes = (size + 7) & ~std::size_t{7};
    if (static_cast<std::size_t>(mem_arena.end - mem_arena.next) < bytes) [[unlikely]] {
        return used_up();
    }
    void* block = mem_arena.next;
    mem_arena.next += bytes;
    ++*mem_arena.carved;
    return block;
}

/// A new block of `size` bytes (8 .. 1031) for an empty free list: carved from the current
/// chunk (aligned to 8 bytes; a new, larger chunk is taken from the system when it is used up,
/// or one of kMemChunkBytes through SecureMalloc when the system refuses the larger one),
/// or, in sanitizer builds, SecureMalloc(size). Carved blocks are never given to free().
/// Inline: carving is a bounds test and two additions, where a call cost as much again in
/// saved registers (most term cells are new blocks carved here).
inline void* MemCarveBlock(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return SecureMalloc(size);
#else
    return MemCarveFromArenaOr(size, [size] { return MemCarveBlockFromNewChunk(size); });
#endif
}

/// Whether `block` was carved from a chunk (false at once while no chunk exists).
bool MemIsCarvedBlock(const void* block);

/// A block of `size` bytes: from the free list of its size when cached (a new one is carved
/// when the list is empty), else SecureMalloc. The content is undefined.
/// The head of the free list of the cached `size`, taken off the list, or what `empty` returns
/// when the list is empty.
template <typename Empty>
[[gnu::always_inline]] inline void* SizeClassPopOr(std::size_t size, Empty empty) {
    FreeMemBlock*& head = free_mem_list.lists[size - kMemMinSize];
    if (head != nullptr) {
        FreeMemBlock* block = head;
        head = block->next;
        return block;
    }
    return empty();
}

inline void* SizeClassAlloc(std::size_t size) {
    if (SizeClassCaching && size >= kMemMinSize && size <= kMemMaxSize) {
        return SizeClassPopOr(size, [size] { return MemCarveBlock(size); });
    }
    return SecureMalloc(size);
}

/// The block SizeClassAlloc(`size`) returns where it needs no call: the head of the free list
/// of its size, else one carved from the room left in the current chunk; null where it would
/// call (caching off, a size not cached, the chunk used up; always in sanitizer builds). For
/// fast paths that make no call at all, so that they save no registers.
inline void* SizeClassAllocNoCall(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    static_cast<void>(size);
    return nullptr;
#else
    if (!SizeClassCaching || size < kMemMinSize || size > kMemMaxSize) {
        return nullptr;
    }
    return SizeClassPopOr(size, [size]() -> void* {
        return MemCarveFromArenaOr(size, []() -> void* { return nullptr; });
    });
#endif
}

/// Gives back a block of `size` bytes (the size it was allocated with): cached sizes go onto
/// their free list, others to the system. A null block is ignored.
inline void SizeClassFree(void* block, std::size_t size) {
    if (block == nullptr) {
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    MemCheckBlockSize(block, size);
#endif
    // A block carved while caching was on goes onto its list even when caching is off now.
    if (size >= kMemMinSize && size <= kMemMaxSize &&
        (SizeClassCaching || MemIsCarvedBlock(block))) {
        auto* cell = static_cast<FreeMemBlock*>(block);
        FreeMemBlock*& head = free_mem_list.lists[size - kMemMinSize];
        cell->next = head;
        head = cell;
        return;
    }
    std::free(block);
}

/// A value-initialised record of type T from the size classes; release with SizeClassDelete.
template <class T>
T* SizeClassNew() {
    static_assert(alignof(T) <= 8, "carved blocks are aligned to 8 bytes");
    return new (SizeClassAlloc(sizeof(T))) T{};
}

/// Destroys and releases a record made by SizeClassNew (null is ignored).
template <class T>
void SizeClassDelete(T* record) {
    if (record != nullptr) {
        record->~T();
        SizeClassFree(record, sizeof(T));
    }
}

/// Tables: the grown tables of the term banks, of the signature and of the fact writer. They
/// all lie in memory advised for huge pages, so that a run touches a few huge pages in place of
/// a page fault per 4 KB (on some systems a 4 KB fault costs as much as clearing 50 KB of a
/// huge page). A block of a huge page or more has a mapping of its own of whole huge pages,
/// nothing else: a table of exactly 2 MB takes one huge page. A smaller one is carved from a
/// huge page shared with the other such blocks, with the error reserve and with the size-class
/// chunks: the tables of a doubling series (each released once the next is filled)
/// share pages, and a page none of whose blocks is in use any more starts over. A table that
/// may stay mostly empty costs nothing for its untouched part either way: fresh memory is zero
/// until first written. With every shared page in use a smaller block comes from calloc.
/// Sanitizer builds take every block from calloc, so that the sanitizer sees its bounds. When
/// the system gives no memory, the cached blocks are given back for one retry; a second
/// failure ends the program as SecureMalloc does.
/// kMemHugeMinBytes is the size from which a table counts as large: growth steps of such tables
/// are worth sizing to the huge pages.
inline constexpr std::size_t kMemHugeMinBytes = 256 * 1024;

/// A new block of `bytes` bytes, all zero, aligned to 16 bytes; release with
/// MemBigFree(block, bytes).
void* MemBigAlloc(std::size_t bytes);

/// A new block of `bytes` (less than kMemHugePageBytes), all zero, in memory of small pages
/// instead of the shared huge pages: for a table that most runs leave all but empty, whose
/// untouched pages then cost nothing and which takes none of the room of the huge pages. The
/// first such tables (512 KB of them) lie in the program's zero-initialised data, which costs
/// no call of the system; the others, and all of them in sanitizer builds, come from calloc.
/// Release with MemBigFree(block, bytes); failure as MemBigAlloc.
void* MemBigAllocSmallPages(std::size_t bytes);

/// Resizes a block of `old_bytes` from MemBigAlloc or MemBigGrow to `new_bytes` (not smaller):
/// the first `old_bytes` are kept, the others are undefined. Without copying where it can: a
/// block of its own mapping has room up to its whole huge pages and then grows in place or
/// has its pages moved by the system; a shared block carved last takes more of its page; a
/// calloc block grows through realloc while it stays below a huge page. Otherwise the
/// content is copied to a new block and the old one is released. Returns the block to use from
/// now on (of `new_bytes`).
void* MemBigGrow(void* block, std::size_t old_bytes, std::size_t new_bytes);

/// As MemBigGrow, but a failure ends as SecureRealloc's does (without the SZS status line): for
/// a buffer that grew through SecureRealloc before it became a big block.
void* MemBigRealloc(void* block, std::size_t old_bytes, std::size_t new_bytes);

/// Releases a block of MemBigAlloc or MemBigGrow of `bytes` (the size it was given for; null is
/// ignored): a mapping of its own goes back to the system at once; a shared page none of whose
/// blocks is in use any more starts over, or goes back to the system when another such page is
/// kept.
void MemBigFree(void* block, std::size_t bytes);

/// Whether the block of `bytes` (from MemBigAlloc) lies in memory advised for huge pages
/// (a mapping of its own or a shared page) rather than in calloc memory.
bool MemBigIsMapped(const void* block, std::size_t bytes);

/// Whether the block of `bytes` (from MemBigAlloc) is carved from a shared huge page.
bool MemBigIsShared(const void* block, std::size_t bytes);

/// Number of shared huge pages currently mapped.
int MemBigSharedPages();

/// A fixed number of `T` in one block of MemBigAlloc, all of them zero bytes at the start; owns
/// its block. For large tables of plain records whose zero bytes mean "empty": a table that
/// is made and then filled takes few page faults, and one that stays mostly empty is never
/// cleared.
template <class T>
class BigArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the elements are made by zero-filling their memory");

public:
    BigArray() = default;

    explicit BigArray(std::size_t size) : m_size(size) {
        if (size != 0) {
            std::size_t bytes = size * sizeof(T);
            if (bytes / sizeof(T) != size) {
                bytes = SIZE_MAX;  // no block of that size exists: the out-of-memory path
            }
            m_data = static_cast<T*>(MemBigAlloc(bytes));
        }
    }

    BigArray(const BigArray&) = delete;
    BigArray& operator=(const BigArray&) = delete;

    BigArray(BigArray&& other) noexcept { swap(other); }

    BigArray& operator=(BigArray&& other) noexcept {
        swap(other);
        return *this;
    }

    ~BigArray() { MemBigFree(m_data, m_size * sizeof(T)); }

    void swap(BigArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

    std::size_t size() const { return m_size; }

    bool empty() const { return m_size == 0; }

    T* data() { return m_data; }

    const T* data() const { return m_data; }

    T& operator[](std::size_t i) { return m_data[i]; }

    const T& operator[](std::size_t i) const { return m_data[i]; }

    T* begin() { return m_data; }

    T* end() { return m_data + m_size; }

    const T* begin() const { return m_data; }

    const T* end() const { return m_data + m_size; }

private:
    T* m_data = nullptr;
    std::size_t m_size = 0;
};

/// Array of `n` longs, all 0, from the size classes (n * 8 bytes); release with
/// SizeClassFree(array, n * sizeof(long)).
long* IntArrayAlloc(long n);

}  // namespace termtool::lib
