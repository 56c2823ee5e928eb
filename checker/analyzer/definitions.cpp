// Definition and notation blocks: the loci of the block, the article's patterns (created with
// their accessibility check, numbered after the article's patterns of their kind), the search
// of the pattern a redefinition or notation names, the new constructors, and the Definition
// elements with their correctness conditions.
#include "checker/analyzer/definitions.h"

#include <memory>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definientia.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/definitional_theorems.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/properties.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/article_names.h"
#include "checker/base/qov_streams.h"
#include "checker/repr/any_typ.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

namespace {

constexpr int kInaccessibleLocus = 100;
constexpr int kMoreArgsThanLoci = 107;
constexpr int kArgNotLocus = 108;
constexpr int kArgNotLastLoci = 109;
constexpr int kPredNotFound = 112;
constexpr int kFuncNotFound = 113;
constexpr int kModeNotFound = 114;
constexpr int kAttrNotFound = 115;
constexpr int kFuncTypeNotWider = 117;
constexpr int kLociOverflow = 479;
constexpr int kArgsOverflow = 937;

constexpr uint8_t kLet = 200;
constexpr uint8_t kAssume = 202;
constexpr uint8_t kType = 211;
constexpr uint8_t kSynonym = 196;
constexpr uint8_t kAntonym = 197;

/// The pattern-list sizes at the start of the block: the accepted patterns.
int32_t gAccepted[8] = {};
/// The conjunction of the block's assumptions so far; null when none.
OwnedFrm gAssumptions;

uint8_t Cur() {
    return static_cast<uint8_t>(InFile.Kind);
}

// ---------------------------------------------------------------------------------------------
// Patterns

std::vector<bool>* gAccessible = nullptr;

void MarkAccessibleSlot(OwnedTrm& slot) {
    if (slot->kind != 'A')
        return;
    const int32_t nr = static_cast<VarTrmObj&>(*slot).nr;
    if (nr >= 1 && nr < static_cast<int32_t>(gAccessible->size()))
        (*gAccessible)[static_cast<size_t>(nr)] = true;
}

/// Every locus must be visible or occur in the type of a later locus; error 100 (at the
/// pattern) and format 0 otherwise. An incorrect locus type makes the pattern unusable.
void CheckAccessibility(PatternObj& p, base::Position pos) {
    const int32_t n = p.lociTypes.count;
    std::vector<bool> accessible(static_cast<size_t>(n) + 1, false);
    for (int32_t i = 0; i < p.visible.count; ++i) {
        const int32_t v = p.visible.Value(i);
        if (v >= 1 && v <= n)
            accessible[static_cast<size_t>(v)] = true;
    }
    for (int32_t i = n; i >= 1; --i) {
        auto& t = *static_cast<TypObj*>(p.lociTypes.At(i - 1));
        if (t.kind == '?') {
            p.formatNr = 0;
            return;
        }
        if (!accessible[static_cast<size_t>(i)]) {
            base::ReportError(pos, kInaccessibleLocus);
            p.formatNr = 0;
            return;
        }
        OwnedTyp copy = CopyTyp(t);
        gAccessible = &accessible;
        WithinTyp(*copy, MarkAccessibleSlot);
        gAccessible = nullptr;
    }
}

int32_t LocusOf(int32_t fixed) {
    if (fixed < 1 || fixed > static_cast<int32_t>(gFixedVars.size()))
        return 0;
    return gFixedVars[static_cast<size_t>(fixed - 1)].rec.LocusNr;
}

/// A new pattern of the kind from the record, numbered after the article's patterns of its
/// kind, over the block's argument types; not yet in its list.
std::unique_ptr<PatternObj> CreatePattern(base::NotationKind kind, const PatternRecord& rec) {
    const PatternList& list = gPatterns[kind];
    const auto nr = static_cast<int32_t>(list.items.size()) - list.imported + 1;
    auto p = std::make_unique<PatternObj>(kind, nr, base::ArticleID);
    p->formatNr = rec.format;
    for (int32_t fixed : rec.fixed) {
        const int32_t locus = LocusOf(fixed);
        if (locus <= 0)
            p->formatNr = 0;
        p->visible.Insert(locus > 0 ? locus : 0);
    }
    for (const OwnedTyp& t : gLoci.argTypes)
        p->lociTypes.Insert(CopyTyp(*t));
    CheckAccessibility(*p, rec.pos);
    return p;
}

/// The arguments of the identified pattern must be the last n loci of the block, in order.
bool CheckLoci(TrmList loci, int32_t n, base::Position pos) {
    const auto d = static_cast<int32_t>(gLoci.argFixed.size()) - n;
    if (d < 0) {
        base::ReportError(pos, kMoreArgsThanLoci);
        return false;
    }
    int32_t i = 1;
    for (TrmList l = loci; l != nullptr && i <= n; l = l->next.get(), ++i) {
        const TrmObj& t = *l->term;
        const int32_t locus = t.kind == 'C' ? LocusOf(static_cast<const VarTrmObj&>(t).nr) : 0;
        if (locus <= 0) {
            base::ReportError(pos, kArgNotLocus);
            return false;
        }
        if (locus != d + i) {
            base::ReportError(pos, kArgNotLastLoci);
            return false;
        }
    }
    gDefiniens.patternArgs.clear();
    for (TrmList l = loci; l != nullptr; l = l->next.get())
        gDefiniens.patternArgs.push_back(CopyTrm(*l->term));
    return true;
}

/// The outcome of the search of the pattern a redefinition or notation names.
struct Redefined {
    const PatternObj* pattern = nullptr;  ///< null: none found
    int32_t index = 0;                    ///< its position in its list
    bool lociOk = false;
};

/// The newest accepted pattern of the kind with the record's format whose loci fit the
/// record's arguments and whose constructor is no redefinition; then CheckLoci.
Redefined SearchRedefined(base::NotationKind kind, const PatternRecord& rec) {
    Redefined r;
    if (rec.format == 0)
        return r;
    OwnedTrmList args;
    for (int32_t fixed : rec.fixed) {
        if (fixed <= 0)
            return r;
        args = AppendTrm(std::move(args), NewVarTrm('C', fixed));
    }
    const auto& items = gPatterns[kind].items;
    const int32_t accepted = std::min<int32_t>(gAccepted[kind], static_cast<int32_t>(items.size()));
    for (int32_t i = accepted; i-- > 0;) {
        const PatternObj& p = *items[static_cast<size_t>(i)];
        if (p.formatNr != rec.format || p.constrNr == 0 || p.constrKind == '?')
            continue;
        if (kind == base::noPredicate && p.attrPred)
            continue;
        if (RedefOriginalNr(base::LetterToConstrKind(p.constrKind), p.constrNr) != 0)
            continue;
        const bool fits = InstLociFromArgs(p, args.get());
        OwnedTrmList loci;
        if (fits)
            loci = LociTableToList(p.lociTypes.count);
        DisposeLociTable();
        if (!fits)
            continue;
        r.pattern = &p;
        r.index = i;
        r.lociOk = CheckLoci(loci.get(), p.lociTypes.count, rec.pos);
        return r;
    }
    return r;
}

/// Appends the constructor to its table and returns its number.
int32_t AppendConstructor(std::unique_ptr<ConstrObj> c) {
    const int32_t nr = c->nr;
    ConstrTable[c->kind]->Insert(std::move(c));
    return nr;
}

int32_t NextConstrNr(base::ConstructorsKind kind) {
    return ConstrTable[kind]->count;
}

base::MCollection ArgTypesCollection() {
    base::MCollection c(0, 4);
    for (const OwnedTyp& t : gLoci.argTypes)
        c.Insert(CopyTyp(*t));
    return c;
}

// ---------------------------------------------------------------------------------------------
// Definition items

/// The start tag of Definition, with the definiens' label and position when there is one.
void WriteDefinitionStart(char letter, bool redefinition) {
    gOut.WriteElemStart(base::elDefinition);
    const char kind[2] = {letter, 0};
    gOut.WriteAttr(base::atKind, kind);
    if (redefinition)
        gOut.WriteAttr(base::atRedefinition, "true");
    if (gDefiniens.kind != ' ') {
        if (gDefiniens.labelNr != 0) {
            gOut.WriteIntAttr(base::atNr, gDefiniens.labelNr);
            gOut.WriteIntAttr(base::atVid, gDefiniens.labelId);
        }
        gOut.WritePosition(gDefiniens.pos);
    }
    gOut.WriteAttrsEnd();
}

/// Stores the item's DefNode unless it has no definiens.
void StoreDefNode(char letter, int32_t constrNr) {
    if (gDefiniens.kind == ' ')
        return;
    auto node = std::make_unique<DefNode>();
    node->defKind = gDefiniens.kind;
    node->constrKind = letter;
    node->constrNr = constrNr;
    node->labelNr = gDefiniens.labelNr;
    node->labelId = gDefiniens.labelId;
    node->definiens = std::move(gDefiniens.definiens);
    node->fixedCount = static_cast<int32_t>(gFixedVars.size());
    node->argCount = static_cast<int32_t>(gLoci.argFixed.size());
    node->loci = gLoci.argFixed;
    if (gAssumptions)
        node->assumptions = CopyFrm(*gAssumptions);
    node->contextCount = ContextEntries().size();
    node->lociCount = node->argCount + (gDefiniens.itIsLocus ? 1 : 0);
    for (int32_t i = gDefiniens.superfluous + 1; i <= node->lociCount; ++i)
        node->essentials.Insert(i);
    node->lociTypes.AppendAll(gDefiniens.lociTypes);
    gDefinitionList.push_back(std::move(node));
}

/// Ends a definition item: its constructor (when it made one), its DefNode, its pattern.
void FinishDefinition(char letter,
                      std::unique_ptr<ConstrObj> constr,
                      std::unique_ptr<PatternObj> pattern,
                      int32_t constrNr) {
    if (constr) {
        gOut.WriteConstructor(*constr);
        constrNr = AppendConstructor(std::move(constr));
    }
    pattern->constrKind = letter;
    pattern->constrNr = constrNr;
    StoreDefNode(letter, constrNr);
    gOut.WritePattern(*pattern);
    gPatterns[pattern->kind].items.push_back(std::move(pattern));
    gOut.WriteElemEnd(base::elDefinition);
}

/// The redefined pattern of a redefinition: its constructor number (0 when none was found or
/// its loci do not fit), the superfluous loci, the negation of an antonym.
int32_t TakeRedefined(const Redefined& r, PatternObj& pattern, bool& negate) {
    if (r.pattern == nullptr || !r.lociOk)
        return 0;
    negate = r.pattern->antonymic;
    pattern.redefNr = r.index + 1;
    pattern.antonymic = r.pattern->antonymic;
    const ConstrObj* c = Constr(base::LetterToConstrKind(r.pattern->constrKind), r.pattern->constrNr);
    gDefiniens.superfluous = static_cast<int32_t>(gLoci.argFixed.size()) - c->argTypes.count;
    return r.pattern->constrNr;
}

/// Predicate (242) and its redefinition (243).
void AnalyzePredicateDefinition(bool redefinition) {
    base::Position itemPos;
    InFile.ReadPos(itemPos);
    InFile.ReadSymbol();
    const PatternRecord rec = ReadPatternRecord();
    InFile.ReadSymbol();
    std::unique_ptr<PatternObj> pattern = CreatePattern(base::noPredicate, rec);
    bool negate = false;
    int32_t constrNr = 0;
    if (redefinition) {
        const Redefined r = SearchRedefined(base::noPredicate, rec);
        if (r.pattern == nullptr)
            base::ReportError(rec.pos, kPredNotFound);
        constrNr = TakeRedefined(r, *pattern, negate);
    }
    gDefiniens.redefinition = redefinition;
    AnalyzeDefiniens(negate, nullptr);
    WriteDefinitionStart('R', redefinition);
    if (redefinition)
        gCorrectness[base::syCompatibility] =
            constrNr != 0 ? BuildCompatibility('R', constrNr, gDefiniens.patternArgs, nullptr)
                          : NewInCorFrm();
    AnalyzeCorrectnessConditions();
    PropertyItem props = CurrentPropertyItem('R', *pattern, constrNr, nullptr, negate);
    AnalyzeProperties(props);
    std::unique_ptr<ConstrObj> constr;
    if (!redefinition) {
        constr = std::make_unique<ConstrObj>(
            base::coPredicate, NextConstrNr(base::coPredicate), base::ArticleID, ArgTypesCollection());
    } else if (constrNr != 0 && (gDefiniens.superfluous > 0 || props.propertyStated)) {
        constr = std::make_unique<ConstrObj>(
            base::coPredicate, NextConstrNr(base::coPredicate), base::ArticleID, ArgTypesCollection());
        constr->SetRedefinition(constrNr, static_cast<uint8_t>(gDefiniens.superfluous));
    }
    if (constr)
        constr->SetProperties(props.properties);
    FinishDefinition('R', std::move(constr), std::move(pattern), constrNr);
}

/// Functor (241) and its redefinition (251).
void AnalyzeFunctorDefinition(bool redefinition) {
    base::Position itemPos;
    InFile.ReadPos(itemPos);
    InFile.ReadSymbol();
    const PatternRecord rec = ReadPatternRecord();
    InFile.ReadSymbol();
    OwnedTyp given;
    if (Cur() == kType) {
        given = ReadAnalyzedType();
        InFile.ReadSymbol();
    }
    std::unique_ptr<PatternObj> pattern = CreatePattern(base::noFunctor, rec);
    bool negate = false;
    int32_t constrNr = 0;
    OwnedTyp type;
    if (redefinition) {
        const Redefined r = SearchRedefined(base::noFunctor, rec);
        if (r.pattern == nullptr)
            base::ReportError(rec.pos, kFuncNotFound);
        constrNr = TakeRedefined(r, *pattern, negate);
        if (constrNr != 0) {
            const ConstrTypObj* c = ConstrTyp(base::coFunctor, constrNr);
            OwnedTrmList args;
            for (const OwnedTrm& a : gDefiniens.patternArgs)
                args = AppendTrm(std::move(args), CopyTrm(*a));
            OwnedTyp redefined = c->type ? InstTyp(*c->type, args.get()) : NewInCorTyp();
            if (given && given->kind != '?' && !IsWiderTyp(*given, CopyTyp(*redefined)))
                base::ReportError(rec.pos, kFuncTypeNotWider);
            type = given ? CopyTyp(*given) : std::move(redefined);
        }
    }
    if (!type)
        type = given && given->kind != '?' ? CopyTyp(*given) : NewAnyTyp();
    gDefiniens.redefinition = redefinition;
    AnalyzeDefiniens(negate, type.get());
    WriteDefinitionStart('K', redefinition);
    if (redefinition) {
        gCorrectness[base::syCompatibility] =
            constrNr != 0 ? BuildCompatibility('K', constrNr, gDefiniens.patternArgs, type.get())
                          : NewInCorFrm();
        if (given)
            gCorrectness[base::syCoherence] = NewVerumFrm();
    } else {
        BuildFunctorConditions(*type);
    }
    AnalyzeCorrectnessConditions();
    PropertyItem props = CurrentPropertyItem('K', *pattern, constrNr, type.get(), negate);
    AnalyzeProperties(props);
    std::unique_ptr<ConstrObj> constr;
    if (!redefinition || (constrNr != 0 && (given || gDefiniens.superfluous > 0))) {
        auto c = std::make_unique<ConstrTypObj>(
            base::coFunctor, NextConstrNr(base::coFunctor), base::ArticleID, ArgTypesCollection(),
            *type);
        if (redefinition)
            c->SetRedefinition(constrNr, static_cast<uint8_t>(gDefiniens.superfluous));
        c->SetProperties(props.properties);
        constr = std::move(c);
    }
    FinishDefinition('K', std::move(constr), std::move(pattern), constrNr);
}

/// Attribute (146) and its redefinition (148): the pattern names no locus; the record 172 or
/// 168 that follows names the subject.
void AnalyzeAttributeDefinition(bool redefinition) {
    base::Position itemPos;
    InFile.ReadPos(itemPos);
    InFile.ReadSymbol();
    PatternRecord rec = ReadPatternRecord();
    InFile.ReadSymbol();
    base::Position subjectPos;
    InFile.ReadPos(subjectPos);
    InFile.ReadSymbol();
    if (Cur() == kType) {
        ReadAnalyzedType();
        InFile.ReadSymbol();
    }
    const PatternRecord subject = ReadPatternRecord();
    InFile.ReadSymbol();
    rec.fixed = subject.fixed;
    std::unique_ptr<PatternObj> pattern = CreatePattern(base::noAttribute, rec);
    bool negate = false;
    int32_t constrNr = 0;
    if (redefinition) {
        const Redefined r = SearchRedefined(base::noAttribute, rec);
        if (r.pattern == nullptr)
            base::ReportError(rec.pos, kAttrNotFound);
        constrNr = TakeRedefined(r, *pattern, negate);
    }
    gDefiniens.redefinition = redefinition;
    AnalyzeDefiniens(negate, nullptr);
    WriteDefinitionStart('V', redefinition);
    if (redefinition)
        gCorrectness[base::syCompatibility] =
            constrNr != 0 ? BuildCompatibility('V', constrNr, gDefiniens.patternArgs, nullptr)
                          : NewInCorFrm();
    AnalyzeCorrectnessConditions();
    PropertyItem props = CurrentPropertyItem('V', *pattern, constrNr, nullptr, negate);
    AnalyzeProperties(props);
    std::unique_ptr<ConstrObj> constr;
    if (!redefinition || (constrNr != 0 && gDefiniens.superfluous > 0)) {
        OwnedTyp subjectType =
            gLoci.argTypes.empty() ? NewInCorTyp() : CopyTyp(*gLoci.argTypes.back());
        auto c = std::make_unique<ConstrTypObj>(base::coAttribute,
                                                NextConstrNr(base::coAttribute),
                                                base::ArticleID,
                                                ArgTypesCollection(),
                                                *subjectType);
        if (redefinition)
            c->SetRedefinition(constrNr, static_cast<uint8_t>(gDefiniens.superfluous));
        constr = std::move(c);
    }
    FinishDefinition('V', std::move(constr), std::move(pattern), constrNr);
}

/// Mode (239): the mother type after 211, else the default type.
void AnalyzeModeDefinition() {
    base::Position itemPos;
    InFile.ReadPos(itemPos);
    InFile.ReadSymbol();
    const PatternRecord rec = ReadPatternRecord();
    InFile.ReadSymbol();
    OwnedTyp mother;
    if (Cur() == kType) {
        mother = ReadAnalyzedType();
        InFile.ReadSymbol();
    }
    if (!mother || mother->kind == '?')
        mother = NewAnyTyp();
    std::unique_ptr<PatternObj> pattern = CreatePattern(base::noMode, rec);
    AnalyzeDefiniens(false, mother.get());
    WriteDefinitionStart('M', false);
    BuildModeConditions(*mother);
    AnalyzeCorrectnessConditions();
    PropertyItem props = CurrentPropertyItem('M', *pattern, 0, mother.get(), false);
    AnalyzeProperties(props);
    auto c = std::make_unique<ConstrTypObj>(
        base::coMode, NextConstrNr(base::coMode), base::ArticleID, ArgTypesCollection(), *mother);
    FinishDefinition('M', std::move(c), std::move(pattern), 0);
}

void AnalyzeBlockAssumption() {
    OwnedFrm a = ReadAssumptionItem();
    RecordContextFormula('A', CopyFrm(*a));
    gAssumptions = gAssumptions ? ConjoinFrm(std::move(gAssumptions), std::move(a)) : std::move(a);
    gLoci.noAssumption = false;
}

// ---------------------------------------------------------------------------------------------
// Notation items

/// A synonym or antonym: the new pattern, 196 or 197 (with a position but for a mode), the
/// original pattern, which is searched as a redefinition names it.
void AnalyzeNotationItem(base::NotationKind kind, int notFound) {
    base::Position itemPos;
    InFile.ReadPos(itemPos);
    InFile.ReadSymbol();
    const PatternRecord rec = ReadPatternRecord();
    InFile.ReadSymbol();
    const bool antonym = Cur() == kAntonym;
    if (Cur() != kSynonym && !antonym)
        base::InternalError(2071);
    if (kind != base::noMode) {
        base::Position markPos;
        InFile.ReadPos(markPos);
    }
    InFile.ReadSymbol();
    const PatternRecord original = ReadPatternRecord();
    InFile.ReadSymbol();
    std::unique_ptr<PatternObj> pattern = CreatePattern(kind, rec);
    const Redefined r = SearchRedefined(kind, original);
    if (r.pattern == nullptr)
        base::ReportError(original.pos, notFound);
    if (r.pattern != nullptr && r.lociOk) {
        pattern->constrKind = r.pattern->constrKind;
        pattern->constrNr = r.pattern->constrNr;
        pattern->redefNr = r.index + 1;
        pattern->antonymic = antonym != r.pattern->antonymic;
    }
    gOut.WritePattern(*pattern);
    gPatterns[kind].items.push_back(std::move(pattern));
}

}  // namespace

