// The normal-form steps and the definitions of term-encoded formulas. The context-free steps
// (simplification, negation normal form, miniscoping, quantifier shifting, distribution, the
// use of definitions) run on one rewriting engine: a node is first rewritten at its root as
// long as a rule applies, then its formula arguments are treated, the node is rebuilt and
// treated again when one changed, and finally rewritten after its arguments, again treated
// anew when that changes it. The engine keeps its frames on an explicit stack and remembers
// the result of every (cell, polarity) it finished, so shared subformulas are treated once.
#include "termtool/clauses/tformula_cnf.h"

#include <unordered_map>
#include <vector>

#include "termtool/clauses/inference_doc.h"
#include "termtool/clauses/junction_simplify.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/output.h"
#include "termtool/lib/num_tree.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"
#include "termtool/lib/var_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

bool isQuantor(const Signature* sig, long f) {
    return f == sig->qex_code || f == sig->qall_code;
}

/// A literal encoding ($eqn or $neqn).
bool isLit(const Signature* sig, const TermCell* t) {
    return t->f_code == sig->eqn_code || t->f_code == sig->neqn_code;
}

/// The index of the first formula argument: 1 for a quantifier (the variable is not a
/// formula), 0 for a connective, the arity (none) for literals and everything else.
int firstFormulaArg(const Signature* sig, const TermCell* t) {
    if (isQuantor(sig, t->f_code)) {
        return 1;
    }
    // Variables carry codes that are not positive, so the sign is tested before the signature is
    // asked about the symbol. A literal encoding has to fall through to the arity here, otherwise
    // the engines below would walk into its terms as if they were formulas.
    if (t->f_code > 0 && SigQueryProp(sig, t->f_code, SymFOFOperator)) {
        return 0;
    }
    return t->arity;
}

/// The truth constants: the bare terms and the literal encodings that $true and $false read as.
bool isTrue(TermBank* bank, const TermCell* t) {
    // Cells are shared within a bank, so comparing pointers is enough to recognise a constant. The
    // literal form matters as much as the bare one, because TFormulaPropConstantAlloc yields
    // $eqn($true,$true), not the bare term.
    return t == bank->true_term || (t->f_code == bank->sig->eqn_code &&
                                    t->args[0] == bank->true_term && t->args[1] == bank->true_term);
}

bool isFalse(TermBank* bank, const TermCell* t) {
    return t == bank->false_term ||
           (t->f_code == bank->sig->neqn_code && t->args[0] == bank->true_term &&
            t->args[1] == bank->true_term);
}

TFormula* make(TermBank* bank, long op, TFormula* a, TFormula* b = nullptr) {
    return TFormulaFCodeAlloc(bank, op, a, b);
}

TFormula* negate(TermBank* bank, TFormula* a) {
    return make(bank, bank->sig->not_code, a);
}

/// The literal with the other equality code.
TFormula* flipLiteral(TermBank* bank, TFormula* lit) {
    return make(bank, SigGetOtherEqnCode(bank->sig, lit->f_code), lit->args[0], lit->args[1]);
}

