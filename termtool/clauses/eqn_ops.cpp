// Literals: copies, tests, comparisons, equality, matching and unification in either side
// order, orientation and literal comparison under a term ordering, and weights.
#include <cstdint>

#include "termtool/clauses/eqn.h"
#include "termtool/clauses/term_ordering.h"
#include "termtool/lib/ac_term.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

// A shared cell carries its weight in a field, so the walk over the term is made only for unshared
// ones. The stored value has to be the one TermWeight gives with 1 per variable and 2 per symbol,
// or literals over shared and unshared terms would sort inconsistently.
long standardWeight(TermCell* t) {
    return TermCellQueryProp(t, TermShared) ? t->weight : TermWeight(t, 1, 2);
}

bool isOriented(const Eqn* eqn) {
    return (eqn->properties & EqnOriented) != 0;
}

// Needed where a long difference becomes an int result: a plain narrowing of 4294967296 (2^32)
// gives 0 on common platforms, which a sort would take for equality.
int sign(long value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

/// The first non-zero of `first`, then `term_compare` of the left sides, then of the right sides.
long thenBothSides(long first,
                   const Eqn* a,
                   const Eqn* b,
                   long (*term_compare)(TermCell*, TermCell*)) {
    if (first != 0) {
        return first;
    }
    long d = term_compare(a->lterm, b->lterm);
    if (d != 0) {
        return d;
    }
    return term_compare(a->rterm, b->rterm);
}

/// A new literal over the given sides with exactly the properties `props`.
Eqn* eqnWithProps(TermCell* lterm, TermCell* rterm, TermBank* bank, uint32_t props) {
    // EqnAlloc works out properties of its own, and the next line overwrites them all. It is still
    // given the sign found in `props`, so that the literal is built with the sign it ends up with.
    Eqn* copy = EqnAlloc(lterm, rterm, bank, (props & EqnPositive) != 0);
    copy->properties = props;
    return copy;
}

// The constant test runs first, so the signature is asked only about symbols of constants.
bool isConstWithDistinctProp(const Signature* sig, TermCell* t) {
    return TermIsConst(t) && (SigGetFuncProps(sig, t->f_code) & sig->distinct_mask) != 0;
}

// False for kCompareUncomparable, as is atMost: a failed atLeast therefore does not imply atMost,
// and callers must test each direction on its own.
bool atLeast(CompareResult r) {
    return r == kCompareGreater || r == kCompareEqual;
}

bool atMost(CompareResult r) {
    return r == kCompareLess || r == kCompareEqual;
}

CompareResult compare(OCB* ocb, TermCell* a, TermCell* b) {
    return TOCompare(ocb, a, b, -1, -1);
}

/// A positive literal a = (s, t) against the sides u, v of a negative literal.
CompareResult positiveAgainstNegative(OCB* ocb, const Eqn* a, TermCell* u, TermCell* v) {
    // The positive literal counts as two separate elements {s} and {t}, the negative one as the
    // single element {u, v}. So {s} is greater only when s exceeds both u and v, and smaller as
    // soon as s is at most one of them. Hence s = t is less than s != t: su is equal, which
    // already counts as at most. The result is never kCompareEqual.
    CompareResult su = compare(ocb, a->lterm, u);
    // With s > t known, s alone decides: if s is at most u or v, then so is t, and t cannot exceed
    // both sides unless s does. This saves the two comparisons of the right side.
    if (isOriented(a)) {
        if (atMost(su)) {
            return kCompareLess;
        }
        CompareResult sv = compare(ocb, a->lterm, v);
        if (atMost(sv)) {
            return kCompareLess;
        }
        return sv == kCompareGreater && su == kCompareGreater ? kCompareGreater
                                                              : kCompareUncomparable;
    }
    CompareResult sv = compare(ocb, a->lterm, v);
    CompareResult tu = compare(ocb, a->rterm, u);
    CompareResult tv = compare(ocb, a->rterm, v);
    if ((su == kCompareGreater && sv == kCompareGreater) ||
        (tu == kCompareGreater && tv == kCompareGreater)) {
        return kCompareGreater;
    }
    // Each of s and t has to be dominated by some side of the negative literal, not necessarily by
    // the same one.
    if ((atMost(su) || atMost(sv)) && (atMost(tu) || atMost(tv))) {
        return kCompareLess;
    }
    return kCompareUncomparable;
}

/// w(l) * max + w(r) * (1 if oriented, else max), for any term weight w.
template <class Weight>
double sidesWeight(const Eqn* eqn, double max_term_multiplier, Weight w) {
    // With a multiplier of 2 and side weights 5 and 3, an oriented literal weighs 5 * 2 + 3 = 13
    // and an unoriented one 5 * 2 + 3 * 2 = 16, since either side of the latter may turn out to be
    // the larger. The right side of a plain atom, $true, is weighed like any other term.
    double right = static_cast<double>(w(eqn->rterm));
    return static_cast<double>(w(eqn->lterm)) * max_term_multiplier +
           right * (isOriented(eqn) ? 1.0 : max_term_multiplier);
}

/// w(l) * max, plus, for an equational literal, fweight + w(r) * (1 if oriented, else max).
template <class Weight>
double correctedWeight(const Eqn* eqn, double max_term_multiplier, long fweight, Weight w) {
    // Here a plain atom weighs only its left side, and an equation also pays `fweight` once for
    // the equality symbol. With multiplier 2, `fweight` 2 and side weights 5 and 3: 10 for a plain
    // atom, 10 + 2 + 3 = 15 for an oriented equation, 10 + 2 + 6 = 18 for an unoriented one.
    double result = static_cast<double>(w(eqn->lterm)) * max_term_multiplier;
    if (EqnIsEquational(eqn)) {
        result += static_cast<double>(fweight) + static_cast<double>(w(eqn->rterm)) *
                                                     (isOriented(eqn) ? 1.0 : max_term_multiplier);
    }
    return result;
}

/// The literal multipliers of the Literal weights.
double literalMultipliers(const Eqn* eqn,
                          double weight,
                          double max_literal_multiplier,
                          double pos_multiplier) {
    // EqnMaximal is only read here, so the maximal literals must have been marked beforehand for
    // their factor to count. Both factors can apply: a weight of 13 with factors 1.5 and 2 becomes
    // 39.
    if ((eqn->properties & EqnMaximal) != 0) {
        weight *= max_literal_multiplier;
    }
    if (EqnIsPositive(eqn)) {
        weight *= pos_multiplier;
    }
    return weight;
}

}  // namespace

