// Creation and removal of the tests' scratch directories.
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/file_text.h"

namespace tests::support {

// Lets mkdtemp turn the six X into a unique name in place and keeps the path only on success, so
// an empty m_dir tells the destructor that there is nothing to remove.
TempDir::TempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed for " << tmpl;
        return;
    }
    m_dir = tmpl;
}

TempDir::~TempDir() {
    if (!m_dir.empty()) {
        std::error_code ec;
        // With ec, a failed removal is not thrown out of the destructor.
        std::filesystem::remove_all(m_dir, ec);
    }
}

std::string TempDir::WriteFile(const std::string& name, const std::string& bytes) const {
    std::string p = Path(name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ec);
    // Unqualified, the name would find this member instead.
    support::WriteFile(p, bytes);
    return p;
}

}  // namespace tests::support
