// The two walks of the term tool's output: listing the subterms of one fact and clearing the
// listing marks afterwards. Both keep their work on an explicit stack.
#include "termtool/clauses/term_facts.h"

#include <cstdio>
#include <string>

#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

/// Whether the cell is left out of the list: connectives, quantifiers, $true, and the
/// encoding cell of a non-equational atom ($eqn(atom, $true)).
bool skippedCell(const Signature* sig, const TermCell* t) {
    long f = t->f_code;
    if (f == 1 || f == sig->qex_code || f == sig->qall_code) {
        return true;
    }
    if (SigQueryProp(sig, f, SymFOFOperator)) {
        return true;
    }
    return t->arity == 2 && t->args[1]->f_code == 1;
}

// One list element: the quoted symbol name, ", " and the quoted printed term.
void appendElement(std::string& text, Signature* sig, TermCell* t, int printed_before) {
    if (printed_before) {
        text += ", ";
    }
    text += '"';
    text += SigFindName(sig, t->f_code);
    text += "\", \"";
    TermPrintToString(text, t, sig, -1);
    text += '"';
}

// The elements are collected in one text and written in blocks of about this size.
constexpr std::size_t kWriteBlock = 64 * 1024;

}  // namespace

int TBPrintTermCompact1(FILE* out, TermBank* bank, TermCell* term, int printed_before) {
    Signature* sig = bank->sig;
    int result = printed_before;
    // Pre-order: a cell is handled when it is popped; its arguments are pushed last to first so
    // that the first argument comes next. An argument is tested for the mark when it is popped,
    // which is after all its left siblings' subterms were walked, as a left-to-right recursive
    // walk would test it.
    static std::string text;
    text.clear();
    PStack* stack = PStackNew();
    PStackPushP(stack, term);
    bool is_root = true;
    while (!PStackIsEmpty(stack)) {
        auto* t = static_cast<TermCell*>(PStackPopP(stack));
        if (!is_root && (TermIsVar(t) || TermCellQueryProp(t, TPListedMark))) {
            continue;
        }
        is_root = false;
        if (!skippedCell(sig, t)) {
            appendElement(text, sig, t, result);
            result = 1;
            if (text.size() >= kWriteBlock) {
                std::fwrite(text.data(), 1, text.size(), out);
                text.clear();
            }
        }
        TermCellSetProp(t, TPListedMark);
        for (long i = t->arity - 1; i >= 0; i--) {
            PStackPushP(stack, t->args[i]);
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
    PStackRelease(stack);
    return result;
}

void TBRecUnMarkTerm(TermCell* term) {
    // Only marked cells lead to marked cells (every mark was set on a cell reached through
    // marked parents), so the walk stops at unmarked cells; it visits each marked cell once
    // instead of every path through the shared graph.
    PStack* stack = PStackNew();
    PStackPushP(stack, term);
    while (!PStackIsEmpty(stack)) {
        auto* t = static_cast<TermCell*>(PStackPopP(stack));
        if (TermIsVar(t) || !TermCellQueryProp(t, TPListedMark)) {
            continue;
        }
        TermCellDelProp(t, TPListedMark);
        for (long i = 0; i < t->arity; i++) {
            PStackPushP(stack, t->args[i]);
        }
    }
    PStackRelease(stack);
}

}  // namespace termtool::clauses
