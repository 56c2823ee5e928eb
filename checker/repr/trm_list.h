// Helpers over term lists: length, last cell, positions, pairs and exchanged copies.
#pragma once

#include <cstdint>

#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// The last cell, null for the empty list.
TrmElem* LastTrmElem(TrmList list);
/// The term of the last cell; internal error 2513 for the empty list.
TrmObj* LastTrm(TrmList list);
int32_t TrmListLength(TrmList list);
/// The n-th term (from 1) without copying; null when the list is shorter.
TrmObj* TrmAt(TrmList list, int32_t n);
/// A copy of the n-th term; internal error 3122 when the list is shorter.
void NthTrm(int32_t n, OwnedTrm& term, TrmList list);
/// Copies of the terms at positions i and j.
void GetTrmPair(int32_t i, int32_t j, OwnedTrm& a, OwnedTrm& b, TrmList list);
/// The first two arguments of an 'R' formula after dropping superfluous arguments (the terms
/// themselves); internal errors 2581 and 2582 when the first or the second is missing.
void GetTwoArgs(const FrmObj& f, TrmObj*& a, TrmObj*& b);
/// A copy with the terms at i and j exchanged; internal error 2345 unless the list has at
/// least two terms.
OwnedTrmList SwapTrmListArgs(int32_t i, int32_t j, TrmList list);
/// A copy with the terms at i and j (either order) exchanged; internal error 2578 when the
/// second position is beyond the list.
OwnedTrmList SwapTwoTrms(TrmList list, int32_t i, int32_t j);
/// Replaces each qua term of the list by a copy of its term.
void ExpandQuaTrms(TrmList list);

}  // namespace checker::repr
