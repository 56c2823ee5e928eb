// Ground-term replacement. A term is ground when no locus, free or lambda variable, incorrect
// term or bound variable of an outer binder occurs in it: a bound variable makes every term
// between it and its binder non-ground, and nothing outside its binder. The walk keeps two
// facts per term: whether something other than a bound variable spoils it, and the lowest
// bound-variable number met (kNoBound when none).
#include "checker/repr/ground_terms.h"

#include <climits>

#include "checker/base/rcomplex.h"
#include "checker/base/requirements.h"
#include "checker/repr/identify.h"

namespace checker::repr {

base::IntSet UnderExpansion;

namespace {

constexpr int kBadFrmKind = 2843;
constexpr int kBadTrmKind = 2845;
constexpr int kConstNotInferred = 4382;
constexpr int kExpansionNotInferred = 4383;
constexpr int kEqualsDefArgsLeft = 2553;
constexpr int32_t kNoBound = INT32_MAX;
constexpr int kMaxExpansionDepth = 3;

/// Nothing but bound variables spoils the term walked now.
bool gGroundFlag = true;
/// The lowest bound-variable number met in the term walked now.
int32_t gMinBound = kNoBound;
int32_t gInferDepth = 0;
int32_t gExpansionDepth = 0;

/// Whether the term just walked is ground.
bool Ground() {
    return gGroundFlag && gMinBound == kNoBound;
}

void InferConstInArgs(TrmList args) {
    for (TrmElem* e = args; e; e = e->next) {
        std::unique_ptr<TrmObj> t(e->term);
        InferConstInTerm(t);
        e->term = t.release();
    }
}

/// The inferred constant of the ground term t, made when t is not in the table yet.
std::unique_ptr<TrmObj> InferConstant(std::unique_ptr<TrmObj>&& t);

void CollectEqualsExpansions(const TrmObj& t, base::NatSet& into);

std::unique_ptr<TrmObj> MakeConstTrm(int32_t nr) {
    return NewVarTrm('D', nr);
}

/// The value of an argument that is an inferred constant, or null.
const base::RComplex* ArgValue(TrmList args, int position) {
    for (int i = 1; args && i < position; ++i)
        args = args->next;
    if (!args || args->term->kind != 'D')
        return nullptr;
    const ConstDefObj& def = InferredConst(static_cast<const VarTrmObj&>(*args->term).nr);
    return def.hasValue ? &def.value : nullptr;
}

void EvaluateFunctor(const FuncTrmObj& t, ConstDefObj& def) {
    int32_t nr = 0;
    TrmList args = nullptr;
    AdjustFuncTrm(t, nr, args);
    if (nr < 0 || nr >= base::kConstrReqTableSize)
        return;
    base::Requirement req = base::ConstrReqTable[nr];
    const base::RComplex* a = ArgValue(args, 1);
    const base::RComplex* b = ArgValue(args, 2);
    switch (req) {
    case base::rqRealAdd:
        if (a && b) {
            base::RComplexAdd(*a, *b, def.value);
            def.hasValue = true;
        }
        break;
    case base::rqRealMult:
        if (a && b) {
            base::RComplexMul(*a, *b, def.value);
            def.hasValue = true;
        }
        break;
    case base::rqRealDiff:
        if (a && b) {
            base::RComplexSub(*a, *b, def.value);
            def.hasValue = true;
        }
        break;
    case base::rqRealDiv:
        if (a && b && !(*b == base::CZero)) {
            base::RComplexDiv(*a, *b, def.value);
            def.hasValue = true;
        }
        break;
    case base::rqRealNeg:
        if (a) {
            base::RComplexNeg(*a, def.value);
            def.hasValue = true;
        }
        break;
    case base::rqRealInv:
        if (a && !(*a == base::CZero)) {
            base::RComplexInv(*a, def.value);
            def.hasValue = true;
        }
        break;
    case base::rqImaginaryUnit:
        def.value = base::CImUnit;
        def.hasValue = true;
        break;
    default:
        break;
    }
}

std::unique_ptr<TrmObj> InferConstant(std::unique_ptr<TrmObj>&& t) {
    if (!gGroundFlag || gMinBound != kNoBound)
        return std::move(t);
    int32_t found = FindInferredConst(*t);
    if (found >= 0)
        return MakeConstTrm(found);
    std::unique_ptr<TypObj> type = CalcTrmTyp(*t);
    InferConstInType(*type);
    RoundUpTypAttrs(*type);
    int32_t nr = InferredConstCount();
    auto def = std::make_unique<ConstDefObj>(std::move(t), std::move(type));
    const TrmObj& term = *def->term;
    if (term.kind == 'N') {
        base::IntToRComplex(static_cast<const VarTrmObj&>(term).nr, def->value);
        def->hasValue = true;
    } else if (term.kind == 'K') {
        EvaluateFunctor(static_cast<const FuncTrmObj&>(term), *def);
    }
    InsertInferredConst(std::move(def));
    return MakeConstTrm(nr);
}

/// Walks r (a term equal to the one being inferred) under the expansion of functor nr and
/// adds the number of its inferred constant to the set.
void WalkExpansion(std::unique_ptr<TrmObj>&& r, int32_t functorNr, base::NatSet& into) {
    ++gExpansionDepth;
    int32_t pos = UnderExpansion.Insert(functorNr);
    (void)pos;
    int32_t savedLevel = BoundLevel;
    BoundLevel = 0;
    InferConstInTerm(r);
    BoundLevel = savedLevel;
    UnderExpansion.DeleteElem(functorNr);
    --gExpansionDepth;
    base::InternalAssert(kExpansionNotInferred, r->kind == 'D');
    into.InsertElem(static_cast<const VarTrmObj&>(*r).nr);
}

void CollectEqualsExpansions(const TrmObj& t, base::NatSet& into) {
    ++gInferDepth;
    const auto& f = static_cast<const FuncTrmObj&>(t);
    if (gExpansionDepth < kMaxExpansionDepth && UnderExpansion.IndexOf(f.nr) < 0) {
        for (const EqualsDefObj* e : EqualsExpansionsOf(f.nr))
            if (std::unique_ptr<TrmObj> r = InstantiateEqualsDef(*e, t))
                WalkExpansion(std::move(r), f.nr, into);
        for (const ExpConstrDefObj* id : FuncIdentificationsOf(f.nr)) {
            ClearLociTable();
            if (MatchTrmWithPattern(static_cast<const TrmObj&>(*id->linked), t) &&
                CheckLociTypes(id->lociTypes)) {
                std::unique_ptr<TrmObj> r =
                    CopyTrmWithLociTable(static_cast<const TrmObj&>(*id->expansion));
                ClearLociTable();
                WalkExpansion(std::move(r), f.nr, into);
            } else {
                ClearLociTable();
            }
        }
    }
    --gInferDepth;
}

}  // namespace

void InferConstInFormula(FrmObj& f) {
    switch (static_cast<unsigned char>(f.kind)) {
    case '%':
    case '?':
        return;
    case kConjFrm: {
        auto& c = static_cast<ConjFrmObj&>(f);
        for (int32_t i = 0; i < c.conjuncts.count; ++i)
            InferConstInFormula(*static_cast<FrmObj*>(c.conjuncts.At(i)));
        return;
    }
    case 'R':
    case 'V':
    case 'P':
        InferConstInArgs(static_cast<PredFrmObj&>(f).args);
        return;
    case 'S': {
        auto& p = static_cast<LocPredFrmObj&>(f);
        InferConstInArgs(p.args);
        InferConstInFormula(*p.value);
        return;
    }
    case kQualFrm: {
        auto& q = static_cast<QualFrmObj&>(f);
        InferConstInTerm(q.term);
        InferConstInType(*q.typ);
        return;
    }
    case kUnivFrm: {
        auto& u = static_cast<UnivFrmObj&>(f);
        ++BoundLevel;
        InferConstInType(*u.typ);
        InferConstInFormula(*u.scope);
        --BoundLevel;
        return;
    }
    case kNegFrm:
        InferConstInFormula(*static_cast<NegFrmObj&>(f).arg);
        return;
    default:
        base::InternalError(kBadFrmKind);
    }
}

void InferConstInAttrs(std::unique_ptr<MAttrCollection>& attrs) {
    auto fresh = NewEmptyAttrColl();
    for (int32_t i = 0; i < attrs->count; ++i) {
        std::unique_ptr<AttrObj> a = CopyAttr(*static_cast<const AttrObj*>(attrs->At(i)));
        InferConstInArgs(a->args);
        fresh->Insert(a.release());
    }
    attrs = std::move(fresh);
}

void InferConstInType(TypObj& type) {
    if (type.kind == '?')
        return;
    InferConstInAttrs(type.lower);
    InferConstInAttrs(type.upper);
    InferConstInArgs(type.args);
}

void InferConstInTypeList(base::MList& types) {
    for (int32_t i = 0; i < types.count; ++i)
        InferConstInType(*static_cast<TypObj*>(types.At(i)));
}

void InferConstInTerm(std::unique_ptr<TrmObj>& t) {
    const bool savedGround = gGroundFlag;
    const int32_t savedMinBound = gMinBound;
    const int32_t savedExpansionDepth = gExpansionDepth;
    gGroundFlag = true;
    gMinBound = kNoBound;
    gExpansionDepth = 0;
    ++gInferDepth;
    switch (static_cast<unsigned char>(t->kind)) {
    case '?':
    case 'A':
    case 'X':
    case 'Z':
    case kItTrm:
        gGroundFlag = false;
        break;
    case 'B':
        gMinBound = static_cast<const VarTrmObj&>(*t).nr;
        break;
    case 'C': {
        const TrmObj* value = FixedVarDefiniens(static_cast<const VarTrmObj&>(*t).nr);
        base::NatSet kept(0, 4);
        if (value && value->kind != '?') {
            std::unique_ptr<TrmObj> v = CopyExpTrm(*value);
            InferConstInTerm(v);
            base::InternalAssert(kConstNotInferred, v->kind == 'D');
            kept.InsertElem(static_cast<const VarTrmObj&>(*v).nr);
        }
        t = InferConstant(std::move(t));
        if (t->kind == 'D' && kept.count > 0)
            AddEqualConsts(static_cast<const VarTrmObj&>(*t).nr, kept);
        break;
    }
    case 'D':
        break;
    case 'F':
    case 'G':
    case 'U':
        InferConstInArgs(static_cast<FuncTrmObj&>(*t).args);
        t = InferConstant(std::move(t));
        break;
    case 'N':
        t = InferConstant(std::move(t));
        break;
    case 'H': {
        auto& h = static_cast<LocFuncTrmObj&>(*t);
        InferConstInArgs(h.args);
        InferConstInTerm(h.value);
        break;
    }
    case 'K': {
        InferConstInArgs(static_cast<FuncTrmObj&>(*t).args);
        if (Ground()) {
            int32_t found = FindInferredConst(*t);
            if (found >= 0) {
                t = MakeConstTrm(found);
            } else {
                std::unique_ptr<TrmObj> term = CopyTrm(*t);
                t = InferConstant(std::move(t));
                gExpansionDepth = savedExpansionDepth;
                base::NatSet equal(0, 4);
                CollectEqualsExpansions(*term, equal);
                AddEqualConsts(static_cast<const VarTrmObj&>(*t).nr, equal);
            }
        }
        break;
    }
    case kFraenkelTrm: {
        auto& fr = static_cast<FraenkelTrmObj&>(*t);
        const int32_t outerLevel = BoundLevel;
        for (int32_t i = 0; i < fr.boundTypes.count; ++i) {
            ++BoundLevel;
            InferConstInType(*static_cast<TypObj*>(fr.boundTypes.At(i)));
        }
        InferConstInTerm(fr.sample);
        InferConstInFormula(*fr.formula);
        BoundLevel = outerLevel;
        // The variables bound by this term are no reason for it to be non-ground.
        if (gMinBound > outerLevel)
            gMinBound = kNoBound;
        t = InferConstant(std::move(t));
        break;
    }
    default:
        base::InternalError(kBadTrmKind);
    }
    gGroundFlag = savedGround && gGroundFlag;
    gMinBound = std::min(savedMinBound, gMinBound);
    gExpansionDepth = savedExpansionDepth;
    --gInferDepth;
}

void ApplyEqualsDefLoci(const base::IntSequence& essentials, TrmList args) {
    int32_t i = 0;
    for (TrmElem* e = args; e; e = e->next, ++i) {
        base::InternalAssert(kEqualsDefArgsLeft, i < essentials.count);
        SetLociTableEntry(essentials.Value(i), CopyTrm(*e->term));
    }
}

std::unique_ptr<TrmObj> InstantiateEqualsDef(const EqualsDefObj& def, const TrmObj& t) {
    ClearLociTable();
    ApplyEqualsDefLoci(def.essentials, static_cast<const FuncTrmObj&>(t).args);
    std::unique_ptr<TrmObj> result;
    if (CheckLociTypes(def.lociTypes))
        result = CopyTrmWithLociTable(def.ExpansionTrm());
    ClearLociTable();
    return result;
}

}  // namespace checker::repr
