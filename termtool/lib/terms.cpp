// Term functions on single terms: printing, copying, equality and orders, measures and scans.
// Every walk keeps its own explicit stack; the orders visit argument pairs in the same pre-order
// a recursive definition would, so they return the same first difference.
#include "termtool/lib/terms.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "termtool/lib/p_tree.h"
#include "termtool/lib/signature.h"

namespace termtool::lib {

// Prints, copies, compares and measures single terms with loops over explicit stacks, so deep
// nesting uses heap memory instead of the call stack. Where a follow count is given, a cell is
// dereferenced when it is taken off the stack and its arguments inherit the same count; the
// consistency check instead passes on what is left of it. Walks whose order matters push the
// arguments from last to first, so that the first is taken next. Two of the measures mark argument
// or variable cells with the scratch bit: they clear it before use and leave it set on return.
int TermPrintLists = 1;

namespace {

struct FollowItem {
    TermCell* cell;
    long follow;
};

// Standard weight: the cached field of a shared cell, counted for an unshared one.
long standardWeight(TermCell* t) {
    // The count takes 1 for a variable and 2 for any other cell, so f(X,a) weighs 2 + 1 + 2 = 5.
    return TermCellQueryProp(t, TermShared) ? t->weight : TermWeight(t, 1, 2);
}

bool listsPrinted() {
    // With either switch at 0, list cells are printed like ordinary function terms.
    return SigSupportLists != 0 && TermPrintLists != 0;
}

}  // namespace

long TermSigInsert(Signature* sig, const char* name, int arity, bool special, TermNameKind kind) {
    long code = SigInsertId(sig, name, arity, special);
    // Code 0 means that no symbol was inserted; it gets no properties and is handed on to the
    // caller as the failure result.
    if (code != 0) {
        SigSetFuncProp(sig, code, TermNameKindProps(kind));
    }
    return code;
}

TermCell* TermIntRepresentation(Signature* sig, long n) {
    TermCell* t = TermConstCellAlloc(sig->int_zero_code);
    // Builds from the inside out: n = 2 wraps the zero constant in two successor cells, and n of 0
    // or less returns the constant alone.
    for (long i = 0; i < n; ++i) {
        TermCell* s = TermTopAlloc(sig->int_succ_code, 1);
        s->args[0] = t;
        t = s;
    }
    return t;
}

// Appends to `text` without clearing it. Pending output lies on the stack in reverse, so whatever
// must appear last is pushed first.
void TermPrintToString(std::string& text, TermCell* term, Signature* sig, long follow) {
    // An item either prints one punctuation character or one (sub)term.
    struct Item {
        TermCell* cell;
        long follow;
        char punct;
    };

    // The printer is called once per listed subterm, so its two stacks are kept between calls
    // (it never calls itself).
    static std::vector<Item> stack;
    static std::vector<TermCell*> elements;
    // Clearing keeps the capacity of earlier calls. As the stacks belong to all calls together,
    // two calls must not overlap.
    stack.clear();
    stack.push_back({term, follow, 0});
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        // A zero `punct` marks a term item; only those have a cell to dereference.
        if (item.punct != 0) {
            text += item.punct;
            continue;
        }
        TermCell* t = TermDeref(item.cell, item.follow);
        // Code 3 prints as a bare pair of brackets; code 4 holds an element in its first argument
        // and the rest of the list in its second.
        if (listsPrinted() && (t->f_code == 3 || t->f_code == 4)) {
            text += '[';
            stack.push_back({nullptr, 0, ']'});
            if (t->f_code == 4) {
                elements.clear();
                elements.push_back(t->args[0]);
                for (TermCell* rest = t->args[1]; rest->f_code == 4; rest = rest->args[1]) {
                    elements.push_back(rest->args[0]);
                }
                // For the elements a and b the pushes are b, the comma, then a, which come off as
                // a,b. The closing bracket is already below them.
                for (std::size_t i = elements.size(); i-- > 0;) {
                    stack.push_back({elements[i], item.follow, 0});
                    if (i > 0) {
                        stack.push_back({nullptr, 0, ','});
                    }
                }
            }
            continue;
        }
        if (TermIsVar(t)) {
            text += 'X';
            // Variable codes are negative, so the variable with code -3 prints as X3.
            text += std::to_string(-t->f_code);
            continue;
        }
        text += SigFindName(sig, t->f_code);
        if (t->arity > 0) {
            text += '(';
            // Pushed before the arguments so that it comes off after all of them, including
            // whatever they push themselves. A constant gets no parentheses at all.
            stack.push_back({nullptr, 0, ')'});
            for (long i = t->arity; i-- > 0;) {
                stack.push_back({t->args[i], item.follow, 0});
                if (i > 0) {
                    stack.push_back({nullptr, 0, ','});
                }
            }
        }
    }
}

