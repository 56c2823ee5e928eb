// Normal-form steps of pointer formulas. The context-free steps run on one rewriting engine:
// a node is rewritten at its root while a rule applies, its operands are treated, the node is
// rebuilt and treated again when one changed, and it is rewritten after its operands, treated
// anew when that changes it. A frame holds one reference to the node it works on, so that a
// node replaced on the way is freed exactly when nothing else holds it.
#include "termtool/clauses/formula_cnf_ptr.h"

#include <vector>

#include "termtool/clauses/inference_doc.h"
#include "termtool/clauses/junction_simplify.h"
#include "termtool/clauses/tformula.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/output.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/var_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

// Brings pointer formulas to conjunctive normal form in a fixed order of steps run by
// WFormulaConjunctiveNF, each relying on the shape the earlier ones leave. Simplification,
// negation normal form, miniscoping, quantifier shifting and distribution run through rewrite,
// keep unchanged subtrees and swap the result into the caller's slot with inSlot. Renaming and
// Skolemization instead build a new tree with rebuildScoped, passing replacements for variables
// through their binding fields. All steps share one ownership rule: a new node has count 0 until a
// parent, a frame or a slot retains it, and whoever retains must release.
void retain(Formula* f) {
    f->refcount++;
}

// FormulaFree acts only at count 0, so giving up a reference to a node that others still hold just
// lowers the count.
void release(Formula* f) {
    f->refcount--;
    FormulaFree(f);
}

bool isQuantor(const Formula* f) {
    return f->op == kFormulaExists || f->op == kFormulaForall;
}

// Relies on the numbering of the kinds: all those from kFormulaAnd (4) upward have two operands,
// so a new unary kind must be numbered below 4.
bool isBinary(const Formula* f) {
    return f->op >= kFormulaAnd;
}

/// A literal with the same cell on both sides is a truth constant.
bool isConst(const Formula* f) {
    return f->op == kFormulaLiteral && f->literal->lterm == f->literal->rterm;
}

// Only the cells are compared, so a positive literal such as a = a counts as true just like $true
// = $true, and its negative counterpart as false.
bool isTrue(const Formula* f) {
    return isConst(f) && EqnIsPositive(f->literal);
}

bool isFalse(const Formula* f) {
    return isConst(f) && EqnIsNegative(f->literal);
}

Formula* op2(FormulaOp op, Formula* a, Formula* b) {
    return FormulaOpAlloc(op, a, b);
}

Formula* negate(Formula* a) {
    return FormulaOpAlloc(kFormulaNot, a, nullptr);
}

/// The literal of `lit` with the opposite sign, over the same cells.
Formula* oppositeLiteral(const Formula* lit) {
    // Builds a new literal instead of flipping the sign in place, because other parents may share
    // this node.
    const Eqn* e = lit->literal;
    return FormulaLitAlloc(EqnAlloc(e->lterm, e->rterm, e->bank, !EqnIsPositive(e)));
}

/// Which operands the engine treats: all of them, or (for the negation normal form) those of
/// negations, quantifiers, conjunctions and disjunctions only.
enum class Operands { kAll, kNNF };

