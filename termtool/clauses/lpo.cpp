// Lexicographic path orderings: the five-valued first formulation, the boolean second one, and
// the second one on instantiated copies, evaluated on an explicit frame stack.
#include "termtool/clauses/lpo.h"

#include <vector>

#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

long LPORecursionDepthLimit = 1000;

namespace {

/// Depth counters of the two plain formulations (process-wide, as the limit is).
long lpo_depth = 0;
long lpo4_depth = 0;

/// Lowers a depth counter when a call returns.
class DepthScope {
public:
    explicit DepthScope(long& counter) : m_counter(counter) { ++m_counter; }

    ~DepthScope() { --m_counter; }

    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    long& m_counter;
};

bool sameCell(TermCell* a, TermCell* b) {
    return a == b;
}

/// `var` occurs in `term` (bindings of `term` followed per `follow`).
bool occurs(TermCell* term, TermCell* var, long follow) {
    return TermIsSubterm(term, var, follow, sameCell) != 0;
}

CompareResult lpoGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// Case A of the first formulation: some argument of s is equal to or greater than t.
CompareResult lpoAlpha(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    for (long i = 0; i < s->arity; ++i) {
        CompareResult r = lpoGreater(ocb, s->args[i], t, ds, dt);
        if (r == kCompareEqual || r == kCompareGreater) {
            return kCompareGreater;
        }
    }
    return kCompareNotGreaterEqual;
}

/// s is greater than every argument of t.
bool lpoMajo(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    for (long j = 0; j < t->arity; ++j) {
        if (lpoGreater(ocb, s, t->args[j], ds, dt) != kCompareGreater) {
            return false;
        }
    }
    return true;
}

CompareResult lpoGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    s = TermDeref(s, ds);
    t = TermDeref(t, dt);
    if (lpo_depth > LPORecursionDepthLimit) {
        return kCompareUncomparable;
    }
    DepthScope scope(lpo_depth);
    if (TermIsVar(s)) {
        if (s == t) {
            return kCompareEqual;
        }
        return TermIsVar(t) ? kCompareUncomparable : kCompareNotGreaterEqual;
    }
    if (TermIsVar(t)) {
        return occurs(s, t, ds) ? kCompareGreater : kCompareUncomparable;
    }
    CompareResult prec = OCBSymbolCompare(ocb, s->f_code, t->f_code);
    if (prec == kCompareGreater) {
        return lpoMajo(ocb, s, t, ds, dt) ? kCompareGreater : kCompareNotGreaterEqual;
    }
    if (prec != kCompareEqual) {
        return lpoAlpha(ocb, s, t, ds, dt);
    }
    // Lexicographic case.
    long k = s->arity < t->arity ? s->arity : t->arity;
    bool greater = false;
    bool decided = false;
    for (long i = 0; i < k && !decided; ++i) {
        CompareResult r = lpoGreater(ocb, s->args[i], t->args[i], ds, dt);
        if (r != kCompareEqual) {
            greater = r == kCompareGreater;
            decided = true;
        }
    }
    if (!decided) {
        if (t->arity == s->arity) {
            return kCompareEqual;
        }
        greater = t->arity < s->arity;
    }
    if (greater && (t->arity == 0 || lpoMajo(ocb, s, t, ds, dt))) {
        return kCompareGreater;
    }
    if (s->arity <= 1) {
        return kCompareNotGreaterEqual;
    }
    return lpoAlpha(ocb, s, t, ds, dt);
}

/// Structural equality of the second formulation: bindings followed per side, variables by
/// identity.
bool equalHard(TermCell* a, TermCell* b, long da, long db) {
    return TermStructEqualDerefHardVars(a, b, da, db) != 0;
}

bool lpo4Greater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    if (lpo4_depth > LPORecursionDepthLimit) {
        return false;
    }
    DepthScope scope(lpo4_depth);
    s = TermDeref(s, ds);
    t = TermDeref(t, dt);
    if (TermIsVar(s)) {
        return false;
    }
    if (TermIsVar(t)) {
        return occurs(s, t, ds);
    }
    auto alphaFrom = [&](long from) {
        for (long i = from; i < s->arity; ++i) {
            if (equalHard(s->args[i], t, ds, dt) || lpo4Greater(ocb, s->args[i], t, ds, dt)) {
                return true;
            }
        }
        return false;
    };
    auto majoFrom = [&](long from) {
        for (long j = from; j < t->arity; ++j) {
            if (!lpo4Greater(ocb, s, t->args[j], ds, dt)) {
                return false;
            }
        }
        return true;
    };
    CompareResult prec = OCBSymbolCompare(ocb, s->f_code, t->f_code);
    if (prec == kCompareGreater) {
        return majoFrom(0);
    }
    if (prec != kCompareEqual) {
        return alphaFrom(0);
    }
    for (long j = 0; j < s->arity; ++j) {
        if (j >= t->arity) {
            return true;
        }
        if (equalHard(s->args[j], t->args[j], ds, dt)) {
            continue;
        }
        if (lpo4Greater(ocb, s->args[j], t->args[j], ds, dt)) {
            return majoFrom(j + 1);
        }
        return alphaFrom(j + 1);
    }
    return false;
}

