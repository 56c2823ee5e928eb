// Include statements and file resolution: selections (name list, empty list, single name),
// names resolved against the including file's directory and then the TPTP directory, and the
// open failures, in temporary directories.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scan_test_util.h"
#include "termtool/lib/file_names.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/str_tree.h"

namespace {

using namespace termtool::lib;
using scan_test::RunChild;
using scan_test::TempDir;

/// Sets TPTP_dir for the lifetime of the guard (null: unset) and restores it afterwards.
class TptpDirGuard {
public:
    explicit TptpDirGuard(const char* dir) : m_saved(TPTP_dir) {
        TPTP_dir = dir != nullptr ? SecureStrdup(dir) : nullptr;
    }

    ~TptpDirGuard() {
        std::free(TPTP_dir);
        TPTP_dir = m_saved;
    }

    TptpDirGuard(const TptpDirGuard&) = delete;
    TptpDirGuard& operator=(const TptpDirGuard&) = delete;

private:
    char* m_saved;
};

struct SelectionEntry {
    std::string name;
    long val1;
    long val2;
};

std::vector<SelectionEntry> Entries(StrTreeCell* root) {
    std::vector<SelectionEntry> entries;
    PStack* walk = StrTreeTraverseInit(root);
    while (StrTreeCell* cell = StrTreeTraverseNext(walk)) {
        entries.push_back({cell->key, cell->val1.i_val, cell->val2.i_val});
    }
    PStackRelease(walk);
    return entries;
}

/// Result of reading one include statement from a file.
struct IncludeRead {
    std::string first_literal;  // first token of the included file
    std::string base_dir;       // directory of the included scanner
    std::string origin;         // its include_origin
    int format = -1;
    std::string next_literal;  // token of the including file after the statement
    std::vector<SelectionEntry> names;
};

IncludeRead ReadInclude(const std::string& main_path) {
    IncludeRead r;
    Scanner* in = CreateScanner(StreamTypeFile, main_path.c_str(), true, nullptr);
    ScannerSetFormat(in, TSTPFormat);
    StrTreeCell* names = nullptr;
    Scanner* inc = ScannerParseInclude(in, &names);
    r.first_literal = DStrView(AktToken(inc)->literal);
    r.base_dir = ScannerGetDefaultDir(inc);
    r.origin = inc->include_origin != nullptr ? inc->include_origin : "";
    r.format = ScannerGetFormat(inc);
    r.next_literal = DStrView(AktToken(in)->literal);
    r.names = Entries(names);
    StrTreeFree(names);
    DestroyScanner(inc);
    DestroyScanner(in);
    return r;
}

TEST(ScanInclude, SelectionsAreStoredInTheNameTree) {
    struct Case {
        const char* name;
        const char* selection;  // text between the file name and ")."
        std::vector<SelectionEntry> expected;
    };

    const std::vector<Case> cases = {
        {"no selection", "", {}},
        {"name list",
         ", [b, a12, \"q r\", 7]",
         {{"\"q r\"", 0, 0}, {"7", 0, 0}, {"a12", 0, 0}, {"b", 0, 0}}},
        {"empty list selects nothing and counts as found",
         ", []",
         {{"** Not a legal name**", 1, 1}}},
        {"single name without brackets", ", only", {{"only", 0, 0}}},
    };
    TempDir dir;
    dir.WriteFile("Axioms/inc.ax", "fof(inside, axiom, p).\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string main = dir.WriteFile(
            "main.p", std::string("include('Axioms/inc.ax'") + c.selection + ").\nfof(after).\n");
        TptpDirGuard tptp(nullptr);
        IncludeRead r = ReadInclude(main);
        EXPECT_EQ(r.first_literal, "fof");
        EXPECT_EQ(r.base_dir, dir.Path("Axioms/"));
        EXPECT_EQ(r.origin, main + ":1:(Column 1):");
        EXPECT_EQ(r.format, TSTPFormat);
        EXPECT_EQ(r.next_literal, "fof");
        ASSERT_EQ(r.names.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); i++) {
            EXPECT_EQ(r.names[i].name, c.expected[i].name);
            EXPECT_EQ(r.names[i].val1, c.expected[i].val1);
            EXPECT_EQ(r.names[i].val2, c.expected[i].val2);
        }
    }
}

