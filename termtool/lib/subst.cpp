// Substitutions: undoing bindings, renaming, Skolemization, matching and unification.
#include "termtool/lib/subst.h"

#include <deque>
#include <utility>

#include "termtool/lib/signature.h"
#include "termtool/lib/terms.h"
#include "termtool/lib/var_bank.h"
#include "termtool/lib/work_stack.h"

namespace termtool::lib {

namespace {

/// Marks the fresh variables that SubstNormTerm introduced, so that a walk meeting them again
/// (through the binding of a renamed variable) leaves them alone.
constexpr TermProperties kNormFreshMark = 0x80;

/// The standard weight: stored in a shared cell, counted (variables 1, symbols 2) otherwise.
long standardWeight(TermCell* t) {
    return TermCellQueryProp(t, TermShared) ? t->weight : TermWeight(t, 1, 2);
}

/// Calls `visit` on every variable occurrence of `term`, arguments left to right, bindings not
/// followed.
template <class Visit>
void forEachVarNoDeref(TermCell* term, Visit visit) {
    WorkStack<TermCell*> stack;
    stack.push(term);
    while (!stack.empty()) {
        TermCell* t = stack.pop();
        if (TermIsVar(t)) {
            visit(t);
            continue;
        }
        for (long i = t->arity - 1; i >= 0; --i) {
            stack.push(t->args[i]);
        }
    }
}

/// Whether the unbound variable `var` occurs in `term`, all bindings followed.
bool occursIn(TermCell* var, TermCell* term) {
    WorkStack<TermCell*> stack;
    stack.push(term);
    while (!stack.empty()) {
        long follow = -1;
        TermCell* t = TermDeref(stack.pop(), follow);
        if (t == var) {
            return true;
        }
        for (long i = 0; i < t->arity; ++i) {
            stack.push(t->args[i]);
        }
    }
    return false;
}

}  // namespace

int SubstBacktrackSingle(Subst* subst) {
    if (PStackIsEmpty(subst)) {
        return 0;
    }
    static_cast<TermCell*>(PStackPopP(subst))->binding = nullptr;
    return 1;
}

long SubstBacktrackToPos(Subst* subst, long pos) {
    long undone = 0;
    while (PStackDepth(subst) > pos) {
        static_cast<TermCell*>(PStackPopP(subst))->binding = nullptr;
        ++undone;
    }
    return undone;
}

void SubstBacktrack(Subst* subst) {
    SubstBacktrackToPos(subst, 0);
}

long SubstNormTerm(TermCell* term, Subst* subst, VarBank* vars) {
    long before = vars->fresh_count;
    WorkStack<TermCell*> stack;
    stack.push(term);
    while (!stack.empty()) {
        long follow = -1;
        TermCell* t = TermDeref(stack.pop(), follow);
        if (TermIsVar(t)) {
            if (!TermCellQueryProp(t, kNormFreshMark)) {
                TermCell* fresh = VarBankGetFreshVar(vars);
                TermCellSetProp(fresh, kNormFreshMark);
                // A variable that is its own fresh variable needs no binding (it would be a
                // cycle); it is simply renamed already.
                if (fresh != t) {
                    SubstAddBinding(subst, t, fresh);
                }
            }
            continue;
        }
        for (long i = t->arity - 1; i >= 0; --i) {
            stack.push(t->args[i]);
        }
    }
    return before;
}

int SubstIsRenaming(Subst* subst) {
    auto value = [](TermCell* var) { return var->binding != nullptr ? var->binding : var; };
    for (long i = 0; i < PStackDepth(subst); ++i) {
        TermCell* v = value(static_cast<TermCell*>(PStackElementP(subst, i)));
        if (!TermIsVar(v)) {
            return 0;
        }
        TermCellDelProp(v, TermScratch);
    }
    for (long i = 0; i < PStackDepth(subst); ++i) {
        TermCell* v = value(static_cast<TermCell*>(PStackElementP(subst, i)));
        if (TermCellQueryProp(v, TermScratch)) {
            return 0;
        }
        TermCellSetProp(v, TermScratch);
    }
    return 1;
}

void SubstSkolemizeTerm(TermCell* term, Subst* subst, Signature* sig) {
    forEachVarNoDeref(term, [&](TermCell* var) {
        if (var->binding == nullptr) {
            SubstAddBinding(subst, var, TermConstCellAlloc(SigGetNewSkolemCode(sig, 0)));
        }
    });
}

void SubstBacktrackSkolem(Subst* subst) {
    while (!PStackIsEmpty(subst)) {
        auto* var = static_cast<TermCell*>(PStackPopP(subst));
        TermFree(var->binding);
        var->binding = nullptr;
    }
}

void SubstCompleteInstance(Subst* subst, TermCell* term, TermCell* default_term) {
    forEachVarNoDeref(term, [&](TermCell* var) {
        if (var->binding == nullptr) {
            SubstAddBinding(subst, var, default_term);
        }
    });
}

int SubstBindingPrint(std::FILE* out, TermCell* var, Signature* sig, long follow) {
    TermPrint(out, var, sig, 0);
    std::fputs("<-", out);
    if (var->binding != nullptr) {
        TermPrint(out, var->binding, sig, follow);
        return 1;
    }
    TermPrint(out, var, sig, 0);
    return 0;
}

long SubstPrint(std::FILE* out, Subst* subst, Signature* sig, long follow) {
    std::fputc('{', out);
    for (long i = 0; i < PStackDepth(subst); ++i) {
        if (i > 0) {
            std::fputs(", ", out);
        }
        SubstBindingPrint(out, static_cast<TermCell*>(PStackElementP(subst, i)), sig, follow);
    }
    std::fputc('}', out);
    return PStackDepth(subst);
}

bool SubstComputeMatch(TermCell* pattern, TermCell* target, Subst* subst, TermEqualFun equal) {
    long wp = standardWeight(pattern);
    long wt = standardWeight(target);
    if (wt < wp || (TermIsVar(pattern) && TermCellQueryProp(target, TermPredicatePos))) {
        return false;
    }
    long start = PStackDepth(subst);
    WorkStack<std::pair<TermCell*, TermCell*>> stack;
    stack.push({pattern, target});
    while (!stack.empty()) {
        auto [p, t] = stack.pop();
        if (TermIsVar(p)) {
            if (p->binding == nullptr) {
                SubstAddBinding(subst, p, t);
            } else if (!equal(p->binding, t)) {
                SubstBacktrackToPos(subst, start);
                return false;
            }
            // The variable stands for the whole target part: the pattern grows by its weight.
            wp += standardWeight(t) - 1;
            if (wt < wp) {
                SubstBacktrackToPos(subst, start);
                return false;
            }
            continue;
        }
        if (p->f_code != t->f_code) {
            SubstBacktrackToPos(subst, start);
            return false;
        }
        for (long i = p->arity - 1; i >= 0; --i) {
            stack.push({p->args[i], t->args[i]});
        }
    }
    return true;
}

bool SubstComputeMgu(TermCell* t1, TermCell* t2, Subst* subst) {
    if ((TermCellQueryProp(t1, TermPredicatePos) && TermIsVar(t2)) ||
        (TermCellQueryProp(t2, TermPredicatePos) && TermIsVar(t1))) {
        return false;
    }
    long start = PStackDepth(subst);
    // Pairs are taken from the back. Structural pairs go to the back, so they are decomposed
    // next, depth first; pairs with a variable go to the front and wait until no structural pair
    // is left, in the order in which they were put there.
    std::deque<std::pair<TermCell*, TermCell*>> queue;
    queue.emplace_back(t1, t2);
    while (!queue.empty()) {
        auto [a, b] = queue.back();
        queue.pop_back();
        long fa = -1;
        long fb = -1;
        a = TermDeref(a, fa);
        b = TermDeref(b, fb);
        if (!TermIsVar(a) && !TermIsVar(b)) {
            if (a->f_code != b->f_code) {
                SubstBacktrackToPos(subst, start);
                return false;
            }
            for (long i = a->arity - 1; i >= 0; --i) {
                if (!TermIsVar(a->args[i]) && !TermIsVar(b->args[i])) {
                    queue.emplace_back(a->args[i], b->args[i]);
                } else {
                    queue.emplace_front(a->args[i], b->args[i]);
                }
            }
            continue;
        }
        TermCell* var = TermIsVar(b) ? b : a;
        TermCell* term = TermIsVar(b) ? a : b;
        if (var == term) {
            continue;
        }
        if (occursIn(var, term)) {
            SubstBacktrackToPos(subst, start);
            return false;
        }
        SubstAddBinding(subst, var, term);
    }
    return true;
}

}  // namespace termtool::lib
