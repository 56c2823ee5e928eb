// The imported-article table, the loading of the articles' constructors and the cut-off.
#include "checker/import/imp_table.h"

#include "checker/base/constructor_kinds.h"
#include "checker/base/prel_files.h"
#include "checker/base/string_list.h"
#include "checker/base/utilities.h"
#include "checker/import/imp_constructors.h"
#include "checker/import/import_log.h"
#include "checker/import/renumber.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/vrf_reader.h"

namespace checker::import {

using base::ConstructorsKind;

// Keeps the table of imported articles and turns the constructor numbers of single files into
// global ones. Each entry stores the totals before its article, so an article owns the numbers
// above its own base up to the next entry's base, and a closing entry bounds the last article.
// ImportArticle extends the table and loads constructors into ConstrTable; CutOff extends it by
// counts alone and fills the ConstrRenumber maps, until CutOffEnd takes both back. Both paths mark
// the new articles by FirstNewImp and share ConstrTotals, so entries must be handled in index
// order.
int32_t ImpCount = 0;
std::array<std::unique_ptr<repr::ImpConstrObj>, kMaxImpCount + 2> ImpTable;
std::array<int32_t, repr::kConstrKindCount> ConstrTotals{};
base::NatSeq ImpSignature{40, 40};
int32_t FirstNewImp = 0;
int32_t CutOffStart = 0;

namespace {

constexpr int kNoFileOnCutOff = 804;
constexpr int kNoFileOnLoad = 808;
constexpr int kUnknownSignatureName = 825;
constexpr int kTableOutOfStep = 8001;

const char kNoFileLine[] = "**** Cannot find constructors file: ";
const char kUnknownNameLine[] = "**** Cannot find constructors name on constructor list: ";

// Entry 0 is a filler, so the articles of a signature start at entry 1; the loop at the end of
// CutOff relies on that.
void NewImpSignature() {
    ImpSignature = base::NatSeq(40, 40);
    ImpSignature.InsertElem(0);
}

std::string DcoFileName(const std::string& name) {
    return base::PrelFileName(base::LowerCase(name), ".dco");
}

const ConstrCountArray& BaseOf(int32_t i) {
    return ImpTable[static_cast<size_t>(i)]->counts;
}

// Closes the range of the last article. With ImpCount at its limit of 400 this writes index 401,
// the last of the table's 402 entries.
void MakeSentinel() {
    auto sentinel = std::make_unique<repr::ImpConstrObj>("");
    sentinel->counts = ConstrTotals;
    ImpTable[static_cast<size_t>(ImpCount) + 1] = std::move(sentinel);
}

// Looks up every name of the signature; the ones not found end the run with 825.
void RequireEarlier(const base::MStringList& signature, int32_t i, bool append) {
    // Only articles before i qualify, so a file can refer only to articles that precede it in the
    // table. With `append`, the upper bound of article j is the base of j + 1, at most i, which is
    // why the caller sets the counts of entry i before calling this.
    for (int32_t s = 0; s < signature.count; ++s) {
        int32_t j = FindImpArticle(signature.Get(s), i - 1);
        if (j == 0) {
            WriteLogLine(kUnknownNameLine + signature.Get(s));
            ImportStop(kUnknownSignatureName, base::CurPos, signature.Get(s));
        }
        if (append)
            AppendArticleConstrs(j);
    }
}

// Renumbers what a constructor of an imported file holds, by its kind.
void RenumberConstructor(repr::ConstrObj& c) {
    RenumberTypList(c.argTypes);
    switch (c.kind) {
        case base::coMode:
        case base::coAttribute:
        case base::coFunctor: {
            auto& t = static_cast<repr::ConstrTypObj&>(c);
            if (t.type)
                RenumberTyp(*t.type);
            // 0 means that nothing is redefined and must stay 0, so it is not looked up in the
            // map.
            if (c.redefNr != 0)
                c.redefNr = RenumberedNr(c.kind, c.redefNr);
            break;
        }
        case base::coPredicate:
            if (c.redefNr != 0)
                c.redefNr = RenumberedNr(c.kind, c.redefNr);
            break;
        case base::coStructMode: {
            auto& s = static_cast<repr::StructConstrObj&>(c);
            s.aggrNr = RenumberedNr(base::coAggregate, s.aggrNr);
            if (s.fields) {
                // The set is rebuilt instead of changed in place, because its elements are the
                // selector numbers themselves and these change.
                auto fields = std::make_unique<base::NatSet>(s.fields->count, 0);
                for (int32_t i = 0; i < s.fields->count; ++i)
                    fields->InsertElem(RenumberedNr(base::coSelector, s.fields->items[i].x));
                s.fields = std::move(fields);
            }
            RenumberTypList(s.prefixes);
            break;
        }
        case base::coSelector: {
            auto& t = static_cast<repr::ConstrTypObj&>(c);
            if (t.type)
                RenumberTyp(*t.type);
            break;
        }
        case base::coAggregate: {
            auto& a = static_cast<repr::AggrConstrObj&>(c);
            if (a.type)
                RenumberTyp(*a.type);
            // Unlike the field set of a structure, this is a list of items, so each number is
            // replaced in place and the order of the fields is kept.
            for (int32_t i = 0; i < a.fields.count; ++i) {
                auto* item = static_cast<base::TIntItem*>(a.fields.items[i]);
                item->value = RenumberedNr(base::coSelector, item->value);
            }
            break;
        }
    }
}

}  // namespace

// ConstrTotals is not touched here; ClearConstrTotals resets it separately.
void InitImpTable() {
    ImpCount = 0;
    NewImpSignature();
    FirstNewImp = 0;
    CutOffStart = 0;
    for (auto& entry : ImpTable)
        entry.reset();
}

void DoneImpTable() {
    for (auto& entry : ImpTable)
        entry.reset();
    ImpSignature = base::NatSeq();
    ImpCount = 0;
}

void ClearConstrTotals() {
    ConstrTotals.fill(0);
}

// The new entry takes the slot of the former closing entry, and its counts are still 0. Ranges at
// the end of the table are therefore usable again only after LoadNewArticles or CountNewArticles
// has set the bases and called MakeSentinel.
void AddImpArticle(const std::string& name) {
    int count = ImpCount;
    base::IncIndexChecked(count, base::ImpSgnIndex);
    ImpCount = count;
    ImpSignature.InsertElem(ImpCount);
    ImpTable[static_cast<size_t>(ImpCount)] =
        std::make_unique<repr::ImpConstrObj>(base::UpperCase(name));
}

int32_t FindImpArticle(const std::string& name, int32_t last) {
    const std::string upper = base::UpperCase(name);
    for (int32_t i = 1; i <= last; ++i)
        if (ImpTable[static_cast<size_t>(i)] && ImpTable[static_cast<size_t>(i)]->str == upper)
            return i;
    return 0;
}

// With bases 0 and 5 and a closing total of 8 for a kind, numbers 1 to 5 belong to article 1 and 6
// to 8 to article 2. An article without constructors of the kind has an empty range and is passed
// over; number 0 and numbers above the total give 0.
int32_t ArticleOfConstr(char kindLetter, int32_t nr) {
    ConstructorsKind k = base::LetterToConstrKind(kindLetter);
    for (int32_t i = 1; i <= ImpCount; ++i) {
        if (!ImpTable[static_cast<size_t>(i) + 1])
            break;
        if (BaseOf(i)[k] < nr && nr <= BaseOf(i + 1)[k])
            return i;
    }
    return 0;
}

void AppendArticleConstrs(int32_t j) {
    for (int k = 0; k < repr::kConstrKindCount; ++k)
        for (int32_t n = BaseOf(j)[k] + 1; n <= BaseOf(j + 1)[k]; ++n)
            repr::ConstrRenumber[k].Insert(n);
}

void ImportStop(int code, base::Position pos, const std::string&) {
    base::CurPos = pos;
    base::InternalError(code);
}

void ReadImpSignature(const std::string& name) {
    base::MStringList signature;
    {
        repr::InQAXFileObj in(DcoFileName(name));
        in.ExpectStart(base::elConstructors);
        in.NextElementState();
        in.ReadSignature(signature);
    }
    // The new signature and FirstNewImp must be set before the loop, since AddImpArticle appends
    // to ImpSignature and raises ImpCount. Either branch thus adds one entry, in the order of the
    // file.
    NewImpSignature();
    FirstNewImp = ImpCount;
    for (int32_t s = 0; s < signature.count; ++s) {
        int32_t j = FindImpArticle(signature.Get(s), ImpCount);
        if (j != 0)
            ImpSignature.InsertElem(j);
        else
            AddImpArticle(signature.Get(s));
    }
}

void ImportArticle(const std::string& name) {
    ReadImpSignature(name);
    // The article is added after its signature, so everything it refers to has a lower index and
    // is loaded first. If nothing new was added, LoadNewArticles only renews the closing entry.
    if (FindImpArticle(name, ImpCount) == 0)
        AddImpArticle(name);
    LoadNewArticles();
}

void LoadNewArticles() {
    for (int32_t i = FirstNewImp + 1; i <= ImpCount; ++i) {
        repr::ImpConstrObj& art = *ImpTable[static_cast<size_t>(i)];
        // The base has to be taken before this article's constructors raise the totals.
        art.counts = ConstrTotals;
        const std::string fileName = DcoFileName(art.str);
        ImpConstructorsObj file;
        file.InitFromFile(fileName);
        if (file.Constructors.count == 0) {
            WriteLogLine(kNoFileLine + art.str);
            ImportStop(kNoFileOnLoad, base::CurPos, art.str);
        }
        InitConstrRenumber();
        WriteLogLine("  <" + fileName);
        RequireEarlier(file.ArticleNames, i, true);
        // The maps follow the file's numbering: constructors of the signature articles in
        // signature order, then its own. If the signature brings 3 modes and the file adds 2 while
        // the mode total is 20, the own ones become 21 and 22. All are entered before renumbering
        // starts, so a constructor may refer to a later one of the same file.
        for (int k = 0; k < repr::kConstrKindCount; ++k)
            for (int32_t n = 1; n <= file.ConstrCounts[k]; ++n)
                repr::ConstrRenumber[k].Insert(ConstrTotals[k] + n);
        for (int32_t c = 0; c < file.Constructors.count; ++c)
            RenumberConstructor(*static_cast<repr::ConstrObj*>(file.Constructors.items[c]));
        for (int32_t c = 0; c < file.Constructors.count; ++c) {
            // Ownership passes from the file's list to ConstrTable; the slot is set to null so
            // that the list no longer refers to the object.
            std::unique_ptr<base::MObject> owned(file.Constructors.items[c]);
            file.Constructors.items[c] = nullptr;
            ConstructorsKind k = static_cast<repr::ConstrObj*>(owned.get())->kind;
            int total = ConstrTotals[k];
            base::IncIndexChecked(total, base::ConstrKindToIndex(k));
            ConstrTotals[k] = total;
            repr::ConstrTable[k]->Insert(std::move(owned));
            // The table holds one entry more than the total, which keeps a constructor's global
            // number equal to its index; a mismatch ends the run.
            if (repr::ConstrTable[k]->count != ConstrTotals[k] + 1)
                base::InternalError(kTableOutOfStep);
        }
        DisposeConstrRenumber();
        file.Constructors.DeleteAll();
    }
    MakeSentinel();
}

// Reads only the head of each file and adds its counts, leaving ConstrTable unchanged. Until
// CutOffEnd the totals can therefore exceed what the table holds.
void CountNewArticles() {
    for (int32_t i = FirstNewImp + 1; i <= ImpCount; ++i) {
        repr::ImpConstrObj& art = *ImpTable[static_cast<size_t>(i)];
        art.counts = ConstrTotals;
        const std::string fileName = DcoFileName(art.str);
        if (fileName.empty()) {
            WriteLogLine(kNoFileLine + art.str);
            ImportStop(kNoFileOnCutOff, base::CurPos, art.str);
        }
        WriteLogLine("  <" + fileName);
        base::MStringList signature;
        ConstrCountArray counts{};
        {
            repr::InQAXFileObj in(fileName);
            ReadConstructorsHead(in, signature, counts);
        }
        RequireEarlier(signature, i, false);
        for (int k = 0; k < repr::kConstrKindCount; ++k)
            ConstrTotals[k] += counts[k];
    }
    MakeSentinel();
}

void CutOff(const std::string& articleName, const ImpObj& obj) {
    WriteLogLine("  <" + articleName);
    CutOffStart = ImpCount;
    NewImpSignature();
    FirstNewImp = ImpCount;
    for (int32_t s = 0; s < obj.ArticleNames.count; ++s) {
        int32_t j = FindImpArticle(obj.ArticleNames.Get(s), ImpCount);
        if (j != 0)
            ImpSignature.InsertElem(j);
        else
            AddImpArticle(obj.ArticleNames.Get(s));
    }
    CountNewArticles();
    if (ImpCount != CutOffStart) {
        WriteLogLine("   The cutting off constructors:");
        for (int32_t i = CutOffStart + 1; i <= ImpCount; ++i)
            WriteLogLine("    - " + ImpTable[static_cast<size_t>(i)]->str);
    }
    // The maps are filled after counting, because the ranges need the new bases and the closing
    // entry. They follow signature order, not table order: a signature with indexes 3 and 1 yields
    // the constructors of article 3 first, then those of article 1.
    InitConstrRenumber();
    for (int32_t e = 1; e < ImpSignature.count; ++e)
        AppendArticleConstrs(ImpSignature.Value(e));
}

void CutOffEnd() {
    // Entry CutOffStart + 1 is kept: its counts are the totals from before the cut-off, whether it
    // belongs to the first added article or is the closing entry. It serves as the closing entry
    // from now on, and the totals are restored from it.
    for (int32_t i = CutOffStart + 2; i <= ImpCount + 1; ++i)
        ImpTable[static_cast<size_t>(i)].reset();
    ImpCount = CutOffStart;
    ConstrTotals = BaseOf(CutOffStart + 1);
    DisposeConstrRenumber();
}

}  // namespace checker::import
