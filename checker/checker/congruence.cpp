/*
 * Closes the equality classes under evaluation and congruence until nothing changes or a
 * contradiction appears. EvaluateAndClose drives this over the collected terms, and merging goes
 * through UnionClasses, which joins two class records and reports through gClassesChanged and
 * gContradiction. A step may therefore merge classes whose numbers a caller still holds, so
 * numbers are resolved again with CurrentClass and the contradiction flag is tested before going
 * on. ApplyAbstractness and EqualEmptyClasses find further equalities by entering new terms, and
 * AddInequality records the negative side.
 */
#include "checker/checker/congruence.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/base/requirements.h"
#include "checker/checker/class_equality.h"
#include "checker/checker/class_polynomials.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/trm_list.h"
#include "checker/repr/widening.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

namespace {

ClassRec& Rec(int32_t k) {
    return gClasses[static_cast<size_t>(k)];
}

cr::FuncTrmObj& Func(cr::TrmObj& t) {
    return static_cast<cr::FuncTrmObj&>(t);
}

// The class of the argument at position pos (from 1) of a collected term.
int32_t ArgClass(cr::TrmObj& t, int32_t pos) {
    cr::TrmObj* a = cr::TrmAt(Func(t).args.get(), pos);
    // 0 stands for a missing argument, so callers test for it before using the number as a class.
    return a == nullptr ? 0 : ClassNrOf(*a);
}

const ValRec& ClassValue(int32_t k) {
    // The reference points into the class record, so the value is fetched again after a union
    // instead of being kept.
    return Rec(CurrentClass(k)).value;
}

// The current class of a collected term.
int32_t MemberClass(const cr::TrmObj& t) {
    // A collected term keeps the number it was entered under even after its class has been merged,
    // so the number must be resolved.
    return CurrentClass(ClassNrOf(t));
}

// Argument lists equal by class at every position except pos (from 1).
bool EqualButAt(cr::TrmList a, cr::TrmList b, int32_t pos) {
    int32_t i = 1;
    while (a != nullptr && b != nullptr) {
        if (i != pos && !EqualTermsByClass(*a->term, *b->term))
            return false;
        a = a->next.get();
        b = b->next.get();
        ++i;
    }
    return a == nullptr && b == nullptr;
}

bool HasEmptyAdjective(int32_t k) {
    return HasRequiredAdjective(k, cb::rqEmpty);
}

void WriteEval(cb::Requirement req, const cb::RComplex& a, const cb::RComplex& r) {
    if (cb::gReqEvalWriter != nullptr)
        cb::WriteReqEval(*cb::gReqEvalWriter, req, a, r);
}

void CloseAggregates() {
    for (const auto& [nr, group] : gAggrTerms.Groups()) {
        // The first aggrBase arguments are not fields and are skipped. With aggrBase 1, equal
        // terms G(p, u, v) and G(q, s, t) unite u with s and v with t.
        const int32_t base = cr::AggrConstr(nr)->aggrBase;
        for (size_t i = 0; i < group.size(); ++i) {
            for (size_t j = i + 1; j < group.size(); ++j) {
                if (MemberClass(*group[i]) != MemberClass(*group[j]))
                    continue;
                // The fields of equal aggregates are equal.
                cr::TrmList a = cr::SkipCells(Func(*group[i]).args.get(), base);
                cr::TrmList b = cr::SkipCells(Func(*group[j]).args.get(), base);
                for (; a != nullptr && b != nullptr; a = a->next.get(), b = b->next.get()) {
                    const int32_t ca = ClassNrOf(*a->term);
                    const int32_t cb2 = ClassNrOf(*b->term);
                    if (ca > gClassCount || cb2 > gClassCount)
                        cb::InternalError(2999);
                    if (ca != cb2)
                        UnionClasses(ca, cb2);
                    if (gContradiction)
                        return;
                }
                // One later partner is enough: for members 1, 3 and 4 of one class, 1 is paired
                // with 3 and 3 with 4, which links 1 to 4.
                break;
            }
        }
    }
}

// Idempotence, involutiveness and projectivity of the functor of one group.
void ApplyFunctorProperties(int32_t nr, const std::vector<cr::TrmObj*>& group) {
    const cr::PropertiesRec& p = cr::Constr(cb::coFunctor, nr)->properties;
    const int32_t pos = p.arg1;
    for (size_t i = 0; i < group.size() && !gContradiction; ++i) {
        cr::TrmObj& z = *group[i];
        // f(x, x) = x. The test for 0 keeps two missing arguments from passing as equal ones.
        if (p.Has(cb::syIdempotence) && ArgClass(z, p.arg1) != 0 &&
            ArgClass(z, p.arg1) == ArgClass(z, p.arg2))
            UnionClasses(MemberClass(z), ArgClass(z, p.arg1));
        if (!p.Has(cb::syInvolutiveness) && !p.Has(cb::syProjectivity))
            continue;
        const int32_t a = ArgClass(z, pos);
        if (a == 0)
            continue;
        // Unions may grow or empty the class while it is walked: walk by index.
        for (size_t k = 0; k < Rec(CurrentClass(a)).terms.size() && !gContradiction; ++k) {
            // u is a term in the class of z's argument, so z is f applied to u when both have the
            // same functor and equal other arguments. If z = f(c4) and class 4 contains f(c2),
            // involutiveness unites z with class 2 and projectivity unites it with class 4.
            cr::TrmObj& u = *Rec(CurrentClass(a)).terms[k];
            if (u.kind != 'K' || Func(u).nr != nr ||
                !EqualButAt(Func(u).args.get(), Func(z).args.get(), pos))
                continue;
            // f(f(x)) = x, and f(f(x)) = f(x).
            if (p.Has(cb::syInvolutiveness))
                UnionClasses(MemberClass(z), ArgClass(u, pos));
            if (p.Has(cb::syProjectivity))
                UnionClasses(MemberClass(z), a);
        }
    }
}

// Whether the term has the arguments that the evaluation of its requirement reads: a functor
// term read from an article may carry fewer arguments than its constructor has.
bool HasEvaluatedArgs(cb::Requirement req, int32_t a, int32_t b) {
    const bool unary = req == cb::rqSucc || req == cb::rqRealNeg || req == cb::rqRealInv;
    return a != 0 && (unary || b != 0);
}

// The set functors with the empty set as an argument, and the successor of a natural number.
void EvaluateSetFunctors(cb::Requirement req, const std::vector<cr::TrmObj*>& group) {
    for (size_t i = 0; i < group.size() && !gContradiction; ++i) {
        cr::TrmObj& z = *group[i];
        const int32_t a = ArgClass(z, 1);
        const int32_t b = ArgClass(z, 2);
        if (!HasEvaluatedArgs(req, a, b))
            continue;
        switch (req) {
            case cb::rqSucc: {
                ValRec r;
                ValSucc(ClassValue(a), r);
                if (r.known) {
                    WriteEval(cb::rqSucc, ClassValue(a).value, r.value);
                    SetClassValue(MemberClass(z), r);
                }
                break;
            }
            case cb::rqUnion:
                if (HasEmptySetTerm(Rec(CurrentClass(a))))
                    UnionClasses(MemberClass(z), b);
                break;
            case cb::rqIntersection:
                if (HasEmptySetTerm(Rec(CurrentClass(a))))
                    UnionClasses(MemberClass(z), a);
                break;
            // An empty minuend and an empty subtrahend both give the first argument; the flag is
            // tested in between because the first union may already have failed.
            case cb::rqSubtraction:
                if (HasEmptySetTerm(Rec(CurrentClass(a))))
                    UnionClasses(MemberClass(z), a);
                if (!gContradiction && HasEmptySetTerm(Rec(CurrentClass(b))))
                    UnionClasses(MemberClass(z), a);
                break;
            case cb::rqSymmetricDifference:
                if (HasEmptySetTerm(Rec(CurrentClass(b))))
                    UnionClasses(MemberClass(z), a);
                break;
            default:
                return;
        }
    }
}

bool IsZero(const ValRec& v) {
    return v.known && cb::RComplexEq(v.value, cb::CZero);
}

bool IsOne(const ValRec& v) {
    return v.known && cb::RComplexEq(v.value, cb::COne);
}

void EvaluateArithmetic(cb::Requirement req, const std::vector<cr::TrmObj*>& group) {
    for (size_t i = 0; i < group.size() && !gContradiction; ++i) {
        cr::TrmObj& z = *group[i];
        const int32_t a = ArgClass(z, 1);
        const int32_t b = ArgClass(z, 2);
        if (!HasEvaluatedArgs(req, a, b))
            continue;
        ValRec r;
        // The binary cases first unite the term with an argument when one value alone decides the
        // result, such as 0 + b = b with b unknown, and then compute r from the two values.
        switch (req) {
            case cb::rqRealAdd:
                if (IsZero(ClassValue(a)))
                    UnionClasses(MemberClass(z), b);
                if (gContradiction)
                    return;
                ValAdd(ClassValue(a), ClassValue(b), r);
                break;
            case cb::rqRealMult:
                if (!ClassValue(a).known)
                    break;
                if (IsZero(ClassValue(a)))
                    UnionClasses(MemberClass(z), a);
                else if (IsOne(ClassValue(a)))
                    UnionClasses(MemberClass(z), b);
                if (gContradiction)
                    return;
                ValMul(ClassValue(a), ClassValue(b), r);
                break;
            case cb::rqRealNeg:
                ValNeg(ClassValue(a), r);
                break;
            case cb::rqRealInv:
                ValInv(ClassValue(a), r);
                break;
            case cb::rqRealDiff: {
                if (IsZero(ClassValue(b)))
                    UnionClasses(MemberClass(z), a);
                if (gContradiction)
                    return;
                ValRec minusB;
                // a - b is computed as a + (-b): 7 - 3 gives 7 + (-3) = 4.
                ValNeg(ClassValue(b), minusB);
                if (minusB.known)
                    ValAdd(ClassValue(a), minusB, r);
                break;
            }
            case cb::rqRealDiv: {
                if (IsZero(ClassValue(a)))
                    UnionClasses(MemberClass(z), a);
                if (gContradiction)
                    return;
                ValRec inv;
                // a / b is computed as a times the inverse of b: 6 / 4 gives 6 * 1/4 = 3/2. For b
                // = 0 there is no inverse, so no value is set here, while 0 / b has been united
                // with a above whatever b is.
                ValInv(ClassValue(b), inv);
                if (inv.known) {
                    if (IsOne(inv))
                        UnionClasses(MemberClass(z), a);
                    if (gContradiction)
                        return;
                    ValMul(ClassValue(a), inv, r);
                }
                break;
            }
            default:
                return;
        }
        if (r.known)
            SetClassValue(MemberClass(z), r);
    }
}

void EvaluateFunctors(bool full) {
    for (const auto& [nr, group] : gFuncTerms.Groups()) {
        ApplyFunctorProperties(nr, group);
        if (gContradiction)
            return;
        const cb::Requirement req = cb::ConstrReqTable[nr];
        EvaluateSetFunctors(req, group);
        if (gContradiction)
            return;
        // Without full, the arithmetic functors are left alone, while the set functors and the
        // successor are still evaluated.
        if (full) {
            EvaluateArithmetic(req, group);
            if (gContradiction)
                return;
        }
    }
}

void CloseAll(char kind, const ConCollection& coll) {
    for (const auto& [nr, group] : coll.Groups()) {
        CloseCongruence(kind, group);
        if (gContradiction)
            return;
    }
}

}  // namespace