// Returns the finished node with one reference that the caller must release; the caller's own
// reference to form is untouched. A rule signals "no change" by returning its argument, and any
// other node means another round, so a set of rules must not be able to undo itself.
template <class Pre, class Post, class ChildCtx>
Formula* rewrite(Formula* form, int ctx, Operands which, Pre pre, Post post, ChildCtx child_ctx) {
    enum State { kStart, kChildren, kReturned };
    struct Frame {
        Formula* node;
        int ctx;
        State state;
        int next;
        int count;
        bool changed;
        Formula* args[2];
    };
    // The new node is retained before the old one is released, because it may be a part of the old
    // one: ~~a is replaced by a, which would otherwise be freed along with its parent.
    auto replace = [](Frame& f, Formula* r) {
        retain(r);
        release(f.node);
        f.node = r;
    };
    auto operands = [which](const Formula* n) {
        if (n->op == kFormulaLiteral) {
            return 0;
        }
        // Implications and equivalences are left closed here because the root rule turns them into
        // conjunctions and disjunctions before operands are counted.
        if (which == Operands::kNNF && n->op != kFormulaNot && !isQuantor(n) &&
            n->op != kFormulaAnd && n->op != kFormulaOr) {
            return 0;
        }
        return isBinary(n) ? 2 : 1;
    };
    std::vector<Frame> frames;
    retain(form);
    frames.push_back({form, ctx, kStart, 0, 0, false, {nullptr, nullptr}});
    Formula* result = nullptr;
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (f.state == kStart) {
            // Operands are counted only after this loop, since a rule may change the kind of the
            // node and thus their number.
            for (Formula* r = pre(f.node, f.ctx); r != f.node; r = pre(f.node, f.ctx)) {
                replace(f, r);
            }
            f.next = 0;
            f.count = operands(f.node);
            f.changed = false;
            f.args[0] = f.args[1] = nullptr;
            f.state = kChildren;
        } else if (f.state == kReturned) {
            // The node still holds its old operand, so that address cannot have been reused and a
            // differing pointer really means a change.
            Formula* old = f.next == 0 ? f.node->first : f.node->second;
            if (result != old) {
                // The reference that came with the result moves into the frame until the node is
                // rebuilt.
                f.args[f.next] = result;
                f.changed = true;
            } else {
                release(result);
            }
            f.next++;
            f.state = kChildren;
        }
        if (f.next < f.count) {
            // Everything the frame needs later is stored before the push, because push_back may
            // move the frames and leave f dangling.
            f.state = kReturned;
            Formula* child = f.next == 0 ? f.node->first : f.node->second;
            int c = child_ctx(f.node, f.ctx);
            retain(child);
            frames.push_back({child, c, kStart, 0, 0, false, {nullptr, nullptr}});
            continue;
        }
        if (f.changed) {
            Formula* a = f.args[0] ? f.args[0] : f.node->first;
            Formula* b = f.args[1] ? f.args[1] : f.node->second;
            Formula* rebuilt = isQuantor(f.node) ? FormulaQuantorAlloc(f.node->op, f.node->var, a)
                                                 : FormulaOpAlloc(f.node->op, a, b);
            // The rebuilt node has taken its own references by now, so the frame can drop its own.
            // Releasing earlier would free operands whose only holder was the frame.
            for (Formula* held : f.args) {
                if (held) {
                    release(held);
                }
            }
            replace(f, rebuilt);
            // A changed operand can make a root rule applicable, so the node starts over. In ~(a
            // => b) the operand first becomes ~a | b, and only then can the negation move inward
            // to give a & ~b.
            f.state = kStart;
            continue;
        }
        // Reached only when a full pass over the operands changed none of them, so post rules may
        // assume finished operands.
        Formula* r = post(f.node, f.ctx);
        if (r != f.node) {
            replace(f, r);
            f.state = kStart;
            continue;
        }
        // The frame's reference is handed on with the result instead of being released.
        result = f.node;
        frames.pop_back();
    }
    return result;
}

/// Runs a rewrite on the formula of `slot` and puts its result there; whether it changed.
template <class Run>
bool inSlot(Formula** slot, Run run) {
    Formula* old = *slot;
    Formula* result = run(old);
    *slot = result;
    // The result carries its own reference, so parts it shares with the old formula survive. If
    // nothing changed, both are the same node and this drops the extra reference, from 2 back to
    // 1.
    release(old);
    return result != old;
}

auto noRule = [](Formula* n, int) { return n; };
auto sameCtx = [](Formula*, int c) { return c; };

}  // namespace