void TermPrint(std::FILE* out, TermCell* term, Signature* sig, long follow) {
    // Reused between calls for its capacity; the finished text goes out in a single write.
    static std::string text;
    text.clear();
    TermPrintToString(text, term, sig, follow);
    std::fwrite(text.data(), 1, text.size(), out);
}

// Unlike a constant in TermPrint, an empty list still prints its parentheses, as ().
void TermPrintArgList(std::FILE* out, TermCell** args, long arity, Signature* sig, long follow) {
    std::fputc('(', out);
    for (long i = 0; i < arity; ++i) {
        if (i > 0) {
            std::fputc(',', out);
        }
        TermPrint(out, args[i], sig, follow);
    }
    std::fputc(')', out);
}

// A variable is looked up in `vars`, so `vars` may be null only when `term` is not a variable. Any
// other term gets a new top cell that still refers to the original arguments.
TermCell* TermEquivCellAlloc(TermCell* term, VarBank* vars) {
    if (TermIsVar(term)) {
        return VarBankFCodeAssertAlloc(vars, term->f_code);
    }
    TermCell* cell = TermTopAlloc(term->f_code, term->arity);
    for (long i = 0; i < term->arity; ++i) {
        cell->args[i] = term->args[i];
    }
    // Other bits describe the old cell and must not be carried over: with TermShared set, for
    // example, standardWeight would read the weight field of the new cell instead of counting.
    cell->properties = term->properties & TermPredicatePos;
    return cell;
}