TEST(ScanInclude, RelativeNamesResolveAgainstIncludingFileThenTptp) {
    TempDir problems;
    TempDir tptp;
    // Only in the TPTP directory.
    tptp.WriteFile("Axioms/tptp_only.ax", "from_tptp.\n");
    // In both: the including file's directory wins.
    tptp.WriteFile("Axioms/both.ax", "from_tptp.\n");
    problems.WriteFile("Axioms/both.ax", "from_local.\n");
    // A nested include resolves against the directory of the file that includes it.
    problems.WriteFile("Axioms/nested.ax", "include('deeper.ax').\n");
    problems.WriteFile("Axioms/deeper.ax", "from_deeper.\n");

    TptpDirGuard guard((tptp.Dir() + "/").c_str());
    {
        std::string main = problems.WriteFile("main.p", "include('Axioms/tptp_only.ax').\n");
        IncludeRead r = ReadInclude(main);
        EXPECT_EQ(r.first_literal, "from_tptp");
        EXPECT_EQ(r.base_dir, tptp.Path("Axioms/"));
        EXPECT_EQ(r.next_literal, "");  // the including file is at its end
    }
    {
        std::string main = problems.WriteFile("main.p", "include('Axioms/both.ax').\n");
        IncludeRead r = ReadInclude(main);
        EXPECT_EQ(r.first_literal, "from_local");
        EXPECT_EQ(r.base_dir, problems.Path("Axioms/"));
    }
    {
        std::string main = problems.WriteFile("main.p", "include('Axioms/nested.ax').\n");
        Scanner* in = CreateScanner(StreamTypeFile, main.c_str(), true, nullptr);
        StrTreeCell* names = nullptr;
        Scanner* nested = ScannerParseInclude(in, &names);
        Scanner* deeper = ScannerParseInclude(nested, &names);
        EXPECT_STREQ(DStrView(AktToken(deeper)->literal), "from_deeper");
        EXPECT_STREQ(DStrView(AktToken(deeper)->source), problems.Path("Axioms/deeper.ax").c_str());
        EXPECT_EQ(names, nullptr);
        DestroyScanner(deeper);
        DestroyScanner(nested);
        DestroyScanner(in);
    }
}

TEST(ScanInclude, CreateScannerResolution) {
    TempDir tptp;
    tptp.WriteFile("Problems/x.p", "tptp_x.\n");
    std::string absolute = tptp.Path("Problems/x.p");
    TptpDirGuard guard((tptp.Dir() + "/").c_str());
    {
        // An absolute name sets the directory from the name.
        Scanner* in = CreateScanner(StreamTypeFile, absolute.c_str(), true, nullptr);
        EXPECT_STREQ(ScannerGetDefaultDir(in), tptp.Path("Problems/").c_str());
        DestroyScanner(in);
    }
    {
        // A relative name not found from the working directory is read from the TPTP directory.
        Scanner* in = CreateScanner(StreamTypeFile, "Problems/x.p", true, nullptr);
        EXPECT_STREQ(DStrView(AktToken(in)->literal), "tptp_x");
        EXPECT_STREQ(ScannerGetDefaultDir(in), tptp.Path("Problems/").c_str());
        DestroyScanner(in);
    }
    {
        // A text scanner has no directory.
        Scanner* in = CreateScanner(StreamTypeInternalString, "a", true, nullptr);
        EXPECT_STREQ(ScannerGetDefaultDir(in), "");
        DestroyScanner(in);
    }
}

