// Construction and destruction of the value objects; the copies and walks of formulas live in
// copy.cpp and walks.cpp, the adjective collection in attr_collection.cpp.
#include "checker/repr/corr_obj.h"

#include <utility>

#include "checker/base/errors.h"

namespace checker::repr {

// Carries out the ownership rules of the value trees. Constructors move their parts into owning
// handles, and the destructors free a tree by letting those handles go. The handles for terms,
// term lists and adjectives end in the disposers below, which spare terms of kind 'E', the shared
// incorrect list and shared adjectives. Types and formulas are deleted directly, but the terms
// inside them still pass through the disposers.
int32_t BoundLevel = 0;
// Uses the default deleter, not TrmListDisposer, so that the reset in DoneCorrel really frees the
// cell.
std::unique_ptr<TrmElem> InCorrTrmList;

void TrmDisposer::operator()(TrmObj* t) const noexcept {
    DisposeTrm(t);
}

void TrmListDisposer::operator()(TrmElem* list) const noexcept {
    DisposeTrmList(list);
}

void AttrDisposer::operator()(AttrObj* a) const noexcept {
    // The flag is read when the handle lets go, so an adjective marked shared after the handle
    // took it is spared too.
    if (a != nullptr && !a->shared)
        delete a;
}

// Only the top node is tested here; each subterm comes back through its own handle, so an 'E' term
// deep inside a freed term also survives.
void DisposeTrm(TrmObj* t) {
    if (t != nullptr && t->kind != 'E')
        delete t;
}

void DisposeTrmList(TrmList list) {
    if (IsInCorrList(list))
        return;
    // Cell by cell, so that a long list does not recurse through its cells' destructors.
    while (list != nullptr) {
        // The rest must be detached before the delete, or the cell's destructor would free it and
        // next would dangle. The cell's term goes with the cell.
        TrmElem* next = list->next.release();
        delete list;
        list = next;
    }
}

void DisposeListCells(OwnedTrmList list) {
    // Returning before the loop keeps the shared cell's term in place; the loop would strip it.
    if (IsInCorrList(list.get())) {
        (void)list.release();
        return;
    }
    // The terms are let go first; the cells are then freed when list leaves scope, by
    // DisposeTrmList, which finds null terms.
    for (TrmElem* e = list.get(); e != nullptr; e = e->next.get())
        (void)e->term.release();
}

void DisposeTrmCollection(std::unique_ptr<base::MCollection> collection) {
    if (!collection)
        return;
    for (int32_t i = 0; i < collection->count; ++i)
        DisposeTrm(static_cast<TrmObj*>(collection->items[i]));
    // Emptied before the collection is destroyed, because its items are already disposed of or,
    // for kind 'E', must stay alive.
    collection->DeleteAll();
}

VarTrmObj::~VarTrmObj() {
    // IsVarKind accepts 'E', hence the separate test: 'A' passes at once, '?' passes the inner
    // test, 'E' and 'K' end in error 2062.
    if (!IsVarKind(kind) || kind == 'E') {
        if (kind != kTrmInCor && kind != kTrmIt)
            base::InternalError(2062);
    }
}

FuncTrmObj::FuncTrmObj(char aKind, int32_t aNr, OwnedTrmList aArgs, int32_t aPid)
    : TrmObj(aKind, aPid), nr(aNr), args(std::move(aArgs)) {}

FuncTrmObj::~FuncTrmObj() = default;

LocFuncTrmObj::LocFuncTrmObj(int32_t aNr, OwnedTrmList aArgs, OwnedTrm aValue, int32_t aPid)
    : FuncTrmObj('H', aNr, std::move(aArgs), aPid), value(std::move(aValue)) {}

LocFuncTrmObj::~LocFuncTrmObj() = default;

FraenkelTrmObj::FraenkelTrmObj(int32_t aPid) : TrmObj(kTrmFraenkel, aPid) {}

// Defined here because OwnedFrm and OwnedTyp need complete classes to delete, and the header
// declares this class before FrmObj and TypObj.
FraenkelTrmObj::~FraenkelTrmObj() = default;

TypObj* FraenkelTrmObj::TypAt(int32_t i) const {
    return static_cast<TypObj*>(types.At(i));
}

QuaTrmObj::QuaTrmObj(OwnedTrm aTerm, OwnedTyp aType, int32_t aPid)
    : TrmObj(kTrmQua, aPid), term(std::move(aTerm)), type(std::move(aType)) {}

QuaTrmObj::~QuaTrmObj() = default;

TypObj::TypObj(char aKind,
               OwnedAttrColl aLower,
               OwnedAttrColl aUpper,
               int32_t aNr,
               OwnedTrmList aArgs,
               int32_t aPid)
    : CorrObj(aPid),
      kind(aKind),
      lower(std::move(aLower)),
      upper(std::move(aUpper)),
      nr(aNr),
      args(std::move(aArgs)) {}

TypObj::~TypObj() = default;

FrmObj::~FrmObj() = default;

OwnedFrm FrmObj::CopyFrm() const {
    // There is no return value, so this relies on Abstract not returning. A subclass without an
    // override compiles and fails only when copied.
    base::Abstract();
}

void FrmObj::WithinFrm() {
    base::Abstract();
}

PredFrmObj::PredFrmObj(char aKind, int32_t aNr, OwnedTrmList aArgs, int32_t aPid)
    : FrmObj(aKind, aPid), nr(aNr), args(std::move(aArgs)) {}

PredFrmObj::~PredFrmObj() = default;

LocPredFrmObj::LocPredFrmObj(int32_t aNr, OwnedTrmList aArgs, OwnedFrm aValue, int32_t aPid)
    : PredFrmObj('S', aNr, std::move(aArgs), aPid), value(std::move(aValue)) {}

LocPredFrmObj::~LocPredFrmObj() = default;

QualFrmObj::QualFrmObj(OwnedTrm aTerm, OwnedTyp aType, int32_t aPid)
    : FrmObj(kFrmQual, aPid), term(std::move(aTerm)), type(std::move(aType)) {}

QualFrmObj::~QualFrmObj() = default;

NegFrmObj::NegFrmObj(OwnedFrm aArg, int32_t aPid) : FrmObj(kFrmNeg, aPid), arg(std::move(aArg)) {}

NegFrmObj::~NegFrmObj() = default;

BinFrmObj::BinFrmObj(char aKind, OwnedFrm aLeft, OwnedFrm aRight, int32_t aPid)
    : FrmObj(aKind, aPid), left(std::move(aLeft)), right(std::move(aRight)) {}

BinFrmObj::~BinFrmObj() = default;

ConjFrmObj::ConjFrmObj(base::MCollection&& list, int32_t aPid)
    : FrmObj(kFrmConj, aPid), conjuncts(std::move(list)) {}

ConjFrmObj::~ConjFrmObj() = default;

UnivFrmObj::UnivFrmObj(char aKind, OwnedTyp aType, OwnedFrm aScope, int32_t aPid)
    : FrmObj(aKind, aPid), type(std::move(aType)), scope(std::move(aScope)) {}

// The first argument's type picks the constructor: a char is the kind and leaves vid 0, an int32_t
// is the identifier and fixes the kind.
UnivFrmObj::UnivFrmObj(int32_t aVid, OwnedTyp aType, OwnedFrm aScope, int32_t aPid)
    : FrmObj(kFrmUniv, aPid), vid(aVid), type(std::move(aType)), scope(std::move(aScope)) {}

UnivFrmObj::~UnivFrmObj() = default;

AttrObj::AttrObj(uint8_t aValue, int32_t aNr, OwnedTrmList aArgs, int32_t aPid)
    : CorrObj(aPid), nr(aNr), value(aValue), args(std::move(aArgs)) {}

AttrObj::~AttrObj() = default;

ArityObj::ArityObj() : argTypes(5, 0) {}

ArityObj::ArityObj(int32_t aTag, base::MCollection&& aArgTypes)
    : tag(aTag), argTypes(std::move(aArgTypes)) {}

ArityObj::~ArityObj() = default;

FuncDefObj::FuncDefObj(int32_t aTag, base::MCollection&& aArgTypes, OwnedTrm aValue, OwnedTyp aType)
    : ArityObj(aTag, std::move(aArgTypes)), value(std::move(aValue)), type(std::move(aType)) {}

FuncDefObj::~FuncDefObj() = default;

LocPredDefObj::LocPredDefObj(int32_t aTag, base::MCollection&& aArgTypes, OwnedFrm aValue)
    : ArityObj(aTag, std::move(aArgTypes)), value(std::move(aValue)) {}

LocPredDefObj::~LocPredDefObj() = default;

ConstDefObj::ConstDefObj(OwnedTrm aTerm, OwnedTyp aTyp)
    : Term(std::move(aTerm)), Typ(std::move(aTyp)) {}

ConstDefObj::~ConstDefObj() = default;

}  // namespace checker::repr
