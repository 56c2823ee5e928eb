// Input streams with a window of at least 64 look-ahead characters, and their stacking for
// included files.
#include "termtool/lib/stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "termtool/lib/errors.h"
#include "termtool/lib/file_names.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

const StreamType StreamTypeInternalString =
    "Internal (programmer-defined) string - if you see this, you encountered a bug";
const StreamType StreamTypeUserString = "Parsing a user provided string";
const StreamType StreamTypeOptionString = "Parsing a user given option argument";

namespace {

bool isStdinName(const char* name) {
    return name == nullptr || std::strcmp(name, "-") == 0;
}

void verboseFileMessage(const char* what, const char* name) {
    if (Verbose != 0) {
        std::fprintf(stderr, "%s: %s%s\n", ProgName, what, name);
        std::fflush(stderr);
    }
}

/// A directory opens for reading but cannot be read: it ends the program as a file that
/// cannot be opened, with the system's text for a directory.
void refuseDirectory(const Stream* stream) {
    struct stat st;
    if (stream->file != nullptr && fstat(::fileno(stream->file), &st) == 0 && S_ISDIR(st.st_mode)) {
        TmpErrno = EISDIR;
        SysError(ErrStrPrintf("Cannot open file %s for reading", DStrView(stream->source)),
                 kExitFileError);
    }
}

/// The window_limit of a window from `start` to `end`: 64 characters before `end`, or `start`
/// (computed without forming an address before the start).
const unsigned char* windowLimit(const unsigned char* start, const unsigned char* end) {
    return end - start > kMaxLookahead ? end - kMaxLookahead : start;
}

}  // namespace

Stream* CreateStream(StreamType type, const char* name_or_text, bool fail) {
    Stream* stream = SizeClassNew<Stream>();
    stream->source = DStrAlloc();
    stream->stream_type = type;
    stream->file = nullptr;
    stream->file_buffer = nullptr;
    if (type != StreamTypeFile) {
        // DStrSet always leaves a buffer, also for the empty text. The text is its own window,
        // up to its first zero character.
        DStrSet(stream->source, name_or_text != nullptr ? name_or_text : "");
    } else if (isStdinName(name_or_text)) {
        // Standard input is taken as it is: only named files go through InputOpen (and its
        // messages), so a verbose run reports standard input with "Opened <stdin>" alone.
        stream->file = stdin;
        DStrSet(stream->source, "<stdin>");
    } else {
        stream->file = InputOpen(name_or_text, fail);
        if (stream->file == nullptr) {
            DStrFree(stream->source);
            SizeClassDelete(stream);
            return nullptr;
        }
        DStrSet(stream->source, name_or_text);
    }
    stream->below = nullptr;
    stream->line = 1;
    stream->column = 1;
    if (type != StreamTypeFile) {
        stream->next = reinterpret_cast<const unsigned char*>(stream->source->string);
        stream->end = stream->next + std::strlen(stream->source->string);
        stream->refill_at = stream->end;
        stream->window_limit = windowLimit(stream->next, stream->end);
        stream->at_end = 1;
        return stream;
    }
    // A named file is read in blocks straight into the buffer, never through the C library's
    // buffer of `file`; room for the characters still ahead is kept in front of a block.
    // One byte more for the zero character after the window.
    stream->file_buffer =
        static_cast<unsigned char*>(MemBigAlloc(kMaxLookahead + kStreamFileBuffer + 1));
    stream->next = stream->file_buffer;
    stream->end = stream->file_buffer;
    stream->at_end = 0;
    verboseFileMessage("Opened ", DStrView(stream->source));
    refuseDirectory(stream);
    StreamRefill(stream);
    return stream;
}

void StreamRefill(Stream* stream) {
    unsigned char* buffer = stream->file_buffer;
    unsigned char* limit = buffer + kMaxLookahead + kStreamFileBuffer;
    // The characters ahead go to the front of the buffer (fewer than 64, or none at the start),
    // after them what the source gives until 64 are there.
    auto ahead = static_cast<std::size_t>(stream->end - stream->next);
    auto* end = buffer + ahead;
    if (stream->file == stdin) {
        // Standard input one character at a time, as many as the look-ahead needs: the
        // characters ahead move to the front only when the buffer is full.
        end = const_cast<unsigned char*>(stream->end);
        while (end - stream->next < kMaxLookahead) {
            if (end == limit) {
                ahead = static_cast<std::size_t>(end - stream->next);
                std::memmove(buffer, stream->next, ahead);
                stream->next = buffer;
                end = buffer + ahead;
            }
            int c = getc_unlocked(stream->file);  // single-threaded: no lock per character
            if (c == EOF) {
                if (ferror_unlocked(stream->file) != 0) {
                    StreamReadError(stream);
                }
                stream->at_end = 1;
                break;
            }
            *end++ = static_cast<unsigned char>(c);
        }
    } else {
        // One read of what the file has, at most a block, as the C library fills its own
        // buffer: a pipe or terminal gives what is there without waiting for a whole block.
        std::memmove(buffer, stream->next, ahead);
        stream->next = buffer;
        while (end - stream->next < kMaxLookahead) {
            ssize_t count;
            do {
                count = ::read(::fileno(stream->file), end, static_cast<std::size_t>(limit - end));
            } while (count < 0 && errno == EINTR);
            if (count < 0) {
                stream->end = end;
                StreamReadError(stream);
            }
            if (count == 0) {
                stream->at_end = 1;
                break;
            }
            end += count;
        }
    }
    stream->end = end;
    *end = 0;
    stream->refill_at = stream->at_end != 0 ? end : end - kMaxLookahead;
    stream->window_limit = windowLimit(buffer, end);
}

void StreamReadError(Stream* stream) {
    TmpErrno = errno;
    SysError(ErrStrPrintf("Cannot read file %s", DStrView(stream->source)), kExitFileError);
}

void DestroyStream(Stream* stream) {
    if (stream == nullptr) {
        return;
    }
    if (stream->stream_type == StreamTypeFile) {
        if (stream->file != stdin && std::fclose(stream->file) != 0) {
            TmpErrno = errno;
            ErrStrPrintf("Cannot close file %s", DStrView(stream->source));
            SysError(ErrStr, kExitFileError);
        }
        verboseFileMessage("Closing ", DStrView(stream->source));
    }
    MemBigFree(stream->file_buffer, kMaxLookahead + kStreamFileBuffer + 1);
    DStrFree(stream->source);
    SizeClassDelete(stream);
}

Stream* OpenStackedInput(Stream*& top, StreamType type, const char* name, bool fail) {
    Stream* stream = CreateStream(type, name, fail);
    if (stream != nullptr) {
        stream->below = top;
        top = stream;
    }
    return stream;
}

void CloseStackedInput(Stream*& top) {
    Stream* stream = top;
    if (stream == nullptr) {
        return;
    }
    top = stream->below;
    DestroyStream(stream);
}

}  // namespace termtool::lib
