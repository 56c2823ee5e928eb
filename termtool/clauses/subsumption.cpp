// Subsumption and simplify-reflect.
#include "termtool/clauses/subsumption.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "termtool/clauses/clause_edits.h"
#include "termtool/clauses/fv_index.h"
#include "termtool/clauses/inference_doc.h"
#include "termtool/clauses/standard_weight.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/subst.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Counts the calls of UnitClauseSubsumesClause. The next counter counts pairs whose subsumer has
// two or more literals, and the Rec counter those of them that pass the cheap filters and enter
// the backtracking search.
long UnitClauseClauseSubsumptionCalls = 0;
long ClauseClauseSubsumptionCalls = 0;
long ClauseClauseSubsumptionCallsRec = 0;
// Nonzero makes positiveUnitFor prove a pair by decomposition with several units instead of asking
// FindSimplifyingUnit for one.
int StrongUnitForwardSubsumption = 0;

namespace {

// Compares by address, so two equal terms built as separate cells count as different. Matching
// therefore relies on the terms of both clauses being shared.
bool sameCell(TermCell* a, TermCell* b) {
    return a == b;
}

bool isOriented(const Eqn* e) {
    return (e->properties & EqnOriented) != 0;
}

long literalWeight(const Eqn* e) {
    return TermStandardWeight(e->lterm) + TermStandardWeight(e->rterm);
}

/// The support mark: a subsumer of a set-of-support clause joins the initial clauses.
void report(Clause* subsumer, const Clause* subsumed) {
    // The mark is only ever added here, so reporting the same pair twice, as the unit path and its
    // callers can do, changes nothing.
    if ((subsumed->properties & ClauseSetOfSupport) != 0) {
        subsumer->properties |= ClauseInitial;
    }
}

bool match(TermCell* pattern, TermCell* target, Subst* subst) {
    return SubstComputeMatch(pattern, target, subst, sameCell);
}

/// n's sides onto c's sides, directly or (crossed) left onto right and right onto left; the
/// substitution is as on entry when false.
bool matchSides(const Eqn* n, const Eqn* c, Subst* subst, bool crossed) {
    // Remembers the bindings made before this attempt, which belong to literals already placed by
    // the caller and must survive a failure here.
    long depth = PStackDepth(subst);
    TermCell* cl = crossed ? c->rterm : c->lterm;
    TermCell* cr = crossed ? c->lterm : c->rterm;
    // The right side is matched under the bindings of the left. For f(x) = x onto f(a) = b, x is
    // bound to a by the left sides, then x against b fails and the binding is undone below.
    if (match(n->lterm, cl, subst) && match(n->rterm, cr, subst)) {
        return true;
    }
    SubstBacktrackToPos(subst, depth);
    return false;
}

/// The necessary condition: every literal of `a` on its own matches some literal of `b`.
bool eachLiteralHasPartner(const Clause* a, const Clause* b) {
    // One substitution serves all pairs but is emptied after each, so literals are tested
    // independently. Two of them may pick the same partner or bind a variable differently, hence
    // true does not yet mean subsumption.
    Subst* subst = SubstAlloc();
    bool all = true;
    for (const Eqn* n = a->literals; n != nullptr && all; n = n->next) {
        bool partner = false;
        for (const Eqn* c = b->literals; c != nullptr && !partner; c = c->next) {
            // The early exits rely on b's literals being sorted from high to low in this order,
            // and by falling weight among equals. Once n ranks above c, it ranks above everything
            // after c too.
            long q = EqnSubsumeQOrderCompare(n, c);
            if (q > 0) {
                break;
            }
            if (q < 0) {
                continue;
            }
            // Matching never makes a literal lighter, since a variable weighs 1 and any term at
            // least that: f(x) weighs 3 and f(a) weighs 4. A c lighter than n cannot be its
            // instance, nor can the later, still lighter ones.
            if (literalWeight(n) > literalWeight(c)) {
                break;
            }
            if (isOriented(n) && !isOriented(c)) {
                continue;
            }
            partner =
                matchSides(n, c, subst, false) || (!isOriented(n) && matchSides(n, c, subst, true));
            SubstBacktrack(subst);
        }
        all = partner;
    }
    SubstFree(subst);
    return all;
}

/// The backtracking search: `n` and the literals after it onto distinct unused literals of
/// `lb` (b's literals, indexed as in `used`) under one extension of `subst`. The recursion is
/// as deep as the subsumer has literals.
bool eqn_list_rec_subsume(const Eqn* n, const Eqn* lb, Subst* subst, std::vector<char>& used) {
    // Every literal of the subsumer has its partner, and the bindings made on the way down stay in
    // place.
    if (n == nullptr) {
        return true;
    }
    long index = 0;
    // Restarts at the head of b for each n, because an earlier literal may have been passed over:
    // if the first n took the second c, the next n may still take the first. The index advances
    // over used literals as well, to stay in step with the list.
    for (const Eqn* c = lb; c != nullptr; c = c->next, ++index) {
        if (used[index]) {
            continue;
        }
        // The arguments are the other way round than in eachLiteralHasPartner, so a negative
        // result here means that c and all after it rank below n, and this branch fails.
        long cmp = EqnSubsumeQOrderCompare(c, n);
        if (cmp < 0) {
            return false;
        }
        if (cmp > 0) {
            continue;
        }
        if (literalWeight(c) < literalWeight(n)) {
            return false;
        }
        if (isOriented(n) && !isOriented(c)) {
            continue;
        }
        // Reserves c for n while the rest is placed, so that two literals of the subsumer cannot
        // share one partner. The mark is taken back only when both directions have failed.
        used[index] = 1;
        long depth = PStackDepth(subst);
        // The sides are swapped only for an unoriented n.
        for (bool crossed : {false, true}) {
            if (crossed && isOriented(n)) {
                break;
            }
            if (matchSides(n, c, subst, crossed)) {
                if (eqn_list_rec_subsume(n->next, lb, subst, used)) {
                    return true;
                }
                // The sides matched but the remaining literals could not be placed, so the
                // bindings of this choice go before the crossed direction or the next c is tried.
                SubstBacktrackToPos(subst, depth);
            }
        }
        used[index] = 0;
    }
    return false;
}

/// With a fresh substitution: l onto s and then r onto t, or else l onto t and r onto s.
bool eqn_topsubsumes_termpair(TermCell* l, TermCell* r, TermCell* s, TermCell* t) {
    Subst* subst = SubstAlloc();
    bool result = false;
    if (match(l, s, subst)) {
        result = match(r, t, subst);
    } else if (match(l, t, subst)) {
        result = match(r, s, subst);
    }
    SubstBacktrack(subst);
    SubstFree(subst);
    return result;
}

/// The clauses of a leaf's clause tree in pre-order (a node, its left, then its right subtree).
template <class Visit>
bool visitLeafClauses(PTreeCell* tree, Visit visit) {
    // An explicit stack keeps the walk independent of the depth of the tree.
    std::vector<PTreeCell*> stack;
    if (tree != nullptr) {
        stack.push_back(tree);
    }
    while (!stack.empty()) {
        PTreeCell* cell = stack.back();
        stack.pop_back();
        if (visit(static_cast<Clause*>(cell->key))) {
            return true;
        }
        // The right son is pushed first so that the left one is popped first: a root 5 with sons 3
        // and 8 is visited as 5, 3, 8.
        if (cell->rson != nullptr) {
            stack.push_back(cell->rson);
        }
        if (cell->lson != nullptr) {
            stack.push_back(cell->lson);
        }
    }
    return false;
}

Clause* clause_tree_find_subsuming_clause(PTreeCell* tree, Clause* d) {
    Clause* found = nullptr;
    visitLeafClauses(tree, [&](Clause* c) {
        if (clause_subsumes_clause(c, d)) {
            report(c, d);
            found = c;
            return true;
        }
        return false;
    });
    return found;
}

// Two clauses count as variants when each subsumes the other.
Clause* clause_tree_find_variant_clause(PTreeCell* tree, Clause* d) {
    Clause* found = nullptr;
    visitLeafClauses(tree, [&](Clause* c) {
        if (clause_subsumes_clause(c, d) && clause_subsumes_clause(d, c)) {
            found = c;
            return true;
        }
        return false;
    });
    return found;
}

// Here the query c is the subsumer and the tree holds the candidates. The visitor returns false
// even after a hit, so the whole tree is searched and every hit is pushed.
long clause_tree_find_subsumed_clauses(PTreeCell* tree, Clause* c, PStack* stack) {
    long found = 0;
    visitLeafClauses(tree, [&](Clause* d) {
        if (clause_subsumes_clause(c, d)) {
            PStackPushP(stack, d);
            report(c, d);
            ++found;
        }
        return false;
    });
    return found;
}

/// The children of an inner node with values in [low, high], ascending, that hold clauses.
template <class Visit>
bool visitChildren(FVIndex* node, long low, long high, Visit visit) {
    if (node->u.child_map == nullptr) {
        return false;
    }
    IntMapIter* iter = IntMapIterAlloc(node->u.child_map, low, high);
    long key = 0;
    bool stopped = false;
    while (void* value = IntMapIterStep(iter, &key)) {
        auto* child = static_cast<FVIndex*>(value);
        // Children whose subtree holds no clause can stay in the map, so they are skipped by their
        // count.
        if (child->clause_count != 0 && visit(child)) {
            stopped = true;
            break;
        }
    }
    IntMapIterFree(iter);
    return stopped;
}

// Relies on no feature of a subsumer exceeding that of the subsumed clause, so only children from
// 0 up to the query's value can lead to one. With the vector (2, 1) the root tries children 0 to
// 2, and below each of them children 0 and 1.
Clause* clause_set_subsumes_clause_indexed(FVIndex* node, FreqVector* vec, int64_t depth) {
    if (node->leaf) {
        return clause_tree_find_subsuming_clause(node->u.leaf_clauses, vec->clause);
    }
    Clause* found = nullptr;
    visitChildren(node, 0, static_cast<long>(vec->values[depth]), [&](FVIndex* child) {
        found = clause_set_subsumes_clause_indexed(child, vec, depth + 1);
        return found != nullptr;
    });
    return found;
}

// The reverse search: subsumed clauses have features at least as large as the query's, so each
// level runs from its value upwards. With the vector (2, 1) the root skips children 0 and 1. No
// branch stops the search, and the counts of all are added up.
long clauseset_find_subsumed_clauses_indexed(FVIndex* node,
                                             FreqVector* vec,
                                             int64_t depth,
                                             PStack* stack) {
    if (node->leaf) {
        return clause_tree_find_subsumed_clauses(node->u.leaf_clauses, vec->clause, stack);
    }
    long found = 0;
    visitChildren(node, static_cast<long>(vec->values[depth]), LONG_MAX, [&](FVIndex* child) {
        found += clauseset_find_subsumed_clauses_indexed(child, vec, depth + 1, stack);
        return false;
    });
    return found;
}

// A packed clause may carry no feature vector; callers then scan the set member by member.
bool hasVector(const FreqVector* packed) {
    return packed->values != nullptr;
}

/// A unit for the pair (s, t) by decomposition: pairs closed by a positive unit at the top, or
/// split into their differing argument pairs; none when a pair can be neither.
ClauseSideRef* unit_clause_set_strongsubsumes_termpair(ClauseSet* units, TermCell* s, TermCell* t) {
    // The stack holds the pairs still to be proved equal. For f(a, b) and f(c, d), with no unit
    // for the whole pair, both a = c and b = d need a unit.
    std::vector<std::pair<TermCell*, TermCell*>> stack{{s, t}};
    ClauseSideRef* last = nullptr;
    while (!stack.empty()) {
        auto [u, v] = stack.back();
        stack.pop_back();
        // The found record belongs to this function. Only the latest is kept and handed to the
        // caller, who must delete it, so of several units used just the last one closed is
        // reported.
        if (ClauseSideRef* ref = FindSignedTopSimplifyingUnit(units, u, v, true)) {
            SizeClassDelete(last);
            last = ref;
            continue;
        }
        if (u->f_code > 0 && u->f_code == v->f_code && u->arity > 0) {
            for (long i = 0; i < u->arity; ++i) {
                if (u->args[i] != v->args[i]) {
                    stack.emplace_back(u->args[i], v->args[i]);
                }
            }
            continue;
        }
        // No unit closes the pair and it cannot be split, so the whole proof fails and the units
        // found for other pairs are worthless.
        SizeClassDelete(last);
        return nullptr;
    }
    return last;
}

/// A positive unit for the negative literal s != t.
ClauseSideRef* positiveUnitFor(ClauseSet* units, const Eqn* lit) {
    if (StrongUnitForwardSubsumption) {
        return unit_clause_set_strongsubsumes_termpair(units, lit->lterm, lit->rterm);
    }
    return FindSimplifyingUnit(units, lit->lterm, lit->rterm, true);
}

/// Removes every literal of the sign `positive` that `find` refutes; true when none is left.
template <class Find>
bool simplifyReflect(Clause* clause, bool positive, Find find) {
    // Points at the link that holds the current literal, so the first literal is removed the same
    // way as a later one. After a removal the link already names the next literal and must not be
    // advanced.
    Eqn** ref = &clause->literals;
    while (*ref != nullptr) {
        Eqn* lit = *ref;
        ClauseSideRef* unit = EqnIsPositive(lit) == positive ? find(lit) : nullptr;
        if (unit == nullptr) {
            ref = &lit->next;
            continue;
        }
        // The clause is read out before its record is deleted, as it is still needed for the
        // support mark and the documentation.
        Clause* unit_clause = unit->clause;
        SizeClassDelete(unit);
        ClauseRemoveLiteralRef(clause, ref);
        // The shortened clause also descends from the unit, so it inherits the unit's support
        // mark; being derived, it is no longer an initial clause.
        if ((unit_clause->properties & ClauseSetOfSupport) != 0) {
            clause->properties |= ClauseSetOfSupport;
        }
        clause->properties &= ~ClauseInitial;
        DocClauseModification(
            GlobalOut, OutputLevel, clause, kDocSimplifyReflect, unit_clause, nullptr, nullptr);
    }
    return clause->literals == nullptr;
}

}  // namespace

