// Widening of types: a mode to its mother type, a structure to its prefixes and to the root
// mode, the test that one type is wider than another, and the selector and aggregate terms that
// widening to a structure gives.
#pragma once

#include <cstdint>
#include <vector>

#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// Internal error of a mode whose chain of mother types does not end.
inline constexpr int kEndlessMotherChain = 2059;

/// The rqAny mode without adjectives or arguments.
OwnedTyp NewAnyTyp();
/// Whether the type is the mode of rqAny.
bool IsAnyMode(const TypObj& t);

/// One step up: a structure gives the rqAny mode; the rqAny mode gives null; a mode gives the
/// type of its mode constructor instantiated with its arguments, whose upper adjectives are the
/// copies of those of t's that are stated for a structure or for another mode than t's base
/// mode. Internal error 2223 for other kinds, 2059 for a mode that is its own mother.
OwnedTyp MotherTyp(const TypObj& t);
/// A copy widened through mother types while it is a mode; null when a mode has no mother.
OwnedTyp WidenToStruct(const TypObj& t);
/// Widens t (consumed) to the mode or structure of the target: the result (possibly t itself)
/// or null when that is impossible. Internal error 2058 for a target of another kind, 2059 for
/// a mother chain that does not end.
OwnedTyp WidenTypTo(const TypObj& target, OwnedTyp t);
/// True when either is not a mode, when a is the rqAny mode, or when b's chain of mode
/// constructors reaches a's base mode while it does not go below it.
bool IsModeWider(const TypObj& a, const TypObj& b);
/// Whether widening the type through mother types reaches the mode of rqElement.
bool IsElementMode(const TypObj& t);
/// Whether a is wider than b (b consumed): b's upper adjectives include a's lower ones and b
/// widens to a's radix.
bool IsWiderTyp(const TypObj& a, OwnedTyp b);
/// The prefix types along which structure `from` widens to structure `to` (depth first over the
/// prefixes); false when there is no such path.
bool CollectWidenings(int32_t from, int32_t to, std::vector<const TypObj*>& path);
/// The selector term of selector `selNr` applied to the term (taken over) of structure type t:
/// 'U' with the arguments of t widened to the selector's structure, then the term; null when
/// no structure has the selector or t does not widen to it. Internal error 2554 unless t is a
/// structure type.
OwnedTrm SelectorTrmOf(int32_t selNr, OwnedTrm term, const TypObj& t);
/// The aggregate of structure `structNr` built from the arguments of t widened to it and the
/// selector terms of the term; an incorrect term when that is impossible.
OwnedTrm AggrTrmOfSelectors(int32_t structNr, const TrmObj& term, const TypObj& t);

}  // namespace checker::repr
