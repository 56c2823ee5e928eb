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

namespace {

char* mapHugePages(std::size_t length);

void* mapChunk(std::size_t bytes) {
    return mapHugePages(bytes);
}

}  // namespace

void* (*MemSystemMalloc)(std::size_t size) = std::malloc;
void* (*MemSystemRealloc)(void* block, std::size_t size) = std::realloc;
void* (*MemSystemMapHuge)(std::size_t bytes) = mapChunk;

namespace {

constexpr const char* kFlushMessage = "MemFlushFreeList() called for cleanup or reorganization\n";

void writeFlushMessage() {
    std::fprintf(stderr, "%s: %s", ProgName, kFlushMessage);
    std::fflush(stderr);
}

// Where a chunk comes from, and so how it goes back.
enum class ChunkSource : std::size_t {
    kMalloc,   // MemSystemMalloc or SecureMalloc (given back with free())
    kMapping,  // a mapping of huge pages (given back with munmap())
    kBig,      // a big block carved from a shared huge page (given back with MemBigFree())
};

// A chunk from the system: this header, then the carved blocks.
struct ChunkHeader {
    std::size_t carved;     // blocks carved and not yet given back by a flush
    std::size_t free_seen;  // scratch of the flush: its blocks found on the free lists
    std::size_t bytes;      // size of the chunk, header included
    ChunkSource source;
};

constexpr std::size_t kChunkHeaderBytes = 32;
static_assert(sizeof(ChunkHeader) <= kChunkHeaderBytes && kChunkHeaderBytes % 8 == 0);

// Every chunk taken from the system (never destroyed, so that the chunks stay reachable).
std::vector<char*>& chunks() {
    static auto* all = new std::vector<char*>();
    return *all;
}

char* carveRoomChunk(std::size_t* bytes);
char* carveTopChunk(std::size_t* bytes);

// The chunk blocks are carved from (its free part and count are in mem_arena).
ChunkHeader* arena_chunk = nullptr;
// Size of the next chunk of a mapping of its own (taken only when the shared pages give none):
// such chunks grow so that a program with many records takes few.
[[maybe_unused]] std::size_t next_chunk_bytes = kMemHugePageBytes;

bool inChunk(const char* chunk, const void* block) {
    auto* b = static_cast<const char*>(block);
    return b >= chunk && b < chunk + reinterpret_cast<const ChunkHeader*>(chunk)->bytes;
}

// Makes the `bytes` at `chunk` (from `source`) a registered chunk and the arena.
void useChunk(char* chunk, std::size_t bytes, ChunkSource source) {
    chunks().push_back(chunk);
    arena_chunk = reinterpret_cast<ChunkHeader*>(chunk);
    arena_chunk->carved = 0;
    arena_chunk->free_seen = 0;
    arena_chunk->bytes = bytes;
    arena_chunk->source = source;
    mem_arena = MemArena{chunk + kChunkHeaderBytes, chunk + bytes, &arena_chunk->carved};
}

// A new chunk of `bytes` from the system, registered and made the arena, for when the shared
// pages give none. A chunk of huge-page size or more is a mapping of its own of whole huge
// pages on a huge-page boundary, advised for huge pages (the advice may be ignored, which
// changes nothing else): no address space is spent on aligning it, and no page of it is
// touched before a block is carved there; a smaller one comes from MemSystemMalloc.
// When the system cannot give that much, the chunk has kMemChunkBytes and the growth starts
// over: memory runs out only when a chunk of that size cannot be had, with or without the flush.
[[maybe_unused]] void takeChunk(std::size_t bytes) {
    char* chunk = nullptr;
    ChunkSource source = ChunkSource::kMapping;
    if (bytes >= kMemHugePageBytes) {
        chunk = static_cast<char*>(MemSystemMapHuge(bytes));
    } else {
        chunk = static_cast<char*>(MemSystemMalloc(bytes));
        source = ChunkSource::kMalloc;
    }
    if (chunk == nullptr) {
        bytes = kMemChunkBytes;
        next_chunk_bytes = kMemChunkBytes;
        chunk = static_cast<char*>(SecureMalloc(bytes));
        source = ChunkSource::kMalloc;
    }
    useChunk(chunk, bytes, source);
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

void releaseEmptySharedPages();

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
        switch (header->source) {
            case ChunkSource::kMalloc:
                std::free(header);
                break;
            case ChunkSource::kMapping:
                munmap(header, header->bytes);
                break;
            case ChunkSource::kBig:
                MemBigFree(header, header->bytes);
                break;
        }
        return true;
    });
    releaseEmptySharedPages();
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

