// Definientia and the correctness conditions they owe. "it" (kind 234) stands for the defined
// object; a condition over it is a universal or existential formula whose bound variable 1
// replaces "it", every bound variable already present shifted by one.
#include "checker/analyzer/definientia.h"

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/repr/connectives.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/walks.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

// Turns the definiens in the parse file into a DefObj and derives from it the formulas that the
// article has to justify. AnalyzeDefiniens fills gDefiniens and, for a definiens by cases, the
// consistency slot; the functor and mode builders then read gDefiniens and fill further slots of
// gCorrectness. AnalyzeCorrectnessConditions takes the formulas out of the slots as it meets their
// justifications. The loci of the block must be in gLoci before a definiens is read, and
// ClearDefinitionItem has to run between items, since lociTypes is only appended to.
BlockLoci gLoci;
std::vector<std::unique_ptr<DefNode>> gDefinitionList;
DefiniensState gDefiniens;
OwnedFrm gCorrectness[base::kCorrectnessKindCount];
std::vector<std::unique_ptr<ExpConstrDefObj>> gIdentifications;

void ResetDefinitionState() {
    ClearDefinitionItem();
    gDefinitionList.clear();
    gIdentifications.clear();
    gLoci.limit = kDefinitionLoci;
    gLoci.argFixed.clear();
    gLoci.argTypes.clear();
    gLoci.assumptions.reset();
    gLoci.noAssumption = true;
}

void ClearDefinitionItem() {
    gDefiniens.kind = ' ';
    gDefiniens.labelNr = 0;
    gDefiniens.labelId = 0;
    gDefiniens.lociTypes.FreeAll();
    gDefiniens.itIsLocus = false;
    gDefiniens.definiens.reset();
    gDefiniens.constrKind = ' ';
    gDefiniens.constrNr = 0;
    gDefiniens.redefinition = false;
    gDefiniens.resultType.reset();
    gDefiniens.superfluous = 0;
    gDefiniens.patternArgs.clear();
    gDefiniens.inherited = PropertiesRec{};
    // Conditions nobody justified are dropped here, so the next item cannot pick them up. The
    // error slot is kept filled with an incorrect formula instead.
    for (int k = 1; k < base::kCorrectnessKindCount; ++k)
        gCorrectness[k].reset();
    if (!gCorrectness[base::syErrCorrectness])
        gCorrectness[base::syErrCorrectness] = NewInCorFrm();
}