namespace {

// Copies `term`; with `vars` variables become that bank's cells, without they stay as reached.
// Each new cell starts with the old argument references, which the queued slots then replace.
TermCell* copyTerm(TermCell* term, VarBank* vars, long follow) {
    struct Slot {
        // Points into the argument array of a new cell, not into the stack, so it stays valid when
        // the stack grows.
        TermCell** place;
        long follow;
    };

    auto copyTop = [vars](TermCell* t) -> TermCell* {
        if (TermIsVar(t)) {
            // Without a bank the variable cell itself is reused, so such a copy shares its
            // variables with the source.
            return vars != nullptr ? VarBankFCodeAssertAlloc(vars, t->f_code) : t;
        }
        // The null bank is never used here, because variables have been dealt with above.
        return TermEquivCellAlloc(t, nullptr);
    };
    TermCell* root = TermDeref(term, follow);
    TermCell* result = copyTop(root);
    // A variable has no arguments to replace, and it may be the caller's own cell, so nothing is
    // queued for it.
    if (TermIsVar(result)) {
        return result;
    }
    std::vector<Slot> stack;
    for (long i = 0; i < result->arity; ++i) {
        stack.push_back({&result->args[i], follow});
    }
    while (!stack.empty()) {
        Slot slot = stack.back();
        stack.pop_back();
        // The slot still holds the source argument and must be read before the copy overwrites it.
        // Copying goes by occurrence: if both arguments of f(a,a) are one cell, the result has two
        // separate copies of a.
        TermCell* src = TermDeref(*slot.place, slot.follow);
        TermCell* copy = copyTop(src);
        *slot.place = copy;
        if (!TermIsVar(copy)) {
            for (long i = 0; i < copy->arity; ++i) {
                stack.push_back({&copy->args[i], slot.follow});
            }
        }
    }
    return result;
}

// Each side keeps its own count, so a term can be compared with its bindings followed against
// another taken as it stands.
struct EqItem {
    TermCell* a;
    long fa;
    TermCell* b;
    long fb;
};

// Structural equality with per-side follow counts. `hard`: a variable equals only the identical
// cell reached with equal counts.
int equalWalk(TermCell* a, long fa, TermCell* b, long fb, bool hard) {
    std::vector<EqItem> stack{{a, fa, b, fb}};
    while (!stack.empty()) {
        EqItem item = stack.back();
        stack.pop_back();
        TermCell* x = TermDeref(item.a, item.fa);
        TermCell* y = TermDeref(item.b, item.fb);
        // The same cell under the same count leads to the same subterms, so nothing below needs a
        // look. With different counts a binding deeper down may be followed on one side only, and
        // the walk has to go on.
        if (x == y && item.fa == item.fb) {
            continue;
        }
        // Also covers a variable against a function term and two different variables, as their
        // codes differ. Past this test both cells are taken to have the same arity, since the loop
        // below uses that of `x` for both.
        if (x->f_code != y->f_code) {
            return 0;
        }
        if (TermIsVar(x)) {
            if (hard) {
                // The identity test above has failed by now, so the variables are distinct cells
                // with one code, or one cell reached with different counts.
                return 0;
            }
            continue;
        }
        for (long i = x->arity; i-- > 0;) {
            stack.push_back({x->args[i], item.fa, y->args[i], item.fb});
        }
    }
    return 1;
}

struct PairItem {
    TermCell* a;
    TermCell* b;
};

}  // namespace

TermCell* TermCopy(TermCell* term, VarBank* vars, long follow) {
    return copyTerm(term, vars, follow);
}

TermCell* TermCopyKeepVars(TermCell* term, long follow) {
    return copyTerm(term, nullptr, follow);
}

int TermStructEqual(TermCell* a, TermCell* b) {
    return equalWalk(a, -1, b, -1, false);
}

int TermStructEqualNoDeref(TermCell* a, TermCell* b) {
    return equalWalk(a, 0, b, 0, false);
}

int TermStructEqualNoDerefHardVars(TermCell* a, TermCell* b) {
    // With both counts 0, two variables are equal here exactly when they are the same cell.
    return equalWalk(a, 0, b, 0, true);
}

int TermStructEqualDeref(TermCell* a, TermCell* b, long follow_a, long follow_b) {
    return equalWalk(a, follow_a, b, follow_b, false);
}

// The counts matter even for an unbound variable: the same cell compared under 0 and under 1 is
// unequal.
int TermStructEqualDerefHardVars(TermCell* a, TermCell* b, long follow_a, long follow_b) {
    return equalWalk(a, follow_a, b, follow_b, true);
}

