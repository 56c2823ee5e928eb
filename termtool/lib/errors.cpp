// Fatal errors, warnings and system queries of the term library.
#include "termtool/lib/errors.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace termtool::lib {

const char* ProgName = "Unknown program";
int TmpErrno = 0;
char ErrStr[kErrStrSize];
int Verbose = 0;
int MemIsLow = 0;

namespace {

char* prog_name_copy = nullptr;  // owned copy behind ProgName once InitError ran
char* reserve_memory = nullptr;  // the error reserve
long page_size_cache = 0;        // 0: not yet known

void* mallocReserve(std::size_t bytes) {
    return std::malloc(bytes);
}

void freeReserve(void* block, std::size_t) {
    std::free(block);
}

}  // namespace

void* (*ErrorReserveAlloc)(std::size_t bytes) = mallocReserve;
void (*ErrorReserveFree)(void* block, std::size_t bytes) = freeReserve;

char* ErrStrPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(ErrStr, kErrStrSize, format, args);
    va_end(args);
    return ErrStr;
}

void InitError(const char* name) {
    // A plain strdup: the memory module reports its failures through this one, so this one
    // does not allocate through it. Without memory for the name the run ends as it does
    // without memory for the reserve.
    char* copy = strdup(name);
    if (copy == nullptr)
        Error("Cannot allocate memory for error handling!", kExitOutOfMemory);
    std::free(prog_name_copy);
    prog_name_copy = copy;
    ProgName = prog_name_copy;
    ReleaseErrorReserve();
    reserve_memory = static_cast<char*>(ErrorReserveAlloc(kErrorReserveSize));
    if (reserve_memory == nullptr) {
        Error("Cannot allocate memory for error handling!", kExitOutOfMemory);
    }
    StrideMemory(reserve_memory, static_cast<long>(kErrorReserveSize));
    std::fputs("", stderr);
    std::fputs("", stdout);
}

void ReleaseErrorReserve() {
    if (reserve_memory != nullptr) {
        ErrorReserveFree(reserve_memory, kErrorReserveSize);
        reserve_memory = nullptr;
    }
}

void Error(const char* message, int status) {
    ReleaseErrorReserve();
    std::fprintf(stderr, "%s: %s\n", ProgName, message);
    std::exit(status);
}

void SysError(const char* message, int status) {
    ReleaseErrorReserve();
    std::fprintf(stderr, "%s: %s\n", ProgName, message);
    if (TmpErrno != 0) {
        // The system's description of the failed call, as perror(ProgName) writes it.
        std::fprintf(stderr, "%s: %s\n", ProgName, std::strerror(TmpErrno));
    }
    std::exit(status);
}

void Warning(const char* message) {
    std::fprintf(stderr, "%s: Warning: %s\n", ProgName, message);
}

void PrintRusage(FILE* out) {
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        TmpErrno = errno;
        SysError("Unable to get resource usage information", kExitSysError);
    }
    std::fprintf(out, "\n# -------------------------------------------------\n");
    std::fprintf(out,
                 "# User time                : %.3f s\n",
                 static_cast<double>(usage.ru_utime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec) / 1000000.0);
    std::fprintf(out,
                 "# System time              : %.3f s\n",
                 static_cast<double>(usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_stime.tv_usec) / 1000000.0);
    std::fprintf(
        out,
        "# Total time               : %.3f s\n",
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000000.0);
    std::fprintf(out, "# Maximum resident set size: %ld pages\n", usage.ru_maxrss);
}

long GetSystemPageSize() {
    long size = sysconf(_SC_PAGESIZE);
    if (size <= 0) {
        Warning("sysconf() call to get page size failed!\n");
        return -1;
    }
    return size;
}

long StrideMemory(char* block, long length) {
    if (page_size_cache == 0) {
        page_size_cache = GetSystemPageSize();
        if (page_size_cache <= 0) {
            Warning("Could not determine page size, guessing 4096!");
            page_size_cache = 4096;
        }
    }
#if defined(MADV_POPULATE_WRITE)
    // One call backs all whole pages of the block at once, which costs about half of taking a
    // page fault at each of them (the error reserve is made at every start); the writes below
    // then find their pages present. Where the call is unknown, the writes back the pages.
    auto first = reinterpret_cast<std::uintptr_t>(block);
    auto page = static_cast<std::uintptr_t>(page_size_cache);
    std::uintptr_t from = (first + page - 1) / page * page;
    std::uintptr_t to = (first + static_cast<std::uintptr_t>(length)) / page * page;
    if (length > 0 && from < to) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
#endif
    for (long offset = 0; offset < length; offset += page_size_cache) {
        block[offset] = 'S';
    }
    return page_size_cache;
}

long GetSystemPhysMemory() {
    // The figure comes from the system alone: the term tool starts no other program.
    long page_size = GetSystemPageSize();
    long pages = sysconf(_SC_PHYS_PAGES);
    if (page_size <= 0 || pages <= 0) {
        return -1;
    }
    return static_cast<long>((static_cast<long long>(page_size) * pages) / 1048576);
}

bool CheckLetterString(const char* text, const char* letters) {
    for (const char* c = text; *c != '\0'; c++) {
        if (std::strchr(letters, *c) == nullptr) {
            return false;
        }
    }
    return true;
}

void DCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s: internal check failed: %s at %s:%d\n", ProgName, condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace termtool::lib
