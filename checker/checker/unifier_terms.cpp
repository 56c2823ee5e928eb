// The unification of pattern terms, types, adjectives and formulas with those of the disjunct:
// each gives the set of substitutions under which the two are equal by class. Also the class of
// a term outside the tables and the copy of a premise prepared for the unifier.
#include <utility>

#include "checker/base/errors.h"
#include "checker/base/scoped_value.h"
#include "checker/checker/class_export.h"
#include "checker/checker/equality_classes.h"
#include "checker/checker/unifier.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"
#include "checker/repr/trm_list.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

namespace {

// Two families of functions walk the same trees. The Unify functions build substitution sets: a
// product joins parts that must hold together, such as arguments, and a union joins alternatives,
// such as the terms of one class. The Match functions only answer yes or no; together with
// ClassNrAt they find the class of a term from the classes of its parts. Both depend on the class
// tables being filled and on gBoundVarDepth, the count of binders passed, which each walk must put
// back before it returns. The rest copies premises for the unifier and rewrites terms in place by
// their class terms.
constexpr int kRadixKindError = 2029;
constexpr int kTermClassKindError = 2033;
constexpr int kFormulaKindError = 2034;
constexpr int kTermKindError = 2035;
constexpr int kCopyKindError = 2043;
constexpr int kFraenkelAssertion = 2599;
constexpr int kReplaceKindError = 2096;

const cr::FuncTrmObj& Func(const cr::TrmObj& t) {
    return static_cast<const cr::FuncTrmObj&>(t);
}

const cr::PredFrmObj& Pred(const cr::FrmObj& f) {
    return static_cast<const cr::PredFrmObj&>(f);
}

const cr::FraenkelTrmObj& Fraenkel(const cr::TrmObj& t) {
    return static_cast<const cr::FraenkelTrmObj&>(t);
}

// Classes are numbered from 1 to this value, so loops over them include the upper bound and 0 is
// free to mean no class.
int32_t ClassCount() {
    return gClassTermCount;
}

/// The collected terms of a kind in class k; empty outside the tables.
const std::vector<cr::OwnedTrm>& ClassTerms(char kind, int32_t k) {
    // The result is a reference, so the empty vector has to outlive the call.
    static const std::vector<cr::OwnedTrm> kNone;
    const ClassTermTable* table = ClassTableOf(kind);
    // Class 0 is a normal input: callers pass the result of TermClassNr straight in, and a term
    // without a class then gives a loop over nothing.
    if (table == nullptr || k <= 0 || static_cast<size_t>(k) >= table->size())
        return kNone;
    return (*table)[static_cast<size_t>(k)];
}

/// Whether every argument of the list is the class term of the class in classes, in order.
bool ArgsAreClasses(cr::TrmList args, const std::vector<int32_t>& classes) {
    size_t i = 0;
    for (cr::TrmList c = args; c != nullptr; c = c->next.get(), ++i) {
        if (i >= classes.size() || c->term->kind != 'E' || cr::VarNrOf(*c->term) != classes[i])
            return false;
    }
    // Rejects an argument list that is too short. With classes {3, 5} and the single argument E3
    // the loop ends at i = 1, and 1 is not 2. A list that is too long already fails the bound
    // check inside the loop.
    return i == classes.size();
}

// The Match family compares a term l that stands under `offset` binders of the formula being
// unified with a term r of the class tables, which stands under none. Inside the comparison,
// `entered` counts the binders of Fraenkel terms and universal formulas passed so far. A bound
// variable of l at a level up to offset is bound outside l: l then depends on it and equals no
// term of the tables; any other level is compared after taking offset off.
int32_t ClassNrAt(const cr::TrmObj& t, int32_t depth);
bool MatchAt(const cr::TrmObj& l, const cr::TrmObj& r, int32_t offset, int32_t entered);

bool MatchListAt(cr::TrmList l, cr::TrmList r, int32_t offset, int32_t entered) {
    for (; l != nullptr && r != nullptr; l = l->next.get(), r = r->next.get()) {
        if (!MatchAt(*l->term, *r->term, offset, entered))
            return false;
    }
    // The loop stops at the end of the shorter list; only when both ended together were the
    // lengths equal.
    return l == nullptr && r == nullptr;
}

/// Whether the adjusted numbers of a and b agree and their adjusted argument lists match.
template <class Obj, class Adjust>
bool MatchAdjustedAt(const Obj& a, const Obj& b, Adjust adjust, int32_t offset, int32_t entered) {
    int32_t na = 0;
    int32_t nb = 0;
    cr::TrmList la = nullptr;
    cr::TrmList lb = nullptr;
    // The number and the list must come from the same adjust call: an adjusted number with the
    // list as written could pair arguments of different positions. The lists still belong to a and
    // b.
    adjust(a, na, la);
    adjust(b, nb, lb);
    return na == nb && MatchListAt(la, lb, offset, entered);
}

bool MatchTypAt(const cr::TypObj& a, const cr::TypObj& b, int32_t offset, int32_t entered) {
    if (a.kind != b.kind)
        return false;
    // Only M and G types have their arguments compared; for the other kinds an equal number is
    // enough.
    if (a.kind != 'M' && a.kind != 'G')
        return a.nr == b.nr;
    return MatchAdjustedAt(a, b, cr::AdjustTyp, offset, entered);
}

bool MatchFrmAt(const cr::FrmObj& f, const cr::FrmObj& g, int32_t offset, int32_t entered) {
    if (f.kind != g.kind)
        return false;
    switch (f.kind) {
        case cr::kFrmVerum:
            return true;
        case cr::kFrmConj: {
            const auto& a = static_cast<const cr::ConjFrmObj&>(f);
            const auto& b = static_cast<const cr::ConjFrmObj&>(g);
            // Conjuncts are compared position by position, so the same conjuncts in another order
            // do not match.
            if (a.Count() != b.Count())
                return false;
            for (int32_t i = 0; i < a.Count(); ++i) {
                if (!MatchFrmAt(*a.At(i), *b.At(i), offset, entered))
                    return false;
            }
            return true;
        }
        case 'R':
        case 'V':
        case 'P':
        case 'S':
            return Pred(f).nr == Pred(g).nr &&
                   MatchListAt(Pred(f).args.get(), Pred(g).args.get(), offset, entered);
        case cr::kFrmQual: {
            const auto& a = static_cast<const cr::QualFrmObj&>(f);
            const auto& b = static_cast<const cr::QualFrmObj&>(g);
            return MatchAt(*a.term, *b.term, offset, entered) &&
                   MatchTypAt(*a.type, *b.type, offset, entered);
        }
        case cr::kFrmUniv: {
            const auto& a = static_cast<const cr::UnivFrmObj&>(f);
            const auto& b = static_cast<const cr::UnivFrmObj&>(g);
            // The type of the quantified variable stands outside that variable's scope, so it is
            // compared at entered and only the scope at entered + 1.
            return MatchTypAt(*a.type, *b.type, offset, entered) &&
                   MatchFrmAt(*a.scope, *b.scope, offset, entered + 1);
        }
        case cr::kFrmNeg:
            return MatchFrmAt(*static_cast<const cr::NegFrmObj&>(f).arg,
                              *static_cast<const cr::NegFrmObj&>(g).arg,
                              offset,
                              entered);
        default:
            return false;
    }
}

bool MatchAt(const cr::TrmObj& l, const cr::TrmObj& r, int32_t offset, int32_t entered) {
    if (r.kind == 'E') {
        // The class term on the right stands for its whole class, so l need not look like it; it
        // only has to lie in that class. The lookup gets all binders above l, outer and entered.
        // The test k > 0 keeps a term without a class from matching.
        const int32_t k = ClassNrAt(l, offset + entered);
        return k > 0 && k == cr::VarNrOf(r);
    }
    if (l.kind != r.kind)
        return false;
    switch (l.kind) {
        case 'B':
            // With offset 2, variable 3 of l matches variable 1 of r, since 3 - 2 = 1. Variable 2
            // of l is bound outside l and fails the first test.
            return cr::VarNrOf(l) > offset && cr::VarNrOf(l) - offset == cr::VarNrOf(r);
        case 'D':
        case 'N':
        case 'C':
        case 'A':
        case 'X':
            return cr::VarNrOf(l) == cr::VarNrOf(r);
        case 'K':
            return MatchAdjustedAt(Func(l), Func(r), cr::AdjustFuncTrm, offset, entered);
        case 'F':
        case 'G':
        case 'H':
        case 'U':
            return Func(l).nr == Func(r).nr &&
                   MatchListAt(Func(l).args.get(), Func(r).args.get(), offset, entered);
        case cr::kTrmFraenkel: {
            const cr::FraenkelTrmObj& a = Fraenkel(l);
            const cr::FraenkelTrmObj& b = Fraenkel(r);
            if (a.types.count != b.types.count)
                return false;
            for (int32_t i = 0; i < a.types.count; ++i) {
                // Type i can depend only on the i variables before it. For three types the levels
                // are entered, entered + 1 and entered + 2, and the sample and the formula are
                // compared at entered + 3.
                if (!MatchTypAt(*a.TypAt(i), *b.TypAt(i), offset, entered + i))
                    return false;
            }
            const int32_t inside = entered + a.types.count;
            return MatchAt(*a.sample, *b.sample, offset, inside) &&
                   MatchFrmAt(*a.formula, *b.formula, offset, inside);
        }
        default:
            return false;
    }
}

/// UnifyTermLists of the adjusted argument lists when the adjusted numbers agree, else empty.
template <class Obj, class Adjust>
InstCollection UnifyAdjusted(const Obj& a, const Obj& b, Adjust adjust) {
    int32_t na = 0;
    int32_t nb = 0;
    cr::TrmList la = nullptr;
    cr::TrmList lb = nullptr;
    adjust(a, na, la);
    adjust(b, nb, lb);
    if (na != nb)
        return InstCollection::InitEmpty();
    return UnifyTermLists(la, lb);
}

}  // namespace

