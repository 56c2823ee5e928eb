// Clause sets: the ring with its counts, the indexes kept current as clauses enter and leave,
// whole-set edits, filters, queries and statistics, printing, and the equality axioms.
#include "termtool/clauses/clause_set.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/evaluation.h"
#include "termtool/clauses/freq_vector.h"
#include "termtool/clauses/fv_index.h"
#include "termtool/clauses/inference_doc.h"
#include "termtool/clauses/pd_tree.h"
#include "termtool/clauses/ring.h"
#include "termtool/clauses/tautology.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/fixed_darray.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/obj_tree.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Keeps clauses in a ring around an anchor clause, along with member and literal counts,
// evaluation trees and optional indexes that have to agree with the ring. Clauses enter through
// ClauseSetInsert, directly or by its indexing variants, and leave through ClauseSetExtractEntry,
// which undoes each registration; moves, sorts, filters and freeing build on these two. Walks
// start at anchor->succ and stop on reaching the anchor again, so an empty set needs no special
// case. The remaining functions gather statistics, check indexes, and print clauses or equality
// axioms.
ClauseSet* ClauseSetAlloc() {
    auto* set = SizeClassNew<ClauseSet>();
    set->anchor = EmptyClauseAlloc();
    ring::init(set->anchor);
    // Starts above 0, the value ClauseSetListGetMaxDate returns for an empty list of sets.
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
    // The clauses go first because extracting each one still uses the indexes, the evaluation
    // trees and the anchor, which are released only afterwards.
    ClauseSetFreeClauses(set);
    if (set->demod_index) {
        PDTreeFree(set->demod_index);
    }
    if (set->fv_index) {
        FVIAnchorFree(set->fv_index);
    }
    PDArrayFree(set->eval_trees);
    ClauseFree(set->anchor);
    SizeClassDelete(set);
}

namespace {

/// The root of the evaluation tree of index i (the array grows as needed).
EvalTree* evalTreeRef(ClauseSet* set, long i) {
    // Returns the address of the slot itself, so that tree operations can replace the root in
    // place. Callers fetch it anew for each use, since a call can grow the array.
    return reinterpret_cast<EvalTree*>(&PDArrayElementRef(set->eval_trees, i)->p_val);
}

/// Enters the sides of the clause's first literal into the demodulator index.
void pdtIndexFirstLiteral(ClauseSet* set, Clause* clause) {
    // The clause must have at least one literal, and only the first is indexed, however many
    // follow.
    Eqn* first = clause->literals;
    // An oriented equation is entered by its left side only, an unoriented one by both, with
    // `side` 1 for lterm and 2 for rterm.
    for (int side = 1; side <= ((first->properties & EqnOriented) ? 1 : 2); side++) {
        auto* ref = SizeClassNew<ClauseSideRef>();
        *ref = {clause, first, side, nullptr};
        PDTreeInsert(set->demod_index, ref);
    }
    clause->properties |= ClauseInDemodIndex;
}

}  // namespace

void ClauseSetInsert(ClauseSet* set, Clause* clause) {
    ring::linkLast(set, clause);
    set->members++;
    // Adds the count as it is now, while extraction subtracts the count of that later moment.
    // Edits to a member must therefore adjust literal_count themselves: a clause entering with 3
    // literals and losing one must lower the total by 1, as extraction will take off only 2.
    set->literal_count += ClauseLiteralNumber(clause);
    // One evaluation record is linked into several trees, one for each index i. A clause without
    // evaluations is in the ring but cannot be found by ClauseSetFindBest.
    if (Evals* evals = clause->evaluations) {
        for (int i = 0; i < evals->eval_no; i++) {
            EvalTreeInsert(evalTreeRef(set, i), evals, i);
        }
        set->eval_count = std::max<int64_t>(set->eval_count, evals->eval_no);
    }
}

void ClauseSetPDTIndexedInsert(ClauseSet* set, Clause* clause) {
    ClauseSetInsert(set, clause);
    pdtIndexFirstLiteral(set, clause);
}

// Enters the clause into whichever indexes the set has; with neither, this amounts to
// ClauseSetInsert.
void ClauseSetIndexedInsert(ClauseSet* set, FreqVector* packed) {
    Clause* clause = packed->clause;
    ClauseSetInsert(set, clause);
    if (set->fv_index) {
        FVIndexInsert(set->fv_index, packed);
        clause->properties |= ClauseInFVIndex;
    }
    if (set->demod_index) {
        pdtIndexFirstLiteral(set, clause);
    }
}

