/*
 * Applies inference rules to the atoms in gPositiveAtoms and gNegativeAtoms and to the equality
 * classes their terms belong to. ApplyOrderRules first passes emptiness across negated reflexive
 * atoms, then lets the positive atoms give classes adjectives and element types, tests the
 * negative atoms against the result, and last derives inequalities. CheckNegativeAtoms is a
 * separate single pass that adds nothing to the classes. Requirement notions are recognised by
 * their numbers in ReqValue, and a rule that needs an unnamed one is skipped. The steps share
 * gContradiction, which is tested between them so that work stops once it is set.
 */
#include "checker/checker/order_rules.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "checker/base/requirements.h"
#include "checker/checker/class_equality.h"
#include "checker/checker/congruence.h"
#include "checker/checker/equality_classes.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/trm_list.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

namespace {

// CurrentClass maps the number first, so callers can pass what ClassNrOf gave them. The result is
// the record itself, so changes made through it reach gClasses.
ClassRec& Rec(int32_t k) {
    return gClasses[static_cast<size_t>(CurrentClass(k))];
}

// The cast is unchecked: the caller must have tested the kind. The rules below use it for 'P',
// 'R', 'S' and 'V' atoms.
const cr::PredFrmObj& Pred(const cr::FrmObj& f) {
    return static_cast<const cr::PredFrmObj&>(f);
}

// Whether the environment names the requirement.
bool Named(cb::Requirement req) {
    return cb::ReqValue[req] > 0;
}

// A predicate formula of the requirement's predicate, with its first two base arguments.
bool IsReqPred(const cr::FrmObj& f, cb::Requirement req, cr::TrmObj*& x, cr::TrmObj*& y) {
    if (f.kind != 'R' || !Named(req))
        return false;
    int32_t nr = 0;
    cr::TrmList args = nullptr;
    // The comparison uses the number and arguments that AdjustPredFrm yields, not the formula's
    // own fields. x and y are written only on success and point into the argument list without
    // owning the terms.
    cr::AdjustPredFrm(Pred(f), nr, args);
    if (nr != cb::ReqValue[req] || args == nullptr || args->next == nullptr)
        return false;
    x = args->term.get();
    y = args->next->term.get();
    return true;
}

// The kind test comes first because the cast and the table lookup are meant for 'R' atoms. A true
// result therefore also tells the caller that Pred and PropertyArgs may be used on f.
bool PredHas(const cr::FrmObj& f, cb::PropertyKind p) {
    return f.kind == 'R' && cr::Constr(cb::coPredicate, Pred(f).nr)->properties.Has(p);
}

// The arguments of a predicate formula at its constructor's two property positions; false when
// the formula lacks one of them (an atom read from an article may have too few arguments), and
// then the property says nothing about it.
bool PropertyArgs(const cr::FrmObj& f, cr::TrmObj*& x, cr::TrmObj*& y) {
    // The positions come from the constructor with the formula's own number, so they are applied
    // to its own argument list and not to the adjusted one.
    const cr::PropertiesRec& p = cr::Constr(cb::coPredicate, Pred(f).nr)->properties;
    x = cr::TrmAt(Pred(f).args.get(), p.arg1);
    y = cr::TrmAt(Pred(f).args.get(), p.arg2);
    return x != nullptr && y != nullptr;
}

// -1 when the class does not hold the argument-less adjective, else its value.
int AttrState(int32_t c, cb::Requirement req) {
    // An unnamed requirement gives the same -1 as an absent adjective, so a caller's test for 1
    // and its test for 0 both fail on it.
    if (!Named(req))
        return -1;
    const cr::AttrObj* a = Rec(c).adjectives->FindAttr(cb::ReqValue[req], nullptr);
    return a == nullptr ? -1 : a->value;
}

// The class gets the argument-less adjective with the value; `added` when it was absent.
void SetAttr(int32_t c, cb::Requirement req, uint8_t value, bool& added) {
    // This must be read before the insertion, which would hide that the adjective was absent.
    // Callers make sure the requirement is named: for an unnamed one AttrState stays -1, `added`
    // would be set on every pass, and the loops that repeat while it is set would not settle.
    if (AttrState(c, req) < 0)
        added = true;
    cr::MAttrCollection& adj = *Rec(c).adjectives;
    // Whether the value agrees with what the class already holds is read off `consistent`
    // afterwards. The insertion is made even when the adjective is present, so that an opposite
    // value is noticed.
    adj.InsertAttr(cb::ReqValue[req], value, nullptr);
    if (!adj.consistent)
        gContradiction = true;
}

// The element mode over the term (a class term), without adjectives.
cr::OwnedTyp ElementTyp(cr::TrmObj* z) {
    // With both adjective collections empty, ClassHasTypeOf has no adjectives to check for such a
    // type and decides by the radix alone.
    return cr::NewTyp('M',
                      cr::NewEmptyAttrColl(),
                      cr::NewEmptyAttrColl(),
                      cb::ReqValue[cb::rqElement],
                      cr::NewTrmList(cr::OwnedTrm(z), nullptr));
}

// The class term of the power set of y, entered into the classes; null when it got no class.
cr::TrmObj* PowerSetOf(cr::TrmObj* y) {
    // y is copied because the new functor term owns its arguments, while y still belongs to an
    // atom.
    cr::OwnedTrm t =
        cr::NewFuncTrm(cb::ReqValue[cb::rqPowerSet], cr::NewTrmList(cr::CopyTrm(*y), nullptr));
    CollectTerm(t);
    // CollectTerm works on the slot itself, and kind 'E' marks a class term. On any other kind t
    // still owns the term and frees it on return; otherwise ownership passes to the caller.
    if (t->kind != 'E')
        return nullptr;
    return t.release();
}

// Whether the class of t holds the type's lower adjectives and a type of its radix.
bool ClassHasTypeOf(int32_t c, const cr::TypObj& t) {
    if (t.kind != 'M' && t.kind != 'G')
        return false;
    // The adjectives are looked for on the class as a whole, not on the type that matches the
    // radix below. A type without lower adjectives passes this test.
    if (t.lower->count > 0 && !t.lower->IsSubsetOf(*Rec(c).adjectives, EqualAttrsByClass))
        return false;
    for (const auto& u : Rec(c).types) {
        if ((u->kind == 'M' || u->kind == 'G') && cr::EqRadixTyp(*u, t))
            return true;
    }
    return false;
}

// Both callers have checked that the two values are known. The flag is false when PositiveOrder
// finds that x <= y fails, and true when NegativeOrder finds that it holds.
void WriteOrderEval(const ValRec& x, const ValRec& y, bool flag) {
    if (cb::gReqEvalWriter == nullptr)
        return;
    if (flag)
        cb::WriteReqEval(*cb::gReqEvalWriter, cb::rqLessOrEqual, x.value, y.value);
    else
        cb::WriteReqEvalNoFlag(*cb::gReqEvalWriter, cb::rqLessOrEqual, x.value, y.value);
}

bool SignsNamed() {
    return Named(cb::rqPositive) && Named(cb::rqNegative);
}

// Rules for an asserted x <= y. Value 1 stands for the adjective and 0 for its negation: a
// positive x makes y positive, a negative y makes x negative, a non-negative x makes y
// non-negative, and a non-positive y makes x non-positive. After each insertion gContradiction is
// tested, so nothing is derived from inconsistent adjectives.
void PositiveOrder(int32_t x, int32_t y, bool& added) {
    if (SignsNamed()) {
        if (AttrState(x, cb::rqPositive) == 1)
            SetAttr(y, cb::rqPositive, 1, added);
        if (!gContradiction && AttrState(y, cb::rqNegative) == 1)
            SetAttr(x, cb::rqNegative, 1, added);
        if (!gContradiction && AttrState(x, cb::rqNegative) == 0)
            SetAttr(y, cb::rqNegative, 0, added);
        if (!gContradiction && AttrState(y, cb::rqPositive) == 0)
            SetAttr(x, cb::rqPositive, 0, added);
        // Here non-empty serves as non-zero: if x is non-negative and y is not empty, then y is
        // positive, and the mirrored rule makes x negative. These tests come after the four above
        // so that they can use signs just entered.
        if (!gContradiction && Named(cb::rqEmpty)) {
            if (AttrState(y, cb::rqEmpty) == 0 && AttrState(x, cb::rqNegative) == 0)
                SetAttr(y, cb::rqPositive, 1, added);
            if (!gContradiction && AttrState(x, cb::rqEmpty) == 0 &&
                AttrState(y, cb::rqPositive) == 0)
                SetAttr(x, cb::rqNegative, 1, added);
        }
        if (gContradiction)
            return;
    }
    const ValRec& vx = Rec(x).value;
    const ValRec& vy = Rec(y).value;
    // The test is strict, so equal values agree with x <= y. With x = 5 and y = 3, 3 < 5 holds and
    // the atom is refuted; with 3 and 3 nothing happens. The evaluation is written out before the
    // contradiction is set.
    if (vx.known && vy.known && cb::RComplexLess(vy.value, vx.value)) {
        WriteOrderEval(vx, vy, false);
        gContradiction = true;
    }
}

// Rules for a denied x <= y, which means y < x. The strict order gives more than in PositiveOrder:
// a non-positive x already makes y negative, and a non-negative y makes x positive.
void NegativeOrder(int32_t x, int32_t y, bool& added) {
    if (SignsNamed()) {
        if (AttrState(x, cb::rqPositive) == 0)
            SetAttr(y, cb::rqNegative, 1, added);
        if (!gContradiction && AttrState(y, cb::rqNegative) == 0)
            SetAttr(x, cb::rqPositive, 1, added);
        if (gContradiction)
            return;
    }
    const ValRec& vx = Rec(x).value;
    const ValRec& vy = Rec(y).value;
    // Equality counts here, unlike in PositiveOrder: with x = 2 and y = 2, x <= y holds, so its
    // denial is refuted.
    if (vx.known && vy.known && cb::RComplexLE(vx.value, vy.value)) {
        WriteOrderEval(vx, vy, true);
        gContradiction = true;
    }
}

// Rule of the positive order, membership and inclusion atoms; repeated while adjectives come.
void PositiveAtomRules() {
    bool added = true;
    // A sign can travel through several atoms: with b <= c listed before a <= b, a positive a
    // reaches b in the first pass and c only in the second. Only a new adjective asks for another
    // pass; added types do not.
    while (added && !gContradiction) {
        added = false;
        // The size is read again at each step and the atoms are reached by index, so the walk does
        // not depend on iterators into the list.
        for (size_t i = 0; i < gPositiveAtoms.size() && !gContradiction; ++i) {
            const cr::FrmObj& f = *gPositiveAtoms[i];
            cr::TrmObj* x = nullptr;
            cr::TrmObj* y = nullptr;
            if (IsReqPred(f, cb::rqLessOrEqual, x, y)) {
                PositiveOrder(ClassNrOf(*x), ClassNrOf(*y), added);
            } else if (IsReqPred(f, cb::rqBelongsTo, x, y)) {
                // A set with a member is not empty. Entering this matters later too, because
                // ElementOfNonEmpty asks for a class that is known to be non-empty.
                if (Named(cb::rqEmpty))
                    SetAttr(ClassNrOf(*y), cb::rqEmpty, 0, added);
                if (!gContradiction && Named(cb::rqElement))
                    AddTypeToClass(ElementTyp(y), ClassNrOf(*x));
            } else if (IsReqPred(f, cb::rqInclusion, x, y)) {
                // x included in y is recorded as x being an element of the power set of y, the
                // form in which ElementChains and NegativeAtomRules look for it.
                if (Named(cb::rqElement) && Named(cb::rqPowerSet)) {
                    if (cr::TrmObj* z = PowerSetOf(y))
                        AddTypeToClass(ElementTyp(z), ClassNrOf(*x));
                }
            }
        }
    }
}

// x in y with y an element of the power set of W: W is not empty and x is an element of W.
void ElementChains() {
    if (!Named(cb::rqElement) || !Named(cb::rqPowerSet))
        return;
    // One round may move a type only one link along a chain of memberships. If z in x is listed
    // before x in y, x gets its element type in the first round and z can use it in the second.
    // The bound is fixed at the start, since nothing here tells whether a type was new.
    const size_t rounds = gPositiveAtoms.size();
    for (size_t round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < gPositiveAtoms.size(); ++i) {
            cr::TrmObj* x = nullptr;
            cr::TrmObj* y = nullptr;
            if (!IsReqPred(*gPositiveAtoms[i], cb::rqBelongsTo, x, y))
                continue;
            // New types are gathered first and added after the walk: x and y may share a class,
            // and then AddTypeToClass would change the list being walked.
            std::vector<cr::OwnedTyp> kept;
            const auto& types = Rec(ClassNrOf(*y)).types;
            for (size_t k = 0; k < types.size(); ++k) {
                if (types[k]->kind != 'M')
                    continue;
                int32_t nr = 0;
                cr::TrmList args = nullptr;
                cr::AdjustTyp(*types[k], nr, args);
                if (nr != cb::ReqValue[cb::rqElement] || args == nullptr)
                    continue;
                // The power set need not be the type's argument itself. Any functor term in the
                // argument's class will do, so an argument that is merely equal to a power set is
                // found too.
                for (cr::TrmObj* u : Rec(ClassNrOf(*args->term)).terms) {
                    if (u->kind != 'K' ||
                        static_cast<cr::FuncTrmObj*>(u)->nr != cb::ReqValue[cb::rqPowerSet] ||
                        static_cast<cr::FuncTrmObj*>(u)->args == nullptr)
                        continue;
                    cr::TrmObj* w = static_cast<cr::FuncTrmObj*>(u)->args->term.get();
                    bool added = false;
                    // x is in y and y is a subset of W, so W has at least x as an element. The
                    // local `added` is dropped because the number of rounds is fixed.
                    if (Named(cb::rqEmpty))
                        SetAttr(ClassNrOf(*w), cb::rqEmpty, 0, added);
                    kept.push_back(ElementTyp(w));
                }
            }
            if (gContradiction)
                return;
            for (auto& t : kept)
                AddTypeToClass(std::move(t), ClassNrOf(*x));
            if (gContradiction)
                return;
        }
    }
}