// Whether big blocks lie in huge pages (shared ones or mappings of their own); sanitizer builds
// take every block from calloc, so that the sanitizer sees its bounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBigMappings = false;
#else
constexpr bool kBigMappings = true;
#endif

// The page size MemPopulate rounds to (inwards, so that it asks for no page outside the
// block); where the system's pages are larger, it refuses the range, and the hint goes unused.
constexpr std::uintptr_t kPageBytes = 4096;

// Boundary of the blocks under 4 KB in a shared page: a cache line.
constexpr std::uintptr_t kSmallCarveBytes = 64;

// Big blocks keep no header: everything about one follows from its address and the size its
// caller gives with it, so that a table of exactly one huge page takes exactly one.
// - A block of less than a huge page is carved from a shared page: a mapping of one huge page,
//   whose blocks are laid one after the other from its start upwards, each of 4 KB or more on a
//   4 KB boundary, each smaller one on a 64-byte boundary. The size-class chunks are taken
//   from its end downwards (see carveTopChunk), so that tables and chunks share the room of a
//   page without a guess of how much of it either will need. The program's tables, small and
//   large, the error reserve and the size-class chunks thus share the few huge pages a run
//   touches: a small table in memory of its own took a page fault for each of its 4 KB pages,
//   and one such fault costs about as much as clearing 50 KB of a huge page. The tables that
//   double (the old one is released once the new one is filled) share pages as well.
//   A released block's bytes are not carved again as a block while other blocks of its page
//   are in use (a chunk may take them, see Hole); a page none of whose blocks and chunks is in
//   use starts over from its beginning (see pageEmptied).
// - A larger block has a mapping of its own of its size rounded up to whole huge pages.
// The shared pages are listed in a small registry, which tells a carved block from one of
// another kind; with the registry full, a smaller block comes from calloc.
struct SharedPage {
    char* start;  // the mapping of kMemHugePageBytes
    char* next;   // blocks are carved upwards from here, chunks downwards from `top`:
    char* top;    //   [next, top) is not handed out
    char* dirty;  // [dirty, dirty_top) was never handed out: still zero
    char* dirty_top;
    std::size_t live;  // blocks and chunks carved from it and not yet released
};

constexpr int kMaxSharedPages = 64;
SharedPage shared_pages[kMaxSharedPages];
int shared_page_count = 0;

// The boundary a block of `bytes` is carved on.
std::uintptr_t carveBoundary(std::size_t bytes) {
    return bytes >= kPageBytes ? kPageBytes : kSmallCarveBytes;
}

// Bytes of a block of `bytes` carved from a shared page.
std::size_t carvedBytes(std::size_t bytes) {
    std::uintptr_t boundary = carveBoundary(bytes);
    return (bytes + boundary - 1) & ~(boundary - 1);
}

// Where a block of `bytes` would be carved from `page`, or null when the page has no room.
char* carvePlace(const SharedPage& page, std::size_t bytes) {
    std::uintptr_t boundary = carveBoundary(bytes);
    auto next = reinterpret_cast<std::uintptr_t>(page.next);
    auto end = reinterpret_cast<std::uintptr_t>(page.top);
    std::uintptr_t place = (next + boundary - 1) & ~(boundary - 1);
    if (place > end || end - place < carvedBytes(bytes)) {
        return nullptr;
    }
    return page.next + (place - next);
}

