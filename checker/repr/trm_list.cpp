// Term-list helpers.
#include "checker/repr/trm_list.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"

namespace checker::repr {

TrmElem* LastTrmElem(TrmList list) {
    if (list == nullptr)
        return nullptr;
    while (list->next)
        list = list->next.get();
    return list;
}

TrmObj* LastTrm(TrmList list) {
    TrmElem* last = LastTrmElem(list);
    if (last == nullptr)
        base::InternalError(2513);
    return last->term.get();
}

int32_t TrmListLength(TrmList list) {
    int32_t n = 0;
    for (; list != nullptr; list = list->next.get())
        ++n;
    return n;
}

TrmObj* TrmAt(TrmList list, int32_t n) {
    // Positions count from 1, so zero and negative numbers give null here before any cell is
    // skipped.
    if (n < 1)
        return nullptr;
    TrmList cell = SkipCells(list, n - 1);
    return cell ? cell->term.get() : nullptr;
}

void NthTrm(int32_t n, OwnedTrm& term, TrmList list) {
    TrmObj* t = TrmAt(list, n);
    if (t == nullptr)
        base::InternalError(3122);
    // The list keeps its own term; the caller's owner gets a separate copy and releases whatever
    // it held before.
    term = CopyTrm(*t);
}

void GetTrmPair(int32_t i, int32_t j, OwnedTrm& a, OwnedTrm& b, TrmList list) {
    NthTrm(i, a, list);
    NthTrm(j, b, list);
}

void GetTwoArgs(const FrmObj& f, TrmObj*& a, TrmObj*& b) {
    int32_t nr = 0;
    TrmList args = nullptr;
    // The cast is unchecked, so f must really be a predicate formula.
    AdjustPredFrm(static_cast<const PredFrmObj&>(f), nr, args);
    if (args == nullptr)
        base::InternalError(2581);
    if (args->next == nullptr)
        base::InternalError(2582);
    a = args->term.get();
    b = args->next->term.get();
}

namespace {

OwnedTrmList SwappedCopy(TrmList list, int32_t i, int32_t j) {
    OwnedTrmList copy = CopyTrmList(list);
    TrmElem* x = SkipCells(copy.get(), i - 1);
    TrmElem* y = SkipCells(copy.get(), j - 1);
    // The owners of the two terms change places while the cells stay linked as they were: (p, q,
    // r) with 1 and 3 gives (r, q, p), and equal positions give a plain copy.
    std::swap(x->term, y->term);
    return copy;
}

}  // namespace

OwnedTrmList SwapTrmListArgs(int32_t i, int32_t j, TrmList list) {
    const int32_t n = TrmListLength(list);
    // The range is checked first because SwappedCopy dereferences both cells without a test.
    if (n < 2 || i < 1 || j < 1 || i > n || j > n)
        base::InternalError(2345);
    return SwappedCopy(list, i, j);
}

OwnedTrmList SwapTwoTrms(TrmList list, int32_t i, int32_t j) {
    const int32_t n = TrmListLength(list);
    // Unlike SwapTrmListArgs, this accepts a list of one term, with i and j both 1.
    if (i < 1 || j < 1 || i > n || j > n)
        base::InternalError(2578);
    return SwappedCopy(list, i, j);
}

void ExpandQuaTrms(TrmList list) {
    if (IsInCorrList(list))
        return;
    for (; list != nullptr; list = list->next.get()) {
        if (list->term->kind == kTrmQua)
            list->term = CopyTrm(*static_cast<QuaTrmObj&>(*list->term).term);
    }
}

}  // namespace checker::repr