bool MatchTermListToClass(cr::TrmList l, cr::TrmList r) {
    // The binders open at the call all lie outside the list, so they form the offset, and none has
    // been entered yet.
    return MatchListAt(l, r, gBoundVarDepth, 0);
}

bool MatchTermToClass(const cr::TrmObj& l, const cr::TrmObj& r) {
    return MatchAt(l, r, gBoundVarDepth, 0);
}

namespace {

// Works from the inside out: a functor term is reduced to its number and the classes of its
// arguments, and a collected term with the same number and classes gives the answer. The first
// class that fits is returned, and 0 means none. The depth counts the binders above t and matters
// only once a Fraenkel term is compared.
int32_t ClassNrAt(const cr::TrmObj& t, int32_t depth) {
    switch (t.kind) {
        case 'D': {
            const auto found = gConstClasses.find(cr::VarNrOf(t));
            return found == gConstClasses.end() ? 0 : found->second;
        }
        case 'E':
            return cr::VarNrOf(t);
        case 'A':
        case 'B':
        // A free variable of a pattern (in an adjective's arguments matched against a class)
        // stands for no class.
        case 'X':
            return 0;
        case 'N':
            // A numeral is found by value and not by a stored term: the class must have a known
            // value equal to the number.
            for (int32_t k = 1; k <= ClassCount(); ++k) {
                const ValRec& v = gClassValues[static_cast<size_t>(k)];
                if (v.known && cb::IsIntRComplex(v.value, cr::VarNrOf(t)))
                    return k;
            }
            return 0;
        case 'F':
        case 'G':
        case 'H':
        case 'K':
        case 'U': {
            std::vector<int32_t> classes;
            cr::TrmList args = Func(t).args.get();
            int32_t nr = Func(t).nr;
            // K terms are compared by adjusted number and list. The collected terms below are
            // adjusted in the same way, or the two sides could not be compared.
            if (t.kind == 'K')
                cr::AdjustFuncTrm(Func(t), nr, args);
            for (cr::TrmList c = args; c != nullptr; c = c->next.get()) {
                const int32_t k = ClassNrAt(*c->term, depth);
                // One argument without a class settles the matter, because ArgsAreClasses accepts
                // class terms only.
                if (k == 0)
                    return 0;
                classes.push_back(k);
            }
            for (int32_t k = 1; k <= ClassCount(); ++k) {
                for (const cr::OwnedTrm& m : ClassTerms(t.kind, k)) {
                    int32_t mnr = Func(*m).nr;
                    cr::TrmList margs = Func(*m).args.get();
                    if (t.kind == 'K')
                        cr::AdjustFuncTrm(Func(*m), mnr, margs);
                    // For a term with arguments in classes 2 and 4, classes is {2, 4}; a collected
                    // term of class 7 with the same number and the arguments E2 and E4 gives 7.
                    if (mnr == nr && ArgsAreClasses(margs, classes))
                        return k;
                }
            }
            return 0;
        }
        case cr::kTrmFraenkel:
            for (int32_t k = 1; k <= ClassCount(); ++k) {
                for (const cr::OwnedTrm& m : ClassTerms(t.kind, k)) {
                    // The count of entered binders restarts at 0 here, because depth already
                    // includes the binders passed on the way to t.
                    if (MatchAt(t, *m, depth, 0))
                        return k;
                }
            }
            return 0;
        default:
            cb::InternalError(kTermClassKindError);
    }
}

}  // namespace