PatternRecord ReadPatternRecord() {
    PatternRecord rec;
    rec.letter = InFile.Kind;
    rec.format = InFile.Nr;
    InFile.ReadPos(rec.pos);
    InFile.ReadSymbol();
    while (InFile.Kind == 'A') {
        rec.fixed.push_back(InFile.Nr);
        InFile.ReadSymbol();
    }
    return rec;
}

void AnalyzeLociLet() {
    const auto nr = static_cast<int32_t>(gFixedVars.size()) + 1;
    gOut.WriteElemStart(base::elLet);
    gOut.WriteIntAttr(base::atNr, nr);
    gOut.WriteAttrsEnd();
    base::Position pos;
    InFile.ReadPos(pos);
    const int32_t before = ReadVariableSegments();
    const auto fresh = static_cast<int32_t>(gFixedVars.size()) - before;
    if (static_cast<int32_t>(gLoci.argFixed.size()) + fresh > gLoci.limit)
        base::OverflowError(kLociOverflow);
    BlockConstCount = gCounters.blockLevel;
    for (int32_t i = before; i < static_cast<int32_t>(gFixedVars.size()); ++i) {
        if (static_cast<int32_t>(gLoci.argFixed.size()) >= gLoci.limit)
            base::OverflowError(kArgsOverflow);
        FixedVariable& v = gFixedVars[static_cast<size_t>(i)];
        v.rec.LocusNr = ++gCounters.lociCount;
        gLoci.argFixed.push_back(i + 1);
        OwnedTyp t = CopyTyp(*v.rec.Typ);
        WithinTyp(*t, ConstToLocus);
        gLoci.argTypes.push_back(std::move(t));
    }
    WriteTypedVariablesFrom(before);
    gOut.WriteElemEnd(base::elLet);
}

