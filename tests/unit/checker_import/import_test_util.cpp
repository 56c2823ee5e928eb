// The import tests' state and child runner.
#include "tests/unit/checker_import/import_test_util.h"

#include "checker/base/article_names.h"
#include "checker/base/errors.h"
#include "checker/base/exit_report.h"
#include "checker/base/library_environment.h"
#include "checker/import/import_files.h"
#include "checker/import/import_log.h"
#include "checker/import/import_state.h"
#include "checker/repr/correl.h"
#include "checker/repr/environment.h"
#include "tests/fixtures_gen/library_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"

namespace import_test {

namespace base = checker::base;

void ImportTest::SetUp() {
    // The trailing slash is needed because DcoPath appends "prel/" directly.
    base::LibDir = m_dir.Dir() + "/";
    tests::fixtures::WriteImportLibrary(base::LibDir);
    // Must be set before the log is opened, so that the log becomes the "test.log" that Log()
    // reads.
    base::ArticleName = m_dir.Path("test");
    base::EnvName = base::ArticleName;
    base::CurPos = base::Position{1, 1};
    checker::repr::InitCorrel();
    checker::import::InitImportState();
    checker::import::OpenLogFile();
}

void ImportTest::TearDown() {
    // The import state is taken down before the environment, and the global names are cleared last
    // so that no later test inherits paths into this test's directory.
    checker::import::DoneImportState();
    checker::repr::ReleaseEnvironment();
    base::LibDir.clear();
    base::ArticleName.clear();
    base::EnvName.clear();
}

std::string ImportTest::Log() const {
    return tests::support::ReadFile(m_dir.Path("test.log"));
}

std::string ImportTest::DcoPath(const std::string& lowerName) const {
    // For "abc" this gives "prel/a/abc.dco" under LibDir: the subdirectory is the name's first
    // letter.
    return base::LibDir + "prel/" + lowerName.substr(0, 1) + "/" + lowerName + ".dco";
}

ChildResult ImportTest::RunInChild(const std::function<void()>& action) {
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    tests::support::ChildRun run(
        [&action] {
            base::InstallTestRunContext("abc");
            // Replaces the name from SetUp, so the child's log goes to its own directory and not
            // to the parent's "test.log". EnvName is not changed here; an action that reads files
            // by it sets its own.
            base::ArticleName = "abc";
            checker::import::OpenLogFile();
            // Set just before the action, so a fatal error in it is reported at 5 7.
            base::CurPos = base::Position{5, 7};
            action();
        },
        options);
    // The file names must match the "abc" given to the run context and to ArticleName above.
    return ChildResult{run.ExitCode(), run.File("abc.err"), run.File("abc.log")};
}

}  // namespace import_test
