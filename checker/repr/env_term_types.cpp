// The term-type operations of the environment loading and their reduced forms.
#include "checker/repr/env_term_types.h"

#include "checker/base/requirements.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"

namespace checker::repr {

// Works out the types of terms and the upper adjectives of types while the environment is loaded,
// and matches terms against patterns. This function adds nothing, so an upper collection is the
// lower one plus the adjectives inherited from the mode. Types are read from the global tables of
// loci, bound variables and constructors and are handed out as copies. Matching records its
// bindings in LociSubstitution, which EnvCheckLociTypes then inspects, so the table must be clear
// before a new match.
void EnvRoundUpAttrColl(MAttrCollection&, const TypObj&) {}

void EnvRoundUpConstrTyp(ConstrTypObj& c) {
    if (!c.type || c.type->kind == kTrmInCor)
        return;
    TypObj& t = *c.type;
    // Works on a copy, so that lower keeps its own adjectives.
    OwnedAttrColl attrs = CopyAttrColl(*t.lower);
    if (t.kind == 'M' && t.nr > 0 && t.nr < ConstrTable[base::coMode]->count) {
        const ConstrTypObj* mode = ConstrTyp(base::coMode, t.nr);
        // A mode whose own type is being rounded up is skipped, since its upper collection is what
        // this call replaces.
        if (mode->type && mode != &c) {
            OwnedAttrColl inst = InstAttrColl(*mode->type->upper, t.args.get());
            attrs->EnlargeBy(*inst);
        }
    }
    // Argument 0 becomes locus 1, and arguments past the twentieth are left out. The entries are
    // borrowed from c.
    for (int32_t i = 0; i < c.argTypes.count && i < kMaxLociCount; ++i)
        LociTypes[i + 1] = c.ArgTypAt(i);
    EnvRoundUpAttrColl(*attrs, t);
    t.upper = std::move(attrs);
}

void RoundUpEnvTyp(TypObj& type) {
    auto attrs = CopyAttrColl(*type.lower);
    if (type.kind == 'M') {
        if (type.nr > 0 && type.nr < ConstrTable[base::coMode]->count) {
            const ConstrTypObj& mode = *ConstrTyp(base::coMode, type.nr);
            // A mode without a type or upper collection contributes nothing, and upper then starts
            // as a plain copy of lower.
            if (mode.type && mode.type->upper) {
                OwnedAttrColl inst = InstAttrColl(*mode.type->upper, type.args.get());
                attrs->EnlargeBy(*inst);
            }
        }
    }
    EnvRoundUpAttrColl(*attrs, type);
    type.upper = std::move(attrs);
}

void EnvRoundUpTypAttrs(TypObj& type) {
    if (type.upper)
        EnvRoundUpAttrColl(*type.upper, type);
}

OwnedTyp EnvCalcTrmTyp(const TrmObj& t) {
    switch (t.kind) {
    case 'A': {
        int32_t nr = static_cast<const VarTrmObj&>(t).nr;
        if (nr >= 1 && nr <= kMaxLociCount && LociTypes[nr])
            return CopyTyp(*LociTypes[nr]);
        return NewInCorTyp();
    }
    case 'B': {
        size_t nr = static_cast<size_t>(static_cast<const VarTrmObj&>(t).nr);
        // A negative number turns into a huge size_t and fails the bound; level 0 meets the null
        // filler. Both give the incorrect type.
        if (nr < BoundVarTypes.size() && BoundVarTypes[nr])
            return CopyTyp(*BoundVarTypes[nr]);
        return NewInCorTyp();
    }
    case 'C':
        return CopyTyp(*Services().FixedVar(static_cast<const VarTrmObj&>(t).nr).Typ);
    case 'D':
        return CopyTyp(*Services().InferredConst(static_cast<const VarTrmObj&>(t).nr).Typ);
    case 'N': {
        const OwnedTyp& n = static_cast<const VarTrmObj&>(t).nr == 0 ? ZeroNumeralTyp : NumeralTyp;
        return n ? CopyTyp(*n) : NewInCorTyp();
    }
    case 'K':
    case 'G':
    case 'U': {
        const auto& f = static_cast<const FuncTrmObj&>(t);
        base::ConstructorsKind kind = t.kind == 'K'   ? base::coFunctor
                                      : t.kind == 'G' ? base::coAggregate
                                                      : base::coSelector;
        // The number is not range-checked here, so the term must carry a valid entry number.
        const ConstrTypObj* c = ConstrTyp(kind, f.nr);
        return c->type ? InstTyp(*c->type, f.args.get()) : NewInCorTyp();
    }
    case kTrmFraenkel:
        return NewTyp('M', NewEmptyAttrColl(), NewEmptyAttrColl(), base::ReqValue[base::rqAny], nullptr);
    case kTrmIt:
        return ItTyp ? CopyTyp(*ItTyp) : NewInCorTyp();
    default:
        return NewInCorTyp();
    }
}

bool EnvMatchTrmWithPattern(const TrmObj& pattern, const TrmObj& t) {
    if (pattern.kind == 'A') {
        int32_t nr = static_cast<const VarTrmObj&>(pattern).nr;
        if (nr < 1 || nr > kLociTableSize)
            return false;
        // A repeated locus must agree with its first binding. With pattern K3(A1, A1) and term
        // K3(N5, N6), A1 is bound to N5, and then N6 is compared with N5.
        if (LociSubstitution[nr])
            return EqTrm(t, *LociSubstitution[nr]);
        // The copy stays in the table even if a later argument fails to match.
        LociSubstitution[nr] = CopyTrm(t);
        return true;
    }
    if (pattern.kind != t.kind)
        return false;
    if (IsVarKind(t.kind))
        return static_cast<const VarTrmObj&>(pattern).nr == static_cast<const VarTrmObj&>(t).nr;
    // Other kinds, such as Fraenkel and qua terms, match only as a whole, through a locus.
    if (!IsFuncKind(t.kind))
        return false;
    const auto& p = static_cast<const FuncTrmObj&>(pattern);
    const auto& f = static_cast<const FuncTrmObj&>(t);
    if (p.nr != f.nr)
        return false;
    TrmList a = p.args.get();
    TrmList b = f.args.get();
    for (; a && b; a = a->next.get(), b = b->next.get())
        if (!EnvMatchTrmWithPattern(*a->term, *b->term))
            return false;
    // Both lists must end together; a leftover argument on either side is a mismatch.
    return a == nullptr && b == nullptr;
}

bool EnvCheckLociTypes(const base::MList& lociTypes) {
    // Only the count of lociTypes is used: with three entries, loci 1 to 3 must be bound.
    for (int32_t i = 1; i <= lociTypes.count && i <= kLociTableSize; ++i)
        if (!LociSubstitution[i])
            return false;
    return true;
}

// EnvCalcTrmTyp computes each type anew, so these three have no state to manage.
void EnvCreateTrmTypCache() {}

void EnvClearTrmTypCache() {}

void EnvDestroyTrmTypCache() {}

}  // namespace checker::repr
