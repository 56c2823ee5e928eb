// Matching of terms, types and formulas against patterns through the loci table, and the
// checks of the loci's types with their backtracking through mother types.
#include <array>
#include <utility>
#include <vector>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/property_kinds.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/orders.h"
#include "checker/repr/pattern_obj.h"
#include "checker/repr/term_types.h"
#include "checker/repr/trm_list.h"
#include "checker/repr/widening.h"

namespace checker::repr {

// Matches terms, types and formulas against patterns whose loci are blanks recorded in the shared
// LociSubstitution table. The first occurrence of a locus stores a copy of the term it meets, and
// later occurrences must equal that copy. CheckLociTypesFrom and CheckLociTypes then compare the
// types of the stored terms with the declared ones, from the last locus down to the first,
// climbing to mother types where needed. CheckFuncClusterFit uses both stages to decide whether a
// cluster's adjectives join a term's type. Computing a type can itself use the table, so the
// contents are set aside meanwhile.
bool gCalcLociTypes = false;

namespace {

// The loci table set aside while a type is computed (rounding clears the table) and put back
// after; `pointers` remembers which entries were filled, for the clearing below.
struct LociSnapshot {
    std::array<OwnedTrm, kLociTableSize + 1> entries;
    std::array<bool, kLociTableSize + 1> flags{};
    std::array<const TrmObj*, kLociTableSize + 1> pointers{};
};

// Empties the table by moving its terms out. The caller must restore it before matching goes on.
LociSnapshot SaveLociTable() {
    LociSnapshot s;
    for (int k = 1; k <= kLociTableSize; ++k) {
        // The address is taken before the move. It stays valid as an identity after the term has
        // moved out and back, which is what ClearBelow compares.
        s.pointers[k] = LociSubstitution[k].get();
        s.entries[k] = std::move(LociSubstitution[k]);
        s.flags[k] = LociFlags[k];
    }
    return s;
}

// Moves the terms back, so a snapshot can be restored once; afterwards its addresses and flags
// remain, but its entries are null.
void RestoreLociTable(LociSnapshot& s) {
    for (int k = 1; k <= kLociTableSize; ++k) {
        LociSubstitution[k] = std::move(s.entries[k]);
        LociFlags[k] = s.flags[k];
    }
}

// Disposes of the entries 1 to i - 1 that were filled after the snapshot.
void ClearBelow(const LociSnapshot& s, int32_t i) {
    for (int32_t k = 1; k < i && k <= kLociTableSize; ++k) {
        // An entry with an unchanged address was there at the snapshot and stays. With locus 1
        // filled before and locus 2 filled since, a call with i = 3 clears locus 2 alone.
        if (LociSubstitution[k].get() != s.pointers[k]) {
            LociSubstitution[k].reset();
            LociFlags[k] = false;
        }
    }
}

// Loci count from 1 and the collection from 0, so locus 1 has its declared type at index 0.
const TypObj& DeclaredAt(const base::MCollection& declared, int32_t i) {
    return *static_cast<const TypObj*>(declared.items[i - 1]);
}

// A mode that redefines no other. Only such a declared type lets the checks below go back to a
// locus and try the mother types of its term.
bool IsPlainMode(const TypObj& d) {
    return d.kind == 'M' && RedefOriginalNr(base::coMode, d.nr) == 0;
}

const TrmObj& LocFuncValue(const TrmObj& t) {
    return *static_cast<const LocFuncTrmObj&>(t).value;
}

}  // namespace

// The pattern side may hold loci and the table is the result. For a pattern f(A1, A1), the term
// f(x, x) fills locus 1 with x at the first argument and compares equal at the second, while f(x,
// y) fails there. A failed match does not undo the loci it has filled.
bool MatchTrmWithPattern(const TrmObj& p, const TrmObj& t) {
    if (p.kind == 'A') {
        const int32_t nr = VarNrOf(p);
        if (nr < 1 || nr > kLociTableSize)
            base::InternalError(2104);
        if (LociSubstitution[nr]) {
            const TrmObj* entry = LociSubstitution[nr].get();
            // A stored term with a type qualification is compared by the term inside it, so the
            // qualification does not prevent equality.
            if (entry->kind == kTrmQua)
                entry = static_cast<const QuaTrmObj*>(entry)->term.get();
            return EqTrm(t, *entry);
        }
        LociSubstitution[nr] = CopyTrm(t);
        return true;
    }
    if (p.kind != t.kind) {
        // Inferred constants are opened up only when the kinds differ; two 'D' terms are compared
        // by number below. 'D' is handled before 'H', so the private functor step sees no inferred
        // constant on either side.
        if (p.kind == 'D')
            return MatchTrmWithPattern(InferredConstTerm(p), t);
        if (t.kind == 'D')
            return MatchTrmWithPattern(p, InferredConstTerm(t));
        if (p.kind != 'H' && t.kind != 'H')
            return false;
        // Private functors on either side are replaced by their values and the match starts over.
        // Two 'H' terms do not come here, but are compared by number and arguments.
        const TrmObj& pv = p.kind == 'H' ? LocFuncValue(p) : p;
        const TrmObj& tv = t.kind == 'H' ? LocFuncValue(t) : t;
        if (pv.kind == kTrmInCor || tv.kind == kTrmInCor)
            return false;
        return MatchTrmWithPattern(pv, tv);
    }
    switch (p.kind) {
        case kTrmInCor:
            return false;
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'N':
        case 'X':
        case 'Z':
            return VarNrOf(p) == VarNrOf(t);
        case 'F':
        case 'G':
        case 'H':
        case 'U': {
            const auto& fp = static_cast<const FuncTrmObj&>(p);
            const auto& ft = static_cast<const FuncTrmObj&>(t);
            return fp.nr == ft.nr && MatchTrmList(fp.args.get(), ft.args.get());
        }
        case 'K': {
            const auto& fp = static_cast<const FuncTrmObj&>(p);
            const auto& ft = static_cast<const FuncTrmObj&>(t);
            if (fp.nr == ft.nr && MatchTrmList(fp.args.get(), ft.args.get()))
                return true;
            // The numbers or arguments differ as written, so the terms are tried again by base
            // numbers and adjusted arguments. This lets a functor match its redefinition.
            int32_t np = 0, nt = 0;
            TrmList ap = nullptr, at = nullptr;
            AdjustFuncTrm(fp, np, ap);
            AdjustFuncTrm(ft, nt, at);
            return np == nt && MatchTrmList(ap, at);
        }
        case kTrmFraenkel: {
            const auto& fp = static_cast<const FraenkelTrmObj&>(p);
            const auto& ft = static_cast<const FraenkelTrmObj&>(t);
            if (fp.types.count != ft.types.count)
                return false;
            // The variable types are matched in order before the sample and the formula, so loci
            // filled by a type already bind when the sample is compared.
            for (int32_t i = 0; i < fp.types.count; ++i) {
                if (!MatchTyp(*fp.TypAt(i), *ft.TypAt(i)))
                    return false;
            }
            return MatchTrmWithPattern(*fp.sample, *ft.sample) &&
                   StrictEqFrm(*fp.formula, *ft.formula);
        }
        case kTrmIt:
            return true;
        default:
            base::InternalError(2104);
    }
}

// The lengths are compared first, so the loop can step both lists while testing just one for its
// end.
bool MatchTrmList(TrmList p, TrmList t) {
    if (TrmListLength(p) != TrmListLength(t))
        return false;
    for (; p != nullptr; p = p->next.get(), t = t->next.get()) {
        if (!MatchTrmWithPattern(*p->term, *t->term))
            return false;
    }
    return true;
}

bool MatchAttrTest(const AttrObj& b, const AttrObj& a) {
    // The subset test hands over its operands the other way round from MatchAttr, so they are
    // swapped here.
    return MatchAttr(a, b);
}

// Both attributes are reduced to base number and adjusted arguments. The value must agree too, so
// an adjective does not match its negation.
bool MatchAttr(const AttrObj& pattern, const AttrObj& a) {
    int32_t np = 0, na = 0;
    TrmList ap = nullptr, aa = nullptr;
    AdjustAttr(pattern, np, ap);
    AdjustAttr(a, na, aa);
    return np == na && pattern.value == a.value && MatchTrmList(ap, aa);
}

bool MatchTyp(const TypObj& p, const TypObj& t) {
    if (p.kind != t.kind)
        return false;
    if (p.kind != 'G' && p.kind != 'M')
        base::InternalError(2102);
    // Adjectives must agree in both directions: the written ones of each type must be found among
    // the full ones of the other. This runs before the arguments are compared and may already fill
    // loci.
    if (!p.lower->IsSubsetOf(*t.upper, MatchAttrTest) ||
        !t.lower->IsSubsetOf(*p.upper, MatchAttrTest))
        return false;
    if (p.nr == t.nr && MatchTrmList(p.args.get(), t.args.get()))
        return true;
    if (p.kind == 'G')
        return false;
    // Only the matched type is reduced to its base mode. If mode 12 redefines mode 7, a pattern
    // with 7 accepts a type with 12, but a pattern with 12 does not accept one with 7.
    int32_t nt = 0;
    TrmList at = nullptr;
    AdjustTyp(t, nt, at);
    return nt == p.nr && MatchTrmList(p.args.get(), at);
}

// Private predicates are followed on both sides first, so a formula matches its abbreviation. Loci
// inside the terms and types are filled as in MatchTrmWithPattern.
bool StrictEqFrm(const FrmObj& pattern, const FrmObj& formula) {
    const FrmObj& p = SkipLocPred(pattern);
    const FrmObj& f = SkipLocPred(formula);
    if (p.kind != f.kind)
        return false;
    switch (p.kind) {
        case kFrmConj: {
            const auto& cp = static_cast<const ConjFrmObj&>(p);
            const auto& cf = static_cast<const ConjFrmObj&>(f);
            if (cp.Count() != cf.Count())
                return false;
            // Conjuncts are paired by position, so the same conjuncts in another order do not
            // match.
            for (int32_t i = 0; i < cp.Count(); ++i) {
                if (!StrictEqFrm(*cp.At(i), *cf.At(i)))
                    return false;
            }
            return true;
        }
        case kFrmThesis:
        case kFrmVerum:
            return true;
        case 'P':
        case 'S': {
            const auto& pp = static_cast<const PredFrmObj&>(p);
            const auto& pf = static_cast<const PredFrmObj&>(f);
            return pp.nr == pf.nr && MatchTrmList(pp.args.get(), pf.args.get());
        }
        case 'R':
        case 'V': {
            const auto& pp = static_cast<const PredFrmObj&>(p);
            const auto& pf = static_cast<const PredFrmObj&>(f);
            if (pp.nr == pf.nr && MatchTrmList(pp.args.get(), pf.args.get()))
                return true;
            // As with modes, the formula is reduced to its base predicate or attribute while the
            // pattern keeps its own number.
            int32_t nf = 0;
            TrmList af = nullptr;
            if (p.kind == 'R')
                AdjustPredFrm(pf, nf, af);
            else
                AdjustAttrFrm(pf, nf, af);
            return pp.nr == nf && MatchTrmList(pp.args.get(), af);
        }
        case kFrmQual: {
            const auto& qp = static_cast<const QualFrmObj&>(p);
            const auto& qf = static_cast<const QualFrmObj&>(f);
            return MatchTrmWithPattern(*qp.term, *qf.term) && MatchTyp(*qp.type, *qf.type);
        }
        case kFrmUniv: {
            const auto& up = static_cast<const UnivFrmObj&>(p);
            const auto& uf = static_cast<const UnivFrmObj&>(f);
            return MatchTyp(*up.type, *uf.type) && StrictEqFrm(*up.scope, *uf.scope);
        }
        case kFrmNeg:
            return StrictEqFrm(*static_cast<const NegFrmObj&>(p).arg,
                               *static_cast<const NegFrmObj&>(f).arg);
        default:
            base::InternalError(2103);
    }
}

// Leaves the adjectives to the caller and compares just the mode or structure with its arguments.
// Matching the arguments is also what fills the loci that were not written.
bool SameRadix(const TypObj& declared, const TypObj& t, bool strict) {
    if (declared.kind != t.kind)
        return false;
    if (declared.nr == t.nr && MatchTrmList(declared.args.get(), t.args.get()))
        return true;
    if (strict || t.kind != 'M')
        return false;
    int32_t nt = 0;
    TrmList at = nullptr;
    AdjustTyp(t, nt, at);
    return nt == declared.nr && MatchTrmList(declared.args.get(), at);
}

namespace {

void PutLocus(int32_t i, const TrmObj& t) {
    LociSubstitution[i] = CopyTrm(t);
    // A flagged locus must have the declared type as it stands: CheckLociTypesFrom neither widens
    // its type nor climbs to mother types.
    LociFlags[i] = t.kind == kTrmExactLocus;
}

}  // namespace

// Returns false when the types do not fit. With visible positions 2 and 3 and arguments x and y, x
// goes to locus 2 and y to locus 3, while locus 1 stays empty until the type of a later locus
// determines it.
bool InstLociFromArgs(const PatternObj& pattern, TrmList args) {
    DisposeLociTable();
    if (pattern.lociTypes.count == 0)
        return args == nullptr;
    for (int32_t k = 0; k < pattern.visible.count && args != nullptr; ++k) {
        PutLocus(pattern.visible.Value(k), *args->term);
        args = args->next.get();
    }
    if (args != nullptr)
        base::InternalError(2538);
    return CheckLociTypesFrom(pattern.lociTypes, pattern.lociTypes.count);
}

// Unlike InstLociFromArgs, this gives the terms to consecutive loci, so none is skipped as hidden.
bool InstLociFromTrmList(TrmList list, const base::MCollection& lociTypes) {
    DisposeLociTable();
    int32_t i = 1;
    for (; list != nullptr && i <= lociTypes.count; ++i, list = list->next.get())
        PutLocus(i, *list->term);
    if (list != nullptr)
        base::InternalError(2559);
    if (lociTypes.count == 0)
        return true;
    return CheckLociTypesFrom(lociTypes, lociTypes.count);
}

// Works from locus i down to 1 by recursion, because the declared type of a locus may mention
// earlier ones. If locus 2 holds x and is declared with a type over locus 1, matching the type of
// x fills locus 1 before the recursion reaches it. Each level that fails clears what it caused to
// be filled, so the caller can try another type.
bool CheckLociTypesFrom(const base::MCollection& declared, int32_t i) {
    if (i < 1 || i > kLociTableSize || !LociSubstitution[i])
        base::InternalError(2536);
    const TypObj& d = DeclaredAt(declared, i);
    const bool flag = LociFlags[i];
    LociSnapshot snap = SaveLociTable();
    // The term is read from the snapshot because its table entry was moved out just before.
    OwnedTyp t = CachedTrmTyp(*snap.entries[i]);
    RoundUpTypAttrs(*t);
    RestoreLociTable(snap);
    if (!d.lower->IsSubsetOf(*t->upper, MatchAttrTest))
        return false;
    if (!flag) {
        t = WidenTypTo(d, std::move(t));
        if (!t)
            return false;
    }
    // The lower loci are part of the test: a type that fits here but leads to a failure below is
    // given up for the next mother type.
    if (SameRadix(d, *t, flag) && (i == 1 || CheckLociTypesFrom(declared, i - 1)))
        return true;
    ClearBelow(snap, i);
    // Climbing is tried only for an unflagged locus declared with a plain mode; in the other cases
    // the first failure is final.
    if (flag || !IsPlainMode(d))
        return false;
    for (;;) {
        // The widest mode has nothing above it, so the climb ends here. Each other round moves to
        // a mother type, then widens that towards the declared one.
        if (IsAnyMode(*t))
            return false;
        OwnedTyp mother = MotherTyp(*t);
        if (!mother)
            return false;
        t = WidenTypTo(d, std::move(mother));
        if (!t)
            return false;
        if (SameRadix(d, *t, false) && (i == 1 || CheckLociTypesFrom(declared, i - 1)))
            return true;
        // Drops the loci filled by the failed attempt, since they would otherwise force the next
        // mother type to agree with them.
        ClearBelow(snap, i);
    }
}

// Does the same search as CheckLociTypesFrom with a loop in place of recursion, but needs loci 1
// to n filled beforehand and ignores the exact flags. Type computes the type of locus i, Try
// widens and matches it, Next climbs to the mother type, and Back returns to locus i + 1. With n =
// 2, if locus 1 fails, the search goes back to locus 2, climbs from the type reached there, and on
// a match computes locus 1 again.
bool CheckLociTypes(const base::MCollection& declared) {
    const int32_t n = declared.count;
    for (int32_t k = 1; k <= n; ++k) {
        if (!LociSubstitution[k])
            base::InternalError(2552);
    }
    // Both vectors are indexed by locus, with entry 0 unused; they play the part of the
    // recursion's local variables.
    std::vector<OwnedTyp> reached(n + 1);
    std::vector<LociSnapshot> snaps(n + 1);
    int32_t i = n;
    enum class Step { Type, Try, Back, Next } step = Step::Type;
    OwnedTyp t;
    while (i >= 1) {
        const TypObj& d = DeclaredAt(declared, i);
        switch (step) {
            case Step::Type: {
                LociSnapshot& snap = snaps[i];
                snap = SaveLociTable();
                t = gCalcLociTypes ? CalcTrmTyp(*snap.entries[i]) : CachedTrmTyp(*snap.entries[i]);
                RestoreLociTable(snap);
                if (!d.lower->IsSubsetOf(*t->upper, SameBaseAndValue)) {
                    t.reset();
                    step = Step::Back;
                } else {
                    step = Step::Try;
                }
                break;
            }
            case Step::Try:
                t = WidenTypTo(d, std::move(t));
                if (!t) {
                    step = Step::Back;
                    break;
                }
                // Kept so that a later failure at a lower locus can resume the climb from this
                // type.
                reached[i] = std::move(t);
                if (SameRadix(d, *reached[i], false)) {
                    --i;
                    step = Step::Type;
                } else {
                    ClearBelow(snaps[i], i);
                    step = Step::Next;
                }
                break;
            case Step::Back:
                reached[i].reset();
                ++i;
                // Going back past the last locus means that no choice is left.
                if (i > n) {
                    DisposeLociTable();
                    return false;
                }
                // For other declared types the step stays Back, so the next round moves one locus
                // further up.
                if (IsPlainMode(DeclaredAt(declared, i)))
                    step = Step::Next;
                break;
            case Step::Next:
                // The climb starts from the type last accepted or tried here; without a mother
                // type this locus is exhausted.
                t = reached[i] ? MotherTyp(*reached[i]) : nullptr;
                reached[i].reset();
                if (!t) {
                    step = Step::Back;
                    break;
                }
                ClearBelow(snaps[i], i);
                step = Step::Try;
                break;
        }
    }
    return true;
}

// Changes the adjectives only after the term, the loci types and, if the cluster names one, the
// type have matched. The loci table is overwritten on the way and left empty.
void CheckFuncClusterFit(const FClusterObj& cluster,
                         const TrmObj& t,
                         const TypObj& type,
                         MAttrCollection& adjectives) {
    DisposeLociTable();
    // Nothing would be gained from a cluster whose consequent is already present, so the costly
    // matching is skipped.
    if (cluster.consequent->IsSubsetOf(adjectives, SameBaseAndValue))
        return;
    bool fit = MatchTrmWithPattern(*cluster.term, t) && CheckLociTypes(cluster.lociTypes);
    if (!fit && t.kind == 'K') {
        const auto& f = static_cast<const FuncTrmObj&>(t);
        const PropertiesRec& props = Constr(base::coFunctor, f.nr)->properties;
        // For a commutative functor, a cluster on f(a, b) may fit the term f(b, a), so the two
        // arguments named by the property are exchanged for a second try.
        if (props.Has(base::syCommutativity)) {
            OwnedTrm swapped =
                NewFuncTrmOfKind('K', f.nr, SwapTwoTrms(f.args.get(), props.arg1, props.arg2));
            // The failed try may have left loci filled, and a filled locus accepts only an equal
            // term, so the table is emptied first.
            DisposeLociTable();
            fit = MatchTrmWithPattern(*cluster.term, *swapped) && CheckLociTypes(cluster.lociTypes);
        }
    }
    if (fit) {
        if (cluster.type) {
            // A copy is widened, so the caller's type stays unchanged. The widened type is matched
            // with the loci already filled, so it must agree with the terms found so far.
            OwnedTyp w = WidenTypTo(*cluster.type, CopyTyp(type));
            if (w && MatchTyp(*cluster.type, *w)) {
                // The consequent is merged while the matched terms are still in the table;
                // disposing of the table first would leave its loci without values.
                StartLociSubstitution();
                adjectives.EnlargeBy(*cluster.consequent);
                StopLociSubstitution();
            }
        } else {
            StartLociSubstitution();
            adjectives.EnlargeBy(*cluster.consequent);
            StopLociSubstitution();
        }
    }
    DisposeLociTable();
}

}  // namespace checker::repr
