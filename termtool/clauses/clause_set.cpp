// Ring operations, property bulk operations, printing and list parsing of clause sets.
#include "termtool/clauses/clause_set.h"

#include "termtool/clauses/pd_tree.h"
#include "termtool/clauses/ring.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

ClauseSet* ClauseSetAlloc() {
    auto* set = SizeClassNew<ClauseSet>();
    set->anchor = EmptyClauseAlloc();
    ring::init(set->anchor);
    set->date = 1;
    set->eval_trees = PDArrayAlloc(4, 4);
    return set;
}

void ClauseSetFreeClauses(ClauseSet* set) {
    while (Clause* clause = ClauseSetExtractFirst(set)) {
        ClauseFree(clause);
    }
}

void ClauseSetFree(ClauseSet* set) {
    ClauseSetFreeClauses(set);
    if (set->demod_index) {
        PDTreeFree(set->demod_index);
    }
    PDArrayFree(set->eval_trees);
    ClauseFree(set->anchor);
    SizeClassDelete(set);
}

void ClauseSetInsert(ClauseSet* set, Clause* clause) {
    ring::linkLast(set, clause);
    set->members++;
    set->literal_count += ClauseLiteralNumber(clause);
}

Clause* ClauseSetExtractEntry(Clause* clause) {
    ClauseSet* set = clause->set;
    // Index entries (demodulator index, feature vectors, evaluation trees) are taken out here
    // once the indexes exist; clauses of this system are never entered in them yet.
    ring::unlink(clause);
    set->members--;
    set->literal_count -= ClauseLiteralNumber(clause);
    return clause;
}

Clause* ClauseSetExtractFirst(ClauseSet* set) {
    if (ClauseSetEmpty(set)) {
        return nullptr;
    }
    return ClauseSetExtractEntry(set->anchor->succ);
}

void ClauseSetDeleteEntry(Clause* clause) {
    ClauseFree(ClauseSetExtractEntry(clause));
}

long ClauseSetInsertSet(ClauseSet* to, ClauseSet* from) {
    return ring::moveAll(to, from, ClauseSetExtractFirst, ClauseSetInsert);
}

void ClauseSetSetProp(ClauseSet* set, uint32_t props) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        c->properties |= props;
    }
}

void ClauseSetDelProp(ClauseSet* set, uint32_t props) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        c->properties &= ~props;
    }
}

void ClauseSetPrint(FILE* out, const ClauseSet* set, bool fullterms) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        ClausePrint(out, c, fullterms);
        putc('\n', out);
    }
}

void ClauseSetTSTPPrint(FILE* out, const ClauseSet* set, bool fullterms) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        ClauseTSTPPrint(out, c, fullterms, true);
        putc('\n', out);
    }
}

long ClauseSetParseList(Scanner* in, ClauseSet* set, TermBank* bank) {
    long count = 0;
    while (ClauseStartsMaybe(in)) {
        ClauseSetInsert(set, ClauseParse(in, bank));
        count++;
    }
    return count;
}

}  // namespace termtool::clauses

namespace termtool::clauses {

void ClauseSetSortLiterals(ClauseSet* set, int (*compare)(const void*, const void*)) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        ClauseSortLiterals(c, compare);
    }
}

void ClauseSetGCMarkTerms(ClauseSet* set) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        for (Eqn* e = c->literals; e; e = e->next) {
            TBGCMarkTerm(e->bank, e->lterm);
            TBGCMarkTerm(e->bank, e->rterm);
        }
    }
}

void ClauseSetDocInital(FILE*, long, ClauseSet*) {}

}  // namespace termtool::clauses