Eqn* EqnCopy(const Eqn* eqn, TermBank* bank) {
    TermCell* l = TBInsertNoProps(bank, eqn->lterm, -1);
    TermCell* r = TBInsertNoProps(bank, eqn->rterm, -1);
    uint32_t props = eqn->properties;
    // An oriented literal keeps both orientation bits. An unoriented one loses
    // EqnOrientationKnown, because otherwise EqnOrient would return at once on the copy and never
    // compare its new sides.
    if ((props & EqnOriented) == 0) {
        props &= ~EqnOrientationKnown;
    }
    // EqnAlloc marks the new left side as standing at predicate position when r is $true.
    return eqnWithProps(l, r, bank, props);
}

Eqn* EqnCopyRepl(const Eqn* eqn, TermBank* bank, TermCell* old, TermCell* repl) {
    TermCell* l = TBInsertRepl(bank, eqn->lterm, 0, old, repl);
    TermCell* r = TBInsertRepl(bank, eqn->rterm, 0, old, repl);
    // Replacing `old` can change which side is larger, so neither orientation bit survives and
    // EqnOrient has to decide afresh.
    return eqnWithProps(l, r, bank, eqn->properties & ~(EqnOriented | EqnOrientationKnown));
}

void EqnCanonize(Eqn* eqn) {
    // The side that compares larger ends up on the left; the lexical comparison is asked only on a
    // weight tie, and a full tie leaves the sides as they are.
    long c = TermStructWeightCompare(eqn->lterm, eqn->rterm);
    if (c == 0) {
        c = TermLexCompare(eqn->lterm, eqn->rterm);
    }
    if (c < 0) {
        EqnSwapSides(eqn);
    }
}

