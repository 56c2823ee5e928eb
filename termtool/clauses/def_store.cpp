// The definition store: clause bodies with their definition predicates, found again for any
// body that is a variant of a stored one.
#include "termtool/clauses/def_store.h"

#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/inference_doc.h"
#include "termtool/clauses/subsumption.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/num_tree.h"
#include "termtool/lib/output.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/term_cell.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Gives clause bodies definition predicates and reuses a predicate when a variant of a stored body
// arrives. GetDefinition searches the clause set; on a hit, the found clause's identity leads
// through the number tree to the predicate code, and on a miss newDefinition builds the defining
// clause. Set and tree gain their entries together, so a body found in the set has its code in the
// tree.
DefStore* DefStoreAlloc(TermBank* bank) {
    auto* store = SizeClassNew<DefStore>();
    store->terms = bank;
    store->def_clauses = ClauseSetAlloc();
    store->def_assocs = nullptr;
    return store;
}

void DefStoreFree(DefStore* store) {
    ClauseSetFree(store->def_clauses);
    NumTreeFree(store->def_assocs);
    SizeClassDelete(store);
}

}  // namespace termtool::clauses

namespace termtool::clauses {

Eqn* GenDefLit(TermBank* bank, long code, bool positive, PStack* args) {
    long arity = args ? PStackDepth(args) : 0;
    TermCell* top = TermTopAlloc(code, arity);
    for (long i = 0; i < arity; i++) {
        top->args[i] = static_cast<TermCell*>(PStackElementP(args, i));
    }
    TermCell* atom = TBInsert(bank, top, 0);
    // The top cell only served as the pattern for TBInsert; the literal uses the atom that call
    // returned, so the pattern is freed here.
    TermTopFree(top);
    Eqn* lit = EqnAlloc(atom, bank->true_term, bank, positive);
    lit->properties |= EqnDefinitionLiteral;
    return lit;
}

namespace {

/// A new definition predicate for `body`: the defining clause (its literal in front of
/// `literals`), with the split documented.
Clause* newDefinition(DefStore* store, Eqn* literals, Clause* body, long* pred) {
    TermBank* bank = store->terms;
    *pred = SigGetNewPredicateCode(bank->sig, 0);
    // Without arguments the literal is a constant: for a body p(X), q(X) and new predicate d, the
    // defining clause holds d, p(X), q(X).
    Eqn* lit = GenDefLit(bank, *pred, true, nullptr);
    DocIntroSplitDef(GlobalOut, OutputLevel, body, lit);
    lit->next = literals;
    Clause* defining = ClauseAlloc(lit);
    DocIntroSplitDefRest(GlobalOut, OutputLevel, defining, body);
    return defining;
}

}  // namespace

Clause* GetDefinition(DefStore* store, Eqn* literals, long* pred, bool fresh, int64_t* def_ident) {
    // The body needs its own literal records, because `literals` itself ends up in the defining
    // clause or is freed.
    Clause* body = ClauseAlloc(EqnListFlatCopy(literals));
    body->weight = static_cast<int64_t>(ClauseStandardWeight(body));
    // A fresh definition bypasses search and storage, so later calls cannot find it; `def_ident`
    // is read before the body is freed.
    if (fresh) {
        Clause* defining = newDefinition(store, literals, body, pred);
        *def_ident = body->ident;
        ClauseFree(body);
        return defining;
    }
    if (Clause* variant = ClauseSetFindVariantClause(store->def_clauses, body)) {
        *pred = NumTreeFind(store->def_assocs, variant->ident)->val1.i_val;
        *def_ident = variant->ident;
        ClauseFree(body);
        EqnListFree(literals);
        return nullptr;
    }
    Clause* defining = newDefinition(store, literals, body, pred);
    *def_ident = body->ident;
    IntOrP code;
    code.i_val = *pred;
    IntOrP none;
    none.p_val = nullptr;
    // Keyed by the stored body's identity, which is what the variant branch looks up.
    NumTreeStore(store->def_assocs, body->ident, code, none);
    ClauseSetIndexedInsertClause(store->def_clauses, body);
    return defining;
}

}  // namespace termtool::clauses