namespace {

constexpr int kNonLocusInDefiniens = 69;
constexpr int kBadDefiniensEnd = 2520;
constexpr int kBadPartKind = 2508;

// ---------------------------------------------------------------------------------------------
// Binding "it"

int32_t gShift = 0;      ///< what every bound variable present rises by
int32_t gItVar = 0;      ///< the bound variable that replaces "it"
bool gNonLocus = false;  ///< the locality walk met a local constant that is not a locus

void BindItSlot(OwnedTrm& slot) {
    // With shift 1, bound variable 1 becomes 2 and "it" becomes variable 1, which frees the lowest
    // number for the new outer quantifier.
    if (slot->kind == 'B') {
        slot = NewVarTrm('B', static_cast<VarTrmObj&>(*slot).nr + gShift);
        return;
    }
    if (slot->kind == kTrmIt)
        slot = NewVarTrm('B', gItVar);
}

/// A copy of f with "it" the bound variable `it` and the bound variables raised by `shift`.
OwnedFrm BindIt(const FrmObj& f, int32_t it, int32_t shift) {
    // The definiens itself must stay as read: the same part is bound again for other conditions,
    // and twice within uniqueness.
    OwnedFrm c = CopyFrm(f);
    gShift = shift;
    gItVar = it;
    WithinFrm(*c, BindItSlot);
    return c;
}

void FindNonLocusSlot(OwnedTrm& slot) {
    if (slot->kind != 'C')
        return;
    const int32_t nr = static_cast<VarTrmObj&>(*slot).nr;
    // Constants up to blockLevel come from outside the block and are allowed. With blockLevel 4,
    // constant 5 as locus 1 and constant 6 without a locus, C3 and C5 pass while C6 sets the flag.
    if (nr > gCounters.blockLevel && nr <= static_cast<int32_t>(gFixedVars.size()) &&
        gFixedVars[static_cast<size_t>(nr - 1)].rec.LocusNr <= 0)
        gNonLocus = true;
}

void CheckLocality(base::MObject& part) {
    auto* obj = dynamic_cast<CorrObj*>(&part);
    if (obj == nullptr)
        return;
    if (auto* f = dynamic_cast<FrmObj*>(obj)) {
        WithinFrm(*f, FindNonLocusSlot);
    } else if (auto* t = dynamic_cast<TrmObj*>(obj)) {
        // The term walk takes an owning slot, because the whole term may itself be the constant
        // looked for; a copy supplies that slot without touching the definiens.
        OwnedTrm copy = CopyTrm(*t);
        WithinTrm(copy, FindNonLocusSlot);
    }
}

const FrmObj& AsFrm(const base::MObject& o) {
    return static_cast<const FrmObj&>(o);
}

const TrmObj& AsTrm(const base::MObject& o) {
    return static_cast<const TrmObj&>(o);
}

/// Reads one part of the definiens: a term for "e", a formula for "m".
std::unique_ptr<base::MObject> ReadPart(char kind, bool negate) {
    // A term cannot be negated, so negate has no effect on an "equals" part.
    if (kind == 'e')
        return std::unique_ptr<base::MObject>(ReadAnalyzedTerm().release());
    OwnedFrm f = ReadAnalyzedFormula();
    if (negate)
        f = NewNegFrm(std::move(f));
    return f;
}

/// Di' of a part: the equality of "it" and the term for "equals", the formula for "means".
OwnedFrm PartFormula(char kind, const base::MObject& part) {
    if (kind == 'e')
        return NewEqFrm(NewItTrm(), CopyTrm(AsTrm(part)));
    return CopyFrm(AsFrm(part));
}

/// The conjunction of the negated guards.
OwnedFrm NoGuard(const DefObj& d) {
    // Without cases the result stays verum, which Guarded drops, so a plain definiens held in the
    // otherwise part comes out with no condition in front.
    OwnedFrm r = NewVerumFrm();
    for (int32_t i = 0; i < d.cases.count; ++i)
        r = ConjoinFrm(std::move(r),
                       NewNegFrm(CopyFrm(*static_cast<const PartDefObj*>(d.cases.At(i))->guard)));
    return r;
}

/// "guard implies f", or f alone when the guard is verum.
OwnedFrm Guarded(OwnedFrm guard, OwnedFrm f) {
    if (guard->kind == kFrmVerum)
        return f;
    return NewImplFrm(std::move(guard), std::move(f));
}

/// Conjoins per part (and the otherwise part) what `each` makes of it, under its guard.
template <class Each>
OwnedFrm OverParts(const DefObj& d, Each&& each) {
    // For parts p1 under g1 and p2 under g2 with otherwise p3, this gives (g1 implies F(p1)) and
    // (g2 implies F(p2)) and ((not g1 and not g2) implies F(p3)), where F is what the caller
    // passes as each.
    OwnedFrm r = NewVerumFrm();
    for (int32_t i = 0; i < d.cases.count; ++i) {
        const auto* p = static_cast<const PartDefObj*>(d.cases.At(i));
        r = ConjoinFrm(std::move(r), Guarded(CopyFrm(*p->guard), each(*p->part)));
    }
    if (d.otherwise)
        r = ConjoinFrm(std::move(r), Guarded(NoGuard(d), each(*d.otherwise)));
    return r;
}

bool DefiniensUsable() {
    return gDefiniens.definiens && gDefiniens.definiens->kind != '?';
}

/// The consistency of the parts; for a functor or mode (`itType`, the type of "it") it stands
/// under a universal formula over "it", which the parts' formulas name.
OwnedFrm BuildConsistency(const TypObj* itType) {
    const DefObj& d = *gDefiniens.definiens;
    OwnedFrm r = NewVerumFrm();
    // Where two guards hold together, their parts must agree. Three cases give the pairs 1-2, 1-3
    // and 2-3, and a single case leaves verum. The otherwise part needs no pair, because its guard
    // excludes all the others.
    for (int32_t i = 0; i < d.cases.count; ++i)
        for (int32_t j = i + 1; j < d.cases.count; ++j) {
            const auto* a = static_cast<const PartDefObj*>(d.cases.At(i));
            const auto* b = static_cast<const PartDefObj*>(d.cases.At(j));
            r = ConjoinFrm(std::move(r),
                           NewImplFrm(ConjoinFrm(CopyFrm(*a->guard), CopyFrm(*b->guard)),
                                      NewEquivFrm(PartFormula(d.kind, *a->part),
                                                  PartFormula(d.kind, *b->part))));
        }
    if (itType == nullptr)
        return r;
    // Binding after the whole conjunction is built shifts the guards together with the parts, so
    // both fit under the new quantifier.
    return NewUnivFrm(CopyTyp(*itType), BindIt(*r, 1, 1));
}

}  // namespace

