// The search for a false instance of a universal literal: the substitutions under which each
// literal of the negated body holds, multiplied per disjunct of the body's normal form, with the
// instance sets per (class, variable) cached for one call.
#include "checker/checker/unifier.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/base/requirements.h"
#include "checker/checker/class_export.h"
#include "checker/checker/equality_classes.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/trm_list.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

// Decides whether some choice of equality classes for the variables of a universal formula makes
// its body false. UnifyUniversal turns the leading quantifiers into free variables, splits the
// negated body into disjuncts of numbered literals, and asks PositiveLiteralInstances or
// NegativeLiteralInstances for the substitutions that give each literal its required truth value.
// Alternatives are joined by union and joint conditions by product; an empty set means impossible
// and a top set means no condition. The working state is global and reset for each call, so a call
// must not start inside another.
std::vector<cr::OwnedTyp> gFreeVarTypes;
// The number of free variables that existed when the current chain of quantifiers began.
int32_t gFreeVarBase = 0;
int32_t gBoundVarOffset = 0;
// Keyed by InstanceKey of class and variable; the key divided by 4000 gives the variable's number.
std::map<int32_t, std::unique_ptr<TCollNrItem>> gInstanceCache;
// Sets taken out of the cache, kept alive until the current UnifyUniversal call ends.
std::vector<std::unique_ptr<TCollNrItem>> gRetiredInstances;
LiteralList gUnifierLiteralList;

