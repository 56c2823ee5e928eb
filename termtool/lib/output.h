// Output files of the term tool and the program-wide result stream GlobalOut.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace termtool::lib {

/// Where all results are written; standard output unless the program replaces it.
extern FILE* GlobalOut;

/// Opens `name` for writing (null or "-": standard output); ends with status 4 when the file
/// cannot be created. The stream's error indicator is cleared.
FILE* OutOpen(const char* name);

/// Flushes and, unless it is standard output, closes `out`; status 4 when the stream reports
/// an error or the close fails.
void OutClose(FILE* out);

/// Output text gathered in memory and handed to a stream with one fwrite per block, for writers
/// that produce many small pieces (the term tool's facts): a piece costs a copy, not a library
/// call. The buffer grows as needed (MemBigRealloc: out of memory ends with status 1), so a
/// piece of any length fits; what is gathered reaches a stream only through `writeTo` and
/// `spill`. A buffer may be given a sink: the stream that a writer producing one long text
/// spills to on the way (see `spill`), so that the memory it holds stays bounded.
class OutBuffer {
public:
    /// Starts with 256 KB of storage, so that data() is never null and the facts of most files
    /// never grow it.
    OutBuffer();
    OutBuffer(const OutBuffer&) = delete;
    OutBuffer& operator=(const OutBuffer&) = delete;
    ~OutBuffer();

    /// Makes the storage hold at least `capacity` bytes, so that a buffer whose use is known
    /// does not grow to it step by step (each step may copy what is gathered into fresh memory).
    void reserve(std::size_t capacity) {
        if (capacity > m_capacity) {
            grow(capacity - m_size);
        }
    }

    /// Number of bytes gathered.
    std::size_t size() const { return m_size; }

    /// The gathered bytes (not zero-terminated); valid until the buffer next grows.
    const char* data() const { return m_data; }

    /// Makes room for `n` more bytes and returns where they go; the caller writes at most `n`
    /// bytes there and then calls `setEnd` with the end of what it wrote. The pointer is valid
    /// until the next call that may grow the buffer.
    char* room(std::size_t n) {
        if (m_capacity - m_size < n) {
            grow(n);
        }
        return m_data + m_size;
    }

    /// Ends the gathered text at `end`, a pointer into the room last returned by `room`.
    void setEnd(const char* end) { m_size = static_cast<std::size_t>(end - m_data); }

    void append(const char* text, std::size_t n) {
        std::memcpy(room(n), text, n);
        m_size += n;
    }

    /// Appends the zero-terminated `text` without measuring it first: its characters are
    /// copied into the room there is, and the buffer grows only when the text runs past it.
    void appendCString(const char* text) {
        char* to = m_data + m_size;
        char* end = m_data + m_capacity;
        for (; *text != '\0'; ++text) {
            if (to == end) {
                setEnd(to);
                grow(1);
                to = m_data + m_size;
                end = m_data + m_capacity;
            }
            *to++ = *text;
        }
        setEnd(to);
    }

    /// Writes the gathered bytes to `out` (one fwrite) and empties the buffer. A failed write
    /// stays in the stream's error indicator, where OutClose finds it.
    void writeTo(std::FILE* out);

    /// The stream the gathered text goes to when a writer spills it; null (the default) when
    /// the owner writes the buffer itself and nothing may be spilled.
    void setSink(std::FILE* sink) { m_sink = sink; }

    bool hasSink() const { return m_sink != nullptr; }

    /// Writes the gathered bytes to the sink and empties the buffer, when there is a sink and
    /// the buffer holds at least `limit` bytes. Returns whether it did. Pointers into the
    /// gathered text (data(), room()) are then stale.
    bool spill(std::size_t limit) {
        if (m_sink == nullptr || m_size < limit) {
            return false;
        }
        writeTo(m_sink);
        return true;
    }

private:
    /// Grows the storage so that at least `n` more bytes fit.
    void grow(std::size_t n);

    char* m_data;
    std::size_t m_size = 0;      ///< bytes gathered, at most m_capacity
    std::size_t m_capacity = 0;  ///< bytes of storage behind m_data
    std::FILE* m_sink = nullptr;  ///< where `spill` writes; null: never spilled
};

/// Writes "first-second", or the one that is given, or `fallback` when both are null.
void PrintDashedStatuses(FILE* out, const char* first, const char* second, const char* fallback);

}  // namespace termtool::lib
