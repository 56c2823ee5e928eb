// Clause edits and unit simplification.
#include "termtool/clauses/clause_edits.h"

#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/inference_doc.h"
#include "termtool/clauses/pd_tree.h"
#include "termtool/clauses/standard_weight.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/subst.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Keeps a clause's literal counts, weight and set total in step while literals are removed or
// flipped, and simplifies clauses against a set of indexed units. The unit searches go through
// topSearch, which looks up one side of an equation in the demodulator index and then matches the
// unit's other side under the same substitution. FindSimplifyingUnit and ClauseSimplifyWithUnitSet
// fall back on descendOnePosition, which repeats that search on the one pair of arguments that
// differ. ClauseSimplifyWithUnitSet turns a hit into a subsumption or into a cut through
// ClauseRemoveLiteralRef.
const char* const UnitSimplifyNames[3] = {"NoSimplify", "TopSimplify", "FullSimplify"};

namespace {

// Equality by address: two terms with the same structure but separate cells count as different, so
// the callers depend on terms being shared.
bool sameCell(TermCell* a, TermCell* b) {
    return a == b;
}

int clause_canon_compare_wrapper(const void* ra, const void* rb) {
    long c = ClauseStructWeightLexCompare(*static_cast<Clause* const*>(ra),
                                          *static_cast<Clause* const*>(rb));
    // Reduces the long to its sign, because a plain narrowing could lose it: 4294967296 cut to 32
    // bits is 0 and would read as equal.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Counts afresh because the list functions report only how many literals went, not their signs.
void recount(Clause* clause) {
    clause->pos_lit_no = 0;
    clause->neg_lit_no = 0;
    for (const Eqn* e = clause->literals; e != nullptr; e = e->next) {
        if (EqnIsPositive(e)) {
            clause->pos_lit_no++;
        } else {
            clause->neg_lit_no++;
        }
    }
}

/// The other side of the unit literal that `ref` names.
TermCell* otherSide(const ClauseSideRef* ref) {
    return ref->side == 1 ? ref->literal->rterm : ref->literal->lterm;
}

/// The top search: `sign` 0 any sign, 1 positive units, -1 negative units.
ClauseSideRef* topSearch(ClauseSet* units, TermCell* t1, TermCell* t2, int sign) {
    if (units->demod_index == nullptr) {
        return nullptr;
    }
    Subst* subst = SubstAlloc();
    PDTree* tree = units->demod_index;
    PDTreeSearchInit(tree, t1, kPDTreeNoDateCut, false);
    ClauseSideRef* found = nullptr;
    while (ClauseSideRef* hit = PDTreeFindNextDemodulator(tree, subst)) {
        bool positive = EqnIsPositive(hit->literal);
        if ((sign > 0 && !positive) || (sign < 0 && positive)) {
            continue;
        }
        // The index has already bound the variables of the side it matched. Keeping this depth
        // lets a failed match of the other side drop only its own bindings: with 2 before and 3
        // after, it goes back to 2 and the search can continue.
        long depth = PStackDepth(subst);
        if (SubstComputeMatch(otherSide(hit), t2, subst, sameCell)) {
            found = hit;
            break;
        }
        SubstBacktrackToPos(subst, depth);
    }
    PDTreeSearchExit(tree);
    // Undone on success too, so the result names the unit and its side but not the instance that
    // matched.
    SubstBacktrack(subst);
    SubstFree(subst);
    if (found == nullptr) {
        return nullptr;
    }
    // The hit belongs to the index, so the caller gets a copy of its own to release with
    // SizeClassDelete.
    auto* ref = SizeClassNew<ClauseSideRef>();
    *ref = *found;
    return ref;
}

/// Step 3 of the one-position search: the positive unit at the single differing argument
/// position of t1 and t2, descending while the differing arguments share their top symbol.
ClauseSideRef* descendOnePosition(ClauseSet* units, TermCell* t1, TermCell* t2) {
    // The pair passed in is not searched itself; callers have tried it already. For f(a,g(b)) and
    // f(a,g(c)) the pairs tried are g(b), g(c) and then b, c.
    while (t1->f_code == t2->f_code && t1->arity > 0) {
        TermCell* a = nullptr;
        TermCell* b = nullptr;
        int differing = 0;
        for (long i = 0; i < t1->arity; ++i) {
            if (t1->args[i] != t2->args[i]) {
                ++differing;
                a = t1->args[i];
                b = t2->args[i];
            }
        }
        // Two differing positions would need two equations, and none means the arguments are
        // identical; both end the search.
        if (differing != 1) {
            return nullptr;
        }
        // Only a positive unit carries over to the enclosing terms: a = b gives f(a) = f(b), but a
        // != b says nothing about f(a) and f(b).
        if (ClauseSideRef* ref = topSearch(units, a, b, 1)) {
            return ref;
        }
        t1 = a;
        t2 = b;
    }
    return nullptr;
}

}  // namespace

// Sign and sides are read before the element is freed. Afterwards `*ref` holds the following
// literal, so a loop that removes must not advance.
void ClauseRemoveLiteralRef(Clause* clause, Eqn** ref) {
    Eqn* eqn = *ref;
    if (EqnIsPositive(eqn)) {
        clause->pos_lit_no--;
    } else {
        clause->neg_lit_no--;
    }
    if (clause->set != nullptr) {
        clause->set->literal_count--;
    }
    clause->weight -= TermStandardWeight(eqn->lterm) + TermStandardWeight(eqn->rterm);
    EqnListDeleteElement(ref);
}

void ClauseRemoveLiteral(Clause* clause, Eqn* eqn) {
    for (Eqn** ref = &clause->literals; *ref != nullptr; ref = &(*ref)->next) {
        if (*ref == eqn) {
            ClauseRemoveLiteralRef(clause, ref);
            return;
        }
    }
}

void ClauseFlipLiteralSign(Clause* clause, Eqn* eqn) {
    eqn->properties ^= EqnPositive;
    // Tested after the flip, so a positive literal here was negative before. The total is
    // unchanged, hence no update of the set.
    if (EqnIsPositive(eqn)) {
        clause->pos_lit_no++;
        clause->neg_lit_no--;
    } else {
        clause->pos_lit_no--;
        clause->neg_lit_no++;
    }
}

long ClauseRemoveSuperfluousLiterals(Clause* clause) {
    long removed = EqnListRemoveResolved(&clause->literals);
    removed += EqnListRemoveDuplicates(clause->literals, sameCell);
    if (removed > 0) {
        clause->properties &= ~ClauseInitial;
        recount(clause);
        if (clause->set != nullptr) {
            clause->set->literal_count -= removed;
        }
    }
    return removed;
}

long ClauseSetRemoveSuperfluousLiterals(ClauseSet* set) {
    long total = 0;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        total += ClauseRemoveSuperfluousLiterals(c);
    }
    return total;
}

