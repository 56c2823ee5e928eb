// Output files and the program-wide result stream.
#include "termtool/lib/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

FILE* GlobalOut = stdout;

FILE* OutOpen(const char* name) {
    FILE* out;
    if (name == nullptr || std::strcmp(name, "-") == 0) {
        if (Verbose != 0) {
            std::fprintf(stderr, "%s: %s", ProgName, "Output is going to <stdout>\n");
            std::fflush(stderr);
        }
        out = stdout;
    } else {
        if (Verbose != 0) {
            std::fprintf(stderr, "%s: %s%s\n", ProgName, "Output file is ", name);
            std::fflush(stderr);
        }
        out = std::fopen(name, "w");
        if (out == nullptr) {
            TmpErrno = errno;
            ErrStrPrintf("Cannot open file %s", name);
            SysError(ErrStr, kExitFileError);
        }
    }
    std::clearerr(out);
    return out;
}

void OutClose(FILE* out) {
    std::fflush(out);
    if (std::ferror(out) != 0) {
        Error(
            "Output stream to be closed reports error (probably broken pipe, file system full "
            "or quota exceeded)",
            kExitFileError);
    }
    if (Verbose != 0) {
        std::fprintf(stderr, "%s: %s", ProgName, "Closing output\n");
        std::fflush(stderr);
    }
    if (out != stdout && std::fclose(out) != 0) {
        TmpErrno = errno;
        SysError("Error while closing file", kExitFileError);
    }
}

namespace {

constexpr std::size_t kOutBufferStart = 256 * 1024;

}  // namespace

OutBuffer::OutBuffer()
    : m_data(static_cast<char*>(MemBigAlloc(kOutBufferStart))), m_capacity(kOutBufferStart) {}

OutBuffer::~OutBuffer() {
    MemBigFree(m_data, m_capacity);
}

void OutBuffer::writeTo(std::FILE* out) {
    // The block goes to the file descriptor with one write call: through fwrite, a block
    // that is not a multiple of the stream's buffer size costs a second call for its tail.
    // Whatever the stream still holds goes first. A failed call hands the rest to fwrite,
    // which fails as well and leaves its error in the stream's error indicator, as before.
    const char* from = m_data;
    std::size_t left = m_size;
    int fd = std::fflush(out) == 0 ? fileno(out) : -1;
    while (left > 0 && fd >= 0) {
        ssize_t written = ::write(fd, from, left);
        if (written > 0) {
            from += written;
            left -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (left > 0) {
        std::fwrite(from, 1, left, out);
    }
    m_size = 0;
}

void OutBuffer::grow(std::size_t n) {
    std::size_t capacity = m_capacity;
    while (capacity - m_size < n) {
        capacity *= 2;
    }
    m_data = static_cast<char*>(MemBigRealloc(m_data, m_capacity, capacity));
    m_capacity = capacity;
}

void PrintDashedStatuses(FILE* out, const char* first, const char* second, const char* fallback) {
    if (first != nullptr && second != nullptr) {
        std::fprintf(out, "%s-%s", first, second);
    } else if (first == nullptr && second != nullptr) {
        std::fputs(second, out);
    } else if (first != nullptr) {
        std::fputs(first, out);
    } else if (fallback != nullptr) {
        std::fputs(fallback, out);
    }
}

}  // namespace termtool::lib