namespace {

// Standard weights of the cells met by one comparison. Shared cells carry theirs; the weights of
// an unshared term are computed for all its cells in one post-order pass when the first of them
// is asked for, so that comparing deep unshared terms stays linear.
class WeightCache {
public:
    long get(TermCell* t) {
        if (TermCellQueryProp(t, TermShared) || TermIsVar(t)) {
            // Variables must carry a valid weight field too, as they never get an entry in the
            // map.
            return t->weight;
        }
        auto it = m_weights.find(t);
        if (it != m_weights.end()) {
            return it->second;
        }
        // Fills in the entries of all unshared cells below `t` as well, so later requests for its
        // subterms are plain lookups.
        fill(t);
        return m_weights.at(t);
    }

private:
    void fill(TermCell* root) {
        struct PostItem {
            TermCell* cell;
            long next_arg;
        };

        std::vector<PostItem> stack{{root, 0}};
        while (!stack.empty()) {
            // This reference dies when a push makes the vector grow. That is why `next_arg` is
            // advanced before the push and the loop restarts right after it.
            PostItem& item = stack.back();
            TermCell* t = item.cell;
            if (item.next_arg < t->arity) {
                TermCell* arg = t->args[item.next_arg++];
                // Skips arguments whose weight is known already, so an unshared cell that occurs
                // several times is computed once.
                if (!TermCellQueryProp(arg, TermShared) && !TermIsVar(arg) &&
                    m_weights.find(arg) == m_weights.end()) {
                    stack.push_back({arg, 0});
                }
                continue;
            }
            // The 2 is for the symbol itself: g(a) gets 2 + 2 = 4. By now every argument has its
            // own weight field or an entry in the map.
            long weight = 2;
            for (long i = 0; i < t->arity; ++i) {
                TermCell* arg = t->args[i];
                weight += TermCellQueryProp(arg, TermShared) || TermIsVar(arg) ? arg->weight
                                                                               : m_weights[arg];
            }
            m_weights[t] = weight;
            stack.pop_back();
        }
    }

    std::unordered_map<const TermCell*, long> m_weights;
};

}  // namespace

// Orders by weight, then by arity, then by the arguments from left to right; the true constant
// comes before everything else. Function codes are not compared, so f(a) and g(b) tie with 0
// although they differ. A result of 0 therefore does not mean equal terms.
long TermStructWeightCompare(TermCell* a, TermCell* b) {
    WeightCache weights;
    std::vector<PairItem> stack{{a, b}};
    while (!stack.empty()) {
        PairItem item = stack.back();
        stack.pop_back();
        TermCell* x = item.a;
        TermCell* y = item.b;
        if (x->f_code == kSigTrueCode) {
            if (y->f_code == kSigTrueCode) {
                continue;
            }
            return -1;
        }
        if (y->f_code == kSigTrueCode) {
            return 1;
        }
        long diff = weights.get(x) - weights.get(y);
        if (diff != 0) {
            return diff;
        }
        // Variables of equal weight tie whatever their codes are.
        if (TermIsVar(x)) {
            continue;
        }
        if (x->arity != y->arity) {
            return static_cast<long>(x->arity) - y->arity;
        }
        for (long i = x->arity; i-- > 0;) {
            stack.push_back({x->args[i], y->args[i]});
        }
    }
    return 0;
}

long TermLexCompare(TermCell* a, TermCell* b) {
    std::vector<PairItem> stack{{a, b}};
    while (!stack.empty()) {
        PairItem item = stack.back();
        stack.pop_back();
        if (item.a->f_code != item.b->f_code) {
            // Decides at the first difference in pre-order: f(a,b) against f(a,c) gives the code
            // of b minus that of c. Variables have negative codes and so come before function
            // symbols.
            return item.a->f_code - item.b->f_code;
        }
        // The shorter argument list sets the bound, so neither array is read past its end.
        long arity = item.a->arity < item.b->arity ? item.a->arity : item.b->arity;
        for (long i = arity; i-- > 0;) {
            stack.push_back({item.a->args[i], item.b->args[i]});
        }
    }
    return 0;
}

// The term itself counts as its own subterm. `equal` gets the dereferenced cell, while `test` is
// passed as it is, without its bindings followed.
int TermIsSubterm(TermCell* super,
                  TermCell* test,
                  long follow,
                  bool (*equal)(TermCell*, TermCell*)) {
    std::vector<FollowItem> stack{{super, follow}};
    while (!stack.empty()) {
        FollowItem item = stack.back();
        stack.pop_back();
        TermCell* t = TermDeref(item.cell, item.follow);
        if (equal(t, test)) {
            return 1;
        }
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back({t->args[i], item.follow});
        }
    }
    return 0;
}

