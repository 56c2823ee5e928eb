// The child-process runs of the analyzer tests and the element-tree reader.
#include "analyzer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "checker/analyzer/analyzer.h"
#include "checker/base/article_names.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/formats.h"
#include "checker/base/library_environment.h"
#include "checker/parser/item_actions.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/file_text.h"

namespace analyzer_test {

using namespace checker;

const char* const kAnHeader =
    "environ\n"
    " vocabularies TEST;\n"
    "begin\n"
    "reserve x, y for set;\n";

std::string XmlNode::KidNames() const {
    std::string s;
    for (const XmlNode& k : kids)
        s += (s.empty() ? "" : " ") + k.name;
    return s;
}

// A missing child never stops the caller: the lookup records one failure and hands back an empty
// node, so in a chain of Kid calls each further step fails on that node and the messages show
// where the path broke.
const XmlNode& XmlNode::Kid(const std::string& n, int i) const {
    static const XmlNode none;
    // The order in the condition matters: i is counted down only when the name matches. Kid("Typ",
    // 1) passes the first Typ with i at 1 and returns the second with i at 0, whatever other
    // elements lie between them.
    for (const XmlNode& k : kids)
        if (k.name == n && i-- == 0)
            return k;
    ADD_FAILURE() << "no child " << n << " in " << name << " (" << KidNames() << ")";
    return none;
}

std::string XmlNode::Attr(const std::string& key) const {
    const auto it = attrs.find(key);
    return it == attrs.end() ? "<none>" : it->second;
}

void ExpectOneErrorOf(const std::string& err, int code) {
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The leading blank keeps a shorter code from matching the tail of a longer one: for code 90
    // the suffix is " 90\n", which a line ending in " 190\n" does not have.
    const std::string suffix = " " + std::to_string(code) + "\n";
    // The size test must come first; for a text shorter than the suffix the unsigned subtraction
    // would wrap and compare would throw std::out_of_range.
    EXPECT_TRUE(err.size() >= suffix.size() &&
                err.compare(err.size() - suffix.size(), suffix.size(), suffix) == 0)
        << err;
}

// A child is tested before its own subtree is entered, and that subtree before the next sibling,
// so a deep match under an early child wins over a direct child further on. The starting node
// itself is not a candidate, and an empty name marks a miss at each level of the recursion.
const XmlNode& FindElem(const XmlNode& node, const std::string& name) {
    static const XmlNode none;
    for (const XmlNode& k : node.kids) {
        if (k.name == name)
            return k;
        const XmlNode& inner = FindElem(k, name);
        if (!inner.name.empty())
            return inner;
    }
    return none;
}

// Newlines are counted, so an empty text has 0 lines and a last line without a newline is not
// counted.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

XmlNode ParseXml(const std::string& text) {
    // Group 1 is the slash of a closing tag, 2 the name, 3 the attribute text, 4 the slash of an
    // empty element. Group 3 is lazy so that this last slash lands in group 4. Text between tags
    // is dropped.
    static const std::regex tag(R"(<(/?)([A-Za-z]+)([^>]*?)(/?)>)");
    // Attribute names may end in digits (propertyarg1).
    static const std::regex attr(R"(([A-Za-z][A-Za-z0-9]*)=\"([^\"]*)\")");
    XmlNode root;
    // The path from the root to the innermost open element. The pointers stay valid because a kids
    // vector grows only when its owner is at the back, and by then the earlier children in it have
    // been popped.
    std::vector<XmlNode*> open;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag);
         it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        // A closing tag pops the innermost element without comparing names, so the text must be
        // properly nested; with nothing open it is ignored.
        if (m[1] == "/") {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        XmlNode node;
        node.name = m[2];
        const std::string attrs = m[3];
        for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attr);
             a != std::sregex_iterator();
             ++a)
            node.attrs[(*a)[1]] = (*a)[2];
        XmlNode* placed = nullptr;
        // With no element open the node becomes the root; a second top-level element would replace
        // the first.
        if (open.empty()) {
            root = std::move(node);
            placed = &root;
        } else {
            open.back()->kids.push_back(std::move(node));
            placed = &open.back()->kids.back();
        }
        // An empty element such as <Verum/> gets no closing tag, so pushing it would make its
        // following siblings its children.
        if (m[4] != "/")
            open.push_back(placed);
    }
    return root;
}

void WriteAnEnvironment(const std::function<void(tests::fixtures::EnvFixture&)>& edit,
                        const std::string& moreWords) {
    tests::fixtures::VocabularyFixture(
        "mode set 0\n"
        "pred = 1 1\n"
        "pred in 1 1\n"
        "pred c= 1 1\n"
        "attr empty 1\n"
        "attr void 1\n" +
        moreWords)
        .WriteFiles("an");
    tests::fixtures::EnvFixture env = tests::fixtures::NamedEnvFixture("tiny");
    // Calling an empty std::function throws std::bad_function_call, and the default argument is
    // empty.
    if (edit)
        edit(env);
    tests::fixtures::WriteEnvFixture(env, "an");
}

