// Literal lists: the literals of a clause chained through Eqn::next. A list owns its literal
// cells (not their terms). Operations that take a reference to a link (the address of a `next`
// field or of the list head) may unlink literals there.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/eqn.h"

namespace termtool::lib {
struct PStack;
struct PTreeCell;
}  // namespace termtool::lib

namespace termtool::clauses {

/// Frees every literal of the list.
void EqnListFree(Eqn* list);
/// Number of literals.
long EqnListLength(const Eqn* list);
/// Links `list2` after the last literal of the list at `ref` and returns the joined head.
Eqn* EqnListAppend(Eqn** ref, Eqn* list2);
/// Flips EqnPositive on every literal; returns the list.
Eqn* EqnListNegateEqns(Eqn* list);
/// Unlinks the literal at `ref`, clears its link and returns it.
Eqn* EqnListExtractElement(Eqn** ref);
/// Inserts `eqn` at `ref`.
void EqnListInsertElement(Eqn** ref, Eqn* eqn);
/// Sets / clears `props` on every literal; both return the list length.
long EqnListSetProp(Eqn* list, uint32_t props);
long EqnListDelProp(Eqn* list, uint32_t props);

/// Reads a list of clause literals separated by any token kind of `separators`; an empty list
/// (none) when no literal can start at the current token.
Eqn* EqnListParse(Scanner* in, TermBank* bank, uint64_t separators);

/// Every literal with EqnPrint, `separator` between two literals.
void EqnListPrint(FILE* out, const Eqn* list, const char* separator, bool negated, bool fullterms);
/// Every literal with EqnTSTPPrint, `separator` between two literals.
void EqnListTSTPPrint(FILE* out, const Eqn* list, const char* separator, bool fullterms);

/// Links the `n` literals of `array` in array order; returns the first (none for n = 0).
Eqn* EqnListFromArray(Eqn** array, long n);
/// A new stack holding the literals in list order.
termtool::lib::PStack* EqnListToStack(Eqn* list);
/// Unlinks every literal that has all of `props` (with `negate`: that lacks one of them) and
/// returns them as a list in reverse order of their positions.
Eqn* EqnListExtractByProps(Eqn** ref, uint32_t props, bool negate);
/// Unlinks and frees the literal at `ref`.
void EqnListDeleteElement(Eqn** ref);
/// New literals over the same cells (EqnAlloc: the sign copied, the rest recomputed).
Eqn* EqnListFlatCopy(const Eqn* list);
/// EqnCopy of every literal into `bank`, in order.
Eqn* EqnListCopy(const Eqn* list, TermBank* bank);
/// The same without the literal `except`.
Eqn* EqnListCopyExcept(const Eqn* list, const Eqn* except, TermBank* bank);
/// EqnCopyRepl of every literal.
Eqn* EqnListCopyRepl(const Eqn* list, TermBank* bank, TermCell* old, TermCell* repl);
/// Inverts `props` on every literal; returns the list length.
long EqnListFlipProp(Eqn* list, uint32_t props);
/// Number of literals that have all of `props`.
long EqnListQueryPropNumber(const Eqn* list, uint32_t props);

/// The first negative literal whose sides are both variables, or none.
Eqn* EqnListFindNegPureVarLit(Eqn* list);
/// The first literal that is true on its own, or none.
Eqn* EqnListFindTrue(Eqn* list);
/// Some literal is true, or two literals of opposite sign are equal (cell identity).
bool EqnListIsTrivial(Eqn* list);
/// Some positive literal is AC-trivial.
bool EqnListIsACTrivial(const Eqn* list);
/// Both sides of every literal are ground (true for the empty list).
bool EqnListIsGround(const Eqn* list);
/// Some literal is equational.
bool EqnListIsEquational(const Eqn* list);
/// Every literal is equational (true for the empty list).
bool EqnListIsPureEquational(const Eqn* list);

/// Unlinks and frees every false literal; returns how many.
long EqnListRemoveResolved(Eqn** ref);
/// Unlinks and frees every negative AC-trivial literal; returns how many.
long EqnListRemoveACResolved(Eqn** ref);
/// For each literal, unlinks and frees every later literal of its sign equal to it under
/// `eq`; returns how many.
long EqnListRemoveDuplicates(Eqn* list, TermEqualFun eq);

/// EqnOrient on every literal; returns how many had their sides exchanged.
long EqnListOrient(OCB* ocb, Eqn* list);
/// Marks the maximal and strictly maximal literals; returns the number of maximal ones.
long EqnListMaximalLiterals(OCB* ocb, Eqn* list);
/// False exactly when some other maximal literal is greater than `eqn`.
bool EqnListEqnIsMaximal(OCB* ocb, Eqn* list, const Eqn* eqn);
/// False exactly when some other maximal literal is greater than or equal to `eqn`.
bool EqnListEqnIsStrictlyMaximal(OCB* ocb, Eqn* list, const Eqn* eqn);
/// TermRestricted on the left side of the positive maximal oriented literals, removed from the
/// left side of the literals that are not positive and maximal.
void EqnListMarkRestrictedTerms(Eqn* list);
/// TBRefDelProp of `props` on both sides of every literal.
void EqnListDeleteTermProperties(Eqn* list, termtool::lib::TermProperties props);

/// Walks over both sides of every literal, in list order, left side first.
void EqnListGCMarkTerms(const Eqn* list);
/// SubstNormEqn of every literal but `except`; the fresh counter of `vars` on entry.
long NormSubstEqnListExcept(Eqn* list, const Eqn* except, Subst* subst, VarBank* vars);
/// The largest depth of a side; 0 for the empty list.
long EqnListDepth(const Eqn* list);
void EqnListAddSymbolDistribution(const Eqn* list, long* counts);
void EqnListComputeFunctionRanks(const Eqn* list, long* ranks, long* count);
/// Stores every variable in `set`; returns how many were new.
long EqnListCollectVariables(const Eqn* list, termtool::lib::PTreeCell*& set);
void EqnListTermSetProp(const Eqn* list, termtool::lib::TermProperties props);
/// TBTermDelPropCount on every side; the sum of the counts.
long EqnListTBTermDelPropCount(const Eqn* list, termtool::lib::TermProperties props);
/// TermDelProp on every side; returns 0.
long EqnListTermDelProp(const Eqn* list, termtool::lib::TermProperties props);

}  // namespace termtool::clauses