int TermIsSubtermDeref(TermCell* super, TermCell* test, long follow_super, long follow_test) {
    std::vector<FollowItem> stack{{super, follow_super}};
    while (!stack.empty()) {
        FollowItem item = stack.back();
        stack.pop_back();
        // The comparison dereferences for itself, so it gets the cell as queued. Handing it the
        // dereferenced cell with the same count could follow one binding too many, for instance
        // with a count of 1.
        if (TermStructEqualDeref(item.cell, test, item.follow, follow_test)) {
            return 1;
        }
        TermCell* t = TermDeref(item.cell, item.follow);
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back({t->args[i], item.follow});
        }
    }
    return 0;
}

namespace {

// Visits every cell occurrence of `term` (no bindings followed), in no particular order.
template <class Visit>
void forEachCell(TermCell* term, Visit visit) {
    std::vector<TermCell*> stack{term};
    while (!stack.empty()) {
        TermCell* t = stack.back();
        stack.pop_back();
        visit(t);
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back(t->args[i]);
        }
    }
}

}  // namespace

long TermWeight(TermCell* term, long vweight, long fweight) {
    long sum = 0;
    // Counts occurrences, not distinct cells: f(X,X) with weights 1 and 2 gives 2 + 1 + 1 = 4.
    forEachCell(term, [&](TermCell* t) { sum += TermIsVar(t) ? vweight : fweight; });
    return sum;
}

long TermFsumWeight(
    TermCell* term, long vweight, long limit, const long* fweights, long default_fweight) {
    long sum = 0;
    forEachCell(term, [&](TermCell* t) {
        if (TermIsVar(t)) {
            sum += vweight;
        } else {
            // `limit` is the number of usable entries in `fweights`; codes from there on take the
            // default. Negative codes never get here, because variables are handled first.
            sum += t->f_code < limit ? fweights[t->f_code] : default_fweight;
        }
    });
    return sum;
}

long TermNonLinearWeight(TermCell* term, long first_vweight, long vweight, long fweight) {
    // Marks left by an earlier call would make a first occurrence look like a repeated one.
    TermDelProp(term, 0, TermScratch);
    long sum = 0;
    forEachCell(term, [&](TermCell* t) {
        if (!TermIsVar(t)) {
            sum += fweight;
        } else if (TermCellQueryProp(t, TermScratch)) {
            sum += vweight;
        } else {
            // Recognizes repeats by the cell, so occurrences of a variable must be the same cell.
            // With first weight 2, later weight 1 and function weight 1, f(X,X,Y) gives 1 + 2 + 1
            // + 2 = 6, in whatever order the cells are visited.
            TermCellSetProp(t, TermScratch);
            sum += first_vweight;
        }
    });
    return sum;
}

long TermSymTypeWeight(TermCell* term, long vweight, long fweight, long cweight, long pweight) {
    long sum = 0;
    forEachCell(term, [&](TermCell* t) {
        if (TermIsVar(t)) {
            sum += vweight;
        } else if (TermCellQueryProp(t, TermPredicatePos)) {
            // Tested before the arity, so a predicate without arguments gets `pweight` and not the
            // constant weight.
            sum += pweight;
        } else if (t->arity > 0) {
            sum += fweight;
        } else {
            sum += cweight;
        }
    });
    return sum;
}

long TermDepth(TermCell* term) {
    struct DepthItem {
        TermCell* cell;
        long depth;
    };

    long max = 0;
    // Depth starts at 1, so a constant or a variable has depth 1 and f(g(a)) has depth 3.
    std::vector<DepthItem> stack{{term, 1}};
    while (!stack.empty()) {
        DepthItem item = stack.back();
        stack.pop_back();
        if (item.depth > max) {
            max = item.depth;
        }
        for (long i = 0; i < item.cell->arity; ++i) {
            stack.push_back({item.cell->args[i], item.depth + 1});
        }
    }
    return max;
}

