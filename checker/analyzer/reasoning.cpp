// Justifications, proofs and diffuse reasonings.
#include "checker/analyzer/reasoning.h"

#include <vector>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/thesis_expansion.h"
#include "checker/base/console.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/parser/syntax_errors.h"
#include "checker/repr/connectives.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/inference_obj.h"
#include "checker/repr/proposition_obj.h"
#include "checker/repr/reference_obj.h"
#include "checker/repr/term_types.h"
#include "checker/repr/trm_list.h"
#include "checker/base/requirements.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

/// The justification whose first symbol is current (34, 47 or the next record's).
void JustifyAfterSymbol(const Label& label, OwnedFrm sentence);

namespace {

// Errors of the skeleton of a proof.
constexpr int kConclusionMismatch = 51;
constexpr int kAssumptionMismatch = 52;
constexpr int kCaseMismatch = 53;
constexpr int kCasesLeft = 54;
constexpr int kNotUniversal = 55;
constexpr int kLetTypeMismatch = 56;
constexpr int kTakeTypeMismatch = 57;
constexpr int kSuppositionsDiffer = 59;
constexpr int kBlockThesisLeft = 60;
constexpr int kNotEquality = 62;
constexpr int kTakeInDiffuse = 64;
constexpr int kThesisLeft = 70;
constexpr int kContextSegmentUsesConst = 50;
constexpr int kContextFormulaUsesConst = 68;
constexpr int kBadReference = 1002;
constexpr int kBadContextKind = 2008;
constexpr int kBadStatement = 2070;
constexpr int kTakeConstLimitAssert = 2521;

constexpr uint8_t kGeneralization = 200;
constexpr uint8_t kSimpleExemplif = 201;
constexpr uint8_t kAssumption = 202;
constexpr uint8_t kConclusion = 203;
constexpr uint8_t kExemplifWithEq = 207;
constexpr uint8_t kExAssumption = 204;
constexpr uint8_t kIterEquality = 193;
constexpr uint8_t kPerCases = 227;
constexpr uint8_t kCase = 231;
constexpr uint8_t kSuppose = 205;
constexpr uint8_t kHereby = 188;

uint8_t Cur() {
    return static_cast<uint8_t>(InFile.Kind);
}

// ---------------------------------------------------------------------------------------------
// Substitution of the outermost bound variable

/// The term that replaces bound variable 1 (borrowed while the walk runs).
const TrmObj* gInstance = nullptr;

/// Bound variable 1 becomes a copy of gInstance, every other bound variable moves one down.
void InstantiateFirstBound(OwnedTrm& slot) {
    if (slot->kind != 'B')
        return;
    const int32_t nr = VarNrOf(*slot);
    slot = nr == 1 ? CopyTrm(*gInstance) : NewVarTrm('B', nr - 1);
}

/// The scope of a universal formula with its variable replaced by t (the formula taken over).
OwnedFrm InstantiateScope(OwnedFrm scope, const TrmObj& t) {
    gInstance = &t;
    WithinFrm(*scope, InstantiateFirstBound);
    gInstance = nullptr;
    return scope;
}

// ---------------------------------------------------------------------------------------------
// Conjuncts

/// The conjuncts of f: its parts for a conjunction, none for verum, else f itself.
std::vector<const FrmObj*> Conjuncts(const FrmObj& f) {
    std::vector<const FrmObj*> out;
    if (f.kind == kFrmConj) {
        const auto& c = static_cast<const ConjFrmObj&>(f);
        for (int32_t i = 0; i < c.conjuncts.count; ++i)
            out.push_back(static_cast<const FrmObj*>(c.conjuncts.At(i)));
    } else if (f.kind != kFrmVerum) {
        out.push_back(&f);
    }
    return out;
}

/// The conjunction of copies of the conjuncts from `from` on (verum when none).
OwnedFrm ConjunctsFrom(const std::vector<const FrmObj*>& parts, size_t from) {
    OwnedFrm r = NewVerumFrm();
    for (size_t i = from; i < parts.size(); ++i)
        r = ConjoinFrm(std::move(r), CopyFrm(*parts[i]));
    return r;
}

// ---------------------------------------------------------------------------------------------
// The analyzer state of a block

/// The state that a block saves on entry and restores at its end.
struct AnalyzerState {
    BlockCounters counters;
    OwnedFrm thesis;
    const FrmObj* thesisPtr = nullptr;
    base::NatFunc expansions{0, 4};
    std::vector<ContextEntry> context;  ///< newest last
    bool contextError = false;
    int32_t privFuncs = 0;
    int32_t privPreds = 0;
};

/// Frees the private definitions of the list beyond `count`.
void ShrinkList(base::MList* list, int32_t count) {
    if (list != nullptr && list->count > count)
        list->FreeFrom(count);
}

OwnedFrm gThesis;                      ///< the current thesis of the proof being analysed
/// The definientia that expanded the thesis since its last Thesis element (number, count).
base::NatFunc gExpansions(0, 4);
std::vector<ContextEntry> gContext;    ///< the steps of the current diffuse reasoning
bool gContextError = false;

/// Saves the state and counts a block: the term types cached inside it are dropped at its end,
/// since the block's constants are numbered anew after it.
AnalyzerState SaveState() {
    RaiseTrmTypLevel();
    AnalyzerState s;
    s.counters = gCounters;
    s.counters.fixedCount = static_cast<int32_t>(gFixedVars.size());
    s.thesis = std::move(gThesis);
    s.thesisPtr = gCurrentThesis;
    s.expansions = std::move(gExpansions);
    gExpansions = base::NatFunc(0, 4);
    s.context = std::move(gContext);
    gContext.clear();
    s.contextError = gContextError;
    s.privFuncs = LocFuncDefs ? LocFuncDefs->count : 0;
    s.privPreds = LocPredDefs ? LocPredDefs->count : 0;
    return s;
}

void RestoreState(AnalyzerState&& s) {
    TruncateFixedVars(s.counters.fixedCount);
    gCounters = s.counters;
    gThesis = std::move(s.thesis);
    gCurrentThesis = s.thesisPtr;
    gExpansions = std::move(s.expansions);
    gContext = std::move(s.context);
    gContextError = s.contextError;
    ShrinkList(LocFuncDefs.get(), s.privFuncs);
    ShrinkList(LocPredDefs.get(), s.privPreds);
    DropTrmTypLevel();
}

void SetThesis(OwnedFrm f) {
    gThesis = std::move(f);
    gCurrentThesis = gThesis.get();
}

bool IsUniversal(const FrmObj& f) {
    return f.kind == kFrmUniv;
}

bool IsNegation(const FrmObj& f) {
    return f.kind == kFrmNeg;
}

/// not (for x holds not f), the form of "ex x st f".
bool IsExistential(const FrmObj& f) {
    return f.kind == kFrmNeg && static_cast<const NegFrmObj&>(f).arg->kind == kFrmUniv;
}

bool IsVerum(const FrmObj& f) {
    return f.kind == kFrmVerum;
}

/// The Thesis element of the current thesis with the definientia that expanded it since the
/// last one.
void WriteCurrentThesis() {
    WriteThesis(*gThesis, gExpansions);
    gExpansions = base::NatFunc(0, 4);
}

bool ThesisIncorrect() {
    return !gThesis || gThesis->kind == kFrmInCor;
}

void FailThesis(int code) {
    base::ErrorAtCurPos(code);
    SetThesis(NewInCorFrm());
}

/// Expands the thesis until `wanted` holds of it, as a let or a take needs it quantified;
/// error 55 and an incorrect thesis when no expansion gets there.
bool ExpandThesisTo(bool (*wanted)(const FrmObj&)) {
    if (wanted(*gThesis))
        return true;
    OwnedFrm expanded = ExpandThesisUntil(*gThesis, wanted, gExpansions);
    if (!expanded) {
        FailThesis(kNotUniversal);
        return false;
    }
    SetThesis(std::move(expanded));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The bound form of the steps of a diffuse reasoning

/// Whether the walk met a constant local to the block that is not a locus.
bool gNonLocusConst = false;

void FindNonLocusConst(OwnedTrm& slot) {
    if (slot->kind != 'C')
        return;
    const int32_t nr = VarNrOf(*slot);
    if (nr > gCounters.blockLevel && nr <= static_cast<int32_t>(gFixedVars.size()) &&
        gFixedVars[static_cast<size_t>(nr - 1)].rec.LocusNr <= 0)
        gNonLocusConst = true;
}

/// Loci become bound variables of their numbers, bound variables rise by the loci count, a
/// constant of the block that is a locus becomes the bound variable of its locus, "it" the
/// bound variable of the last locus.
void ToBoundFormSlot(OwnedTrm& slot) {
    switch (slot->kind) {
        case 'A':
            slot = NewVarTrm('B', VarNrOf(*slot));
            return;
        case 'B':
            slot = NewVarTrm('B', VarNrOf(*slot) + gCounters.lociCount);
            return;
        case 'C': {
            const int32_t nr = VarNrOf(*slot);
            if (nr > gCounters.blockLevel && nr <= static_cast<int32_t>(gFixedVars.size())) {
                const int32_t locus = gFixedVars[static_cast<size_t>(nr - 1)].rec.LocusNr;
                if (locus > 0)
                    slot = NewVarTrm('B', locus);
            }
            return;
        }
        default:
            if (slot->kind == kTrmIt)
                slot = NewVarTrm('B', gCounters.lociCount);
            return;
    }
}

}  // namespace

void ToBoundForm(FrmObj& f) {
    WithinFrm(f, ToBoundFormSlot);
}

void ToBoundForm(TypObj& t) {
    WithinTyp(t, ToBoundFormSlot);
}

void RecordContextSegment(char kind, int32_t base) {
    ContextEntry e;
    e.kind = kind;
    e.base = base;
    for (size_t i = static_cast<size_t>(base); i < gFixedVars.size(); ++i) {
        OwnedTyp t = CopyTyp(*gFixedVars[i].rec.Typ);
        gNonLocusConst = false;
        WithinTyp(*t, FindNonLocusConst);
        if (gNonLocusConst) {
            base::ErrorAtCurPos(kContextSegmentUsesConst);
            t = NewInCorTyp();
        }
        if (t->kind == '?') {
            gContextError = true;
            return;
        }
        e.constTypes.push_back(CopyTyp(*t));
        WithinTyp(*t, ToBoundFormSlot);
        e.boundTypes.push_back(std::move(t));
        e.vids.push_back(gFixedVars[i].rec.Vid);
    }
    gContext.push_back(std::move(e));
}

void RecordContextFormula(char kind, OwnedFrm f) {
    gNonLocusConst = false;
    WithinFrm(*f, FindNonLocusConst);
    if (gNonLocusConst) {
        base::ErrorAtCurPos(kContextFormulaUsesConst);
        gContextError = true;
        return;
    }
    if (f->kind == kFrmInCor) {
        gContextError = true;
        return;
    }
    ContextEntry e;
    e.kind = kind;
    e.constForm = CopyFrm(*f);
    WithinFrm(*f, ToBoundFormSlot);
    e.boundForm = std::move(f);
    gContext.push_back(std::move(e));
}

const std::vector<ContextEntry>& ContextEntries() {
    return gContext;
}

OwnedFrm QuantifyBoundSegment(const ContextEntry& e, OwnedFrm f) {
    if (f->kind == kFrmInCor)
        return f;
    for (size_t i = e.vids.size(); i-- > 0;)
        f = NewUnivFrmWithVar(e.vids[i], CopyTyp(*e.boundTypes[i]), std::move(f));
    return f;
}

namespace {

/// The constants of the entry (above its base) become bound variables 1 to n; bound variables
/// already there rise by gRaise.
int32_t gConstBase = 0;
int32_t gRaise = 0;
void ConstantsToBound(OwnedTrm& slot) {
    if (slot->kind == 'B') {
        slot = NewVarTrm('B', VarNrOf(*slot) + gRaise);
    } else if (slot->kind == 'C' && VarNrOf(*slot) > gConstBase) {
        slot = NewVarTrm('B', VarNrOf(*slot) - gConstBase);
    }
}

OwnedFrm QuantifySegmentConstants(const ContextEntry& e, OwnedFrm f) {
    if (f->kind == kFrmInCor)
        return f;
    const int32_t n = static_cast<int32_t>(e.vids.size());
    gConstBase = e.base;
    gRaise = n;
    WithinFrm(*f, ConstantsToBound);
    for (int32_t i = n; i-- > 0;) {
        OwnedTyp t = CopyTyp(*e.constTypes[static_cast<size_t>(i)]);
        gRaise = i;
        WithinTyp(*t, ConstantsToBound);
        f = NewUnivFrmWithVar(e.vids[static_cast<size_t>(i)], std::move(t), std::move(f));
    }
    return f;
}

/// The thesis of a diffuse reasoning from its recorded steps and the tail t; `collected`
/// receives what remains to be concluded after each step, the last step first.
OwnedFrm BuildDiffuseThesis(OwnedFrm t, std::vector<OwnedFrm>& collected) {
    if (gContextError) {
        gContext.clear();
        return NewInCorFrm();
    }
    OwnedFrm p = std::move(t);
    OwnedFrm q = CopyFrm(*p);
    for (size_t i = gContext.size(); i-- > 0;) {
        ContextEntry& e = gContext[i];
        collected.push_back(CopyFrm(*q));
        switch (e.kind) {
            case 'A':
                p = NewImplFrm(std::move(e.boundForm), std::move(p));
                q = NewImplFrm(std::move(e.constForm), std::move(q));
                break;
            case 'B':
                p = ConjoinFrm(std::move(e.boundForm), std::move(p));
                q = ConjoinFrm(std::move(e.constForm), std::move(q));
                break;
            case 'C':
                p = NewNegFrmKeep(*QuantifyBoundSegment(e, NewNegFrmKeep(*p)));
                q = NewNegFrmKeep(*QuantifySegmentConstants(e, NewNegFrmKeep(*q)));
                break;
            case 'D':
                p = QuantifyBoundSegment(e, std::move(p));
                q = QuantifySegmentConstants(e, std::move(q));
                break;
            default:
                base::InternalError(kBadContextKind);
        }
    }
    gContext.clear();
    return p;
}

// ---------------------------------------------------------------------------------------------
// Reading

/// Reads the "Q" segments of a let, given or consider (each after its 200 record for a let)
/// up to the closing ";" and makes their variables constants; the next symbol is current.
/// Returns the constants' count before the segments.
int32_t ReadSegments() {
    const int32_t before = static_cast<int32_t>(gFixedVars.size());
    InFile.ReadSymbol();
    while (true) {
        if (Cur() == kGeneralization) {
            base::Position p;
            InFile.ReadPos(p);
            InFile.ReadSymbol();
            continue;
        }
        if (InFile.Kind != 'Q')
            break;
        const int32_t n = InFile.Nr;
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < n; ++i) {
            InFile.ReadSymbol();
            ids.push_back(InFile.Nr);
        }
        OwnedTyp type = ReadAnalyzedType();
        for (int32_t id : ids)
            AddFixedVar(CopyTyp(*type), id, 2520);
        InFile.ReadSymbol();
    }
    if (InFile.Kind == ';')
        InFile.ReadSymbol();
    return before;
}

void WriteTypedVariables(int32_t from) {
    for (size_t i = static_cast<size_t>(from); i < gFixedVars.size(); ++i)
        gOut.WriteTyp(*gFixedVars[i].rec.Typ, gFixedVars[i].rec.Vid);
}

/// Labelled sentences up to ";" (the next symbol current afterwards).
std::vector<std::unique_ptr<PropositionObj>> ReadPropositionsHere();

std::vector<std::unique_ptr<PropositionObj>> ReadPropositions() {
    InFile.ReadSymbol();
    return ReadPropositionsHere();
}

/// Labelled sentences from the current symbol up to ";".
std::vector<std::unique_ptr<PropositionObj>> ReadPropositionsHere() {
    std::vector<std::unique_ptr<PropositionObj>> out;
    while (InFile.Kind != ';') {
        const Label l = ReadLabel();
        InFile.ReadSymbol();
        OwnedFrm f = ReadAnalyzedFormula();
        out.push_back(std::make_unique<PropositionObj>(l.nr, l.id, l.pos, std::move(f)));
        InFile.ReadSymbol();
    }
    InFile.ReadSymbol();
    return out;
}

OwnedFrm ConjoinPropositions(const std::vector<std::unique_ptr<PropositionObj>>& props) {
    OwnedFrm r = NewVerumFrm();
    for (const auto& p : props)
        r = ConjoinFrm(std::move(r), CopyFrm(*p->Sentence));
    return r;
}

void WritePropositions(const std::vector<std::unique_ptr<PropositionObj>>& props) {
    for (const auto& p : props)
        gOut.WriteProposition(*p);
}

/// The inference record after the byte 34 (already read); the next symbol is current after.
std::unique_ptr<InferenceObj> ReadInference() {
    auto inf = std::make_unique<InferenceObj>();
    InFile.ReadSymbol();
    inf->kind = InFile.Kind;
    InFile.ReadNumber(inf->schemeArticleNr);
    InFile.ReadNumber(inf->schemeNr);
    InFile.ReadBool(inf->linked);
    InFile.ReadSymbol();
    while (InFile.Kind != ';') {
        const char kind = InFile.Kind;
        int32_t a = 0;
        int32_t b = 0;
        base::Position pos;
        InFile.ReadNumber(a);
        InFile.ReadNumber(b);
        InFile.ReadPos(pos);
        switch (kind) {
            case 'l':
                inf->AddReference(std::make_unique<TPrivateReference>(a, b, pos));
                break;
            case 't':
                inf->AddReference(std::make_unique<TTheoremReference>(a, b, pos));
                break;
            case 'd':
                inf->AddReference(std::make_unique<TDefinitionReference>(a, b, pos));
                break;
            default:
                base::InternalError(kBadReference);
        }
        InFile.ReadSymbol();
    }
    InFile.ReadPos(inf->pos);
    InFile.ReadSymbol();
    return inf;
}

void AnalyzeProof(const Label& label, OwnedFrm sentence);
void AnalyzeReasoningItems();
OwnedFrm AnalyzeNow(const Label& label);
void AnalyzeDiffuseReasoningItems();

OwnedFrm AnalyzeIterEquality(const Label& label,
                             OwnedFrm sentence,
                             std::unique_ptr<InferenceObj> first);

/// The labelled statement whose label symbol "E" is current: a now block, an iterative
/// equality or a sentence with its justification. Returns what it states: the block thesis,
/// the equality of the first and the last term, or a copy of the sentence. Leaves the next
/// record's symbol current.
OwnedFrm AnalyzeLabelledStatement() {
    if (InFile.Kind != 'E')
        base::InternalError(kBadStatement);
    const Label l = ReadLabel();
    InFile.ReadSymbol();
    if (InFile.Kind == '<')
        return AnalyzeNow(l);
    OwnedFrm f = ReadAnalyzedFormula();
    OwnedFrm copy = CopyFrm(*f);
    InFile.ReadSymbol();
    if (InFile.Kind == '"') {
        std::unique_ptr<InferenceObj> inf = ReadInference();
        if (Cur() == kIterEquality)
            return AnalyzeIterEquality(l, std::move(f), std::move(inf));
        gOut.WriteProposition(PropositionObj(l.nr, l.id, l.pos, std::move(f)));
        gOut.WriteInference(*inf);
        return copy;
    }
    JustifyAfterSymbol(l, std::move(f));
    return copy;
}

/// "ex constants above `before` st c": not (for them holds not c), over bound variables.
OwnedFrm ExistentialOverConstants(int32_t before, OwnedFrm c) {
    ContextEntry e;
    e.base = before;
    for (size_t i = static_cast<size_t>(before); i < gFixedVars.size(); ++i) {
        e.vids.push_back(gFixedVars[i].rec.Vid);
        e.constTypes.push_back(CopyTyp(*gFixedVars[i].rec.Typ));
    }
    return NewNegFrm(QuantifySegmentConstants(e, NewNegFrm(std::move(c))));
}

void WriteNrStart(base::TXMLElemKind elem, int32_t nr) {
    gOut.WriteElemStart(elem);
    gOut.WriteIntAttr(base::atNr, nr);
    gOut.WriteAttrsEnd();
}

/// consider (206): the constants, the existential sentence with its justification, the
/// typed constants and the conditions.
void AnalyzeChoice() {
    const int32_t nr = static_cast<int32_t>(gFixedVars.size()) + 1;
    const int32_t before = ReadSegments();
    auto props = ReadPropositionsHere();
    OwnedFrm ex = ExistentialOverConstants(before, ConjoinPropositions(props));
    WriteNrStart(base::elConsider, nr);
    JustifyAfterSymbol(Label{0, 0, base::CurPos}, std::move(ex));
    WriteTypedVariables(before);
    WritePropositions(props);
    gOut.WriteElemEnd(base::elConsider);
}

/// set (224): a constant that stands for its term.
void AnalyzeConstantDefinition() {
    InFile.ReadSymbol();
    const int32_t vid = InFile.Nr;
    OwnedTrm t = ReadAnalyzedTerm();
    InFile.ReadSymbol();
    OwnedTyp type = t->kind == kTrmInCor ? NewInCorTyp() : CachedTrmTyp(*t);
    const int32_t nr = AddFixedVar(CopyTyp(*type), vid, 2520);
    gFixedVars.back().rec.Definiens = CopyTrm(*t);
    gFixedVars.back().termFlag = t->kind != kTrmInCor;
    gOut.WriteElemStart(base::elSet);
    gOut.WriteIntAttr(base::atNr, nr);
    gOut.WriteIntAttr(base::atVid, vid);
    gOut.WriteAttrsEnd();
    gOut.WriteTerm(*t);
    gOut.WriteTyp(*type, vid);
    gOut.WriteElemEnd(base::elSet);
}

/// reconsider (230): per variable a constant of the new type standing for the term; the
/// qualifications of the terms are justified together.
void AnalyzeReconsider() {
    const int32_t nr = static_cast<int32_t>(gFixedVars.size()) + 1;
    std::vector<std::pair<int32_t, OwnedTrm>> terms;
    InFile.ReadSymbol();
    while (InFile.Kind == 'I') {
        const int32_t vid = InFile.Nr;
        InFile.ReadSymbol();
        terms.emplace_back(vid, ReadAnalyzedTerm());
        InFile.ReadSymbol();
    }
    InFile.ReadSymbol();
    OwnedTyp type = ReadAnalyzedType();
    InFile.ReadSymbol();
    OwnedFrm qualifications = NewVerumFrm();
    WriteNrStart(base::elReconsider, nr);
    for (auto& [vid, term] : terms) {
        AddFixedVar(CopyTyp(*type), vid, 2522);
        gFixedVars.back().rec.Definiens = CopyTrm(*term);
        gOut.WriteTyp(*type, vid);
        gOut.WriteTerm(*term);
        qualifications = ConjoinFrm(std::move(qualifications), NewQualFrm(std::move(term), CopyTyp(*type)));
    }
    JustifyAfterSymbol(Label{0, 0, base::CurPos}, std::move(qualifications));
    gOut.WriteElemEnd(base::elReconsider);
}

/// The argument types of a private definition: analysed, and entered as the loci's types
/// while its definiens is analysed.
base::MCollection ReadPrivateArgTypes() {
    base::MCollection types(0, 4);
    parser::ExprList trees = parser::ReadTypeList();
    for (const parser::ExprPtr& t : trees) {
        if (types.count == kMaxArgTypes)
            base::OverflowError(kArgTypesOverflow);
        types.Insert(AnalyzeType(*t));
    }
    return types;
}

void EnterLociTypes(const base::MCollection& types) {
    for (int32_t i = 1; i <= kMaxLociCount; ++i)
        LociTypes[i] = i <= types.count ? static_cast<TypObj*>(types.At(i - 1)) : nullptr;
}

/// deffunc (250) and defpred (249): a private functor or predicate numbered after the others.
void AnalyzePrivateDefinition(bool functor) {
    InFile.ReadSymbol();
    const int32_t vid = InFile.Nr;
    base::MCollection types = ReadPrivateArgTypes();
    EnterLociTypes(types);
    gOut.WriteElemStart(functor ? base::elDefFunc : base::elDefPred);
    if (functor) {
        OwnedTrm value = AnalyzeTerm(*parser::ReadTerm());
        OwnedTyp type = value->kind == kTrmInCor ? NewAnyTyp() : CachedTrmTyp(*value);
        if (type->kind == '?')
            type = NewAnyTyp();
        const int32_t nr = LocFuncDefs->count + 1;
        gOut.WriteIntAttr(base::atNr, nr);
        gOut.WriteIntAttr(base::atVid, vid);
        gOut.WriteAttrsEnd();
        gOut.WriteArgTypes(types);
        gOut.WriteTerm(*value);
        gOut.WriteType(*type);
        LocFuncDefs->Insert(
            std::make_unique<FuncDefObj>(nr, std::move(types), std::move(value), std::move(type)));
    } else {
        OwnedFrm value = ReadAnalyzedFormula();
        const int32_t nr = LocPredDefs->count + 1;
        gOut.WriteIntAttr(base::atNr, nr);
        gOut.WriteIntAttr(base::atVid, vid);
        gOut.WriteAttrsEnd();
        gOut.WriteArgTypes(types);
        gOut.WriteFormula(*value);
        LocPredDefs->Insert(std::make_unique<LocPredDefObj>(nr, std::move(types), std::move(value)));
    }
    EnterLociTypes(base::MCollection(0, 0));
    gOut.WriteElemEnd(functor ? base::elDefFunc : base::elDefPred);
    InFile.ReadSymbol();
}

// ---------------------------------------------------------------------------------------------
// Proofs

/// The Let element of a let (200 current): its new constants, which become the next loci of
/// the block when `loci` is set. Returns the constants' count before them.
int32_t ReadGeneralization(bool loci) {
    WriteNrStart(base::elLet, static_cast<int32_t>(gFixedVars.size()) + 1);
    base::Position pos;
    InFile.ReadPos(pos);
    const int32_t before = ReadSegments();
    if (loci)
        for (size_t i = static_cast<size_t>(before); i < gFixedVars.size(); ++i)
            gFixedVars[i].rec.LocusNr = ++gCounters.lociCount;
    WriteTypedVariables(before);
    gOut.WriteElemEnd(base::elLet);
    return before;
}

/// The Assume element of an assumption (202 current); returns the conjunction of its
/// propositions.
OwnedFrm ReadAssumption() {
    base::Position pos;
    InFile.ReadPos(pos);
    auto props = ReadPropositions();
    gOut.WriteElemOpen(base::elAssume);
    WritePropositions(props);
    gOut.WriteElemEnd(base::elAssume);
    return ConjoinPropositions(props);
}

/// The Conclusion element of a thus or hence (203 current), a sentence with its justification
/// or a hereby block; returns what it concludes.
OwnedFrm ReadConclusion() {
    base::Position pos;
    InFile.ReadPos(pos);
    InFile.ReadSymbol();
    gOut.WriteElemOpen(base::elConclusion);
    OwnedFrm c = Cur() == kHereby ? AnalyzeNow(Label{}) : AnalyzeLabelledStatement();
    gOut.WriteElemEnd(base::elConclusion);
    return c;
}

/// let (200): the thesis loses one universal quantifier per new constant.
void ProofGeneralization() {
    const int32_t before = ReadGeneralization(false);
    for (size_t i = static_cast<size_t>(before); i < gFixedVars.size(); ++i) {
        if (ThesisIncorrect())
            break;
        // A type in error has been reported where it stands: the thesis is lost, silently.
        if (gFixedVars[i].rec.Typ->kind == '?') {
            SetThesis(NewInCorFrm());
            break;
        }
        if (!ExpandThesisTo(IsUniversal))
            break;
        auto& u = static_cast<UnivFrmObj&>(*gThesis);
        if (!EqTyp(*u.type, *gFixedVars[i].rec.Typ)) {
            FailThesis(kLetTypeMismatch);
            break;
        }
        OwnedTrm c = NewVarTrm('C', static_cast<int32_t>(i) + 1);
        OwnedFrm scope = std::move(u.scope);
        SetThesis(InstantiateScope(std::move(scope), *c));
    }
}

/// The thesis after an exemplification by t: it must be existential with a bound type wider
/// than t's; `instance` (t or the constant standing for it) replaces its variable.
void ExemplifyAgainstThesis(const TrmObj& t, const TrmObj& instance) {
    if (ThesisIncorrect())
        return;
    // A term in error has been reported where it stands: the thesis is lost, silently.
    if (t.kind == kTrmInCor) {
        SetThesis(NewInCorFrm());
        return;
    }
    if (!ExpandThesisTo(IsExistential))
        return;
    auto& u = static_cast<UnivFrmObj&>(*static_cast<NegFrmObj&>(*gThesis).arg);
    if (!IsWiderTyp(*u.type, CachedTrmTyp(t))) {
        FailThesis(kTakeTypeMismatch);
        return;
    }
    OwnedFrm scope = InstantiateScope(std::move(u.scope), instance);
    SetThesis(NewNegFrm(std::move(scope)));
}

/// take (201): the thesis must be existential, the term's type wider than the bound one.
void ProofExemplification() {
    base::Position pos;
    InFile.ReadPos(pos);
    OwnedTrm t = ReadAnalyzedTerm();
    InFile.ReadSymbol();
    gOut.WriteElemOpen(base::elTake);
    gOut.WriteTerm(*t);
    gOut.WriteElemEnd(base::elTake);
    ExemplifyAgainstThesis(*t, *t);
}

/// The thesis after an assumption a: a's conjuncts must open the antecedent of the thesis.
void AssumeAgainstThesis(OwnedFrm a) {
    if (ThesisIncorrect())
        return;
    if (a->kind == kFrmInCor) {
        SetThesis(NewInCorFrm());
        return;
    }
    OwnedFrm implication = ExpandThesisUntil(*gThesis, IsNegation, gExpansions);
    // "A implies contradiction" is stored as not A, and when A is itself a negation (an
    // existential sentence, a negated formula) the two negations cancel: such a thesis is the
    // implication whose antecedent is its own negation.
    const OwnedFrm antecedent = implication ? nullptr : NewNegFrmKeep(*gThesis);
    const FrmObj& target =
        implication ? *static_cast<const NegFrmObj&>(*implication).arg : *antecedent;
    OwnedFrm rest = MatchLeadingConjuncts(*a, target, gExpansions);
    if (!rest) {
        FailThesis(kAssumptionMismatch);
        return;
    }
    SetThesis(NewNegFrm(std::move(rest)));
}

/// assume (202).
void ProofAssumption() {
    AssumeAgainstThesis(ReadAssumption());
}

/// thus / hence (203): its conjuncts must open the thesis.
void ProofConclusion() {
    OwnedFrm c = ReadConclusion();
    if (ThesisIncorrect())
        return;
    if (c->kind == kFrmInCor) {
        SetThesis(NewInCorFrm());
        return;
    }
    OwnedFrm rest = MatchLeadingConjuncts(*c, *gThesis, gExpansions);
    if (!rest) {
        FailThesis(kConclusionMismatch);
        return;
    }
    SetThesis(std::move(rest));
}

/// given (204): the Given element with the existential sentence over the new constants, the
/// typed constants and the conditions; returns the existential sentence.
OwnedFrm ReadExistentialAssumption() {
    const int32_t nr = static_cast<int32_t>(gFixedVars.size()) + 1;
    base::Position pos;
    InFile.ReadPos(pos);
    const int32_t before = ReadSegments();
    auto props = ReadPropositionsHere();
    OwnedFrm ex = ExistentialOverConstants(before, ConjoinPropositions(props));
    WriteNrStart(base::elGiven, nr);
    gOut.WriteProposition(PropositionObj(0, 0, pos, CopyFrm(*ex)));
    WriteTypedVariables(before);
    WritePropositions(props);
    gOut.WriteElemEnd(base::elGiven);
    return ex;
}

/// given in a proof: its existential sentence must open the antecedent of the thesis.
void ProofExistentialAssumption() {
    AssumeAgainstThesis(ReadExistentialAssumption());
}

/// take x = t (207): a constant standing for the term; returns its number.
int32_t ReadExemplificationWithEq(OwnedTrm& t) {
    const int32_t nr = static_cast<int32_t>(gFixedVars.size()) + 1;
    base::Position pos;
    InFile.ReadPos(pos);
    InFile.ReadSymbol();
    const int32_t vid = InFile.Nr;
    t = ReadAnalyzedTerm();
    InFile.ReadSymbol();
    const int32_t before = static_cast<int32_t>(gFixedVars.size());
    AddFixedVar(t->kind == kTrmInCor ? NewInCorTyp() : CachedTrmTyp(*t), vid, kTakeConstLimitAssert);
    gFixedVars.back().rec.Definiens = CopyTrm(*t);
    WriteNrStart(base::elTakeAsVar, nr);
    WriteTypedVariables(before);
    gOut.WriteTerm(*t);
    gOut.WriteElemEnd(base::elTakeAsVar);
    return nr;
}

/// take x = t in a proof: the thesis must be existential; the constant replaces its variable.
void ProofExemplificationWithEq() {
    OwnedTrm t;
    const int32_t nr = ReadExemplificationWithEq(t);
    ExemplifyAgainstThesis(*t, *NewVarTrm('C', nr));
}

void AnalyzeReasoningItems() {
    while (InFile.Kind != '>' && Cur() != kPerCases) {
        switch (Cur()) {
            case kGeneralization:
                ProofGeneralization();
                break;
            case kSimpleExemplif:
                ProofExemplification();
                break;
            case kAssumption:
                ProofAssumption();
                break;
            case kConclusion:
                ProofConclusion();
                break;
            case kExAssumption:
                ProofExistentialAssumption();
                break;
            case kExemplifWithEq:
                ProofExemplificationWithEq();
                break;
            default:
                AnalyzeRegularStatement();
                continue;
        }
        WriteCurrentThesis();
        base::ProgressHook(base::CurPos.Line, base::ErrorCount);
    }
}

/// The first disjunct of f taken as a disjunction (the negation of the first conjunct of not
/// f) and the disjunction of the others.
void SplitDisjunction(const FrmObj& f, OwnedFrm& first, OwnedFrm& rest) {
    OwnedFrm negated = NewNegFrm(CopyFrm(f));
    const std::vector<const FrmObj*> parts = Conjuncts(*negated);
    if (parts.empty()) {
        first = NewNegFrm(NewVerumFrm());
        rest = NewNegFrm(NewVerumFrm());
        return;
    }
    first = NewNegFrm(CopyFrm(*parts[0]));
    rest = NewNegFrm(ConjunctsFrom(parts, 1));
}

bool IsContradiction(const FrmObj& f) {
    return f.kind == kFrmNeg && static_cast<const NegFrmObj&>(f).arg->kind == kFrmVerum;
}

/// Reads the position of the per cases reasoning whose start record is current and opens its
/// element with that position.
void OpenPerCasesReasoning() {
    base::Position pos;
    InFile.ReadPos(pos);
    gOut.WriteElemStart(base::elPerCasesReasoning);
    gOut.WritePosition(pos);
    gOut.WriteAttrsEnd();
}

/// Moves past the per cases start and reads the inference that justifies the split; a split
/// without one gets an empty inference.
std::unique_ptr<InferenceObj> ReadSplitInference() {
    InFile.ReadSymbol();
    if (InFile.Kind == '"')
        return ReadInference();
    return std::make_unique<InferenceObj>();
}

/// The case or suppose block that is current: reads its position into blockPos and opens its
/// element. Returns true for a case block; any other kind of block is internal error errorNr.
bool OpenCaseBlock(int errorNr, base::Position& blockPos) {
    const bool isCase = Cur() == kCase;
    if (!isCase && Cur() != kSuppose)
        base::InternalError(errorNr);
    InFile.ReadPos(blockPos);
    gOut.WriteElemStart(isCase ? base::elCaseBlock : base::elSupposeBlock);
    gOut.WritePosition(blockPos);
    gOut.WriteAttrsEnd();
    return isCase;
}

/// The end record of a case or suppose block: reads its position, moves past it and writes
/// the end position.
void CloseCaseBlockEnd() {
    base::InternalAssert(2310, InFile.Kind == '>');
    base::Position end;
    InFile.ReadPos(end);
    InFile.ReadSymbol();
    gOut.WriteEndPosition(end);
}

/// Opens the element with the label's numbers, when the label is a real one, and the position.
void OpenLabelledElem(base::TXMLElemKind elem, const Label& label, const base::Position& pos) {
    gOut.WriteElemStart(elem);
    if (label.nr > 0) {
        gOut.WriteIntAttr(base::atNr, label.nr);
        gOut.WriteIntAttr(base::atVid, label.id);
    }
    gOut.WritePosition(pos);
    gOut.WriteAttrsEnd();
}

/// The PerCases element closing a per cases reasoning: the disjunction of the cases and the
/// inference of the split.
void WritePerCasesSplit(OwnedFrm disjunction, const InferenceObj& split) {
    gOut.WriteElemOpen(base::elPerCases);
    gOut.WriteProposition(PropositionObj(0, 0, base::CurPos, std::move(disjunction)));
    gOut.WriteInference(split);
    gOut.WriteElemEnd(base::elPerCases);
}

/// Matches a case hypothesis c against the first disjunct r of the thesis: while it does not
/// match, r is expanded by its latest definiens and split again, its other disjuncts going in
/// front of th. Returns what the case leaves to prove, or null when no expansion lets it
/// match; `used` counts the definientia.
OwnedFrm MatchCase(const FrmObj& c, OwnedFrm& r, OwnedFrm& th, base::NatFunc& used) {
    for (int steps = 0;; ++steps) {
        if (OwnedFrm rest = MatchLeadingConjuncts(c, *r, used))
            return rest;
        OwnedFrm expanded = steps < kMaxThesisExpansions ? ExpandThesisFrm(*r, used) : nullptr;
        if (!expanded)
            return nullptr;
        OwnedFrm first;
        OwnedFrm others;
        SplitDisjunction(*expanded, first, others);
        th = NewDisjFrm(std::move(others), std::move(th));
        r = std::move(first);
    }
}

/// Per cases in a proof (227 current): the case or supposition blocks, each against its part
/// of the thesis; the thesis is used up by them.
void AnalyzePerCases() {
    parser::NestingGuard guard;
    OpenPerCasesReasoning();
    WriteFormulaElem(base::elBlockThesis, *gThesis);
    std::unique_ptr<InferenceObj> split = ReadSplitInference();
    OwnedFrm d = NewNegFrm(NewVerumFrm());
    OwnedFrm original = CopyFrm(*gThesis);
    OwnedFrm th = CopyFrm(*gThesis);
    base::NatFunc used(0, 4);
    bool usedDropped = false;
    bool lastWasCase = false;
    while (InFile.Kind != '>') {
        base::Position blockPos;
        const bool isCase = OpenCaseBlock(2641, blockPos);
        lastWasCase = isCase;
        AnalyzerState saved = SaveState();
        auto hyps = ReadPropositions();
        OwnedFrm c = ConjoinPropositions(hyps);
        d = NewDisjFrm(std::move(d), CopyFrm(*c));
        if (isCase) {
            if (c->kind == kFrmInCor)
                th = NewInCorFrm();
            if (th->kind == kFrmInCor) {
                SetThesis(NewInCorFrm());
            } else {
                OwnedFrm r;
                OwnedFrm others;
                SplitDisjunction(*th, r, others);
                th = std::move(others);
                OwnedFrm rest = MatchCase(*c, r, th, used);
                if (!rest) {
                    base::ReportError(blockPos, kCaseMismatch);
                    SetThesis(NewInCorFrm());
                    th = NewInCorFrm();
                    used = base::NatFunc(0, 4);
                    usedDropped = true;
                } else {
                    SetThesis(std::move(rest));
                }
            }
        } else {
            SetThesis(CopyFrm(*original));
        }
        gOut.WriteElemOpen(base::elBlockThesis);
        gOut.WriteFormula(*NewImplFrm(CopyFrm(*c), CopyFrm(*gThesis)));
        gOut.WriteElemEnd(base::elBlockThesis);
        gOut.WriteElemOpen(isCase ? base::elCase : base::elSuppose);
        WritePropositions(hyps);
        gOut.WriteElemEnd(isCase ? base::elCase : base::elSuppose);
        WriteThesis(*gThesis);
        base::ProgressHook(base::CurPos.Line, base::ErrorCount);
        AnalyzeReasoningItems();
        if (Cur() == kPerCases)
            AnalyzePerCases();
        else if (!ThesisIncorrect() && gThesis->kind != kFrmVerum)
            base::ReportError(blockPos, kBlockThesisLeft);
        CloseCaseBlockEnd();
        gOut.WriteElemEnd(isCase ? base::elCaseBlock : base::elSupposeBlock);
        RestoreState(std::move(saved));
    }
    WritePerCasesSplit(std::move(d), *split);
    WriteThesis(*th, usedDropped ? base::NatFunc(0, 0) : used);
    gOut.WriteEndPosition(base::CurPos);
    gOut.WriteElemEnd(base::elPerCasesReasoning);
    if (lastWasCase && th->kind != kFrmInCor && !IsContradiction(*th))
        base::ErrorAtCurPos(kCasesLeft);
}

void AnalyzeProof(const Label& label, OwnedFrm sentence) {
    parser::NestingGuard guard;
    gOut.WriteProposition(PropositionObj(label.nr, label.id, label.pos, CopyFrm(*sentence)));
    base::Position pos;
    InFile.ReadPos(pos);
    OpenLabelledElem(base::elProof, label, pos);
    WriteFormulaElem(base::elBlockThesis, *sentence);
    AnalyzerState saved = SaveState();
    SetThesis(std::move(sentence));
    InFile.ReadSymbol();
    AnalyzeReasoningItems();
    const bool perCases = Cur() == kPerCases;
    if (perCases)
        AnalyzePerCases();
    base::Position end;
    InFile.ReadPos(end);
    // Case blocks use the thesis up; what they leave is reported as error 54 there.
    if (!perCases && !ThesisIncorrect() && gThesis->kind != kFrmVerum &&
        !ExpandThesisUntil(*gThesis, IsVerum, gExpansions))
        base::ErrorAtCurPos(kThesisLeft);
    gOut.WriteEndPosition(end);
    gOut.WriteElemEnd(base::elProof);
    RestoreState(std::move(saved));
    InFile.ReadSymbol();
}

// ---------------------------------------------------------------------------------------------
// Diffuse reasonings

void DiffuseGeneralization() {
    RecordContextSegment('D', ReadGeneralization(true));
}

void DiffuseExemplification() {
    base::Position pos;
    InFile.ReadPos(pos);
    base::ErrorAtCurPos(kTakeInDiffuse);
    gContextError = true;
    parser::ExprPtr t = parser::ReadTerm();
    InFile.ReadSymbol();
}

void DiffuseExemplificationWithEq() {
    OwnedTrm t;
    const int32_t nr = ReadExemplificationWithEq(t);
    gFixedVars.back().rec.LocusNr = ++gCounters.lociCount;
    RecordContextSegment('C', nr - 1);
}

void DiffuseExistentialAssumption() {
    RecordContextFormula('A', ReadExistentialAssumption());
}

void DiffuseAssumption() {
    RecordContextFormula('A', ReadAssumption());
}

void DiffuseConclusion() {
    RecordContextFormula('B', ReadConclusion());
}

void AnalyzeDiffuseReasoningItems() {
    while (InFile.Kind != '>' && Cur() != kSuppose && Cur() != kPerCases && Cur() != kCase) {
        switch (Cur()) {
            case kGeneralization:
                DiffuseGeneralization();
                break;
            case kSimpleExemplif:
                DiffuseExemplification();
                break;
            case kExemplifWithEq:
                DiffuseExemplificationWithEq();
                break;
            case kAssumption:
                DiffuseAssumption();
                break;
            case kConclusion:
                DiffuseConclusion();
                break;
            case kExAssumption:
                DiffuseExistentialAssumption();
                break;
            default:
                AnalyzeRegularStatement();
                break;
        }
        base::ProgressHook(base::CurPos.Line, base::ErrorCount);
    }
}

/// Per cases in a diffuse reasoning (227 current): case blocks give the disjunction of what
/// they conclude under their hypotheses, supposition blocks their common conclusion (59 when
/// one differs). Returns that thesis, incorrect when no block gave a correct one.
OwnedFrm AnalyzeDiffusePerCases() {
    parser::NestingGuard guard;
    OpenPerCasesReasoning();
    std::unique_ptr<InferenceObj> split = ReadSplitInference();
    OwnedFrm d = NewNegFrm(NewVerumFrm());
    OwnedFrm r = NewNegFrm(NewVerumFrm());
    OwnedFrm common;
    bool cases = true;
    while (InFile.Kind != '>') {
        base::Position blockPos;
        const bool isCase = OpenCaseBlock(2493, blockPos);
        cases = isCase;
        AnalyzerState saved = SaveState();
        auto hyps = ReadPropositions();
        OwnedFrm c = ConjoinPropositions(hyps);
        gOut.WriteElemOpen(isCase ? base::elCase : base::elSuppose);
        WritePropositions(hyps);
        gOut.WriteElemEnd(isCase ? base::elCase : base::elSuppose);
        d = NewDisjFrm(std::move(d), CopyFrm(*c));
        gContextError = false;
        gContext.clear();
        if (isCase)
            RecordContextFormula('B', CopyFrm(*c));
        AnalyzeDiffuseReasoningItems();
        // A nested per cases concludes under the block's assumptions and constants: its
        // thesis is the tail of the block's, inside the implications and quantifiers of the
        // items before it, never a conjunct beside them.
        OwnedFrm tail = NewVerumFrm();
        if (Cur() == kPerCases) {
            OwnedFrm nested = AnalyzeDiffusePerCases();
            if (nested->kind == kFrmInCor)
                saved.contextError = true;
            else
                tail = std::move(nested);
        }
        std::vector<OwnedFrm> collected;
        OwnedFrm t = BuildDiffuseThesis(std::move(tail), collected);
        CloseCaseBlockEnd();
        gOut.WriteElemOpen(base::elBlockThesis);
        if (!isCase)
            WriteThesis(*t);
        for (size_t i = collected.size(); i-- > 0;)
            WriteThesis(*collected[i]);
        gOut.WriteFormula(*NewImplFrm(CopyFrm(*c), CopyFrm(*t)));
        gOut.WriteElemEnd(base::elBlockThesis);
        gOut.WriteElemEnd(isCase ? base::elCaseBlock : base::elSupposeBlock);
        if (t->kind == kFrmInCor) {
            saved.contextError = true;
        } else if (isCase) {
            r = NewDisjFrm(std::move(r), std::move(t));
        } else if (!common) {
            common = std::move(t);
        } else if (!EqFrm(*common, *t)) {
            base::ErrorAtCurPos(kSuppositionsDiffer);
        }
        RestoreState(std::move(saved));
    }
    OwnedFrm result = cases ? std::move(r) : (common ? std::move(common) : NewInCorFrm());
    WritePerCasesSplit(std::move(d), *split);
    gOut.WriteEndPosition(base::CurPos);
    WriteFormulaElem(base::elBlockThesis, *result);
    gOut.WriteElemEnd(base::elPerCasesReasoning);
    return result;
}

/// A now or hereby block whose start record ("<" or 188) is current: the Now element with the
/// collected theses and the block thesis, which is returned. The next symbol is current after.
OwnedFrm AnalyzeNow(const Label& label) {
    parser::NestingGuard guard;
    base::Position pos;
    InFile.ReadPos(pos);
    OpenLabelledElem(base::elNow, label, pos);

    AnalyzerState saved = SaveState();
    gContextError = false;
    gCounters.lociCount = 0;
    gCounters.blockLevel = static_cast<int32_t>(gFixedVars.size());
    gCurrentThesis = nullptr;
    InFile.ReadSymbol();
    AnalyzeDiffuseReasoningItems();
    OwnedFrm tail = Cur() == kPerCases ? AnalyzeDiffusePerCases() : NewVerumFrm();
    if (InFile.Kind != '>')
        base::InternalError(kBadStatement);
    if (tail->kind == kFrmInCor)
        gContextError = true;
    std::vector<OwnedFrm> collected;
    OwnedFrm thesis = BuildDiffuseThesis(std::move(tail), collected);
    RestoreState(std::move(saved));
    base::Position end;
    InFile.ReadPos(end);
    InFile.ReadSymbol();
    gOut.WriteEndPosition(end);
    gOut.WriteElemOpen(base::elBlockThesis);
    for (size_t i = collected.size(); i-- > 0;)
        WriteThesis(*collected[i]);
    gOut.WriteFormula(*thesis);
    gOut.WriteElemEnd(base::elBlockThesis);
    gOut.WriteElemEnd(base::elNow);
    return thesis;
}

/// An iterative equality whose first inference has been read and whose first step (193) is
/// current: the sentence must be an equality (else error 62 and the steps are skipped); the
/// IterEquality element holds its left side and one IterStep per step, the first being its
/// right side. Returns what the chain states, its first term equal to its last, or an
/// incorrect formula when the sentence is no equality.
OwnedFrm AnalyzeIterEquality(const Label& label,
                             OwnedFrm sentence,
                             std::unique_ptr<InferenceObj> first) {
    const bool equality = sentence->kind == 'R' &&
                          static_cast<const PredFrmObj&>(*sentence).nr ==
                              base::ReqValue[base::rqEqualsTo] &&
                          TrmListLength(static_cast<const PredFrmObj&>(*sentence).args.get()) == 2;
    std::vector<std::unique_ptr<IterStepObj>> steps;
    if (equality) {
        TrmList args = static_cast<const PredFrmObj&>(*sentence).args.get();
        steps.push_back(std::make_unique<IterStepObj>(std::move(*first), CopyTrm(*args->next->term)));
    } else if (sentence->kind != kFrmInCor) {
        base::ErrorAtCurPos(kNotEquality);
    }
    while (Cur() == kIterEquality) {
        base::Position pos;
        InFile.ReadPos(pos);
        OwnedTrm t = ReadAnalyzedTerm();
        InFile.ReadSymbol();
        if (InFile.Kind != '"')
            base::InternalError(kBadStatement);
        std::unique_ptr<InferenceObj> inf = ReadInference();
        steps.push_back(std::make_unique<IterStepObj>(std::move(*inf), std::move(t)));
    }
    if (!equality) {
        gOut.WriteProposition(PropositionObj(label.nr, label.id, label.pos, NewInCorFrm()));
        gOut.WriteEmptyElem(base::elErrorInf);
        return NewInCorFrm();
    }
    const TrmObj& left = *static_cast<const PredFrmObj&>(*sentence).args->term;
    OpenLabelledElem(base::elIterEquality, label, label.pos);
    gOut.WriteTerm(left);
    for (const auto& step : steps)
        gOut.WriteIterStep(*step);
    gOut.WriteElemEnd(base::elIterEquality);
    return NewEqFrm(CopyTrm(left), CopyTrm(*steps.back()->stepTerm));
}

}  // namespace

