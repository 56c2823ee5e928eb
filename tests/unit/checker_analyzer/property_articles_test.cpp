// Properties and definitional theorems through the Parser and Analyzer passes in the
// environments "an2" and "an3".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analyzer_run.h"
#include "tests/support/file_text.h"

namespace analyzer_test {
namespace {

std::string Article(const std::string& lines) {
    return std::string(kAnHeader) + lines + "\n";
}

TEST(PropertyArticleTest, Dump) {
    auto run = RunAn2Article(Article("definition\nlet x, y be set;\npred x c= y means\nfor z being set st z in x holds z in y;\nreflexivity;\nend;\ntheorem Th2:\nx c= y implies x c= y;"));
    tests::support::WriteFile("/tmp/a23/check1.xml", run->File("an1.xml"));
    tests::support::WriteFile("/tmp/a23/check1.err", run->File("an1.err"));
    EXPECT_EQ(run->ExitCode(), 0);
}

}  // namespace
}  // namespace analyzer_test