/// The rewriting engine described at the top of the file. `pre(node, ctx)` and
/// `post(node, ctx)` return the node itself when no rule applies; `child_ctx(node, ctx)` gives
/// the context of the node's formula arguments.
template <class Pre, class Post, class ChildCtx>
TFormula* rewrite(TermBank* bank, TFormula* form, int ctx, Pre pre, Post post, ChildCtx child_ctx) {
    const Signature* sig = bank->sig;
    enum State { kStart, kChildren, kReturned };
    struct Frame {
        // The cell the parent handed over, kept while node moves on through rewrites, so that the
        // final result can be remembered under the cell by which other parents will ask for it.
        TFormula* orig;
        TFormula* node;
        int ctx;
        State state;
        int next;
        bool changed;
        // Working copy of the arguments. Cells are shared and must not be changed in place, so new
        // arguments collect here until make builds another cell.
        TFormula* args[2];
    };
    // The two low bits made free by the shift hold the context plus one: -1, 0 and 1 become 0, 1
    // and 2. A context outside -1 to 2 would run into the pointer bits and mix up entries of
    // different cells.
    auto key = [](TFormula* t, int c) {
        return (reinterpret_cast<uintptr_t>(t) << 2) | static_cast<uintptr_t>(c + 1);
    };
    std::unordered_map<uintptr_t, TFormula*> memo;
    std::vector<Frame> frames;
    frames.push_back({form, form, ctx, kStart, 0, false, {nullptr, nullptr}});
    TFormula* result = nullptr;
    while (!frames.empty()) {
        // This reference dies as soon as a frame is pushed, since the vector may move its storage.
        // That is why the push of a child is the last use of the frame in its round and is
        // followed by continue.
        Frame& f = frames.back();
        bool done = false;
        if (f.state == kStart) {
            // Looked up again on each return to kStart, so a node produced by a rule or by
            // rebuilding also profits from work already finished on an equal cell in the same
            // context.
            auto hit = memo.find(key(f.node, f.ctx));
            if (hit != memo.end()) {
                result = hit->second;
                done = true;
            } else {
                TFormula* n = f.node;
                // Runs to a fixed point, recognised by pre returning its own argument. A rule set
                // that can turn a node back into an earlier one would loop here forever.
                for (TFormula* r = pre(n, f.ctx); r != n; r = pre(n, f.ctx)) {
                    n = r;
                }
                f.node = n;
                f.next = firstFormulaArg(sig, n);
                f.changed = false;
                f.args[0] = n->arity > 0 ? n->args[0] : nullptr;
                f.args[1] = n->arity > 1 ? n->args[1] : nullptr;
                f.state = kChildren;
            }
        } else if (f.state == kReturned) {
            // Control falls through from here into the kChildren block below, which either pushes
            // the next argument or finishes the node within the same round.
            if (result != f.node->args[f.next]) {
                f.args[f.next] = result;
                f.changed = true;
            }
            f.next++;
            f.state = kChildren;
        }
        if (!done && f.state == kChildren) {
            if (f.next < f.node->arity) {
                f.state = kReturned;
                TFormula* child = f.node->args[f.next];
                int c = child_ctx(f.node, f.ctx);
                frames.push_back({child, child, c, kStart, 0, false, {nullptr, nullptr}});
                continue;
            }
            if (f.changed) {
                // The rebuilt node starts over, because new arguments can enable a rule that did
                // not match before. In the negation normal form, ~(p => q) matches nothing at
                // first; once its argument has become ~p | q, the second pass pushes the negation
                // inwards.
                f.node = make(bank, f.node->f_code, f.args[0], f.args[1]);
                f.state = kStart;
                continue;
            }
            // Runs only when no argument changed in the latest pass, so a post rule may rely on
            // finished arguments. Its result goes through kStart once more, which lets a rule
            // return a node whose parts are still untreated.
            TFormula* r = post(f.node, f.ctx);
            if (r != f.node) {
                f.node = r;
                f.state = kStart;
                continue;
            }
            result = f.node;
            done = true;
        }
        if (done) {
            // Both the cell first asked for and the finished one are stored. The second entry
            // marks the result as its own normal form, so meeting it again in this context costs
            // one lookup.
            memo[key(f.orig, f.ctx)] = result;
            memo[key(f.node, f.ctx)] = result;
            frames.pop_back();
        }
    }
    return result;
}

auto noRule = [](TFormula* n, int) { return n; };
auto sameCtx = [](TFormula*, int c) { return c; };

}  // namespace

