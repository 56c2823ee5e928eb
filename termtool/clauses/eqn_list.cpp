// Literal list operations used by clause parsing, creation and printing.
#include "termtool/clauses/eqn_list.h"

#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

Eqn** listEnd(Eqn** ref) {
    while (*ref) {
        ref = &(*ref)->next;
    }
    return ref;
}

/// Whether a literal list in the scanner's format can start at the current token.
bool literalStarts(Scanner* in) {
    if (ScannerGetFormat(in) == TPTPFormat) {
        return TestInpTok(in, TokPlus | TokHyphen);
    }
    TokenType starts = SigIdentToken | TokTilde | TokStar;
    if (SigSupportLists) {
        starts |= TokOpenBracket;
    }
    return TestInpTok(in, starts);
}

}  // namespace

void EqnListFree(Eqn* list) {
    while (list) {
        Eqn* next = list->next;
        EqnFree(list);
        list = next;
    }
}

long EqnListLength(const Eqn* list) {
    long n = 0;
    for (; list; list = list->next) {
        n++;
    }
    return n;
}

Eqn* EqnListAppend(Eqn** ref, Eqn* list2) {
    *listEnd(ref) = list2;
    return *ref;
}

Eqn* EqnListNegateEqns(Eqn* list) {
    for (Eqn* e = list; e; e = e->next) {
        e->properties ^= EqnPositive;
    }
    return list;
}

Eqn* EqnListExtractElement(Eqn** ref) {
    Eqn* e = *ref;
    *ref = e->next;
    e->next = nullptr;
    return e;
}

void EqnListInsertElement(Eqn** ref, Eqn* eqn) {
    eqn->next = *ref;
    *ref = eqn;
}

long EqnListSetProp(Eqn* list, uint32_t props) {
    long n = 0;
    for (; list; list = list->next, n++) {
        list->properties |= props;
    }
    return n;
}

long EqnListDelProp(Eqn* list, uint32_t props) {
    long n = 0;
    for (; list; list = list->next, n++) {
        list->properties &= ~props;
    }
    return n;
}

Eqn* EqnListParse(Scanner* in, TermBank* bank, uint64_t separators) {
    if (!literalStarts(in)) {
        return nullptr;
    }
    Eqn* list = EqnParse(in, bank);
    Eqn** tail = &list->next;
    while (TestInpTok(in, separators)) {
        NextToken(in);
        Eqn* e = EqnParse(in, bank);
        *tail = e;
        tail = &e->next;
    }
    return list;
}

void EqnListPrint(FILE* out, const Eqn* list, const char* separator, bool negated, bool fullterms) {
    for (const Eqn* e = list; e; e = e->next) {
        EqnPrint(out, e, negated, fullterms);
        if (e->next) {
            fputs(separator, out);
        }
    }
}

void EqnListTSTPPrint(FILE* out, const Eqn* list, const char* separator, bool fullterms) {
    for (const Eqn* e = list; e; e = e->next) {
        EqnTSTPPrint(out, e, fullterms);
        if (e->next) {
            fputs(separator, out);
        }
    }
}

}  // namespace termtool::clauses
