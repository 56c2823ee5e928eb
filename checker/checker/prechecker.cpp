/*
 * Rewrites formulas in stages: SplitConjuncts builds a new formula, the two normalisers change it
 * in place, and DisjunctiveForm expands it over a shared list of literals. The normalisers and the
 * two disjunctive forms are mutually recursive pairs, one function for each polarity, and a
 * negation switches between them. The quantifier handlers must be installed before normalising,
 * and gCurLiteralList must point to a list before literals are entered. BoundLevel is shared with
 * the walks and tells the handlers which bound variables are meant.
 */
#include "checker/checker/prechecker.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"
#include "checker/checker/fixed_vars.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/ground_terms.h"
#include "checker/repr/walks.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

LiteralList* gCurLiteralList = nullptr;
QuantChainProc gQuantChainProc = nullptr;
cr::TrmSlotProc gBoundVarProc = nullptr;
VarTypeProc gVarTypeProc = nullptr;
int32_t gConstNbr = 0;
int32_t gConstBase = 0;
bool gConstOverflow = false;
bool gSplitVarUsed = false;

namespace {

constexpr int kSplitKindError = 2040;
constexpr int kNormalizeFormulaKindError = 2640;
constexpr int kNormalizeNegationKindError = 2641;

/// Takes conjunct i of c out as an owned formula; the slot is left null for the caller to
/// drop (DeleteAll) once every conjunct is taken.
cr::OwnedFrm TakeConjunct(cr::ConjFrmObj& c, int32_t i) {
    cr::OwnedFrm f(c.At(i));
    // Clearing the slot leaves f as the only owner; otherwise the collection would delete the
    // formula as well.
    c.conjuncts.items[i] = nullptr;
    return f;
}

void AppendConjunct(cb::MCollection& list, cr::OwnedFrm f) {
    list.Insert(std::unique_ptr<cb::MObject>(f.release()));
}

// Only the kind is tested, and an empty slot gives false. Callers compare the level themselves.
bool IsVarOfLevelAtMost(const cr::OwnedTrm& slot, char kind) {
    return slot && slot->kind == kind;
}

/// The single disjunct {index -> value} as a set.
InstCollection SingleLiteral(const cr::FrmObj& f, int32_t value) {
    // The handler rewrites bound variables in place, so it works on a copy and f stays as it was.
    // The rewriting must come before the lookup, because literals are compared in their rewritten
    // form.
    cr::OwnedFrm copy = cr::CopyFrm(f);
    if (gBoundVarProc != nullptr)
        cr::WithinFrm(*copy, gBoundVarProc);
    const int32_t index = LiteralIndex(std::move(copy));
    cb::NatFunc d(1, 4);
    d.Assign(index, value);
    return InstCollection::InitSingleCopy(std::move(d));
}

}  // namespace

void MarkBoundVarUse(cr::OwnedTrm& slot) {
    if (IsVarOfLevelAtMost(slot, 'B') && static_cast<cr::VarTrmObj&>(*slot).nr == cr::BoundLevel)
        gSplitVarUsed = true;
}

void ShiftBoundVarDown(cr::OwnedTrm& slot) {
    if (IsVarOfLevelAtMost(slot, 'B')) {
        auto& v = static_cast<cr::VarTrmObj&>(*slot);
        if (v.nr > cr::BoundLevel)
            --v.nr;
    }
}

cr::OwnedFrm SplitConjuncts(const cr::FrmObj& f) {
    switch (f.kind) {
        case cr::kFrmThesis:
            return cr::CopyFrm(f);
        case cr::kFrmVerum:
        case cr::kFrmInCor:
        case 'P':
        case 'R':
        case 'V':
        case cr::kFrmQual:
            return cr::CopyExpFrm(f);
        case 'S': {
            const auto& s = static_cast<const cr::LocPredFrmObj&>(f);
            // A private predicate whose value is an incorrect formula is kept as an atom, since
            // there is nothing to split; otherwise its value takes its place.
            if (s.value->kind == cr::kFrmInCor)
                return cr::CopyExpFrm(f);
            return SplitConjuncts(*s.value);
        }
        case cr::kFrmConj: {
            const auto& c = static_cast<const cr::ConjFrmObj&>(f);
            // Starting from verum makes an empty conjunction come out as verum.
            cr::OwnedFrm r = cr::NewVerumFrm();
            for (int32_t i = 0; i < c.Count(); ++i)
                r = cr::ConjoinFrm(std::move(r), SplitConjuncts(*c.At(i)));
            return r;
        }
        case cr::kFrmNeg:
            // The argument is split, but the negation stays around the whole of it: a negated
            // conjunction is not the conjunction of the negations.
            return cr::NewNegFrm(SplitConjuncts(*static_cast<const cr::NegFrmObj&>(f).arg));
        case cr::kFrmUniv: {
            const auto& u = static_cast<const cr::UnivFrmObj&>(f);
            // The level must be raised before the scope is visited, because MarkBoundVarUse
            // compares variable numbers with it. It is lowered again before returning, so the
            // enclosing quantifier finds its own level.
            ++cr::BoundLevel;
            cr::OwnedFrm r = SplitConjuncts(*u.scope);
            if (r->kind == cr::kFrmConj) {
                auto& c = static_cast<cr::ConjFrmObj&>(*r);
                for (int32_t i = 0; i < c.Count(); ++i) {
                    gSplitVarUsed = false;
                    cr::WithinFrm(*c.At(i), MarkBoundVarUse);
                    // Each conjunct that uses the variable gets its own quantifier with its own
                    // copy of the type.
                    if (gSplitVarUsed) {
                        cr::OwnedFrm scope = TakeConjunct(c, i);
                        cr::OwnedFrm q = cr::NewUnivFrm(cr::CopyExpTyp(*u.type), std::move(scope));
                        c.conjuncts.items[i] = q.release();
                    } else {
                        // This conjunct leaves the quantifier, so variables bound inside it move
                        // down one level. In `for x holds p & for y holds Q[y]`, y has number 2
                        // and becomes 1.
                        cr::WithinFrm(*c.At(i), ShiftBoundVarDown);
                    }
                }
            } else {
                // A scope that is not a conjunction keeps its quantifier, whether or not it uses
                // the variable.
                r = cr::NewUnivFrm(cr::CopyExpTyp(*u.type), std::move(r));
            }
            --cr::BoundLevel;
            return r;
        }
        default:
            cb::InternalError(kSplitKindError);
    }
}