void ClauseSetIndexedInsertClause(ClauseSet* set, Clause* clause) {
    // The packed vector is only a carrier for the insertion; it is unpacked afterwards and the
    // clause stays in the set.
    FreqVector* packed = FVIndexPackClause(clause, set->fv_index);
    ClauseSetIndexedInsert(set, packed);
    FVUnpackClause(packed);
}

// The clause must be in a set. It is handed to the caller unfreed, with its index flags cleared so
// that it can enter another set.
Clause* ClauseSetExtractEntry(Clause* clause) {
    ClauseSet* set = clause->set;
    if ((clause->properties & ClauseInDemodIndex) && set->demod_index) {
        // Repeats the choice of sides made on insertion. The first literal, its terms and its
        // EqnOriented flag must therefore stay as they were while the clause is indexed, or an
        // entry would be missed.
        Eqn* first = clause->literals;
        PDTreeDelete(set->demod_index, first->lterm, clause);
        if (!(first->properties & EqnOriented)) {
            PDTreeDelete(set->demod_index, first->rterm, clause);
        }
        clause->properties &= ~ClauseInDemodIndex;
    }
    if (clause->properties & ClauseInFVIndex) {
        FVIndexDelete(set->fv_index, clause);
        clause->properties &= ~ClauseInFVIndex;
    }
    if (Evals* evals = clause->evaluations) {
        for (int i = 0; i < evals->eval_no; i++) {
            EvalTreeExtractEntry(evalTreeRef(set, i), evals, i);
        }
    }
    ring::unlink(clause);
    set->members--;
    // Uses the present number of literals, so it balances only if edits made in the set were
    // booked in literal_count.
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

// Moves the members one by one through plain insertion: evaluations are entered in the trees of
// `to`, but demodulator and feature vector entries are dropped and not made again.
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
    // Stops at the first input that cannot begin a clause and leaves it for the caller. Clauses
    // are added behind existing members, and the result counts only the new ones.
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
        EqnListGCMarkTerms(c->literals);
    }
}

void ClauseSetDocInital(FILE* out, long level, ClauseSet* set) {
    if (level < 2) {
        return;
    }
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        DocClauseCreation(out, OutputLevel, c, kDocInitial, nullptr, nullptr, nullptr);
    }
}

void ClauseSetPropDocQuote(
    FILE* out, long level, uint32_t props, ClauseSet* set, const char* comment) {
    if (level < 2) {
        return;
    }
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        // All bits of `props` must be present: with 0x3, a clause having only 0x1 is passed over.
        // With 0 every member qualifies.
        if ((c->properties & props) == props) {
            DocClauseQuote(out, level, 2, c, comment, nullptr);
        }
    }
}

}  // namespace termtool::clauses

namespace termtool::clauses {

namespace {

/// Calls `visit` on every member, front to back; `visit` may extract or free the member it is
/// given.
template <class Visit>
void forEachMember(ClauseSet* set, Visit visit) {
    for (Clause* c = set->anchor->succ; c != set->anchor;) {
        // The successor is read before the visit because the visit may free `c`. It must not
        // remove that successor, though, since the walk goes on from there.
        Clause* next = c->succ;
        visit(c);
        c = next;
    }
}

/// Detaches, extracts and frees every member for which `drop` holds; returns how many.
template <class Drop>
long deleteWhere(ClauseSet* set, Drop drop) {
    long n = 0;
    forEachMember(set, [&](Clause* c) {
        if (drop(c)) {
            // Parents are detached while the clause still exists, so that they do not keep a freed
            // clause among their children.
            ClauseDetachParents(c);
            ClauseSetDeleteEntry(c);
            n++;
        }
    });
    return n;
}

/// All members extracted into a new stack, front first.
PStack* extractAll(ClauseSet* set) {
    PStack* stack = PStackNew();
    // Extraction also takes each clause out of the indexes and evaluation trees, so whoever puts
    // the clauses back decides which of these they enter again.
    while (Clause* c = ClauseSetExtractFirst(set)) {
        PStackPushP(stack, c);
    }
    return stack;
}

}  // namespace

// Compares addresses and never reads through `clause`, so the question can be put for a pointer
// that may no longer be valid. The cost is a walk over the whole set.
Clause* ClauseSetFind(ClauseSet* set, const Clause* clause) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        if (c == clause) {
            return c;
        }
    }
    return nullptr;
}

