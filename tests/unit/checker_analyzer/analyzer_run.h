// Runs small articles through the Parser and Analyzer passes in a child process, in the
// environment "an" (the tiny constructors and notations, the vocabulary "set", "=", "in",
// "c="), and reads the analysed article back as an element tree.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/support/child_process.h"

namespace analyzer_test {

/// One element of an XML file: its name, attributes and child elements.
struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<XmlNode> kids;

    /// The names of the child elements, blank-separated.
    std::string KidNames() const;
    /// The i-th child named `name` (from 0); fails the test and returns an empty node when
    /// there is none.
    const XmlNode& Kid(const std::string& name, int i = 0) const;
    std::string Attr(const std::string& key) const;
};

/// The first element named `name` below `node`, found depth-first; an empty node when there
/// is none (the node lives as long as `node`).
const XmlNode& FindElem(const XmlNode& node, const std::string& name);

/// The number of lines of a text (of an errors file).
int LineCount(const std::string& text);

/// The element tree of an XML text (the root element; empty name when there is none).
XmlNode ParseXml(const std::string& text);

/// The environment "an": tiny's files and the vocabulary's ("set" M1, "=" R2, "in" R3, "c="
/// R4, the attributes "empty" V5 and "void" V6 without patterns in tiny). `edit` may change the tiny
/// fixture before it is written; `moreWords` are vocabulary lines after those (their formats
/// are numbered from 7).
void WriteAnEnvironment(const std::function<void(tests::fixtures::EnvFixture&)>& edit = {},
                        const std::string& moreWords = {});

/// The vocabulary of the environment "an2": an's symbols, "inn" (R4), "full" (V2), "+" and "*"
/// (O1, O2, priority 64), "Any" (M2), the structure "S" (G1) with the selectors "sa", "sb";
/// the formats are an's and "empty"'s (5).
extern const char* const kAn2Vocabulary;

/// The environment "an2": the fixture generator's "an2" (tiny with the attribute V1 and a
/// second pattern of R1, so that "in" is the third predicate pattern) with kAn2Vocabulary; or,
/// named "an3", the generator's "an3" (an2 with the cluster "empty set") with the same words;
/// or, named "an2s", the generator's "an2s" with the attribute "strict" (V1, format 1) put
/// before kAn2Vocabulary ("full" becomes V3).
/// `moreWords` are vocabulary lines appended to kAn2Vocabulary.
void WriteAn2Environment(const std::string& name = "an2", const std::string& moreWords = {});

/// Runs verifier's Parser and Analyzer passes over the article text in the environment "an2"
/// (or `env`, "an3") in a child process; `editPar`, when given, rewrites the parse file between
/// the passes; `moreWords` extend the vocabulary.
std::unique_ptr<tests::support::ChildRun> RunAn2Article(
    const std::string& text,
    const std::function<std::string(const std::string&)>& editPar = {},
    const std::string& env = "an2",
    const std::string& moreWords = {});

/// Checks that the errors file holds exactly one line and that it ends in the code.
void ExpectOneErrorOf(const std::string& err, int code);

/// The lines 1-4 of the article an1 (environ, vocabularies, begin, the reservation of x, y).
extern const char* const kAnHeader;

/// Runs verifier's Parser and Analyzer passes over the article text in a child process in the
/// environment "an"; the errors file is an1.err, the analysed article an1.xml.
std::unique_ptr<tests::support::ChildRun> RunArticle(
    const std::string& text,
    const std::function<void(tests::fixtures::EnvFixture&)>& edit = {},
    const std::string& moreWords = {});

/// Runs only the Analyzer pass over the given parse file (an1.par) in a child process;
/// `afterEnv` may change the environment's files once they are written; with `twice` the
/// pass runs a second time after DisposeAnalyzer.
std::unique_ptr<tests::support::ChildRun> RunParseFile(const std::string& par,
                                                       const std::function<void()>& afterEnv = {},
                                                       bool twice = false);

}  // namespace analyzer_test
