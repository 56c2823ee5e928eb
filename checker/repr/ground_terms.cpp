// Ground-term replacement. A term is ground when no locus, free or lambda variable, incorrect
// term or bound variable of an outer binder occurs in it: a bound variable makes every term
// between it and its binder non-ground, and nothing outside its binder. The walk keeps two
// facts per term: whether something other than a bound variable spoils it, and the lowest
// bound-variable number met (kNoBound when none).
#include "checker/repr/ground_terms.h"

#include <climits>

#include "checker/base/rcomplex.h"
#include "checker/base/requirements.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"

namespace checker::repr {

// Holds the functors whose expansions are on the current path of the walk. CollectEqualsExpansions
// skips a functor found here, so a definition that leads back to its own functor cannot recurse
// without end.
base::IntSet UnderExpansion;

namespace {

constexpr int kBadFrmKind = 2843;
constexpr int kBadTrmKind = 2845;
constexpr int kConstNotInferred = 4382;
constexpr int kExpansionNotInferred = 4383;
// The largest int32_t serves as "none", so merging two walks with std::min needs no special case.
constexpr int32_t kNoBound = INT32_MAX;
// A term at depth 0, 1 or 2 still has its expansions collected. One reached through three nested
// expansions stands at depth 3 and gets its constant without further expansion.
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
    // The cell's own term is passed by reference, so a ground argument is replaced inside the
    // list. A null list is simply skipped.
    for (TrmElem* e = args; e; e = e->next.get())
        InferConstInTerm(e->term);
}

/// The inferred constant of the ground term t, made when t is not in the table yet.
OwnedTrm InferConstant(OwnedTrm&& t);

void CollectEqualsExpansions(const TrmObj& t, base::NatSet& into);

/// Adds the numbers to the equal constants of entry nr; its smallest equal constant becomes
/// the smallest of them.
void AddEqualConsts(int32_t nr, const base::NatSet& numbers) {
    // Returning here leaves EqualNr as it was and keeps items[0] below from being read on an empty
    // set. With {7} stored and {4, 9} added, the set becomes {4, 7, 9} and EqualNr 4; this relies
    // on the set keeping its items in ascending order.
    if (numbers.count == 0)
        return;
    ConstDefObj& def = Services().InferredConst(nr);
    def.EqualConsts.AddAll(numbers);
    def.EqualNr = def.EqualConsts.items[0].x;
}

OwnedTrm MakeConstTrm(int32_t nr) {
    return NewVarTrm('D', nr);
}

/// The value of an argument that is an inferred constant, or null.
const base::RComplex* ArgValue(TrmList args, int position) {
    // Positions count from 1, so position 2 moves one cell ahead. A list that ends too early
    // yields null, as does a constant without a numeric value.
    for (int i = 1; args && i < position; ++i)
        args = args->next.get();
    if (!args || args->term->kind != 'D')
        return nullptr;
    const ConstDefObj& def =
        Services().InferredConst(static_cast<const VarTrmObj&>(*args->term).nr);
    return def.ConstHasValue ? &def.ConstValue : nullptr;
}

// Values are built from the bottom up: for 2 + 3 the numerals are already constants with values,
// and their sum is stored in def before def enters the table. An operand without a value leaves
// def without one too.
void EvaluateFunctor(const FuncTrmObj& t, ConstDefObj& def) {
    int32_t nr = 0;
    TrmList args = nullptr;
    AdjustFuncTrm(t, nr, args);
    // This range test must come before the number is used as an index. The number and arguments
    // are those given by AdjustFuncTrm, which need not be the term's own.
    if (nr < 0 || nr >= base::kConstrReqTableSize)
        return;
    base::Requirement req = base::ConstrReqTable[nr];
    const base::RComplex* a = ArgValue(args, 1);
    const base::RComplex* b = ArgValue(args, 2);
    switch (req) {
        case base::rqRealAdd:
            if (a && b) {
                base::RComplexAdd(*a, *b, def.ConstValue);
                def.ConstHasValue = true;
            }
            break;
        case base::rqRealMult:
            if (a && b) {
                base::RComplexMul(*a, *b, def.ConstValue);
                def.ConstHasValue = true;
            }
            break;
        case base::rqRealDiff:
            if (a && b) {
                base::RComplexSub(*a, *b, def.ConstValue);
                def.ConstHasValue = true;
            }
            break;
        case base::rqRealDiv:
            // A zero divisor leaves the entry without a value: the quotient still becomes a
            // constant, but one that no further arithmetic can use.
            if (a && b && !(*b == base::CZero)) {
                base::RComplexDiv(*a, *b, def.ConstValue);
                def.ConstHasValue = true;
            }
            break;
        case base::rqRealNeg:
            if (a) {
                base::RComplexNeg(*a, def.ConstValue);
                def.ConstHasValue = true;
            }
            break;
        case base::rqRealInv:
            if (a && !(*a == base::CZero)) {
                base::RComplexInv(*a, def.ConstValue);
                def.ConstHasValue = true;
            }
            break;
        case base::rqImaginaryUnit:
            def.ConstValue = base::CImUnit;
            def.ConstHasValue = true;
            break;
        default:
            break;
    }
}

OwnedTrm InferConstant(OwnedTrm&& t) {
    // A non-ground term is handed back unchanged, so a caller must know the term is ground, or
    // test for kind 'D', before reading a constant number from the result.
    if (!gGroundFlag || gMinBound != kNoBound)
        return std::move(t);
    int32_t found = Services().SearchInferredConst(*t);
    if (found >= 0)
        return MakeConstTrm(found);
    // The type is computed while t is still owned here, because the entry takes over both. Walking
    // the type can add entries of its own, so this constant's number is known only from the
    // insertion at the end.
    OwnedTyp type = CalcTrmTyp(*t);
    InferConstInType(*type);
    RoundUpTypAttrs(*type);
    auto def = std::make_unique<ConstDefObj>(std::move(t), std::move(type));
    // After the move t is empty, so the term is read back through the entry.
    const TrmObj& term = *def->Term;
    if (term.kind == 'N') {
        base::IntToRComplex(static_cast<const VarTrmObj&>(term).nr, def->ConstValue);
        def->ConstHasValue = true;
    } else if (term.kind == 'K') {
        EvaluateFunctor(static_cast<const FuncTrmObj&>(term), *def);
    }
    return MakeConstTrm(Services().InsertInferredConst(std::move(def)));
}

/// Walks r (a term equal to the one being inferred) under the expansion of functor nr and
/// adds the number of its inferred constant to the set.
void WalkExpansion(OwnedTrm&& r, int32_t functorNr, base::NatSet& into) {
    ++gExpansionDepth;
    // The caller has checked that this functor is not in the set yet, so the deletion below cannot
    // remove a mark set by an outer expansion.
    UnderExpansion.Insert(functorNr);
    int32_t savedLevel = BoundLevel;
    // The expansion is walked as a term of its own, outside the binders around the original term,
    // so its binders count from level 0. The caller's level is put back afterwards.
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
    // The cast requires a functor term; the 'K' branch of InferConstInTerm is the caller and
    // passes its copy of one.
    const auto& f = static_cast<const FuncTrmObj&>(t);
    if (gExpansionDepth < kMaxExpansionDepth && UnderExpansion.IndexOf(f.nr) < 0) {
        if (const base::MList* expansions = Services().EqualsExpansions(f.nr))
            for (int32_t i = 0; i < expansions->count; ++i)
                if (OwnedTrm r = InstantiateEqualsDef(
                        *static_cast<const EqualsDefObj*>(expansions->At(i)), t))
                    WalkExpansion(std::move(r), f.nr, into);
        // Identifications are looked up under the original functor number, while expansions above
        // use the term's own. Matching goes one way: the linked side is the pattern, and the other
        // side is what gets walked.
        if (const base::MList* ids = Services().FuncIdentifications(OriginalFuncNr(f.nr))) {
            for (int32_t i = 0; i < ids->count; ++i) {
                const auto& id = *static_cast<const ExpConstrDefObj*>(ids->At(i));
                DisposeLociTable();
                if (MatchTrmWithPattern(static_cast<const TrmObj&>(*id.linked), t) &&
                    CheckLociTypes(id.lociTypes)) {
                    OwnedTrm r = CopyTrmWithLociTable(static_cast<const TrmObj&>(*id.expansion));
                    // The copy no longer needs the loci table, and the walk below may fill the
                    // same global table for nested expansions, so it is cleared first.
                    DisposeLociTable();
                    WalkExpansion(std::move(r), f.nr, into);
                } else {
                    DisposeLociTable();
                }
            }
        }
    }
    --gInferDepth;
}

}  // namespace

