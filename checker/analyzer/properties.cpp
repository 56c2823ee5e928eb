// Properties of predicates and functors: the checks, the recording and the obligations. An
// obligation quantifies over the property's loci as bound variables; the definiens is copied
// with its constants replaced by those variables (the instance walk below).
#include "checker/analyzer/properties.h"

#include <algorithm>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/errors.h"
#include "checker/base/qov_streams.h"
#include "checker/base/xml_names.h"
#include "checker/repr/connectives.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/trm_list.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

namespace {

// Codes from 77 to 89 are reported as errors in the article, after which analysis goes on with an
// incorrect formula or the obligation already in hand. The four-digit codes go to InternalError or
// InternalAssert and stand for states that a well-formed input does not reach.
constexpr int kPropertyNotProvable = 77;
constexpr int kIdempotenceType = 78;
constexpr int kArgsNotLoci = 79;
constexpr int kAssumptionBefore = 80;
constexpr int kPredicateArgs = 81;
constexpr int kFunctorTwoArgs = 82;
constexpr int kFunctorOneArg = 83;
constexpr int kCommutativityType = 84;
constexpr int kOneArgType = 85;
constexpr int kPropertyOfRedefinition = 89;
constexpr int kBadPropertyNr = 2013;
constexpr int kBadDefiniensKind = 2511;
constexpr int kNoOtherwisePart = 2601;
constexpr int kFunctorPropertyOfPredicate = 2999;

// True for 1, 2, 3, 5, 7 and 8. The answer picks the argument-count error in StatusError and
// decides in RecordProperty whether an antonym can change the recorded bit.
bool IsPredicateProperty(int32_t p) {
    return (p >= 1 && p <= 3) || p == 5 || p == 7 || p == 8;
}

// Numbers count from 1, as ConstantOfLocus returns them, so 0 must not be passed: nr - 1 would
// wrap to a huge index. Callers reach this only after CheckPropertyArgs has found the constants
// they ask for.
const FixedVariable& Constant(int32_t nr) {
    return gFixedVars[static_cast<size_t>(nr - 1)];
}

// ---------------------------------------------------------------------------------------------
// The instance walk

/// The replacements of the walk that runs: bound variables rise by `shift`; the constants c1
/// and c2 (when not 0) become the bound variables k1 and k2, "it" the bound variable k0.
struct InstanceSubst {
    // Bound variables are numbered from the outermost quantifier, so wrapping a copied formula in
    // new quantifiers moves its own variables up. With two quantifiers around it, the definiens'
    // own variable 1 becomes 3.
    int32_t shift = 0;
    int32_t k0 = 0;
    int32_t c1 = 0;
    int32_t k1 = 0;
    int32_t c2 = 0;
    int32_t k2 = 0;
};

// The slot functions receive nothing but the slot, so the substitution reaches them through this
// global. Code that sets it saves the old value and restores it after the walk.
InstanceSubst gSubst;

// A constant other than c1 and c2 stays as it is, and so do terms of other kinds. c1 is tested
// first, so k1 wins if both name the same constant.
void InstanceSlot(OwnedTrm& slot) {
    if (slot->kind == 'B') {
        slot = NewVarTrm('B', VarNrOf(*slot) + gSubst.shift);
    } else if (slot->kind == 'C') {
        const int32_t nr = VarNrOf(*slot);
        // A one-argument property leaves c2 at 0; the zero tests keep such an unset entry from
        // matching any constant.
        if (gSubst.c1 != 0 && nr == gSubst.c1)
            slot = NewVarTrm('B', gSubst.k1);
        else if (gSubst.c2 != 0 && nr == gSubst.c2)
            slot = NewVarTrm('B', gSubst.k2);
    } else if (slot->kind == kTrmIt) {
        slot = NewVarTrm('B', gSubst.k0);
    }
}

/// The value of a definiens part as a formula: for "equals" the equality of "it" and it.
OwnedFrm PartFormula(char kind, const base::MObject& part) {
    // The kind decides what the part really is: a term for 'e', a formula for 'm'. The casts rely
    // on the caller having ruled out other kinds, which DefiniensInstance does.
    if (kind == 'e')
        return NewEqFrm(NewItTrm(), CopyTrm(static_cast<const TrmObj&>(part)));
    return CopyFrm(static_cast<const FrmObj&>(part));
}

/// The term of constructor `nr` of the kind (a 'R' formula or a 'K' term is built from it)
/// over the constants of the loci after the superfluous ones, up to the loci of the pattern.
OwnedTrmList LociConstants(const PropertyItem& item) {
    // With superfluous = 1 and three loci, the list holds the constants of loci 2 and 3. A locus
    // without a constant gives an incorrect term instead of being skipped, so later arguments keep
    // their places. No pattern gives an empty list.
    OwnedTrmList args;
    const int32_t loci = item.pattern ? item.pattern->lociTypes.count : 0;
    for (int32_t i = item.superfluous + 1; i <= loci; ++i) {
        const int32_t c = ConstantOfLocus(i);
        args = AppendTrm(std::move(args), c != 0 ? NewVarTrm('C', c) : NewInCorTrm());
    }
    return args;
}

// ---------------------------------------------------------------------------------------------
// Quantifiers of the obligations

/// for x being the type of the first constant (with its identifier) holds f.
OwnedFrm ForFirst(const PropertyArgs& a, OwnedFrm f) {
    const FixedVariable& c = Constant(a.const1);
    return NewUnivFrmWithVar(c.rec.Vid, CopyTyp(*c.rec.Typ), std::move(f));
}

/// for x, y being the types of the two constants holds f, x outermost.
OwnedFrm ForBoth(const PropertyArgs& a, OwnedFrm f) {
    // The inner quantifier is built first and then wrapped, which makes x bound variable 1 and y
    // bound variable 2. The k1 and k2 values passed by the callers depend on this order; one more
    // quantifier outside, as from ForResult, raises both by one.
    const FixedVariable& c2 = Constant(a.const2);
    return ForFirst(a, NewUnivFrmWithVar(c2.rec.Vid, CopyTyp(*c2.rec.Typ), std::move(f)));
}

/// for x over the result type holds f (no identifier).
OwnedFrm ForResult(const PropertyItem& item, OwnedFrm f) {
    return NewUnivFrm(item.resultType ? CopyTyp(*item.resultType) : NewInCorTyp(), std::move(f));
}

OwnedFrm NegIf(bool negate, OwnedFrm f) {
    return negate ? NewNegFrm(std::move(f)) : std::move(f);
}

// ---------------------------------------------------------------------------------------------
// The obligations

/// for x, y: [not] P[x, y] implies [not] P[y, x], the negations as the flags say.
OwnedFrm TwoWayFormula(const PropertyItem& item,
                       const PropertyArgs& a,
                       bool negFirst,
                       bool negSecond) {
    // Shift 2 matches the two quantifiers of ForBoth. The first instance maps the constants to 1
    // and 2, the second to 2 and 1, which exchanges the arguments. k0 is 0 because a predicate's
    // definiens has no "it".
    OwnedFrm xy = DefiniensInstance(item, a, 2, 0, 1, 2);
    OwnedFrm yx = DefiniensInstance(item, a, 2, 0, 2, 1);
    return ForBoth(a, NewImplFrm(NegIf(negFirst, std::move(xy)), NegIf(negSecond, std::move(yx))));
}

/// for x: [not] P[x, x].
OwnedFrm DiagonalFormula(const PropertyItem& item, const PropertyArgs& a, bool negate) {
    // Both constants map to bound variable 1, so one quantifier is enough and the shift is 1.
    return ForFirst(a, NegIf(negate, DefiniensInstance(item, a, 1, 0, 1, 1)));
}

// Returning an incorrect formula gives the justification that follows something to be checked
// against even though the property was refused.
OwnedFrm ErrorFormula(int code) {
    base::ErrorAtCurPos(code);
    return NewInCorFrm();
}

/// Exchanges the two constants of the walk's substitution (c1 and c2 map to each other).
void SwapConstantsSlot(OwnedTrm& slot) {
    if (slot->kind != 'C')
        return;
    // The two tests exclude each other, so a slot is exchanged once and not turned back.
    const int32_t nr = VarNrOf(*slot);
    if (nr == gSubst.c1)
        slot = NewVarTrm('C', gSubst.c2);
    else if (nr == gSubst.c2)
        slot = NewVarTrm('C', gSubst.c1);
}

// The result type must not change when the arguments are exchanged. The obligation then depends on
// what is known: with a definiens, D[x, y] implies D[y, x] for the same result; for a redefinition
// without one, F(x, y) = F(y, x); otherwise there is nothing to state and the result is incorrect.
OwnedFrm CommutativityFormula(const PropertyItem& item, const PropertyArgs& a) {
    if (item.resultType != nullptr) {
        OwnedTyp swapped = CopyTyp(*item.resultType);
        const InstanceSubst saved = gSubst;
        // Only c1 and c2 matter to SwapConstantsSlot, so the other fields stay 0. A result type
        // that mentions c1 but not c2 comes back mentioning c2, differs from the original and
        // gives error 84; the obligation is still built.
        gSubst = InstanceSubst{0, 0, a.const1, 0, a.const2, 0};
        WithinTyp(*swapped, SwapConstantsSlot);
        gSubst = saved;
        if (!EqTyp(*swapped, *item.resultType))
            base::ErrorAtCurPos(kCommutativityType);
    }
    if (item.definiens != nullptr) {
        // The result is quantified outermost, so "it" is variable 1, x is 2 and y is 3, and the
        // definiens' own variables rise by 3.
        OwnedFrm xy = DefiniensInstance(item, a, 3, 1, 2, 3);
        OwnedFrm yx = DefiniensInstance(item, a, 3, 1, 3, 2);
        return ForResult(item, ForBoth(a, NewImplFrm(std::move(xy), std::move(yx))));
    }
    if (!item.redefinition)
        return NewInCorFrm();
    // The term is built once over the constants and copied, then the two copies get opposite
    // mappings: F(1, 2) and F(2, 1). Shift 0 is enough because the term is made of constants and
    // holds no bound variables yet.
    OwnedTrm t1 = NewFuncTrm(item.constrNr, LociConstants(item));
    OwnedTrm t2 = CopyTrm(*t1);
    const InstanceSubst saved = gSubst;
    gSubst = InstanceSubst{0, 0, a.const1, 1, a.const2, 2};
    WithinTrm(t1, InstanceSlot);
    gSubst = InstanceSubst{0, 0, a.const1, 2, a.const2, 1};
    WithinTrm(t2, InstanceSlot);
    gSubst = saved;
    return ForBoth(a, NewEqFrm(std::move(t1), std::move(t2)));
}

// Idempotence needs a result type wider than the argument's type, since the argument itself must
// be able to be the result. The type is tested before the redefinition, so error 78 takes
// precedence over 89.
OwnedFrm IdempotenceFormula(const PropertyItem& item, const PropertyArgs& a) {
    const TypObj& t = *Constant(a.const1).rec.Typ;
    if (item.resultType == nullptr || !IsWiderTyp(*item.resultType, CopyTyp(t)))
        return ErrorFormula(kIdempotenceType);
    if (item.redefinition)
        return ErrorFormula(kPropertyOfRedefinition);
    if (item.definiens == nullptr)
        return NewInCorFrm();
    // "it" and both arguments all become variable 1, so for a definiens "it = F(c1, c2)" the
    // obligation reads x = F(x, x).
    return ForFirst(a, DefiniensInstance(item, a, 1, 1, 1, 1));
}

/// Involutiveness (D[x; y] implies D[y; x]) or projectivity (D[x; y] implies D[x; x]), for
/// x, y over the result type.
OwnedFrm OneArgFormula(const PropertyItem& item, const PropertyArgs& a, bool projectivity) {
    const TypObj& t = *Constant(a.const1).rec.Typ;
    bool fits = false;
    if (item.resultType != nullptr) {
        // Projectivity accepts a result type narrower than the argument's, as long as widening it
        // arrives exactly at the argument type. Involutiveness applies the functor back to its
        // result and demands equal types.
        if (projectivity) {
            OwnedTyp w = WidenTypTo(t, CopyTyp(*item.resultType));
            fits = w != nullptr && EqTyp(*w, t);
        } else {
            fits = EqTyp(*item.resultType, t);
        }
    }
    if (!fits)
        return ErrorFormula(kOneArgType);
    if (item.redefinition)
        return ErrorFormula(kPropertyOfRedefinition);
    if (item.definiens == nullptr)
        return NewInCorFrm();
    // In the first instance "it" is variable 1 and the argument variable 2, that is 1 = F(2).
    // Involutiveness then asks for 2 = F(1), projectivity for 1 = F(1). k2 stays 0 because there
    // is no second constant.
    OwnedFrm first = DefiniensInstance(item, a, 2, 1, 2, 0);
    OwnedFrm second = projectivity ? DefiniensInstance(item, a, 2, 1, 1, 0)
                                   : DefiniensInstance(item, a, 2, 2, 1, 0);
    return ForResult(item, ForResult(item, NewImplFrm(std::move(first), std::move(second))));
}

/// The error of a property whose check failed, by its status.
int StatusError(PropertyStatus status, int32_t p) {
    switch (status) {
        case PropertyStatus::kArgCount:
            if (IsPredicateProperty(p))
                return kPredicateArgs;
            // Properties 10 and 11 take one argument, the other functor properties two, matching
            // the p <= 9 test in AnalyzeProperties.
            return p == 10 || p == 11 ? kFunctorOneArg : kFunctorTwoArgs;
        case PropertyStatus::kArgsNotLoci:
            return kArgsNotLoci;
        case PropertyStatus::kAssumptionMade:
            return kAssumptionBefore;
        default:
            // Zero means that there is no error to report, and the caller then stays silent.
            return 0;
    }
}

}  // namespace

