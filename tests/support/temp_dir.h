// A scratch directory for one test: created fresh below the system's temporary folder and removed
// with everything in it when the object goes, so that tests never see each other's files.
#pragma once

#include <string>

namespace tests::support {

/// A fresh directory, removed with its content by the destructor. Creation failure is a test
/// failure (gtest ADD_FAILURE) and leaves Dir() empty.
class TempDir {
public:
    /// Creates "<tmp>/<prefix>XXXXXX".
    explicit TempDir(const std::string& prefix = "qovtest");
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory itself (absolute, without a final "/").
    const std::string& Dir() const { return m_dir; }

    /// Absolute path of `name` inside the directory.
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    /// Writes `bytes` to `name` (creating the directories on its way) and returns its absolute
    /// path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

private:
    std::string m_dir;
};

}  // namespace tests::support
