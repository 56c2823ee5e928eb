// Stream: one input source of the scanner (a file, standard input or a text in memory) with a
// look-ahead of 64 characters, line and column of the current character, and the stacking of
// streams for included files. The characters are taken from a window over the source: a text
// in memory is its own window; a named file is read into a buffer in blocks of 64 KB, standard
// input through the C library's buffered stream one character at a time. No character costs a
// system call.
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

/// Number of characters the stream looks ahead (the current one included).
inline constexpr int kMaxLookahead = 64;

/// Size of the blocks in which a named input file is read. Each block is one read of the
/// file's descriptor straight into the stream's buffer; standard input, which other readers
/// may share, goes through the C library's buffer one character at a time.
inline constexpr std::size_t kStreamFileBuffer = 64 * 1024;

/// One input source. Invariant: `next` is the current character and the window from it to
/// `end` holds the following characters of the source, at least 63 of them unless the source
/// has given all it has (`at_end`) or the scanner has left `next` past `refill_at`; a position
/// at or past `end` reads as -1. `*end` is a zero character (for a text, its terminator): a
/// loop over a run of characters of a class without the zero character stops at the end of
/// the window with no test of the end of its own.
/// line/column are the current character's.
struct Stream {
    Stream* below;               ///< the stream below on the scanner's stack (the including file)
    DStr* source;                ///< file: the name ("<stdin>"); text stream: the text
    StreamType stream_type;      ///< StreamTypeFile or a text stream type
    FILE* file;                  ///< file stream: the open file (stdin included)
    unsigned char* file_buffer;  ///< file stream: the buffer of the window, else null
    int at_end;                  ///< 1 once the source has no more characters to give
    long line;                   ///< from 1
    long column;                 ///< from 1
    const unsigned char* next;   ///< the current character (== end after the last one)
    const unsigned char* end;    ///< end of the characters read
    /// The window is topped up once `next` passes this point: 64 characters before `end`, or
    /// `end` itself at the end of the source (`next` never passes it then). The scanner's
    /// direct path may leave `next` past it (at `end` at most) after operators of one
    /// character, and tops the window up before it reads further than the character after.
    const unsigned char* refill_at;
    /// 64 characters before `end`, or the start of the window when it holds fewer: a
    /// position before it has more than 64 characters of the window after it. Kept with
    /// `end`, so that the scanner's test of the room after a token is one comparison.
    const unsigned char* window_limit;
};

/// Opens a stream. Text types read `name_or_text`; StreamTypeFile opens the named file with
/// InputOpen(name, fail), or takes standard input for null or "-". Returns null only when the
/// file cannot be opened and `fail` is false.
Stream* CreateStream(StreamType type, const char* name_or_text, bool fail);

/// Closes the file (unless standard input) and releases the stream. Null is ignored.
void DestroyStream(Stream* stream);

/// Tops the window up after `next` passed `refill_at`: reads more of the source until the
/// window holds 64 characters from `next` on or the source has no more. A failing read ends
/// the program with status 4 (StreamReadError), so a file that cannot be read is never taken as
/// shorter than it is.
void StreamRefill(Stream* stream);

/// Ends the program after a failing read of the stream's file: the system's error number
/// (`errno`, still that of the failing read) is kept in TmpErrno and SysError reports
/// "Cannot read file %s" with the stream's name, status 4.
[[noreturn]] void StreamReadError(Stream* stream);

/// Moves past the current character (none to move past at the end) and tops the window up
/// when needed.
inline void StreamStep(Stream* stream) {
    if (stream->next != stream->end) {
        stream->next++;
        if (stream->next > stream->refill_at) {
            StreamRefill(stream);
        }
    }
}

/// The current character (-1 at the end).
inline int StreamCurrChar(const Stream* stream) {
    return stream->next != stream->end ? *stream->next : -1;
}

/// The character `k` positions ahead (0 <= k < 64; 0 is the current one).
inline int StreamLookChar(const Stream* stream, int k) {
    return k < stream->end - stream->next ? stream->next[k] : -1;
}

/// Advances by one character and returns the new current character (-1 at the end).
/// Inline: the scanner calls it for every input character.
inline int StreamNextChar(Stream* stream) {
    if (StreamCurrChar(stream) == '\n') {
        stream->line++;
        stream->column = 1;
    } else {
        stream->column++;
    }
    StreamStep(stream);
    return StreamCurrChar(stream);
}

/// StreamNextChar for a current character that is known not to be a line feed (a character of
/// an identifier, a number, an operator or a string): the column grows and the line stays, so
/// the test of the character left is saved.
inline int StreamNextCharSameLine(Stream* stream) {
    stream->column++;
    StreamStep(stream);
    return StreamCurrChar(stream);
}

/// Advances over the run of characters from the current one on that `take` accepts and
/// returns the first one it refuses (the new current character). `take(c)` is called for each
/// character in order, says whether it belongs to the run and may keep it. The run must hold
/// no line feed and `take` must refuse -1. The same as one StreamNextChar per character taken,
/// with the window position kept in a register on the way and the column stored once: the
/// scanner reads identifiers, numbers and strings this way.
template <typename Take>
inline int StreamTakeRun(Stream* stream, Take take) {
    long taken = 0;
    const unsigned char* next = stream->next;
    int c;
    while (take(c = next != stream->end ? *next : -1)) {
        next++;
        taken++;
        if (next > stream->refill_at) {
            stream->next = next;
            StreamRefill(stream);
            next = stream->next;
        }
    }
    stream->next = next;
    stream->column += taken;
    return c;
}

/// The characters from the current one on as they lie in the stream's window, when there are
/// more than 64 of them: the current character is at the returned address, and `*limit` is set
/// so that every address from there to `*limit` (exclusive) holds the following characters of
/// the source, and the 64 addresses from `*limit` on hold characters too. Null (and `*limit`
/// untouched) when the window holds 64 characters or fewer.
inline const unsigned char* StreamBlockWindow(const Stream* stream, const unsigned char** limit) {
    if (stream->next >= stream->window_limit) {
        return nullptr;
    }
    *limit = stream->window_limit;
    return stream->next;
}

/// Advances by `count` characters of one line that lie in the window of StreamBlockWindow
/// (current + count < limit): the same as `count` calls of StreamNextCharSameLine.
inline void StreamSkipInBlock(Stream* stream, long count) {
    stream->next += count;
    stream->column += count;
    if (stream->next > stream->refill_at) {
        StreamRefill(stream);
    }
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
