// Definition and notation blocks: the loci of the block, the article's patterns (created with
// their accessibility check, numbered after the article's patterns of their kind), the search
// of the pattern a redefinition or notation names, the new constructors, and the Definition
// elements with their correctness conditions.
#include "checker/analyzer/definitions.h"

#include <memory>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definientia.h"
#include "checker/analyzer/definition_patterns.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/definitional_theorems.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/properties.h"
#include "checker/analyzer/reasoning.h"
#include "checker/analyzer/structures.h"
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

constexpr int kPredNotFound = 112;
constexpr int kFuncNotFound = 113;
constexpr int kModeNotFound = 114;
constexpr int kAttrNotFound = 115;
constexpr int kFuncTypeNotWider = 117;
constexpr int kModeTypeNotWider = 118;
constexpr int kExpandableRedefined = 134;

constexpr uint8_t kLet = 200;
constexpr uint8_t kAssume = 202;
constexpr uint8_t kType = 211;
constexpr uint8_t kSynonym = 196;
constexpr uint8_t kAntonym = 197;

uint8_t Cur() {
    return static_cast<uint8_t>(InFile.Kind);
}

// ---------------------------------------------------------------------------------------------
// Definition items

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
    if (gLoci.assumptions)
        node->assumptions = CopyFrm(*gLoci.assumptions);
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
    if (constr && constr->redefNr != 0) {
        // What the redefined constructor has, its redefinition keeps.
        PropertiesRec& own = constr->properties;
        const PropertiesRec& inherited = gDefiniens.inherited;
        own.properties = static_cast<PropertySet>(own.properties | inherited.properties);
        if (own.arg1 == 0 && own.arg2 == 0) {
            own.arg1 = inherited.arg1;
            own.arg2 = inherited.arg2;
        }
    }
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
    const ConstrObj* c =
        Constr(base::LetterToConstrKind(r.pattern->constrKind), r.pattern->constrNr);
    gDefiniens.superfluous = static_cast<int32_t>(gLoci.argFixed.size()) - c->argTypes.count;
    PropertiesRec& inherited = gDefiniens.inherited;
    inherited = c->properties;
    if (inherited.arg1 != 0)
        inherited.arg1 += gDefiniens.superfluous;
    if (inherited.arg2 != 0)
        inherited.arg2 += gDefiniens.superfluous;
    return r.pattern->constrNr;
}

/// The position of the item (its code current) and its first pattern record; the next symbol
/// is current afterwards.
PatternRecord ReadItemPattern() {
    base::Position itemPos;
    InFile.ReadPos(itemPos);
    InFile.ReadSymbol();
    PatternRecord rec = ReadPatternRecord();
    InFile.ReadSymbol();
    return rec;
}

/// The constructor a redefinition names through its pattern (0 when none fits: `notFound`
/// at the pattern), taken over by the new pattern. A pattern that failed the accessibility
/// check (error 100) names nothing.
int32_t FindRedefined(base::NotationKind kind,
                      const PatternRecord& rec,
                      bool accessible,
                      int notFound,
                      PatternObj& pattern,
                      bool& negate) {
    if (!accessible)
        return 0;
    const Redefined r = SearchRedefined(kind, rec);
    if (r.pattern == nullptr)
        base::ReportError(rec.pos, notFound);
    return TakeRedefined(r, pattern, negate);
}

/// The compatibility a redefinition owes; an incorrect formula when it names no constructor.
void SetCompatibility(char letter, int32_t constrNr, const TypObj* type) {
    gCorrectness[base::syCompatibility] =
        constrNr != 0 ? BuildCompatibility(letter, constrNr, gDefiniens.patternArgs, type)
                      : NewInCorFrm();
}

/// What a predicate or attribute definition has analysed before its constructor is made.
struct PlainDefinition {
    std::unique_ptr<PatternObj> pattern;
    int32_t constrNr = 0;  ///< the redefined constructor, 0 for a new notion or when not found
    PropertyItem props;
};

