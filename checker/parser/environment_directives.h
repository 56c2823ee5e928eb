// The reader of an article's environment part ("environ", then directives naming articles, up
// to "begin") and the description it fills: per directive kind the sorted list of the articles
// named. The reader scans with the language's own dictionary from the library directory, since
// the article's vocabulary is known only after its directives are read. The Parser pass itself
// skips the environment part; this reader serves the preparation of environments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "checker/parser/scanner.h"

namespace checker::parser {

/// The kinds of directive; a directive word is the token syDirective with number kind + 1.
enum class DirectiveKind : uint8_t {
    syVocabularies,
    syNotations,
    syDefinitions,
    syTheorems,
    sySchemes,
    syRegistrations,
    syConstructors,
    syRequirements,
};

inline constexpr int kDirectiveKindCount = 8;

/// Errors of the environment part.
inline constexpr int kNoDirectiveError = 210;        ///< a token that begins no directive
inline constexpr int kSecondEnvironError = 211;      ///< "environ" again
inline constexpr int kMissingEnvironError = 212;     ///< the article does not begin with it
inline constexpr int kTextBeforeBeginError = 213;    ///< the text proper begins before "begin"
inline constexpr int kEndInEnvironmentError = 216;   ///< "end" in the environment part
inline constexpr int kMissingSemicolonError = 217;   ///< a directive not closed by ";"
inline constexpr int kNoArticleNameError = 300;      ///< no article name where one must stand
inline constexpr int kArticleNamedTwiceError = 810;  ///< a name twice in one directive
inline constexpr int kNameNotUpperCaseError = 891;   ///< a name with lower-case letters
inline constexpr int kNameTooLongError = 892;        ///< a name of more than 8 characters

/// The longest article name.
inline constexpr size_t kMaxArticleNameLength = 8;

/// An article name and the position where it was written.
class ImpArticleId : public base::MStrObj {
public:
    base::Position pos;

    ImpArticleId(std::string name, base::Position at) : base::MStrObj(std::move(name)), pos(at) {}

    ImpArticleId(const ImpArticleId&) = default;

    std::unique_ptr<base::MObject> CopyObject() const override {
        return std::make_unique<ImpArticleId>(*this);
    }
};

/// Per directive kind the articles named, sorted by name (kept in the order they were named,
/// with a sorted index beside).
class EnvironmentDescr : public base::MObject {
public:
    struct EmptyTag {};

    /// Init: "HIDDEN" at line 1, column 1 in the lists of vocabularies, notations,
    /// constructors and requirements; the other lists empty.
    EnvironmentDescr();
    /// InitEmpty: every list empty.
    explicit EnvironmentDescr(EmptyTag);
    /// InitFromFile: the description stored in the file (CheckFileCanOpen first; a malformed
    /// number ends the run with kInvalidNumericFormat, a file that ends early with
    /// kPrfShortError).
    explicit EnvironmentDescr(const std::string& fileName);
    EnvironmentDescr(const EnvironmentDescr&) = delete;
    EnvironmentDescr& operator=(const EnvironmentDescr&) = delete;
    ~EnvironmentDescr() override;

    /// Writes the description: per kind in order a line with the number of names, then per
    /// name a line with the name and a line "line col " (each number followed by a blank).
    void StoreToFile(const std::string& fileName) const;

    /// The list of a kind (items ImpArticleId).
    base::MSortedStrList& List(DirectiveKind kind) { return m_lists[static_cast<int>(kind)]; }

    const base::MSortedStrList& List(DirectiveKind kind) const {
        return m_lists[static_cast<int>(kind)];
    }

    /// Enters the name at the position unless the kind's list holds it; whether it did.
    bool Insert(DirectiveKind kind, std::string_view name, base::Position at);
    /// Every list emptied, then the "HIDDEN" entries of Init.
    void Reset();

private:
    base::MSortedStrList m_lists[kDirectiveKindCount] = {
        base::MSortedStrList(20),
        base::MSortedStrList(20),
        base::MSortedStrList(20),
        base::MSortedStrList(20),
        base::MSortedStrList(20),
        base::MSortedStrList(20),
        base::MSortedStrList(20),
        base::MSortedStrList(20),
    };
};

/// The scanner of the environment part: identifiers are made of letters, digits and '_'.
class AccScannObj : public MScannObj {
public:
    /// As MScannObj: the dictionary dictionaryName + ".dct", the first token read.
    AccScannObj(const std::string& articleFile, const std::string& dictionaryName);
    ~AccScannObj() override;

    bool IsIdentChar(unsigned char c) const override;
};

/// Reads the environment part of the current article (base::ArticleName + base::ArticleExt)
/// into the description, which is first reset to Init's content; errors are reported at their
/// positions. Uses and disposes of Scanner; the dictionary is base::LibDir + "qovar.dct" (it and
/// the article must open: CheckFileCanOpen).
void ReadEnvironment(EnvironmentDescr& description);

}  // namespace checker::parser
