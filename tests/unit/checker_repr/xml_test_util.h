// Helpers of the XML and environment tests: a scratch directory, writing objects through a
// writer into text, reading objects back from text, loading a named environment fixture and
// the dump of the loaded tables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "checker/repr/vrf_reader.h"
#include "checker/repr/vrf_writer.h"
#include "tests/support/temp_dir.h"

namespace repr_test {

/// The element lines of a written file (the XML declaration dropped).
std::string Body(const std::string& fileText);

/// A scratch directory per test and the correlation tables of a bare environment (the root
/// mode only), released afterwards.
class XmlTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    /// What `write` writes through a writer of type W, without the XML declaration.
    template <class W = checker::repr::OutVRFFileObj>
    std::string Written(const std::function<void(checker::repr::OutVRFFileObj&)>& write) {
        W w;
        return WrittenBy(w, write);
    }

    /// What `write` writes through the given (closed) writer, without the declaration.
    std::string WrittenBy(checker::repr::OutVRFFileObj& w,
                          const std::function<void(checker::repr::OutVRFFileObj&)>& write);

    /// Writes the element text into a file and gives its path.
    std::string XmlFile(const std::string& elements);

protected:
    std::unique_ptr<tests::support::TempDir> m_tmp;
    int m_files = 0;
};

/// Loads the named environment fixture: written into `dir`, then the constructor environment,
/// the definientia and the identifications loaded with EnvName = dir/name.
void LoadEnvFixture(const std::string& dir, const std::string& name);

/// The loaded tables written through the analysed-article writer: the requirement values,
/// the constructors kind by kind, the three cluster lists, the numeral types, the definientia
/// and the identifications.
std::string DumpEnvironment(const std::string& dir);

/// The golden file of the name (under tests/unit/checker_repr/golden); with QOV_UPDATE_GOLDEN
/// set, `actual` is written there first.
std::string Golden(const std::string& name, const std::string& actual);

}  // namespace repr_test