void AnalyzeDefiniens(bool negate, const TypObj* resultType) {
    const char kind = InFile.Kind;
    if (kind != 'm' && kind != 'e')
        return;
    gDefiniens.kind = kind;
    InFile.ReadSymbol();
    gDefiniens.labelNr = InFile.Nr;
    InFile.ReadNumber(gDefiniens.labelId);
    InFile.ReadPos(gDefiniens.pos);
    for (const OwnedTyp& t : gLoci.argTypes)
        gDefiniens.lociTypes.Insert(CopyTyp(*t));
    if (resultType != nullptr) {
        // The type of "it" becomes one more locus type after those of the block: with three loci
        // it is the fourth entry, and itIsLocus records that. ConstToLocus works from
        // BlockConstCount, so that must be set before the walk.
        OwnedTyp it = CopyRadixTyp(*resultType);
        BlockConstCount = gCounters.blockLevel;
        WithinTyp(*it, ConstToLocus);
        gDefiniens.lociTypes.Insert(std::move(it));
        gDefiniens.itIsLocus = true;
    }
    InFile.ReadSymbol();
    const char partKind = InFile.Kind;
    if (partKind != 'e' && partKind != 'm')
        base::InternalError(kBadPartKind);
    TypObj* const savedIt = ItTyp;
    OwnedTyp itType = resultType ? CopyTyp(*resultType) : nullptr;
    // The analysis of the parts looks up the type of "it" through this global. It points into the
    // local itType, so the saved value has to be back in place before this method returns.
    ItTyp = itType.get();
    base::MCollection cases(0, 4);
    InFile.ReadSymbol();
    while (InFile.Kind == '.') {
        // The record holds the part first and its guard second, so these two reads cannot be
        // swapped. Guards are not affected by negate.
        std::unique_ptr<base::MObject> part = ReadPart(partKind, negate);
        OwnedFrm guard = ReadAnalyzedFormula();
        cases.Insert(std::make_unique<PartDefObj>(std::move(part), std::move(guard)));
        InFile.ReadSymbol();
    }
    if (InFile.Kind != ';')
        base::InternalError(kBadDefiniensEnd);
    InFile.ReadSymbol();
    std::unique_ptr<base::MObject> otherwise;
    if (InFile.Kind == 'o')
        otherwise = ReadPart(partKind, negate);
    else if (InFile.Kind != 'n')
        base::InternalError(kBadDefiniensEnd);
    InFile.ReadSymbol();
    ItTyp = savedIt;
    auto def = std::make_unique<DefObj>(partKind, std::move(cases), std::move(otherwise));

    gNonLocus = false;
    for (int32_t i = 0; i < def->cases.count; ++i) {
        auto* p = static_cast<PartDefObj*>(def->cases.At(i));
        CheckLocality(*p->part);
        CheckLocality(*p->guard);
    }
    if (def->otherwise)
        CheckLocality(*def->otherwise);
    if (gNonLocus) {
        // One error is reported however many constants offend. The replacement has kind '?' and no
        // cases, so no consistency is built below, and the builders answer with incorrect formulas
        // because DefiniensUsable is false.
        base::ReportError(gDefiniens.pos, kNonLocusInDefiniens);
        def = std::make_unique<DefObj>('?', base::MCollection(0, 4), NewInCorFrm());
    }
    gDefiniens.definiens = std::move(def);
    if (gDefiniens.definiens->cases.count > 0)
        gCorrectness[base::syConsistency] = BuildConsistency(resultType);
}