Label ReadLabel() {
    Label l;
    l.nr = InFile.Nr;
    InFile.ReadNumber(l.id);
    InFile.ReadPos(l.pos);
    return l;
}

void AnalyzeJustification(const Label& label, OwnedFrm sentence) {
    InFile.ReadSymbol();
    JustifyAfterSymbol(label, std::move(sentence));
}

void JustifyAfterSymbol(const Label& label, OwnedFrm sentence) {
    if (InFile.Kind == '"') {
        gOut.WriteProposition(PropositionObj(label.nr, label.id, label.pos, std::move(sentence)));
        std::unique_ptr<InferenceObj> inf = ReadInference();
        gOut.WriteInference(*inf);
        return;
    }
    if (InFile.Kind == '/') {
        AnalyzeProof(label, std::move(sentence));
        return;
    }
    gOut.WriteProposition(PropositionObj(label.nr, label.id, label.pos, std::move(sentence)));
    gOut.WriteEmptyElem(base::elSkippedProof);
}

void AnalyzeSchemePremisesAndProof(OwnedFrm thesis) {
    auto premises = ReadPropositions();
    gOut.WriteElemOpen(base::elSchemePremises);
    WritePropositions(premises);
    gOut.WriteElemEnd(base::elSchemePremises);
    JustifyAfterSymbol(Label{0, 0, base::CurPos}, std::move(thesis));
}

void AnalyzeRegularStatement() {
    switch (Cur()) {
        case '<':
            AnalyzeNow(Label{});
            return;
        case 206:
            AnalyzeChoice();
            return;
        case 224:
            AnalyzeConstantDefinition();
            return;
        case 230:
            AnalyzeReconsider();
            return;
        case 249:
            AnalyzePrivateDefinition(false);
            return;
        case 250:
            AnalyzePrivateDefinition(true);
            return;
        default:
            break;
    }
    AnalyzeLabelledStatement();
}

struct BlockStateGuard::Saved {
    AnalyzerState state;
};

BlockStateGuard::BlockStateGuard() : m_saved(std::make_unique<Saved>(Saved{SaveState()})) {}

BlockStateGuard::~BlockStateGuard() {
    RestoreState(std::move(m_saved->state));
}

int32_t ReadVariableSegments() {
    return ReadSegments();
}

void WriteTypedVariablesFrom(int32_t from) {
    WriteTypedVariables(from);
}

OwnedFrm ReadAssumptionItem() {
    return ReadAssumption();
}

OwnedFrm ReadGivenItem() {
    return ReadExistentialAssumption();
}

}  // namespace checker::analyzer