long SubstNormEqn(Eqn* eqn, Subst* subst, VarBank* vars) {
    // The left side is normalized first, so its return value is the one from before the whole
    // literal; the value for the right side already reflects the left one and is dropped.
    long before = SubstNormTerm(eqn->lterm, subst, vars);
    SubstNormTerm(eqn->rterm, subst, vars);
    return before;
}

bool EqnIsACTrivial(const Eqn* eqn) {
    return TermACEqual(eqn->bank->sig, eqn->lterm, eqn->rterm) != 0;
}

bool EqnTermsAreDistinct(const Eqn* eqn) {
    const Signature* sig = eqn->bank->sig;
    // Needs two different constants, both with a property in `distinct_mask`. Two different
    // ordinary constants may still denote the same object, so they give false.
    return eqn->lterm->f_code != eqn->rterm->f_code && isConstWithDistinctProp(sig, eqn->lterm) &&
           isConstWithDistinctProp(sig, eqn->rterm);
}

bool EqnIsTrue(const Eqn* eqn) {
    // Sides are compared by cell address, so structurally equal terms count as equal only when
    // they share one cell. A positive s = s is true, and so is a negative a != b over distinct
    // constants; EqnIsFalse is the same test with the signs exchanged.
    return EqnIsPositive(eqn) ? eqn->lterm == eqn->rterm : EqnTermsAreDistinct(eqn);
}

bool EqnIsFalse(const Eqn* eqn) {
    return EqnIsPositive(eqn) ? EqnTermsAreDistinct(eqn) : eqn->lterm == eqn->rterm;
}

// With `dir` 1, asks whether the right side has a variable that the left side lacks; with any
// other value the roles are exchanged.
bool EqnHasUnboundVars(const Eqn* eqn, int dir) {
    TermCell* tested = dir == 1 ? eqn->rterm : eqn->lterm;
    TermCell* other = dir == 1 ? eqn->lterm : eqn->rterm;
    // The order matters: all variables of the tested side are marked, then those of the other side
    // are unmarked, and a mark that remains belongs to a variable missing there. For f(X, Y)
    // tested against g(X), Y stays marked and the result is true. Reversed, X would stay marked as
    // well. TermScratch is overwritten on the variables of both sides, so no caller may keep a
    // meaning in it across this call.
    TermVarSetProp(tested, 0, TermScratch);
    TermVarDelProp(other, 0, TermScratch);
    return TermVarSearchProp(tested, 0, TermScratch) != 0;
}

int EqnIsDefinition(const Eqn* eqn, int min_arity) {
    if (EqnIsNegative(eqn)) {
        return 0;
    }
    // The result names the defined side: 1 for left, 2 for right, 0 for no definition. The defined
    // symbol must not occur in the other side, which would make the definition circular, and the
    // other side must bring in no variable of its own. When both sides qualify, the left one wins.
    if (TermIsDefTerm(eqn->lterm, min_arity) && !TermHasFCode(eqn->rterm, eqn->lterm->f_code) &&
        !EqnHasUnboundVars(eqn, 1)) {
        return 1;
    }
    if (TermIsDefTerm(eqn->rterm, min_arity) && !TermHasFCode(eqn->lterm, eqn->rterm->f_code) &&
        !EqnHasUnboundVars(eqn, 0)) {
        return 2;
    }
    return 0;
}

// Negative literals come before positive ones, and plain atoms before equations. Only plain atoms
// are told apart further, by the symbol of the left side; two equations of one sign always give 0,
// so a result of 0 does not mean the literals are equal.
long EqnSubsumeQOrderCompare(const Eqn* a, const Eqn* b) {
    long pa = EqnIsPositive(a) ? 1 : 0;
    long pb = EqnIsPositive(b) ? 1 : 0;
    if (pa != pb) {
        return pa - pb;
    }
    long ea = EqnIsEquational(a) ? 1 : 0;
    long eb = EqnIsEquational(b) ? 1 : 0;
    if (ea != eb || ea != 0) {
        return ea - eb;
    }
    return a->lterm->f_code - b->lterm->f_code;
}

