// Stream: one input source of the scanner (a file, standard input or a text in memory) with a
// ring of 64 look-ahead characters, line and column of the current character, and the stacking
// of streams for included files. A named file is read in 64 KB blocks that the stream takes
// characters from by a pointer of its own; standard input goes through the C library's buffered
// stream. No character costs a system call.
#pragma once

#include <cstdio>

#include "termtool/lib/dstr.h"

namespace termtool::lib {

/// Type of a stream: null for a file (or standard input); otherwise the stream reads a text in
/// memory and the type text describes the source in error messages.
using StreamType = const char*;

inline constexpr StreamType StreamTypeFile = nullptr;
extern const StreamType StreamTypeInternalString;
extern const StreamType StreamTypeUserString;
extern const StreamType StreamTypeOptionString;

/// Number of characters in the look-ahead ring.
inline constexpr int kMaxLookahead = 64;

/// Size of the blocks in which a named input file is read. The stream takes the characters of
/// a block by a pointer of its own (each block is one read of the file's descriptor straight
/// into it); standard input, which other readers may share, goes through the C library's
/// buffer one character at a time.
inline constexpr std::size_t kStreamFileBuffer = 64 * 1024;

/// One input source. Invariant: ring[ring_pos] is the current character and the 63 following
/// ring positions hold the next characters (-1 after the end); line/column are the current
/// character's.
struct Stream {
    Stream* below;               ///< the stream below on the scanner's stack (the including file)
    DStr* source;                ///< file: the name ("<stdin>"); text stream: the text
    StreamType stream_type;      ///< StreamTypeFile or a text stream type
    long text_pos;               ///< text stream: index of the next character of source to read
    FILE* file;                  ///< file stream: the open file (stdin included)
    unsigned char* file_buffer;  ///< named file: the block the file is read into, else null;
                                 ///< the 64 bytes before it hold the last 64 characters read
                                 ///< before the block (see StreamBlockWindow)
    int at_end;                  ///< 1 once the end of the source was met
    long line;                   ///< from 1
    long column;                 ///< from 1
    int ring[kMaxLookahead];
    int ring_pos;
    /// Named file: the characters of the last block read into file_buffer that were not yet
    /// taken (block_next == block_end when there are none); null for other streams.
    const unsigned char* block_next;
    const unsigned char* block_end;
};

/// Opens a stream. Text types read `name_or_text`; StreamTypeFile opens the named file with
/// InputOpen(name, fail), or takes standard input for null or "-". Returns null only when the
/// file cannot be opened and `fail` is false.
Stream* CreateStream(StreamType type, const char* name_or_text, bool fail);

/// Closes the file (unless standard input) and releases the stream. Null is ignored.
void DestroyStream(Stream* stream);

/// Reads the next block of a named file into its file_buffer and returns its first character,
/// or -1 (and at_end := 1) at the end of the file. A failing read ends the program with status
/// 4 (StreamReadError), so a file that cannot be read is never taken as shorter than it is.
int StreamReadBlock(Stream* stream);

/// Ends the program after a failing read of the stream's file: the system's error number
/// (`errno`, still that of the failing read) is kept in TmpErrno and SysError reports
/// "Cannot read file %s" with the stream's name, status 4.
[[noreturn]] void StreamReadError(Stream* stream);

/// The next character of the source, or -1 once its end was met (then it is not read again).
/// Used by StreamNextChar to refill the ring.
inline int StreamReadChar(Stream* stream) {
    if (stream->block_next != stream->block_end) {
        return *stream->block_next++;
    }
    if (stream->at_end != 0) {
        return -1;
    }
    if (stream->file_buffer != nullptr) {
        return StreamReadBlock(stream);
    }
    int c;
    if (stream->stream_type == StreamTypeFile) {
        c = getc_unlocked(stream->file);  // single-threaded: no lock per character
        if (c == EOF) {
            if (ferror_unlocked(stream->file) != 0) {
                StreamReadError(stream);
            }
            stream->at_end = 1;
            return -1;
        }
    } else {
        c = static_cast<unsigned char>(stream->source->string[stream->text_pos]);
        if (c == 0) {
            stream->at_end = 1;
            return -1;
        }
        stream->text_pos++;
    }
    return c;
}

/// Advances by one character and returns the new current character (-1 at the end).
/// Inline: the scanner calls it for every input character.
inline int StreamNextChar(Stream* stream) {
    static_assert((kMaxLookahead & (kMaxLookahead - 1)) == 0, "the ring wraps with a mask");
    if (stream->ring[stream->ring_pos] == '\n') {
        stream->line++;
        stream->column = 1;
    } else {
        stream->column++;
    }
    int vacated = stream->ring_pos;
    stream->ring_pos = (stream->ring_pos + 1) & (kMaxLookahead - 1);
    stream->ring[vacated] = StreamReadChar(stream);
    return stream->ring[stream->ring_pos];
}

/// StreamNextChar for a current character that is known not to be a line feed (a character of
/// an identifier, a number, an operator or a string): the column grows and the line stays, so
/// the test of the character left is saved.
inline int StreamNextCharSameLine(Stream* stream) {
    stream->column++;
    int vacated = stream->ring_pos;
    stream->ring_pos = (vacated + 1) & (kMaxLookahead - 1);
    stream->ring[vacated] = StreamReadChar(stream);
    return stream->ring[stream->ring_pos];
}

/// Advances over the run of characters from the current one on that `take` accepts and
/// returns the first one it refuses (the new current character). `take(c)` is called for each
/// character in order, says whether it belongs to the run and may keep it. The run must hold
/// no line feed and `take` must refuse -1. The same as one StreamNextChar per character taken,
/// with the ring position and the column kept in registers on the way and stored once: the
/// scanner reads identifiers, numbers and strings this way.
template <typename Take>
inline int StreamTakeRun(Stream* stream, Take take) {
    int pos = stream->ring_pos;
    long taken = 0;
    const unsigned char* next = stream->block_next;
    int c;
    while (take(c = stream->ring[pos])) {
        // The vacated position receives the next character of the source: from the current
        // block through the local pointer, otherwise through StreamReadChar.
        int fresh;
        if (next != stream->block_end) {
            fresh = *next++;
        } else {
            stream->block_next = next;
            fresh = StreamReadChar(stream);
            next = stream->block_next;
        }
        stream->ring[pos] = fresh;
        pos = (pos + 1) & (kMaxLookahead - 1);
        taken++;
    }
    stream->block_next = next;
    stream->ring_pos = pos;
    stream->column += taken;
    return c;
}

/// The characters from the current one on as they lie in a named file's blocks, when the
/// stream can give them so: the current character is at the returned address, and `*limit` is
/// set so that every address from there to `*limit` (exclusive) holds the following
/// characters of the file, none of them past what the ring has been given plus the rest of
/// the current block. Null (and `*limit` untouched) for standard input, a text stream, at the
/// end of the file and before a file has given 64 characters. The block is kept behind the
/// ring this way because StreamReadBlock keeps the last 64 characters read in front of each
/// new block.
inline const unsigned char* StreamBlockWindow(const Stream* stream, const unsigned char** limit) {
    // block_end - block_next is the number of characters of the block not yet in the ring;
    // both are null for the streams without blocks and at the end.
    if (stream->block_end == stream->block_next) {
        return nullptr;
    }
    *limit = stream->block_end - kMaxLookahead;
    return stream->block_next - kMaxLookahead;
}

/// Advances by `count` characters of one line that lie in the window of StreamBlockWindow
/// (current + count < limit): the same as `count` calls of StreamNextCharSameLine, with the
/// ring refilled straight from the block.
inline void StreamSkipInBlock(Stream* stream, long count) {
    int pos = stream->ring_pos;
    const unsigned char* next = stream->block_next;
    for (long i = 0; i < count; i++) {
        stream->ring[pos] = next[i];
        pos = (pos + 1) & (kMaxLookahead - 1);
    }
    stream->block_next = next + count;
    stream->ring_pos = pos;
    stream->column += count;
}

/// The current character (-1 at the end).
inline int StreamCurrChar(const Stream* stream) {
    return stream->ring[stream->ring_pos];
}

/// The character `k` positions ahead (0 <= k < 64; 0 is the current one).
inline int StreamLookChar(const Stream* stream, int k) {
    return stream->ring[(stream->ring_pos + k) & (kMaxLookahead - 1)];
}

inline long StreamCurrLine(const Stream* stream) {
    return stream->line;
}

inline long StreamCurrColumn(const Stream* stream) {
    return stream->column;
}

/// The file name or the text of the stream.
inline const char* StreamName(const Stream* stream) {
    return DStrView(stream->source);
}

/// CreateStream, and on success push the new stream onto the stack whose top is `top`
/// (the new stream's below := top; it becomes the top). Null when it cannot be opened.
Stream* OpenStackedInput(Stream*& top, StreamType type, const char* name, bool fail);

/// Pops the top stream of the stack and destroys it.
void CloseStackedInput(Stream*& top);

}  // namespace termtool::lib
