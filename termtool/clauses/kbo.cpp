// The Knuth-Bendix ordering. The argument steps of KBOCompare and kbogtrnew run on an explicit
// stack of frames (one per pair of terms compared argument by argument): a pair's answer either
// decides its parent pair through the parent's rule or moves the parent to its next argument.
#include "termtool/clauses/kbo.h"

#include "termtool/lib/term_walk.h"
#include "termtool/lib/terms.h"
#include "termtool/lib/var_hash.h"
#include "termtool/lib/work_stack.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

bool sameCell(TermCell* a, TermCell* b) {
    return a == b;
}

/// `var` occurs in `term` (bindings of `term` followed per `follow`).
bool occurs(TermCell* term, TermCell* var, long follow) {
    return TermIsSubterm(term, var, follow, sameCell) != 0;
}

/// A pair of terms with their bindings followed at the top and the counts that remain.
struct Pair {
    TermCell* s;
    TermCell* t;
    long ds;
    long dt;
};

Pair derefPair(TermCell* s, TermCell* t, long ds, long dt) {
    s = TermDeref(s, ds);
    t = TermDeref(t, dt);
    return Pair{s, t, ds, dt};
}

/// Rule G: s is greater if the variables allow.
CompareResult ruleG(const Pair& p) {
    CompareResult vc = KBOVarCompare(p.s, p.t, p.ds, p.dt);
    return vc == kCompareEqual || vc == kCompareGreater ? kCompareGreater : kCompareUncomparable;
}

/// Rule L: s is less if the variables allow.
CompareResult ruleL(const Pair& p) {
    CompareResult vc = KBOVarCompare(p.s, p.t, p.ds, p.dt);
    return vc == kCompareEqual || vc == kCompareLess ? kCompareLess : kCompareUncomparable;
}

/// The final test of kbogtrnew.
CompareResult finalTest(const Pair& p) {
    return KBOVarGreater(p.s, p.t, p.ds, p.dt) ? kCompareGreater : kCompareUncomparable;
}

/// No result yet: the pair goes on to its arguments.
constexpr CompareResult kArgumentStep = 0;

/// What weights, precedence and arities say about two non-variable terms, before the
/// variables are looked at: the two orderings turn it into their answers.
enum class Verdict {
    kGreater,       ///< s heavier, or of greater precedence, or s has arguments and t none
    kLess,          ///< the converse
    kUncomparable,  ///< equal weights and precedence-uncomparable tops
    kEqual,         ///< equal weights and precedence, no arguments
    kArguments,     ///< equal weights and precedence, both with arguments: the argument step
};

Verdict groundVerdict(OCB* ocb, const Pair& p) {
    long ws = gettermweight(ocb, p.s, p.ds);
    long wt = gettermweight(ocb, p.t, p.dt);
    if (ws != wt) {
        return ws > wt ? Verdict::kGreater : Verdict::kLess;
    }
    CompareResult prec = p.s->f_code == p.t->f_code
                             ? kCompareEqual
                             : OCBSymbolCompare(ocb, p.s->f_code, p.t->f_code);
    if (prec == kCompareGreater) {
        return Verdict::kGreater;
    }
    if (prec == kCompareLess) {
        return Verdict::kLess;
    }
    if (prec != kCompareEqual) {
        return Verdict::kUncomparable;
    }
    if (p.s->arity == 0 && p.t->arity == 0) {
        return Verdict::kEqual;
    }
    if (p.t->arity == 0) {
        return Verdict::kGreater;
    }
    return p.s->arity == 0 ? Verdict::kLess : Verdict::kArguments;
}

/// KBOCompare of a pair up to its argument step.
CompareResult kboTop(OCB* ocb, const Pair& p) {
    if (TermIsVar(p.s)) {
        if (!TermIsVar(p.t)) {
            return occurs(p.t, p.s, p.dt) ? kCompareLess : kCompareUncomparable;
        }
        return p.s == p.t ? kCompareEqual : kCompareUncomparable;
    }
    if (TermIsVar(p.t)) {
        return occurs(p.s, p.t, p.ds) ? kCompareGreater : kCompareUncomparable;
    }
    switch (groundVerdict(ocb, p)) {
        case Verdict::kGreater:
            return ruleG(p);
        case Verdict::kLess:
            return ruleL(p);
        case Verdict::kUncomparable:
            return kCompareUncomparable;
        case Verdict::kEqual:
            return kCompareEqual;
        default:
            return kArgumentStep;
    }
}

/// kbogtrnew of a pair up to its argument step.
CompareResult gtrTop(OCB* ocb, const Pair& p) {
    if (TermIsVar(p.s)) {
        return p.s == p.t ? kCompareEqual : kCompareUncomparable;
    }
    if (TermIsVar(p.t)) {
        return occurs(p.s, p.t, p.ds) ? kCompareGreater : kCompareUncomparable;
    }
    switch (groundVerdict(ocb, p)) {
        case Verdict::kGreater:
            return finalTest(p);
        case Verdict::kEqual:
            return kCompareEqual;
        case Verdict::kArguments:
            return kArgumentStep;
        default:
            return kCompareUncomparable;
    }
}

