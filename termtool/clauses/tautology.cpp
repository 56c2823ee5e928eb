// The ground order and the tautology test by ground rewriting with interreduced rules.
#include "termtool/clauses/tautology.h"

#include <vector>

#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/standard_weight.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

CompareResult TO_ground_compare(TermCell* s, TermCell* t) {
    std::vector<std::pair<TermCell*, TermCell*>> stack{{s, t}};
    while (!stack.empty()) {
        auto [u, v] = stack.back();
        stack.pop_back();
        long wu = TermStandardWeight(u);
        long wv = TermStandardWeight(v);
        if (wu != wv) {
            return wu < wv ? kCompareLess : kCompareGreater;
        }
        if (u->f_code != v->f_code) {
            return u->f_code < v->f_code ? kCompareLess : kCompareGreater;
        }
        for (int i = 0; i < u->arity; i++) {
            stack.emplace_back(u->args[i], v->args[i]);
        }
    }
    return kCompareEqual;
}

namespace {

TermCell* greaterSide(const Eqn* rule) {
    return (rule->properties & EqnGroundRuleLeftGreater) ? rule->lterm : rule->rterm;
}

TermCell* smallerSide(const Eqn* rule) {
    return (rule->properties & EqnGroundRuleLeftGreater) ? rule->rterm : rule->lterm;
}

/// Rewrites the unshared term at `ref` bottom-up with the rules (in list order, at most one
/// step per position, the first rule whose greater side equals the term); whether it changed.
/// The walk keeps its positions on an explicit stack: a position is rewritten after all the
/// positions below it.
bool termComputeGroundNF(TermCell** ref, const Eqn* rules) {
    struct Item {
        TermCell** ref;
        bool expanded;
    };
    bool changed = false;
    std::vector<Item> work{{ref, false}};
    while (!work.empty()) {
        Item& item = work.back();
        if (!item.expanded) {
            item.expanded = true;
            TermCell* t = *item.ref;
            for (int i = t->arity - 1; i >= 0; i--) {
                work.push_back({&t->args[i], false});
            }
            continue;
        }
        TermCell** at = item.ref;
        work.pop_back();
        for (const Eqn* rule = rules; rule; rule = rule->next) {
            if (TermStructEqualNoDeref(greaterSide(rule), *at)) {
                TermCell* replacement = TermCopyKeepVars(smallerSide(rule), 0);
                TermFree(*at);
                *at = replacement;
                changed = true;
                break;
            }
        }
    }
    return changed;
}

/// Normalises both sides of `lit` with `rules`; true when a side changed and `lit` is marked
/// left-greater (so that, as a rule, it may have to be reoriented).
bool groundNormalizeEqn(Eqn* lit, const Eqn* rules) {
    bool changed = false;
    for (TermCell** side : {&lit->lterm, &lit->rterm}) {
        TermCell* copy = TermCopyKeepVars(*side, 0);
        if (termComputeGroundNF(&copy, rules)) {
            *side = TBInsert(lit->bank, copy, 0);
            changed = true;
        }
        TermFree(copy);
    }
    return changed && (lit->properties & EqnGroundRuleLeftGreater);
}

void orientRule(Eqn* rule) {
    if (TO_ground_compare(rule->lterm, rule->rterm) == kCompareGreater) {
        rule->properties |= EqnGroundRuleLeftGreater;
    } else {
        rule->properties &= ~EqnGroundRuleLeftGreater;
    }
}

/// The rules interreduced from the equations `work` (taken over).
Eqn* interreduce(Eqn* work) {
    Eqn* rules = nullptr;
    while (work) {
        Eqn* e = EqnListExtractElement(&work);
        groundNormalizeEqn(e, rules);
        if (e->lterm == e->rterm) {
            EqnFree(e);
            continue;
        }
        orientRule(e);
        e->next = nullptr;
        for (Eqn** ref = &rules; *ref;) {
            if (groundNormalizeEqn(*ref, e)) {
                EqnListInsertElement(&work, EqnListExtractElement(ref));
            } else {
                ref = &(*ref)->next;
            }
        }
        EqnListInsertElement(&rules, e);
    }
    return rules;
}

}  // namespace

bool ClauseIsTautology(TermBank* bank, const Clause* clause) {
    if (EqnListFindTrue(clause->literals)) {
        return true;
    }
    if (clause->pos_lit_no == 0 || clause->neg_lit_no == 0) {
        return false;
    }
    Clause* copy = ClauseCopy(clause, bank);
    Eqn* equations = EqnListExtractByProps(&copy->literals, EqnPositive, true);
    Eqn* rules;
    if (equations->next == nullptr) {
        orientRule(equations);
        rules = equations;
    } else {
        rules = interreduce(equations);
    }
    bool tautology = false;
    for (Eqn* e = copy->literals; e && !tautology; e = e->next) {
        groundNormalizeEqn(e, rules);
        tautology = e->lterm == e->rterm;
    }
    EqnListFree(rules);
    ClauseFree(copy);
    return tautology;
}

}  // namespace termtool::clauses
