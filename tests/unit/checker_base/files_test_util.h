// A scratch-directory fixture for the tests of the streams, formats and vocabularies.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace files_test {

/// A fresh directory per test, removed afterwards; paths inside it are absolute.
class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp = std::make_unique<tests::support::TempDir>("qovfiles");
        ASSERT_FALSE(m_tmp->Dir().empty());
    }

    void TearDown() override { m_tmp.reset(); }

    /// Absolute path of a file in the scratch directory.
    std::string Path(const std::string& name) const { return m_tmp->Path(name); }

    /// Writes the bytes to the named file and returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        return m_tmp->WriteFile(name, bytes);
    }

    std::unique_ptr<tests::support::TempDir> m_tmp;
};

}  // namespace files_test