int32_t TermClassNr(const cr::TrmObj& t) {
    // The answer depends on gBoundVarDepth, so a caller that walks under a binder must have
    // counted it first. Two results may be compared only after a test for 0, as two terms without
    // a class would otherwise seem equal.
    return ClassNrAt(t, gBoundVarDepth);
}

InstCollection UnifyTermLists(cr::TrmList l1, cr::TrmList l2) {
    if (l1 == nullptr && l2 == nullptr)
        return InstCollection::InitTop();
    // The loop below tests only l1 for its end, so equal lengths are what keeps l2 from running
    // out.
    if (cr::TrmListLength(l1) != cr::TrmListLength(l2))
        return InstCollection::InitEmpty();
    InstCollection r = InstCollection::InitTop();
    // Each pair of arguments narrows the set. Top is the neutral start of the product, and once
    // the set is empty no later pair can fill it again.
    for (; l1 != nullptr && !r.IsEmpty(); l1 = l1->next.get(), l2 = l2->next.get())
        r.ProductWith(UnifyTerms(*l1->term, *l2->term));
    return r;
}

InstCollection UnifyFunctor(const cr::TrmObj& s, const cr::TrmObj& q) {
    if (q.kind != 'K')
        return InstCollection::InitEmpty();
    // With equal numbers the lists are compared as written, and an empty result is final; the
    // adjusted form is tried only when the numbers differ.
    if (Func(s).nr == Func(q).nr)
        return UnifyTermLists(Func(s).args.get(), Func(q).args.get());
    return UnifyAdjusted(Func(s), Func(q), cr::AdjustFuncTrm);
}