bool LiteralSubsumesClause(Eqn* lit, Clause* b) {
    for (const Eqn* c = b->literals; c != nullptr; c = c->next) {
        if (EqnIsPositive(c) != EqnIsPositive(lit)) {
            continue;
        }
        TermCell* s = c->lterm;
        TermCell* t = c->rterm;
        // A negative unit must match the literal as a whole: a != b does not imply f(a) != f(b),
        // because f may map both to the same value.
        if (!EqnIsPositive(lit)) {
            if (eqn_topsubsumes_termpair(lit->lterm, lit->rterm, s, t)) {
                return true;
            }
            continue;
        }
        // A positive unit also subsumes equations that follow by replacing one argument. For the
        // unit a = b and the literal g(f(a), c) = g(f(b), c), the loop steps down to f(a), f(b)
        // and then to a, b, which match.
        while (true) {
            if (eqn_topsubsumes_termpair(lit->lterm, lit->rterm, s, t)) {
                return true;
            }
            if (s->f_code <= 0 || s->f_code != t->f_code || s->arity == 0) {
                break;
            }
            int differing = 0;
            TermCell* si = nullptr;
            TermCell* ti = nullptr;
            for (long i = 0; i < s->arity; ++i) {
                if (s->args[i] != t->args[i]) {
                    ++differing;
                    si = s->args[i];
                    ti = t->args[i];
                }
            }
            // Same symbol and identical arguments make both sides equal, so the literal holds
            // without the unit.
            if (differing == 0) {
                return true;
            }
            // A single use of the unit changes one position only, so two differing arguments end
            // the descent for this literal.
            if (differing > 1) {
                break;
            }
            s = si;
            t = ti;
        }
    }
    return false;
}