void InferConstInFormula(FrmObj& f) {
    switch (f.kind) {
        case '%':
        case '?':
            return;
        case kFrmConj: {
            auto& c = static_cast<ConjFrmObj&>(f);
            for (int32_t i = 0; i < c.Count(); ++i)
                InferConstInFormula(*c.At(i));
            return;
        }
        case 'R':
        case 'V':
        case 'P':
            InferConstInArgs(static_cast<PredFrmObj&>(f).args.get());
            return;
        case 'S': {
            auto& p = static_cast<LocPredFrmObj&>(f);
            InferConstInArgs(p.args.get());
            InferConstInFormula(*p.value);
            return;
        }
        case kFrmQual: {
            auto& q = static_cast<QualFrmObj&>(f);
            InferConstInTerm(q.term);
            InferConstInType(*q.type);
            return;
        }
        case kFrmUniv: {
            auto& u = static_cast<UnivFrmObj&>(f);
            // Bound-variable numbers met below stay recorded in gMinBound. An enclosing Fraenkel
            // term discards them with its own, since they lie above its outer level.
            ++BoundLevel;
            InferConstInType(*u.type);
            InferConstInFormula(*u.scope);
            --BoundLevel;
            return;
        }
        case kFrmNeg:
            InferConstInFormula(*static_cast<NegFrmObj&>(f).arg);
            return;
        default:
            base::InternalError(kBadFrmKind);
    }
}