bool FormulaSimplify(Formula** slot, TermBank* bank) {
    auto post = [bank](Formula* n, int) -> Formula* {
        Formula* a = n->first;
        Formula* b = n->second;
        switch (n->op) {
        case kFormulaNot:
            // Only a negated literal is resolved here; negations over larger formulas wait for
            // FormulaNNF.
            return a->op == kFormulaLiteral ? oppositeLiteral(a) : n;
        case kFormulaExists:
        case kFormulaForall:
            // A quantifier whose variable does not occur free in its body has no effect: ![X]:p(a)
            // becomes p(a).
            return FormulaVarIsFree(a, n->var) ? n : a;
        case kFormulaAnd:
        case kFormulaOr: {
            bool is_and = n->op == kFormulaAnd;
            // The first test recognizes the neutral constant and the second the absorbing one:
            // true and false for a conjunction, the reverse for a disjunction.
            return SimplifyJunction(
                n, a, b, [&](Formula* t) { return is_and ? isTrue(t) : isFalse(t); },
                [&](Formula* t) { return is_and ? isFalse(t) : isTrue(t); },
                [](Formula* x, Formula* y) { return FormulaEqual(x, y); });
        }
        case kFormulaImplies:
            if (isConst(a)) {
                return isTrue(a) ? b : FormulaPropConstantAlloc(bank, true);
            }
            if (isConst(b)) {
                return isTrue(b) ? FormulaPropConstantAlloc(bank, true) : negate(a);
            }
            return FormulaEqual(a, b) ? FormulaPropConstantAlloc(bank, true) : n;
        case kFormulaEquiv:
            if (isTrue(a)) {
                return b;
            }
            if (isTrue(b)) {
                return a;
            }
            // The negation returned is treated again, so $false <=> $false first becomes ~$false
            // and then the true constant.
            if (isFalse(a)) {
                return negate(b);
            }
            if (isFalse(b)) {
                return negate(a);
            }
            return FormulaEqual(a, b) ? FormulaPropConstantAlloc(bank, true) : n;
        // This and the next three cases remove operators for which FormulaNNF has no rule, so
        // simplification has to run before it.
        case kFormulaNand:
            return negate(op2(kFormulaAnd, a, b));
        case kFormulaNor:
            return negate(op2(kFormulaOr, a, b));
        case kFormulaXor:
            return negate(op2(kFormulaEquiv, a, b));
        case kFormulaImpliedBy:
            return op2(kFormulaImplies, b, a);
        default:
            return n;
        }
    };
    return inSlot(slot, [&](Formula* f) { return rewrite(f, 0, Operands::kAll, noRule, post, sameCtx); });
}

bool FormulaNNF(Formula** slot, TermBank*, int polarity) {
    auto pre = [](Formula* n, int pol) -> Formula* {
        if (n->op == kFormulaNot) {
            Formula* a = n->first;
            switch (a->op) {
            case kFormulaLiteral:
                return oppositeLiteral(a);
            case kFormulaNot:
                return a->first;
            case kFormulaExists:
                // Moving a negation inward swaps the quantifier, as it swaps conjunction and
                // disjunction below. The new negation over the body is resolved when the engine
                // gets there.
                return FormulaQuantorAlloc(kFormulaForall, a->var, negate(a->first));
            case kFormulaForall:
                return FormulaQuantorAlloc(kFormulaExists, a->var, negate(a->first));
            case kFormulaOr:
                return op2(kFormulaAnd, negate(a->first), negate(a->second));
            case kFormulaAnd:
                return op2(kFormulaOr, negate(a->first), negate(a->second));
            default:
                return n;
            }
        }
        if (n->op == kFormulaImplies) {
            return op2(kFormulaOr, negate(n->first), n->second);
        }
        if (n->op == kFormulaEquiv) {
            Formula* a = n->first;
            Formula* b = n->second;
            // The form is chosen to give few clauses. Positively, (a => b) & (b => a) is already a
            // conjunction. Under a negation, (a & b) | (~a & ~b) turns into (~a | ~b) & (a | b),
            // two clauses, where the other form would leave a disjunction of conjunctions to
            // distribute.
            if (pol == 1) {
                return op2(kFormulaAnd, op2(kFormulaImplies, a, b), op2(kFormulaImplies, b, a));
            }
            return op2(kFormulaOr, op2(kFormulaAnd, a, b), op2(kFormulaAnd, negate(a), negate(b)));
        }
        return n;
    };
    // Only negations flip the polarity. The premise of an implication needs no case, since it has
    // become an operand of a negation before the engine enters it.
    auto child = [](Formula* n, int pol) { return n->op == kFormulaNot ? -pol : pol; };
    return inSlot(slot, [&](Formula* f) { return rewrite(f, polarity, Operands::kNNF, pre, noRule, child); });
}