// Bytes of a shared page left after a block carved at `place` (from carvePlace) of `bytes`.
std::size_t roomAfter(const SharedPage& page, const char* place, std::size_t bytes) {
    return static_cast<std::size_t>(page.top - place) - carvedBytes(bytes);
}

// Whether a block of `bytes` (with kBigMappings) is carved from a shared page when there is
// room.
bool isSharedSize(std::size_t bytes) {
    return bytes < kMemHugePageBytes;
}

// Bytes of the mapping of its own for a block of `bytes`: whole huge pages; 0 when that is
// more than the address space.
std::size_t mappingLength(std::size_t bytes) {
    if (bytes > SIZE_MAX - 2 * kMemHugePageBytes) {
        return 0;
    }
    return (bytes + kMemHugePageBytes - 1) & ~(kMemHugePageBytes - 1);
}

// The block `attempt` gives, with the one retry after the flush of the out-of-memory path
// (whose report has the SZS status line when `with_szs_status`).
template <typename Attempt>
void* withRetry(Attempt attempt, bool with_szs_status = true) {
    void* system = attempt();
    if (system == nullptr) {
        prepareRetry();
        system = attempt();
        if (system == nullptr) {
            outOfMemory(with_szs_status);
        }
    }
    return system;
}

// `length` bytes (whole huge pages) of fresh memory, on a huge-page boundary when the address
// space allows it, advised for huge pages; the advice may be ignored, which changes nothing
// else. The system usually places a new mapping right below the last one, which ends on a
// boundary when ours all do: the mapping is asked for at its exact size first, and only one
// that lands elsewhere is made again one huge page longer and cut to the aligned part. When
// that fails, the first unaligned mapping does. Null when the system gives no mapping.
char* mapHugePages(std::size_t length) {
    constexpr int kProt = PROT_READ | PROT_WRITE;
    constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS;
    void* raw = mmap(nullptr, length, kProt, kFlags, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    auto* mapping = static_cast<char*>(raw);
    if (reinterpret_cast<std::uintptr_t>(mapping) % kMemHugePageBytes != 0) {
        void* wider = mmap(nullptr, length + kMemHugePageBytes, kProt, kFlags, -1, 0);
        if (wider != MAP_FAILED) {
            munmap(mapping, length);
            auto* start = static_cast<char*>(wider);
            std::size_t misalignment =
                reinterpret_cast<std::uintptr_t>(start) % kMemHugePageBytes;
            std::size_t head = misalignment == 0 ? 0 : kMemHugePageBytes - misalignment;
            if (head != 0) {
                munmap(start, head);
            }
            if (head != kMemHugePageBytes) {
                munmap(start + head + length, kMemHugePageBytes - head);
            }
            mapping = start + head;
        }
    }
    madvise(mapping, length, MADV_HUGEPAGE);
    return mapping;
}

// A block of the huge-page sizes in a mapping of its own; null when the system gives none.
void* mapOwn(std::size_t bytes) {
    std::size_t length = mappingLength(bytes);
    return length == 0 ? nullptr : mapHugePages(length);
}

// The shared page holding `block`, or null.
SharedPage* sharedPageOf(const void* block) {
    auto address = reinterpret_cast<std::uintptr_t>(block);
    for (int i = 0; i < shared_page_count; i++) {
        // Compared as numbers: the block need not lie in the page at all.
        if (address - reinterpret_cast<std::uintptr_t>(shared_pages[i].start) <
            kMemHugePageBytes) {
            return &shared_pages[i];
        }
    }
    return nullptr;
}

// Gives the shared `page` back to the system and drops it from the registry.
void unmapSharedPage(SharedPage* page) {
    munmap(page->start, kMemHugePageBytes);
    *page = shared_pages[shared_page_count - 1];
    shared_page_count--;
}

// Registers the fresh mapping `start` (of kMemHugePageBytes) as a shared page; null when
// `start` is null or the registry is full (the mapping then goes back).
SharedPage* addSharedPage(char* start) {
    if (start == nullptr) {
        return nullptr;
    }
    if (shared_page_count == kMaxSharedPages) {
        munmap(start, kMemHugePageBytes);
        return nullptr;
    }
    char* end = start + kMemHugePageBytes;
    SharedPage* page = &shared_pages[shared_page_count++];
    *page = SharedPage{start, start, end, start, end, 0};
    return page;
}

// A block of `bytes` (a shared size), all zero, carved from the shared page where it leaves
// the least room (so that large rooms stay for large blocks), or from a new shared page; null
// when the registry is full or the system gives no page.
void* carveShared(std::size_t bytes) {
    SharedPage* best = nullptr;
    char* place = nullptr;
    for (int i = 0; i < shared_page_count; i++) {
        SharedPage& page = shared_pages[i];
        char* at = carvePlace(page, bytes);
        if (at != nullptr &&
            (best == nullptr || roomAfter(page, at, bytes) < roomAfter(*best, place, bytes))) {
            best = &page;
            place = at;
        }
    }
    if (best == nullptr) {
        if (shared_page_count == kMaxSharedPages) {
            return nullptr;
        }
        best = addSharedPage(mapHugePages(kMemHugePageBytes));
        if (best == nullptr) {
            return nullptr;
        }
        place = best->start;
    }
    std::size_t size = carvedBytes(bytes);
    // Bytes of blocks or chunks released before the page started over are cleared here, where
    // the fresh part of a page is zero without a write.
    if (place < best->dirty) {
        std::memset(place, 0, std::min(size, static_cast<std::size_t>(best->dirty - place)));
    }
    if (place + size > best->dirty_top) {
        char* from = std::max(place, best->dirty_top);
        std::memset(from, 0, static_cast<std::size_t>(place + size - from));
    }
    best->next = place + size;
    best->dirty = std::max(best->dirty, best->next);
    best->live++;
    return place;
}

// Released blocks of kMinRoomChunkBytes or more whose shared page still holds blocks in use:
// bytes no table gets again (they are not zero), but a size-class chunk, which needs no zero
// bytes, may (see carveRoomChunk). Doubling tables leave such blocks behind: the old table of
// each step. A hole goes when its page starts over; past kMaxHoles a released block is not kept.
// kMinRoomChunkBytes is also the least room between the blocks and the chunks of a page that a
// chunk is taken from: smaller rooms are left to small tables.
struct Hole {
    char* start;
    std::size_t bytes;
};

constexpr std::size_t kMinRoomChunkBytes = 32 * 1024;
constexpr int kMaxHoles = 32;
Hole holes[kMaxHoles];
int hole_count = 0;

// Forgets the holes of the shared `page`.
void dropHoles(const SharedPage* page) {
    for (int i = hole_count - 1; i >= 0; i--) {
        if (holes[i].start - page->start >= 0 &&
            holes[i].start - page->start < static_cast<std::ptrdiff_t>(kMemHugePageBytes)) {
            holes[i] = holes[--hole_count];
        }
    }
}

// Called when none of the blocks of the shared `page` is in use any more: the page starts over,
// so that blocks made and released again and again (a table per call) reuse its bytes instead
// of taking new pages. One such page is kept, the one just emptied; any other goes back to the
// system.
void pageEmptied(SharedPage* page) {
    page->next = page->start;
    page->top = page->start + kMemHugePageBytes;
    dropHoles(page);
    for (int i = 0; i < shared_page_count; i++) {
        SharedPage* other = &shared_pages[i];
        if (other != page && other->live == 0) {
            unmapSharedPage(other);
            return;
        }
    }
}

// Gives back the shared page kept with none of its blocks in use (see pageEmptied): part of
// the flush, which leaves no memory cached.
void releaseEmptySharedPages() {
    for (int i = shared_page_count - 1; i >= 0; i--) {
        if (shared_pages[i].live == 0) {
            unmapSharedPage(&shared_pages[i]);
        }
    }
}

// The quiet area: room for the tables of small pages that most runs leave all but empty (see
// MemBigAllocSmallPages), in the program's zero-initialised data. The system maps that with
// the program, so a table carved here costs no call of the system (calloc made each such table
// a mapping of its own, with its header written into a page of it) and a page fault only for
// each page written. The tables are carved upwards on 4 KB boundaries, so that each one's
// pages are its own; a released one is not carved again (its bytes are no longer zero). With
// the area used up, such tables come from calloc. Two tables of 256 KB fit: the first tables
// of the program's second and third term banks.
constexpr std::size_t kQuietAreaBytes = 512 * 1024;
alignas(kPageBytes) char quiet_area[kQuietAreaBytes] __attribute__((section(".lbss")));
std::size_t quiet_area_used = 0;

bool inQuietArea(const void* block) {
    // Compared as numbers: the block need not lie in the area at all.
    return reinterpret_cast<std::uintptr_t>(block) - reinterpret_cast<std::uintptr_t>(quiet_area) <
           kQuietAreaBytes;
}

// A zero block of `bytes` from the quiet area (with kBigMappings), or null when the area has
// no room for it.
void* carveQuiet(std::size_t bytes) {
    std::size_t size = (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
    if (!kBigMappings || size < bytes || kQuietAreaBytes - quiet_area_used < size) {
        return nullptr;
    }
    char* block = quiet_area + quiet_area_used;
    quiet_area_used += size;
    return block;
}

// A fresh, zero block of `bytes` (with kBigMappings): carved from a shared page, else from
// calloc, or in a mapping of its own; null when the system gives none.
void* newBig(std::size_t bytes) {
    if (isSharedSize(bytes)) {
        if (void* block = carveShared(bytes)) {
            return block;
        }
        return std::calloc(1, bytes);
    }
    return mapOwn(bytes);
}

// Releases the block of `bytes` (with kBigMappings): a carved one leaves its page, which starts
// over or goes back to the system once none of its blocks is in use (see pageEmptied); one
// of calloc goes back to it; one with a mapping of its own goes back at once; one of the quiet
// area stays unused there.
void releaseBig(void* block, std::size_t bytes) {
    if (inQuietArea(block)) {
        return;
    }
    if (!isSharedSize(bytes)) {
        munmap(block, mappingLength(bytes));
    } else if (SharedPage* page = sharedPageOf(block)) {
        page->live--;
        if (page->live == 0) {
            pageEmptied(page);
        } else if (carvedBytes(bytes) >= kMinRoomChunkBytes && hole_count < kMaxHoles) {
            holes[hole_count++] = Hole{static_cast<char*>(block), carvedBytes(bytes)};
        }
    } else {
        std::free(block);
    }
}

// Grows the block of `old_bytes` (with kBigMappings) to `new_bytes` without copying, when it
// can: a block carved last from its shared page takes more of the page's rest; a calloc block
// that stays below a huge page grows through realloc; a mapping of its own has room up to its
// whole huge pages, is lengthened where the address space after it is free, and else has its
// pages moved by the system to a new place with room (no byte is copied or touched). Null when
// none of this works.
void* growInPlace(void* block, std::size_t old_bytes, std::size_t new_bytes) {
    auto* b = static_cast<char*>(block);
    if (inQuietArea(block)) {
        return nullptr;  // carved for good: its table moves
    }
    if (isSharedSize(old_bytes)) {
        SharedPage* page = sharedPageOf(block);
        if (page == nullptr) {
            return isSharedSize(new_bytes) ? std::realloc(block, new_bytes) : nullptr;
        }
        if (b + carvedBytes(old_bytes) == page->next && isSharedSize(new_bytes) &&
            static_cast<std::size_t>(page->top - b) >= carvedBytes(new_bytes)) {
            page->next = b + carvedBytes(new_bytes);
            page->dirty = std::max(page->dirty, page->next);
            return block;
        }
        return nullptr;
    }
    std::size_t old_length = mappingLength(old_bytes);
    std::size_t new_length = mappingLength(new_bytes);
    if (new_length == 0) {
        return nullptr;
    }
    if (new_length == old_length) {
        return block;
    }
    if (mremap(block, old_length, new_length, 0) != MAP_FAILED) {
        madvise(block, new_length, MADV_HUGEPAGE);
        return block;
    }
    // The pages move to a place of the new length on a huge-page boundary, so that the huge
    // pages stay whole; the place is taken as a mapping first and then replaced.
    char* place = mapHugePages(new_length);
    if (place == nullptr) {
        return nullptr;
    }
    void* moved = mremap(block, old_length, new_length, MREMAP_MAYMOVE | MREMAP_FIXED, place);
    if (moved == MAP_FAILED) {
        munmap(place, new_length);
        return nullptr;
    }
    madvise(moved, new_length, MADV_HUGEPAGE);
    return moved;
}

// The error reserve (see errors.h): carved from a shared page, usually the program's first,
// where it costs no page faults of its own. It is counted as in use for good, so that its page
// never starts over: its release gives its pages back to the system, which leaves a hole.
void* reserveAlloc(std::size_t bytes) {
    void* block = kBigMappings ? carveShared(bytes) : nullptr;
    return block != nullptr ? block : std::malloc(bytes);
}

void reserveFree(void* block, std::size_t bytes) {
    if (kBigMappings && sharedPageOf(block) != nullptr) {
        munmap(block, carvedBytes(bytes));
    } else {
        std::free(block);
    }
}

[[maybe_unused]] const bool reserve_hooks_installed = [] {
    ErrorReserveAlloc = reserveAlloc;
    ErrorReserveFree = reserveFree;
    return true;
}();

// Bytes of a chunk taken from the top of a shared page (less where the room is smaller): small
// enough that the room a run leaves unused at its end, in its last chunk and between the
// blocks and the chunks of its last page, stays small; large enough that new chunks are rare.
constexpr std::size_t kTopChunkBytes = 128 * 1024;

// The whole 4 KB pages between the blocks and the chunks of `page`.
std::size_t topRoom(const SharedPage& page) {
    auto blocks_end =
        (reinterpret_cast<std::uintptr_t>(page.next) + kPageBytes - 1) & ~(kPageBytes - 1);
    auto top = reinterpret_cast<std::uintptr_t>(page.top);
    return top > blocks_end ? top - blocks_end : 0;
}

// A chunk of up to kTopChunkBytes from the top of a shared page (release with MemBigFree), its
// size in `bytes`: from the page whose room is the smallest that holds kMinRoomChunkBytes, so
// that the rooms left beside tables are used up and large rooms stay for large tables; else
// from a new shared page (through MemSystemMapHuge). Null when the system gives no page or
// the registry is full.
char* carveTopChunk(std::size_t* bytes) {
    SharedPage* best = nullptr;
    std::size_t best_room = 0;
    for (int i = 0; i < shared_page_count; i++) {
        std::size_t room = topRoom(shared_pages[i]);
        if (room >= kMinRoomChunkBytes && (best == nullptr || room < best_room)) {
            best = &shared_pages[i];
            best_room = room;
        }
    }
    if (best == nullptr) {
        if (shared_page_count == kMaxSharedPages) {
            return nullptr;
        }
        best = addSharedPage(static_cast<char*>(MemSystemMapHuge(kMemHugePageBytes)));
        if (best == nullptr) {
            return nullptr;
        }
        best_room = kMemHugePageBytes;
    }
    std::size_t take = std::min(best_room, kTopChunkBytes);
    best->top -= take;
    best->dirty_top = std::min(best->dirty_top, best->top);
    best->live++;
    *bytes = take;
    return best->top;
}

// A chunk for the size classes from the shared pages (release with MemBigFree), its size in
// `bytes`: a piece of the largest hole, else a piece of the top of a page (see carveTopChunk);
// null when neither can be had.
[[maybe_unused]] char* carveRoomChunk(std::size_t* bytes) {
    if (!kBigMappings) {
        return nullptr;
    }
    int largest = -1;
    for (int i = 0; i < hole_count; i++) {
        if (largest < 0 || holes[i].bytes > holes[largest].bytes) {
            largest = i;
        }
    }
    if (largest >= 0) {
        // At most kTopChunkBytes of it, for the same reason as there: the rest stays a hole.
        Hole& hole = holes[largest];
        char* chunk = hole.start;
        std::size_t take = std::min(hole.bytes, kTopChunkBytes);
        if (hole.bytes - take >= kMinRoomChunkBytes) {
            hole.start += take;
            hole.bytes -= take;
        } else {
            take = hole.bytes;
            hole = holes[--hole_count];
        }
        sharedPageOf(chunk)->live++;
        *bytes = take;
        return chunk;
    }
    return carveTopChunk(bytes);
}

}  // namespace

void* MemBigAlloc(std::size_t bytes) {
    if (!kBigMappings) {
        return SecureCalloc(bytes);
    }
    return withRetry([bytes] { return newBig(bytes); });
}

void* MemBigAllocSmallPages(std::size_t bytes) {
    QOV_DCHECK(bytes < kMemHugePageBytes);
    if (void* block = carveQuiet(bytes)) {
        return block;
    }
    // A calloc block below a huge page is one MemBigFree gives back to free() (see releaseBig).
    return SecureCalloc(bytes);
}

namespace {

// MemBigGrow, whose out-of-memory report has the SZS status line when `with_szs_status`.
void* growBig(void* block, std::size_t old_bytes, std::size_t new_bytes, bool with_szs_status) {
    QOV_DCHECK(new_bytes >= old_bytes);
    if (!kBigMappings) {
        return withRetry([block, new_bytes] { return std::realloc(block, new_bytes); },
                         with_szs_status);
    }
    if (void* grown = growInPlace(block, old_bytes, new_bytes)) {
        return grown;
    }
    void* grown = withRetry([new_bytes] { return newBig(new_bytes); }, with_szs_status);
    std::memcpy(grown, block, old_bytes);
    MemBigFree(block, old_bytes);
    return grown;
}

}  // namespace

void* MemBigGrow(void* block, std::size_t old_bytes, std::size_t new_bytes) {
    return growBig(block, old_bytes, new_bytes, true);
}

void* MemBigRealloc(void* block, std::size_t old_bytes, std::size_t new_bytes) {
    return growBig(block, old_bytes, new_bytes, false);
}

void MemBigFree(void* block, std::size_t bytes) {
    if (block == nullptr) {
        return;
    }
    if (!kBigMappings) {
        std::free(block);
        return;
    }
    releaseBig(block, bytes);
}

bool MemBigIsMapped(const void* block, std::size_t bytes) {
    return kBigMappings && block != nullptr &&
           (!isSharedSize(bytes) || sharedPageOf(block) != nullptr);
}

bool MemBigIsShared(const void* block, std::size_t bytes) {
    return kBigMappings && isSharedSize(bytes) && sharedPageOf(block) != nullptr;
}

int MemBigSharedPages() {
    return shared_page_count;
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
    // The rest of the old chunk (under 1032 bytes) stays unused. Chunks come from the shared
    // pages, whose huge pages the tables touch as well; mappings of their own only when no
    // shared page can be had.
    std::size_t room = 0;
    char* chunk = carveRoomChunk(&room);
    if (chunk != nullptr) {
        useChunk(chunk, room, ChunkSource::kBig);
    } else {
        takeChunk(next_chunk_bytes);
        next_chunk_bytes = std::clamp(next_chunk_bytes * 2, kMemHugePageBytes, kMemMaxChunkBytes);
    }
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