// Only the first literal of the unit is looked at, and it must exist.
bool UnitClauseSubsumesClause(Clause* unit, Clause* b) {
    UnitClauseClauseSubsumptionCalls++;
    bool result = LiteralSubsumesClause(unit->literals, b);
    if (result) {
        report(unit, b);
    }
    return result;
}

// The empty clause subsumes everything, and units take their own path because they can also match
// below the top of an equation. The support mark is set here only on the unit path; callers report
// the other cases themselves.
bool clause_subsumes_clause(Clause* a, Clause* b) {
    if (a->literals == nullptr) {
        return true;
    }
    if (a->literals->next == nullptr) {
        return UnitClauseSubsumesClause(a, b);
    }
    ClauseClauseSubsumptionCalls++;
    // Each literal of a needs its own partner of the same sign, and instances are never lighter. A
    // subsumer with two positive literals cannot fit a clause with one.
    if (b->pos_lit_no < a->pos_lit_no || b->neg_lit_no < a->neg_lit_no || b->weight < a->weight) {
        return false;
    }
    // The pretest is spent only on clauses with more than two literals of one sign, where the
    // search could try many combinations.
    if ((b->pos_lit_no > 2 || b->neg_lit_no > 2) && !eachLiteralHasPartner(a, b)) {
        return false;
    }
    ClauseClauseSubsumptionCallsRec++;
    std::vector<char> used(static_cast<std::size_t>(ClauseLiteralNumber(b)), 0);
    Subst* subst = SubstAlloc();
    bool result = eqn_list_rec_subsume(a->literals, b->literals, subst, used);
    SubstBacktrack(subst);
    SubstFree(subst);
    return result;
}