void StartBlock() {
    InFile.ReadSymbol();
    gLoci.noAssumption = true;
    gLoci.argFixed.clear();
    gLoci.argTypes.clear();
    gAssumptions.reset();
    gCounters.blockLevel = static_cast<int32_t>(gFixedVars.size());
    gCounters.lociCount = 0;
    BlockConstCount = gCounters.blockLevel;
    for (int k = 0; k < 8; ++k)
        gAccepted[k] = static_cast<int32_t>(gPatterns[k].items.size());
}

void EndBlock() {
    for (int k = 0; k < 8; ++k)
        gAccepted[k] = static_cast<int32_t>(gPatterns[k].items.size());
    if (RegClusters)
        RegClusters->AcceptAll();
    if (CondClusters)
        CondClusters->AcceptAll();
    if (FuncClusters)
        FuncClusters->AcceptAll();
    gLoci.argFixed.clear();
    gLoci.argTypes.clear();
    gAssumptions.reset();
    ClearDefinitionItem();
}

void AnalyzeDefinitionBlock() {
    base::Position pos;
    InFile.ReadPos(pos);
    BlockStateGuard saved;
    StartBlock();
    gOut.WriteElemStart(base::elDefinitionBlock);
    gOut.WritePosition(pos);
    gOut.WriteAttrsEnd();
    gDefinitionList.clear();
    while (InFile.Kind != '>') {
        ClearDefinitionItem();
        switch (Cur()) {
            case 242:
                AnalyzePredicateDefinition(false);
                break;
            case 243:
                AnalyzePredicateDefinition(true);
                break;
            case 241:
                AnalyzeFunctorDefinition(false);
                break;
            case 251:
                AnalyzeFunctorDefinition(true);
                break;
            case 146:
                AnalyzeAttributeDefinition(false);
                break;
            case 148:
                AnalyzeAttributeDefinition(true);
                break;
            case 239:
                AnalyzeModeDefinition();
                break;
            case kLet: {
                const auto before = static_cast<int32_t>(gFixedVars.size());
                AnalyzeLociLet();
                RecordContextSegment('D', before);
                break;
            }
            case kAssume:
                AnalyzeBlockAssumption();
                break;
            default:
                AnalyzeRegularStatement();
                break;
        }
    }
    base::Position end;
    InFile.ReadPos(end);
    gOut.WriteEndPosition(end);
    gOut.WriteElemEnd(base::elDefinitionBlock);
    CollectDefinientia(gDefinitionList);
    WriteDefinitionalTheorems(gDefinitionList);
    EndBlock();
    InFile.ReadSymbol();
}

void AnalyzeNotationBlock() {
    base::Position pos;
    InFile.ReadPos(pos);
    BlockStateGuard saved;
    StartBlock();
    gOut.WriteElemStart(base::elNotationBlock);
    gOut.WritePosition(pos);
    gOut.WriteAttrsEnd();
    while (InFile.Kind != '>') {
        ClearDefinitionItem();
        switch (Cur()) {
            case 146:
                AnalyzeNotationItem(base::noAttribute, kAttrNotFound);
                break;
            case 239:
                AnalyzeNotationItem(base::noMode, kModeNotFound);
                break;
            case 241:
                AnalyzeNotationItem(base::noFunctor, kFuncNotFound);
                break;
            case 242:
                AnalyzeNotationItem(base::noPredicate, kPredNotFound);
                break;
            case kLet:
                AnalyzeLociLet();
                break;
            default:
                AnalyzeRegularStatement();
                break;
        }
    }
    base::Position end;
    InFile.ReadPos(end);
    gOut.WriteEndPosition(end);
    gOut.WriteElemEnd(base::elNotationBlock);
    EndBlock();
    InFile.ReadSymbol();
}

}  // namespace checker::analyzer