// All rules sit in post, so each sees arguments that are already simplified and constants travel
// upwards in one walk. The result has no <=, <~>, ~& or ~| left, which TFormulaNNF depends on
// since it has no rules for them.
TFormula* TFormulaSimplify(TermBank* bank, TFormula* form) {
    const Signature* sig = bank->sig;
    auto post = [bank, sig](TFormula* n, int) -> TFormula* {
        long op = n->f_code;
        // Has to come before the arguments are read: a bare constant has none, and the arguments
        // of a literal are terms, not formulas.
        if (isLit(sig, n) || n->arity == 0) {
            return n;
        }
        TFormula* a = n->args[0];
        TFormula* b = n->arity > 1 ? n->args[1] : nullptr;
        if (op == sig->not_code) {
            // This also negates the encoded constants: $eqn($true,$true) becomes
            // $neqn($true,$true), which isFalse recognises one level up.
            return isLit(sig, a) ? flipLiteral(bank, a) : n;
        }
        if (op == sig->or_code || op == sig->and_code) {
            bool is_or = op == sig->or_code;
            // The first test finds the neutral element (false for a disjunction, true for a
            // conjunction), the second the absorbing one. Equal operands are found by pointer, so
            // p | p counts as a repetition while p | q and q | p are merely different cells.
            return SimplifyJunction(
                n, a, b, [&](TFormula* t) { return is_or ? isFalse(bank, t) : isTrue(bank, t); },
                [&](TFormula* t) { return is_or ? isTrue(bank, t) : isFalse(bank, t); },
                [](TFormula* x, TFormula* y) { return x == y; });
        }
        if (op == sig->equiv_code) {
            if (isTrue(bank, a)) {
                return b;
            }
            if (isTrue(bank, b)) {
                return a;
            }
            if (isFalse(bank, a)) {
                // The new negation is treated again by the engine. With $false <=> p this gives ~p
                // first, and the rule for negated literals then turns it into the flipped literal.
                return negate(bank, b);
            }
            if (isFalse(bank, b)) {
                return negate(bank, a);
            }
            return a == b ? TFormulaPropConstantAlloc(bank, true) : n;
        }
        if (op == sig->impl_code) {
            if (isTrue(bank, a)) {
                return b;
            }
            if (isFalse(bank, a) || isTrue(bank, b)) {
                return TFormulaPropConstantAlloc(bank, true);
            }
            if (isFalse(bank, b)) {
                return negate(bank, a);
            }
            return a == b ? TFormulaPropConstantAlloc(bank, true) : n;
        }
        if (op == sig->bimpl_code) {
            return make(bank, sig->impl_code, b, a);
        }
        if (op == sig->xor_code) {
            // The inner equivalence has not been simplified yet; the restart after post takes care
            // of it. For $true <~> p the steps are ~($true <=> p), then ~p, then the flipped
            // literal of p.
            return negate(bank, make(bank, sig->equiv_code, a, b));
        }
        // Negated conjunction and disjunction become the negation of the plain connective, as
        // on the pointer path; left alone they would reach the clauses as literals.
        if (op == sig->nand_code) {
            return negate(bank, make(bank, sig->and_code, a, b));
        }
        if (op == sig->nor_code) {
            return negate(bank, make(bank, sig->or_code, a, b));
        }
        // For a quantifier, a is the variable and b the body. Dropping a quantifier that binds
        // nothing keeps the meaning because first-order domains are not empty.
        if (op == sig->qex_code && !TFormulaVarIsFree(bank, b, a)) {
            return b;
        }
        return n;
    };
    return rewrite(bank, form, 0, noRule, post, sameCtx);
}

// The context is the polarity of the node: 1 below an even number of negations, -1 below an odd
// number. The rules sit in pre, so negations move down ahead of the walk and end in the literals.
TFormula* TFormulaNNF(TermBank* bank, TFormula* form, int polarity) {
    const Signature* sig = bank->sig;
    auto pre = [bank, sig](TFormula* n, int pol) -> TFormula* {
        long op = n->f_code;
        if (op == sig->not_code) {
            TFormula* a = n->args[0];
            long inner = a->f_code;
            if (isLit(sig, a)) {
                return flipLiteral(bank, a);
            }
            if (inner == sig->not_code) {
                return a->args[0];
            }
            // Negation turns a quantifier into its dual and moves to the body; the variable stays
            // the same cell. The body's new negation is treated when the walk reaches it.
            if (inner == sig->qex_code || inner == sig->qall_code) {
                long dual = inner == sig->qex_code ? sig->qall_code : sig->qex_code;
                return make(bank, dual, a->args[0], negate(bank, a->args[1]));
            }
            if (inner == sig->or_code || inner == sig->and_code) {
                long dual = inner == sig->or_code ? sig->and_code : sig->or_code;
                return make(bank, dual, negate(bank, a->args[0]), negate(bank, a->args[1]));
            }
            return n;
        }
        if (op == sig->impl_code) {
            return make(bank, sig->or_code, negate(bank, n->args[0]), n->args[1]);
        }
        if (op == sig->equiv_code) {
            TFormula* a = n->args[0];
            TFormula* b = n->args[1];
            // Both forms are equivalent to a <=> b, and the polarity picks the one that gives
            // fewer clauses. For literals p and q, the conjunction of implications gives two
            // clauses when positive. Below a negation it would become (p & ~q) | (q & ~p), which
            // distributes to four, while the other form becomes (~p | ~q) & (p | q), again two.
            if (pol == 1) {
                return make(bank, sig->and_code, make(bank, sig->impl_code, a, b),
                            make(bank, sig->impl_code, b, a));
            }
            return make(bank, sig->or_code, make(bank, sig->and_code, a, b),
                        make(bank, sig->and_code, negate(bank, a), negate(bank, b)));
        }
        return n;
    };
    // Only a negation flips the polarity here. An implication needs no case of its own, because
    // pre has replaced it by a disjunction with an explicit negation before its arguments are
    // visited.
    auto child = [sig](TFormula* n, int pol) { return n->f_code == sig->not_code ? -pol : pol; };
    return rewrite(bank, form, polarity, pre, noRule, child);
}