void ClauseSetCanonize(ClauseSet* set) {
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        ClauseRemoveSuperfluousLiterals(c);
        ClauseCanonize(c);
    }
    ClauseSetSort(set, clause_canon_compare_wrapper);
}

long ClauseRemoveACResolved(Clause* clause) {
    // Also covers the empty clause, whose null literal list is dereferenced below for the
    // signature. That is fetched before the removal, which may empty the list.
    if (clause->neg_lit_no == 0) {
        return 0;
    }
    Signature* sig = clause->literals->bank->sig;
    long removed = EqnListRemoveACResolved(&clause->literals);
    clause->neg_lit_no -= static_cast<int32_t>(removed);
    if (clause->set != nullptr) {
        clause->set->literal_count -= removed;
    }
    if (removed > 0) {
        clause->properties &= ~ClauseInitial;
        DocClauseModification(
            GlobalOut, OutputLevel, clause, kDocACResolution, nullptr, sig, nullptr);
    }
    return removed;
}

void ClauseKillChildren(Clause* clause) {
    // The loop rereads the head each time and ends only because ClauseDetachParents takes the
    // child off this list. The flag is tested on the child, not on `clause`; a flagged child is
    // detached but stays in its set.
    while (clause->children != nullptr) {
        auto* child = static_cast<Clause*>(clause->children->key);
        ClauseDetachParents(child);
        if ((child->properties & ClauseSubsumedEqualWeight) == 0 && child->set != nullptr) {
            ClauseSetDeleteEntry(child);
        }
    }
}