bool ClauseSubsumesClause(Clause* a, Clause* b) {
    bool result = clause_subsumes_clause(a, b);
    report(a, b);
    return result;
}

Clause* ClauseSetSubsumesClause(ClauseSet* set, Clause* clause) {
    if (set->fv_index != nullptr) {
        // The query's vector must be computed with the permutation, feature kind and symbol limit
        // of the index, or its values could not be compared with the keys in the tree.
        FVIAnchor* anchor = set->fv_index;
        FreqVector* vec = OptimizedVarFreqVectorCompute(
            clause, anchor->perm, anchor->feature_kind, anchor->symbol_limit);
        Clause* found = clause_set_subsumes_clause_indexed(anchor->index_root, vec, 0);
        FreqVectorFreeReal(vec);
        return found;
    }
    for (Clause* m = set->anchor->succ; m != set->anchor; m = m->succ) {
        if (clause_subsumes_clause(m, clause)) {
            report(m, clause);
            return m;
        }
    }
    return nullptr;
}

Clause* ClauseSetSubsumesFVPackedClause(ClauseSet* set, FreqVector* packed) {
    if (set->fv_index != nullptr && hasVector(packed)) {
        return clause_set_subsumes_clause_indexed(set->fv_index->index_root, packed, 0);
    }
    for (Clause* m = set->anchor->succ; m != set->anchor; m = m->succ) {
        if (clause_subsumes_clause(m, packed->clause)) {
            report(m, packed->clause);
            return m;
        }
    }
    return nullptr;
}