void UnionClasses(int32_t a, int32_t b) {
    a = CurrentClass(a);
    b = CurrentClass(b);
    if (a == b)
        return;
    // The smaller number survives, so UnionClasses(7, 3) moves class 7 into class 3.
    const int32_t s = a < b ? a : b;
    const int32_t d = a < b ? b : a;
    ClassRec& S = Rec(s);
    ClassRec& D = Rec(d);
    gClassesChanged = true;
    if (D.value.known) {
        if (!S.value.known) {
            S.value = D.value;
        } else if (!cb::RComplexEq(S.value.value, D.value.value)) {
            // Returns before the members move, so both classes stay alive here and only the flag
            // tells of the clash.
            gContradiction = true;
            return;
        }
    }
    // Members keep the number of the class they were entered under, which leads to the class terms
    // of classes merged into D earlier. If class 5 had joined 3 and now 3 joins 1, a member
    // entered under 5 makes the class term of 5 point to 1. The comparisons by class read these
    // links without resolving them.
    for (cr::TrmObj* u : D.terms)
        SetClassNr(*Rec(ClassNrOf(*u)).classTerm, s);
    // Set separately, since D may have no member that was entered under D itself.
    SetClassNr(*D.classTerm, s);
    S.terms.insert(S.terms.end(), D.terms.begin(), D.terms.end());
    D.terms.clear();
    D.alive = false;
    // The joint collection is built from copies, so S and D stay intact until it is complete. An
    // inconsistent mark on D is carried over explicitly.
    auto merged = std::make_unique<cr::MAttrCollection>(S.adjectives->count, 4);
    for (int32_t i = 0; i < S.adjectives->count; ++i)
        merged->Insert(cr::CopyAttr(*S.adjectives->AttrAt(i)));
    for (int32_t i = 0; i < D.adjectives->count; ++i)
        merged->Insert(cr::CopyAttr(*D.adjectives->AttrAt(i)));
    if (!D.adjectives->consistent)
        merged->MarkInconsistent();
    S.adjectives = std::move(merged);
    D.adjectives = std::make_unique<cr::MAttrCollection>(0, 4);
    if (!S.adjectives->consistent)
        gContradiction = true;
    std::vector<cr::OwnedTyp> types = std::move(D.types);
    D.types.clear();
    for (auto& t : types)
        AddTypeToClass(std::move(t), s);
    std::vector<std::unique_ptr<cb::PolynomialObj>> polys = std::move(D.polynomials);
    D.polynomials.clear();
    for (auto& p : polys)
        InsertPolynomial(S, std::move(p));
    if (S.polynomials.size() != 2)
        return;
    // Two equations of one class: when one of them is a bare variable, that variable is
    // eliminated everywhere else in favour of the other equation.
    const int32_t k = S.polynomials[0]->AsVariable();
    const int32_t m = S.polynomials[1]->AsVariable();
    NotedClasses noted;
    // Given {x2, x5}, x2 is kept and x5 := x2 is substituted elsewhere; given {x2, x4 + 1}, x4 + 1
    // is kept and x2 is replaced by it. If both are bare with k > m, the second branch applies and
    // the smaller variable is kept again.
    if (k > 0 && m > 0 && k < m) {
        S.polynomials.pop_back();
        SubstituteClassVariable(m, *S.polynomials[0], noted);
    } else if (k > 0) {
        S.polynomials.erase(S.polynomials.begin());
        SubstituteClassVariable(k, *S.polynomials[0], noted);
    } else if (m > 0) {
        S.polynomials.pop_back();
        SubstituteClassVariable(m, *S.polynomials[0], noted);
    }
    PropagateSolvedClasses(noted);
}

