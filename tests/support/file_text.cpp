// Whole-file reading and writing and FILE* capture for the tests.
#include "tests/support/file_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tests::support {

// Moves whole files and printed text to and from strings as exact bytes, with files opened in
// binary mode. Readers give absence as a value (nullopt, "" or -1), while a failed write or stream
// becomes a gtest failure and the test goes on. CapturedFile reuses one temporary stream between
// takes.
std::optional<std::string> ReadFileIfPresent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string ReadFile(const std::string& path) {
    return ReadFileIfPresent(path).value_or("");
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Closing flushes the buffer, so that a late write error still shows in the state tested next.
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
    }
}

long FileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return -1;
    }
    return static_cast<long>(st.st_size);
}

std::string CaptureText(const std::function<void(FILE*)>& print) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = ::open_memstream(&buffer, &size);
    if (out == nullptr) {
        ADD_FAILURE() << "open_memstream failed";
        return "";
    }
    print(out);
    std::fclose(out);
    // Read after fclose, which brings buffer and size up to date; the explicit size keeps embedded
    // zero bytes.
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

CapturedFile::CapturedFile() : m_file(std::tmpfile()) {
    if (m_file == nullptr) {
        ADD_FAILURE() << "tmpfile failed";
    }
}

CapturedFile::~CapturedFile() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

std::string CapturedFile::take() {
    std::fflush(m_file);
    // The write position serves as the length, 5 after "first", so a printer must not seek
    // backwards.
    long size = std::ftell(m_file);
    std::string text(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    std::rewind(m_file);
    std::size_t got = std::fread(text.data(), 1, text.size(), m_file);
    text.resize(got);
    std::rewind(m_file);
    // The rewind before it lets the next write start at offset 0 instead of leaving a gap.
    if (::ftruncate(::fileno(m_file), 0) != 0) {
        ADD_FAILURE() << "ftruncate failed";
    }
    return text;
}

}  // namespace tests::support