// Scans from start to the end of the set, so a caller can resume with the successor of the last
// hit. The start must be a member of the set or its anchor, which gives null at once.
Clause* ClauseSetFindSubsumedClause(ClauseSet* set, Clause* start, Clause* clause) {
    for (Clause* d = start; d != set->anchor; d = d->succ) {
        if (clause_subsumes_clause(clause, d)) {
            return d;
        }
    }
    return nullptr;
}

Clause* ClauseSetFindUnitSubsumedClause(ClauseSet* set, Clause* start, Clause* unit) {
    for (Clause* d = start; d != set->anchor; d = d->succ) {
        if (UnitClauseSubsumesClause(unit, d)) {
            return d;
        }
    }
    return nullptr;
}

// Hits are pushed on top of what the stack already holds, and the result counts only the new ones.
long ClauseSetFindFVSubsumedClauses(ClauseSet* set, FreqVector* packed, PStack* stack) {
    if (set->fv_index != nullptr && hasVector(packed)) {
        return clauseset_find_subsumed_clauses_indexed(set->fv_index->index_root, packed, 0, stack);
    }
    long found = 0;
    for (Clause* m = set->anchor->succ; m != set->anchor; m = m->succ) {
        if (clause_subsumes_clause(packed->clause, m)) {
            PStackPushP(stack, m);
            ++found;
        }
    }
    return found;
}