long EqnStructWeightCompare(const Eqn* a, const Eqn* b) {
    // Positive literals come first here, the reverse of EqnSubsumeQOrderCompare and
    // LiteralCompareFun; equations precede plain atoms.
    if (EqnIsPositive(a) != EqnIsPositive(b)) {
        return EqnIsPositive(a) ? -1 : 1;
    }
    if (EqnIsEquational(a) != EqnIsEquational(b)) {
        return EqnIsEquational(a) ? -1 : 1;
    }
    // The total over both sides is compared before the sides one by one. For f(X) = a that total
    // is (2 + 1) + 2 = 5.
    long d = (standardWeight(a->lterm) + standardWeight(a->rterm)) -
             (standardWeight(b->lterm) + standardWeight(b->rterm));
    return thenBothSides(d, a, b, TermStructWeightCompare);
}

long EqnStructWeightLexCompare(const Eqn* a, const Eqn* b) {
    // The lexical comparison only breaks ties that the weight comparison leaves at 0.
    return thenBothSides(EqnStructWeightCompare(a, b), a, b, TermLexCompare);
}

// Comparator in the form qsort expects, for arrays of Eqn*: each argument points to an array
// element, hence the extra dereference.
int EqnCanonCompare(const void* ra, const void* rb) {
    return sign(
        EqnStructWeightLexCompare(*static_cast<Eqn* const*>(ra), *static_cast<Eqn* const*>(rb)));
}

int LiteralCompareFun(const Eqn* a, const Eqn* b) {
    if (EqnIsPositive(a) != EqnIsPositive(b)) {
        return EqnIsPositive(a) ? 1 : -1;
    }
    // Addresses are compared as integers, since the language leaves the order of pointers to
    // unrelated objects unspecified. The resulting order depends on where cells were allocated and
    // can differ from run to run.
    auto address = [](const TermCell* t) { return reinterpret_cast<std::uintptr_t>(t); };
    std::uintptr_t la = address(a->lterm);
    std::uintptr_t ra = address(a->rterm);
    std::uintptr_t lb = address(b->lterm);
    std::uintptr_t rb = address(b->rterm);
    // Comparing the larger address first and then the smaller one ignores the side order, so a = b
    // and b = a over the same cells give 0.
    std::uintptr_t max_a = la > ra ? la : ra;
    std::uintptr_t max_b = lb > rb ? lb : rb;
    if (max_a != max_b) {
        return max_a < max_b ? -1 : 1;
    }
    std::uintptr_t min_a = la > ra ? ra : la;
    std::uintptr_t min_b = lb > rb ? rb : lb;
    if (min_a != min_b) {
        return min_a < min_b ? -1 : 1;
    }
    return 0;
}

bool EqnEqualDirected(const Eqn* a, const Eqn* b, TermEqualFun eq) {
    return eq(a->lterm, b->lterm) && eq(a->rterm, b->rterm);
}

bool EqnEqual(const Eqn* a, Eqn* b, TermEqualFun eq) {
    if (EqnEqualDirected(a, b, eq)) {
        return true;
    }
    // Two literals with their larger side on the left cannot be equal crosswise, as each side
    // would have to be greater than the other. If either is unoriented, the crossed order has to
    // be tried.
    if (isOriented(a) && isOriented(b)) {
        return false;
    }
    // `b` is exchanged in place and exchanged back before returning, so it must not be read by
    // anyone else during the call, nor by `eq` through the literal.
    EqnSwapSidesSimple(b);
    bool result = EqnEqualDirected(a, b, eq);
    EqnSwapSidesSimple(b);
    return result;
}

bool EqnSubsumeDirected(const Eqn* a, const Eqn* b, Subst* subst, TermEqualFun eq) {
    // The depth on entry marks which bindings belong to this call; on failure only those are
    // undone, and earlier ones of the caller stay. Matching f(X) = X onto f(a) = b binds X to a on
    // the left, fails on the right because X is no longer free, and must then drop that binding.
    // On success the bindings are left in `subst`.
    long start = PStackDepth(subst);
    if (SubstComputeMatch(a->lterm, b->lterm, subst, eq) &&
        SubstComputeMatch(a->rterm, b->rterm, subst, eq)) {
        return true;
    }
    SubstBacktrackToPos(subst, start);
    return false;
}