struct Frame {
    Pair pair;
    long index;  ///< the argument pair being compared
};

/// Runs the argument steps. `top` evaluates a pair up to its argument step; `resolve` turns the
/// answer `r` for the argument pair at `index` of `frame` into the frame's own answer, or
/// kArgumentStep when the frame goes on with its next argument.
template <class Top, class Resolve>
CompareResult argumentSteps(const Pair& root, Top top, Resolve resolve) {
    CompareResult r = top(root);
    if (r != kArgumentStep) {
        return r;
    }
    WorkStack<Frame, 32> stack;
    stack.push(Frame{root, 0});
    while (true) {
        Frame& fr = stack.top();
        Pair child =
            derefPair(fr.pair.s->args[fr.index], fr.pair.t->args[fr.index], fr.pair.ds, fr.pair.dt);
        r = top(child);
        if (r == kArgumentStep) {
            stack.push(Frame{child, 0});
            continue;
        }
        // Hand the answer down until a frame goes on with its next argument.
        while (true) {
            Frame& parent = stack.top();
            r = resolve(parent, r);
            if (r == kArgumentStep) {
                ++parent.index;
                break;
            }
            stack.pop();
            if (stack.empty()) {
                return r;
            }
        }
    }
}

/// The position after argument `index` of an argument step in which every pair so far was
/// equal: 0 while both terms have arguments left, else the side that ran out (1: both, 2: t
/// only, 3: s only).
int exhausted(const Frame& fr) {
    long next = fr.index + 1;
    bool s_done = next >= fr.pair.s->arity;
    bool t_done = next >= fr.pair.t->arity;
    if (s_done && t_done) {
        return 1;
    }
    if (t_done) {
        return 2;
    }
    return s_done ? 3 : 0;
}

}  // namespace

long gettermweight(OCB* ocb, TermCell* t, long d) {
    long weight = 0;
    TermWalkFollowed(t, d, [&](TermCell* c) {
        weight += TermIsVar(c) ? ocb->var_weight : OCBFunWeight(ocb, c->f_code);
    });
    return weight;
}

CompareResult KBOVarCompare(TermCell* s, TermCell* t, long ds, long dt) {
    VarHash hash{};
    VarHashAddVarDistrib(&hash, s, ds, 1);
    VarHashAddVarDistrib(&hash, t, dt, -1);
    bool positive = false;
    bool negative = false;
    for (VarHashEntry* bucket : hash.buckets) {
        for (VarHashEntry* e = bucket; e != nullptr; e = e->next) {
            positive = positive || e->value > 0;
            negative = negative || e->value < 0;
        }
    }
    VarHashClear(&hash);
    if (positive && negative) {
        return kCompareUncomparable;
    }
    if (positive) {
        return kCompareGreater;
    }
    return negative ? kCompareLess : kCompareEqual;
}

bool KBOVarGreater(TermCell* s, TermCell* t, long ds, long dt) {
    CompareResult vc = KBOVarCompare(s, t, ds, dt);
    return vc == kCompareGreater || vc == kCompareEqual;
}

CompareResult KBOCompare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    auto top = [ocb](const Pair& p) { return kboTop(ocb, p); };
    auto resolve = [](const Frame& fr, CompareResult r) -> CompareResult {
        if (r == kCompareGreater) {
            return ruleG(fr.pair);
        }
        if (r == kCompareLess) {
            return ruleL(fr.pair);
        }
        if (r != kCompareEqual) {
            return kCompareUncomparable;
        }
        switch (exhausted(fr)) {
            case 1:
                return kCompareEqual;
            case 2:
                return ruleG(fr.pair);
            case 3:
                return ruleL(fr.pair);
            default:
                return kArgumentStep;
        }
    };
    return argumentSteps(derefPair(s, t, ds, dt), top, resolve);
}

CompareResult kbogtrnew(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    auto top = [ocb](const Pair& p) { return gtrTop(ocb, p); };
    auto resolve = [](const Frame& fr, CompareResult r) -> CompareResult {
        if (r == kCompareGreater) {
            return finalTest(fr.pair);
        }
        if (r != kCompareEqual) {
            return kCompareUncomparable;
        }
        switch (exhausted(fr)) {
            case 1:
                return kCompareEqual;
            case 2:
                return finalTest(fr.pair);
            case 3:
                return kCompareUncomparable;
            default:
                return kArgumentStep;
        }
    };
    return argumentSteps(derefPair(s, t, ds, dt), top, resolve);
}

bool KBOGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    return kbogtrnew(ocb, s, t, ds, dt) == kCompareGreater;
}

}  // namespace termtool::clauses