long ClauseSetFindSubsumedClauses(ClauseSet* set, Clause* clause, PStack* stack) {
    FreqVector* packed = FVIndexPackClause(clause, set->fv_index);
    long found = ClauseSetFindFVSubsumedClauses(set, packed, stack);
    FVUnpackClause(packed);
    return found;
}

// Variants have equal feature vectors, so a single path is followed by exact lookup instead of a
// range per level. The set must have an index; ClauseSetFindVariantClause checks this first.
Clause* ClauseSetFindFVVariantClause(ClauseSet* set, FreqVector* packed) {
    FVIndex* node = set->fv_index->index_root;
    for (int64_t i = 0; i < packed->size; ++i) {
        if (node->leaf || node->u.child_map == nullptr) {
            return nullptr;
        }
        node = static_cast<FVIndex*>(
            IntMapGetVal(node->u.child_map, static_cast<long>(packed->values[i])));
        if (node == nullptr || node->clause_count == 0) {
            return nullptr;
        }
    }
    // The vector is used up, so clauses can be found only if the path has ended at a leaf.
    if (!node->leaf) {
        return nullptr;
    }
    return clause_tree_find_variant_clause(node->u.leaf_clauses, packed->clause);
}

Clause* ClauseSetFindVariantClause(ClauseSet* set, Clause* clause) {
    if (set->fv_index != nullptr) {
        FreqVector* packed = FVIndexPackClause(clause, set->fv_index);
        Clause* found = ClauseSetFindFVVariantClause(set, packed);
        FVUnpackClause(packed);
        return found;
    }
    for (Clause* m = set->anchor->succ; m != set->anchor; m = m->succ) {
        if (clause_subsumes_clause(m, clause) && clause_subsumes_clause(clause, m)) {
            return m;
        }
    }
    return nullptr;
}

// One literal that is an instance of a unit of its own sign is enough. Literals are tried in
// clause order and the unit for the first success is returned.
Clause* UnitClauseSetSubsumesClause(ClauseSet* units, Clause* clause) {
    for (const Eqn* lit = clause->literals; lit != nullptr; lit = lit->next) {
        ClauseSideRef* ref =
            EqnIsPositive(lit) ? positiveUnitFor(units, lit)
                               : FindSignedTopSimplifyingUnit(units, lit->lterm, lit->rterm, false);
        if (ref != nullptr) {
            Clause* unit = ref->clause;
            SizeClassDelete(ref);
            report(unit, clause);
            return unit;
        }
    }
    return nullptr;
}

// A negative literal s != t is false once the units prove s = t, so it can be dropped. True means
// that no literal is left, that is, a contradiction.
bool ClausePositiveSimplifyReflect(ClauseSet* units, Clause* clause) {
    return simplifyReflect(
        clause, false, [units](const Eqn* lit) { return positiveUnitFor(units, lit); });
}

// The mirror case: a positive literal s = t is dropped when a negative unit matches the pair at
// the top. The strong decomposition is not used for this sign.
bool ClauseNegativeSimplifyReflect(ClauseSet* units, Clause* clause) {
    return simplifyReflect(clause, true, [units](const Eqn* lit) {
        return FindSignedTopSimplifyingUnit(units, lit->lterm, lit->rterm, false);
    });
}

}  // namespace termtool::clauses