void InferConstInAttrs(OwnedAttrColl& attrs) {
    // Arguments are walked on a copy before the insertion, so the new collection receives each
    // adjective with its final arguments instead of having it change while stored.
    auto fresh = NewEmptyAttrColl();
    for (int32_t i = 0; i < attrs->count; ++i) {
        OwnedAttr a = CopyAttr(*attrs->AttrAt(i));
        InferConstInArgs(a->args.get());
        fresh->Insert(std::move(a));
    }
    attrs = std::move(fresh);
}

void InferConstInType(TypObj& type) {
    if (type.kind == kTrmInCor)
        return;
    InferConstInAttrs(type.lower);
    InferConstInAttrs(type.upper);
    InferConstInArgs(type.args.get());
}

void InferConstInTypeList(base::MList& types) {
    for (int32_t i = 0; i < types.count; ++i)
        InferConstInType(*static_cast<TypObj*>(types.At(i)));
}

void InferConstInTerm(OwnedTrm& t) {
    // The term starts with clean facts and merges them into the saved ones at the end. In a
    // functor term over B2 and 3, the numeral still becomes a constant, while the 2 left in
    // gMinBound keeps the functor term non-ground.
    const bool savedGround = gGroundFlag;
    const int32_t savedMinBound = gMinBound;
    const int32_t savedExpansionDepth = gExpansionDepth;
    gGroundFlag = true;
    gMinBound = kNoBound;
    gExpansionDepth = 0;
    ++gInferDepth;
    switch (t->kind) {
        case '?':
        case 'A':
        case 'X':
        case 'Z':
        case kTrmIt:
            gGroundFlag = false;
            break;
        case 'B':
            gMinBound = static_cast<const VarTrmObj&>(*t).nr;
            break;
        case 'C': {
            const TrmObj* value =
                Services().FixedVar(static_cast<const VarTrmObj&>(*t).nr).Definiens.get();
            base::NatSet kept(0, 4);
            if (value && value->kind != kTrmInCor) {
                // The walk rewrites its term in place, so it works on a copy and the variable's
                // stored definiens stays intact.
                OwnedTrm v = CopyExpTrm(*value);
                InferConstInTerm(v);
                base::InternalAssert(kConstNotInferred, v->kind == 'D');
                kept.InsertElem(static_cast<const VarTrmObj&>(*v).nr);
            }
            t = InferConstant(std::move(t));
            // This runs even when the constant was already in the table; adding the same number to
            // the set again changes nothing.
            if (t->kind == 'D' && kept.count > 0)
                AddEqualConsts(static_cast<const VarTrmObj&>(*t).nr, kept);
            break;
        }
        // An inferred constant is ground already and spoils nothing, so walking a formula a second
        // time leaves it alone.
        case 'D':
            break;
        case 'F':
        case 'G':
        case 'U':
            InferConstInArgs(static_cast<FuncTrmObj&>(*t).args.get());
            t = InferConstant(std::move(t));
            break;
        case 'N':
            t = InferConstant(std::move(t));
            break;
        // The term itself stays an 'H' term even when ground. Its arguments and value are
        // rewritten, and whatever spoils them spoils the enclosing term as well.
        case 'H': {
            auto& h = static_cast<LocFuncTrmObj&>(*t);
            InferConstInArgs(h.args.get());
            InferConstInTerm(h.value);
            break;
        }
        case 'K': {
            InferConstInArgs(static_cast<FuncTrmObj&>(*t).args.get());
            if (Ground()) {
                int32_t found = Services().SearchInferredConst(*t);
                // A term already in the table skips the expansions, which were collected when its
                // entry was made.
                if (found >= 0) {
                    t = MakeConstTrm(found);
                } else {
                    // InferConstant moves t into the table, but its functor and arguments are
                    // still needed for the expansions. The entry is made first, so an expansion
                    // that leads back to this term finds it there.
                    OwnedTrm term = CopyTrm(*t);
                    t = InferConstant(std::move(t));
                    // The arguments were walked from depth 0, but the term's own expansions must
                    // count from the depth at which it was entered, or the limit would not hold.
                    gExpansionDepth = savedExpansionDepth;
                    base::NatSet equal(0, 4);
                    CollectEqualsExpansions(*term, equal);
                    AddEqualConsts(static_cast<const VarTrmObj&>(*t).nr, equal);
                }
            }
            break;
        }
        case kTrmFraenkel: {
            auto& fr = static_cast<FraenkelTrmObj&>(*t);
            // Numbers up to this level belong to outer binders. With outer level 1 and two types,
            // this term binds 2 and 3: a minimum of 2 is cleared below, while a minimum of 1 stays
            // and keeps the term non-ground.
            const int32_t outerLevel = BoundLevel;
            for (int32_t i = 0; i < fr.types.count; ++i) {
                ++BoundLevel;
                InferConstInType(*fr.TypAt(i));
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
    // One spoiled subterm is enough to spoil the parent, hence the conjunction here and the
    // minimum below.
    gGroundFlag = savedGround && gGroundFlag;
    gMinBound = std::min(savedMinBound, gMinBound);
    gExpansionDepth = savedExpansionDepth;
    --gInferDepth;
}

OwnedTrm InstantiateEqualsDef(const EqualsDefObj& def, const TrmObj& t) {
    return InstantiateEqualsDef(def, static_cast<const FuncTrmObj&>(t).args.get());
}

OwnedTrm InstantiateEqualsDef(const EqualsDefObj& def, TrmList args) {
    // The loci table is global, so it is emptied before use and again after the copy. The copy
    // must be made while the arguments are still in it.
    DisposeLociTable();
    ApplyEqualsDefLoci(def.essentials, args);
    OwnedTrm result;
    if (CheckLociTypes(def.lociTypes))
        result = CopyTrmWithLociTable(def.ExpansionTrm());
    DisposeLociTable();
    return result;
}

}  // namespace checker::repr
