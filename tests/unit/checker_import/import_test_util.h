// The import tests' state: a library tree in a temporary directory holding the fixture
// library, an article name there (its ".log" is the import log), the representation's tables
// and the import state set up empty, and a child-process runner for the fatal paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace import_test {

/// The keys (the x of each item) of a numbered set or function, in order.
template <class Items>
std::vector<int32_t> ItemKeys(const Items& s) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < s.count; ++i)
        v.push_back(s.items[i].x);
    return v;
}

/// What a child run left: its exit code, its ".err" lines and its import log.
struct ChildResult {
    int exitCode = -1;
    std::string errLines;
    std::string log;
};

/// Each test starts from an empty import state over the fixture library, with the log open.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The import log written so far.
    std::string Log() const;
    /// The library path of a fixture article's constructors file.
    std::string DcoPath(const std::string& lowerName) const;

    /// A path in the temporary directory.
    std::string Path(const std::string& name) const { return m_dir.Path(name); }

    /// Runs the action in a child process in a fresh directory, with the errors file "abc.err"
    /// and the import log "abc.log" there, the current position set to (5, 7).
    static ChildResult RunInChild(const std::function<void()>& action);

    tests::support::TempDir m_dir{"qovimport"};
};

}  // namespace import_test
