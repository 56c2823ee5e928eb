// Loading the environment files: every fixture loads into the tables it describes, a release
// frees everything the loading made (so loading twice is leak-free), and the loading errors
// end the run as a missing or malformed environment should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/requirements.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/environment.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/vrf_reader.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_repr/xml_test_util.h"

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;

class EnvLoadingTest : public ::testing::Test {
protected:
    void SetUp() override { base::InitReqInfo(); }

    void TearDown() override {
        ReleaseEnvironment();
        base::InitReqInfo();
    }

    tests::support::TempDir m_dir{"qovenv"};
};

TEST_F(EnvLoadingTest, EveryFixtureLoadsIntoItsTables) {
    // The dump holds the rounded result types, the numeral types and every list; a loader
    // that drops, reorders or misreads an element changes it.
    for (const std::string& name : tests::fixtures::EnvFixtureNames()) {
        SCOPED_TRACE(name);
        LoadEnvFixture(m_dir.Dir(), name);
        std::string dump = DumpEnvironment(m_dir.Dir());
        EXPECT_EQ(dump, Golden("env_" + name + ".xml", dump));
        ReleaseEnvironment();
    }
}

TEST_F(EnvLoadingTest, LoadedEnvironmentsEqualTheOnesBuiltInCode) {
    // The same description put straight into the tables and loaded from the files it writes:
    // any element the writers or readers change, drop or reorder shows in the dumps.
    for (const std::string& name : tests::fixtures::EnvFixtureNames()) {
        SCOPED_TRACE(name);
        tests::fixtures::InstallEnvFixture(tests::fixtures::NamedEnvFixture(name));
        std::string inCode = DumpEnvironment(m_dir.Dir());
        ReleaseEnvironment();
        base::InitReqInfo();
        LoadEnvFixture(m_dir.Dir(), name);
        EXPECT_EQ(DumpEnvironment(m_dir.Dir()), inCode);
        ReleaseEnvironment();
    }
}

TEST_F(EnvLoadingTest, FixtureCountsMatchTheDescription) {
    for (const std::string& name : tests::fixtures::EnvFixtureNames()) {
        SCOPED_TRACE(name);
        tests::fixtures::EnvFixture env = tests::fixtures::NamedEnvFixture(name);
        LoadEnvFixture(m_dir.Dir(), name);
        for (int k = 0; k < 7; ++k) {
            auto kind = static_cast<base::ConstructorsKind>(k);
            // Entry 0 is the dummy constructor.
            EXPECT_EQ(ConstrTable[kind]->count, env.Count(kind) + 1);
        }
        int32_t clusters = 0;
        for (const auto& e : env.clusters)
            clusters += e.cluster ? 1 : 0;
        // An ErrorCluster inserts nothing into any list.
        EXPECT_EQ(RegClusters->count + CondClusters->count + FuncClusters->count, clusters);
        EXPECT_EQ(gDefinientia->count, static_cast<int32_t>(env.definientia.size()));
        EXPECT_EQ(gIdentifyRegs->count, static_cast<int32_t>(env.identifications.size()));
        ReleaseEnvironment();
    }
}

TEST_F(EnvLoadingTest, TinyRequirementsAndTwoLoadsWithReleaseBetween) {
    // Loading twice with the release between, as the Analyzer and then the Checker pass do:
    // the second load sees fresh tables, and LeakSanitizer sees nothing left of the first.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        LoadEnvFixture(m_dir.Dir(), "tiny");
        EXPECT_EQ(tests::support::ReadFile(m_dir.Path("tiny.ere")),
                  "0 1 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n");
        EXPECT_EQ(base::ReqValue[base::rqAny], 1);
        EXPECT_EQ(base::ReqValue[base::rqEqualsTo], 1);
        EXPECT_EQ(base::ReqValue[base::rqBelongsTo], 2);
        EXPECT_EQ(ConstrTable[base::coMode]->count, 2);
        EXPECT_EQ(ConstrTable[base::coPredicate]->count, 3);
        EXPECT_EQ(gDefinientia->count, 0);
        ReleaseEnvironment();
        EXPECT_EQ(gDefinientia, nullptr);
        EXPECT_EQ(gIdentifyRegs, nullptr);
    }
}

TEST_F(EnvLoadingTest, MissingOptionalFilesAreSilent) {
    tests::fixtures::EnvFixture env = tests::fixtures::NamedEnvFixture("tiny");
    tests::fixtures::WriteEnvFixture(env, m_dir.Path("tiny"));
    EXPECT_FALSE(tests::support::ReadFileIfPresent(m_dir.Path("tiny.dfs")).has_value());
    base::EnvName = m_dir.Path("tiny");
    tests::support::ChildRun run([] {
        base::InstallTestRunContext("silent");
        LoadConstructorEnvironment();
        LoadDefinientia();
        LoadEidFile();
        base::Halt(gDefinientia->count == 0 && gIdentifyRegs->count == 0 ? 0 : 3);
    });
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.Out(), "");
}

struct LoadErrorCase {
    const char* name;
    const char* removed;  ///< extension removed before the load, or empty
    const char* eclText;  ///< replaces ".ecl" when not empty
    int exitCode;
    const char* outPart;  ///< expected within standard output
    const char* errLine;  ///< expected line of the errors file, or empty
};