const char* const kAn2Vocabulary =
    "mode set 0\n"
    "pred = 1 1\n"
    "pred in 1 1\n"
    "pred c= 1 1\n"
    "attr empty 1\n"
    "word R 4 inn 1\n"
    "word V 2 full\n"
    "word O 1 +\n"
    "word O 2 *\n"
    "word M 2 Any 0\n"
    "word G 1 S 0\n"
    "word U 1 sa\n"
    "word U 2 sb\n"
    "priority O 1 64\n"
    "priority O 2 64\n";

void WriteAn2Environment(const std::string& name, const std::string& moreWords) {
    std::string words = kAn2Vocabulary;
    if (name == "an2s") {
        // "strict" first, so that its format is format 1, the strict attributes' format; its
        // attribute symbol is V1, so "full" moves on to V3.
        const std::string full = "word V 2 full\n";
        // The literal must equal the line in kAn2Vocabulary character for character; if it is not
        // found, replace throws std::out_of_range.
        words.replace(words.find(full), full.size(), "word V 3 full\n");
        words = "attr strict 1\n" + words;
    }
    tests::fixtures::VocabularyFixture(words + moreWords).WriteFiles(name);
    tests::fixtures::WriteEnvFixture(tests::fixtures::NamedEnvFixture(name), name);
}

namespace {

// Only the environment's name varies; the article is an1 in all runs, which is why the tests read
// an1.err and an1.xml. The names are globals of the checker, set within the child's function.
void SetNames(const char* env = "an") {
    base::ArticleName = "an1";
    base::ArticleExt = ".qov";
    base::EnvName = env;
    base::ArticleID = "AN1";
    base::LibDir = "/lib/qov/";
}

}  // namespace

std::unique_ptr<tests::support::ChildRun> RunArticle(
    const std::string& text,
    const std::function<void(tests::fixtures::EnvFixture&)>& edit,
    const std::string& moreWords) {
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    return std::make_unique<tests::support::ChildRun>(
        [&] {
            // The environment and the article are written before the scanner opens them, and the
            // Parser finishes with EndScanning before the Analyzer starts from the parse file
            // an1.par.
            WriteAnEnvironment(edit, moreWords);
            tests::support::WriteFile("an1.qov", text);
            SetNames();
            base::InstallTestRunContext("an1");
            parser::InitScanner();
            parser::StartScanning("an1.qov", "an");
            parser::InitParsing();
            parser::ParseText();
            base::DisposeFormatTables();
            parser::EndScanning("an");
            analyzer::Analyze();
            analyzer::DisposeAnalyzer();
            // Zero is passed even after reported errors, yet tests see exit code 1 for such
            // articles, so the exit code does not come from this argument alone.
            base::Halt(0);
        },
        options);
}

std::unique_ptr<tests::support::ChildRun> RunAn2Article(
    const std::string& text,
    const std::function<std::string(const std::string&)>& editPar,
    const std::string& env,
    const std::string& moreWords) {
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    return std::make_unique<tests::support::ChildRun>(
        [&] {
            WriteAn2Environment(env, moreWords);
            tests::support::WriteFile("an1.qov", text);
            SetNames(env.c_str());
            base::InstallTestRunContext("an1");
            parser::InitScanner();
            parser::StartScanning("an1.qov", env);
            parser::InitParsing();
            parser::ParseText();
            base::DisposeFormatTables();
            parser::EndScanning(env);
            // The edit sits after EndScanning and before Analyze, so the Analyzer reads the
            // changed an1.par. This reaches inputs that the Parser itself would refuse.
            if (editPar)
                tests::support::WriteFile("an1.par",
                                          editPar(tests::support::ReadFile("an1.par")));
            analyzer::Analyze();
            analyzer::DisposeAnalyzer();
            base::Halt(0);
        },
        options);
}

std::unique_ptr<tests::support::ChildRun> RunParseFile(const std::string& par,
                                                       const std::function<void()>& afterEnv,
                                                       bool twice) {
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    return std::make_unique<tests::support::ChildRun>(
        [&] {
            WriteAnEnvironment();
            tests::support::WriteFile("an1.par", par);
            // The parse file is already written here, so the hook can alter it as well as the
            // environment.
            if (afterEnv)
                afterEnv();
            SetNames();
            base::InstallTestRunContext("an1");
            analyzer::Analyze();
            analyzer::DisposeAnalyzer();
            if (twice) {
                // Both passes write an1.xml; moving the first result aside keeps it for comparison
                // with the second.
                std::rename("an1.xml", "an1.first.xml");
                analyzer::Analyze();
                analyzer::DisposeAnalyzer();
            }
            base::Halt(0);
        },
        options);
}

}  // namespace analyzer_test