// Whether x's class holds the element type of z, z's class being non-empty.
bool ElementOfNonEmpty(cr::TrmObj* x, cr::TrmObj* z) {
    // Only a known value 0 will do. Both -1, nothing known, and 1, known to be empty, end the
    // test, since having the element type proves membership only for a non-empty set.
    if (AttrState(ClassNrOf(*z), cb::rqEmpty) != 0)
        return false;
    cr::OwnedTyp t = ElementTyp(z);
    return ClassHasTypeOf(ClassNrOf(*x), *t);
}

// The class of the subject of `not s is A` holds A positively.
bool ClassHoldsAttr(const cr::FrmObj& f) {
    const cr::PredFrmObj& p = Pred(f);
    // The last argument of an adjective atom is its subject and those before it are the
    // adjective's own arguments. For arguments (a, b, s) the class of s is searched for the
    // adjective with (a, b).
    const cr::TrmObj* s = cr::LastTrm(p.args.get());
    if (s == nullptr || ClassNrOf(*s) == 0)
        return false;
    cr::OwnedTrmList args = cr::CopyTrmListButLast(p.args.get());
    // The probe has value 1, and arguments are compared by class, so an adjective whose arguments
    // are merely equal to these also matches.
    cr::AttrObj a(1, p.nr, std::move(args));
    const cr::MAttrCollection& adj = *Rec(ClassNrOf(*s)).adjectives;
    for (int32_t i = 0; i < adj.count; ++i) {
        if (EqualAttrsByClass(*adj.AttrAt(i), a))
            return true;
    }
    return false;
}

