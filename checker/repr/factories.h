// The factories through which every term, type and formula is built. They keep the
// representation's invariants: an incorrect part turns the enclosing list, formula or type into
// the incorrect object of its sort, a negation of a negation collapses and conjunctions stay
// flat. Every factory takes over the parts it is given and hands its result to the caller.
#pragma once

#include <cstdint>

#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// A variable-like term of that kind.
OwnedTrm NewVarTrm(char kind, int32_t nr);
/// A 'K' term; nr 0 gives an incorrect term (args freed).
OwnedTrm NewFuncTrm(int32_t nr, OwnedTrmList args);
/// A functor-like term of the kind 'K', 'U', 'G' or 'F'.
OwnedTrm NewFuncTrmOfKind(char kind, int32_t nr, OwnedTrmList args);
/// An 'H' term.
OwnedTrm NewLocFuncTrm(int32_t nr, OwnedTrmList args, OwnedTrm value);
/// A Fraenkel term taking over the types; internal error 2583 when the numbers of identifiers
/// and types differ.
OwnedTrm NewFraenkelTrm(OwnedTrm sample,
                        OwnedFrm formula,
                        base::MCollection&& types,
                        const base::IntSequence& identifiers);
/// The same with identifier 0 for every bound variable.
OwnedTrm NewFraenkelTrmFromTypes(OwnedTrm sample, OwnedFrm formula, base::MCollection&& types);
OwnedTrm NewQuaTrm(OwnedTrm term, OwnedTyp type);
OwnedTrm NewItTrm();
OwnedTrm NewInCorTrm();

/// A cell holding term in front of rest; an incorrect term (or rest the shared incorrect list)
/// gives the shared incorrect list, and the parts are freed.
OwnedTrmList NewTrmList(OwnedTrm term, OwnedTrmList rest);
/// The list with a cell for term appended at its end; an incorrect term gives the shared
/// incorrect list.
OwnedTrmList AppendTrm(OwnedTrmList list, OwnedTrm term);

/// An empty adjective collection, capacity 0, growth step 4.
OwnedAttrColl NewEmptyAttrColl();
/// A type; nr 0 gives an incorrect type.
OwnedTyp NewTyp(char kind, OwnedAttrColl lower, OwnedAttrColl upper, int32_t nr, OwnedTrmList args);
/// An incorrect type with two empty collections.
OwnedTyp NewInCorTyp();

OwnedFrm NewVerumFrm();
OwnedFrm NewInCorFrm();
/// f itself when incorrect; the argument of f when f is a negation (the negation node freed);
/// else a new negation.
OwnedFrm NewNegFrm(OwnedFrm f);
/// Verum for an empty collection, its only formula for one (the collection emptied), else a
/// conjunction taking over the collection.
OwnedFrm NewConjFrmFromList(base::MCollection&& list);
/// An incorrect type or scope gives an incorrect formula.
OwnedFrm NewUnivFrm(OwnedTyp type, OwnedFrm scope);
OwnedFrm NewUnivFrmWithVar(int32_t vid, OwnedTyp type, OwnedFrm scope);
/// An 'R', 'V' or 'P' formula.
OwnedFrm NewPredFrm(char kind, int32_t nr, OwnedTrmList args);
OwnedFrm NewLocPredFrm(int32_t nr, OwnedTrmList args, OwnedFrm value);
/// An incorrect term or type gives an incorrect formula.
OwnedFrm NewQualFrm(OwnedTrm term, OwnedTyp type);
/// The 'R' formula of the predicate of rqEqualsTo over t1, t2; an incorrect term gives an
/// incorrect formula.
OwnedFrm NewEqFrm(OwnedTrm t1, OwnedTrm t2);
/// The conjunction of a and b: verum dropped, conjunctions flattened, incorrect absorbing.
OwnedFrm ConjoinFrm(OwnedFrm a, OwnedFrm b);

/// The negation node's argument, taken out; the empty shell is freed. For callers that built a
/// negation of their own and want only its argument back.
OwnedFrm DetachNegArg(OwnedFrm negation);

}  // namespace checker::repr
