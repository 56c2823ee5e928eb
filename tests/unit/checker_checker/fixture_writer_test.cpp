// The article fixture writer: every term, type, formula, cluster and justification element it
// writes reads back through the representation's readers and writes again to the same bytes
// (the library files through the environment reader and the library writer), and the
// references file counts what the article cites.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <ostream>
#include <string>

#include "checker/base/xml_parser.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/services.h"
#include "checker/repr/environment.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/vrf_reader.h"
#include "checker/repr/vrf_writer.h"
#include "tests/fixtures_gen/article_fixtures.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/support/temp_dir.h"

namespace cb = checker::base;
namespace cr = checker::repr;

namespace {

// Opens in binary mode so that comparisons see the exact bytes, with no line-end translation. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A reader that remembers whether the tag just read was an empty element ("<X/>").
template <class Reader>
class TagReader : public Reader {
public:
    // Virtual calls made while the Reader base is being built do not reach the overrides below,
    // and the flag is set to false only after that. The first element therefore counts as
    // non-empty unless its tag is read later.
    explicit TagReader(const std::string& name) : Reader(name) {}
    bool lastWasEmpty = false;

protected:
    // The two overrides keep the flag for the latest tag only, so a caller must take its value
    // before moving the reader on.
    void AfterStartTag() override { lastWasEmpty = false; }
    void AfterEmptyTag() override { lastWasEmpty = true; }
};

/// Copies the file element by element: the representation's elements through its readers and
/// writers, every other element tag by tag with its attributes in file order.
template <class Reader, class Writer>
class Copier {
public:
    // Keeps references only, so the reader and the writer must outlive the copier.
    Copier(TagReader<Reader>& in, Writer& out) : m_in(in), m_out(out) {}

    // An element nested in a counted one adds nothing: a cluster with its argument types and
    // adjectives counts once, because one reader call consumes it whole.
    int32_t objects = 0;  ///< elements copied through the readers and writers

    // Expects the reader at a start tag and leaves it just past that element's end. CopyTag relies
    // on this to find the next sibling, and calls back here for each child, so the two recurse
    // down the tree.
    void CopyElement() {
        cb::TXMLElemKind elem = m_in.ElemKind();
        if (elem == cb::elTyp) {
            ++objects;
            m_out.WriteType(*m_in.ReadTyp());
        } else if (m_in.AtFormula()) {
            ++objects;
            m_out.WriteFormula(*m_in.ReadFormula());
        } else if (m_in.AtTerm()) {
            ++objects;
            m_out.WriteTerm(*m_in.ReadTerm());
        } else if (elem == cb::elRCluster || elem == cb::elCCluster || elem == cb::elFCluster) {
            ++objects;
            m_out.WriteAnyCluster(*m_in.ReadAnyCluster());
        } else if (elem == cb::elBy || elem == cb::elFrom || elem == cb::elErrorInf) {
            ++objects;
            m_out.WriteInference(*m_in.ReadInference());
        } else {
            CopyTag();
        }
    }

private:
    void CopyTag() {
        cb::TXMLElemKind elem = m_in.ElemKind();
        // Saved before the reader advances, since the next tag read overwrites the flag. The
        // writer needs it to choose between "<X/>" and "<X></X>", which differ in bytes.
        bool empty = m_in.lastWasEmpty;
        m_out.WriteElemStart(elem);
        for (int32_t i = 0; i < m_in.AttrCount(); ++i)
            m_out.WriteAttr(m_in.AttrKind(i), m_in.AttrValue(i));
        // Leaves the start tag, so the attributes must have been written by now. The reader then
        // stands at the first child or at the end of this element.
        m_in.NextElementState();
        if (empty) {
            m_out.WriteEmptyEnd();
        } else {
            m_out.WriteAttrsEnd();
            while (m_in.AtStart())
                CopyElement();
            m_out.WriteElemEnd(elem);
        }
        // Steps over the end, so that the parent's loop sees a sibling or its own end. An empty
        // element takes the same two advances as one with children.
        m_in.NextElementState();
    }