// Tests whether `b` is an instance of `a` in either side order. Signs are not looked at;
// LiteralSubsumeP adds that test.
bool EqnSubsume(Eqn* a, const Eqn* b, Subst* subst, TermEqualFun eq) {
    // An ordering stable under substitution keeps every instance of an oriented literal oriented,
    // so an unoriented `b` cannot be one. Only the flag is read, so `b` must have been through
    // EqnOrient for this to hold.
    if (isOriented(a) && !isOriented(b)) {
        return false;
    }
    if (EqnSubsumeDirected(a, b, subst, eq)) {
        return true;
    }
    // Both are oriented here, and the crossed order is ruled out as in EqnEqual.
    if (isOriented(a)) {
        return false;
    }
    EqnSwapSidesSimple(a);
    bool result = EqnSubsumeDirected(a, b, subst, eq);
    EqnSwapSidesSimple(a);
    return result;
}

bool EqnSubsumeP(Eqn* a, const Eqn* b, TermEqualFun eq) {
    Subst* subst = SubstAlloc();
    bool result = EqnSubsume(a, b, subst, eq);
    // The bindings are undone before the substitution is released, because afterwards nothing
    // would record which variables to unbind. EqnUnifyP does the same.
    SubstBacktrack(subst);
    SubstFree(subst);
    return result;
}

bool LiteralSubsumeP(Eqn* a, const Eqn* b, TermEqualFun eq) {
    if (EqnIsPositive(a) != EqnIsPositive(b)) {
        return false;
    }
    return EqnSubsumeP(a, b, eq);
}

bool EqnUnifyDirected(const Eqn* a, const Eqn* b, Subst* subst) {
    long start = PStackDepth(subst);
    // The right sides are unified under the bindings made by the left sides, so both pairs get one
    // common unifier. A failure on the right also has to undo what the left has bound.
    if (SubstComputeMgu(a->lterm, b->lterm, subst) && SubstComputeMgu(a->rterm, b->rterm, subst)) {
        return true;
    }
    SubstBacktrackToPos(subst, start);
    return false;
}

bool EqnUnify(const Eqn* a, Eqn* b, Subst* subst) {
    if (EqnUnifyDirected(a, b, subst)) {
        return true;
    }
    // A crossed unifier of two oriented literals would make each side of the common instance
    // greater than the other, so the second attempt is skipped.
    if (isOriented(a) && isOriented(b)) {
        return false;
    }
    EqnSwapSidesSimple(b);
    bool result = EqnUnifyDirected(a, b, subst);
    EqnSwapSidesSimple(b);
    return result;
}

bool EqnUnifyP(const Eqn* a, Eqn* b) {
    Subst* subst = SubstAlloc();
    bool result = EqnUnify(a, b, subst);
    SubstBacktrack(subst);
    SubstFree(subst);
    return result;
}

// The result says whether the sides were exchanged, not whether the literal could be oriented; the
// latter is read from EqnOriented. A literal whose orientation is known is never compared again,
// so code that changes its sides has to clear EqnOrientationKnown.
bool EqnOrient(OCB* ocb, Eqn* eqn) {
    constexpr uint32_t kBoth = EqnOriented | EqnOrientationKnown;
    if ((eqn->properties & EqnOrientationKnown) != 0) {
        return false;
    }
    TermBank* bank = eqn->bank;
    // Has to precede the $true tests, which would otherwise mark $true = $true as oriented
    // although neither side is larger.
    if (eqn->lterm == eqn->rterm) {
        eqn->properties = (eqn->properties & ~EqnOriented) | EqnOrientationKnown;
        return false;
    }
    // $true goes to the right without a look at the ordering, which gives plain atoms their usual
    // form with the atom on the left.
    if (eqn->lterm == bank->true_term) {
        EqnSwapSidesSimple(eqn);
        eqn->properties |= kBoth;
        return true;
    }
    if (eqn->rterm == bank->true_term) {
        eqn->properties |= kBoth;
        return false;
    }
    CompareResult r = compare(ocb, eqn->lterm, eqn->rterm);
    if (r == kCompareGreater) {
        eqn->properties |= kBoth;
        return false;
    }
    if (r == kCompareLess) {
        EqnSwapSidesSimple(eqn);
        eqn->properties |= kBoth;
        return true;
    }
    // Reached for sides the ordering cannot rank strictly. The literal is recorded as known but
    // unoriented, so later calls do not repeat the comparison.
    eqn->properties = (eqn->properties & ~EqnOriented) | EqnOrientationKnown;
    return false;
}