void BuildFunctorConditions(const TypObj& type) {
    // gDefiniens.kind keeps 'm' or 'e' even when the definiens was rejected, so the conditions
    // owed are still known and get incorrect formulas. A blank kind means no definiens and sets no
    // condition.
    if (!DefiniensUsable()) {
        if (gDefiniens.kind == 'e') {
            gCorrectness[base::syCoherence] = NewInCorFrm();
        } else if (gDefiniens.kind != ' ') {
            gCorrectness[base::syExistence] = NewInCorFrm();
            gCorrectness[base::syUniqueness] = NewInCorFrm();
        }
        return;
    }
    const DefObj& d = *gDefiniens.definiens;
    if (d.kind == 'e') {
        // Each term must have the result type: a part t under guard g gives "g implies t is T".
        // The term does not mention "it", so nothing is bound here.
        gCorrectness[base::syCoherence] = OverParts(d, [&](const base::MObject& part) {
            return NewQualFrm(CopyTrm(AsTrm(part)), CopyTyp(type));
        });
        return;
    }
    // Existence for a "means" functor is the same formula as for a mode.
    BuildModeConditions(type);
    // For all x, y of the type, f(x) and f(y) must imply x = y. The part is bound twice, with "it"
    // as variable 1 and then as 2; a bound variable 1 inside the part becomes 3 in both copies,
    // since two quantifiers now stand outside.
    gCorrectness[base::syUniqueness] =
        NewUnivFrm(CopyTyp(type),
                   NewUnivFrm(CopyTyp(type), OverParts(d, [&](const base::MObject& part) {
                                  const FrmObj& f = AsFrm(part);
                                  if (f.kind == kFrmInCor)
                                      return CopyFrm(f);
                                  return NewImplFrm(ConjoinFrm(BindIt(f, 1, 2), BindIt(f, 2, 2)),
                                                    NewEqFrm(NewVarTrm('B', 1), NewVarTrm('B', 2)));
                              })));
}

void BuildModeConditions(const TypObj& type) {
    if (!DefiniensUsable()) {
        if (gDefiniens.kind != ' ')
            gCorrectness[base::syExistence] = NewInCorFrm();
        return;
    }
    gCorrectness[base::syExistence] =
        OverParts(*gDefiniens.definiens, [&](const base::MObject& part) {
            // Parts are read as formulas without a test, so a usable definiens must be of the
            // "means" kind here. An incorrect part is passed on bare, not wrapped in a quantifier.
            const FrmObj& f = AsFrm(part);
            if (f.kind == kFrmInCor)
                return CopyFrm(f);
            return NewExFrm(CopyTyp(type), BindIt(f, 1, 1));
        });
}