TEST(ScanInclude, FailuresEndWithTheirStatus) {
    TempDir problems;
    TempDir tptp;
    std::string main = problems.WriteFile("main.p", "include('Axioms/missing.ax').\n");
    std::string no_such = std::string("ondrik: ") + std::strerror(ENOENT) + "\n";
    {
        // Without a TPTP directory the first try is fatal and names the local path.
        auto result = RunChild([&] {
            TptpDirGuard guard(nullptr);
            ReadInclude(main);
        });
        EXPECT_EQ(result.status, 4);
        EXPECT_EQ(result.err,
                  "ondrik: Cannot open file " + problems.Path("Axioms/missing.ax") +
                      " for reading\n" + no_such);
    }
    {
        // With one, the message names the path under the TPTP directory.
        auto result = RunChild([&] {
            TptpDirGuard guard((tptp.Dir() + "/").c_str());
            ReadInclude(main);
        });
        EXPECT_EQ(result.status, 4);
        EXPECT_EQ(result.err,
                  "ondrik: Cannot open file " + tptp.Path("Axioms/missing.ax") + " for reading\n" +
                      no_such);
    }
    problems.WriteFile("Axioms/present.ax", "p.\n");

    struct Case {
        const char* name;
        const char* text;
        std::string message;
    };

    const Case cases[] = {
        {"not an include statement",
         "fof(a).",
         "(just read 'fof'): Identifier (include) expected, but Identifier not terminating in a "
         "number('fof') read "},
        {"file name must be single-quoted",
         "include(\"Axioms/present.ax\").",
         "(just read '\"Axioms/present.ax\"'): String enclosed in single quote ('') expected, "
         "but String enclosed in double quotes (\"\") read "},
        {"selection needs names or a list",
         "include('Axioms/present.ax', $x).",
         "(just read '$x'): Identifier not terminating in a number or Identifier terminating in "
         "a number or String enclosed in double quotes (\"\") or Integer (sequence of digits) or "
         "Opening square brace ('[') expected, but Interpreted function/predicate name "
         "('$name') read "},
        {"unclosed list",
         "include('Axioms/present.ax', [a b]).",
         "(just read 'b'): Closing square brace (']') expected, but Identifier not terminating "
         "in a number read "},
        {"missing full stop",
         "include('Axioms/present.ax') fof",
         "(just read 'fof'): Fullstop ('.') expected, but Identifier not terminating in a "
         "number read "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = problems.WriteFile("bad.p", c.text);
        auto result = RunChild([&] {
            TptpDirGuard guard(nullptr);
            ReadInclude(path);
        });
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.rfind("ondrik: " + path + ":1:(Column ", 0), 0u) << result.err;
    }
}

TEST(ScanInclude, ScannerLevelIncludeWordsFollowFilesAndReturn) {
    TempDir tptp;
    tptp.WriteFile("inc.p", "inner1 inner2");
    TptpDirGuard guard(nullptr);
    std::string saved = std::getenv("TPTP") != nullptr ? std::getenv("TPTP") : "";
    bool had = std::getenv("TPTP") != nullptr;
    ::setenv("TPTP", tptp.Dir().c_str(), 1);
    // The ring already holds a .. d when the include words are set; the word is then met by
    // the reads that follow. The text goes on far beyond the word, so that a scanner that
    // still read directly from the window would take it as an identifier.
    std::string text = "a b c d input('inc.p'). after" + std::string(100, ' ') + "zz";
    Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
    ScannerSetIncludeWords(in, "input");
    std::vector<std::string> literals;
    // Each token names its own stream: the text, the included file, the text again (a slot
    // whose source changes takes the new stream's type with it).
    std::vector<bool> from_file;
    std::vector<std::string> positions;
    while (!TestInpTok(in, TokEnd)) {
        literals.emplace_back(DStrView(AktToken(in)->literal));
        from_file.push_back(AktToken(in)->stream_type == StreamTypeFile);
        positions.emplace_back(TokenPosRep(AktToken(in)));
        NextToken(in);
    }
    DestroyScanner(in);
    if (had) {
        ::setenv("TPTP", saved.c_str(), 1);
    } else {
        ::unsetenv("TPTP");
    }
    EXPECT_EQ(literals,
              (std::vector<std::string>{"a", "b", "c", "d", "inner1", "inner2", "after", "zz"}));
    EXPECT_EQ(from_file, (std::vector<bool>{false, false, false, false, true, true, false, false}));
    ASSERT_EQ(positions.size(), 8u);
    EXPECT_EQ(positions[0].rfind("Parsing a user provided string: \"a b c d", 0), 0u);
    EXPECT_NE(positions[4].find("inc.p:1:(Column 1):"), std::string::npos) << positions[4];
    EXPECT_NE(positions[5].find("inc.p:1:(Column 8):"), std::string::npos) << positions[5];
    EXPECT_EQ(positions[6].rfind("Parsing a user provided string: \"a b c d", 0), 0u);
    EXPECT_NE(positions[6].find("\":1:(Column 25):"), std::string::npos) << positions[6];
}

}  // namespace
