// Substitutions: the record of which variables were bound, in binding order, so that bindings
// can be undone back to any earlier point (a variable carries its value in its own `binding`
// field). On top of it: one-sided matching, most general unification with occurs check, fresh
// renaming, Skolemization and instance completion of the variables of a term.
#pragma once

#include <cstdio>

#include "termtool/lib/pstack.h"
#include "termtool/lib/term_cell.h"

namespace termtool::lib {

struct Signature;
struct VarBank;

/// A substitution: a PStack of variable cells, bottom first in binding order. Invariant: every
/// variable on the stack has a binding, and each binding made through these operations is
/// recorded exactly once. Undoing clears bindings; the bound-to terms are not freed (except by
/// `SubstBacktrackSkolem`).
using Subst = PStack;

/// Equality of an already bound pattern variable's binding and a target subterm, as matching
/// uses it (identity of shared cells, or a structural test).
using TermEqualFun = bool (*)(TermCell*, TermCell*);

/// Identity of cells: the equality of shared terms of one bank.
inline bool TermCellsIdentical(TermCell* a, TermCell* b) {
    return a == b;
}

/// New empty substitution.
inline Subst* SubstAlloc() {
    return PStackNew();
}

/// Frees the record; the caller backtracks it first if the bindings must go.
inline void SubstFree(Subst* subst) {
    PStackRelease(subst);
}

/// Binds `var` to `term` and records it; returns the size of `subst` before the call.
inline long SubstAddBinding(Subst* subst, TermCell* var, TermCell* term) {
    long before = PStackDepth(subst);
    var->binding = term;
    PStackPushP(subst, var);
    return before;
}

/// 0 if `subst` is empty; otherwise unbinds the last recorded variable and returns 1.
int SubstBacktrackSingle(Subst* subst);

/// Unbinds the recorded variables, last first, until `subst` holds `pos` of them; returns how
/// many were undone.
long SubstBacktrackToPos(Subst* subst, long pos);

/// Unbinds every recorded variable, last first, and empties `subst`.
void SubstBacktrack(Subst* subst);

/// Binds every variable of `term` (all bindings followed) that is not yet renamed to a new
/// fresh variable of `vars`, in the order of first occurrence; the fresh variables get property
/// 0x80 and are skipped when met again. Returns `vars`'s `fresh_count` before the call.
long SubstNormTerm(TermCell* term, Subst* subst, VarBank* vars);

/// 1 if the recorded bindings map variables injectively onto variables (an empty substitution
/// is a renaming), else 0. Leaves `TermScratch` set on the values.
int SubstIsRenaming(Subst* subst);

/// Binds every unbound variable of `term` (bindings not followed) to a new unshared constant of
/// a new Skolem symbol of `sig`.
void SubstSkolemizeTerm(TermCell* term, Subst* subst, Signature* sig);

/// Undoes `SubstSkolemizeTerm`: unbinds every recorded variable and frees its binding.
void SubstBacktrackSkolem(Subst* subst);

/// Binds every unbound variable of `term` (bindings not followed) to `default_term`.
void SubstCompleteInstance(Subst* subst, TermCell* term, TermCell* default_term);

/// Prints "var<-binding" (the binding under `follow`); returns 1 if `var` is bound, else 0.
int SubstBindingPrint(std::FILE* out, TermCell* var, Signature* sig, long follow);

/// Prints "{" the bindings, bottom first, separated by ", " "}"; returns their number.
long SubstPrint(std::FILE* out, Subst* subst, Signature* sig, long follow);

/// True if `subst` can be extended by bindings of the pattern's variables that make `pattern`
/// equal to `target`; `equal` decides for an already bound variable. Bindings of the target are
/// never followed. On failure `subst` is as it was before the call.
bool SubstComputeMatch(TermCell* pattern, TermCell* target, Subst* subst, TermEqualFun equal);

/// True if `t1` and `t2` are unifiable; `subst` is then extended by a most general unifier.
/// Bindings are followed completely on both sides. On failure `subst` is as it was.
bool SubstComputeMgu(TermCell* t1, TermCell* t2, Subst* subst);

}  // namespace termtool::lib