Clause* ClauseSetFindById(ClauseSet* set, int64_t ident) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        if (c->ident == ident) {
            return c;
        }
    }
    return nullptr;
}

Clause* ClauseSetFindBest(ClauseSet* set, int i) {
    // The smallest evaluation counts as the best. An empty tree gives null.
    Evals* best = EvalTreeFindSmallest(*evalTreeRef(set, i), i);
    return best ? best->owner : nullptr;
}

uint64_t ClauseSetListGetMaxDate(ClauseSet** sets, long n) {
    uint64_t date = 0;
    for (long i = 0; i < n; i++) {
        date = std::max(date, sets[i]->date);
    }
    return date;
}

void ClauseSetRemoveEvaluations(ClauseSet* set) {
    // Drops the roots as a whole instead of extracting entry by entry, so no tree still refers to
    // the evaluations that the second loop removes from the clauses.
    for (long i = 0; i < PDArraySize(set->eval_trees); i++) {
        PDArrayAssignP(set->eval_trees, i, nullptr);
    }
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        ClauseRemoveEvaluations(c);
    }
}

// Empties the set, sorts the stack and refills it. Reinsertion is plain, so sorted members are no
// longer in the demodulator or feature vector index, while evaluations are entered again.
void ClauseSetSort(ClauseSet* set, int (*cmp)(const void*, const void*)) {
    PStack* stack = extractAll(set);
    for (long i = 0; i < PStackDepth(stack); i++) {
        auto* c = static_cast<Clause*>(PStackElementP(stack, i));
        // Refreshes the weights before comparing, since some edits, such as
        // ClauseRemoveSuperfluousLiterals, leave the stored weight behind.
        c->weight = static_cast<int64_t>(ClauseStandardWeight(c));
    }
    PStackSort(stack, cmp);
    for (long i = 0; i < PStackDepth(stack); i++) {
        ClauseSetInsert(set, static_cast<Clause*>(PStackElementP(stack, i)));
    }
    PStackRelease(stack);
}

namespace {

/// Reinserts the members through the indexes, last first; `replace` gives the clause to
/// insert for each one.
template <class Replace>
long reindex(ClauseSet* set, Replace replace) {
    PStack* stack = extractAll(set);
    // Popping takes the last member first and insertion appends, so the order is reversed: a, b, c
    // becomes c, b, a.
    while (!PStackIsEmpty(stack)) {
        Clause* c = replace(static_cast<Clause*>(PStackPopP(stack)));
        ClauseSetIndexedInsertClause(set, c);
    }
    PStackRelease(stack);
    return set->members;
}

}  // namespace

long ClauseSetFVIndexify(ClauseSet* set) {
    return reindex(set, [](Clause* c) { return c; });
}

long ClauseSetNewTerms(ClauseSet* set, TermBank* bank) {
    return reindex(set, [bank](Clause* c) {
        // The copy is built in `bank` before the original is freed. Pointers to the old members
        // are invalid after this call.
        Clause* copy = ClauseCopy(c, bank);
        ClauseFree(c);
        return copy;
    });
}

long ClauseSetMarkCopies(ClauseSet* set) {
    PTreeCell* seen = nullptr;
    long n = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        // The first of several equal clauses stays in the tree and yields null here; each later
        // one gets that first clause back and is marked.
        auto* stored = static_cast<Clause*>(PTreeObjStore(seen, c, ClauseCompareFun));
        if (stored) {
            // The surviving clause keeps its parent links only if its parents are among those of
            // the copy.
            if (!ClauseParentsAreSubset(stored, c)) {
                ClauseDetachParents(stored);
            }
            c->properties |= ClauseDeleteMark;
            n++;
        }
    }
    PTreeFree(seen);
    return n;
}

long ClauseSetDeleteMarkedEntries(ClauseSet* set) {
    return deleteWhere(set, [](Clause* c) { return (c->properties & ClauseDeleteMark) != 0; });
}

long ClauseSetDeleteCopies(ClauseSet* set) {
    // Marks left from earlier are not cleared, so a member already carrying ClauseDeleteMark is
    // deleted and counted as well.
    ClauseSetMarkCopies(set);
    return ClauseSetDeleteMarkedEntries(set);
}