// Pushes quantifiers towards the literals that use their variable. A smaller scope puts fewer
// universal variables above an existential one, and so gives the later Skolem terms fewer
// arguments.
TFormula* TFormulaMiniScope(TermBank* bank, TFormula* form) {
    const Signature* sig = bank->sig;
    auto pre = [bank, sig](TFormula* n, int) -> TFormula* {
        if (!isQuantor(sig, n->f_code)) {
            return n;
        }
        long q = n->f_code;
        TermCell* x = n->args[0];
        TFormula* body = n->args[1];
        long op = body->f_code;
        if (op != sig->and_code && op != sig->or_code) {
            return n;
        }
        TFormula* f = body->args[0];
        TFormula* g = body->args[1];
        // When x occurs in neither operand, this case is taken as well and the quantifier stays on
        // g.
        if (!TFormulaVarIsFree(bank, f, x)) {
            return make(bank, op, f, make(bank, q, x, g));
        }
        if (TFormulaVarIsFree(bank, g, x)) {
            // A universal quantifier splits over a conjunction and an existential one over a
            // disjunction; the other two pairings would change the meaning. The split leaves the
            // same variable bound in both halves, one reason why TFormulaVarRename has to follow.
            bool splits = (q == sig->qall_code && op == sig->and_code) ||
                          (q == sig->qex_code && op == sig->or_code);
            return splits ? make(bank, op, make(bank, q, x, f), make(bank, q, x, g)) : n;
        }
        return make(bank, op, make(bank, q, x, f), g);
    };
    return rewrite(bank, form, 0, pre, noRule, sameCtx);
}

// Moves universal quantifiers outwards over & and |. This is sound only if the variable does not
// occur in the other operand: p(X) | ![X]:q(X) would capture the free X. TFormulaVarRename
// establishes this by giving each quantifier its own variable, so it must have run before.
TFormula* TFormulaShiftQuantors(TermBank* bank, TFormula* form) {
    const Signature* sig = bank->sig;
    auto post = [bank, sig](TFormula* n, int) -> TFormula* {
        long op = n->f_code;
        if (op != sig->and_code && op != sig->or_code) {
            return n;
        }
        TFormula* a = n->args[0];
        TFormula* b = n->args[1];
        if (a->f_code == sig->qall_code) {
            return make(bank, sig->qall_code, a->args[0], make(bank, op, a->args[1], b));
        }
        if (b->f_code == sig->qall_code) {
            // The operands change places here, which is harmless since both connectives are
            // commutative. The case is reached only when a has no leading universal quantifier, so
            // those of a come out first.
            return make(bank, sig->qall_code, b->args[0], make(bank, op, b->args[1], a));
        }
        return n;
    };
    return rewrite(bank, form, 0, noRule, post, sameCtx);
}

// Expects quantifiers to be in front already: a quantifier between a disjunction and a conjunction
// would hide the conjunction from these rules.
TFormula* TFormulaDistributeDisjunctions(TermBank* bank, TFormula* form) {
    const Signature* sig = bank->sig;
    auto post = [bank, sig](TFormula* n, int) -> TFormula* {
        if (n->f_code != sig->or_code) {
            return n;
        }
        TFormula* a = n->args[0];
        TFormula* b = n->args[1];
        long o = sig->or_code;
        if (a->f_code == sig->and_code) {
            // The new disjunctions may again have a conjunction as operand and are treated by the
            // restart. (p & q) | (r & s) first becomes (p | (r & s)) & (q | (r & s)) and ends with
            // four clauses; b is duplicated as a pointer, not as a copy.
            return make(bank, sig->and_code, make(bank, o, a->args[0], b),
                        make(bank, o, a->args[1], b));
        }
        if (b->f_code == sig->and_code) {
            return make(bank, sig->and_code, make(bank, o, b->args[0], a),
                        make(bank, o, b->args[1], a));
        }
        return n;
    };
    return rewrite(bank, form, 0, noRule, post, sameCtx);
}