InstCollection UnifyFraenkel(const cr::TrmObj& s, const cr::TrmObj& q) {
    // UnifyTerms keeps this rule: it calls here with q after testing its kind, or with terms from
    // the Fraenkel table.
    cb::InternalAssert(kFraenkelAssertion, q.kind == cr::kTrmFraenkel);
    const cr::FraenkelTrmObj& a = Fraenkel(s);
    const cr::FraenkelTrmObj& b = Fraenkel(q);
    if (a.types.count != b.types.count)
        return InstCollection::InitEmpty();
    const int32_t depth = gBoundVarDepth;
    InstCollection r = InstCollection::InitTop();
    for (int32_t i = 0; i < a.types.count && !r.IsEmpty(); ++i) {
        ++gBoundVarDepth;
        r.ProductWith(UnifyTypes(*a.TypAt(i), *b.TypAt(i)));
    }
    if (!r.IsEmpty())
        r.ProductWith(UnifyTerms(*a.sample, *b.sample));
    if (!r.IsEmpty())
        r.ProductWith(UnifyFormulas(*a.formula, *b.formula));
    // The saved value is assigned back because the loop can stop early. With three types and an
    // empty set after the first, the depth has grown by 1, and taking off 3 would leave it wrong.
    gBoundVarDepth = depth;
    return r;
}

InstCollection UnifyTerms(const cr::TrmObj& s, const cr::TrmObj& q) {
    switch (s.kind) {
        case 'B':
            // The offset is 0 or the number of binders above the Fraenkel term being matched with
            // a class. With offset 2, variable 3 of the pattern meets variable 1 of the table's
            // term.
            if (q.kind == 'B' && cr::VarNrOf(s) - gBoundVarOffset == cr::VarNrOf(q))
                return InstCollection::InitTop();
            return InstCollection::InitEmpty();
        case 'C':
        case 'D':
        case 'N': {
            // A term without a class equals nothing: two classless terms are not known equal.
            const int32_t k = TermClassNr(s);
            if (k > 0 && k == TermClassNr(q))
                return InstCollection::InitTop();
            return InstCollection::InitEmpty();
        }
        case 'E':
            // The class number in a class term starts at 1, so a q without a class, which gives 0,
            // fails here too.
            if (TermClassNr(q) == cr::VarNrOf(s))
                return InstCollection::InitTop();
            return InstCollection::InitEmpty();
        case 'F':
        case 'G':
        case 'H':
        case 'U': {
            InstCollection r;
            // q itself is tried first, as it may have no class and then appears in no table. The
            // terms of its class are added as alternatives, so one pattern can gain substitutions
            // from several equal terms.
            if (q.kind == s.kind && Func(q).nr == Func(s).nr)
                r = UnifyTermLists(Func(s).args.get(), Func(q).args.get());
            for (const cr::OwnedTrm& t : ClassTerms(s.kind, TermClassNr(q))) {
                if (Func(*t).nr == Func(s).nr)
                    r.UnionWith(UnifyTermLists(Func(s).args.get(), Func(*t).args.get()));
            }
            return r;
        }
        case 'K': {
            InstCollection r = UnifyFunctor(s, q);
            // As for the other functors, but UnifyFunctor also lets different numbers agree after
            // adjusting, so the number is not tested here.
            for (const cr::OwnedTrm& t : ClassTerms('K', TermClassNr(q)))
                r.UnionWith(UnifyFunctor(s, *t));
            return r;
        }
        case 'X': {
            const int32_t k = TermClassNr(q);
            // A free variable can be bound only to a class, so a q without one offers nothing to
            // bind.
            if (k > 0)
                return InstancesOfVarInClass(k, cr::VarNrOf(s));
            return InstCollection::InitEmpty();
        }
        case cr::kTrmFraenkel: {
            InstCollection r;
            if (q.kind == cr::kTrmFraenkel)
                r = UnifyFraenkel(s, q);
            const int32_t offset = gBoundVarOffset;
            for (const cr::OwnedTrm& t : ClassTerms(cr::kTrmFraenkel, TermClassNr(q))) {
                // Terms in the tables stand under no binder, so their own variables start at 1,
                // while those of the pattern start after the current depth. At depth 2 the
                // pattern's first own variable is 3 and the table's is 1, and the offset 2 makes
                // them meet. The caller's offset returns after each term, since it applies to the
                // rest of the outer comparison.
                gBoundVarOffset = gBoundVarDepth;
                r.UnionWith(UnifyFraenkel(s, *t));
                gBoundVarOffset = offset;
            }
            return r;
        }
        default:
            cb::InternalError(kTermKindError);
    }
}