CompareResult EqnCompare(OCB* ocb, const Eqn* a, const Eqn* b) {
    // The literals are compared as two-element multisets {s, t} and {u, v}, whatever their signs;
    // each variable name gives the pair compared, so su is s against u.
    CompareResult su = compare(ocb, a->lterm, b->lterm);
    CompareResult sv = compare(ocb, a->lterm, b->rterm);
    CompareResult tu = compare(ocb, a->rterm, b->lterm);
    CompareResult tv = compare(ocb, a->rterm, b->rterm);
    // Equality is settled first because atLeast and atMost accept equal pairs, so two equal
    // literals would pass the test for greater.
    if ((su == kCompareEqual && tv == kCompareEqual) ||
        (tu == kCompareEqual && sv == kCompareEqual)) {
        return kCompareEqual;
    }
    // Holds when one side exceeds both sides of `b`, or when the sides can be paired off with each
    // at least its partner. If size stood for the ordering, {5, 2} would beat {4, 4} through 5
    // alone, and {5, 1} through the pairs 5-5 and 2-1.
    if ((su == kCompareGreater && sv == kCompareGreater) || (atLeast(su) && atLeast(tv)) ||
        (atLeast(tu) && atLeast(sv)) || (tu == kCompareGreater && tv == kCompareGreater)) {
        return kCompareGreater;
    }
    if ((tu == kCompareLess && su == kCompareLess) || (atMost(su) && atMost(tv)) ||
        (atMost(tu) && atMost(sv)) || (tv == kCompareLess && sv == kCompareLess)) {
        return kCompareLess;
    }
    return kCompareUncomparable;
}

bool EqnGreater(OCB* ocb, const Eqn* a, const Eqn* b) {
    return EqnCompare(ocb, a, b) == kCompareGreater;
}

CompareResult LiteralCompare(OCB* ocb, const Eqn* a, const Eqn* b) {
    if (EqnIsPositive(a) == EqnIsPositive(b)) {
        return EqnCompare(ocb, a, b);
    }
    if (EqnIsPositive(a)) {
        return positiveAgainstNegative(ocb, a, b->lterm, b->rterm);
    }
    // `b` is the positive literal here, so the comparison is made from its point of view and the
    // answer turned round.
    return POInverseRelation(positiveAgainstNegative(ocb, b, a->lterm, a->rterm));
}

bool LiteralGreater(OCB* ocb, const Eqn* a, const Eqn* b) {
    return LiteralCompare(ocb, a, b) == kCompareGreater;
}

double EqnWeight(const Eqn* eqn, double max_term_multiplier, long vweight, long fweight) {
    return sidesWeight(
        eqn, max_term_multiplier, [&](TermCell* t) { return TermWeight(t, vweight, fweight); });
}

double EqnFunWeight(const Eqn* eqn,
                    double max_term_multiplier,
                    long vweight,
                    long flimit,
                    const long* fweights,
                    long default_fweight) {
    return sidesWeight(eqn, max_term_multiplier, [&](TermCell* t) {
        return TermFsumWeight(t, vweight, flimit, fweights, default_fweight);
    });
}

double EqnNonLinearWeight(
    const Eqn* eqn, double max_term_multiplier, long vlweight, long vweight, long fweight) {
    return sidesWeight(eqn, max_term_multiplier, [&](TermCell* t) {
        return TermNonLinearWeight(t, vlweight, vweight, fweight);
    });
}