void AddClassPair(cb::IntRel& rel, int32_t a, int32_t b) {
    if (a == b)
        return;
    // The smaller number comes first, so (5, 2) and (2, 5) are entered as the same pair.
    rel.InsertPair(a < b ? a : b, a < b ? b : a);
}

void SetClassValue(int32_t c, const ValRec& v) {
    if (!Rec(CurrentClass(c)).value.known) {
        for (int32_t k = 1; k <= gClassCount; ++k) {
            const ClassRec& r = Rec(k);
            // Two classes with one value are equal: if class 2 has the value 4 and class 6 is
            // given 4, 6 is merged into 2. The flag of v is not tested, so callers must pass a
            // known value.
            if (r.alive && r.value.known && cb::RComplexEq(r.value.value, v.value)) {
                UnionClasses(c, k);
                if (gContradiction)
                    return;
                break;
            }
        }
        gClassesChanged = true;
        ClassRec& r = Rec(CurrentClass(c));
        r.value.known = true;
        r.value.value = v.value;
    } else if (!cb::RComplexEq(Rec(CurrentClass(c)).value.value, v.value)) {
        gContradiction = true;
    }
}

namespace {

/// r = op(a, b) when both values are known; unknown otherwise.
void ValBinary(const ValRec& a,
               const ValRec& b,
               ValRec& r,
               void (*op)(const cb::RComplex&, const cb::RComplex&, cb::RComplex&)) {
    // r is cleared before a and b are read, so it must be a different record from both.
    r.known = false;
    if (!a.known || !b.known)
        return;
    op(a.value, b.value, r.value);
    r.known = true;
}

}  // namespace