long ClauseSetDeleteNonUnits(ClauseSet* set) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        if (ClauseLiteralNumber(c) > 1) {
            c->properties |= ClauseDeleteMark;
        } else {
            // Clears stale marks so that only clauses with more than one literal are deleted.
            // Units and the empty clause stay.
            c->properties &= ~ClauseDeleteMark;
        }
    }
    return ClauseSetDeleteMarkedEntries(set);
}

long ClauseSetFilterTrivial(ClauseSet* set) {
    return deleteWhere(set, [](Clause* c) { return EqnListIsTrivial(c->literals); });
}

long ClauseSetFilterTautologies(ClauseSet* set, TermBank* bank) {
    return deleteWhere(set, [bank](Clause* c) { return ClauseIsTautology(bank, c); });
}

long ClauseSetMarkSOS(ClauseSet* set, bool tptp) {
    long n = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        // Without TPTP types, a clause with no positive literal is taken as a goal, which includes
        // the empty clause. The flag is cleared on the others, so repeated calls do not accumulate
        // marks.
        bool sos = tptp ? ClauseQueryTPTPType(c) == CPTypeConjecture : c->pos_lit_no == 0;
        if (sos) {
            c->properties |= ClauseSetOfSupport;
            n++;
        } else {
            c->properties &= ~ClauseSetOfSupport;
        }
    }
    return n;
}

void ClauseSetMarkMaximalTerms(OCB* ocb, ClauseSet* set) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        ClauseMarkMaximalTerms(ocb, c);
    }
}

void ClauseSetTermSetProp(ClauseSet* set, TermProperties prop) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        EqnListTermSetProp(c->literals, prop);
    }
}

long ClauseSetTBTermPropDelCount(ClauseSet* set, TermProperties prop) {
    long n = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        n += EqnListTBTermDelPropCount(c->literals, prop);
    }
    return n;
}

long ClauseSetGetTermNodes(ClauseSet* set) {
    long n = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        // The sum is cut back to a whole number after each clause, not once at the end.
        n = static_cast<long>(static_cast<double>(n) + ClauseWeight(c, 1.0, 1.0, 1.0, 1, 1, 1));
    }
    return n;
}

long ClauseSetGetSharedTermNodes(ClauseSet* set) {
    // The first pass marks the terms and the second counts while removing the mark, so a shared
    // cell reached again is no longer marked. TermScratch must not be in use for anything else,
    // and it is clear again afterwards.
    ClauseSetTermSetProp(set, TermScratch);
    return ClauseSetTBTermPropDelCount(set, TermScratch);
}

Clause* ClauseSetFindMaxStandardWeight(ClauseSet* set) {
    Clause* best = nullptr;
    long best_weight = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        auto w = static_cast<long>(ClauseStandardWeight(c));
        // Strictly greater, so the earliest of equally heavy clauses wins. An empty set gives
        // null.
        if (w > best_weight) {
            best = c;
            best_weight = w;
        }
    }
    return best;
}

long ClauseSetMaxVarNumber(ClauseSet* set) {
    long most = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        PTreeCell* vars = nullptr;
        EqnListCollectVariables(c->literals, vars);
        // Variables are counted per clause, with repeats collapsed by the tree: clauses with {X,Y}
        // and {Z} give 2, not 3.
        most = std::max(most, PTreeNodes(vars));
        PTreeFree(vars);
    }
    return most;
}

void ClauseSetAddSymbolDistribution(ClauseSet* set, long* counts) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        EqnListAddSymbolDistribution(c->literals, counts);
    }
}

void ClauseSetComputeFunctionRanks(ClauseSet* set, long* ranks, long* count) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        EqnListComputeFunctionRanks(c->literals, ranks, count);
    }
}

long ClauseSetFindFreqSymbol(ClauseSet* set, Signature* sig, int arity, bool least) {
    // One slot more than there are symbols, so that a symbol code can be used directly as the
    // index.
    std::vector<long> counts(static_cast<size_t>(sig->symbol_count) + 1, 0);
    ClauseSetAddSymbolDistribution(set, counts.data());
    long found = 0;
    long found_count = 0;
    for (long code = sig->internal_count + 1; code <= sig->symbol_count; code++) {
        if (SigFindArity(sig, code) != arity || SigIsPredicate(sig, code) ||
            SigIsSpecial(sig, code)) {
            continue;
        }
        long n = counts[static_cast<size_t>(code)];
        // The inclusive comparison lets the later code win a tie: if codes 5 and 6 both occur 3
        // times, 6 is returned in either mode. A result of 0 means that no ordinary function
        // symbol has this arity.
        if (found == 0 || (least ? n <= found_count : n >= found_count)) {
            found = code;
            found_count = n;
        }
    }
    return found;
}