/// The steps a predicate and an attribute definition share (neither has a result type): the
/// pattern, the constructor a redefinition names, the definiens, the definition's start, the
/// compatibility of a redefinition, the correctness conditions and the properties.
PlainDefinition AnalyzePlainDefinition(base::NotationKind kind,
                                       char letter,
                                       int notFound,
                                       const PatternRecord& rec,
                                       bool redefinition) {
    PlainDefinition d;
    bool accessible = false;
    d.pattern = CreatePattern(kind, rec, &accessible);
    bool negate = false;
    if (redefinition)
        d.constrNr = FindRedefined(kind, rec, accessible, notFound, *d.pattern, negate);
    gDefiniens.redefinition = redefinition;
    AnalyzeDefiniens(negate, nullptr);
    WriteDefinitionStart(letter, redefinition);
    if (redefinition)
        SetCompatibility(letter, d.constrNr, nullptr);
    AnalyzeCorrectnessConditions();
    d.props = CurrentPropertyItem(letter, *d.pattern, d.constrNr, nullptr, negate);
    AnalyzeProperties(d.props);
    return d;
}

/// Predicate (242) and its redefinition (243).
/// The result type of a redefined functor or mode: the given type, which must be wider than the
/// redefined constructor's type over the pattern's arguments (else `notWider` at `pos`), or that
/// type when none is given.
OwnedTyp RedefinedResultType(base::ConstructorsKind kind,
                             int32_t constrNr,
                             const TypObj* given,
                             base::Position pos,
                             int notWider) {
    const ConstrTypObj* c = ConstrTyp(kind, constrNr);
    OwnedTrmList args;
    for (const OwnedTrm& a : gDefiniens.patternArgs)
        args = AppendTrm(std::move(args), CopyTrm(*a));
    OwnedTyp redefined = c->type ? InstTyp(*c->type, args.get()) : NewInCorTyp();
    if (given && given->kind != '?' && !IsWiderTyp(*given, CopyTyp(*redefined)))
        base::ReportError(pos, notWider);
    return given ? CopyTyp(*given) : std::move(redefined);
}

void AnalyzePredicateDefinition(bool redefinition) {
    const PatternRecord rec = ReadItemPattern();
    PlainDefinition d =
        AnalyzePlainDefinition(base::noPredicate, 'R', kPredNotFound, rec, redefinition);
    std::unique_ptr<PatternObj>& pattern = d.pattern;
    const int32_t constrNr = d.constrNr;
    const PropertyItem& props = d.props;
    std::unique_ptr<ConstrObj> constr;
    if (!redefinition) {
        constr = std::make_unique<ConstrObj>(base::coPredicate,
                                             NextConstrNr(base::coPredicate),
                                             base::ArticleID,
                                             ArgTypesCollection());
    } else if (constrNr != 0 && (gDefiniens.superfluous > 0 || props.propertyStated)) {
        constr = std::make_unique<ConstrObj>(base::coPredicate,
                                             NextConstrNr(base::coPredicate),
                                             base::ArticleID,
                                             ArgTypesCollection());
        constr->SetRedefinition(constrNr, static_cast<uint8_t>(gDefiniens.superfluous));
    }
    if (constr)
        constr->SetProperties(props.properties);
    FinishDefinition('R', std::move(constr), std::move(pattern), constrNr);
}

