// The library part of the tests' fixture generator: the constructors files (".dco") of
// library articles, each described by its name, its signature and its own constructors (built
// with EnvBuilder), written into a library tree `prel/<first letter>/<name>.dco` through the
// library writer OutQAXFileObj; and the named library of the import tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checker/base/xml_names.h"
#include "tests/fixtures_gen/env_fixtures.h"

namespace tests::fixtures {

/// One library article's constructors file.
struct LibArticle {
    std::string name;                    ///< the article identifier, any case
    std::vector<std::string> signature;  ///< as written into the file
    EnvFixture own;                      ///< only its constructors are written
    /// The ConstrCounts written; by default the number of own constructors of each kind.
    std::optional<std::array<int32_t, 7>> counts;
    checker::base::TXMLElemKind root = checker::base::elConstructors;
};

/// An article from a signature and a builder of its own constructors.
LibArticle MakeLibArticle(std::string name, std::vector<std::string> signature, EnvBuilder&& own);

/// Writes the article as `<libDir>prel/<first letter>/<lower-case name>.dco` (libDir ends in
/// "/"; the folders are created) and gives that path. The constructors keep the numbers the
/// builder gave them.
std::string WriteLibArticle(const LibArticle& article, const std::string& libDir);

/// A theorem of a library theorems file; a constructor kind '?' writes no constructor.
struct LibTheorem {
    char kind;
    std::string formula;
    char constrKind = '?';
    int32_t constrNr = 0;
};

/// A scheme: its argument types and its formulas (texts of expr_text.h).
struct LibScheme {
    std::vector<std::string> types;
    std::vector<std::string> formulas;
};

/// A requirement entry; `withChild` gives the element a child, which no such file has.
struct LibRequirement {
    char constrKind;
    int32_t constrNr;
    int32_t reqNr;
    bool withChild = false;
};

/// A vocabulary of a notations file with its symbol counts by kind letter.
struct LibVocabulary {
    std::string name;
    std::vector<std::pair<char, int32_t>> counts;
};

/// A notation pattern with its own format: the format's kind letter and symbol (for 'K' also
/// the right bracket), the pattern's notation kind letter and constructor.
struct LibPattern {
    char formatKind;
    int32_t symbol;
    int32_t rightSymbol;
    char notationKind;
    char constrKind;
    int32_t constrNr;
    std::vector<std::string> loci;
};

/// The contents of an article's library-form environment files.
struct LibFiles {
    std::vector<std::string> signature;
    EnvFixture env;  ///< its clusters, definientia and identifications
    std::vector<LibTheorem> theorems;
    std::vector<LibScheme> schemes;
    std::vector<LibRequirement> requirements;
    std::vector<LibVocabulary> vocabularies;
    std::vector<LibPattern> patterns;
};

/// Writes the library-form file of the root element (Registrations, IdentifyRegistrations,
/// Definientia, Theorems, Schemes, Requirements or Notations): the signature, then the items
/// of `files` that belong to that root, through the library writer with renumbering off.
void WriteLibFile(const std::string& path, checker::base::TXMLElemKind root, const LibFiles& files);

/// One article of an accumulated constructors file: its name and cumulative counts.
struct AcoArticle {
    std::string name;
    std::array<int32_t, 7> counts;
};

/// Writes an accumulated constructors file (".aco"): SignatureWithCounts, then the
/// constructors of `constrs` numbered per kind from 1.
void WriteAcoFile(const std::string& path,
                  const std::vector<AcoArticle>& articles,
                  const EnvFixture& constrs);

/// The library of the import tests, each type with one Cluster:
/// ARTA: no signature; modes M1, M2 (of M1), attribute V1 of M1, functor K1 of M1 to M2.
/// ARTB: signature ARTA; modes M1 (local 3), M2, M3, functor K1 (local 2).
/// ARTC: signature ARTA, ARTB; one mode.
/// ARTF: signature ARTB; one mode (local 4) and a functor from local mode 1 to local mode 4.
/// ARTL: signature "arta" (lower case); one mode.
/// ARTE: signature ARTD, of which there is no file; one mode.
/// ARTH: signature ARTB without ARTA before it; one mode.
std::vector<LibArticle> ImportLibrary();
/// Writes every article of ImportLibrary() into the tree at libDir.
void WriteImportLibrary(const std::string& libDir);

}  // namespace tests::fixtures