namespace {

// One level of flattening is enough, because `normalize` has already flattened what it returns.
// For A & not not (B & C) the second conjunct becomes B & C and its parts are lifted, giving A & B
// & C.
void NormalizeConjunction(cr::OwnedFrm& f, void (*normalize)(cr::OwnedFrm&)) {
    auto& c = static_cast<cr::ConjFrmObj&>(*f);
    cb::MCollection list(c.Count(), 4);
    for (int32_t i = 0; i < c.Count(); ++i) {
        cr::OwnedFrm e = TakeConjunct(c, i);
        normalize(e);
        if (e->kind == cr::kFrmConj) {
            auto& inner = static_cast<cr::ConjFrmObj&>(*e);
            for (int32_t k = 0; k < inner.Count(); ++k)
                AppendConjunct(list, TakeConjunct(inner, k));
            inner.conjuncts.DeleteAll();
        } else {
            AppendConjunct(list, std::move(e));
        }
    }
    c.conjuncts.DeleteAll();
    // The new object is built, with the old pid, before the assignment destroys the old
    // conjunction; c must not be used after this.
    f = std::make_unique<cr::ConjFrmObj>(std::move(list), f->pid);
}

void NormalizeUnderNegation(cr::OwnedFrm& f, void (*normalizeArg)(cr::OwnedFrm&)) {
    auto& n = static_cast<cr::NegFrmObj&>(*f);
    normalizeArg(n.arg);
    if (n.arg->kind == cr::kFrmNeg) {
        // The inner formula lives inside f, so it is moved out before f is replaced.
        cr::OwnedFrm inner = std::move(static_cast<cr::NegFrmObj&>(*n.arg).arg);
        f = std::move(inner);
    }
}

// The universal kind is left out because the two normalisers treat it differently.
bool IsLiteralKind(char kind) {
    switch (kind) {
        case cr::kFrmThesis:
        case cr::kFrmVerum:
        case cr::kFrmInCor:
        case 'P':
        case 'R':
        case 'S':
        case 'V':
        case cr::kFrmQual:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Handles a formula in asserted position, where a universal formula is left whole. For `not for x
// holds P[x]` it passes the argument to NormalizeFormula, which removes the quantifier, and the
// result is `not P[c]` with a new constant c.
void NormalizeNegation(cr::OwnedFrm& f) {
    if (IsLiteralKind(f->kind) || f->kind == cr::kFrmUniv)
        return;
    if (f->kind == cr::kFrmConj)
        NormalizeConjunction(f, NormalizeNegation);
    else if (f->kind == cr::kFrmNeg)
        NormalizeUnderNegation(f, NormalizeFormula);
    else
        cb::InternalError(kNormalizeNegationKindError);
}

void NormalizeFormula(cr::OwnedFrm& f) {
    if (IsLiteralKind(f->kind))
        return;
    if (f->kind == cr::kFrmUniv) {
        // The handler must run before the first type is passed on, since it fixes the number from
        // which the chain's variables are counted.
        gQuantChainProc();
        cr::BoundLevel = 0;
        while (f->kind == cr::kFrmUniv) {
            ++cr::BoundLevel;
            auto& u = static_cast<cr::UnivFrmObj&>(*f);
            // The type is copied because its quantifier is destroyed when f takes over the scope
            // below.
            gVarTypeProc(cr::CopyTyp(*u.type));
            cr::OwnedFrm scope = std::move(u.scope);
            f = std::move(scope);
        }
        // One walk replaces the variables of the whole chain, with BoundLevel equal to the number
        // of quantifiers removed. What is left is not universal, so the call after it goes on with
        // another kind.
        cr::WithinFrm(*f, gBoundVarProc);
        NormalizeFormula(f);
    } else if (f->kind == cr::kFrmConj) {
        NormalizeConjunction(f, NormalizeFormula);
    } else if (f->kind == cr::kFrmNeg) {
        NormalizeUnderNegation(f, NormalizeNegation);
    } else {
        cb::InternalError(kNormalizeFormulaKindError);
    }
}

void StartConstChain() {
    gConstBase = gConstNbr;
}

void BoundVarToChainVar(cr::OwnedTrm& slot, char kind, int32_t base) {
    if (!slot || slot->kind != 'B')
        return;
    auto& v = static_cast<cr::VarTrmObj&>(*slot);
    // With base 3 and BoundLevel 2, variables 1 and 2 become 4 and 5 of the given kind, while
    // variable 3, bound deeper, becomes bound variable 1.
    if (v.nr > cr::BoundLevel)
        v.nr -= cr::BoundLevel;
    else
        slot = cr::NewVarTrm(kind, base + v.nr);
}

void BoundVarToConst(cr::OwnedTrm& slot) {
    BoundVarToChainVar(slot, 'C', gConstBase);
}

void AddConstOfType(cr::OwnedTyp type) {
    if (gConstNbr >= kMaxFixedVars) {
        // The type is dropped and no constant is entered, but normalising goes on, so only this
        // flag tells of the overflow.
        gConstOverflow = true;
        return;
    }
    // The type may mention earlier variables of the chain. They get the same numbers as in the
    // scope, because gConstBase does not change within a chain.
    cr::WithinTyp(*type, BoundVarToConst);
    ++gConstNbr;
    cr::InferConstInType(*type);
    gFixedVars->Enter(gConstNbr, std::move(type));
}

void InstallConstHandlers() {
    gQuantChainProc = StartConstChain;
    gBoundVarProc = BoundVarToConst;
    gVarTypeProc = AddConstOfType;
}

InstCollection DisjunctiveForm(const cr::FrmObj& f) {
    switch (f.kind) {
        case cr::kFrmVerum:
            return InstCollection::InitTop();
        case cr::kFrmConj: {
            const auto& c = static_cast<const cr::ConjFrmObj&>(f);
            // Top is neutral for the product, so an empty conjunction is true. Two conjuncts with
            // two disjuncts each are combined into up to four.
            InstCollection r = InstCollection::InitTop();
            for (int32_t i = 0; i < c.Count(); ++i)
                r.ProductWith(DisjunctiveForm(*c.At(i)));
            return r;
        }
        case cr::kFrmNeg:
            return NegatedDisjunctiveForm(*static_cast<const cr::NegFrmObj&>(f).arg);
        default:
            return SingleLiteral(f, 1);
    }
}

// By De Morgan a negated conjunction is a union: not (A & not B) gives the disjuncts {A = 0} and
// {B = 1}. Negated verum has no disjunct at all.
InstCollection NegatedDisjunctiveForm(const cr::FrmObj& f) {
    switch (f.kind) {
        case cr::kFrmVerum:
            return InstCollection::InitEmpty();
        case cr::kFrmConj: {
            const auto& c = static_cast<const cr::ConjFrmObj&>(f);
            InstCollection r = InstCollection::InitEmpty();
            for (int32_t i = 0; i < c.Count(); ++i)
                r.UnionWith(NegatedDisjunctiveForm(*c.At(i)));
            return r;
        }
        case cr::kFrmNeg:
            return DisjunctiveForm(*static_cast<const cr::NegFrmObj&>(f).arg);
        default:
            return SingleLiteral(f, 0);
    }
}

int32_t FindLiteral(const cr::FrmObj& f, const LiteralList& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (cr::EqFrm(*list[i], f))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t LiteralIndex(cr::OwnedFrm f) {
    const int32_t found = FindLiteral(*f, *gCurLiteralList);
    if (found >= 0)
        return found;
    gCurLiteralList->push_back(std::move(f));
    // Entries are added only at the end, so indices already used in disjuncts stay valid.
    return static_cast<int32_t>(gCurLiteralList->size()) - 1;
}

// Here the formula is copied only when it is new, so a lookup that succeeds costs no copy.
int32_t LiteralIndex(const cr::FrmObj& f) {
    const int32_t found = FindLiteral(f, *gCurLiteralList);
    if (found >= 0)
        return found;
    gCurLiteralList->push_back(cr::CopyFrm(f));
    return static_cast<int32_t>(gCurLiteralList->size()) - 1;
}

// Polarity plays no part, since a literal and its negation share one entry. Unlike SingleLiteral,
// this enters the formula as it stands, without calling gBoundVarProc.
void RegisterLiterals(const cr::FrmObj& f) {
    switch (f.kind) {
        case cr::kFrmVerum:
            return;
        case cr::kFrmConj: {
            const auto& c = static_cast<const cr::ConjFrmObj&>(f);
            for (int32_t i = 0; i < c.Count(); ++i)
                RegisterLiterals(*c.At(i));
            return;
        }
        case cr::kFrmNeg:
            RegisterLiterals(*static_cast<const cr::NegFrmObj&>(f).arg);
            return;
        default:
            LiteralIndex(cr::CopyFrm(f));
    }
}

}  // namespace checker::checker