namespace {

/// A walk that rebuilds a formula with actions on entering and leaving quantifiers, for the
/// steps that depend on the variables bound above a node (no memo: the same cell may give
/// different results in different places). `leaf(node)` gives the result of a node without
/// formula arguments or that is skipped; `enter(node)` is called before the body of a
/// quantifier and `leave(node, body)` gives the quantifier's result.
template <class Skip, class Leaf, class Enter, class Leave>
TFormula* scopedWalk(TermBank* bank,
                     TFormula* form,
                     Skip skip,
                     Leaf leaf,
                     Enter enter,
                     Leave leave,
                     bool always_rebuild) {
    const Signature* sig = bank->sig;
    struct Frame {
        TFormula* node;
        int next;
        bool changed;
        TFormula* args[2];
    };
    std::vector<Frame> frames;
    TFormula* result = nullptr;
    // Tells a frame that the walk comes back to it with an argument's value in result. It is
    // cleared on first entry and once the value is taken, so that a value is never used for two
    // arguments.
    bool returning = false;
    frames.push_back({form, -1, false, {nullptr, nullptr}});
    while (!frames.empty()) {
        Frame& f = frames.back();
        TFormula* n = f.node;
        // -1 marks a frame not entered yet. enter runs once per quantifier at this point and leave
        // once after its body, strictly nested, so callers can keep their scope data on a stack.
        if (f.next == -1) {
            if (skip(n) || firstFormulaArg(sig, n) >= n->arity) {
                result = leaf(n);
                frames.pop_back();
                returning = true;
                continue;
            }
            f.next = firstFormulaArg(sig, n);
            f.args[0] = n->args[0];
            f.args[1] = n->arity > 1 ? n->args[1] : nullptr;
            if (isQuantor(sig, n->f_code)) {
                enter(n);
            }
            returning = false;
        }
        if (returning) {
            if (result != n->args[f.next]) {
                f.args[f.next] = result;
                f.changed = true;
            }
            f.next++;
            returning = false;
        }
        if (f.next < n->arity) {
            frames.push_back({n->args[f.next], -1, false, {nullptr, nullptr}});
            continue;
        }
        if (isQuantor(sig, n->f_code)) {
            // leave decides alone whether to rebuild, so neither changed nor always_rebuild has an
            // effect on quantifiers.
            result = leave(n, f.args[1]);
        } else if (f.changed || always_rebuild) {
            result = make(bank, n->f_code, f.args[0], f.args[1]);
        } else {
            result = n;
        }
        frames.pop_back();
        returning = true;
    }
    return result;
}

}  // namespace

// Renames through the binding fields of the variables: a quantifier binds its variable to a fresh
// one, and the literals below are inserted again while that binding holds. Each quantifier
// occurrence gets its own variable, even where two places share one cell.
TFormula* TFormulaVarRename(TermBank* bank, TFormula* form) {
    const Signature* sig = bank->sig;
    // The binding each quantified variable had before its quantifier, restored after it.
    std::vector<TermCell*> saved;
    return scopedWalk(
        bank, form, [](TFormula*) { return false; },
        [bank, sig](TFormula* n) { return isLit(sig, n) ? TBInsertNoProps(bank, n, -1) : n; },
        [bank, &saved](TFormula* q) {
            TermCell* x = q->args[0];
            // In ![X]:(p(X) & ?[X]:q(X)) the inner quantifier overwrites the binding of the outer
            // X. Saving and restoring in stack order keeps the outer renaming valid for whatever
            // follows the inner scope.
            saved.push_back(x->binding);
            x->binding = VarBankGetFreshVar(bank->vars);
        },
        [bank, &saved](TFormula* q, TFormula* body) {
            TermCell* x = q->args[0];
            // Read before the restore in the next step, since the binding is the only place where
            // the fresh variable is kept.
            TermCell* fresh = x->binding;
            x->binding = saved.back();
            saved.pop_back();
            return make(bank, q->f_code, fresh, body);
        },
        true);
}