bool FormulaMiniScope(Formula** slot) {
    auto pre = [](Formula* n, int) -> Formula* {
        if (!isQuantor(n) || (n->first->op != kFormulaAnd && n->first->op != kFormulaOr)) {
            return n;
        }
        FormulaOp q = n->op;
        TermCell* x = n->var;
        FormulaOp op = n->first->op;
        Formula* f = n->first->first;
        Formula* g = n->first->second;
        // Narrower scopes matter because a Skolem term later takes every enclosing universal
        // variable as an argument.
        if (!FormulaVarIsFree(f, x)) {
            return op2(op, f, FormulaQuantorAlloc(q, x, g));
        }
        if (FormulaVarIsFree(g, x)) {
            // Only a universal over a conjunction and an existential over a disjunction may be
            // split: ![X]:(p(X)&q(X)) becomes (![X]:p(X))&(![X]:q(X)), while ![X]:(p(X)|q(X))
            // stays. After a split two quantifiers bind the same variable, which FormulaVarRename
            // later separates.
            bool splits = (q == kFormulaForall && op == kFormulaAnd) ||
                          (q == kFormulaExists && op == kFormulaOr);
            return splits ? op2(op, FormulaQuantorAlloc(q, x, f), FormulaQuantorAlloc(q, x, g)) : n;
        }
        return op2(op, FormulaQuantorAlloc(q, x, f), g);
    };
    return inSlot(slot, [&](Formula* f) { return rewrite(f, 0, Operands::kAll, pre, noRule, sameCtx); });
}

bool FormulaShiftQuantors(Formula** slot) {
    auto post = [](Formula* n, int) -> Formula* {
        if (n->op != kFormulaAnd && n->op != kFormulaOr) {
            return n;
        }
        Formula* a = n->first;
        Formula* b = n->second;
        // The other operand is not checked for the variable. This holds only because renaming has
        // given each quantifier its own; otherwise pulling X over a q(X) outside its scope would
        // capture it. Existentials have no case, as Skolemization has removed them.
        if (a->op == kFormulaForall) {
            return FormulaQuantorAlloc(kFormulaForall, a->var, op2(n->op, a->first, b));
        }
        if (b->op == kFormulaForall) {
            return FormulaQuantorAlloc(kFormulaForall, b->var, op2(n->op, a, b->first));
        }
        return n;
    };
    return inSlot(slot, [&](Formula* f) { return rewrite(f, 0, Operands::kAll, noRule, post, sameCtx); });
}

bool FormulaDistributeDisjunctions(Formula** slot) {
    auto post = [](Formula* n, int) -> Formula* {
        if (n->op != kFormulaOr) {
            return n;
        }
        Formula* a = n->first;
        Formula* b = n->second;
        // (a&b)|c becomes (a|c)&(b|c), with c shared by both disjunctions, not copied. Each new
        // disjunction is treated again, so the number of clauses multiplies: ten disjoined pairs
        // give 1024.
        if (a->op == kFormulaAnd) {
            return op2(kFormulaAnd, op2(kFormulaOr, a->first, b), op2(kFormulaOr, a->second, b));
        }
        if (b->op == kFormulaAnd) {
            return op2(kFormulaAnd, op2(kFormulaOr, b->first, a), op2(kFormulaOr, b->second, a));
        }
        return n;
    };
    return inSlot(slot, [&](Formula* f) { return rewrite(f, 0, Operands::kAll, noRule, post, sameCtx); });
}

namespace {

/// Builds a new formula from `form` with actions on entering and leaving quantifiers; a
/// literal node becomes `literal(node)`. Results have count 0 and are held by their parents.
template <class Literal, class Enter, class Leave>
Formula* rebuildScoped(Formula* form, Literal literal, Enter enter, Leave leave) {
    struct Frame {
        Formula* node;
        int next;
        Formula* args[2];
    };
    // A next of -1 marks a node not yet entered, so that enter runs once per quantifier, before
    // its body is walked.
    std::vector<Frame> frames{{form, -1, {nullptr, nullptr}}};
    Formula* result = nullptr;
    bool returning = false;
    while (!frames.empty()) {
        Frame& f = frames.back();
        Formula* n = f.node;
        if (f.next == -1) {
            if (n->op == kFormulaLiteral) {
                result = literal(n);
                frames.pop_back();
                returning = true;
                continue;
            }
            if (isQuantor(n)) {
                enter(n);
            }
            f.next = 0;
            returning = false;
        }
        if (returning) {
            f.args[f.next++] = result;
            returning = false;
        }
        int count = isBinary(n) ? 2 : 1;
        if (f.next < count) {
            // The push may move the frames, so f must not be used after it.
            frames.push_back({f.next == 0 ? n->first : n->second, -1, {nullptr, nullptr}});
            continue;
        }
        // The matching enter ran before the body and leave runs after it, so literals are built
        // while exactly the enclosing quantifiers are in effect.
        if (isQuantor(n)) {
            result = leave(n, f.args[0]);
        } else {
            result = FormulaOpAlloc(n->op, f.args[0], f.args[1]);
        }
        frames.pop_back();
        returning = true;
    }
    return result;
}

}  // namespace

