// Subsumption and simplify-reflect: clause against clause (cheap filters, then an injective
// backtracking search over the literals), unit subsumption through one differing subterm
// position, searches of clause sets with and without their feature vector index, variants, and
// the removal of literals that unit clauses refute. Both clauses' literals are expected in the
// order of EqnSubsumeInverseCompareRef (the feature vector index sorts the clauses it holds).
#pragma once

#include <cstdint>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/freq_vector.h"

namespace termtool::lib {
struct PStack;
}

namespace termtool::clauses {

/// Unit subsumption tests made.
extern long UnitClauseClauseSubsumptionCalls;
/// Non-unit subsumption tests that passed the unit check.
extern long ClauseClauseSubsumptionCalls;
/// Full backtracking searches started.
extern long ClauseClauseSubsumptionCallsRec;
/// Non-zero: positive literals are tested against unit sets by decomposition.
extern int StrongUnitForwardSubsumption;

/// Whether `a` subsumes `b` (a one-literal `a` is reported as subsumer when it does).
bool clause_subsumes_clause(Clause* a, Clause* b);
/// clause_subsumes_clause; `a` gets ClauseInitial whenever `b` is in the set of support.
bool ClauseSubsumesClause(Clause* a, Clause* b);
/// Whether the literal of the unit clause subsumes `b` (counted; `unit` reported when true).
bool UnitClauseSubsumesClause(Clause* unit, Clause* b);
/// Whether the literal subsumes `b`, at the top or through one differing argument position.
bool LiteralSubsumesClause(Eqn* lit, Clause* b);

/// The first member found that subsumes `clause` (reported), or none; through the feature
/// vector index when the set has one.
Clause* ClauseSetSubsumesClause(ClauseSet* set, Clause* clause);
/// The same for a packed clause (the index only when the clause carries a vector).
Clause* ClauseSetSubsumesFVPackedClause(ClauseSet* set, FreqVector* packed);
/// The first clause from `start` to the end that `clause` subsumes, or none (not reported).
Clause* ClauseSetFindSubsumedClause(ClauseSet* set, Clause* start, Clause* clause);
/// The first clause from `start` to the end that the unit's literal subsumes, or none.
Clause* ClauseSetFindUnitSubsumedClause(ClauseSet* set, Clause* start, Clause* unit);
/// Pushes every member that the packed clause subsumes onto `stack`; returns how many.
long ClauseSetFindFVSubsumedClauses(ClauseSet* set,
                                    FreqVector* packed,
                                    termtool::lib::PStack* stack);
/// The same for a clause.
long ClauseSetFindSubsumedClauses(ClauseSet* set, Clause* clause, termtool::lib::PStack* stack);
/// A member that is a variant of the packed clause (each subsumes the other), or none; the set
/// must have a feature vector index.
Clause* ClauseSetFindFVVariantClause(ClauseSet* set, FreqVector* packed);
/// The same for a clause, through the index when the set has one.
Clause* ClauseSetFindVariantClause(ClauseSet* set, Clause* clause);

/// The first unit of `units` found that subsumes `clause` (reported), or none.
Clause* UnitClauseSetSubsumesClause(ClauseSet* units, Clause* clause);
/// Removes every negative literal that a positive unit refutes; true when none is left.
bool ClausePositiveSimplifyReflect(ClauseSet* units, Clause* clause);
/// Removes every positive literal that a negative unit refutes; true when none is left.
bool ClauseNegativeSimplifyReflect(ClauseSet* units, Clause* clause);

}  // namespace termtool::clauses
