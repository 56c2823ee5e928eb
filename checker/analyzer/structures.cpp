// Structure definitions. The structure's parameters are the loci 1 to n of the block; while
// the fields are read they are the loci n + 1 to n + m, afterwards the structure variable is
// locus n + 1, the one argument of the selectors, the forgetful functor and the strict
// attribute. A field whose selector a prefix already has reuses that selector.
#include "checker/analyzer/structures.h"

#include <memory>
#include <vector>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definition_patterns.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/base/article_names.h"
#include "checker/base/qov_streams.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"
#include "checker/repr/walks.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

namespace {

constexpr int kPrefixWithAdjectives = 90;
constexpr int kPrefixesDisagree = 91;
constexpr int kFieldTypeDiffers = 92;
constexpr int kPrefixFieldMissing = 93;
constexpr int kPrefixNotStructure = 94;
constexpr int kFieldsOverflow = 937;

constexpr uint8_t kPrefix = 229;
/// The format of the strict attribute.
constexpr int32_t kStrictFormat = 1;

/// A selector a prefix has: its number and its arguments over the block's constants.
struct PrefixSelector {
    int32_t nr = 0;
    OwnedTrmList args;
};

/// The newest accepted selector pattern of the format whose locus fits a constant of the
/// prefix type: the selector of that prefix. The structure variable `var` takes the prefix's
/// type while the search runs.
bool FindPrefixSelector(int32_t format, const TypObj& prefix, int32_t var, PrefixSelector& out) {
    FixedVariable& v = gFixedVars[static_cast<size_t>(var - 1)];
    OwnedTyp saved = std::move(v.rec.Typ);
    v.rec.Typ = CopyTyp(prefix);
    OwnedTrmList arg = AppendTrm(nullptr, NewVarTrm('C', var));
    const auto& items = gPatterns[base::noSelector].items;
    bool found = false;
    for (size_t i = items.size(); i-- > 0 && !found;) {
        const PatternObj& p = *items[i];
        if (p.formatNr != format || p.constrNr == 0)
            continue;
        if (InstLociFromArgs(p, arg.get())) {
            out.nr = p.constrNr;
            out.args = LociTableToList(p.lociTypes.count);
            found = true;
        }
        DisposeLociTable();
    }
    v.rec.Typ = std::move(saved);
    return found;
}

/// The loci n + j (the earlier fields) of a field type become selector terms.
const std::vector<OwnedTrm>* gFieldTerms = nullptr;
int32_t gParams = 0;

void FieldLocusToSelector(OwnedTrm& slot) {
    if (slot->kind != 'A')
        return;
    const int32_t j = static_cast<VarTrmObj&>(*slot).nr - gParams;
    if (j >= 1 && j <= static_cast<int32_t>(gFieldTerms->size()))
        slot = CopyTrm(*(*gFieldTerms)[static_cast<size_t>(j - 1)]);
}

/// Locus k becomes the block's constant that is locus k.
void LocusToConstant(OwnedTrm& slot) {
    if (slot->kind != 'A')
        return;
    const auto k = static_cast<size_t>(static_cast<VarTrmObj&>(*slot).nr);
    if (k >= 1 && k <= gLoci.argFixed.size())
        slot = NewVarTrm('C', gLoci.argFixed[k - 1]);
}

OwnedTrmList LociTerms(int32_t from, int32_t to) {
    OwnedTrmList list;
    for (int32_t i = from; i <= to; ++i)
        list = AppendTrm(std::move(list), NewVarTrm('A', i));
    return list;
}

std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> r;
    for (int32_t i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

/// Reads a record "letter format position" without visible arguments; the next symbol is
/// current afterwards.
PatternRecord ReadBareRecord() {
    PatternRecord rec;
    rec.letter = InFile.Kind;
    rec.format = InFile.Nr;
    InFile.ReadPos(rec.pos);
    InFile.ReadSymbol();
    return rec;
}

/// Makes the constants from `first` + 1 on the next loci and pattern arguments.
void MakeLoci(int32_t first) {
    BlockConstCount = gCounters.blockLevel;
    for (auto i = static_cast<size_t>(first); i < gFixedVars.size(); ++i) {
        if (static_cast<int32_t>(gLoci.argFixed.size()) >= gLoci.limit)
            base::OverflowError(kFieldsOverflow);
        gFixedVars[i].rec.LocusNr = ++gCounters.lociCount;
        gLoci.argFixed.push_back(static_cast<int32_t>(i) + 1);
        OwnedTyp t = CopyTyp(*gFixedVars[i].rec.Typ);
        WithinTyp(*t, ConstToLocus);
        gLoci.argTypes.push_back(std::move(t));
    }
}

/// Takes the loci and arguments back to the first n, freeing the constants above `fixed`.
void CutLoci(int32_t n, int32_t fixed) {
    gLoci.argFixed.resize(static_cast<size_t>(n));
    gLoci.argTypes.resize(static_cast<size_t>(n));
    TruncateFixedVars(fixed);
    gCounters.lociCount = n;
}

void AddPending(std::unique_ptr<PatternObj> p, std::vector<const PatternObj*>& written) {
    written.push_back(p.get());
    gPatterns[p->kind].items.push_back(std::move(p));
}

}  // namespace

void AnalyzeStructureDefinition() {
    base::Position pos;
    InFile.ReadPos(pos);
    InFile.ReadSymbol();
    const auto n = static_cast<int32_t>(gLoci.argFixed.size());
    const auto fixedBefore = static_cast<int32_t>(gFixedVars.size());
    const int32_t lociBefore = gCounters.lociCount;
    gDefiniens.kind = ' ';
    WriteDefinitionStart('G', false);

    // Prefixes: structure types; one with adjectives still counts.
    std::vector<OwnedTyp> prefixes;
    while (static_cast<uint8_t>(InFile.Kind) == kPrefix) {
        OwnedTyp t = ReadAnalyzedType();
        InFile.ReadSymbol();
        if (t->kind != 'G') {
            if (t->kind != '?')
                base::ReportError(base::CurPos, kPrefixNotStructure);
            continue;
        }
        if (t->lower && t->lower->count > 0)
            base::ReportError(base::CurPos, kPrefixWithAdjectives);
        prefixes.push_back(std::move(t));
    }

    std::vector<const PatternObj*> patterns;  // in the order they are written
    const PatternRecord modeRec = ReadPatternRecord();
    InFile.ReadSymbol();
    std::unique_ptr<PatternObj> mode = CreatePattern(base::noStructMode, modeRec);
    const int32_t structNr = NextConstrNr(base::coStructMode);
    mode->constrKind = 'L';
    mode->constrNr = structNr;
    OwnedTrmList params;
    for (int32_t i = 0; i < n; ++i)
        params =
            AppendTrm(std::move(params), NewVarTrm('C', gLoci.argFixed[static_cast<size_t>(i)]));
    const OwnedTyp g =
        NewTyp('G', NewEmptyAttrColl(), NewEmptyAttrColl(), structNr, std::move(params));
    const bool modeUsable = mode->formatNr != 0;
    base::MCollection modeArgTypes = ArgTypesCollection();
    AddPending(std::move(mode), patterns);

    // Fields: field k is locus n + k while its type is put into locus form.
    const auto fieldsFrom = static_cast<int32_t>(gFixedVars.size());
    while (InFile.Kind == 'Q') {
        const int32_t count = InFile.Nr;
        for (int32_t i = 0; i < count; ++i)
            InFile.ReadSymbol();
        OwnedTyp t = ReadAnalyzedType();
        for (int32_t i = 0; i < count; ++i)
            AddFixedVar(CopyTyp(*t), 0, 2520);
        InFile.ReadSymbol();
    }
    const auto m = static_cast<int32_t>(gFixedVars.size()) - fieldsFrom;
    std::vector<OwnedTyp> fieldTypes;
    BlockConstCount = gCounters.blockLevel;
    for (int32_t k = 1; k <= m; ++k) {
        FixedVariable& f = gFixedVars[static_cast<size_t>(fieldsFrom + k - 1)];
        f.rec.LocusNr = n + k;
        OwnedTyp t = CopyTyp(*f.rec.Typ);
        WithinTyp(*t, ConstToLocus);
        fieldTypes.push_back(std::move(t));
    }
    for (int32_t k = 1; k <= m; ++k)
        gFixedVars[static_cast<size_t>(fieldsFrom + k - 1)].rec.LocusNr = 0;
    if (n + m > gLoci.limit)
        base::OverflowError(479);
    MakeLoci(fieldsFrom);

    // The aggregate: all parameters and fields, the fields visible.
    const PatternRecord aggrRec = ReadBareRecord();
    std::unique_ptr<PatternObj> aggrPattern =
        CreatePatternOverLoci(base::noAggregate, aggrRec.format, aggrRec.pos, Range(n + 1, n + m));
    if (!modeUsable)
        aggrPattern->formatNr = 0;
    const int32_t aggrNr = NextConstrNr(base::coAggregate);
    aggrPattern->constrKind = 'G';
    aggrPattern->constrNr = aggrNr;
    auto aggr =
        std::make_unique<AggrConstrObj>(aggrNr, base::ArticleID, aggrPattern->lociTypes, *g);
    aggr->aggrBase = n;
    AddPending(std::move(aggrPattern), patterns);

    // The fields give way to the structure variable, locus n + 1.
    CutLoci(n, fieldsFrom);
    const int32_t var = AddFixedVar(CopyTyp(*g), 0, 2520);
    MakeLoci(var - 1);

    const PatternRecord forgetRec = ReadBareRecord();
    std::unique_ptr<PatternObj> forget =
        CreatePatternOverLoci(base::noForgetFunctor, forgetRec.format, forgetRec.pos, {n + 1});
    forget->constrKind = 'J';
    forget->constrNr = structNr;
    AddPending(std::move(forget), patterns);

    // Selectors.
    auto structure = std::make_unique<StructConstrObj>(structNr, base::ArticleID, modeArgTypes);
    modeArgTypes.FreeAll();
    structure->fields = std::make_unique<base::NatSet>(8, 8);
    // Per prefix: how many of its selectors the fields take up.
    std::vector<int32_t> prefixFound(prefixes.size(), 0);
    std::vector<OwnedTrm> fieldTerms;  // per field: its selector over the locus terms
    std::vector<std::unique_ptr<ConstrObj>> selectors;
    for (int32_t k = 1; k <= m && InFile.Kind == 'U'; ++k) {
        PatternRecord selRec = ReadPatternRecord();
        InFile.ReadSymbol();
        OwnedTyp ft = CopyTyp(*fieldTypes[static_cast<size_t>(k - 1)]);
        gFieldTerms = &fieldTerms;
        gParams = n;
        WithinTyp(*ft, FieldLocusToSelector);
        gFieldTerms = nullptr;

        int32_t selNr = 0;
        OwnedTrmList selArgs;
        for (size_t i = 0; i < prefixes.size() && selNr == 0; ++i) {
            PrefixSelector s;
            if (!FindPrefixSelector(selRec.format, *prefixes[i], var, s))
                continue;
            OwnedTyp own = CopyTyp(*ft);
            WithinTyp(*own, LocusToConstant);
            const ConstrTypObj* sc = ConstrTyp(base::coSelector, s.nr);
            OwnedTyp theirs = sc->type ? InstTyp(*sc->type, s.args.get()) : NewInCorTyp();
            if (!EqTyp(*own, *theirs))
                base::ReportError(selRec.pos, kFieldTypeDiffers);
            for (size_t later = i + 1; later < prefixes.size(); ++later) {
                PrefixSelector t;
                if (!FindPrefixSelector(selRec.format, *prefixes[later], var, t))
                    continue;
                if (t.nr != s.nr)
                    base::ReportError(selRec.pos, kPrefixesDisagree);
                ++prefixFound[later];
            }
            ++prefixFound[i];
            selNr = s.nr;
            selArgs = std::move(s.args);
        }
        if (selNr == 0) {
            std::unique_ptr<PatternObj> p =
                CreatePatternOverLoci(base::noSelector, selRec.format, selRec.pos, {n + 1});
            selNr = NextConstrNr(base::coSelector) + static_cast<int32_t>(selectors.size());
            p->constrKind = 'U';
            p->constrNr = selNr;
            selectors.push_back(std::make_unique<ConstrTypObj>(
                base::coSelector, selNr, base::ArticleID, p->lociTypes, *ft));
            AddPending(std::move(p), patterns);
            selArgs = LociTerms(1, n + 1);
        } else {
            // A prefix's selector over the block's constants, in locus form.
            WithinTrmList(selArgs.get(), ConstToLocus);
        }
        fieldTerms.push_back(NewFuncTrmOfKind('U', selNr, std::move(selArgs)));
        structure->fields->InsertElem(selNr);
        aggr->fields.Insert(std::make_unique<base::TIntItem>(selNr));
    }
    for (size_t i = 0; i < prefixes.size(); ++i) {
        const StructConstrObj* ps = StructConstr(prefixes[i]->nr);
        const int32_t fields = ps->fields ? ps->fields->count : 0;
        if (prefixFound[i] < fields)
            base::ReportError(pos, kPrefixFieldMissing);
        WithinTyp(*prefixes[i], ConstToLocus);
        structure->prefixes.Insert(std::move(prefixes[i]));
    }
    structure->aggrNr = aggrNr;

    // The strict attribute of the structure variable, and the cluster "strict S".
    std::unique_ptr<PatternObj> strictPattern =
        CreatePatternOverLoci(base::noAttribute, kStrictFormat, pos, {n + 1});
    const int32_t strictNr = NextConstrNr(base::coAttribute);
    strictPattern->constrKind = 'V';
    strictPattern->constrNr = strictNr;
    auto strict = std::make_unique<ConstrTypObj>(
        base::coAttribute, strictNr, base::ArticleID, ArgTypesCollection(), *g);
    strict->properties.Add(base::syAbstractness);
    OwnedAttrColl strictAdj = NewEmptyAttrColl();
    strictAdj->InsertAttr(strictNr, 1, LociTerms(1, n));
    base::MCollection clusterLoci(0, 4);
    for (int32_t i = 0; i < n; ++i)
        clusterLoci.Insert(CopyTyp(*gLoci.argTypes[static_cast<size_t>(i)]));

    // Written: the strict attribute, the structure mode, the aggregate, the new selectors.
    const int32_t structRelNr = structure->nr;
    gOut.WriteConstructor(*strict, strictNr);
    AppendConstructor(std::move(strict));
    std::unique_ptr<RClusterObj> cluster =
        RClusterObj::InitChecked(*strictAdj, std::move(clusterLoci), *g);
    aggr->type->lower = CopyAttrColl(*strictAdj);
    aggr->type->upper = CopyAttrColl(*strictAdj);
    gOut.WriteConstructor(*structure, structRelNr);
    AppendConstructor(std::move(structure));
    gOut.WriteConstructor(*aggr, aggrNr);
    AppendConstructor(std::move(aggr));
    for (std::unique_ptr<ConstrObj>& s : selectors) {
        const int32_t nr = s->nr;
        gOut.WriteConstructor(*s, nr);
        AppendConstructor(std::move(s));
    }
    gOut.WriteElemOpen(base::elRegistration);
    gOut.WriteRCluster(*cluster);
    gOut.WriteElemEnd(base::elRegistration);
    RegClusters->InsertExt(std::move(cluster));
    AddPending(std::move(strictPattern), patterns);

    CutLoci(n, fixedBefore);
    gCounters.lociCount = lociBefore;
    for (const PatternObj* p : patterns)
        gOut.WritePattern(*p);
    gOut.WriteElemEnd(base::elDefinition);
}

}  // namespace checker::analyzer
