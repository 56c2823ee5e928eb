// Constructor imports: the constructors file of one article (ImpConstructorsObj) and an
// article with everything its signature brings (ImpMultConstrObj), which decides which
// signature articles are needed, builds the renumbering maps that close the gaps of the dropped
// ones and writes a constructors file that lists only the selected articles.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "checker/base/int_containers.h"
#include "checker/import/imp_objects.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/constr_table.h"

namespace checker::repr {
class InQAXFileObj;
}

namespace checker::import {

using ConstrCountArray = std::array<int32_t, repr::kConstrKindCount>;

/// Reads the head of a constructors file at the reader's root: checks the root "Constructors"
/// (assertion 7503), reads the signature into `signature` and the counts into `counts` (0 for
/// the kinds not listed), leaving the reader at the first constructor.
void ReadConstructorsHead(repr::InQAXFileObj& in,
                          base::MStringList& signature,
                          ConstrCountArray& counts);

/// The constructors file of one article: its signature, its own counts and its constructors.
class ImpConstructorsObj : public ImpObj {
public:
    ConstrCountArray ConstrCounts{};
    base::MList Constructors{8};  ///< ConstrObj, owned, in file order

    ImpConstructorsObj() : ImpObj(impConstructors) {}

    ~ImpConstructorsObj() override;

    /// An empty name leaves the object empty; otherwise the root must be "Constructors"
    /// (assertion 7503): the signature, the counts, then every constructor.
    void InitFromFile(const std::string& fileName);
};

/// An article with the constructors of its whole signature.
class ImpMultConstrObj : public ImpObj {
public:
    ConstrCountArray ConstrCounts{};
    /// The number of constructors of each kind read from the accumulated file.
    ConstrCountArray OwnStart{};
    /// ImpConstrObj per article: its name and the cumulative counts of it and all before it.
    base::MList Articles{16};
    /// The selected articles are the keys.
    base::NatFunc Selection{0, 16};
    repr::ConstrCounterObj Counter;
    /// Per kind, the constructor numbered n is entry n - 1 (owned).
    std::array<base::MList, repr::kConstrKindCount> ConstrByKind;

    ImpMultConstrObj();
    ~ImpMultConstrObj() override;

    /// An empty name leaves the object empty. Otherwise the signature of the file, each
    /// article's counts from its own constructors file (internal error 808 when it has none),
    /// cumulated, and identity maps in ConstrRenumber up to the totals.
    void InitFromFile(const std::string& fileName);
    /// Reads the article's accumulated constructors file (ArticleName + ".aco").
    void InitFromAco();
    /// Appends the article's own constructors file (ArticleName + ".dco") and the article
    /// itself; false, with nothing changed, when the file does not exist.
    virtual bool ReadOwnConstructors();
    /// Every article selected, the counter emptied.
    void ResetSelection();
    /// Counts what the constructors from the given positions on use.
    void CountConstructorsFrom(const ConstrCountArray& start);
    /// Counts what every constructor of article i (i >= 1) uses.
    void CountArticle(int32_t i);
    /// Drops every article none of whose constructors is counted.
    void DeselectUnused();
    /// Closes the selection under use and builds the compressing maps in ConstrRenumber.
    void SelectNeeded();
    /// Writes the article's constructors file with the selected signature (the last article,
    /// the article itself, never listed).
    void ExportSelected(const ImpMultConstrObj& ignored, const std::string& fileName) override;

    /// The counts of article i (cumulative); all 0 for i < 0.
    ConstrCountArray CountsOf(int32_t i) const;

private:
    bool AnyCounted(int32_t i) const;
};

}  // namespace checker::import
