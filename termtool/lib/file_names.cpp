// Start-up and shut-down of the I/O layer, input files, whole-file operations and file names.
#include "termtool/lib/file_names.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"

namespace termtool::lib {

// Sets up the output stream and the TPTP directory, and opens, copies, closes and removes files by
// name. InitIO fills TPTP_dir and ExitIO releases it. The whole-file copies chain InputOpen,
// copyAll and InputClose, so the name "-" reads standard input there too. A failed open, close or
// removal saves errno in TmpErrno and goes to SysError, except an open called without `fail`.
char* TPTP_dir = nullptr;

namespace {

bool isStdinName(const char* name) {
    // The null test comes first because strcmp must not be given a null pointer.
    return name == nullptr || std::strcmp(name, "-") == 0;
}

void verboseMessage(const char* what, const char* name) {
    std::fprintf(stderr, "%s: %s%s\n", ProgName, what, name);
    std::fflush(stderr);
}

void copyAll(FILE* in, FILE* out) {
    char buffer[8192];
    std::size_t n;
    // Only the n bytes just read are written, so zero bytes pass through and a short last block is
    // right: 20000 bytes go as 8192, 8192 and 3616.
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        std::fwrite(buffer, 1, n, out);
    }
}

}  // namespace

void InitIO(const char* program_name) {
    GlobalOut = stdout;
    InitError(program_name);
    const char* tptp = std::getenv("TPTP");
    if (tptp != nullptr) {
        // Releasing the old text first lets a repeated call replace the directory without a leak.
        std::free(TPTP_dir);
        std::size_t length = std::strlen(tptp);
        bool add_slash = length > 0 && tptp[length - 1] != '/';
        // Two spare bytes hold the possible slash and the terminator: a 9-character path without a
        // final slash takes 11 bytes, with '/' at index 9 and the terminator at 10.
        TPTP_dir = static_cast<char*>(SecureMalloc(length + 2));
        std::memcpy(TPTP_dir, tptp, length);
        if (add_slash) {
            TPTP_dir[length++] = '/';
        }
        TPTP_dir[length] = '\0';
    }
}

void ExitIO() {
    std::free(TPTP_dir);
    TPTP_dir = nullptr;
}

FILE* InputOpen(const char* name, bool fail) {
    if (isStdinName(name)) {
        if (Verbose != 0) {
            std::fprintf(stderr, "%s: %s", ProgName, "Input is coming from <stdin>\n");
            std::fflush(stderr);
        }
        return stdin;
    }
    if (Verbose > 1) {
        verboseMessage("Trying file ", name);
    }
    FILE* in = std::fopen(name, "r");
    if (in == nullptr) {
        if (fail) {
            // errno is saved before the message is formatted, since library calls in between may
            // change it.
            TmpErrno = errno;
            ErrStrPrintf("Cannot open file %s for reading", name);
            SysError(ErrStr, kExitFileError);
        }
        return nullptr;
    }
    if (fail && Verbose != 0) {
        verboseMessage("Input file is ", name);
    }
    return in;
}

void FileOpenErrorPrint(const char* name) {
    // Relies on errno still holding the error of the caller's failed open, so call it directly
    // after that failure.
    TmpErrno = errno;
    ErrStrPrintf("Cannot open file %s for reading", name);
    SysError(ErrStr, kExitFileError);
}

void InputClose(FILE* in) {
    if (Verbose != 0) {
        std::fprintf(stderr, "%s: %s", ProgName, "Closing input\n");
        std::fflush(stderr);
    }
    // Standard input is never passed to fclose, so it can be named again later.
    if (in != stdin && std::fclose(in) != 0) {
        TmpErrno = errno;
        SysError("Error while closing file", kExitFileError);
    }
}

long ConcatFiles(const char* target, const char* const* sources) {
    FILE* out = OutOpen(target);
    long count = 0;
    // A null pointer ends the list, so standard input has to be written as "-" here.
    for (; sources[count] != nullptr; count++) {
        FILE* in = InputOpen(sources[count], true);
        copyAll(in, out);
        InputClose(in);
    }
    OutClose(out);
    return count;
}

long CopyFile(const char* target, const char* source) {
    // A null `source` makes the list empty: the target is still opened and closed, and the result
    // is 0.
    const char* sources[] = {source, nullptr};
    return ConcatFiles(target, sources);
}

long FileRemove(const char* name) {
    if (Verbose != 0) {
        verboseMessage("Removing ", name);
    }
    if (std::remove(name) != 0) {
        TmpErrno = errno;
        ErrStrPrintf("Cannot remove file %s", name);
        SysError(ErrStr, kExitFileError);
    }
    return 0;
}

void FilePrint(FILE* out, const char* name) {
    FILE* in = InputOpen(name, true);
    copyAll(in, out);
    InputClose(in);
}

char* FileNameDirName(const char* name) {
    // The distance from the start to the base name is the directory's length: "a/b/c.p" gives 4,
    // hence "a/b/".
    const char* base = FileFindBaseName(name);
    return SecureStrndup(name, static_cast<std::size_t>(base - name));
}

const char* FileFindBaseName(const char* name) {
    const char* slash = std::strrchr(name, '/');
    // A name ending in "/" gives a pointer to its terminator, that is an empty base name.
    return slash != nullptr ? slash + 1 : name;
}

char* FileNameBaseName(const char* name) {
    return SecureStrdup(FileFindBaseName(name));
}

}  // namespace termtool::lib