/// Functor (241) and its redefinition (251).
void AnalyzeFunctorDefinition(bool redefinition) {
    const PatternRecord rec = ReadItemPattern();
    OwnedTyp given;
    if (Cur() == kType) {
        given = ReadAnalyzedType();
        InFile.ReadSymbol();
    }
    bool accessible = false;
    std::unique_ptr<PatternObj> pattern = CreatePattern(base::noFunctor, rec, &accessible);
    bool negate = false;
    int32_t constrNr = 0;
    OwnedTyp type;
    if (redefinition) {
        constrNr = FindRedefined(base::noFunctor, rec, accessible, kFuncNotFound, *pattern, negate);
        if (constrNr != 0)
            type = RedefinedResultType(
                base::coFunctor, constrNr, given.get(), rec.pos, kFuncTypeNotWider);
    }
    if (!type)
        type = given && given->kind != '?' ? CopyTyp(*given) : NewAnyTyp();
    gDefiniens.redefinition = redefinition;
    AnalyzeDefiniens(negate, type.get());
    WriteDefinitionStart('K', redefinition);
    if (redefinition) {
        SetCompatibility('K', constrNr, type.get());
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
        auto c = std::make_unique<ConstrTypObj>(base::coFunctor,
                                                NextConstrNr(base::coFunctor),
                                                base::ArticleID,
                                                ArgTypesCollection(),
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
    PatternRecord rec = ReadItemPattern();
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
    PlainDefinition d =
        AnalyzePlainDefinition(base::noAttribute, 'V', kAttrNotFound, rec, redefinition);
    std::unique_ptr<PatternObj>& pattern = d.pattern;
    const int32_t constrNr = d.constrNr;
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
    const PatternRecord rec = ReadItemPattern();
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

/// Mode redefinition (240): the new mother type after 211 must be wider than the redefined
/// mode's; an expandable mode cannot be redefined (134).
void AnalyzeModeRedefinition() {
    const PatternRecord rec = ReadItemPattern();
    OwnedTyp given;
    if (Cur() == kType) {
        given = ReadAnalyzedType();
        InFile.ReadSymbol();
    }
    bool accessible = false;
    std::unique_ptr<PatternObj> pattern = CreatePattern(base::noMode, rec, &accessible);
    const Redefined r = accessible ? SearchRedefined(base::noMode, rec) : Redefined{};
    bool negate = false;
    int32_t constrNr = 0;
    if (!accessible) {
        // Error 100 made the pattern unusable: it names nothing.
    } else if (r.pattern == nullptr) {
        base::ReportError(rec.pos, kModeNotFound);
    } else if (r.pattern->expansion) {
        base::ReportError(rec.pos, kExpandableRedefined);
    } else {
        constrNr = TakeRedefined(r, *pattern, negate);
    }
    OwnedTyp type;
    if (constrNr != 0)
        type = RedefinedResultType(base::coMode, constrNr, given.get(), rec.pos, kModeTypeNotWider);
    if (!type || type->kind == '?')
        type = NewAnyTyp();
    gDefiniens.redefinition = true;
    AnalyzeDefiniens(negate, type.get());
    WriteDefinitionStart('M', true);
    SetCompatibility('M', constrNr, type.get());
    if (given)
        gCorrectness[base::syCoherence] = NewVerumFrm();
    AnalyzeCorrectnessConditions();
    std::unique_ptr<ConstrObj> constr;
    if (constrNr != 0 && (given || gDefiniens.superfluous > 0)) {
        auto c = std::make_unique<ConstrTypObj>(
            base::coMode, NextConstrNr(base::coMode), base::ArticleID, ArgTypesCollection(), *type);
        c->SetRedefinition(constrNr, static_cast<uint8_t>(gDefiniens.superfluous));
        constr = std::move(c);
    }
    FinishDefinition('M', std::move(constr), std::move(pattern), constrNr);
}

/// Expandable mode (136): the type record is the expansion, in locus form; no constructor.
void AnalyzeExpandableMode() {
    base::Position itemPos;
    InFile.ReadPos(itemPos);
    InFile.ReadSymbol();
    const PatternRecord rec = ReadPatternRecord();
    OwnedTyp expansion = ReadAnalyzedType();
    InFile.ReadSymbol();
    if (expansion->kind == '?')
        expansion = NewAnyTyp();
    std::unique_ptr<PatternObj> pattern = CreatePattern(base::noMode, rec);
    BlockConstCount = gCounters.blockLevel;
    WithinTyp(*expansion, ConstToLocus);
    pattern->expansion = std::move(expansion);
    gOut.WriteElemStart(base::elDefinition);
    gOut.WriteAttr(base::atKind, "M");
    gOut.WriteAttr(base::atExpandable, "true");
    gOut.WriteAttrsEnd();
    AnalyzeCorrectnessConditions();
    pattern->constrKind = 'M';
    gOut.WritePattern(*pattern);
    gPatterns[base::noMode].items.push_back(std::move(pattern));
    gOut.WriteElemEnd(base::elDefinition);
}

/// A cancelled definition (236).
void AnalyzeCancelledDefinition() {
    gOut.WriteEmptyElem(base::elCanceled);
    auto node = std::make_unique<DefNode>();
    node->constrKind = ':';
    node->fixedCount = static_cast<int32_t>(gFixedVars.size());
    node->argCount = static_cast<int32_t>(gLoci.argFixed.size());
    gDefinitionList.push_back(std::move(node));
    InFile.ReadSymbol();
}

/// given (204) in a definition block: its constants are no loci.
void AnalyzeBlockGiven() {
    OwnedFrm a = ReadGivenItem();
    RecordContextFormula('A', CopyFrm(*a));
    gLoci.assumptions =
        gLoci.assumptions ? ConjoinFrm(std::move(gLoci.assumptions), std::move(a)) : std::move(a);
    gLoci.noAssumption = false;
}

void AnalyzeBlockAssumption() {
    OwnedFrm a = ReadAssumptionItem();
    RecordContextFormula('A', CopyFrm(*a));
    gLoci.assumptions =
        gLoci.assumptions ? ConjoinFrm(std::move(gLoci.assumptions), std::move(a)) : std::move(a);
    gLoci.noAssumption = false;
}

// ---------------------------------------------------------------------------------------------
// Notation items

/// A synonym or antonym: the new pattern, 196 or 197 (with a position but for a mode), the
/// original pattern, which is searched as a redefinition names it.
void AnalyzeNotationItem(base::NotationKind kind, int notFound) {
    const PatternRecord rec = ReadItemPattern();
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
    // A predicate pattern may stand for an attribute ("V" after 242).
    const bool attrAsPred = kind == base::noPredicate && original.letter == 'V';
    const Redefined r = SearchRedefined(attrAsPred ? base::noAttribute : kind, original);
    if (r.pattern == nullptr)
        base::ReportError(original.pos, attrAsPred ? kAttrNotFound : notFound);
    bool resolved = false;
    if (r.pattern != nullptr && r.pattern->expansion) {
        // A synonym of an expandable mode would need an expansion of its own.
        base::ReportError(original.pos, kExpandableRedefined);
    } else if (r.pattern != nullptr && r.lociOk) {
        pattern->constrKind = r.pattern->constrKind;
        pattern->constrNr = r.pattern->constrNr;
        pattern->redefNr = r.index + 1;
        pattern->antonymic = antonym != r.pattern->antonymic;
        pattern->attrPred = attrAsPred;
        resolved = true;
    }
    // A notation that names no constructor is kept unusable and not written.
    if (!resolved)
        pattern->formatNr = 0;
    gOut.WritePattern(*pattern);
    gPatterns[kind].items.push_back(std::move(pattern));
}

}  // namespace

void AnalyzeDefinitionBlock() {
    BlockStateGuard saved;
    OpenBlock(base::elDefinitionBlock);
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
            case 240:
                AnalyzeModeRedefinition();
                break;
            case 136:
                AnalyzeExpandableMode();
                break;
            case 237:
                AnalyzeStructureDefinition();
                break;
            case 236:
                AnalyzeCancelledDefinition();
                break;
            case 204:
                AnalyzeBlockGiven();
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
    CloseBlockElement(base::elDefinitionBlock);
    CollectDefinientia(gDefinitionList);
    WriteDefinitionalTheorems(gDefinitionList);
    EndBlock();
    InFile.ReadSymbol();
}

void AnalyzeNotationBlock() {
    BlockStateGuard saved;
    OpenBlock(base::elNotationBlock);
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
    CloseBlockElement(base::elNotationBlock);
    EndBlock();
    InFile.ReadSymbol();
}

}  // namespace checker::analyzer
