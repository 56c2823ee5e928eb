// Constructor imports and the selection of the needed articles.
#include "checker/import/imp_constructors.h"

#include <algorithm>

#include "checker/base/article_names.h"
#include "checker/base/errors.h"
#include "checker/base/file_checks.h"
#include "checker/base/prel_files.h"
#include "checker/base/utilities.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/vrf_reader.h"

namespace checker::import {

using base::ConstructorsKind;

namespace {

// Loads constructors along with a table of articles, then uses a counter of used constructors to
// decide which articles stay. Each table entry holds cumulative counts per kind, so article i owns
// the numbers from CountsOf(i - 1) + 1 to CountsOf(i); counting, selecting and renumbering all
// rest on this. The steps build on each other: InitFromAco fills the lists, ReadOwnConstructors
// appends the article itself, ResetSelection selects everything, counting marks what is used, and
// SelectNeeded or DeselectUnused then only takes articles away. The resulting maps go into the
// shared repr::ConstrRenumber, replacing what was there.
constexpr int32_t kMapCapacity = 1500;
constexpr int kNoConstructorsFile = 808;

// Reads every remaining child of the reader's current element as a constructor into the list
// of its kind.
void ReadConstructorsByKind(repr::InQAXFileObj& in,
                            std::array<base::MList, repr::kConstrKindCount>& byKind) {
    while (in.AtStart()) {
        std::unique_ptr<repr::ConstrObj> c = in.ReadConstructor();
        // The kind is taken before c gives up its object. Appending in file order is what numbers
        // the constructors: a second file read into the same lists continues where the first one
        // stopped.
        base::ConstructorsKind kind = c->kind;
        byKind[kind].Insert(std::move(c));
    }
}

// A renumbering map of the given total: 0 at index 0 and entries 1 to max(total, capacity)
// addressable, all 0.
base::IntSequence ZeroMap(int32_t total) {
    // A total of 9 gives 1501 entries (0 to 1500), a total of 2000 gives 2001. The loop has to
    // insert the zeros, since SelectNeeded later overwrites entries by index.
    int32_t size = std::max(total, kMapCapacity) + 1;
    base::IntSequence map(size);
    for (int32_t i = 0; i < size; ++i)
        map.Insert(0);
    return map;
}

}  // namespace

void WriteSelectedSignatureOf(repr::OutQAXFileObj& out, const ImpMultConstrObj& constrs) {
    // The bound here is one higher than in ExportSelected, which leaves out the last article.
    out.WriteSelectedSignature(constrs.Articles, constrs.Selection, constrs.Articles.count - 1);
}

void ReadConstructorsHead(repr::InQAXFileObj& in,
                          base::MStringList& signature,
                          ConstrCountArray& counts) {
    in.ExpectStart(base::elConstructors);
    in.NextElementState();
    in.ReadSignature(signature);
    counts.fill(0);
    in.ReadConstrCounts(counts);
}

// ImpConstructorsObj.

ImpConstructorsObj::~ImpConstructorsObj() = default;

void ImpConstructorsObj::InitFromFile(const std::string& fileName) {
    if (fileName.empty())
        return;
    Constructors.SetLimit(50);
    repr::InQAXFileObj in(fileName);
    ReadConstructorsHead(in, ArticleNames, ConstrCounts);
    while (in.AtStart())
        Constructors.Insert(in.ReadConstructor());
    in.CloseElement();
}

// ImpMultConstrObj.

ImpMultConstrObj::ImpMultConstrObj() : ImpObj(impMultConstr) {
    for (base::MList& list : ConstrByKind)
        list.SetLimit(16);
}

ImpMultConstrObj::~ImpMultConstrObj() = default;

ConstrCountArray ImpMultConstrObj::CountsOf(int32_t i) const {
    // Out of range yields zeros, so callers can ask for CountsOf(i - 1) at article 0, or for the
    // last article of an empty table, without a special case.
    if (i < 0 || i >= Articles.count)
        return ConstrCountArray{};
    return static_cast<const repr::ImpConstrObj*>(Articles.items[i])->counts;
}

void ImpMultConstrObj::InitFromFile(const std::string& fileName) {
    if (fileName.empty())
        return;
    {
        repr::InQAXFileObj in(fileName);
        // The root is entered without checking its name, unlike in ReadConstructorsHead; here only
        // the signature is taken from the file.
        in.NextElementState();
        in.ReadSignature(ArticleNames);
    }
    for (int32_t i = 0; i < ArticleNames.count; ++i)
        Articles.Insert(std::make_unique<repr::ImpConstrObj>(ArticleNames.Get(i)));
    for (int32_t i = 0; i < Articles.count; ++i) {
        auto* art = static_cast<repr::ImpConstrObj*>(Articles.items[i]);
        std::string dco = base::PrelFileName(base::LowerCase(art->str), ".dco");
        if (dco.empty())
            base::InternalError(kNoConstructorsFile);
        repr::InQAXFileObj in(dco);
        // Read only to get past it to the counts, then dropped.
        base::MStringList signature;
        ReadConstructorsHead(in, signature, art->counts);
    }
    // Turns each article's own counts into running totals. It must go upwards, because the
    // previous entry has to be cumulative already: 3, 2, 4 becomes 3, 5, 9.
    for (int32_t i = 1; i < Articles.count; ++i) {
        auto* prev = static_cast<repr::ImpConstrObj*>(Articles.items[i - 1]);
        auto* art = static_cast<repr::ImpConstrObj*>(Articles.items[i]);
        for (int k = 0; k < repr::kConstrKindCount; ++k)
            art->counts[k] += prev->counts[k];
    }
    ConstrCountArray totals = CountsOf(Articles.count - 1);
    for (int k = 0; k < repr::kConstrKindCount; ++k) {
        // Only entries 0 to the total are filled, each mapping to itself; the capacity beyond them
        // stays unused.
        base::IntSequence map(std::max(kMapCapacity, totals[k] + 1));
        for (int32_t n = 0; n <= totals[k]; ++n)
            map.Insert(n);
        repr::ConstrRenumber[k] = std::move(map);
    }
}

void ImpMultConstrObj::InitFromAco() {
    const std::string fileName = base::ArticleName + ".aco";
    base::CheckFileCanOpen(fileName);
    Articles.SetLimit(20);
    repr::InQAXFileObj in(fileName);
    in.ExpectStart(base::elConstructors);
    in.NextElementState();
    in.ExpectStart(base::elSignatureWithCounts);
    in.NextElementState();
    while (in.AtStart()) {
        in.ExpectStart(base::elConstrCounts);
        auto art = std::make_unique<repr::ImpConstrObj>(in.GetAttr(base::atName));
        // Taken as they stand, with no cumulating pass as in InitFromFile: the accumulated file
        // must already hold running totals.
        in.ReadConstrCounts(art->counts);
        Articles.Insert(std::move(art));
    }
    in.CloseElement();
    Selection = base::NatFunc(0, Articles.count + 1);
    ReadConstructorsByKind(in, ConstrByKind);
    in.CloseElement();
    // Fixes the border between signature constructors and the article's own. It has to be recorded
    // before ReadOwnConstructors appends to the same lists, because ExportSelected writes from
    // here on.
    for (int k = 0; k < repr::kConstrKindCount; ++k)
        OwnStart[k] = ConstrByKind[k].count;
}

bool ImpMultConstrObj::ReadOwnConstructors() {
    const std::string fileName = base::ArticleName + ".dco";
    if (!base::FileExists(fileName))
        return false;
    repr::InQAXFileObj in(fileName);
    ReadConstructorsHead(in, ArticleNames, ConstrCounts);
    ReadConstructorsByKind(in, ConstrByKind);
    in.CloseElement();
    auto own = std::make_unique<repr::ImpConstrObj>(base::UpperCase(base::ArticleBareName));
    // The list lengths after appending are the cumulative counts of the new last article, in line
    // with the other entries.
    for (int k = 0; k < repr::kConstrKindCount; ++k)
        own->counts[k] = ConstrByKind[k].count;
    Articles.Insert(std::move(own));
    return true;
}

void ImpMultConstrObj::ResetSelection() {
    Selection = base::NatFunc(Articles.count, Articles.count + 1);
    for (int32_t i = 0; i < Articles.count; ++i)
        Selection.Up(i);
    Counter.Clear();
}

void ImpMultConstrObj::CountConstructorsFrom(const ConstrCountArray& start) {
    for (int k = 0; k < repr::kConstrKindCount; ++k) {
        const base::MList& list = ConstrByKind[k];
        for (int32_t j = start[k]; j < list.count; ++j) {
            const auto& c = *static_cast<const repr::ConstrObj*>(list.items[j]);
            Counter.CountConstructor(c);
            // For a redefining mode or functor, the argument types and result type of the
            // constructor it redefines count as used too. redefNr is a 1-based number in the same
            // list, hence the index redefNr - 1 and the upper bound check.
            if (c.redefNr > 0 && (k == base::coMode || k == base::coFunctor) &&
                c.redefNr <= list.count) {
                const auto& r = *static_cast<const repr::ConstrTypObj*>(list.items[c.redefNr - 1]);
                Counter.CountTypColl(r.argTypes);
                if (r.type)
                    Counter.CountTyp(*r.type);
            }
            if (k == base::coStructMode)
                Counter.CountTypColl(static_cast<const repr::StructConstrObj&>(c).prefixes);
        }
    }
}

void ImpMultConstrObj::CountArticle(int32_t i) {
    ConstrCountArray from = CountsOf(i - 1);
    ConstrCountArray to = CountsOf(i);
    for (int k = 0; k < repr::kConstrKindCount; ++k) {
        const base::MList& list = ConstrByKind[k];
        // With cumulative counts of 3 for the previous article and 5 for this one, numbers 4 and 5
        // are visited, at list entries 3 and 4.
        for (int32_t n = from[k] + 1; n <= to[k] && n <= list.count; ++n)
            Counter.CountConstructor(*static_cast<const repr::ConstrObj*>(list.items[n - 1]));
    }
}

bool ImpMultConstrObj::AnyCounted(int32_t i) const {
    ConstrCountArray from = CountsOf(i - 1);
    ConstrCountArray to = CountsOf(i);
    for (int k = 0; k < repr::kConstrKindCount; ++k)
        for (int32_t n = from[k] + 1; n <= to[k]; ++n)
            if (Counter.counts[k].HasElem(n))
                return true;
    return false;
}

// Judges by the present counts alone: unlike SelectNeeded, it does not count what the kept
// articles use in turn, and article 0 can be dropped as well.
void ImpMultConstrObj::DeselectUnused() {
    if (Articles.count == 0)
        return;
    if (!AnyCounted(0))
        Selection.DeleteElem(0);
    for (int32_t i = Articles.count - 1; i >= 1; --i)
        if (!AnyCounted(i))
            Selection.DeleteElem(i);
}

void ImpMultConstrObj::SelectNeeded() {
    // Going downwards makes one pass enough, provided an article uses only constructors of itself
    // and of earlier articles: by the time article i is tested, all later kept ones have added
    // their uses. A kept article is counted whole, since all its constructors stay. An upward pass
    // would miss uses that later articles add.
    for (int32_t i = Articles.count - 1; i >= 1; --i) {
        if (AnyCounted(i))
            CountArticle(i);
        else
            Selection.DeleteElem(i);
    }
    ConstrCountArray totals = CountsOf(Articles.count - 1);
    ConstrCountArray kept{};
    for (int k = 0; k < repr::kConstrKindCount; ++k)
        repr::ConstrRenumber[k] = ZeroMap(totals[k]);
    // Article 0 is not tested in the loop above; it is kept whether or not anything in it is
    // counted.
    if (!Selection.HasElem(0))
        Selection.Up(0);
    for (int32_t i = 0; i < Articles.count; ++i) {
        if (!Selection.HasElem(i))
            continue;
        ConstrCountArray from = CountsOf(i - 1);
        ConstrCountArray to = CountsOf(i);
        // Numbers of kept articles close up, those of dropped ones stay 0. With cumulative counts
        // 3, 5, 9 and article 1 dropped, 1 to 3 keep their numbers, 4 and 5 map to 0, and 6 to 9
        // become 4 to 7.
        for (int k = 0; k < repr::kConstrKindCount; ++k)
            for (int32_t n = from[k] + 1; n <= to[k]; ++n)
                repr::ConstrRenumber[k].AtPut(n, ++kept[k]);
    }
}

void ImpMultConstrObj::ExportSelected(const ImpMultConstrObj&, const std::string& fileName) {
    static constexpr ConstructorsKind kOrder[] = {base::coAttribute,
                                                  base::coFunctor,
                                                  base::coMode,
                                                  base::coPredicate,
                                                  base::coStructMode,
                                                  base::coAggregate,
                                                  base::coSelector};
    repr::OutQAXFileObj out(fileName);
    out.WriteElemOpen(base::elConstructors);
    // Stopping at count - 2 assumes that the article itself has been appended as the last entry.
    out.WriteSelectedSignature(Articles, Selection, Articles.count - 2);
    out.WriteConstrCounts(ConstrCounts);
    for (ConstructorsKind k : kOrder) {
        const base::MList& list = ConstrByKind[k];
        // j + 1 is the number within the whole accumulated list: with OwnStart at 9, the first own
        // constructor is written as number 10.
        for (int32_t j = OwnStart[k]; j < list.count; ++j)
            out.WriteConstructor(*static_cast<const repr::ConstrObj*>(list.items[j]), j + 1);
    }
    out.WriteElemEnd(base::elConstructors);
    out.Done();
}

}  // namespace checker::import
