// Helpers of the XML and environment tests.
#include "tests/unit/checker_repr/xml_test_util.h"

#include <cstdlib>

#include "checker/base/article_names.h"
#include "checker/base/requirements.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/environment.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/support/file_text.h"

namespace repr_test {

using namespace checker::repr;
namespace base = checker::base;

// Turns what the XML writers produce into plain text that tests can compare. The fixture's set-up
// fills global tables such as ConstrTable and the numeral types, and each written piece goes
// through a numbered file in a scratch directory, whose first line Body drops once the file is
// read back. Loading an environment fixture fills global tables from files and the dump writes
// them out again, so the load has to come before the dump. Golden supplies the expected text.
std::string Body(const std::string& fileText) {
    size_t nl = fileText.find('\n');
    return nl == std::string::npos ? std::string() : fileText.substr(nl + 1);
}

void XmlTest::SetUp() {
    m_tmp = std::make_unique<tests::support::TempDir>("qovrepr");
    ASSERT_FALSE(m_tmp->Dir().empty());
    base::InitReqInfo();
    // The tables must be prepared before the loop below, which inserts through ConstrTable[kind].
    PrepareConstructorTables();
    // Constructors 1 to 8 of every kind without arguments or redefinitions, so that adjectives
    // and terms over them can be ordered; typed kinds are of the root mode.
    for (int k = 0; k < kConstrKindCount; ++k) {
        auto kind = static_cast<base::ConstructorsKind>(k);
        for (int32_t nr = 1; nr <= 8; ++nr) {
            std::unique_ptr<ConstrObj> c;
            if (kind == base::coStructMode) {
                c = std::make_unique<StructConstrObj>(nr, "TEST");
            } else if (kind == base::coPredicate) {
                c = std::make_unique<ConstrObj>(kind, nr, "TEST");
            } else {
                // The branches give different pointer types, and t takes the common one, a pointer
                // to ConstrTypObj. The type is set before the move, which leaves t empty.
                auto t = kind == base::coAggregate
                             ? std::make_unique<AggrConstrObj>(nr, "TEST")
                             : std::make_unique<ConstrTypObj>(kind, nr, "TEST");
                t->type = tests::fixtures::Typ("M1");
                c = std::move(t);
            }
            ConstrTable[kind]->Insert(std::move(c));
        }
    }
    // Numerals are of the root mode.
    ZeroNumeralTyp = tests::fixtures::Typ("M1");
    NumeralTyp = tests::fixtures::Typ("M1");
}

void XmlTest::TearDown() {
    ReleaseEnvironment();
    base::InitReqInfo();
    m_tmp.reset();
}

// The counter is raised before use and shared with XmlFile, so a write followed by a read file
// gives w1.xml and r2.xml, and no name repeats within a test.
std::string XmlTest::WrittenBy(OutVRFFileObj& w, const std::function<void(OutVRFFileObj&)>& write) {
    std::string path = m_tmp->Path("w" + std::to_string(++m_files) + ".xml");
    w.Init(path);
    write(w);
    // Done has to come before ReadFile, which opens the same file by its path.
    w.Done();
    return Body(tests::support::ReadFile(path));
}

std::string XmlTest::XmlFile(const std::string& elements) {
    return m_tmp->WriteFile("r" + std::to_string(++m_files) + ".xml",
                            "<?xml version=\"1.0\"?>\n" + elements);
}

void LoadEnvFixture(const std::string& dir, const std::string& name) {
    tests::fixtures::EnvFixture env = tests::fixtures::NamedEnvFixture(name);
    std::string basePath = dir + "/" + name;
    tests::fixtures::WriteEnvFixture(env, basePath);
    // The loaders take no arguments and rely on EnvName, so it is set after the files are written
    // and before the first load. It keeps this value after the return.
    base::EnvName = basePath;
    LoadConstructorEnvironment();
    LoadDefinientia();
    LoadEidFile();
}

std::string DumpEnvironment(const std::string& dir) {
    std::string path = dir + "/dump.xml";
    {
        // The block ends the writer's life before the file is read back below; there is no
        // explicit Done here.
        OutVRFFileObj w(path);
        w.WriteElemStart(base::elRequirements);
        std::string values;
        // Values are joined by underscores: 3, 0, 5 become "3_0_5".
        for (int32_t v : base::ReqValue)
            values += (values.empty() ? "" : "_") + std::to_string(v);
        w.WriteAttr(base::atValue, values);
        w.WriteEmptyEnd();
        w.WriteElemOpen(base::elConstructors);
        for (int k = 0; k < 7; ++k) {
            const base::MCollection& coll = *ConstrTable[k];
            // Constructor numbers start at 1, so entry 0 is skipped: a count of 9 writes numbers 1
            // to 8. The cluster lists below start at 0.
            for (int32_t nr = 1; nr < coll.count; ++nr)
                w.WriteConstructor(*static_cast<const ConstrObj*>(coll.At(nr)));
        }
        w.WriteElemEnd(base::elConstructors);
        w.WriteElemOpen(base::elRegistrations);
        for (base::MList* list : {static_cast<base::MList*>(RegClusters.get()),
                                  static_cast<base::MList*>(CondClusters.get()),
                                  static_cast<base::MList*>(FuncClusters.get())})
            for (int32_t i = 0; i < list->count; ++i)
                w.WriteAnyCluster(*static_cast<const ClusterObj*>(list->At(i)));
        w.WriteElemEnd(base::elRegistrations);
        w.WriteType(*ZeroNumeralTyp);
        w.WriteType(*NumeralTyp);
        w.WriteElemOpen(base::elDefinientia);
        // A null list still leaves the opening and closing element, so it dumps like an empty one.
        if (gDefinientia)
            for (int32_t i = 0; i < gDefinientia->count; ++i)
                w.WriteDefiniens(*static_cast<const DefiniensObj*>(gDefinientia->At(i)));
        w.WriteElemEnd(base::elDefinientia);
        w.WriteElemOpen(base::elIdentifyRegistrations);
        if (gIdentifyRegs)
            for (int32_t i = 0; i < gIdentifyRegs->count; ++i)
                w.WriteIdentifyWithExp(*static_cast<const ExpConstrDefObj*>(gIdentifyRegs->At(i)));
        w.WriteElemEnd(base::elIdentifyRegistrations);
    }
    return Body(tests::support::ReadFile(path));
}

std::string Golden(const std::string& name, const std::string& actual) {
    const char* src = std::getenv("QOV_SOURCE_DIR");
    std::string path = std::string(src ? src : ".") + "/tests/unit/checker_repr/golden/" + name;
    // Just the presence of the variable counts, so setting it to 0 also rewrites the file, and the
    // comparison then sees the text just written.
    if (std::getenv("QOV_UPDATE_GOLDEN"))
        tests::support::WriteFile(path, actual);
    // An absent file yields a marker with its path, which then shows up in the failed comparison.
    return tests::support::ReadFileIfPresent(path).value_or("<absent golden file " + path + ">");
}

}  // namespace repr_test