InstCollection UnifyAttr(const cr::AttrObj& a, const cr::AttrObj& b) {
    // An adjective and its negation share a number and differ only in value, so the value has to
    // be tested apart from the number.
    if (a.value != b.value)
        return InstCollection::InitEmpty();
    return UnifyAdjusted(a, b, cr::AdjustAttr);
}

// The counterpart of UnifyAttr: it gives the substitutions under which a and b are the same
// adjective with different values, that is, under which they clash.
InstCollection UnifyAttrOpposite(const cr::AttrObj& a, const cr::AttrObj& b) {
    if (a.value == b.value)
        return InstCollection::InitEmpty();
    return UnifyAdjusted(a, b, cr::AdjustAttr);
}

InstCollection UnifyAttrsIncluded(const cr::MAttrCollection* a,
                                  const cr::MAttrCollection* b,
                                  bool patternFirst) {
    InstCollection r = InstCollection::InitTop();
    // With nothing to be met, every substitution will do, even when b is null.
    if (a == nullptr || a->count == 0)
        return r;
    const int32_t bCount = b == nullptr ? 0 : b->count;
    // j only moves forward, so both collections must be ordered by original adjective number.
    int32_t j = 0;
    for (int32_t i = 0; i < a->count; ++i) {
        const cr::AttrObj& x = *a->AttrAt(i);
        const int32_t base = cr::OriginalAttrNr(x);
        // j stops at the first adjective of a group with equal numbers and is not moved past it,
        // as the next adjective of a may need the same group. For a = 4, 4, 9 and b = 2, 4, 4, 9,
        // j is 1 for both fours and 3 for the nine.
        while (j < bCount && cr::OriginalAttrNr(*b->AttrAt(j)) < base)
            ++j;
        if (j >= bCount)
            return InstCollection::InitEmpty();
        InstCollection any;
        // Any adjective of the group may meet x, hence the union. If b jumps to a larger number
        // the loop does not run, and the empty set ends the search below. UnifyAttr needs the
        // pattern's adjective as its first argument, and patternFirst tells which side holds it.
        for (int32_t m = j; m < bCount && cr::OriginalAttrNr(*b->AttrAt(m)) == base; ++m)
            any.UnionWith(patternFirst ? UnifyAttr(x, *b->AttrAt(m)) : UnifyAttr(*b->AttrAt(m), x));
        r.ProductWith(std::move(any));
        if (r.IsEmpty())
            return r;
    }
    return r;
}

// Compares only the number and the arguments; adjectives are left to the callers. Kinds other than
// G and M raise internal error 2029.
InstCollection UnifyRadix(const cr::TypObj& t1, const cr::TypObj& t2) {
    if (t1.kind != t2.kind)
        return InstCollection::InitEmpty();
    if (t1.kind == 'G') {
        if (t1.nr != t2.nr)
            return InstCollection::InitEmpty();
        return UnifyTermLists(t1.args.get(), t2.args.get());
    }
    if (t1.kind != 'M')
        cb::InternalError(kRadixKindError);
    return UnifyAdjusted(t1, t2, cr::AdjustTyp);
}

InstCollection UnifyTypes(const cr::TypObj& t1, const cr::TypObj& t2) {
    if (t1.kind != t2.kind)
        return InstCollection::InitEmpty();
    // Each type's lower adjectives must be met by the other's upper ones. The pattern is always
    // t1, so the second call, where t2 comes first, passes false.
    InstCollection a = UnifyAttrsIncluded(t1.lower.get(), t2.upper.get(), true);
    if (!a.IsEmpty())
        a.ProductWith(UnifyAttrsIncluded(t2.lower.get(), t1.upper.get(), false));
    if (!a.IsEmpty())
        a.ProductWith(UnifyRadix(t1, t2));
    return a;
}

InstCollection UnifyTypeWithClass(int32_t k, const cr::TypObj& t) {
    InstCollection r;
    // Any type of the class may supply the radix, hence the union. The adjectives are kept once
    // for the whole class and are tested after it, only if some radix fitted. Unlike in
    // ClassTerms, k is not checked, so it must be a valid class number.
    for (const cr::OwnedTyp& x : gClassTypes[static_cast<size_t>(k)])
        r.UnionWith(UnifyRadix(t, *x));
    if (!r.IsEmpty())
        r.ProductWith(UnifyAttrsIncluded(t.lower.get(), gClassAttrs[static_cast<size_t>(k)], true));
    return r;
}