TEST_F(EnvLoadingTest, LoadingErrorsEndTheRun) {
    const LoadErrorCase cases[] = {
        // A loader that skips a missing mandatory file would load an empty environment.
        {"missing ere", ".ere", "", 1, "Can't open", ""},
        {"missing atr", ".atr", "", 1, "Can't open", ""},
        {"missing ecl", ".ecl", "", 1, "Can't open", ""},
        // A wrong root is malformed input: the XML assertion, not a user error.
        {"ecl with the root Constructors",
         "",
         "<?xml version=\"1.0\"?>\n<Constructors/>\n",
         98,
         "",
         "1 1 7503"},
        // A non-cluster element among the registrations.
        {"ecl holding a Constructor",
         "",
         "<?xml version=\"1.0\"?>\n<Registrations>\n<Verum/>\n</Registrations>\n",
         98,
         "",
         "1 1 7503"},
    };
    for (const LoadErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        tests::support::TempDir dir("qovenverr");
        tests::fixtures::EnvFixture env = tests::fixtures::NamedEnvFixture("tiny");
        tests::fixtures::WriteEnvFixture(env, dir.Path("tiny"));
        if (*c.removed)
            std::remove(dir.Path(std::string("tiny") + c.removed).c_str());
        if (*c.eclText)
            dir.WriteFile("tiny.ecl", c.eclText);
        base::EnvName = dir.Path("tiny");
        const std::string errName = dir.Path("load");
        tests::support::ChildRun run([&] {
            base::InstallTestRunContext(errName);
            LoadConstructorEnvironment();
            base::Halt(0);
        });
        EXPECT_EQ(run.ExitCode(), c.exitCode);
        EXPECT_NE(run.Out().find(c.outPart), std::string::npos) << run.Out();
        if (*c.errLine) {
            EXPECT_EQ(tests::support::ReadFile(errName + ".err"), std::string(c.errLine) + "\n");
        }
    }
}

}  // namespace
}  // namespace repr_test

namespace repr_test {
namespace {

using namespace checker::repr;

class LociTypesTest : public XmlTest {};

TEST_F(LociTypesTest, EachElementRecordsItsOwnLociTypesOnly) {
    // Two definientia, the first with three loci, the second with two: while the second is
    // read, the rounding must not see the third locus type of the first (freed with it if the
    // caller drops it).
    const std::string typ = "<Typ kind=\"M\" nr=\"1\">\n<Cluster/>\n</Typ>\n";
    const std::string definiens3 =
        "<Definiens constrkind=\"K\" constrnr=\"1\" aid=\"A\" defnr=\"1\">\n" + typ + typ + typ +
        "<Essentials/>\n</Definiens>\n";
    const std::string definiens2 =
        "<Definiens constrkind=\"K\" constrnr=\"2\" aid=\"A\" defnr=\"2\">\n" + typ + typ +
        "<Essentials/>\n</Definiens>\n";
    InEnvFileObj in(XmlFile("<Definientia>\n" + definiens3 + definiens2 + "</Definientia>\n"));
    in.NextElementState();
    std::unique_ptr<DefiniensObj> first = in.ReadDefiniens();
    EXPECT_EQ(LociTypes[3], first->lociTypes.At(2));
    std::unique_ptr<DefiniensObj> second = in.ReadDefiniens();
    EXPECT_EQ(LociTypes[1], second->lociTypes.At(0));
    EXPECT_EQ(LociTypes[2], second->lociTypes.At(1));
    EXPECT_EQ(LociTypes[3], nullptr);
}

}  // namespace
}  // namespace repr_test

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;

TEST_F(EnvLoadingTest, EnvironmentTypesAreRoundedUpOnceTheClustersAreLoaded) {
    // After the loading the environment reader completes each type with the conditional
    // clusters (V2 gives non V1 in the clusters fixture); while the switch is off it keeps the
    // written adjectives only, and the analysed-article reader never rounds.
    LoadEnvFixture(m_dir.Dir(), "clusters");
    const std::string typ =
        "<Typ kind=\"M\" nr=\"1\">\n<Cluster>\n<Adjective nr=\"2\"/>\n</Cluster>\n</Typ>\n";
    tests::support::TempDir files("qovround");
    const std::string path = files.WriteFile("t.xml", "<?xml version=\"1.0\"?>\n" + typ);

    struct Case {
        bool roundUp;
        std::vector<int32_t> upper;  ///< signed attribute numbers
    };

    for (const Case& c : {Case{true, {-1, 2}}, Case{false, {2}}}) {
        SCOPED_TRACE(c.roundUp);
        gEnvRoundUp = c.roundUp;
        InEnvFileObj in(path);
        OwnedTyp t = in.ReadTyp();
        std::vector<int32_t> upper;
        for (int32_t i = 0; i < t->upper->count; ++i) {
            const AttrObj& a = *t->upper->AttrAt(i);
            upper.push_back(a.value ? a.nr : -a.nr);
        }
        EXPECT_EQ(upper, c.upper);
        EXPECT_EQ(t->lower->count, 1);
    }
    gEnvRoundUp = true;
}

}  // namespace
}  // namespace repr_test