void ValAdd(const ValRec& a, const ValRec& b, ValRec& r) {
    ValBinary(a, b, r, cb::RComplexAdd);
}

void ValSucc(const ValRec& a, ValRec& r) {
    r.known = false;
    if (!a.known || !cb::IsIntegerRComplex(a.value))
        return;
    ValRec one;
    one.known = true;
    one.value = cb::COne;
    ValAdd(a, one, r);
}

void ValNeg(const ValRec& a, ValRec& r) {
    r.known = false;
    if (!a.known)
        return;
    cb::RComplexNeg(a.value, r.value);
    r.known = true;
}

void ValMul(const ValRec& a, const ValRec& b, ValRec& r) {
    ValBinary(a, b, r, cb::RComplexMul);
}

void ValInv(const ValRec& a, ValRec& r) {
    r.known = false;
    // Zero has no inverse, so r stays unknown and RComplexInv is not called with it.
    if (!a.known || cb::RComplexEq(a.value, cb::CZero))
        return;
    cb::RComplexInv(a.value, r.value);
    r.known = true;
}

bool HasRequiredAdjective(int32_t c, cb::Requirement req) {
    const int32_t attr = cb::ReqValue[req];
    // An attribute number of 0 or less counts as not having the adjective.
    if (attr <= 0)
        return false;
    const cr::AttrObj* a = Rec(CurrentClass(c)).adjectives->FindAttr(attr, nullptr);
    return a != nullptr && a->value == 1;
}