InstCollection UnifyFormulas(const cr::FrmObj& f, const cr::FrmObj& g) {
    if (f.kind != g.kind)
        return InstCollection::InitEmpty();
    switch (f.kind) {
        case cr::kFrmVerum:
            return InstCollection::InitTop();
        case cr::kFrmConj: {
            const auto& a = static_cast<const cr::ConjFrmObj&>(f);
            const auto& b = static_cast<const cr::ConjFrmObj&>(g);
            if (a.Count() != b.Count())
                return InstCollection::InitEmpty();
            InstCollection r = InstCollection::InitTop();
            for (int32_t i = 0; i < a.Count() && !r.IsEmpty(); ++i)
                r.ProductWith(UnifyFormulas(*a.At(i), *b.At(i)));
            return r;
        }
        case 'P':
        case 'S':
            if (Pred(f).nr != Pred(g).nr)
                return InstCollection::InitEmpty();
            return UnifyTermLists(Pred(f).args.get(), Pred(g).args.get());
        case 'R': {
            int32_t nf = 0;
            int32_t ng = 0;
            cr::TrmList af = nullptr;
            cr::TrmList ag = nullptr;
            cr::AdjustPredFrm(Pred(f), nf, af);
            cr::AdjustPredFrm(Pred(g), ng, ag);
            if (nf != ng)
                return InstCollection::InitEmpty();
            InstCollection r = UnifyTermLists(af, ag);
            const cr::PropertiesRec& pf = cr::Constr(cb::coPredicate, Pred(f).nr)->properties;
            const cr::PropertiesRec& pg = cr::Constr(cb::coPredicate, Pred(g).nr)->properties;
            // A symmetric predicate also holds with its two arguments exchanged. For a pattern
            // R(x, y) against R(E2, E5) the direct order binds x to 2 and y to 5, and the
            // exchanged order binds y to 2 and x to 5; both stay in the union. Exchanging one side
            // is enough, so g is used only when f's constructor lacks the property.
            if (pf.Has(cb::sySymmetry)) {
                // The positions arg1 and arg2 belong to the constructor as written, so the
                // exchange comes first and the adjusting after it. The adjusted list is a plain
                // pointer, so swapped must live until the unification is done.
                cr::OwnedTrmList swapped =
                    cr::SwapTrmListArgs(pf.arg1, pf.arg2, Pred(f).args.get());
                r.UnionWith(
                    UnifyTermLists(cr::AdjustTrmOfKind('R', Pred(f).nr, swapped.get()), ag));
            } else if (pg.Has(cb::sySymmetry)) {
                cr::OwnedTrmList swapped =
                    cr::SwapTrmListArgs(pg.arg1, pg.arg2, Pred(g).args.get());
                r.UnionWith(
                    UnifyTermLists(af, cr::AdjustTrmOfKind('R', Pred(g).nr, swapped.get())));
            }
            return r;
        }
        case 'V':
            return UnifyAdjusted(Pred(f), Pred(g), cr::AdjustAttrFrm);
        case cr::kFrmQual: {
            const auto& a = static_cast<const cr::QualFrmObj&>(f);
            const auto& b = static_cast<const cr::QualFrmObj&>(g);
            InstCollection r = UnifyTerms(*a.term, *b.term);
            if (!r.IsEmpty())
                r.ProductWith(UnifyTypes(*a.type, *b.type));
            return r;
        }
        case cr::kFrmUniv: {
            const auto& a = static_cast<const cr::UnivFrmObj&>(f);
            const auto& b = static_cast<const cr::UnivFrmObj&>(g);
            InstCollection r = UnifyTypes(*a.type, *b.type);
            // Returning here needs no cleanup, as the depth and the type table have not been
            // changed yet.
            if (r.IsEmpty())
                return r;
            const int32_t depth = gBoundVarDepth;
            ++gBoundVarDepth;
            auto& types = cr::BoundVarTypes;
            const auto level = static_cast<size_t>(gBoundVarDepth);
            if (types.size() <= level)
                types.resize(level + 1, nullptr);
            cr::TypObj* saved = types[level];
            // While the scopes are compared, the variable at this level has the type from g. The
            // entry is only borrowed, and the old one is put back afterwards so that no pointer to
            // this type stays in the shared table.
            types[level] = b.type.get();
            r.ProductWith(UnifyFormulas(*a.scope, *b.scope));
            types[level] = saved;
            gBoundVarDepth = depth;
            return r;
        }
        case cr::kFrmNeg:
            return UnifyFormulas(*static_cast<const cr::NegFrmObj&>(f).arg,
                                 *static_cast<const cr::NegFrmObj&>(g).arg);
        default:
            cb::InternalError(kFormulaKindError);
    }
}

