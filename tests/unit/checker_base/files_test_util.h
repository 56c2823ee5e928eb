// Scratch directories and file helpers for the tests of the streams, formats and vocabularies.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace files_test {

/// A fresh directory per test, removed afterwards; paths inside it are absolute.
class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qovfilesXXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    /// Absolute path of a file in the scratch directory.
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    /// Writes the bytes to the named file.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        std::string p = Path(name);
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p;
    }

    /// The whole content of a file ("" when it does not exist).
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// Size of the file on disk, -1 when it does not exist.
    static long FileSize(const std::string& path) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return -1;
        return static_cast<long>(st.st_size);
    }

    std::string m_dir;
};

}  // namespace files_test