// Returns a reference to the first definition found, which the caller must free, or null when
// there is none.
ClauseSideRef* ClauseSetFindEqDefinition(ClauseSet* set, int min_arity) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        if (int side = ClauseIsEqDefinition(c, min_arity)) {
            auto* ref = SizeClassNew<ClauseSideRef>();
            *ref = {c, c->literals, side, nullptr};
            return ref;
        }
    }
    return nullptr;
}

bool ClauseSetVerifyDemod(ClauseSet* set, const ClauseSideRef* ref) {
    const Clause* c = ref->clause;
    // Membership is tested first because the remaining conditions read the clause. Side 2 is
    // rejected for an oriented equation, which may be used from left to right only.
    return ClauseSetFind(set, c) && ClauseLiteralNumber(c) == 1 && c->pos_lit_no == 1 &&
           !(ref->side == 2 && (c->literals->properties & EqnOriented));
}

bool PDTreeVerifyIndex(PDTree* tree, ClauseSet* set) {
    // Walks the tree with an explicit stack and checks one direction only: each entry must name a
    // member, but a member without an entry goes unnoticed. Each entry costs a search of the set,
    // so this suits checking rather than regular use.
    PStack* work = PStackNew();
    PStackPushP(work, tree->root);
    bool ok = true;
    while (!PStackIsEmpty(work) && ok) {
        auto* node = static_cast<PDTNode*>(PStackPopP(work));
        PDTNodePushChildren(node, work);
        PStack* entries = PTreeTraverseInit(node->entries);
        while (PTreeCell* cell = PTreeTraverseNext(entries)) {
            if (!ClauseSetFind(set, static_cast<ClauseSideRef*>(cell->key)->clause)) {
                ok = false;
                break;
            }
        }
        PStackRelease(entries);
    }
    PStackRelease(work);
    return ok;
}

long ClauseSetFindCharFreqVectors(ClauseSet* set,
                                  FreqVector* sum,
                                  FreqVector* max,
                                  FreqVector* min,
                                  int features,
                                  int64_t limit) {
    FreqVectorInitialize(sum, 0);
    FreqVectorInitialize(max, 0);
    // The minimum starts at the largest value so that the first vector replaces it. Values 2 and 5
    // for a feature give sum 7, maximum 5 and minimum 2; an empty set leaves 0, 0 and INT64_MAX.
    FreqVectorInitialize(min, INT64_MAX);
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        FreqVector* v = VarFreqVectorCompute(c, limit, features);
        FreqVectorAdd(sum, sum, v);
        FreqVectorMax(max, max, v);
        FreqVectorMin(min, min, v);
        FreqVectorFreeReal(v);
    }
    return set->members;
}

FixedDArray* PermVectorCompute(ClauseSet* set, const FVIndexParms* parms, int64_t limit) {
    // Null stands for no permutation, when features or permuting are switched off. Otherwise the
    // caller owns the result.
    if (parms->feature_kind == 0 || !parms->use_perm) {
        return nullptr;
    }
    int64_t size = FVSizeOf(limit, parms->feature_kind);
    FreqVector* sum = FreqVectorAlloc(size);
    FreqVector* max = FreqVectorAlloc(size);
    FreqVector* min = FreqVectorAlloc(size);
    ClauseSetFindCharFreqVectors(set, sum, max, min, parms->feature_kind, limit);
    // Takes the vectors as max, min, sum, whereas the call above fills them as sum, max, min. All
    // three have the same type, so the compiler would not notice a swap.
    FixedDArray* perm = PermVectorComputeInternal(max, min, sum, parms->max_features,
                                                  parms->drop_uninformative != 0);
    FreqVectorFreeReal(sum);
    FreqVectorFreeReal(max);
    FreqVectorFreeReal(min);
    return perm;
}

void ClauseSetPrintPrefix(FILE* out, const char* prefix, const ClauseSet* set) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        fputs(prefix, out);
        ClausePrint(out, c, true);
        putc('\n', out);
    }
}