// The stack vars holds the variables a Skolem term must depend on: the free ones first, then the
// universal ones enclosing the current node. In ![X]:?[Y]:p(X,Y), X is pushed, Y is bound to a new
// term over X, the literal is inserted with that binding, and the quantifier of Y is dropped.
TFormula* TFormulaSkolemizeOutermost(TermBank* bank, TFormula* form) {
    const Signature* sig = bank->sig;
    PTreeCell* free_vars = nullptr;
    TFormulaCollectFreeVars(bank, form, free_vars);
    PStack* vars = PStackNew();
    PTreeToPStack(vars, free_vars);
    PTreeFree(free_vars);
    // A ground subformula contains no variable, hence no quantifier to remove and nothing to
    // replace, and is returned as it is.
    TFormula* result = scopedWalk(
        bank, form, [](TFormula* n) { return TermCellQueryProp(n, TermGround); },
        [bank, sig](TFormula* n) {
            return isLit(sig, n) && !TermCellQueryProp(n, TermGround) ? TBInsert(bank, n, -1) : n;
        },
        [bank, sig, vars](TFormula* q) {
            TermCell* x = q->args[0];
            if (q->f_code == sig->qex_code) {
                x->binding = TBAllocNewSkolem(bank, vars, false);
            } else {
                PStackPushP(vars, x);
            }
        },
        [bank, sig, vars](TFormula* q, TFormula* body) -> TFormula* {
            TermCell* x = q->args[0];
            if (q->f_code == sig->qex_code) {
                // Cleared instead of restored, which is enough only because no variable is bound
                // by two nested quantifiers after the renaming.
                x->binding = nullptr;
                return body;
            }
            PStackPopP(vars);
            return body == q->args[1] ? q : make(bank, q->f_code, x, body);
        },
        false);
    PStackRelease(vars);
    return result;
}

namespace {

int64_t capped(int64_t x) {
    // Estimates kept as numbers are at most 1024, so a product stays within 1024 * 1024 and cannot
    // overflow. 1024 itself is kept; 1025 becomes kTooManyClauses.
    return x > 1024 ? kTooManyClauses : x;
}

int64_t addEstimates(int64_t a, int64_t b) {
    // kTooManyClauses absorbs whatever it is combined with, so it is tested before the arithmetic
    // and never takes part in it.
    return a == kTooManyClauses || b == kTooManyClauses ? kTooManyClauses : capped(a + b);
}

int64_t mulEstimates(int64_t a, int64_t b) {
    return a == kTooManyClauses || b == kTooManyClauses ? kTooManyClauses : capped(a * b);
}

// Clause counts of a formula used positively and of its negation. Both are kept because a negation
// swaps them and an equivalence needs all four values of its arguments.
struct Estimate {
    int64_t pos;
    int64_t neg;
};

/// The estimates of `form` in both polarities, bottom-up on an explicit stack; `memo` keeps
/// the estimates of the cells finished (valid while no new definition is made).
Estimate estimate(TermBank* bank,
                  TFormula* form,
                  std::unordered_map<TFormula*, Estimate>& memo) {
    const Signature* sig = bank->sig;
    struct Item {
        TFormula* node;
        bool expanded;
    };
    std::vector<Item> work{{form, false}};
    while (!work.empty()) {
        Item& item = work.back();
        TFormula* n = item.node;
        if (memo.count(n)) {
            work.pop_back();
            continue;
        }
        // A defined subformula counts like a literal, since the atom of its definition will stand
        // in its place.
        if (isLit(sig, n) || TermCellQueryProp(n, TPDefinedMark)) {
            memo[n] = {1, 1};
            work.pop_back();
            continue;
        }
        int first = firstFormulaArg(sig, n);
        if (!item.expanded) {
            // Set before the arguments are pushed, as the push can invalidate item. On the second
            // visit the arguments are in memo and the node can be computed.
            item.expanded = true;
            for (int i = first; i < n->arity; i++) {
                work.push_back({n->args[i], false});
            }
            continue;
        }
        work.pop_back();
        long op = n->f_code;
        Estimate e{0, 0};
        if (isQuantor(sig, op)) {
            e = memo[n->args[1]];
        } else if (op == sig->not_code) {
            Estimate a = memo[n->args[0]];
            e = {a.neg, a.pos};
        } else if (op == sig->and_code || op == sig->or_code || op == sig->impl_code ||
                   op == sig->equiv_code) {
            Estimate a = memo[n->args[0]];
            Estimate b = memo[n->args[1]];
            if (op == sig->and_code) {
                // Conjuncts add their clauses and disjuncts multiply them by distribution, with
                // the roles exchanged under negation. If a has 2 positive clauses and b has 3, a &
                // b gives 5 and a | b gives 6.
                e = {addEstimates(a.pos, b.pos), mulEstimates(a.neg, b.neg)};
            } else if (op == sig->or_code) {
                e = {mulEstimates(a.pos, b.pos), addEstimates(a.neg, b.neg)};
            } else if (op == sig->impl_code) {
                e = {mulEstimates(a.neg, b.pos), addEstimates(a.pos, b.neg)};
            } else {
                // The positive count follows (~a | b) & (~b | a), the negative one (a | b) & (~a |
                // ~b). For two literals both are 1 * 1 + 1 * 1 = 2.
                e = {addEstimates(mulEstimates(a.pos, b.neg), mulEstimates(b.pos, a.neg)),
                     addEstimates(mulEstimates(a.neg, b.neg), mulEstimates(a.pos, b.pos))};
            }
        }
        memo[n] = e;
    }
    return memo[form];
}

/// Whether argument `index` of `form` should be defined in `polarity`.
bool renameTest(TermBank* bank,
                TFormula* form,
                int index,
                int polarity,
                int64_t limit,
                std::unordered_map<TFormula*, Estimate>& memo) {
    const Signature* sig = bank->sig;
    long op = form->f_code;
    if (isQuantor(sig, op)) {
        return false;
    }
    Estimate e = estimate(bank, form->args[index], memo);
    bool pos_exceeds = e.pos > limit;
    bool neg_exceeds = e.neg > limit;
    bool binary = op == sig->and_code || op == sig->or_code || op == sig->impl_code;
    // Both signs of the argument reach the clauses here, so either estimate may trigger a
    // definition.
    if (op == sig->equiv_code || (binary && polarity == 0)) {
        return pos_exceeds || neg_exceeds;
    }
    if (polarity == 1) {
        return (op == sig->or_code && pos_exceeds) || (op == sig->impl_code && neg_exceeds);
    }
    if (polarity == -1) {
        return op == sig->and_code && neg_exceeds;
    }
    return false;
}

}  // namespace

