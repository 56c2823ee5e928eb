// Notation imports: an article's notations file (signature, the vocabularies with their
// symbol counts, the patterns with their own formats), and the marking object that selects
// the vocabularies some pattern uses, maps the symbol numbers onto the marked vocabularies and
// writes a notations file listing only those.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "checker/base/formats.h"
#include "checker/base/int_containers.h"
#include "checker/base/string_list.h"
#include "checker/import/imp_objects.h"

namespace checker::import {

/// The notations file of an article.
class ImpNotationObj : public ImpObj {
public:
    /// Vocabulary names, each with an AbsVocabularyObj of its symbol counts (owned).
    base::MStringList Vocabularies;
    /// Never filled: every pattern carries its own format.
    base::FormatsList Formats{0};
    base::MList Patterns{8};  ///< PatternObj, owned

    ImpNotationObj() : ImpObj(impNotation) {}

    ~ImpNotationObj() override;

    /// An empty name leaves the object empty; otherwise the root "Notations": the signature,
    /// the vocabularies, then patterns (any other child is assertion 7503).
    void InitFromFile(const std::string& fileName);
    /// Hands every pattern to the counter's pattern count.
    void CountConstructors(repr::ConstrCounterObj& counter) const;
    /// Writes the file with the own signature and every vocabulary.
    void Export(const std::string& fileName);

protected:
    explicit ImpNotationObj(ImportKind kind) : ImpObj(kind) {}

    /// Writes "Notations": the signature (selected when `constrs` is given), the vocabularies
    /// (those `marks` holds when given), every pattern.
    void WriteFile(const std::string& fileName,
                   const ImpMultConstrObj* constrs,
                   const base::NatFunc* marks);
};

/// The letters of the symbols that vocabularies number.
inline constexpr char kSymbolLetters[] = {'G', 'K', 'L', 'M', 'O', 'R', 'U', 'V'};

/// A notation import that marks the vocabularies its patterns use.
class ImpNotationMarkingObj : public ImpNotationObj {
public:
    /// The marked vocabularies (indexes into Vocabularies) are the keys.
    base::NatFunc Marks{0, 8};
    /// Per letter 'A' to 'Z' (index letter - 'A'): entry s of a symbol letter's map is the
    /// number of symbol s among the symbols of the marked vocabularies (0 when unmarked).
    std::array<base::IntSequence, 26> SymbolMaps;

    ImpNotationMarkingObj() : ImpNotationObj(impMarkNotation) {}

    ~ImpNotationMarkingObj() override;

    void InitFromFile(const std::string& fileName);
    /// Marks every vocabulary that the format of some pattern uses.
    void MarkVocabularies();
    /// Builds the maps of the eight symbol letters from the marks; each is addressable up to
    /// the letter's total over all vocabularies (at least 1500).
    void BuildSymbolMaps();
    /// Writes the file with the selected signature, the marked vocabularies, every pattern.
    void ExportSelected(const ImpMultConstrObj& constrs, const std::string& fileName) override;
};

}  // namespace checker::import
