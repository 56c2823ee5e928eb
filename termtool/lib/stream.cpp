// Input streams with a 64-character look-ahead ring, and their stacking for included files.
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

}  // namespace

Stream* CreateStream(StreamType type, const char* name_or_text, bool fail) {
    Stream* stream = SizeClassNew<Stream>();
    stream->source = DStrAlloc();
    stream->stream_type = type;
    stream->file_buffer = nullptr;
    stream->block_next = nullptr;
    stream->block_end = nullptr;
    if (type != StreamTypeFile) {
        // DStrSet always leaves a buffer, also for the empty text.
        DStrSet(stream->source, name_or_text != nullptr ? name_or_text : "");
        stream->text_pos = 0;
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
        // The stream reads the file in blocks of its own (StreamReadBlock), never through the
        // C library's buffer of `file`.
        // The block is preceded by room for the last characters of the block before it.
        auto* area = static_cast<unsigned char*>(SecureMalloc(kMaxLookahead + kStreamFileBuffer));
        std::memset(area, 0, kMaxLookahead);
        stream->file_buffer = area + kMaxLookahead;
    }
    if (type == StreamTypeFile) {
        verboseFileMessage("Opened ", DStrView(stream->source));
        refuseDirectory(stream);
    }
    stream->below = nullptr;
    stream->at_end = 0;
    stream->line = 1;
    stream->column = 1;
    stream->ring_pos = 0;
    for (int& slot : stream->ring) {
        slot = StreamReadChar(stream);
    }
    return stream;
}

int StreamReadBlock(Stream* stream) {
    // One read of what the file has, at most a block, as the C library fills its own buffer:
    // a pipe or terminal gives what is there without waiting for a whole block.
    // The last 64 characters read go in front of the new block, so that the characters of the
    // ring and those of the block lie side by side (StreamBlockWindow). They end the previous
    // block and the room in front of it, which is the same area or the previous block itself.
    if (stream->block_end != nullptr) {
        std::memmove(stream->file_buffer - kMaxLookahead, stream->block_end - kMaxLookahead,
                     kMaxLookahead);
    }
    ssize_t count;
    do {
        count = ::read(::fileno(stream->file), stream->file_buffer, kStreamFileBuffer);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        StreamReadError(stream);
    }
    if (count == 0) {
        stream->at_end = 1;
        stream->block_next = nullptr;
        stream->block_end = nullptr;
        return -1;
    }
    stream->block_next = stream->file_buffer + 1;
    stream->block_end = stream->file_buffer + count;
    return stream->file_buffer[0];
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
    if (stream->file_buffer != nullptr) {
        std::free(stream->file_buffer - kMaxLookahead);
    }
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