bool ClauseUnitSimplifyTest(const Clause* clause, const Clause* unit) {
    Eqn* u = unit->literals;
    bool positive = EqnIsPositive(u);
    // A unit acts only on literals of the opposite sign, so a count of zero settles the answer
    // without a walk.
    if ((positive && clause->neg_lit_no == 0) || (!positive && clause->pos_lit_no == 0)) {
        return false;
    }
    for (const Eqn* e = clause->literals; e != nullptr; e = e->next) {
        if (EqnIsPositive(e) != positive && EqnSubsumeP(u, e, sameCell)) {
            return true;
        }
    }
    return false;
}

ClauseSideRef* FindTopSimplifyingUnit(ClauseSet* units, TermCell* t1, TermCell* t2) {
    return topSearch(units, t1, t2, 0);
}

ClauseSideRef* FindSignedTopSimplifyingUnit(ClauseSet* units,
                                            TermCell* t1,
                                            TermCell* t2,
                                            bool positive) {
    return topSearch(units, t1, t2, positive ? 1 : -1);
}

ClauseSideRef* FindSimplifyingUnit(ClauseSet* units,
                                   TermCell* t1,
                                   TermCell* t2,
                                   bool positive_only) {
    if (ClauseSideRef* ref = topSearch(units, t1, t2, positive_only ? 1 : 0)) {
        return ref;
    }
    if (t1->f_code != t2->f_code || t1->arity == 0) {
        return nullptr;
    }
    return descendOnePosition(units, t1, t2);
}

// A false result can come after earlier literals were cut, so the clause may have changed even
// then. True may leave it with no literals at all.
bool ClauseSimplifyWithUnitSet(Clause* clause, ClauseSet* units, int mode) {
    Eqn** ref = &clause->literals;
    while (*ref != nullptr) {
        Eqn* lit = *ref;
        ClauseSideRef* unit = FindTopSimplifyingUnit(units, lit->lterm, lit->rterm);
        if (unit == nullptr && mode != kTopUnitSimplify && lit->lterm->f_code > 0 &&
            lit->lterm->f_code == lit->rterm->f_code) {
            // With the unit a = b, the literal f(a) = f(b) is subsumed and f(a) != f(b) is cut.
            unit = descendOnePosition(units, lit->lterm, lit->rterm);
        }
        if (unit == nullptr) {
            ref = &lit->next;
            continue;
        }
        Clause* unit_clause = unit->clause;
        bool same_sign = EqnIsPositive(unit->literal) == EqnIsPositive(lit);
        // The clause pointer and the sign comparison are taken first because the reference is
        // freed here.
        SizeClassDelete(unit);
        if (same_sign) {
            DocClauseQuote(
                GlobalOut, OutputLevel, 6, clause, "subsumed by unprocessed unit", unit_clause);
            if (ClauseLiteralNumber(clause) > 1 &&
                ClauseStandardWeight(clause) == ClauseStandardWeight(unit_clause)) {
                unit_clause->properties |= ClauseSubsumedEqualWeight;
            }
            // The subsuming unit takes over the role of a set-of-support clause by being marked
            // initial.
            if ((clause->properties & ClauseSetOfSupport) != 0) {
                unit_clause->properties |= ClauseInitial;
            }
            return false;
        }
        ClauseRemoveLiteralRef(clause, ref);
        DocClauseModification(GlobalOut,
                              OutputLevel,
                              clause,
                              kDocSimplifyReflect,
                              unit_clause,
                              nullptr,
                              "cut with unprocessed unit");
    }
    return true;
}

}  // namespace termtool::clauses