bool PositiveAtomEqualTo(const cr::FrmObj& n) {
    for (const auto& p : gPositiveAtoms) {
        if (EqualFormulasByClass(*p, n))
            return true;
    }
    return false;
}

// Tests each negative atom against the adjectives and types that the positive atoms have given. As
// in PositiveAtomRules, the walk is repeated while NegativeOrder enters new signs.
void NegativeAtomRules() {
    bool added = true;
    while (added && !gContradiction) {
        added = false;
        for (size_t i = 0; i < gNegativeAtoms.size() && !gContradiction; ++i) {
            const cr::FrmObj& n = *gNegativeAtoms[i];
            cr::TrmObj* x = nullptr;
            cr::TrmObj* y = nullptr;
            switch (n.kind) {
                case 'R':
                    if (IsReqPred(n, cb::rqLessOrEqual, x, y)) {
                        NegativeOrder(ClassNrOf(*x), ClassNrOf(*y), added);
                    } else if (IsReqPred(n, cb::rqBelongsTo, x, y)) {
                        // `not x in y` fails when x has the element type of y and y is known to be
                        // non-empty.
                        if (Named(cb::rqElement) && ElementOfNonEmpty(x, y))
                            gContradiction = true;
                    } else if (IsReqPred(n, cb::rqInclusion, x, y)) {
                        if (Named(cb::rqElement) && Named(cb::rqPowerSet)) {
                            // Inclusion is tested as membership in the power set of y. That class
                            // too must hold non-emptiness, otherwise nothing follows.
                            cr::TrmObj* z = PowerSetOf(y);
                            if (z != nullptr && ElementOfNonEmpty(x, z))
                                gContradiction = true;
                        }
                    }
                    // This is tried for each 'R' atom, whatever its predicate, after the rules for
                    // the named predicates have found nothing.
                    if (!gContradiction && PositiveAtomEqualTo(n))
                        gContradiction = true;
                    break;
                case 'V':
                    // An adjective atom is first compared with the adjectives of its subject's
                    // class. If none matches, it is compared with the positive atoms just like 'P'
                    // and 'S'.
                    if (ClassHoldsAttr(n)) {
                        gContradiction = true;
                        break;
                    }
                    [[fallthrough]];
                case 'P':
                case 'S':
                    for (const auto& p : gPositiveAtoms) {
                        if (p->kind == n.kind && Pred(*p).nr == Pred(n).nr &&
                            EqualTermListByClass(Pred(*p).args.get(), Pred(n).args.get())) {
                            gContradiction = true;
                            break;
                        }
                    }
                    break;
                case cr::kFrmQual: {
                    const auto& q = static_cast<const cr::QualFrmObj&>(n);
                    // Class number 0 means that the term has no class, so there is nothing to
                    // compare the type with.
                    if (ClassNrOf(*q.term) != 0 && ClassHasTypeOf(ClassNrOf(*q.term), *q.type))
                        gContradiction = true;
                    break;
                }
                default:
                    break;
            }
        }
    }
}