void ReplaceByClassTermsInList(cr::TrmList list) {
    // The owning slot is passed on, so a term can be exchanged while its list node stays in place.
    for (; list != nullptr; list = list->next.get())
        ReplaceByClassTerms(list->term);
}

void ReplaceByClassTerms(cr::OwnedTrm& t) {
    switch (t->kind) {
        case 'E':
        case 'A':
        case 'B':
            return;
        case 'D':
        case 'N':
        case 'F':
        case 'G':
        case 'H':
        case 'K':
        case 'U':
        case cr::kTrmFraenkel:
            break;
        default:
            cb::InternalError(kReplaceKindError);
    }
    // The whole term is looked up before its parts: if it has a class, the parts disappear with it
    // and need no walk.
    const int32_t k = TermClassNr(*t);
    if (k > 0) {
        // A copy is stored because the table keeps its own class term. The assignment frees the
        // old term, so references into it are invalid from here on.
        t = cr::CopyTrm(*gClassTrms[static_cast<size_t>(k)]);
        return;
    }
    if (t->kind == cr::kTrmFraenkel) {
        // Inside, the term's own variables are bound: the walk counts them in gBoundVarDepth,
        // so that a part that depends on them keeps its place.
        auto& fr = static_cast<cr::FraenkelTrmObj&>(*t);
        const cb::ScopedValue<int32_t> depth(gBoundVarDepth);
        for (int32_t i = 0; i < fr.types.count; ++i) {
            // Type i is walked before the depth rises for variable i, so it sees only the
            // variables in front of it. The sample and the formula then see them all.
            ReplaceByClassTermsInTyp(*fr.TypAt(i));
            ++gBoundVarDepth;
        }
        ReplaceByClassTerms(fr.sample);
        ReplaceByClassTermsInFrm(*fr.formula);
    } else if (t->kind != 'D' && t->kind != 'N') {
        ReplaceByClassTermsInList(static_cast<cr::FuncTrmObj&>(*t).args.get());
    }
}

namespace {

void ReplaceByClassTermsInAttrs(cr::MAttrCollection* attrs) {
    if (attrs == nullptr)
        return;
    // Only the arguments change; numbers and values stay, so the order by number that
    // UnifyAttrsIncluded needs is kept.
    for (int32_t i = 0; i < attrs->count; ++i)
        ReplaceByClassTermsInList(attrs->AttrAt(i)->args.get());
}

}  // namespace

void ReplaceByClassTermsInTyp(cr::TypObj& t) {
    ReplaceByClassTermsInAttrs(t.lower.get());
    ReplaceByClassTermsInAttrs(t.upper.get());
    ReplaceByClassTermsInList(t.args.get());
}

void ReplaceByClassTermsInFrm(cr::FrmObj& f) {
    switch (f.kind) {
        case cr::kFrmVerum:
            return;
        case cr::kFrmConj: {
            auto& c = static_cast<cr::ConjFrmObj&>(f);
            for (int32_t i = 0; i < c.Count(); ++i)
                ReplaceByClassTermsInFrm(*c.At(i));
            return;
        }
        case 'R':
        case 'V':
        case 'P':
        case 'S':
            ReplaceByClassTermsInList(static_cast<cr::PredFrmObj&>(f).args.get());
            return;
        case cr::kFrmQual: {
            auto& q = static_cast<cr::QualFrmObj&>(f);
            ReplaceByClassTerms(q.term);
            ReplaceByClassTermsInTyp(*q.type);
            return;
        }
        case cr::kFrmUniv: {
            auto& u = static_cast<cr::UnivFrmObj&>(f);
            ReplaceByClassTermsInTyp(*u.type);
            // Set after the type has been walked, since the type lies outside the variable's
            // scope. The old depth returns when this case is left.
            const cb::ScopedValue<int32_t> depth(gBoundVarDepth, gBoundVarDepth + 1);
            ReplaceByClassTermsInFrm(*u.scope);
            return;
        }
        case cr::kFrmNeg:
            ReplaceByClassTermsInFrm(*static_cast<cr::NegFrmObj&>(f).arg);
            return;
        default:
            cb::InternalError(kReplaceKindError);
    }
}

cr::OwnedTyp CopyTypForUnify(const cr::TypObj& t) {
    // The arguments are copied first because the adjectives are instantiated with them, and the
    // copy is moved into the new type only after both collections are built. Missing collections
    // become empty ones, so the result has no null collection.
    cr::OwnedTrmList args = cr::CopyTrmList(t.args.get());
    cr::OwnedAttrColl lower =
        t.lower ? cr::InstAttrColl(*t.lower, args.get()) : cr::NewEmptyAttrColl();
    cr::OwnedAttrColl upper =
        t.upper ? cr::InstAttrColl(*t.upper, args.get()) : cr::NewEmptyAttrColl();
    return cr::NewTyp(t.kind, std::move(lower), std::move(upper), t.nr, std::move(args));
}