bool HasEmptySetTerm(const ClassRec& r) {
    const int32_t empty = cb::ReqValue[cb::rqEmptySet];
    if (empty <= 0)
        return false;
    for (const cr::TrmObj* t : r.terms) {
        if (t->kind == 'K' && static_cast<const cr::FuncTrmObj*>(t)->nr == empty)
            return true;
    }
    return false;
}

void CloseCongruence(char kind, const std::vector<cr::TrmObj*>& group) {
    for (size_t i = 0; i < group.size(); ++i) {
        for (size_t j = i + 1; j < group.size(); ++j) {
            cr::TrmObj& a = *group[i];
            cr::TrmObj& b = *group[j];
            // These are the numbers at entry, so two terms whose classes were merged later still
            // pass; UnionClasses then returns at once for them.
            if (ClassNrOf(a) == ClassNrOf(b))
                continue;
            bool equal = false;
            // Constructor numbers are not compared, so a group must hold terms that belong
            // together by number; Fraenkel terms come as one list and are compared by their parts.
            switch (kind) {
                case 'F':
                case 'H':
                    equal = EqualTermListByClass(Func(a).args.get(), Func(b).args.get());
                    break;
                case 'G': {
                    const int32_t base = cr::AggrConstr(Func(a).nr)->aggrBase;
                    equal = EqualTermListByClass(cr::SkipCells(Func(a).args.get(), base),
                                                 cr::SkipCells(Func(b).args.get(), base));
                    break;
                }
                case 'K':
                    equal = EqualTermListByClass(
                        cr::AdjustTrmOfKind('K', Func(a).nr, Func(a).args.get()),
                        cr::AdjustTrmOfKind('K', Func(b).nr, Func(b).args.get()));
                    break;
                case cr::kTrmFraenkel:
                    equal = EqualFraenkelParts(a, b);
                    break;
                // Only the last argument decides; the ones before it may differ.
                case 'U': {
                    const cr::TrmObj* la = cr::LastTrm(Func(a).args.get());
                    const cr::TrmObj* lb = cr::LastTrm(Func(b).args.get());
                    equal = la != nullptr && lb != nullptr && EqualTermsByClass(*la, *lb);
                    break;
                }
                default:
                    break;
            }
            if (equal)
                UnionClasses(ClassNrOf(a), ClassNrOf(b));
            if (gContradiction)
                return;
        }
    }
}

