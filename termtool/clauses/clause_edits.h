// Clause edits that keep a clause's counts, weight and set bookkeeping right (removing and
// flipping literals, superfluous and AC-resolved literals, killing descendants, canonising a
// set), and unit simplification with a set of unit clauses indexed by a discrimination tree.
#pragma once

#include <cstdint>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/clause_side_ref.h"

namespace termtool::clauses {

/// A unit clause that subsumed a clause of equal standard weight; its children survive
/// ClauseKillChildren.
inline constexpr uint32_t ClauseSubsumedEqualWeight = 0x200000;

/// Unit simplification modes.
inline constexpr int kNoUnitSimplify = 0;
inline constexpr int kTopUnitSimplify = 1;
inline constexpr int kFullUnitSimplify = 2;
/// Names of the modes: "NoSimplify", "TopSimplify", "FullSimplify".
extern const char* const UnitSimplifyNames[3];

/// Unlinks and frees the literal at `ref`; lowers its sign's count, the set's literal count
/// and the clause weight by the standard weights of its sides.
void ClauseRemoveLiteralRef(Clause* clause, Eqn** ref);
/// The same for the literal `eqn` of the clause.
void ClauseRemoveLiteral(Clause* clause, Eqn* eqn);
/// Inverts the literal's sign and moves one unit between the counts; the order stays.
void ClauseFlipLiteralSign(Clause* clause, Eqn* eqn);
/// Removes the false literals, then the duplicates (cell identity); returns how many. The
/// weight is left as it was.
long ClauseRemoveSuperfluousLiterals(Clause* clause);
/// The same for every member; returns the total.
long ClauseSetRemoveSuperfluousLiterals(ClauseSet* set);
/// Removes the superfluous literals and canonises every member, then sorts the set.
void ClauseSetCanonize(ClauseSet* set);
/// Removes the negative AC-trivial literals (documented as an AC-resolution step); returns how
/// many.
long ClauseRemoveACResolved(Clause* clause);
/// Detaches every child from its parents and deletes it from its set, unless it carries
/// ClauseSubsumedEqualWeight.
void ClauseKillChildren(Clause* clause);

/// Whether the unit clause can simplify the clause: its literal subsumes (EqnSubsumeP) some
/// literal of the opposite sign.
bool ClauseUnitSimplifyTest(const Clause* clause, const Clause* unit);

/// A unit of `units` (a set with a demodulator index) one of whose indexed sides matches `t1`
/// with its other side then matching `t2`, or none. The caller frees the reference.
ClauseSideRef* FindTopSimplifyingUnit(ClauseSet* units, TermCell* t1, TermCell* t2);
/// The same among the units whose literal has the sign `positive`.
ClauseSideRef* FindSignedTopSimplifyingUnit(ClauseSet* units,
                                            TermCell* t1,
                                            TermCell* t2,
                                            bool positive);
/// A unit that makes t1 = t2 an instance at the top (positive units only with
/// `positive_only`) or, among the positive units, at the single argument position where t1 and
/// t2 differ, descending.
ClauseSideRef* FindSimplifyingUnit(ClauseSet* units,
                                   TermCell* t1,
                                   TermCell* t2,
                                   bool positive_only);
/// Simplifies every literal with the unit set in `mode`: a literal of a unit's sign subsumes
/// the clause (false), one of the opposite sign is cut. True when the clause was not subsumed.
bool ClauseSimplifyWithUnitSet(Clause* clause, ClauseSet* units, int mode);

}  // namespace termtool::clauses