/// The copy formulation `lpo4_copy_greater` and its helpers alpha, majo and lex_ma, run as
/// frames on an explicit stack: a frame either returns a truth value to the frame below it,
/// calls a greater test and resumes with its answer, or is replaced by another frame.
class Lpo4CopyMachine {
public:
    explicit Lpo4CopyMachine(OCB* ocb) : m_ocb(ocb) {}

    /// lpo4_copy_greater(s, t) for non-variable s and t without bindings.
    bool greater(TermCell* s, TermCell* t) {
        m_frames.push_back(Frame{Op::kGreater, s, t, 0, false});
        bool answer = false;
        bool resumed = false;
        while (!m_frames.empty()) {
            Step step = run(m_frames.back(), resumed, answer);
            if (step.kind == StepKind::kReturn) {
                answer = step.value;
                m_frames.pop_back();
                resumed = true;
            } else if (step.kind == StepKind::kCall) {
                m_frames.back().waiting = true;
                m_frames.push_back(step.frame);
                resumed = false;
            } else {
                m_frames.back() = step.frame;
                resumed = false;
            }
        }
        return answer;
    }

private:
    enum class Op { kGreater, kAlpha, kMajo, kLexMa };

    /// One pending evaluation. `index` is the argument position the frame is at; `waiting` is
    /// set while it waits for the answer of a greater test it called.
    struct Frame {
        Op op;
        TermCell* s;
        TermCell* t;
        long index;
        bool waiting;
    };

    enum class StepKind { kReturn, kCall, kReplace };

    struct Step {
        StepKind kind;
        bool value;
        Frame frame;
    };

    static Step ret(bool value) { return Step{StepKind::kReturn, value, {}}; }

    static Step call(TermCell* s, TermCell* t) {
        return Step{StepKind::kCall, false, Frame{Op::kGreater, s, t, 0, false}};
    }

    static Step replace(Op op, TermCell* s, TermCell* t, long index) {
        return Step{StepKind::kReplace, false, Frame{op, s, t, index, false}};
    }

    static bool equal(TermCell* a, TermCell* b) {
        return TermStructEqualNoDerefHardVars(a, b) != 0;
    }

    Step alpha(TermCell* s, long from, TermCell* t) {
        return s->arity > from ? replace(Op::kAlpha, s, t, from) : ret(false);
    }

    Step run(Frame& fr, bool resumed, bool answer) {
        switch (fr.op) {
            case Op::kGreater:
                return runGreater(fr);
            case Op::kAlpha:
                return runAlpha(fr, resumed && fr.waiting, answer);
            case Op::kMajo:
                return runMajo(fr, resumed && fr.waiting, answer);
            case Op::kLexMa:
                return runLexMa(fr, resumed && fr.waiting, answer);
        }
        return ret(false);
    }

    Step runGreater(const Frame& fr) {
        TermCell* s = fr.s;
        TermCell* t = fr.t;
        if (s->f_code == t->f_code) {
            return replace(Op::kLexMa, s, t, 0);
        }
        if (s->f_code == kSigTrueCode) {
            return alpha(s, 0, t);
        }
        CompareResult prec = OCBSymbolCompare(m_ocb, s->f_code, t->f_code);
        if (t->f_code == kSigTrueCode || prec == kCompareGreater) {
            return t->arity > 0 ? replace(Op::kMajo, s, t, 0) : ret(true);
        }
        if (prec == kCompareEqual) {
            return replace(Op::kLexMa, s, t, 0);
        }
        return alpha(s, 0, t);
    }

    /// Some argument s_j, j >= index, is equal to t or reaches it.
    Step runAlpha(Frame& fr, bool resumed, bool answer) {
        if (resumed) {
            fr.waiting = false;
            if (answer) {
                return ret(true);
            }
            ++fr.index;
        }
        for (; fr.index < fr.s->arity; ++fr.index) {
            TermCell* si = fr.s->args[fr.index];
            if (equal(si, fr.t)) {
                return ret(true);
            }
            if (TermIsVar(si)) {
                continue;
            }
            if (TermIsVar(fr.t)) {
                if (occurs(si, fr.t, 0)) {
                    return ret(true);
                }
                continue;
            }
            return call(si, fr.t);
        }
        return ret(false);
    }