void EvaluateAndClose(bool full) {
    while (true) {
        CloseAggregates();
        if (gContradiction)
            return;
        EvaluateFunctors(full);
        // gClassesChanged is false after the inner loop, so here it tells whether the aggregates
        // or the evaluation changed anything. In the first round it also holds what the caller
        // left: if it is false and nothing gets evaluated, congruence is not run.
        if (gContradiction || !gClassesChanged)
            return;
        // A union can make arguments of another kind of term equal, so a change in one collection
        // sends the loop through the whole set again. When it settles, the outer loop evaluates
        // once more, as merged classes may have brought a functor its missing values.
        do {
            gClassesChanged = false;
            CloseAll('K', gFuncTerms);
            if (gContradiction)
                return;
            CloseAll('F', gSchemeFuncTerms);
            CloseAll('H', gPrivFuncTerms);
            if (gContradiction)
                return;
            CloseAll('G', gAggrTerms);
            if (gContradiction)
                return;
            CloseAll('U', gSelectorTerms);
            if (gContradiction)
                return;
            CloseCongruence(cr::kTrmFraenkel, gFraenkelTerms);
            if (gContradiction)
                return;
        } while (gClassesChanged);
    }
}

void ApplyAbstractness() {
    cb::IntRel pairs;
    for (int32_t c = 1; c <= gClassCount; ++c) {
        if (!Rec(c).alive)
            continue;
        int32_t structNr = 0;
        const cr::MAttrCollection& adj = *Rec(c).adjectives;
        for (int32_t i = 0; i < adj.count; ++i) {
            const cr::AttrObj& a = *adj.AttrAt(i);
            if (a.value != 1 ||
                !cr::Constr(cb::coAttribute, a.nr)->properties.Has(cb::syAbstractness))
                continue;
            const int32_t s = cr::ConstrTyp(cb::coAttribute, a.nr)->type->nr;
            if (structNr != 0 && structNr != s) {
                gContradiction = true;
                return;
            }
            structNr = s;
        }
        if (structNr == 0)
            continue;
        // An abstract structure is the aggregate of its fields.
        for (size_t i = 0; i < Rec(c).types.size(); ++i) {
            const cr::TypObj& t = *Rec(c).types[i];
            if (t.kind != 'G' || t.nr != structNr)
                continue;
            const cr::OwnedTyp copy = cr::CopyTyp(t);
            cr::OwnedTrm aggr = cr::AggrTrmOfSelectors(structNr, *Rec(c).classTerm, *copy);
            if (aggr == nullptr || aggr->kind == cr::kTrmInCor)
                continue;
            CollectTerm(aggr);
            if (ClassNrOf(*aggr) != 0 && CurrentClass(ClassNrOf(*aggr)) != CurrentClass(c))
                AddClassPair(pairs, CurrentClass(c), CurrentClass(ClassNrOf(*aggr)));
        }
    }
    // United only after the walk, so that these unions do not disturb it. Numbers that have become
    // stale through an earlier pair are resolved by UnionClasses.
    for (int32_t i = 0; i < pairs.count && !gContradiction; ++i)
        UnionClasses(pairs.items[i].x, pairs.items[i].y);
}