namespace {

/// f(X1,...,Xn), with `name` in place of X at position `at` (from 1; 0 for none), or with
/// every variable named by `letter` and its position.
void printSubstTerm(FILE* out, const char* f, int n, char letter, int at, const char* name) {
    fprintf(out, "%s(", f);
    for (int k = 1; k <= n; k++) {
        if (k > 1) {
            putc(',', out);
        }
        // Positions start at 1, so 0 never matches and `name` may then be null. With n = 3, letter
        // X and Y at position 2, the output is f(X1,Y,X3).
        if (k == at) {
            fputs(name, out);
        } else {
            fprintf(out, "%c%d", letter, k);
        }
    }
    putc(')', out);
}

}  // namespace

void EqAxiomsPrint(FILE* out, Signature* sig, bool single) {
    if (OutputFormat == 2) {
        Error("Adding of equality axioms not (yet) supported for TSTP/TPTP-3 format.", 7);
    }
    bool tptp = OutputFormat == 1;
    if (tptp) {
        fputs("input_clause(eq_reflexive, axiom, [++equal(X,X)]).\n"
              "input_clause(eq_symmetric, axiom, [++equal(X,Y),--equal(Y,X)]).\n"
              "input_clause(eq_transitive, axiom, [++equal(X,Z),--equal(X,Y),--equal(Y,Z)]).\n",
              out);
    } else {
        fputs("equal(X,X) <- .\nequal(X,Y) <- equal(Y,X).\n"
              "equal(X,Z) <- equal(X,Y), equal(Y,Z).\n",
              out);
    }
    // Starts behind the internal symbols, so substitution axioms cover only the codes after them.
    for (long code = sig->internal_count + 1; code <= sig->symbol_count; code++) {
        int n = SigFindArity(sig, code);
        // A constant has no argument to replace, so reflexivity already covers it.
        if (n == 0) {
            continue;
        }
        const char* f = SigFindName(sig, code);
        bool pred = SigIsPredicate(sig, code);
        if (single) {
            // Writes one axiom per argument position. For a function f of arity 2 and j = 1, the
            // TPTP form is ++equal(f(Y,X2),f(Z,X2)),--equal(Y,Z), named eq_subst_f1.
            for (int j = 1; j <= n; j++) {
                if (tptp) {
                    fprintf(out, "input_clause(eq_subst_%s%d, axiom, [++%s", f, j,
                            pred ? "" : "equal(");
                    printSubstTerm(out, f, n, 'X', j, "Y");
                    fputs(pred ? ",--" : ",", out);
                    printSubstTerm(out, f, n, 'X', j, "Z");
                    fputs(pred ? ",--equal(Y,Z)]).\n" : "),--equal(Y,Z)]).\n", out);
                } else {
                    // A predicate becomes an implication, not an equation: p(Y) <- p(Z),
                    // equal(Y,Z).
                    fputs(pred ? "" : "equal(", out);
                    printSubstTerm(out, f, n, 'X', j, "Y");
                    fputs(pred ? " <- " : ",", out);
                    printSubstTerm(out, f, n, 'X', j, "Z");
                    fputs(pred ? ", equal(Y,Z).\n" : ") <- equal(Y,Z).\n", out);
                }
            }
            continue;
        }
        // One axiom replaces all arguments at once, with an equality premise for each position.
        if (tptp) {
            fprintf(out, "input_clause(eq_subst_%s, axiom, [++%s", f, pred ? "" : "equal(");
            printSubstTerm(out, f, n, 'X', 0, nullptr);
            fputs(pred ? ",--" : ",", out);
            printSubstTerm(out, f, n, 'Y', 0, nullptr);
            if (!pred) {
                putc(')', out);
            }
            for (int k = 1; k <= n; k++) {
                fprintf(out, ",--equal(X%d,Y%d)", k, k);
            }
            fputs("]).\n", out);
        } else {
            fputs(pred ? "" : "equal(", out);
            printSubstTerm(out, f, n, 'X', 0, nullptr);
            fputs(pred ? " <- " : ",", out);
            printSubstTerm(out, f, n, 'Y', 0, nullptr);
            if (!pred) {
                fputs(") <- ", out);
            }
            for (int k = 1; k <= n; k++) {
                // A function's first premise follows the arrow directly, whereas a predicate
                // already has its Y atom there and needs the comma. This gives
                // equal(f(X1,X2),f(Y1,Y2)) <- equal(X1,Y1),equal(X2,Y2). and p(X1) <-
                // p(Y1),equal(X1,Y1).
                if (pred || k > 1) {
                    putc(',', out);
                }
                fprintf(out, "equal(X%d,Y%d)", k, k);
            }
            fputs(".\n", out);
        }
    }
}

}  // namespace termtool::clauses