OwnedFrm BuildCompatibility(char letter,
                            int32_t nr,
                            const std::vector<OwnedTrm>& args,
                            const TypObj* type) {
    // A redefinition without a definiens changes no meaning and owes nothing, while a rejected
    // definiens must not pass as verum.
    if (gDefiniens.kind == ' ')
        return NewVerumFrm();
    if (!DefiniensUsable())
        return NewInCorFrm();
    OwnedTrmList list;
    for (const OwnedTrm& a : args)
        list = AppendTrm(std::move(list), CopyTrm(*a));
    const DefObj& d = *gDefiniens.definiens;
    if (letter == 'K') {
        OwnedTrm value = NewFuncTrm(nr, std::move(list));
        // For an "equals" part t this reads: it = t iff it = K(args). The quantifier over "it" is
        // put around the finished conjunction, so guards and parts are shifted together.
        OwnedFrm r = OverParts(d, [&](const base::MObject& part) {
            return NewEquivFrm(PartFormula(d.kind, part), NewEqFrm(NewItTrm(), CopyTrm(*value)));
        });
        if (type == nullptr)
            return NewInCorFrm();
        return NewUnivFrm(CopyTyp(*type), BindIt(*r, 1, 1));
    }
    if (letter == 'M') {
        const ConstrTypObj* c = ConstrTyp(base::coMode, nr);
        // The mode's upper adjectives are stated over its own loci and are instantiated with the
        // arguments. This has to happen before the list is moved into the new type on the next
        // step.
        OwnedAttrColl upper = c && c->type && c->type->upper
                                  ? InstAttrColl(*c->type->upper, list.get())
                                  : NewEmptyAttrColl();
        OwnedTyp mode = NewTyp('M', NewEmptyAttrColl(), std::move(upper), nr, std::move(list));
        OwnedFrm r = OverParts(d, [&](const base::MObject& part) {
            return NewEquivFrm(PartFormula(d.kind, part), NewQualFrm(NewItTrm(), CopyTyp(*mode)));
        });
        if (type == nullptr)
            return NewInCorFrm();
        return NewUnivFrm(CopyTyp(*type), BindIt(*r, 1, 1));
    }
    if (letter == 'R' || letter == 'V') {
        OwnedFrm pred = NewPredFrm(letter, nr, std::move(list));
        // Predicates and attributes define no object, so there is no "it" to bind, and the type
        // argument is not used.
        return OverParts(d, [&](const base::MObject& part) {
            return NewEquivFrm(PartFormula(d.kind, part), CopyFrm(*pred));
        });
    }
    return NewInCorFrm();
}

void AnalyzeCorrectnessConditions() {
    // Indexed by correctness kind, like gCorrectness, so the entries must keep the order of those
    // constants.
    static constexpr base::TXMLElemKind kElems[base::kCorrectnessKindCount] = {
        base::elUnknownCorrCond,
        base::elCoherence,
        base::elCompatibility,
        base::elConsistency,
        base::elExistence,
        base::elUniqueness,
    };
    while (InFile.Kind == 'Y') {
        int32_t k = InFile.Nr;
        // A kind outside the table is treated as the error kind, which keeps both array accesses
        // below in range.
        if (k < 0 || k >= base::kCorrectnessKindCount)
            k = base::syErrCorrectness;
        base::Position pos;
        InFile.ReadPos(pos);
        // A condition whose formula is missing (the parser reported it, or error 69 emptied
        // the definiens) is justified as an incorrect formula.
        OwnedFrm f;
        if (k == base::syErrCorrectness || !gCorrectness[k])
            f = NewInCorFrm();
        else
            f = std::move(gCorrectness[k]);
        gOut.WriteElemOpen(kElems[k]);
        InFile.ReadSymbol();
        JustifyAfterSymbol(Label{0, 0, pos}, std::move(f));
        gOut.WriteElemEnd(kElems[k]);
    }
    // The cast matters where char is signed: the symbol 135 is then stored as a negative value and
    // would not equal 135.
    if (static_cast<uint8_t>(InFile.Kind) != 135)
        return;
    base::Position pos;
    InFile.ReadPos(pos);
    gOut.WriteElemOpen(base::elCorrectness);
    OwnedFrm all = NewVerumFrm();
    // Gathers what the single items above left over. If coherence was already justified and
    // existence and uniqueness remain, the proof has to show the conjunction of those two; with
    // nothing left it is verum.
    for (int k = base::syCoherence; k < base::kCorrectnessKindCount; ++k) {
        if (!gCorrectness[k])
            continue;
        // Written before the next statement, which moves the formula into the conjunction.
        WriteFormulaElem(kElems[k], *gCorrectness[k]);
        all = ConjoinFrm(std::move(all), std::move(gCorrectness[k]));
        gCorrectness[k].reset();
    }
    InFile.ReadSymbol();
    JustifyAfterSymbol(Label{0, 0, pos}, std::move(all));
    gOut.WriteElemEnd(base::elCorrectness);
}

}  // namespace checker::analyzer