namespace {

constexpr int kNegativeLiteralAssertion = 2358;
constexpr int kPositiveLiteralAssertion = 2359;
constexpr int kCacheAssertion = 2550;
constexpr int kAttrSubjectAssertion = 2551;
constexpr int kDistinctValuesAssertion = 2596;
constexpr int kModeNumberAssertion = 2600;
constexpr int kWideningKindError = 2031;

const cr::PredFrmObj& Pred(const cr::FrmObj& f) {
    return static_cast<const cr::PredFrmObj&>(f);
}

const cr::TrmObj& E(int32_t k) {
    return *gClassTrms[static_cast<size_t>(k)];
}

const ValRec& Value(int32_t k) {
    return gClassValues[static_cast<size_t>(k)];
}

/// Whether class k holds the argument-less adjective of the requirement with that value.
bool ClassHasAttr(int32_t k, cb::Requirement req, uint8_t value) {
    const int32_t nr = cb::ReqValue[req];
    // A number of 0 or less means the requirement is not available, so no class can be said to
    // have the adjective.
    if (nr <= 0)
        return false;
    const cr::MAttrCollection* attrs = gClassAttrs[static_cast<size_t>(k)];
    if (attrs == nullptr)
        return false;
    for (int32_t i = 0; i < attrs->count; ++i) {
        const cr::AttrObj& a = *attrs->AttrAt(i);
        // Value 0 asks for the negated adjective: rqEmpty with 0 means known to be non-empty. A
        // class that carries neither form gives false for both values.
        if (cr::OriginalAttrNr(a) == nr && a.value == value)
            return true;
    }
    return false;
}

/// The negative atom (x is T) with T the mode of rqElement, and T's adjusted arguments; null
/// for any other atom.
const cr::QualFrmObj* ElementAtom(const cr::FrmObj& atom, cr::TrmList& typeArgs) {
    const int32_t element = cb::ReqValue[cb::rqElement];
    if (atom.kind != cr::kFrmQual || element <= 0)
        return nullptr;
    const auto& q = static_cast<const cr::QualFrmObj&>(atom);
    if (q.type->kind != 'M')
        return nullptr;
    int32_t nr = 0;
    cr::AdjustTyp(*q.type, nr, typeArgs);
    // The arguments point into the atom and may be set even when null is returned, so read them
    // only with a non-null result.
    return nr == element && typeArgs != nullptr ? &q : nullptr;
}

bool PredHas(const cr::FrmObj& f, cb::PropertyKind p) {
    return cr::Constr(cb::coPredicate, Pred(f).nr)->properties.Has(p);
}

/// The mode of rqElement over the class term of class k, without adjectives.
cr::OwnedTyp ElementModeOf(int32_t k) {
    return cr::NewTyp('M',
                      cr::NewEmptyAttrColl(),
                      cr::NewEmptyAttrColl(),
                      cb::ReqValue[cb::rqElement],
                      cr::NewTrmList(cr::CopyTrm(E(k)), nullptr));
}

/// The functor of rqPowerSet applied to t (taken over).
cr::OwnedTrm PowerSetOf(cr::OwnedTrm t) {
    return cr::NewFuncTrm(cb::ReqValue[cb::rqPowerSet], cr::NewTrmList(std::move(t), nullptr));
}

/// The union over the classes m that have a type of t's radix of UnifyTerms (a, E(m)).
InstCollection ElementsOfType(const cr::TrmObj& a, const cr::TypObj& t) {
    InstCollection s;
    for (int32_t m = 1; m <= gClassTermCount; ++m) {
        for (const cr::OwnedTyp& x : gClassTypes[static_cast<size_t>(m)]) {
            if (cr::EqRadixTyp(t, *x)) {
                // One type with the right radix is enough; the break keeps the same class from
                // being unified twice.
                s.UnionWith(UnifyTerms(a, E(m)));
                break;
            }
        }
    }
    return s;
}

void AtomsStep(InstCollection& r, const cr::FrmObj& l, const std::vector<cr::OwnedFrm>& atoms) {
    for (const cr::OwnedFrm& p : atoms)
        r.UnionWith(UnifyFormulas(l, *p));
}

/// A predicate literal read for the requirement cases: its adjusted predicate number and its first
/// two arguments after the superfluous ones (null where it has fewer).
struct AdjustedPred {
    int32_t n = 0;
    const cr::TrmObj* a = nullptr;
    const cr::TrmObj* b = nullptr;
    bool binary = false;
};

AdjustedPred ReadAdjustedPred(const cr::FrmObj& l) {
    AdjustedPred p;
    cr::TrmList args = nullptr;
    cr::AdjustPredFrm(Pred(l), p.n, args);
    p.a = args != nullptr ? args->term.get() : nullptr;
    p.b = args != nullptr && args->next ? args->next->term.get() : nullptr;
    p.binary = p.a != nullptr && p.b != nullptr;
    return p;
}

/// Adds R(k) and S(k, m) over the pairs of classes (k, m) that `pair` admits: the substitutions
/// under which a is in class k and b in class m.
template <class Pair>
void AddPairs(InstCollection& r, const cr::TrmObj& a, const cr::TrmObj& b, Pair pair) {
    for (int32_t k = 1; k <= gClassTermCount; ++k) {
        // If a cannot be in class k, no partner m matters, so the inner loop is skipped. For a
        // variable a and a single admitted pair (1, 2), the result says a is in class 1 and b in
        // class 2.
        InstCollection rk = UnifyTerms(a, E(k));
        if (rk.IsEmpty())
            continue;
        InstCollection s;
        for (int32_t m = 1; m <= gClassTermCount; ++m) {
            if (pair(k, m))
                s.UnionWith(UnifyTerms(b, E(m)));
        }
        rk.ProductWith(std::move(s));
        r.UnionWith(std::move(rk));
    }
}

// Collects substitutions that make the predicate true. The cases below apply only when the
// matching requirement numbers are present and the predicate has two arguments.
void PositivePredicate(InstCollection& r, const cr::FrmObj& l) {
    const auto [n, a, b, binary] = ReadAdjustedPred(l);
    // A reflexive predicate holds whenever its two arguments fall into one class, whatever else is
    // known.
    if (PredHas(l, cb::syReflexivity))
        SameClassInstances(r, l);
    // Membership a in b holds if b is in a non-empty class k and a is in a class with the type
    // Element of k. Non-emptiness is required because that type says nothing about membership in
    // an empty set.
    if (binary && n == cb::ReqValue[cb::rqBelongsTo] && cb::ReqValue[cb::rqElement] > 0) {
        for (int32_t k = 1; k <= gClassTermCount; ++k) {
            if (!ClassHasAttr(k, cb::rqEmpty, 0))
                continue;
            InstCollection rk = UnifyTerms(*b, E(k));
            if (rk.IsEmpty())
                continue;
            cr::OwnedTyp t = ElementModeOf(k);
            rk.ProductWith(ElementsOfType(*a, *t));
            r.UnionWith(std::move(rk));
        }
        AtomsStep(r, l, gPositiveAtoms);
    } else if (binary && n == cb::ReqValue[cb::rqInclusion] && cb::ReqValue[cb::rqElement] > 0 &&
               cb::ReqValue[cb::rqPowerSet] > 0) {
        for (int32_t k = 1; k <= gClassTermCount; ++k) {
            InstCollection rk = UnifyTerms(*b, E(k));
            if (rk.IsEmpty())
                continue;
            const int32_t c = TermClassNr(*PowerSetOf(cr::CopyTrm(E(k))));
            // If the power set of class k has no class of its own, no class type can refer to it.
            if (c <= 0)
                continue;
            cr::OwnedTyp t = ElementModeOf(c);
            rk.ProductWith(ElementsOfType(*a, *t));
            r.UnionWith(std::move(rk));
        }
    } else if (binary && n == cb::ReqValue[cb::rqLessOrEqual]) {
        AtomsStep(r, l, gPositiveAtoms);
        // Two known numbers decide the literal directly: with k = 2 and m = 5 the pair is
        // admitted. The evaluation is recorded only when a writer is set.
        AddPairs(r, *a, *b, [](int32_t k, int32_t m) {
            if (!Value(k).known || !Value(m).known ||
                !cb::RComplexLE(Value(k).value, Value(m).value))
                return false;
            if (cb::gReqEvalWriter != nullptr)
                cb::WriteReqEval(
                    *cb::gReqEvalWriter, cb::rqLessOrEqual, Value(k).value, Value(m).value);
            return true;
        });
        // Signs suffice without values: k not positive and m not negative gives k <= 0 <= m.
        AddPairs(r, *a, *b, [](int32_t k, int32_t m) {
            return ClassHasAttr(k, cb::rqPositive, 0) && ClassHasAttr(m, cb::rqNegative, 0);
        });
    } else if (n == cb::ReqValue[cb::rqEqualsTo]) {
        // Equality holds only within a class, which the reflexivity above gave.
    } else {
        AtomsStep(r, l, gPositiveAtoms);
    }
}

// Collects substitutions that make the predicate false. Unlike the positive counterpart, it
// compares with the atoms at the end in every case.
void NegativePredicate(InstCollection& r, const cr::FrmObj& l) {
    const auto [n, a, b, binary] = ReadAdjustedPred(l);
    // An irreflexive predicate is false whenever both arguments fall into one class.
    if (PredHas(l, cb::syIrreflexivity))
        SameClassInstances(r, l);
    if (binary && n == cb::ReqValue[cb::rqBelongsTo]) {
        for (int32_t k = 1; k <= gClassTermCount; ++k) {
            // Nothing is a member of an empty class, so a is left without a condition.
            if (ClassHasAttr(k, cb::rqEmpty, 1))
                r.UnionWith(UnifyTerms(*b, E(k)));
        }
        for (const cr::OwnedFrm& atom : gNegativeAtoms) {
            cr::TrmList targs = nullptr;
            const cr::QualFrmObj* q = ElementAtom(*atom, targs);
            if (q == nullptr)
                continue;
            // If x is known not to be an Element of T, then x is not in T. So a is unified with x
            // and b with T, and both must hold together.
            InstCollection rx = UnifyTerms(*a, *q->term);
            if (rx.IsEmpty())
                continue;
            rx.ProductWith(UnifyTerms(*b, *targs->term));
            r.UnionWith(std::move(rx));
        }
    } else if (binary && n == cb::ReqValue[cb::rqInclusion] && cb::ReqValue[cb::rqPowerSet] > 0) {
        for (const cr::OwnedFrm& atom : gNegativeAtoms) {
            cr::TrmList targs = nullptr;
            const cr::QualFrmObj* q = ElementAtom(*atom, targs);
            if (q == nullptr)
                continue;
            // The same idea for inclusion: if x is not an Element of the power set of b, then x is
            // not included in b.
            InstCollection rx = UnifyTerms(*a, *q->term);
            if (rx.IsEmpty())
                continue;
            if (b->kind == 'E') {
                // A class term has no variable to bind, so comparing the class of its power set
                // with that of T decides the case.
                if (TermClassNr(*PowerSetOf(cr::CopyTrm(*b))) == TermClassNr(*targs->term))
                    r.UnionWith(std::move(rx));
            } else {
                // Here b may contain variables, so its power set is unified with T and can bind
                // them.
                cr::OwnedTrm power = PowerSetOf(cr::CopyTrm(*b));
                rx.ProductWith(UnifyTerms(*power, *targs->term));
                r.UnionWith(std::move(rx));
            }
        }
    } else if (binary && n == cb::ReqValue[cb::rqLessOrEqual]) {
        // The literal k <= m is false when m < k: with k = 5 and m = 2 the pair is admitted.
        AddPairs(r, *a, *b, [](int32_t k, int32_t m) {
            if (!Value(k).known || !Value(m).known ||
                !cb::RComplexLess(Value(m).value, Value(k).value))
                return false;
            if (cb::gReqEvalWriter != nullptr)
                cb::WriteReqEvalNoFlag(
                    *cb::gReqEvalWriter, cb::rqLessOrEqual, Value(k).value, Value(m).value);
            return true;
        });
        // By sign, k positive with m not positive gives m <= 0 < k, and m negative with k not
        // negative gives m < 0 <= k.
        AddPairs(r, *a, *b, [](int32_t k, int32_t m) {
            return (ClassHasAttr(k, cb::rqPositive, 1) && ClassHasAttr(m, cb::rqPositive, 0)) ||
                   (ClassHasAttr(m, cb::rqNegative, 1) && ClassHasAttr(k, cb::rqNegative, 0));
        });
    } else if (binary && n == cb::ReqValue[cb::rqEqualsTo]) {
        // Equality is false between two different classes that both have known values. Equal
        // numbers must share a class, which the assertion checks.
        AddPairs(r, *a, *b, [](int32_t k, int32_t m) {
            if (k == m || !Value(k).known || !Value(m).known)
                return false;
            cb::InternalAssert(kDistinctValuesAssertion, !(Value(k).value == Value(m).value));
            return true;
        });
    }
    AtomsStep(r, l, gNegativeAtoms);
}

// Finds substitutions under which the term does not have type t, in two ways: a wider type already
// denied to the term, or an adjective of t whose opposite its class carries.
void NegativeQualifying(InstCollection& r, const cr::QualFrmObj& l) {
    const cr::TypObj& t = *l.type;
    for (const cr::OwnedFrm& atom : gNegativeAtoms) {
        if (atom->kind != cr::kFrmQual)
            continue;
        const auto& x = static_cast<const cr::QualFrmObj&>(*atom);
        InstCollection rx = UnifyTerms(*l.term, *x.term);
        if (rx.IsEmpty())
            continue;
        const cr::TypObj& u = *x.type;
        InstCollection s;
        if (u.kind == 'M') {
            if (t.kind == 'M') {
                int32_t un = 0;
                cr::TrmList uargs = nullptr;
                cr::AdjustTyp(u, un, uargs);
                cb::InternalAssert(kModeNumberAssertion, un != 1);
                cr::OwnedTyp w = cr::CopyTyp(t);
                // If the term is not a u, it is not a t for any t that widens to u. The walk
                // climbs from t through its mother types and stops below u's number: with t at 9,
                // its mother at 6 and u at 6, both 9 and 6 are compared.
                while (w && w->kind == 'M' && w->nr >= un) {
                    s.UnionWith(UnifyRadix(*w, u));
                    cr::OwnedTyp mother = cr::MotherTyp(*w);
                    // A mother with the same kind and number would keep the walk in place for
                    // ever.
                    if (mother && mother->kind == w->kind && mother->nr == w->nr)
                        break;
                    w = std::move(mother);
                }
            }
        } else if (u.kind == 'G') {
            // A null result means that t does not widen to the structure u, so s stays empty and
            // the atom contributes nothing.
            cr::OwnedTyp w = cr::WidenTypTo(u, cr::CopyTyp(t));
            if (w)
                s = UnifyRadix(*w, u);
        } else {
            cb::InternalError(kWideningKindError);
        }
        rx.ProductWith(std::move(s));
        r.UnionWith(std::move(rx));
    }
    for (int32_t k = 1; k <= gClassTermCount; ++k) {
        InstCollection rk = UnifyTerms(*l.term, E(k));
        if (rk.IsEmpty())
            continue;
        InstCollection s;
        const cr::MAttrCollection* attrs = gClassAttrs[static_cast<size_t>(k)];
        if (t.lower && attrs != nullptr) {
            for (int32_t i = 0; i < t.lower->count; ++i) {
                // One contradicted adjective is enough: if t demands empty and the class is
                // non-empty, the term cannot be a t. Hence a union over the pairs.
                for (int32_t j = 0; j < attrs->count; ++j)
                    s.UnionWith(UnifyAttrOpposite(*t.lower->AttrAt(i), *attrs->AttrAt(j)));
            }
        }
        rk.ProductWith(std::move(s));
        r.UnionWith(std::move(rk));
    }
}

bool IsConnective(char kind) {
    return kind == cr::kFrmNeg || kind == cr::kFrmConj || kind == cr::kFrmVerum;
}

/// Moves the cached sets of variables beyond the free-variable types to the retired sets.
void RetireStaleInstances() {
    const auto count = static_cast<int32_t>(gFreeVarTypes.size());
    for (auto it = gInstanceCache.begin(); it != gInstanceCache.end();) {
        // With one free variable left, key 8003 belongs to variable 2 and is retired. If that
        // number were given out again with another type, its old sets would be wrong.
        if (it->first / 4000 > count) {
            gRetiredInstances.push_back(std::move(it->second));
            // Erasing yields the next position, so the iterator is advanced by hand only in the
            // other branch.
            it = gInstanceCache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Must run at the start of a chain of quantifiers, before its variables are rewritten, because
// BoundVarToFreeVar counts from this base.
void StartFreeVarChain() {
    gFreeVarBase = static_cast<int32_t>(gFreeVarTypes.size());
}

void BoundVarToFreeVar(cr::OwnedTrm& slot) {
    BoundVarToChainVar(slot, 'X', gFreeVarBase);
}

void AddFreeVarOfType(cr::OwnedTyp type) {
    // Bound variables inside the type are rewritten before it is stored. The new variable's number
    // is its position plus 1, so the third type belongs to variable 3.
    cr::WithinTyp(*type, BoundVarToFreeVar);
    gFreeVarTypes.push_back(std::move(type));
}

// NormalizeFormula reaches the free-variable code through these three hooks, so they must be set
// before it runs.
void InstallUnifierHandlers() {
    gQuantChainProc = StartFreeVarChain;
    gBoundVarProc = BoundVarToFreeVar;
    gVarTypeProc = AddFreeVarOfType;
}

// Gives the substitutions that place free variable v in class k. The variable's type must fit the
// class, which may in turn put conditions on other variables.
InstCollection InstancesOfVarInClass(int32_t k, int32_t v) {
    const int32_t key = InstanceKey(k, v);
    const auto found = gInstanceCache.find(key);
    std::vector<InstCollection::Item> items;
    if (found != gInstanceCache.end()) {
        // A cached result may be empty; it is returned as such, so a failed attempt is not
        // repeated.
        const InstCollection& cached = found->second->collection;
        for (int32_t i = 0; i < cached.Count(); ++i)
            items.push_back(cached.ItemAt(i));
        return InstCollection::InitShared(std::move(items));
    }
    InstCollection r = UnifyTypeWithClass(k, *gFreeVarTypes.at(static_cast<size_t>(v - 1)));
    // The type fits without conditions, so the only requirement is the variable itself: v = 3 and
    // k = 5 give the single substitution 2 -> 5, as substitutions count variables from 0.
    if (r.IsTop()) {
        cb::NatFunc f(1, 4);
        f.Assign(v - 1, k);
        items.push_back(std::make_shared<cb::NatFunc>(std::move(f)));
    } else if (!r.IsEmpty()) {
        // The items may be shared with other sets, so they are made private before the assignment
        // below changes them.
        r.OwnItems();
        for (int32_t i = 0; i < r.Count(); ++i) {
            r.ItemAt(i)->Assign(v - 1, k);
            items.push_back(r.ItemAt(i));
        }
    }
    // The cache gets its own vector but the same item pointers as the caller. Whoever changes an
    // item of the returned set must take ownership first.
    gInstanceCache[key] =
        std::make_unique<TCollNrItem>(key, InstCollection::InitShared(std::vector(items)));
    return InstCollection::InitShared(std::move(items));
}

// Gives only top or empty: the adjective is compared with those of the class and no variable is
// bound.
InstCollection AttrFormulaInClass(const cr::FrmObj& l, uint8_t value) {
    const cr::TrmObj& subject = *cr::LastTrm(Pred(l).args.get());
    // The subject is the last argument and must already be a class term, because its number
    // selects the adjectives to search.
    cb::InternalAssert(kAttrSubjectAssertion, subject.kind == 'E');
    const cr::MAttrCollection* attrs = gClassAttrs[static_cast<size_t>(cr::VarNrOf(subject))];
    if (attrs == nullptr)
        return InstCollection::InitEmpty();
    int32_t nr = 0;
    cr::TrmList args = nullptr;
    cr::AdjustAttrFrm(Pred(l), nr, args);
    // The subject is left out, since only the adjective's remaining arguments need to match.
    cr::OwnedTrmList others = cr::CopyTrmListButLast(args);
    for (int32_t i = 0; i < attrs->count; ++i) {
        const cr::AttrObj& a = *attrs->AttrAt(i);
        int32_t an = 0;
        cr::TrmList aargs = nullptr;
        cr::AdjustAttr(a, an, aargs);
        if (an == nr && a.value == value && MatchTermListToClass(others.get(), aargs))
            return InstCollection::InitTop();
    }
    return InstCollection::InitEmpty();
}

// Adds the substitutions that put the two arguments named by the predicate's property into one
// class, trying each class in turn.
void SameClassInstances(InstCollection& result, const cr::FrmObj& p) {
    const cr::PropertiesRec& props = cr::Constr(cb::coPredicate, Pred(p).nr)->properties;
    cr::OwnedTrm x;
    cr::OwnedTrm y;
    cr::GetTrmPair(props.arg1, props.arg2, x, y, Pred(p).args.get());
    for (int32_t k = 1; k <= gClassTermCount; ++k) {
        InstCollection r = UnifyTerms(*x, E(k));
        if (r.IsEmpty())
            continue;
        // Both arguments must be in k at once, hence the product within a class and the union
        // across classes.
        r.ProductWith(UnifyTerms(*y, E(k)));
        result.UnionWith(std::move(r));
    }
}

// Matches a predicate with its two property arguments exchanged: P(a, b) against the atom P(E1,
// E2) requires b in class 1 and a in class 2.
void SwappedPredInstances(InstCollection& result,
                          const cr::FrmObj& p,
                          const std::vector<cr::OwnedFrm>& list) {
    const cr::PropertiesRec& props = cr::Constr(cb::coPredicate, Pred(p).nr)->properties;
    const int32_t length = cr::TrmListLength(Pred(p).args.get());
    // The positions must be two different ones inside the argument list; otherwise nothing is
    // added.
    if (props.arg1 <= 0 || props.arg2 <= 0 || props.arg1 == props.arg2 || props.arg1 > length ||
        props.arg2 > length)
        return;
    int32_t n = 0;
    cr::TrmList unused = nullptr;
    cr::AdjustPredFrm(Pred(p), n, unused);
    const cr::OwnedTrmList swapped =
        cr::SwapTrmListArgs(props.arg1, props.arg2, Pred(p).args.get());
    // The exchange is done on the full argument list, to which the positions refer; only then are
    // the leading superfluous arguments skipped.
    const cr::TrmList swappedBase = cr::AdjustTrmOfKind('R', Pred(p).nr, swapped.get());
    for (const cr::OwnedFrm& g : list) {
        if (g->kind != 'R')
            continue;
        int32_t ng = 0;
        cr::TrmList gargs = nullptr;
        cr::AdjustPredFrm(Pred(*g), ng, gargs);
        // Adjusted numbers are compared, so a redefinition also matches atoms of its original
        // predicate.
        if (ng == n)
            result.UnionWith(UnifyTermLists(swappedBase, gargs));
    }
}

InstCollection PositiveLiteralInstances(const cr::FrmObj& l) {
    // Connectives must have been split into literals before; this function has no case for them.
    cb::InternalAssert(kPositiveLiteralAssertion, !IsConnective(l.kind));
    InstCollection r;
    switch (l.kind) {
        case 'R':
            PositivePredicate(r, l);
            break;
        case 'V':
            r = AttrFormulaInClass(l, 1);
            break;
        case cr::kFrmQual: {
            const auto& q = static_cast<const cr::QualFrmObj&>(l);
            for (int32_t k = 1; k <= gClassTermCount; ++k) {
                InstCollection rk = UnifyTerms(*q.term, E(k));
                if (rk.IsEmpty())
                    continue;
                // The term must be in class k and the class must have the type, so the two sets
                // are multiplied.
                rk.ProductWith(UnifyTypeWithClass(k, *q.type));
                r.UnionWith(std::move(rk));
            }
            break;
        }
        default:
            AtomsStep(r, l, gPositiveAtoms);
    }
    return r;
}

InstCollection NegativeLiteralInstances(const cr::FrmObj& l) {
    cb::InternalAssert(kNegativeLiteralAssertion, !IsConnective(l.kind));
    InstCollection r;
    switch (l.kind) {
        case 'R':
            NegativePredicate(r, l);
            break;
        case 'V':
            r = AttrFormulaInClass(l, 0);
            break;
        case cr::kFrmQual:
            NegativeQualifying(r, static_cast<const cr::QualFrmObj&>(l));
            break;
        default:
            AtomsStep(r, l, gNegativeAtoms);
    }
    // Stale sets are cleared out after the literal is done, so the next one cannot pick them up.
    RetireStaleInstances();
    return r;
}

InstCollection ProductOfInstances(ULCollection&& u) {
    // No sets means no conditions, which any substitution meets.
    if (u.Count() == 0)
        return InstCollection::InitTop();
    ULCollection sets = std::move(u);
    // Both branches leave one set fewer, so the loop ends. Beside sets of 4 and 5, a set of 1
    // costs 9 joins and leaves two sets to multiply.
    while (sets.Count() > 1) {
        std::unique_ptr<InstCollection> x = sets.TakeLast();
        // Top is excluded first, because it stands for no condition and has no single item to
        // join.
        if (!x->IsTop() && x->Count() == 1) {
            // One substitution: join it into every other set instead of multiplying.
            ULCollection joined;
            while (sets.Count() > 0) {
                std::unique_ptr<InstCollection> y = sets.TakeLast();
                joined.Insert(
                    std::make_unique<InstCollection>(InstCollection::InitJoined(x->At(0), *y)));
            }
            sets = std::move(joined);
        } else {
            std::unique_ptr<InstCollection> y = sets.TakeLast();
            y->ProductWith(std::move(*x));
            sets.Insert(std::move(y));
        }
    }
    return std::move(*sets.TakeLast());
}

bool UnifyUniversal(const cr::FrmObj& f) {
    // 1-3: the premise's copy with its leading quantifiers turned into free variables.
    cr::OwnedFrm g = CopyForUnify(f);
    gFreeVarTypes.clear();
    gFreeVarTypes.reserve(4);
    gBoundVarOffset = 0;
    gInstanceCache.clear();
    gRetiredInstances.clear();
    InstallUnifierHandlers();
    gBoundVarDepth = 0;
    cr::BoundLevel = 0;
    NormalizeFormula(g);
    gBoundVarDepth = 0;
    cr::BoundLevel = 0;

    // 4: the disjuncts under which the premise's body is false.
    gUnifierLiteralList.clear();
    // The list must be in place before the normal form is built, since the disjuncts refer to
    // literals by their index in it.
    gCurLiteralList = &gUnifierLiteralList;
    InstCollection n = NegatedDisjunctiveForm(*g);

    // 5-6.
    bool result = n.IsTop();
    for (int32_t i = 0; !result && i < n.Count(); ++i) {
        // Each disjunct maps literal indices to truth values: 0 -> 1 and 2 -> 0 ask for literal 0
        // to hold and literal 2 to fail under one substitution.
        const cb::NatFunc& d = n.At(i);
        ULCollection u;
        bool impossible = false;
        for (int32_t e = 0; e < d.count; ++e) {
            const cr::FrmObj& literal = *gUnifierLiteralList.at(static_cast<size_t>(d.items[e].x));
            InstCollection c = d.items[e].y == 1 ? PositiveLiteralInstances(literal)
                                                 : NegativeLiteralInstances(literal);
            // All literals of a disjunct must be met together, so one that cannot be met rules the
            // disjunct out.
            if (c.IsEmpty()) {
                impossible = true;
                break;
            }
            // A top set adds no condition and is left out. If every literal gives top, u stays
            // empty, the product is top and the formula is refuted.
            if (!c.IsTop())
                u.Insert(std::make_unique<InstCollection>(std::move(c)));
        }
        if (impossible)
            continue;
        InstCollection r = ProductOfInstances(std::move(u));
        // A product too large to hold leaves the premise not refuted; the caller reports 9.
        if (gInstOverflow)
            break;
        // One surviving substitution is enough, and the loop condition then ends the search.
        result = !r.IsEmpty();
    }

    // 7.
    g.reset();
    // The shared state is emptied here on every outcome, as the loop is left by break and not by
    // return.
    n = InstCollection();
    gUnifierLiteralList.clear();
    gCurLiteralList = nullptr;
    gFreeVarTypes.clear();
    gInstanceCache.clear();
    cb::InternalAssert(kCacheAssertion, gInstanceCache.empty());
    gRetiredInstances.clear();
    return result;
}

}  // namespace checker::checker