int TermIsDefTerm(TermCell* term, int min_arity) {
    if (TermIsVar(term) || term->arity < min_arity) {
        return 0;
    }
    // The top symbol weighs 2 and a variable 1, so the sum is arity + 2 only if every argument is
    // a variable: f(X,Y) gives 4 and passes, f(X,a) gives 5 and fails.
    if (standardWeight(term) != term->arity + 2) {
        return 0;
    }
    // All marks are cleared before the first is set. In a single combined loop, the second X of
    // f(X,X) would clear the mark of the first and the repetition would go unnoticed.
    for (long i = 0; i < term->arity; ++i) {
        TermCellDelProp(term->args[i], TermScratch);
    }
    for (long i = 0; i < term->arity; ++i) {
        // A mark already set means that this variable was an earlier argument too.
        if (TermCellQueryProp(term->args[i], TermScratch)) {
            return 0;
        }
        TermCellSetProp(term->args[i], TermScratch);
    }
    return 1;
}

int TermHasFCode(TermCell* term, long code) {
    std::vector<TermCell*> stack{term};
    while (!stack.empty()) {
        TermCell* t = stack.back();
        stack.pop_back();
        if (t->f_code == code) {
            return 1;
        }
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back(t->args[i]);
        }
    }
    return 0;
}

int TermHasVariables(TermCell* term, int unbound_only) {
    std::vector<TermCell*> stack{term};
    while (!stack.empty()) {
        TermCell* t = stack.back();
        stack.pop_back();
        if (TermIsVar(t)) {
            // Bindings are not followed: with `unbound_only` a bound variable is passed over, and
            // the variables inside the term it is bound to are not searched.
            if (!unbound_only || t->binding == nullptr) {
                return 1;
            }
            continue;
        }
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back(t->args[i]);
        }
    }
    return 0;
}

// Variable codes are negative, so the largest variable has the smallest code: codes -1 and -4 give
// -4. A term without variables gives 0.
long TermFindMaxVarCode(TermCell* term) {
    long result = 0;
    forEachCell(term, [&](TermCell* t) {
        if (TermIsVar(t) && t->f_code < result) {
            result = t->f_code;
        }
    });
    return result;
}

void TermAddSymbolDistributionLimited(TermCell* term, long* counts, long limit) {
    forEachCell(term, [&](TermCell* t) {
        if (!TermIsVar(t) && t->f_code < limit) {
            // Adds to what the array holds, so the caller clears it first and can sum over several
            // terms.
            counts[t->f_code]++;
        }
    });
}

void TermAddSymbolFeaturesLimited(
    TermCell* term, long depth, long* counts, long* depths, long limit) {
    struct DepthItem {
        TermCell* cell;
        long depth;
    };

    std::vector<DepthItem> stack{{term, depth}};
    while (!stack.empty()) {
        DepthItem item = stack.back();
        stack.pop_back();
        TermCell* t = item.cell;
        if (TermIsVar(t)) {
            continue;
        }
        // Codes at or above `limit` share entry 0: with a limit of 10, code 12 is counted there.
        // Both arrays therefore need that entry in any case.
        long entry = t->f_code < limit ? t->f_code : 0;
        counts[entry]++;
        // Keeps the greatest depth seen, over earlier calls with the same array too. `depth` is
        // the level given to the top symbol, and each argument level adds 1.
        if (depths[entry] < item.depth) {
            depths[entry] = item.depth;
        }
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back({t->args[i], item.depth + 1});
        }
    }
}

void TermComputeFunctionRanks(TermCell* term, long* ranks, long* counter) {
    struct PostItem {
        TermCell* cell;
        long next_arg;
    };

    if (TermIsVar(term)) {
        return;
    }
    std::vector<PostItem> stack{{term, 0}};
    while (!stack.empty()) {
        PostItem& item = stack.back();
        TermCell* t = item.cell;
        if (item.next_arg < t->arity) {
            // Advanced before the push below, which can move the stack and invalidate `item`.
            TermCell* arg = t->args[item.next_arg++];
            if (!TermIsVar(arg)) {
                stack.push_back({arg, 0});
            }
            continue;
        }
        // Reached once all arguments are done, so symbols are ranked from the inside out: with a
        // counter of 1, f(a,g(b)) gives a 1, b 2, g 3 and f 4. Rank 0 means not ranked yet, so the
        // counter has to start above 0.
        if (ranks[t->f_code] == 0) {
            ranks[t->f_code] = (*counter)++;
        }
        stack.pop_back();
    }
}

