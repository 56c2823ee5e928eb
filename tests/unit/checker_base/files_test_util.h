// A scratch-directory fixture for the tests of the streams, formats and vocabularies, with the
// check of a fatal end (exit code and errors-file line) in a child process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "tests/support/file_text.h"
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

    /// Runs `body` in a child process (EXPECT_EXIT) with the run's exit handling and the errors
    /// file "fatal.err" in the scratch directory; expects the exit code and the single
    /// errors-file line "1 1 <errNr>".
    template <class Body>
    void ExpectFatal(Body body, int exitCode, const std::string& errNr) {
        std::string errBase = Path("fatal");
        EXPECT_EXIT(
            {
                checker::base::InstallTestRunContext(errBase);
                body();
                std::exit(0);
            },
            ::testing::ExitedWithCode(exitCode),
            "");
        EXPECT_EQ(tests::support::ReadFile(errBase + ".err"), "1 1 " + errNr + "\n");
    }

    template <class Body>
    void ExpectFatal(Body body, int exitCode, int errNr) {
        ExpectFatal(body, exitCode, std::to_string(errNr));
    }

    std::unique_ptr<tests::support::TempDir> m_tmp;
};

}  // namespace files_test