cr::OwnedFrm AttrFormulaToQual(cr::OwnedTrm s, int32_t nr, uint8_t value, cr::OwnedTrmList args) {
    cr::OwnedTyp t = cr::RawTrmTyp(*s);
    cr::OwnedAttrColl lower = t->lower ? cr::CopyAttrColl(*t->lower) : cr::NewEmptyAttrColl();
    lower->InsertAttr(nr, value, std::move(args));
    // Adding an adjective whose opposite is already there makes the set inconsistent. No object
    // has such a type, so the formula is replaced by a false one, and s is freed on return.
    if (!lower->consistent)
        return cr::NewNegFrm(cr::NewVerumFrm());
    // The upper collection is copied from lower before lower is moved away; in the other order
    // there would be nothing left to copy.
    t->upper = cr::CopyAttrColl(*lower);
    t->lower = std::move(lower);
    return cr::NewQualFrm(std::move(s), std::move(t));
}

namespace {

cr::OwnedFrm CopyForUnifyImpl(const cr::FrmObj& f, bool underNegation);

cr::OwnedFrm CopyUnivForUnify(const cr::UnivFrmObj& u) {
    cr::OwnedTyp type = CopyTypForUnify(*u.type);
    ++gBoundVarDepth;
    auto& types = cr::BoundVarTypes;
    const auto level = static_cast<size_t>(gBoundVarDepth);
    if (types.size() <= level)
        types.resize(level + 1, nullptr);
    cr::TypObj* saved = types[level];
    // The copied type stands at this level while the scope is copied, and the old entry returns
    // before the type is moved into the result. The scope starts outside a negation because this
    // function is called only there.
    types[level] = type.get();
    cr::OwnedFrm scope = CopyForUnifyImpl(*u.scope, false);
    types[level] = saved;
    --gBoundVarDepth;
    return cr::NewUnivFrmWithVar(u.vid, std::move(type), std::move(scope));
}

// underNegation holds the parity of the negations passed. In not (not (for x holds P)) it goes
// from false to true and back to false, so the inner quantifier is opened as if it had no negation
// before it.
cr::OwnedFrm CopyForUnifyImpl(const cr::FrmObj& f, bool underNegation) {
    switch (f.kind) {
        case cr::kFrmVerum:
            return cr::NewVerumFrm();
        case cr::kFrmConj: {
            const auto& c = static_cast<const cr::ConjFrmObj&>(f);
            cb::MCollection list(c.Count(), 4);
            for (int32_t i = 0; i < c.Count(); ++i)
                list.Insert(std::unique_ptr<cb::MObject>(
                    CopyForUnifyImpl(*c.At(i), underNegation).release()));
            return std::make_unique<cr::ConjFrmObj>(std::move(list), f.pid);
        }
        case 'P':
        case 'R':
            return cr::NewPredFrm(f.kind, Pred(f).nr, cr::CopyTrmList(Pred(f).args.get()));
        case 'S': {
            const auto& s = static_cast<const cr::LocPredFrmObj&>(f);
            return cr::NewLocPredFrm(s.nr, cr::CopyTrmList(s.args.get()), cr::CopyExpFrm(*s.value));
        }
        case 'V': {
            const cr::TrmObj& subject = *cr::LastTrm(Pred(f).args.get());
            // A class term as subject needs no type to be built, as its class already holds its
            // adjectives; the formula is kept as an attribute formula.
            if (subject.kind == 'E')
                return cr::CopyFrm(f);
            cr::OwnedFrm q = AttrFormulaToQual(
                cr::CopyTrm(subject), Pred(f).nr, 1, cr::CopyTrmListButLast(Pred(f).args.get()));
            // The new formula goes through the copy once more so that its type gets instantiated
            // adjectives. This ends after one round, as the result is a qualifying formula or a
            // negated verum and not an attribute formula.
            return CopyForUnifyImpl(*q, underNegation);
        }
        case cr::kFrmQual: {
            const auto& q = static_cast<const cr::QualFrmObj&>(f);
            return cr::NewQualFrm(cr::CopyTrm(*q.term), CopyTypForUnify(*q.type));
        }
        case cr::kFrmUniv:
            // A universal formula under a negation stays as it is: it is asserted, not removed.
            if (underNegation)
                return cr::CopyFrm(f);
            return CopyUnivForUnify(static_cast<const cr::UnivFrmObj&>(f));
        case cr::kFrmNeg:
            return cr::NewNegFrm(
                CopyForUnifyImpl(*static_cast<const cr::NegFrmObj&>(f).arg, !underNegation));
        default:
            cb::InternalError(kCopyKindError);
    }
}

}  // namespace

cr::OwnedFrm CopyForUnify(const cr::FrmObj& f) {
    return CopyForUnifyImpl(f, false);
}

}  // namespace checker::checker
