// Whole-file reading and writing for tests, and capture of what a printer writes to a FILE*, so
// that a test can compare the exact bytes a piece of code produced.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace tests::support {

/// The whole content of the file at `path`; "" when it cannot be read.
std::string ReadFile(const std::string& path);

/// The whole content of the file at `path`; nullopt when it cannot be opened.
std::optional<std::string> ReadFileIfPresent(const std::string& path);

/// Replaces the file at `path` by `bytes`; a failure is a test failure.
void WriteFile(const std::string& path, const std::string& bytes);

/// Size of the file on disk, -1 when it does not exist.
long FileSize(const std::string& path);

/// The text that `print` writes to the stream it is given.
std::string CaptureText(const std::function<void(FILE*)>& print);

/// A temporary stream for printers that a test calls several times; Take() hands over what was
/// written since the last Take().
class CapturedFile {
public:
    CapturedFile();
    ~CapturedFile();

    CapturedFile(const CapturedFile&) = delete;
    CapturedFile& operator=(const CapturedFile&) = delete;

    /// The stream to print to (owned by this object).
    FILE* file() { return m_file; }

    /// Everything written so far; the stream is emptied.
    std::string take();

private:
    FILE* m_file;
};

}  // namespace tests::support