// The atoms of the predicates with the property make their two property arguments unequal:
// P(a, a) for an irreflexive P, not P(a, a) for a reflexive one, is a contradiction.
void SeparatePropertyArgs(const std::vector<cr::OwnedFrm>& atoms, cb::PropertyKind prop) {
    // AddInequality may append to the atoms walked: walk by index.
    for (size_t i = 0; i < atoms.size() && !gContradiction; ++i) {
        const cr::FrmObj& f = *atoms[i];
        if (!PredHas(f, prop))
            continue;
        cr::TrmObj* x = nullptr;
        cr::TrmObj* y = nullptr;
        if (!PropertyArgs(f, x, y))
            continue;
        // Two arguments in one class make the atom P(a, a), which the property rules out.
        // Otherwise the atom can stand only if the two classes differ.
        if (ClassNrOf(*x) == ClassNrOf(*y))
            gContradiction = true;
        else
            AddInequality(x, y);
    }
}

// Two objects whose adjectives clash cannot be equal, so each such pair of classes gets an
// inequality.
void ClashingAdjectives() {
    // The second pass goes over the pairs again in the state that the inequalities of the first
    // have left.
    for (int pass = 0; pass < 2 && !gContradiction; ++pass) {
        for (int32_t i = 1; i <= gClassCount && !gContradiction; ++i) {
            if (!gClasses[static_cast<size_t>(i)].alive)
                continue;
            // Starting at i + 1 takes each unordered pair once and never compares a class with
            // itself. Classes are numbered from 1.
            for (int32_t j = i + 1; j <= gClassCount && !gContradiction; ++j) {
                if (gClasses[static_cast<size_t>(j)].alive &&
                    AttrCollsClash(*gClasses[static_cast<size_t>(i)].adjectives,
                                   *gClasses[static_cast<size_t>(j)].adjectives))
                    AddInequality(gClasses[static_cast<size_t>(i)].classTerm,
                                  gClasses[static_cast<size_t>(j)].classTerm);
            }
        }
    }
}