double EqnSymTypeWeight(const Eqn* eqn,
                        double max_term_multiplier,
                        long vweight,
                        long fweight,
                        long cweight,
                        long pweight) {
    return sidesWeight(eqn, max_term_multiplier, [&](TermCell* t) {
        return TermSymTypeWeight(t, vweight, fweight, cweight, pweight);
    });
}

double EqnMaxWeight(const Eqn* eqn, long vweight, long fweight) {
    long l = TermWeight(eqn->lterm, vweight, fweight);
    long r = TermWeight(eqn->rterm, vweight, fweight);
    // Orientation plays no part: the heavier side counts even when it is the right one.
    return static_cast<double>(l > r ? l : r);
}

double EqnCorrectedWeight(const Eqn* eqn, double max_term_multiplier, long vweight, long fweight) {
    return correctedWeight(eqn, max_term_multiplier, fweight, [&](TermCell* t) {
        return TermWeight(t, vweight, fweight);
    });
}

double EqnCorrectedNonLinearWeight(
    const Eqn* eqn, double max_term_multiplier, long vlweight, long vweight, long fweight) {
    return correctedWeight(eqn, max_term_multiplier, fweight, [&](TermCell* t) {
        return TermNonLinearWeight(t, vlweight, vweight, fweight);
    });
}

double LiteralWeight(const Eqn* eqn,
                     double max_term_multiplier,
                     double max_literal_multiplier,
                     double pos_multiplier,
                     long vweight,
                     long fweight,
                     bool count_eq_encoding) {
    // With `count_eq_encoding` a plain atom is charged for its right side $true as well; without
    // it, only equations pay for their right side, plus `fweight` for the equality symbol.
    double w = count_eq_encoding ? EqnWeight(eqn, max_term_multiplier, vweight, fweight)
                                 : EqnCorrectedWeight(eqn, max_term_multiplier, vweight, fweight);
    return literalMultipliers(eqn, w, max_literal_multiplier, pos_multiplier);
}

double LiteralFunWeight(const Eqn* eqn,
                        double max_term_multiplier,
                        double max_literal_multiplier,
                        double pos_multiplier,
                        long vweight,
                        long flimit,
                        const long* fweights,
                        long default_fweight) {
    // There is no corrected variant here, so $true on the right of a plain atom adds to the
    // weight.
    double w = EqnFunWeight(eqn, max_term_multiplier, vweight, flimit, fweights, default_fweight);
    return literalMultipliers(eqn, w, max_literal_multiplier, pos_multiplier);
}

double LiteralNonLinearWeight(const Eqn* eqn,
                              double max_term_multiplier,
                              double max_literal_multiplier,
                              double pos_multiplier,
                              long vlweight,
                              long vweight,
                              long fweight,
                              bool count_eq_encoding) {
    double w =
        count_eq_encoding
            ? EqnNonLinearWeight(eqn, max_term_multiplier, vlweight, vweight, fweight)
            : EqnCorrectedNonLinearWeight(eqn, max_term_multiplier, vweight, vweight, fweight);
    return literalMultipliers(eqn, w, max_literal_multiplier, pos_multiplier);
}

double LiteralSymTypeWeight(const Eqn* eqn,
                            double max_term_multiplier,
                            double max_literal_multiplier,
                            double pos_multiplier,
                            long vweight,
                            long fweight,
                            long cweight,
                            long pweight) {
    // As in LiteralFunWeight, both sides are always weighed, $true included, before the literal
    // factors are applied.
    double w = EqnSymTypeWeight(eqn, max_term_multiplier, vweight, fweight, cweight, pweight);
    return literalMultipliers(eqn, w, max_literal_multiplier, pos_multiplier);
}

long EqnMaxTermPositions(const Eqn* eqn) {
    long positions = TermWeight(eqn->lterm, 1, 1);
    if (isOriented(eqn)) {
        positions += TermWeight(eqn->rterm, 1, 1);
    }
    return positions;
}

long EqnInferencePositions(const Eqn* eqn) {
    long positions = TermWeight(eqn->lterm, 0, 1);
    if (isOriented(eqn)) {
        positions += TermWeight(eqn->rterm, 0, 1);
    }
    return positions;
}

}  // namespace termtool::clauses
