/*
 * Decides one disjunct by trying to derive a contradiction from its literals. Search first enters
 * the literals: terms go into the equality classes, equalities become pending pairs of class
 * numbers, and what the classes do not absorb is kept as positive or negative atoms. Then it
 * unites classes and evaluates them until nothing changes, renumbers them, checks the atoms and
 * order rules, and finally tries instances of universal formulas on the exported classes. The
 * steps communicate through the module-level class state, above all gContradiction and
 * gClassOverflow, which Search tests between phases. Its order matters, since each phase relies on
 * the class numbers left by the one before.
 */
#include "checker/checker/equalizer.h"

#include <utility>

#include "checker/base/int_containers.h"
#include "checker/base/requirements.h"
#include "checker/checker/class_arithmetic.h"
#include "checker/checker/class_equality.h"
#include "checker/checker/class_export.h"
#include "checker/checker/class_polynomials.h"
#include "checker/checker/congruence.h"
#include "checker/checker/equality_classes.h"
#include "checker/checker/order_rules.h"
#include "checker/checker/prechecker.h"
#include "checker/checker/unifier.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/connectives.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/trm_list.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

namespace {

// The cast is unchecked, so the caller must have established from f.kind that f has the predicate
// layout.
const cr::PredFrmObj& Pred(const cr::FrmObj& f) {
    return static_cast<const cr::PredFrmObj&>(f);
}

/// Whether f is a predicate formula of the requirement `req` with at least two arguments after
/// the superfluous ones.
bool IsBinaryRequirement(const cr::FrmObj& f, cb::Requirement req) {
    if (f.kind != 'R')
        return false;
    // The comparison uses the number and arguments that AdjustPredFrm delivers, not the raw fields
    // of the formula, so superfluous leading arguments do not count towards the two required.
    int32_t nr = 0;
    cr::TrmList args = nullptr;
    cr::AdjustPredFrm(Pred(f), nr, args);
    return nr == cb::ReqValue[req] && args != nullptr && args->next != nullptr;
}

bool IsEquality(const cr::FrmObj& f) {
    return IsBinaryRequirement(f, cb::rqEqualsTo);
}

// The adjective of an adjective formula goes to its subject's class.
void EnterAdjective(const cr::FrmObj& f, uint8_t value) {
    // The last argument is the subject; those before it are the adjective's own arguments. For
    // arguments (p, q, s) the list p, q is collected and stored with the adjective, and s selects
    // the class.
    cr::OwnedTrmList args = cr::CopyTrmListButLast(Pred(f).args.get());
    CollectTrmList(args.get());
    cr::OwnedTrm s = cr::CopyTrm(*cr::LastTrm(Pred(f).args.get()));
    CollectTerm(s);
    // Number 0 means that the subject got no class, because it holds a bound variable or the
    // classes ran out; there is no record to attach the adjective to.
    if (ClassNrOf(*s) == 0)
        return;
    cr::MAttrCollection& adj =
        *gClasses[static_cast<size_t>(CurrentClass(ClassNrOf(*s)))].adjectives;
    adj.InsertAttr(Pred(f).nr, value, std::move(args));
    if (!adj.consistent)
        gContradiction = true;
}

// Equalities are not united here: they are only noted in e1, so that Search can treat arithmetic
// classes with polynomials first. Adjectives and qualifications go straight into the subject's
// class, and the remaining formulas are kept as atoms.
void EnterPositive(const cr::FrmObj& f, cb::IntRel& e1) {
    if (IsEquality(f)) {
        int32_t nr = 0;
        cr::TrmList args = nullptr;
        cr::AdjustPredFrm(Pred(f), nr, args);
        cr::OwnedTrm a = cr::CopyTrm(*args->term);
        cr::OwnedTrm b = cr::CopyTrm(*args->next->term);
        CollectTerm(a);
        CollectTerm(b);
        if (ClassNrOf(*a) != 0 && ClassNrOf(*b) != 0)
            AddClassPair(e1, CurrentClass(ClassNrOf(*a)), CurrentClass(ClassNrOf(*b)));
        return;
    }
    switch (f.kind) {
        case 'V':
            EnterAdjective(f, 1);
            return;
        case cr::kFrmQual: {
            const auto& q = static_cast<const cr::QualFrmObj&>(f);
            cr::OwnedTyp t = cr::CopyTyp(*q.type);
            CollectTypTerms(t.get());
            cr::OwnedTrm s = cr::CopyTrm(*q.term);
            CollectTerm(s);
            if (ClassNrOf(*s) != 0)
                AddTypeToClass(std::move(t), CurrentClass(ClassNrOf(*s)));
            return;
        }
        default: {
            // The literal is borrowed, while collecting replaces its terms by class terms, so a
            // copy is changed and stored.
            cr::OwnedFrm copy = cr::CopyFrm(f);
            CollectFrmTerms(*copy);
            gPositiveAtoms.push_back(std::move(copy));
            return;
        }
    }
}

// Only adjectives are absorbed by the classes here. A negated equality or qualification stays an
// atom, stored without its negation, for the later checks.
void EnterNegative(const cr::FrmObj& f) {
    if (f.kind == 'V') {
        EnterAdjective(f, 0);
        return;
    }
    cr::OwnedFrm copy = cr::CopyFrm(f);
    CollectFrmTerms(*copy);
    gNegativeAtoms.push_back(std::move(copy));
}

cr::OwnedFrm SwappedPred(const cr::FrmObj& f) {
    const cr::PropertiesRec& p = cr::Constr(cb::coPredicate, Pred(f).nr)->properties;
    return cr::NewPredFrm('R', Pred(f).nr, cr::SwapTrmListArgs(p.arg1, p.arg2, Pred(f).args.get()));
}

bool PredHas(const cr::FrmObj& f, cb::PropertyKind p) {
    return f.kind == 'R' && cr::Constr(cb::coPredicate, Pred(f).nr)->properties.Has(p);
}

// From P(a, b) follows not P(b, a) for an antisymmetric P; from not P(a, b) follows P(b, a)
// for a connected one.
void PredicateProperties() {
    // Each loop appends to the other list, so the reference f stays valid. The second size is
    // taken after the first loop, so negative atoms just derived are examined for connectedness
    // too.
    const size_t positives = gPositiveAtoms.size();
    for (size_t i = 0; i < positives; ++i) {
        const cr::FrmObj& f = *gPositiveAtoms[i];
        if (PredHas(f, cb::syAntisymmetry) && FindLiteral(f, gNegativeAtoms) < 0)
            gNegativeAtoms.push_back(SwappedPred(f));
    }
    const size_t negatives = gNegativeAtoms.size();
    for (size_t i = 0; i < negatives; ++i) {
        const cr::FrmObj& f = *gNegativeAtoms[i];
        if (PredHas(f, cb::syConnectedness) && FindLiteral(f, gPositiveAtoms) < 0)
            gPositiveAtoms.push_back(SwappedPred(f));
    }
}

// The inferred constants known equal, and the values of the inferred constants.
void InferredConstants(cb::IntRel& e1, cb::IntRel& e2) {
    // Collecting can add classes and members during the walk. The bounds are therefore read anew
    // each time and members are reached by index, so constants that turn up on the way are visited
    // as well.
    for (int32_t c = 1; c <= gClassCount && !SearchStopped(); ++c) {
        for (size_t k = 0; k < gClasses[static_cast<size_t>(c)].terms.size(); ++k) {
            const cr::TrmObj* t = gClasses[static_cast<size_t>(c)].terms[k];
            if (t->kind != 'D')
                continue;
            const cr::ConstDefObj& def = cr::Services().InferredConst(cr::VarNrOf(*t));
            for (int32_t i = 0; i < def.EqualConsts.count; ++i) {
                cr::OwnedTrm m = cr::NewVarTrm('D', def.EqualConsts.items[i].x);
                CollectTerm(m);
                if (ClassNrOf(*m) != 0 && ClassNrOf(*m) != c)
                    AddClassPair(e1, c, ClassNrOf(*m));
            }
            if (def.Term == nullptr)
                continue;
            // AddTermToClass changes d when an equal term already has a class. With c = 3 and the
            // defining term already in class 7, d becomes 7 and the pair (3, 7) is noted in e2;
            // otherwise the term simply joins class 3.
            int32_t d = c;
            AddTermToClass(cr::CopyExpTrm(*def.Term), d);
            if (d != c)
                AddClassPair(e2, c, d);
            if (SearchStopped())
                return;
        }
    }
}

// The relation is emptied even when a contradiction ends the loop early.
void UnionAll(cb::IntRel& rel) {
    for (int32_t i = 0; i < rel.count && !gContradiction; ++i)
        UnionClasses(rel.items[i].x, rel.items[i].y);
    rel.DeleteAll();
}

bool IsMembership(const cr::FrmObj& f) {
    return IsBinaryRequirement(f, cb::rqBelongsTo);
}

// Membership in a Fraenkel term of y's class: x in F holds when the universal formula that x is
// not of F's form fails (positive) or is refuted (negative) by an instance.
bool RefuteFraenkelMembership(const std::vector<cr::OwnedFrm>& atoms, bool positive) {
    for (const cr::OwnedFrm& atom : atoms) {
        if (!IsMembership(*atom))
            continue;
        int32_t nr = 0;
        cr::TrmList args = nullptr;
        cr::AdjustPredFrm(Pred(*atom), nr, args);
        const int32_t k = TermClassNr(*args->next->term);
        if (k <= 0 || static_cast<size_t>(k) >= gFraenkelTable.size())
            continue;
        for (const cr::OwnedTrm& fraenkel : gFraenkelTable[static_cast<size_t>(k)]) {
            cr::OwnedFrm notIn = cr::NotInFraenkelFrm(
                *args->term, static_cast<const cr::FraenkelTrmObj&>(*fraenkel));
            // The formula just built stands under no binder, so both depth counters start from
            // zero. EqualizeDisjunct restores gBoundVarDepth at the end.
            gBoundVarDepth = 0;
            cr::BoundLevel = 0;
            cr::OwnedFrm split = SplitConjuncts(*notIn);
            // UnifyUniversal must get a formula that holds in the disjunct: if x is in F, the "not
            // in F" formula is false and its negation holds; if x is not in F, the formula holds
            // as it is.
            if (positive)
                split = cr::NewNegFrm(std::move(split));
            notIn.reset();
            if (UnifyUniversal(*split))
                return true;
            // False also stands for giving up here, so callers have to look at gInstOverflow to
            // tell the two apart.
            if (gInstOverflow)
                return false;
        }
    }
    return false;
}

// The universal literals and the Fraenkel memberships, tried with the unifier on the exported
// classes: true when an instance refutes the disjunct.
bool RefuteByInstances() {
    std::vector<const cr::FrmObj*> universals;
    for (const cr::OwnedFrm& atom : gPositiveAtoms) {
        if (atom->kind == cr::kFrmUniv)
            universals.push_back(atom.get());
    }
    for (const cr::FrmObj* u : universals) {
        if (UnifyUniversal(*u))
            return true;
        // The products outgrew what they may hold: the inference reports 9 and this disjunct
        // is searched no further.
        if (gInstOverflow)
            return false;
    }
    return RefuteFraenkelMembership(gPositiveAtoms, true) ||
           (!gInstOverflow && RefuteFraenkelMembership(gNegativeAtoms, false));
}

// The search proper; returns with the state to be released.
int Search(const std::vector<DisjunctLiteral>& literals) {
    cb::IntRel e1;
    cb::IntRel e2;
    for (const DisjunctLiteral& l : literals) {
        if (l.positive)
            EnterPositive(*l.formula, e1);
        // Overflow is tested before contradiction, here and after the later phases, so a disjunct
        // that ran out of classes is reported as such.
        if (gClassOverflow)
            return kClassOverflowError;
        if (gContradiction)
            return 0;
    }
    for (const DisjunctLiteral& l : literals) {
        if (!l.positive)
            EnterNegative(*l.formula);
        if (gClassOverflow)
            return kClassOverflowError;
        if (gContradiction)
            return 0;
    }
    PredicateProperties();
    InferredConstants(e1, e2);
    if (gClassOverflow)
        return kClassOverflowError;
    if (gContradiction)
        return 0;
    EqualEmptyClasses(e1);
    if (!gContradiction)
        ApplyAbstractness();
    if (gClassOverflow)
        return kClassOverflowError;
    if (gContradiction)
        return 0;
    // The pending equalities: those between arithmetic classes are reasoned about with
    // polynomials first, the others are united at once.
    MarkArithmeticClassesComplex();
    if (!gContradiction)
        UnionPendingNonComplex(e1);
    if (!gContradiction)
        BuildAllPolynomials();
    if (!gContradiction)
        UnionInferredEqualities(e2);
    // Polynomial variables are class numbers. Once classes 3 and 5 are united, x(3) and x(5)
    // denote the same unknown, so the polynomials must be renamed before they are compared or
    // solved again.
    if (!gContradiction)
        RenameMergedVariables();
    if (!gContradiction)
        SolvePendingByPolynomials(e1);
    if (!gContradiction)
        UnionEqualPolynomials();
    if (!gContradiction)
        RenameMergedVariables();
    if (!gContradiction)
        DeriveLinearEqualities(e1);
    if (!gContradiction)
        UnionAll(e1);
    if (!gContradiction)
        UnionEqualPolynomials();
    if (gContradiction)
        return 0;
    // A union or a new value can make further terms equal or computable, so the rounds repeat
    // until one leaves gClassesChanged unset.
    do {
        RenameMergedVariables();
        if (!gContradiction)
            EvaluateAndClose(true);
        if (!gContradiction)
            UnionEqualPolynomials();
    } while (gClassesChanged && !gContradiction);
    if (gContradiction)
        return 0;
    // Class numbers noted earlier, such as those in e1 and e2, are invalid from here on.
    RenumberClasses();
    if (!gContradiction)
        CheckNegativeAtoms();
    if (!gContradiction)
        ApplyOrderRules();
    if (gClassOverflow)
        return kClassOverflowError;
    if (gContradiction)
        return 0;
    ExportClasses();
    if (RefuteByInstances())
        return 0;
    // This is also returned when instances overflowed; the caller that reports errors checks
    // gInstOverflow to suppress it.
    return kNotRefutedError;
}

}  // namespace

int EqualizeDisjunct(const std::vector<DisjunctLiteral>& literals) {
    const int32_t depth = gBoundVarDepth;
    StartClasses();
    const int result = Search(literals);
    ReleaseExportedClasses();
    ReleaseClasses();
    gBoundVarDepth = depth;
    return result;
}

}  // namespace checker::checker