void EqualEmptyClasses(cb::IntRel& rel) {
    const int32_t emptySet = cb::ReqValue[cb::rqEmptySet];
    // Both the adjective and the empty-set functor are needed. The pairs found go into rel instead
    // of being united here.
    if (cb::ReqValue[cb::rqEmpty] <= 0 || emptySet <= 0)
        return;
    for (int32_t c = 1; c <= gClassCount; ++c) {
        if (!Rec(c).alive || !HasEmptyAdjective(c))
            continue;
        cr::OwnedTrm t = cr::NewFuncTrm(emptySet, nullptr);
        CollectTerm(t);
        if (ClassNrOf(*t) != 0)
            AddClassPair(rel, CurrentClass(c), CurrentClass(ClassNrOf(*t)));
    }
}

void PropagateEmptiness(int32_t a, int32_t b) {
    // Meant for unequal terms: two empty sets would be equal, so with a empty, b gets the negated
    // adjective. If b is positively empty too, its collection turns inconsistent and the
    // contradiction is set.
    if (!HasEmptyAdjective(a))
        return;
    cr::MAttrCollection& adj = *Rec(CurrentClass(b)).adjectives;
    adj.InsertAttr(cb::ReqValue[cb::rqEmpty], 0, nullptr);
    if (!adj.consistent)
        gContradiction = true;
}

void AddInequality(cr::TrmObj* t1, cr::TrmObj* t2) {
    const int32_t eq = cb::ReqValue[cb::rqEqualsTo];
    for (const auto& f : gNegativeAtoms) {
        if (f->kind != 'R')
            continue;
        int32_t nr = 0;
        cr::TrmList args = nullptr;
        cr::AdjustPredFrm(static_cast<const cr::PredFrmObj&>(*f), nr, args);
        if (nr != eq || args == nullptr || args->next == nullptr)
            continue;
        const cr::TrmObj* x = args->term.get();
        const cr::TrmObj* y = args->next->term.get();
        if ((x == t1 && y == t2) || (x == t2 && y == t1))
            return;
    }
    // The formula takes ownership of t1 and t2, so they must be class terms, which the term
    // disposers keep alive; another kind of term would be freed with it.
    gNegativeAtoms.push_back(cr::NewEqFrm(cr::OwnedTrm(t1), cr::OwnedTrm(t2)));
    PropagateEmptiness(ClassNrOf(*t1), ClassNrOf(*t2));
    PropagateEmptiness(ClassNrOf(*t2), ClassNrOf(*t1));
}

bool DifferInOneArgument(cr::TrmList l1, cr::TrmList l2, cr::TrmObj*& x, cr::TrmObj*& y) {
    // (3, 5, 8) against (3, 6, 8) gives the terms of classes 5 and 6. Lists without a difference
    // end in the internal error below, so the caller must rule them out.
    bool found = false;
    for (; l1 != nullptr && l2 != nullptr; l1 = l1->next.get(), l2 = l2->next.get()) {
        if (ClassNrOf(*l1->term) == ClassNrOf(*l2->term))
            continue;
        // A second difference ends the search; x and y then still hold the first one, so they mean
        // something only when the result is true.
        if (found)
            return false;
        found = true;
        x = l1->term.get();
        y = l2->term.get();
    }
    if (!found)
        cb::InternalError(2577);
    return true;
}

}  // namespace checker::checker