int64_t TFormulaEstimateClauses(TermBank* bank, TFormula* form, bool positive) {
    std::unordered_map<TFormula*, Estimate> memo;
    Estimate e = estimate(bank, form, memo);
    return positive ? e.pos : e.neg;
}

// Returns the atom that stands for form, creating it on the first call. Later calls find the
// record by entry number and only merge the polarity: a second use with another polarity sets it
// to 0, so that the definition will hold in both directions.
TFormula* TFormulaDefRename(TermBank* bank,
                            TFormula* form,
                            int polarity,
                            TFormulaDefs* defs,
                            PStack* defined) {
    if (NumTreeCell* record = NumTreeFind(*defs, form->entry_no)) {
        if (record->val1.i_val != polarity) {
            record->val1.i_val = 0;
        }
        return static_cast<TFormula*>(record->val2.p_val);
    }
    // The collection below reports only variables carrying this mark, so it has to be set first; a
    // free variable left out would be missing from the arguments of the new atom.
    VarBankVarsSetProp(bank->vars, TPFreeVarMark);
    PTreeCell* free_vars = nullptr;
    TFormulaCollectFreeVars(bank, form, free_vars);
    PStack* vars = PStackNew();
    PTreeToPStack(vars, free_vars);
    PTreeFree(free_vars);
    TermCell* atom_term = TBAllocNewSkolem(bank, vars, true);
    PStackRelease(vars);
    TFormula* atom = EqnTermsTBTermEncode(bank, atom_term, bank->true_term, true, false);
    IntOrP pol;
    pol.i_val = polarity;
    IntOrP value;
    value.p_val = atom;
    NumTreeStore(*defs, form->entry_no, pol, value);
    TermCellSetProp(form, TPDefinedMark);
    PStackPushP(defined, form);
    return atom;
}

