// AC normal forms, built and compared without recursion.
#include "termtool/lib/ac_term.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "termtool/lib/memory.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/terms.h"
#include "termtool/lib/work_stack.h"

namespace termtool::lib {

namespace {

/// Number of arguments: the entries before the first empty one.
long argCount(const ACTerm* t) {
    if (t->args == nullptr) {
        return 0;
    }
    long n = 0;
    while (n < t->args->length && t->args->entries[n].p_val != nullptr) {
        ++n;
    }
    return n;
}

const ACTerm* argAt(const ACTerm* t, long i) {
    return static_cast<const ACTerm*>(t->args->entries[i].p_val);
}

/// ACTermCompare, and on a tie the identities, so that distinct records never compare equal:
/// the order of the sorted argument multiset of an AC symbol.
bool uniqLess(const ACTerm* a, const ACTerm* b) {
    int c = ACTermCompare(a, b);
    if (c != 0) {
        return c < 0;
    }
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
}

bool isAC(Signature* sig, long code) {
    return code > 0 && SigQueryProp(sig, code, SymAssociative | SymCommutative);
}

/// One term being normalised: the subterms still to normalise (for an AC symbol its flattened
/// arguments) and the normal forms made of them so far.
struct NormFrame {
    TermCell* term;
    std::vector<TermCell*> parts;
    std::vector<ACTerm*> done;
};

void collectParts(Signature* sig, NormFrame& frame) {
    TermCell* t = frame.term;
    if (!isAC(sig, t->f_code)) {
        frame.parts.assign(t->args, t->args + t->arity);
        return;
    }
    WorkStack<TermCell*> stack;
    for (long i = t->arity - 1; i >= 0; --i) {
        stack.push(t->args[i]);
    }
    while (!stack.empty()) {
        TermCell* arg = stack.pop();
        if (arg->f_code == t->f_code) {
            for (long i = arg->arity - 1; i >= 0; --i) {
                stack.push(arg->args[i]);
            }
        } else {
            frame.parts.push_back(arg);
        }
    }
}

/// The normal form of a term whose parts are normalised.
ACTerm* finish(Signature* sig, NormFrame& frame) {
    ACTerm* result = ACTermAlloc(frame.term->f_code);
    std::vector<ACTerm*>& args = frame.done;
    if (isAC(sig, frame.term->f_code)) {
        std::sort(args.begin(), args.end(), uniqLess);
    } else if (SigQueryProp(sig, frame.term->f_code, SymCommutative) && args.size() == 2 &&
               ACTermCompare(args[0], args[1]) > 0) {
        std::swap(args[0], args[1]);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        PDArrayAssignP(result->args, static_cast<long>(i), args[i]);
    }
    return result;
}

}  // namespace

ACTerm* ACTermAlloc(long code) {
    auto* t = SizeClassNew<ACTerm>();
    t->f_code = code;
    t->args = code > 0 ? PDArrayAlloc(3, 2) : nullptr;
    return t;
}

void ACTermFree(ACTerm* term) {
    WorkStack<ACTerm*> stack;
    stack.push(term);
    while (!stack.empty()) {
        ACTerm* t = stack.pop();
        if (t->args != nullptr) {
            long n = argCount(t);
            for (long i = 0; i < n; ++i) {
                stack.push(static_cast<ACTerm*>(t->args->entries[i].p_val));
            }
            PDArrayFree(t->args);
        }
        SizeClassDelete(t);
    }
}

ACTerm* ACTermNormalize(Signature* sig, TermCell* term) {
    if (term->arity == 0) {
        return ACTermAlloc(term->f_code);
    }
    std::vector<NormFrame> frames;
    frames.push_back(NormFrame{term, {}, {}});
    collectParts(sig, frames.back());
    while (true) {
        NormFrame& top = frames.back();
        if (top.done.size() < top.parts.size()) {
            TermCell* part = top.parts[top.done.size()];
            if (part->arity == 0) {
                top.done.push_back(ACTermAlloc(part->f_code));
            } else {
                frames.push_back(NormFrame{part, {}, {}});
                collectParts(sig, frames.back());
            }
            continue;
        }
        ACTerm* result = finish(sig, top);
        frames.pop_back();
        if (frames.empty()) {
            return result;
        }
        frames.back().done.push_back(result);
    }
}

int ACTermCompare(const ACTerm* a, const ACTerm* b) {
    // Depth first over the argument pairs in order, so the first difference met is the one
    // that decides; an entry with null sides is the arity test after a level's common prefix.
    struct Item {
        const ACTerm* a;
        const ACTerm* b;
        long na;
        long nb;
    };

    WorkStack<Item> stack;
    stack.push({a, b, 0, 0});
    while (!stack.empty()) {
        Item item = stack.pop();
        if (item.a == nullptr) {
            if (item.na != item.nb) {
                return item.na > item.nb ? 1 : -1;
            }
            continue;
        }
        if (item.a->f_code != item.b->f_code) {
            return item.a->f_code < item.b->f_code ? -1 : 1;
        }
        if (item.a->f_code <= 0) {
            continue;
        }
        long na = argCount(item.a);
        long nb = argCount(item.b);
        long common = std::min(na, nb);
        stack.push({nullptr, nullptr, na, nb});
        for (long i = common - 1; i >= 0; --i) {
            stack.push({argAt(item.a, i), argAt(item.b, i), 0, 0});
        }
    }
    return 0;
}

void ACTermPrint(std::FILE* out, const ACTerm* term, Signature* sig) {
    if (term->f_code < 0) {
        std::fprintf(out, "X%ld", -term->f_code);
        return;
    }
    std::fputs(SigFindName(sig, term->f_code), out);
    long n = argCount(term);
    if (n > 0) {
        std::fputc('(', out);
        for (long i = 0; i < n; ++i) {
            if (i > 0) {
                std::fputc(',', out);
            }
            ACTermPrint(out, argAt(term, i), sig);
        }
        std::fputc(')', out);
    }
}

int TermACEqual(Signature* sig, TermCell* a, TermCell* b) {
    auto weight = [](TermCell* t) {
        return TermCellQueryProp(t, TermShared) ? t->weight : TermWeight(t, 1, 2);
    };
    if (weight(a) != weight(b)) {
        return 0;
    }
    ACTerm* na = ACTermNormalize(sig, a);
    ACTerm* nb = ACTermNormalize(sig, b);
    int equal = ACTermCompare(na, nb) == 0 ? 1 : 0;
    ACTermFree(na);
    ACTermFree(nb);
    return equal;
}

}  // namespace termtool::lib