// The walk follows occurrences, not nodes: a subformula shared by two parents, as the expansion of
// an equivalence leaves it, is built twice and gets different variables each time.
Formula* FormulaVarRename(Formula* form, bool* changed, TermBank* bank) {
    std::vector<TermCell*> saved;
    return rebuildScoped(
        form, [bank](Formula* lit) { return FormulaCopy(lit, bank); },
        [&](Formula* q) {
            *changed = true;
            // The same variable may be bound again further in, as in ![X]:(p(X)&?[X]:q(X)). The
            // outer replacement is saved and comes back when the inner scope ends.
            saved.push_back(q->var->binding);
            q->var->binding = VarBankGetFreshVar(bank->vars);
        },
        [&](Formula* q, Formula* body) {
            TermCell* fresh = q->var->binding;
            q->var->binding = saved.back();
            saved.pop_back();
            return FormulaQuantorAlloc(q->op, fresh, body);
        });
}

Formula* FormulaSkolemizeOutermost(Formula* form, bool* changed, TermBank* bank) {
    PTreeCell* free_vars = nullptr;
    // Free variables act as universal ones, so they start out on the argument stack. Only those
    // carrying TPFreeVarMark are collected, so the caller must set the marks first.
    FormulaCollectFreeVars(form, free_vars);
    PStack* vars = PStackNew();
    PTreeToPStack(vars, free_vars);
    PTreeFree(free_vars);
    Formula* result = rebuildScoped(
        form, [bank](Formula* lit) { return FormulaCopy(lit, bank); },
        [&](Formula* q) {
            if (q->op == kFormulaExists) {
                // The Skolem term is built over the variables on the stack at this moment. In
                // ![X]:?[Y]:p(X,Y) that is X alone, so Y is bound to a term f(X) and the literal
                // becomes p(X,f(X)).
                q->var->binding = TBAllocNewSkolem(bank, vars, false);
            } else {
                PStackPushP(vars, q->var);
            }
        },
        [&](Formula* q, Formula* body) {
            if (q->op == kFormulaExists) {
                // Clearing without a saved value is enough because no variable is bound twice
                // after renaming.
                q->var->binding = nullptr;
                *changed = true;
                return body;
            }
            // Only universal quantifiers pushed a variable, and scopes close in reverse order, so
            // the top entry is the one of q.
            PStackPopP(vars);
            return FormulaQuantorAlloc(q->op, q->var, body);
        });
    PStackRelease(vars);
    return result;
}

bool WFormulaConjunctiveNF(WFormula* form, TermBank* bank) {
    Formula** slot = &form->formula;
    auto doc = [form](bool changed, int kind) {
        if (changed) {
            DocFormulaModification(GlobalOut, OutputLevel, form, kind, nullptr);
        }
        return changed;
    };
    // Replaces the slot's formula by a newly built one (count 0).
    auto rebuilt = [slot](Formula* made) {
        retain(made);
        release(*slot);
        *slot = made;
    };
    bool changed = doc(FormulaSimplify(slot, bank), 14);
    // The step stands left of the || so that it runs in any case; with changed first,
    // short-circuit evaluation would skip it.
    changed = doc(FormulaNNF(slot, bank, 1), 15) || changed;
    changed = doc(FormulaMiniScope(slot), 18) || changed;
    // Variable codes are negative, so a lowest code of -6 sets the count to 6. Fresh variables
    // then start beyond those in the formula and cannot clash with them.
    bank->vars->fresh_count = -FormulaFindMaxVarCode(*slot);
    bool renamed = false;
    rebuilt(FormulaVarRename(*slot, &renamed, bank));
    doc(renamed, 20);
    // Sets the marks that the collection of free variables in the next step depends on.
    VarBankVarsSetProp(bank->vars, TPFreeVarMark);
    bool skolemized = false;
    rebuilt(FormulaSkolemizeOutermost(*slot, &skolemized, bank));
    doc(skolemized, 21);
    // Has to come before distribution, which sees only direct operands: in p | ![X]:(q&r) the
    // quantifier would hide the conjunction. It also leaves the universal prefix that FormulaToCNF
    // strips.
    FormulaShiftQuantors(slot);
    doc(FormulaDistributeDisjunctions(slot), 19);
    return changed;
}

}  // namespace termtool::clauses