    TagReader<Reader>& m_in;
    Writer& m_out;
};

// Copies the root element, and with it the whole tree, then returns the bytes of the copy. The
// count in objects is replaced, not added to.
template <class Reader, class Writer>
std::string CopyFile(const std::string& from, const std::string& to, int32_t& objects) {
    {
        // The inner block destroys the reader and the writer before the copy is read back.
        TagReader<Reader> in(from);
        Writer out;
        out.Init(to);
        Copier<Reader, Writer> copier(in, out);
        copier.CopyElement();
        objects = copier.objects;
        out.Done();
    }
    return ReadFile(to);
}

// Every form of the grammar, in normal form (no conjunction directly in a conjunction, no
// verum conjunct).
const char kEveryForm[] =
    "env chk\n"
    "Set\n"
    "Set (K 3 c1 (N 2)) (M 3 c1 [V1 -V2])\n"
    "DefFunc ((M 1) (M 2)) (K 1 (A 1)) (M 1)\n"
    "DefPred ((M 1)) (S 1 (A 1) (R 3 (A 1)))\n"
    "Proposition @4,2 #1 (for (M 1) (and (R 1 (B 1) c1) (not (V 2 (B 1))))) by @4,9 linked A1 T1:2 D1:1@9,9\n"
    "Proposition (P 1 (F 1 c1) (H 1 c2 c3)) from 2 1 A1\n"
    "Proposition (is (fraenkel ((M 1) (M 2)) (K 7 (B 1) (B 2)) (R 2 (B 1) (B 2))) (M 1)) errorinf\n"
    "Proposition (or (R 4 c1) (ex (M 1) (implies (R 3 (B 1)) (R 5 (B 1))))) skip\n"
    "IterEquality #2 c1 = c2 by A1 = (K 6 c1) from 1 1\n"
    "RegistrationBlock {\n"
    "Registration (rcluster ((M 1)) (M 3 (A 1) [V3]) [V1 -V4])\n"
    "Registration (ccluster ((M 1)) [V1] (M 2) [-V2 V3])\n"
    "Registration (fcluster ((M 1) (M 1)) (K 3 (A 1) (A 2)) [V2])\n"
    "}\n"
    "eth {\n"
    "Theorem 1 2 T (for (M 1) (R 3 (B 1)))\n"
    "Theorem 1 1 D (not (for (M 2 [V1]) (R 4 (K 2))))\n"
    "}\n"
    "esh {\n"
    "Scheme 2 1 ((M 1) (M 2 [-V3])) (P 1 (F 1)) (for (M 1) (P 1 (B 1)))\n"
    "}\n";

TEST(ArticleFixtureWriter, EveryElementReadsBackAndWritesTheSameBytes) {
    tests::support::TempDir dir;
    std::string base = dir.Dir() + "/art";
    tests::fixtures::WriteArticleFixture(kEveryForm, base);
    // The readers order adjectives through the constructor tables and the writer names
    // constants through the fixed variables.
    tests::fixtures::InstallEnvFixture(tests::fixtures::NamedEnvFixture("chk"));
    // Set up in the order environment, tables, fixed variables, and taken down in reverse at the
    // end of the test.
    checker::checker::InstallCheckerTables();
    checker::checker::CreateFixedVars();
    int32_t objects = 0;
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((CopyFile<cr::InVRFFileObj, cr::OutVRFFileObj>(base + ".xml", base + ".copy.xml",
                                                             objects)),
              ReadFile(base + ".xml"));
    // Terms, types, formulas, clusters and justifications of the statements above.
    EXPECT_EQ(objects, 25);

    // These switches are global, so their values are saved here and put back below. The checks
    // between are EXPECT, not ASSERT, so a failed one still reaches the restoring lines.
    bool renumbering = cr::gQaxRenumbering;
    bool roundUp = cr::gEnvRoundUp;
    cr::gQaxRenumbering = false;
    cr::gEnvRoundUp = false;
    EXPECT_EQ((CopyFile<cr::InEnvFileObj, cr::OutQAXFileObj>(base + ".eth", base + ".copy.eth",
                                                             objects)),
              ReadFile(base + ".eth"));
    // One formula for each of the two theorems; the types inside them are not counted apart.
    EXPECT_EQ(objects, 2);
    EXPECT_EQ((CopyFile<cr::InEnvFileObj, cr::OutQAXFileObj>(base + ".esh", base + ".copy.esh",
                                                             objects)),
              ReadFile(base + ".esh"));
    EXPECT_EQ(objects, 4);  // the two argument types, the thesis and the premise
    cr::gQaxRenumbering = renumbering;
    cr::gEnvRoundUp = roundUp;
    checker::checker::DisposeFixedVars();
    checker::checker::UninstallCheckerTables();
    cr::ReleaseEnvironment();
}

struct RefCase {
    const char* name;
    const char* description;
    const char* ref;
};

// Found by GoogleTest through the argument's namespace, so a failing case shows its name.
void PrintTo(const RefCase& c, std::ostream* os) {
    *os << c.name;
}

class ArticleFixtureRefs : public ::testing::TestWithParam<RefCase> {};

TEST_P(ArticleFixtureRefs, CountsEveryCitation) {
    tests::support::TempDir dir;
    tests::fixtures::WriteArticleFixture(GetParam().description, dir.Dir() + "/art");
    EXPECT_EQ(ReadFile(dir.Dir() + "/art.ref"), GetParam().ref);
}

// Each entry reads article, number, count, and semicolons close the groups: schemes, theorems,
// definitional theorems. In the second case two "from 1 1" give ".1 1 2" and T1:2 gives ".1 2 1".
// In the third, T2:1 is cited before T1:1 but listed after it, and D1:4, cited twice, gives ".1 4
// 2". In the last, refcount raises a single citation to 3 and adds a theorem that nothing cites.
const RefCase kRefs[] = {
    {"None", "env chk\nProposition verum skip\n", ".0 0 0 \n;;;"},
    {"SchemesAndTheorems",
     "env chk\nProposition verum from 1 1\nProposition verum from 1 1 T1:2\n",
     ".0 0 0 \n.1 1 2 \n;.1 2 1 \n;;"},
    {"OwnSchemesAndDefinitionalTheoremsInOrder",
     "env chk\nProposition verum from 0 1 D3:1 D1:4 T2:1\nProposition verum by D1:4 T1:1\n",
     ".0 0 0 \n.0 1 1 \n;.1 1 1 \n.2 1 1 \n;.1 4 2 \n.3 1 1 \n;"},
    {"StaleCountOverridden",
     "env chk\nProposition verum from 1 1\nrefcount S 1 1 3\nrefcount T 4 4 1\n",
     ".0 0 0 \n.1 1 3 \n;.4 4 1 \n;;"},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ArticleFixtureRefs, ::testing::ValuesIn(kRefs),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ArticleFixtureWriter, WritesTopLevelStepsAndRawElementsAsGiven) {
    tests::support::TempDir dir;
    tests::fixtures::WriteArticleFixture(
        "env chk\nLet (M 1)\nProposition @2,1 verum raw Verum\nDefinitionBlock @3,1 nr=3 {\n} @4,2\n",
        dir.Dir() + "/art");
    std::string xml = ReadFile(dir.Dir() + "/art.xml");
    EXPECT_NE(xml.find("<Article aid=\"ART\">\n<Let line=\"2\" col=\"1\">\n<Typ"), std::string::npos)
        << xml;
    // The raw element follows the closed proposition as a sibling, not as its child.
    EXPECT_NE(xml.find("</Proposition>\n<Verum/>\n"), std::string::npos) << xml;
    // Pins the attribute order too, nr before the position, and the position after the closing
    // brace becomes EndPosition.
    EXPECT_NE(xml.find("<DefinitionBlock nr=\"3\" line=\"3\" col=\"1\">\n<EndPosition line=\"4\" "
                       "col=\"2\"/>\n</DefinitionBlock>"),
              std::string::npos)
        << xml;
}

TEST(ArticleFixtureWriter, RefusesUnbalancedBracesAndUnknownForms) {
    tests::support::TempDir dir;
    // In turn: a block never closed, a brace never opened, an unknown formula letter, a first line
    // without "env", and a proof without its block.
    for (const char* bad : {"env chk\nNow {\n", "env chk\n}\n", "env chk\nProposition (Q 1) skip\n",
                            "chk\n", "env chk\nProposition verum proof\n"})
        EXPECT_THROW(tests::fixtures::WriteArticleFixture(bad, dir.Dir() + "/art"),
                     tests::fixtures::ArticleFixtureError)
            << bad;
}

}  // namespace
