// Size-class free lists and the secure allocation functions with their out-of-memory path.
#include "termtool/lib/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "termtool/lib/errors.h"

namespace termtool::lib {

FreeMemList free_mem_list{};
MemArena mem_arena{};

#if defined(__SANITIZE_ADDRESS__) || defined(QOV_NO_SIZE_CLASS_CACHE)
bool SizeClassCaching = false;
#else
bool SizeClassCaching = true;
#endif

void* (*MemSystemMalloc)(std::size_t size) = std::malloc;
void* (*MemSystemRealloc)(void* block, std::size_t size) = std::realloc;

namespace {

constexpr const char* kFlushMessage = "MemFlushFreeList() called for cleanup or reorganization\n";

void writeFlushMessage() {
    std::fprintf(stderr, "%s: %s", ProgName, kFlushMessage);
    std::fflush(stderr);
}

// A chunk from the system: this header, then the carved blocks.
struct ChunkHeader {
    std::size_t carved;     // blocks carved and not yet given back by a flush
    std::size_t free_seen;  // scratch of the flush: its blocks found on the free lists
    std::size_t bytes;      // size of the chunk, header included
    void* system;           // the system block holding the chunk (given back with free())
};

constexpr std::size_t kChunkHeaderBytes = 32;
static_assert(sizeof(ChunkHeader) <= kChunkHeaderBytes && kChunkHeaderBytes % 8 == 0);

// Every chunk taken from the system (never destroyed, so that the chunks stay reachable).
std::vector<char*>& chunks() {
    static auto* all = new std::vector<char*>();
    return *all;
}

// The chunk blocks are carved from (its free part and count are in mem_arena).
ChunkHeader* arena_chunk = nullptr;
// Size of the next chunk to take: chunks grow so that a program with many records takes few.
[[maybe_unused]] std::size_t next_chunk_bytes = kMemFirstChunkBytes;

bool inChunk(const char* chunk, const void* block) {
    auto* b = static_cast<const char*>(block);
    return b >= chunk && b < chunk + reinterpret_cast<const ChunkHeader*>(chunk)->bytes;
}

// A new chunk of `bytes` from the system, registered and made the arena. A chunk of huge-page
// size or more starts on a huge-page boundary (the system block is larger by that alignment)
// and is advised for huge pages; the advice may be ignored, which changes nothing else.
// When the system cannot give that much, the chunk has the first size and the growth starts
// over: memory runs out only when a chunk of that size cannot be had, with or without the flush.
[[maybe_unused]] void takeChunk(std::size_t bytes) {
    std::size_t align = bytes >= kMemHugePageBytes ? kMemHugePageBytes : 0;
    auto* system = static_cast<char*>(MemSystemMalloc(bytes + align));
    if (system == nullptr) {
        bytes = kMemChunkBytes;
        align = 0;
        next_chunk_bytes = kMemChunkBytes;
        system = static_cast<char*>(SecureMalloc(bytes));
    }
    char* chunk = system;
    if (align != 0) {
        std::size_t offset = reinterpret_cast<std::uintptr_t>(system) % align;
        chunk = system + (offset == 0 ? 0 : align - offset);
        madvise(chunk, bytes, MADV_HUGEPAGE);
    }
    chunks().push_back(chunk);
    arena_chunk = reinterpret_cast<ChunkHeader*>(chunk);
    arena_chunk->carved = 0;
    arena_chunk->free_seen = 0;
    arena_chunk->bytes = bytes;
    arena_chunk->system = system;
    mem_arena = MemArena{chunk + kChunkHeaderBytes, chunk + bytes, &arena_chunk->carved};
}

// Start of the chunk holding `block` in the sorted chunk list, or null.
char* sortedChunkOf(const std::vector<char*>& sorted, const void* block) {
    auto after = std::upper_bound(
        sorted.begin(), sorted.end(), static_cast<const char*>(block), std::less<>());
    if (after == sorted.begin() || !inChunk(*(after - 1), block)) {
        return nullptr;
    }
    return *(after - 1);
}

// Empties every list. Blocks of the system go back one by one; carved blocks go back to their
// chunk (they are no longer counted as carved), and a chunk with no carved block left goes back
// to the system whole. Works in place, without allocating: it runs on the out-of-memory path.
void flushLists() {
    std::vector<char*>& all = chunks();
    std::sort(all.begin(), all.end(), std::less<>());
    for (char* chunk : all) {
        reinterpret_cast<ChunkHeader*>(chunk)->free_seen = 0;
    }
    for (FreeMemBlock*& head : free_mem_list.lists) {
        while (head != nullptr) {
            FreeMemBlock* next = head->next;
            if (char* chunk = sortedChunkOf(all, head)) {
                reinterpret_cast<ChunkHeader*>(chunk)->free_seen++;
            } else {
                std::free(head);
            }
            head = next;
        }
    }
    std::erase_if(all, [](char* chunk) {
        auto* header = reinterpret_cast<ChunkHeader*>(chunk);
        header->carved -= header->free_seen;
        if (header->carved != 0) {
            return false;  // blocks in use: the chunk stays, its free blocks with it unused
        }
        if (header == arena_chunk) {
            arena_chunk = nullptr;
            mem_arena = MemArena{};
        }
        std::free(header->system);
        return true;
    });
}

// First step of the out-of-memory path: note the shortage and give all cached blocks back
// before the one retry.
void prepareRetry() {
    MemIsLow = 1;
    if (Verbose != 0) {
        writeFlushMessage();
    }
    flushLists();
}

// Last step of the out-of-memory path, after the retry failed too.
[[noreturn]] void outOfMemory(bool with_szs_status) {
    SetMemoryLimit(RLIM_INFINITY);
    std::fputs("# Failure: Resource limit exceeded (memory)\n", stdout);
    if (with_szs_status) {
        std::fprintf(stdout, "# SZS status: %s\n", "ResourceOut");
    }
    std::fflush(stdout);
    PrintRusage(stdout);
    Error("Out of Memory", kExitOutOfMemory);
}

void setOneLimit(int resource, rlim_t limit) {
    struct rlimit current;
    if (getrlimit(resource, &current) != 0) {
        TmpErrno = errno;
        SysError("Unable to get current memory limit", kExitSysError);
    }
    current.rlim_cur = limit < current.rlim_max ? limit : current.rlim_max;
    if (setrlimit(resource, &current) != 0) {
        TmpErrno = errno;
        SysError("Unable to set memory limit", kExitSysError);
    }
}

// Whether big blocks of the huge-page sizes get mappings of their own; sanitizer builds take
// every block from calloc, so that the sanitizer sees its bounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBigMappings = false;
#else
constexpr bool kBigMappings = true;
#endif

// Whether a big block of `bytes` is a plain calloc block (else it has a header).
bool isPlainBig(std::size_t bytes) {
    return !kBigMappings || bytes < kMemHugeMinBytes;
}

// The 64 bytes before a big block of the huge-page sizes: where its memory came from and how
// much of it the block may use.
struct BigHeader {
    char* system;          // start of the mapping or of the calloc block
    std::size_t length;    // bytes of the mapping; 0 for a calloc block
    std::size_t capacity;  // bytes usable from the block on
};

constexpr std::size_t kBigHeaderBytes = 64;
static_assert(sizeof(BigHeader) <= kBigHeaderBytes);

// The page size MemPopulate rounds to (inwards, so that it asks for no page outside the
// block); where the system's pages are larger, it refuses the range, and the hint goes unused.
constexpr std::uintptr_t kPageBytes = 4096;

BigHeader* bigHeader(const void* block) {
    return reinterpret_cast<BigHeader*>(const_cast<char*>(static_cast<const char*>(block)) -
                                        kBigHeaderBytes);
}

void* setHeader(char* system, std::size_t length, std::size_t capacity) {
    auto* header = reinterpret_cast<BigHeader*>(system);
    header->system = system;
    header->length = length;
    header->capacity = capacity;
    return system + kBigHeaderBytes;
}

// Bytes of the mapping for a block of `bytes`, header included: whole huge pages; 0 when that
// is more than the address space.
std::size_t mappingLength(std::size_t bytes) {
    if (bytes > SIZE_MAX - kBigHeaderBytes - 2 * kMemHugePageBytes) {
        return 0;
    }
    return (bytes + kBigHeaderBytes + kMemHugePageBytes - 1) & ~(kMemHugePageBytes - 1);
}

// The block `attempt` gives, with the one retry after the flush of the out-of-memory path.
template <typename Attempt>
void* withRetry(Attempt attempt) {
    void* system = attempt();
    if (system == nullptr) {
        prepareRetry();
        system = attempt();
        if (system == nullptr) {
            outOfMemory(true);
        }
    }
    return system;
}

// A block of the huge-page sizes in a mapping of its own: whole huge pages on a huge-page
// boundary (a mapping one huge page longer is cut to the aligned part), advised for huge
// pages; the advice may be ignored, which changes nothing else. Null when the system gives no
// mapping.
void* mapBig(std::size_t bytes) {
    std::size_t length = mappingLength(bytes);
    if (length == 0) {
        return nullptr;
    }
    void* raw = mmap(nullptr,
                     length + kMemHugePageBytes,
                     PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS,
                     -1,
                     0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    auto* start = static_cast<char*>(raw);
    std::size_t misalignment = reinterpret_cast<std::uintptr_t>(start) % kMemHugePageBytes;
    std::size_t head = misalignment == 0 ? 0 : kMemHugePageBytes - misalignment;
    if (head != 0) {
        munmap(start, head);
    }
    if (head != kMemHugePageBytes) {
        munmap(start + head + length, kMemHugePageBytes - head);
    }
    char* mapping = start + head;
    madvise(mapping, length, MADV_HUGEPAGE);
    return setHeader(mapping, length, length - kBigHeaderBytes);
}

// Lengthens the mapping of `block` in place to hold `bytes`; false when the address space
// after it is taken (the mapping is then unchanged).
bool extendMapping(void* block, std::size_t bytes) {
    BigHeader* header = bigHeader(block);
    std::size_t length = mappingLength(bytes);
    if (length == 0 || mremap(header->system, header->length, length, 0) == MAP_FAILED) {
        return false;
    }
    madvise(header->system, length, MADV_HUGEPAGE);
    header->length = length;
    header->capacity = length - kBigHeaderBytes;
    return true;
}

}  // namespace

void* MemBigAlloc(std::size_t bytes) {
    if (isPlainBig(bytes)) {
        return SecureCalloc(bytes);
    }
    if (void* block = mapBig(bytes)) {
        return block;
    }
    if (bytes > SIZE_MAX - kBigHeaderBytes) {
        prepareRetry();
        outOfMemory(true);
    }
    auto* system = static_cast<char*>(SecureCalloc(bytes + kBigHeaderBytes));
    return setHeader(system, 0, bytes);
}

void* MemBigGrow(void* block, std::size_t old_bytes, std::size_t new_bytes) {
    QOV_DCHECK(new_bytes >= old_bytes);
    if (isPlainBig(new_bytes)) {
        // A plain block that stays plain: realloc may grow it where it lies.
        return withRetry([block, new_bytes] { return std::realloc(block, new_bytes); });
    }
    if (!isPlainBig(old_bytes)) {
        BigHeader* header = bigHeader(block);
        if (new_bytes <= header->capacity ||
            (header->length != 0 && extendMapping(block, new_bytes))) {
            return block;
        }
    }
    void* grown = MemBigAlloc(new_bytes);
    std::memcpy(grown, block, old_bytes);
    MemBigFree(block, old_bytes);
    return grown;
}

void MemBigFree(void* block, std::size_t bytes) {
    if (block == nullptr) {
        return;
    }
    if (isPlainBig(bytes)) {
        std::free(block);
        return;
    }
    BigHeader* header = bigHeader(block);
    if (header->length != 0) {
        munmap(header->system, header->length);
    } else {
        std::free(header->system);
    }
}

bool MemBigIsMapped(const void* block, std::size_t bytes) {
    return !isPlainBig(bytes) && bigHeader(block)->length != 0;
}

void SetMemoryLimit(rlim_t limit) {
    if (limit == 0) {
        return;
    }
    setOneLimit(RLIMIT_DATA, limit);
    setOneLimit(RLIMIT_AS, limit);
}

void MemInstallNewHandler() {
    // operator new calls this when the system refuses memory, and tries again when it returns:
    // the first refusal gives the cached blocks back for that one retry, as SecureMalloc does;
    // a refusal after the shortage was noted ends the program with the out-of-memory report.
    std::set_new_handler([] {
        if (MemIsLow == 0) {
            prepareRetry();
            return;
        }
        outOfMemory(true);
    });
}

void MemFlushFreeList() {
    if (Verbose != 0) {
        writeFlushMessage();
    }
    flushLists();
}

void MemCheckBlockSize([[maybe_unused]] const void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the usable size of a block is exactly the size requested for it.
    std::size_t actual = malloc_usable_size(const_cast<void*>(block));
    if (size != 0 && actual != size) {  // malloc(0) may report one usable byte
        std::fprintf(stderr,
                     "%s: SizeClassFree: block of %zu bytes given back as %zu bytes\n",
                     ProgName,
                     actual,
                     size);
        std::abort();
    }
#endif
}

void* MemCarveBlockFromNewChunk(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return SecureMalloc(size);
#else
    // The rest of the old chunk (under 1032 bytes) stays unused.
    takeChunk(next_chunk_bytes);
    next_chunk_bytes = std::min(next_chunk_bytes * 2, kMemMaxChunkBytes);
    return MemCarveBlock(size);
#endif
}

bool MemIsCarvedBlock(const void* block) {
    for (const char* chunk : chunks()) {
        if (inChunk(chunk, block)) {
            return true;
        }
    }
    return false;
}

long MemFreeListLength(std::size_t size) {
    if (size < kMemMinSize || size > kMemMaxSize) {
        return 0;
    }
    long count = 0;
    for (FreeMemBlock* b = free_mem_list.lists[size - kMemMinSize]; b != nullptr; b = b->next) {
        count++;
    }
    return count;
}

void* SecureMalloc(std::size_t size) {
    void* block = MemSystemMalloc(size);
    if (block == nullptr) {
        prepareRetry();
        block = MemSystemMalloc(size);
        if (block == nullptr) {
            outOfMemory(true);
        }
    }
    return block;
}

void* SecureRealloc(void* block, std::size_t size) {
    void* result = MemSystemRealloc(block, size);
    if (result == nullptr && size != 0) {
        prepareRetry();
        result = MemSystemRealloc(block, size);
        if (result == nullptr) {
            outOfMemory(false);
        }
    }
    return result;
}

void MemPopulate([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    auto first = reinterpret_cast<std::uintptr_t>(block);
    std::uintptr_t from = (first + kPageBytes - 1) / kPageBytes * kPageBytes;
    std::uintptr_t to = (first + bytes) / kPageBytes * kPageBytes;
    if (from < to) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
#endif
}

void* SecureCalloc(std::size_t size) {
    return withRetry([size] { return std::calloc(1, size); });
}

char* SecureStrdup(const char* text) {
    std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(SecureMalloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

char* SecureStrndup(const char* text, std::size_t n) {
    std::size_t length = strnlen(text, n);
    auto* copy = static_cast<char*>(SecureMalloc(length + 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

long* IntArrayAlloc(long n) {
    std::size_t bytes = static_cast<std::size_t>(n) * sizeof(long);
    auto* array = static_cast<long*>(SizeClassAlloc(bytes));
    std::memset(array, 0, bytes);
    return array;
}

}  // namespace termtool::lib