long TermCollectPropVariables(TermCell* term, PTreeCell*& set, TermProperties bits) {
    long count = 0;
    forEachCell(term, [&](TermCell* t) {
        // The count goes up only when PTreeStore reports success. The set is passed by reference
        // because storing may change its root.
        if (TermIsVar(t) && TermCellQueryProp(t, bits) && PTreeStore(set, t)) {
            ++count;
        }
    });
    return count;
}

// Returns the cell at which a cycle closes, or null if there is none. Cycles through bindings
// alone and cycles through arguments are caught separately, by `chain` and by `path`.
TermCell* TermCheckConsistency(TermCell* term, long follow) {
    // Depth-first search keeping the cells of the current path; an entry with `leave` set removes
    // its cell from the path again once all of its arguments were searched.
    struct Item {
        TermCell* cell;
        long follow;
        bool leave;
    };

    std::fputs("TermCheckConsistency...\n", stdout);
    std::unordered_set<TermCell*> path;
    std::vector<Item> stack{{term, follow, false}};
    TermCell* cycle = nullptr;
    while (!stack.empty() && cycle == nullptr) {
        Item item = stack.back();
        stack.pop_back();
        if (item.leave) {
            path.erase(item.cell);
            continue;
        }
        // Bindings are followed one at a time so that a cycle of bindings alone ends too.
        TermCell* t = item.cell;
        long f = item.follow;
        std::unordered_set<TermCell*> chain{t};
        while (t->binding != nullptr && f != 0 && cycle == nullptr) {
            t = t->binding;
            // A negative count is never used up, so such a chain is followed to its end or until a
            // cell repeats.
            if (f > 0) {
                --f;
            }
            if (!chain.insert(t).second) {
                cycle = t;
            }
        }
        if (cycle != nullptr) {
            break;
        }
        std::fputc('.', stdout);
        // A cell still on the path is its own ancestor. The same cell in two arguments side by
        // side is no cycle, since the first visit has taken it off the path by then.
        if (!path.insert(t).second) {
            cycle = t;
            break;
        }
        // Lies below the arguments on the stack, so it comes off only after all of them were
        // searched.
        stack.push_back({t, 0, true});
        for (long i = t->arity; i-- > 0;) {
            // Arguments get the count left after the bindings followed here, not the original one.
            stack.push_back({t->args[i], f, false});
        }
    }
    std::fputs("...TermCheckConsistency\n", stdout);
    return cycle;
}

long VarBankCheckBindings(std::FILE* out, VarBank* bank, Signature* sig) {
    long count = 0;
    std::fputs("#  VarBankCheckBindings() started...\n", out);
    for (TermCell* var : bank->variables) {
        // The list may have null entries; these and unbound variables are neither counted nor
        // printed.
        if (var == nullptr || var->binding == nullptr) {
            continue;
        }
        ++count;
        if (sig != nullptr) {
            std::fprintf(out, "# %ld: ", var->f_code);
            TermPrint(out, var, sig, 0);
            std::fputs(" <--- ", out);
            // The count of 1 shows the binding, where the 0 above shows the variable itself.
            TermPrint(out, var, sig, 1);
            std::fputc('\n', out);
        } else {
            // Symbol names need a signature; without one only the address of the bound cell is
            // printed.
            std::fprintf(out, "# Var%ld <---- %p\n", var->f_code, static_cast<void*>(var->binding));
        }
    }
    std::fputs("#  ...VarBankCheckBindings() completed\n", out);
    return count;
}

}  // namespace termtool::lib