// Derives inequalities by contraposition: if P(a, b) is asserted and P(a, c) denied, then b and c
// differ. DifferInOneArgument supplies the pair in x and y. Lists are walked by index because
// AddInequality may append to the atoms.
void InequalitiesOfNegativeAtom(const cr::FrmObj& n) {
    cr::TrmObj* x = nullptr;
    cr::TrmObj* y = nullptr;
    switch (n.kind) {
        case 'P':
        case 'S':
        case 'V':
            for (size_t i = 0; i < gPositiveAtoms.size(); ++i) {
                const cr::FrmObj& p = *gPositiveAtoms[i];
                if (p.kind == n.kind && Pred(p).nr == Pred(n).nr &&
                    DifferInOneArgument(Pred(p).args.get(), Pred(n).args.get(), x, y))
                    AddInequality(x, y);
            }
            return;
        case 'R': {
            int32_t nr = 0;
            cr::TrmList args = nullptr;
            cr::AdjustPredFrm(Pred(n), nr, args);
            // If x and y are denied to be related by a reflexive predicate, they are unequal. With
            // f(a) in the class of x and f(b) in the class of y, a and b must then be unequal as
            // well.
            if (PredHas(n, cb::syReflexivity) && PropertyArgs(n, x, y)) {
                // Different values of one function need different arguments.
                const auto& us = Rec(ClassNrOf(*x)).terms;
                const auto& ws = Rec(ClassNrOf(*y)).terms;
                for (size_t i = 0; i < us.size(); ++i) {
                    if (!cr::IsFuncKind(us[i]->kind))
                        continue;
                    const auto& u = static_cast<const cr::FuncTrmObj&>(*us[i]);
                    for (size_t j = 0; j < ws.size(); ++j) {
                        if (ws[j]->kind != u.kind ||
                            static_cast<cr::FuncTrmObj*>(ws[j])->nr != u.nr)
                            continue;
                        cr::TrmObj* a = nullptr;
                        cr::TrmObj* b = nullptr;
                        if (DifferInOneArgument(u.args.get(),
                                                static_cast<cr::FuncTrmObj*>(ws[j])->args.get(),
                                                a,
                                                b))
                            AddInequality(a, b);
                    }
                }
            }
            // A denied equality is finished here; the comparison with positive atoms is for the
            // other predicates.
            if (nr == cb::ReqValue[cb::rqEqualsTo])
                return;
            for (size_t i = 0; i < gPositiveAtoms.size(); ++i) {
                const cr::FrmObj& p = *gPositiveAtoms[i];
                if (p.kind != 'R')
                    continue;
                int32_t pnr = 0;
                cr::TrmList pargs = nullptr;
                cr::AdjustPredFrm(Pred(p), pnr, pargs);
                if (pnr == nr && DifferInOneArgument(pargs, args, x, y))
                    AddInequality(x, y);
            }
            return;
        }
        case cr::kFrmQual: {
            const auto& q = static_cast<const cr::QualFrmObj&>(n);
            const int32_t t = ClassNrOf(*q.term);
            if (t == 0 || (q.type->kind != 'M' && q.type->kind != 'G'))
                return;
            // When t holds all the lower adjectives, only the radix can make the qualification
            // fail. If t has type M of a and is denied to be M of b, then a and b differ.
            if (q.type->kind == 'M' &&
                q.type->lower->IsSubsetOf(*Rec(t).adjectives, EqualAttrsByClass)) {
                int32_t tnr = 0;
                cr::TrmList targs = nullptr;
                cr::AdjustTyp(*q.type, tnr, targs);
                const auto& types = Rec(t).types;
                for (size_t i = 0; i < types.size(); ++i) {
                    if (types[i]->kind != 'M')
                        continue;
                    int32_t unr = 0;
                    cr::TrmList uargs = nullptr;
                    cr::AdjustTyp(*types[i], unr, uargs);
                    if (unr == tnr && DifferInOneArgument(uargs, targs, x, y))
                        AddInequality(x, y);
                }
            }
            // Only a class that holds the whole type can differ from t by it.
            for (int32_t k = 1; k <= gClassCount; ++k) {
                if (gClasses[static_cast<size_t>(k)].alive && k != CurrentClass(t) &&
                    ClassHasTypeOf(k, *q.type))
                    AddInequality(q.term.get(), gClasses[static_cast<size_t>(k)].classTerm);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace

// Unlike NegativeAtomRules, this goes through the atoms once, uses no sign or membership rule, and
// enters neither adjectives nor types, so the classes stay as they are.
void CheckNegativeAtoms() {
    for (size_t i = 0; i < gNegativeAtoms.size(); ++i) {
        const cr::FrmObj& n = *gNegativeAtoms[i];
        cr::TrmObj* x = nullptr;
        cr::TrmObj* y = nullptr;
        // PredHas is true only for kind 'R', which makes the call of PropertyArgs after it valid.
        // An atom that lacks an argument is passed over here and still gets the tests below.
        if (PredHas(n, cb::syReflexivity) && PropertyArgs(n, x, y) &&
            ClassNrOf(*x) == ClassNrOf(*y))
            gContradiction = true;
        if (!gContradiction && n.kind == 'V' && ClassHoldsAttr(n))
            gContradiction = true;
        if (!gContradiction && (n.kind == 'R' || n.kind == 'P' || n.kind == 'S' || n.kind == 'V') &&
            PositiveAtomEqualTo(n))
            gContradiction = true;
        if (!gContradiction && n.kind == cr::kFrmQual) {
            const auto& q = static_cast<const cr::QualFrmObj&>(n);
            if (ClassNrOf(*q.term) != 0 && ClassHasTypeOf(ClassNrOf(*q.term), *q.type))
                gContradiction = true;
        }
        if (gContradiction)
            return;
    }
}

// The order matters: NegativeAtomRules relies on the element types and non-emptiness entered by
// the two steps before it, and the inequality steps read the adjectives and types that all of them
// leave.
void ApplyOrderRules() {
    for (size_t i = 0; i < gNegativeAtoms.size() && !gContradiction; ++i) {
        const cr::FrmObj& f = *gNegativeAtoms[i];
        if (!PredHas(f, cb::syReflexivity))
            continue;
        cr::TrmObj* x = nullptr;
        cr::TrmObj* y = nullptr;
        if (!PropertyArgs(f, x, y))
            continue;
        // The relation is passed on in both directions, the second only if the first has not
        // already led to a contradiction.
        PropagateEmptiness(ClassNrOf(*x), ClassNrOf(*y));
        if (!gContradiction)
            PropagateEmptiness(ClassNrOf(*y), ClassNrOf(*x));
    }
    if (gContradiction)
        return;
    PositiveAtomRules();
    if (gContradiction)
        return;
    ElementChains();
    if (gContradiction)
        return;
    NegativeAtomRules();
    if (gContradiction)
        return;
    SeparatePropertyArgs(gPositiveAtoms, cb::syIrreflexivity);
    if (gContradiction)
        return;
    SeparatePropertyArgs(gNegativeAtoms, cb::syReflexivity);
    if (gContradiction)
        return;
    // This waits until the rules above have entered their adjectives, since each new adjective can
    // make another pair of classes clash.
    ClashingAdjectives();
    // Atoms appended by AddInequality are visited too.
    for (size_t i = 0; i < gNegativeAtoms.size() && !gContradiction; ++i)
        InequalitiesOfNegativeAtom(*gNegativeAtoms[i]);
}

}  // namespace checker::checker