    /// s dominates every argument t_j, j >= index.
    Step runMajo(Frame& fr, bool resumed, bool answer) {
        if (TermIsVar(fr.s)) {
            return ret(false);
        }
        if (resumed) {
            fr.waiting = false;
            if (!answer) {
                return ret(false);
            }
            ++fr.index;
        }
        for (; fr.index < fr.t->arity; ++fr.index) {
            TermCell* tj = fr.t->args[fr.index];
            if (TermIsVar(tj)) {
                if (!occurs(fr.s, tj, 0)) {
                    return ret(false);
                }
                continue;
            }
            return call(fr.s, tj);
        }
        return ret(true);
    }

    /// Lexicographic case: decided at the first position where the arguments differ.
    Step runLexMa(Frame& fr, bool resumed, bool answer) {
        TermCell* s = fr.s;
        TermCell* t = fr.t;
        bool reaches = false;
        if (resumed) {
            fr.waiting = false;
            reaches = answer;
        } else {
            long k = s->arity < t->arity ? s->arity : t->arity;
            while (fr.index < k && equal(s->args[fr.index], t->args[fr.index])) {
                ++fr.index;
            }
            if (fr.index == k) {
                return ret(false);
            }
            TermCell* si = s->args[fr.index];
            TermCell* ti = t->args[fr.index];
            if (!TermIsVar(si)) {
                if (!TermIsVar(ti)) {
                    return call(si, ti);
                }
                reaches = occurs(si, ti, 0);
            }
        }
        long i = fr.index;
        if (reaches) {
            return i == t->arity - 1 ? ret(true) : replace(Op::kMajo, s, t, i + 1);
        }
        return i == s->arity - 1 ? ret(false) : alpha(s, i + 1, t);
    }

    OCB* m_ocb;
    std::vector<Frame> m_frames;
};

/// `compare` of copies of s and t with their bindings applied (a side with count 0 is used as
/// it is); the copies are freed afterwards.
template <class Compare>
auto onInstances(TermCell* s, TermCell* t, long ds, long dt, Compare compare) {
    TermCell* sc = ds != 0 ? TermCopyKeepVars(s, ds) : s;
    TermCell* tc = dt != 0 ? TermCopyKeepVars(t, dt) : t;
    auto result = compare(sc, tc);
    if (sc != s) {
        TermFree(sc);
    }
    if (tc != t) {
        TermFree(tc);
    }
    return result;
}

/// "s is greater than t" of the copy formulation, for terms without bindings.
bool copyGreater(OCB* ocb, TermCell* s, TermCell* t) {
    if (TermIsVar(s)) {
        return false;
    }
    if (TermIsVar(t)) {
        return occurs(s, t, 0);
    }
    return Lpo4CopyMachine(ocb).greater(s, t);
}

}  // namespace

bool LPOGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    return lpoGreater(ocb, s, t, ds, dt) == kCompareGreater;
}

CompareResult LPOCompare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    CompareResult r = lpoGreater(ocb, s, t, ds, dt);
    if (r != kCompareNotGreaterEqual) {
        return r;
    }
    return lpoGreater(ocb, t, s, dt, ds) == kCompareGreater ? kCompareLess : kCompareUncomparable;
}

bool LPOGreaterCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    return onInstances(
        s, t, ds, dt, [ocb](TermCell* x, TermCell* y) { return LPOGreater(ocb, x, y, 0, 0); });
}

CompareResult LPOCompareCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    return onInstances(
        s, t, ds, dt, [ocb](TermCell* x, TermCell* y) { return LPOCompare(ocb, x, y, 0, 0); });
}

bool LPO4Greater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    return lpo4Greater(ocb, s, t, ds, dt);
}

CompareResult LPO4Compare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    if (TermStructEqualDeref(s, t, ds, dt)) {
        return kCompareEqual;
    }
    if (lpo4Greater(ocb, s, t, ds, dt)) {
        return kCompareGreater;
    }
    if (lpo4Greater(ocb, t, s, dt, ds)) {
        return kCompareLess;
    }
    return kCompareUncomparable;
}

bool LPO4GreaterCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    return onInstances(
        s, t, ds, dt, [ocb](TermCell* x, TermCell* y) { return copyGreater(ocb, x, y); });
}

CompareResult LPO4CompareCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    return onInstances(s, t, ds, dt, [ocb](TermCell* x, TermCell* y) {
        if (TermStructEqualNoDerefHardVars(x, y)) {
            return kCompareEqual;
        }
        if (copyGreater(ocb, x, y)) {
            return kCompareGreater;
        }
        return copyGreater(ocb, y, x) ? kCompareLess : kCompareUncomparable;
    });
}

}  // namespace termtool::clauses