// Arguments are walked before they are tested, so inner definitions come first and already lower
// the estimate of what encloses them. With limit 4, polarity 1 and a disjunction of two different
// conjunctions of five literals each, both arguments exceed the limit with 5 and are defined; the
// estimate of the disjunction falls from 25 to 1.
void TFormulaFindDefs(TermBank* bank,
                      TFormula* form,
                      int polarity,
                      int64_t limit,
                      TFormulaDefs* defs,
                      PStack* defined) {
    const Signature* sig = bank->sig;
    // Visits walk a subformula; tests decide on one argument of a node (after its walk).
    struct Task {
        TFormula* node;
        int polarity;
        int test_index;  // -1 for a visit
    };
    std::unordered_map<TFormula*, Estimate> memo;
    std::vector<Task> work{{form, polarity, -1}};
    while (!work.empty()) {
        Task t = work.back();
        work.pop_back();
        TFormula* n = t.node;
        if (t.test_index >= 0) {
            // An argument defined already had its record's polarity merged by its walk.
            if (renameTest(bank, n, t.test_index, t.polarity, limit, memo)) {
                TFormulaDefRename(bank, n->args[t.test_index], t.polarity, defs, defined);
                memo.clear();  // estimates above the new definition are lower now
            }
            continue;
        }
        long op = n->f_code;
        if (isLit(sig, n)) {
            continue;
        }
        if (TermCellQueryProp(n, TPDefinedMark)) {
            // The call only merges the polarity into the existing record. The walk does not go
            // below the node, whose inside was walked before it was defined.
            TFormulaDefRename(bank, n, t.polarity, defs, defined);
            continue;
        }
        // Pushed in reverse: walk(a), test(a), walk(b), test(b).
        auto both = [&](int pa, int pb, bool test_a) {
            work.push_back({n, pb, 1});
            work.push_back({n->args[1], pb, -1});
            if (test_a) {
                work.push_back({n, pa, 0});
            }
            work.push_back({n->args[0], pa, -1});
        };
        if (op == sig->and_code || op == sig->or_code) {
            both(t.polarity, t.polarity, true);
        } else if (op == sig->impl_code) {
            // The left side of an implication has the opposite polarity. Below an equivalence it
            // is 0 on both sides, and negating 0 leaves it 0 further down.
            both(-t.polarity, t.polarity, true);
        } else if (op == sig->equiv_code) {
            both(0, 0, true);
        } else if (op == sig->not_code) {
            work.push_back({n->args[0], -t.polarity, -1});
        } else if (isQuantor(sig, op)) {
            work.push_back({n->args[1], t.polarity, -1});
        }
    }
}

// Replaces defined subformulas by their atoms, outermost first, as pre sees a node before its
// arguments. Each marked cell needs a record in defs, since the lookup result is used without a
// test.
TFormula* TFormulaCopyDef(TermBank* bank,
                          TFormula* form,
                          int64_t self,
                          TFormulaDefs* defs,
                          PStack* used) {
    const Signature* sig = bank->sig;
    auto pre = [sig, self, defs, used](TFormula* n, int) -> TFormula* {
        if (isLit(sig, n) || !TermCellQueryProp(n, TPDefinedMark)) {
            return n;
        }
        NumTreeCell* record = NumTreeFind(*defs, n->entry_no);
        // val1 must hold the defining WFormula by now, while TFormulaDefRename stored the polarity
        // in the same union. The caller has to replace it between the two phases.
        auto* def = static_cast<WFormula*>(record->val1.p_val);
        // Inside its own definition the subformula must stay, or the definition would only state
        // that the atom is equivalent to itself. The walk still continues into its arguments,
        // where other definitions apply.
        if (def->ident == self) {
            return n;
        }
        PStackPushInt(used, def->ident);
        return static_cast<TFormula*>(record->val2.p_val);
    };
    return rewrite(bank, form, 0, pre, noRule, sameCtx);
}

TFormula* WTFormulaConjunctiveNF(WFormula* form, TermBank* bank) {
    // Each step that changes the formula replaces it and is documented with its kind.
    auto step = [form](TFormula* result, int kind) {
        // Comparing pointers is sufficient: shared cells make an unchanged formula the same cell,
        // and then no step is documented.
        if (result != form->tformula) {
            form->tformula = result;
            DocFormulaModification(GlobalOut, OutputLevel, form, kind, nullptr);
        }
    };
    // The order of the steps matters. Simplification removes the operators the negation normal
    // form does not know, and that form leaves only &, | and quantifiers over literals for the
    // steps after it.
    step(TFormulaSimplify(bank, form->tformula), 14);
    step(TFormulaNNF(bank, form->tformula, 1), 15);
    step(TFormulaMiniScope(bank, form->tformula), 18);
    // Has to follow miniscoping and precede the renaming: the counter is derived from the
    // variables of the formula as it stands now, so that the fresh variables do not collide with
    // them.
    bank->vars->fresh_count = -TermFindMaxVarCode(form->tformula);
    step(TFormulaVarRename(bank, form->tformula), 20);
    // TFormulaSkolemizeOutermost finds free variables by this mark. It is set after the renaming
    // has introduced its variables and before the collection that needs it.
    VarBankVarsSetProp(bank->vars, TPFreeVarMark);
    step(TFormulaSkolemizeOutermost(bank, form->tformula), 21);
    // Only universal quantifiers are left after Skolemization, so this step can bring all of them
    // to the front and the distribution then works on a matrix without quantifiers.
    step(TFormulaShiftQuantors(bank, form->tformula), 18);
    step(TFormulaDistributeDisjunctions(bank, form->tformula), 19);
    return form->tformula;
}

}  // namespace termtool::clauses