int32_t ConstantOfLocus(int32_t locus) {
    // Locus 0 stands for "no locus"; without this test it could match a constant whose LocusNr is
    // 0.
    if (locus <= 0)
        return 0;
    // The search starts at the block level, so constants before it are ignored even if they carry
    // the same locus number. The clamp keeps a negative level from wrapping in the cast. The index
    // found is returned plus one, as Constant expects.
    for (size_t i = static_cast<size_t>(std::max(gCounters.blockLevel, 0)); i < gFixedVars.size();
         ++i)
        if (gFixedVars[i].rec.LocusNr == locus)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

// Properties are recorded for the underlying predicate P, while an antonym Q means not P. Q
// reflexive is therefore P irreflexive, and Q connected (not Q[x, y] implies Q[y, x]) is P[x, y]
// implies not P[y, x], which is antisymmetry. Symmetry holds for both alike and keeps its bit.
void RecordProperty(PropertyItem& item, int32_t p, const PropertyArgs& a) {
    int32_t bit = p;
    if (item.antonym && IsPredicateProperty(p)) {
        switch (p) {
            case base::syReflexivity:
                bit = base::syIrreflexivity;
                break;
            case base::syIrreflexivity:
                bit = base::syReflexivity;
                break;
            case base::syConnectedness:
                bit = base::syAntisymmetry;
                break;
            case base::syAntisymmetry:
                bit = base::syConnectedness;
                break;
            default:
                break;
        }
    }
    item.properties.Add(static_cast<base::PropertyKind>(bit));
    item.properties.arg1 = a.arg1;
    item.properties.arg2 = a.arg2;
}

// The status is set ahead of the tests to the failure they would mean, so an early return already
// carries the right reason. Constants are complete only once the kArgsNotLoci stage is passed.
PropertyArgs CheckPropertyArgs(const PropertyItem& item, bool twoArgs) {
    PropertyArgs a;
    a.status = PropertyStatus::kArgCount;
    const PatternObj* pattern = item.pattern;
    if (pattern == nullptr || pattern->visible.count != (twoArgs ? 2 : 1))
        return a;
    a.status = PropertyStatus::kArgsNotLoci;
    a.arg1 = pattern->visible.Value(0);
    a.arg2 = twoArgs ? pattern->visible.Value(1) : 0;
    if (a.arg1 == 0 || (twoArgs && a.arg2 == 0))
        return a;
    a.const1 = ConstantOfLocus(a.arg1);
    a.const2 = twoArgs ? ConstantOfLocus(a.arg2) : 0;
    if (a.const1 == 0 || (twoArgs && a.const2 == 0))
        return a;
    // The obligations exchange the two arguments or put one variable for both, which makes sense
    // only if their types are strictly equal.
    if (twoArgs && !StrictEqTyp(*Constant(a.const1).rec.Typ, *Constant(a.const2).rec.Typ))
        return a;
    a.status = PropertyStatus::kAssumptionMade;
    // The property applies if no assumption was made and the definiens, if there is one, has an
    // otherwise part. A missing definiens passes here; the formula builders deal with that case.
    if (item.noAssumption && (item.definiens == nullptr || item.definiens->otherwise != nullptr))
        a.status = PropertyStatus::kApplies;
    return a;
}

// Builds the definiens as one formula and then puts bound variables for the constants. The caller
// must add as many quantifiers outside as `shift` says, in the order that k0, k1 and k2 assume.
OwnedFrm DefiniensInstance(const PropertyItem& item,
                           const PropertyArgs& args,
                           int32_t shift,
                           int32_t k0,
                           int32_t k1,
                           int32_t k2) {
    OwnedFrm r;
    if (item.definiens != nullptr) {
        const DefObj& d = *item.definiens;
        // A definiens left erroneous (a non-local constant in it) has no value to instantiate.
        if (d.kind == '?')
            return NewInCorFrm();
        if (d.kind != 'm' && d.kind != 'e')
            base::InternalError(kBadDefiniensKind);
        // Holds because CheckPropertyArgs refuses a definiens without an otherwise part and
        // PropertyFormula stops unless the status is kApplies.
        base::InternalAssert(kNoOtherwisePart, d.otherwise != nullptr);
        OwnedFrm cases = NewVerumFrm();
        OwnedFrm none = NewVerumFrm();
        // For guards g1, g2 with parts P1, P2 and otherwise part O this yields (g1 implies P1) &
        // (g2 implies P2) & (not g1 & not g2 implies O). Guards are copied twice because both
        // conjunctions own their operands.
        for (int32_t i = 0; i < d.cases.count; ++i) {
            const auto& part = *static_cast<const PartDefObj*>(d.cases.At(i));
            none = ConjoinFrm(std::move(none), NewNegFrm(CopyFrm(*part.guard)));
            cases = ConjoinFrm(std::move(cases),
                               NewImplFrm(CopyFrm(*part.guard), PartFormula(d.kind, *part.part)));
        }
        r = ConjoinFrm(std::move(cases),
                       NewImplFrm(std::move(none), PartFormula(d.kind, *d.otherwise)));
    } else if (item.redefinition) {
        // A redefinition without a definiens has no text to unfold, so the predicate itself over
        // its loci constants takes its place.
        r = NewPredFrm('R', item.constrNr, LociConstants(item));
    } else {
        return NewInCorFrm();
    }
    const InstanceSubst saved = gSubst;
    gSubst = InstanceSubst{shift, k0, args.const1, k1, args.const2, k2};
    // One walk replaces both constants together, in guards and parts alike, so an exchange of x
    // and y cannot mix them up.
    WithinFrm(*r, InstanceSlot);
    gSubst = saved;
    return r;
}

OwnedFrm PropertyFormula(base::PropertiesKind p, const PropertyItem& item, const PropertyArgs& a) {
    if (a.status != PropertyStatus::kApplies)
        return NewInCorFrm();
    // The definiens describes P even when the property is stated for the antonym, not P. The flags
    // therefore flip: connectedness gives not P[x, y] implies P[y, x] for P itself, but P[x, y]
    // implies not P[y, x] for its antonym.
    const bool ant = item.antonym;
    switch (p) {
        case base::sySymmetry:
            return TwoWayFormula(item, a, ant, ant);
        case base::syReflexivity:
            return DiagonalFormula(item, a, ant);
        case base::syIrreflexivity:
            return DiagonalFormula(item, a, !ant);
        case base::syAssociativity:
        case base::syTransitivity:
            return ErrorFormula(kPropertyNotProvable);
        case base::syCommutativity:
            return CommutativityFormula(item, a);
        case base::syConnectedness:
            return TwoWayFormula(item, a, !ant, ant);
        case base::syAntisymmetry:
            return TwoWayFormula(item, a, ant, !ant);
        case base::syIdempotence:
            return IdempotenceFormula(item, a);
        case base::syInvolutiveness:
            return OneArgFormula(item, a, false);
        case base::syProjectivity:
            return OneArgFormula(item, a, true);
        default:
            base::InternalError(kBadPropertyNr);
    }
}

// The item borrows the pattern, the result type and the definiens, which gDefiniens continues to
// own, so it must not be used after any of them is gone or replaced. Kind ' ' means that there is
// no definiens.
PropertyItem CurrentPropertyItem(char letter,
                                 const PatternObj& pattern,
                                 int32_t constrNr,
                                 const TypObj* resultType,
                                 bool antonym) {
    PropertyItem item;
    item.letter = letter;
    if (gDefiniens.kind != ' ')
        item.definiens = gDefiniens.definiens.get();
    item.pattern = &pattern;
    item.resultType = resultType;
    item.constrNr = constrNr;
    item.superfluous = gDefiniens.superfluous;
    item.redefinition = gDefiniens.redefinition;
    item.antonym = antonym;
    item.noAssumption = gLoci.noAssumption;
    return item;
}

void AnalyzeProperties(PropertyItem& item) {
    while (InFile.Kind == 'X') {
        // The number is taken before ReadPos and the justification move the input on. 0 passes the
        // range test but skips the argument check below.
        const int32_t p = InFile.Nr;
        if (p < 0 || p > base::syProjectivity)
            base::InternalError(kBadPropertyNr);
        gOut.WriteElemOpen(base::elJustifiedProperty);
        gOut.WriteEmptyElem(base::PropertyToXMLElem(static_cast<base::PropertiesKind>(p)));
        PropertyArgs args;
        if (item.letter == 'R' && (p == 10 || p == 11))
            base::InternalError(kFunctorPropertyOfPredicate);
        if (item.letter == 'K' || item.letter == 'R') {
            if (p != 0)
                args = CheckPropertyArgs(item, p <= 9);
        } else if (item.letter == 'V' && p != 0) {
            // An attribute has one visible argument, so no predicate property fits it.
            args.status = PropertyStatus::kArgCount;
        }
        // Set even when the property is refused afterwards: it tells that one was stated, not that
        // it holds.
        item.propertyStated = true;
        base::Position pos;
        // The position is kept so that a failed check is reported at the property and the
        // justification's label carries the same place.
        InFile.ReadPos(pos);
        OwnedFrm f;
        if (args.status == PropertyStatus::kApplies) {
            RecordProperty(item, p, args);
            f = PropertyFormula(static_cast<base::PropertiesKind>(p), item, args);
        } else {
            const int code = StatusError(args.status, p);
            if (code != 0)
                base::ReportError(pos, code);
            f = NewInCorFrm();
        }
        // Runs for refused properties too, with an incorrect formula, so their justification is
        // still analysed and the output element is closed after it.
        AnalyzeJustification(Label{0, 0, pos}, std::move(f));
        gOut.WriteElemEnd(base::elJustifiedProperty);
    }
}

}  // namespace checker::analyzer
