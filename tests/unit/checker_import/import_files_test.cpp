// The ".cho" and ".sgl" files and the import log.
#include "checker/import/import_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/import/imp_table.h"
#include "checker/import/import_log.h"
#include "checker/repr/library_writers.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_import/import_test_util.h"

namespace {

namespace base = checker::base;
namespace repr = checker::repr;
using namespace checker::import;

// Copies one kind's map into a plain vector so that a whole map can be compared at once. Index 0
// is included, so even a map with no numbers read into it yields {0}.
std::vector<int32_t> MapOf(base::ConstructorsKind k) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < repr::ConstrRenumber[k].count; ++i)
        v.push_back(repr::ConstrRenumber[k].Value(i));
    return v;
}

class ImportFiles : public import_test::ImportTest {};

// A section is a count, that many map values and a total. "L2 5 6 9" therefore gives values 5 and
// 6 at indexes 1 and 2 and the total 9, while "M0 7" has no values, only the total 7.
TEST_F(ImportFiles, ChoSectionsGiveMapsAndTotals) {
    // Sections in kind order, one per line, the count symbol's letter first.
    std::string cho = "M0 7\nL2 5 6 9\nV0 0\nR0 0\nK0 0\nU0 0\nG0 0\n";
    tests::support::WriteFile(base::EnvName + ".cho", cho);
    ReadChoFile();
    EXPECT_EQ(MapOf(base::coMode), (std::vector<int32_t>{0}));
    EXPECT_EQ(ConstrTotals[base::coMode], 7);
    EXPECT_EQ(MapOf(base::coStructMode), (std::vector<int32_t>{0, 5, 6}));
    EXPECT_EQ(ConstrTotals[base::coStructMode], 9);
    EXPECT_EQ(ConstrTotals[base::coAggregate], 0);
}

TEST_F(ImportFiles, AChoMapGrowsBeyondTheKindsCapacity) {
    std::string cho = "M250";
    // The values run from 2 to 251, each one more than its index, so a shifted or truncated map
    // would show at index 250.
    for (int i = 1; i <= 250; ++i)
        cho += " " + std::to_string(i + 1);
    cho += " 250\nL0 0\nV0 0\nR0 0\nK0 0\nU0 0\nG0 0\n";
    tests::support::WriteFile(base::EnvName + ".cho", cho);
    ReadChoFile();
    // 250 values read plus the entry at index 0.
    ASSERT_EQ(repr::ConstrRenumber[base::coMode].count, 251);
    EXPECT_EQ(repr::ConstrRenumber[base::coMode].Value(250), 251);
    // The total is the number in the file, not the largest value, which is 251 here.
    EXPECT_EQ(ConstrTotals[base::coMode], 250);
}

TEST_F(ImportFiles, SglNamesAreWholeLines) {
    // The first line is the number of names; the space in "ART ONE" must not split it.
    tests::support::WriteFile(base::EnvName + ".sgl", "2\nART ONE\nARTB\n");
    ReadSglFile();
    ASSERT_EQ(SglList->count, 2);
    EXPECT_EQ(static_cast<base::MStrObj*>(SglList->At(0))->str, "ART ONE");
    EXPECT_EQ(static_cast<base::MStrObj*>(SglList->At(1))->str, "ARTB");
}

TEST_F(ImportFiles, OpeningTheLogAgainEmptiesIt) {
    // SetUp has already opened the log, and the text is read back before any close.
    WriteLogLine("  <something");
    EXPECT_EQ(Log(), "  <something\n");
    OpenLogFile();
    EXPECT_EQ(Log(), "");
    CloseLogFile();
    EXPECT_FALSE(LogOpen);
    WriteLogLine("lost");  // a closed log receives nothing
    EXPECT_EQ(Log(), "");
}

TEST_F(ImportFiles, AMissingChoFileStopsTheRun) {
    import_test::ChildResult r = RunInChild([] {
        // A relative name, looked up in the child's own fresh directory, where no such file is
        // written.
        base::EnvName = "absent";
        ReadChoFile();
    });
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(ImportFiles, AChoFileEndingInsideASectionIsInternalError2200) {
    import_test::ChildResult r = RunInChild([] {
        base::EnvName = "short";
        // The count promises two values and a total, but the text ends after one value.
        tests::support::WriteFile("short.cho", "M2 1");
        ReadChoFile();
    });
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_EQ(r.errLines, "5 7 2200\n");
}

}  // namespace
