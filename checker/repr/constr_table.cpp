// The constructor tables and the redefinition lookups.
#include "checker/repr/constr_table.h"

#include "checker/base/errors.h"

namespace checker::repr {

// The lookups below all start here: Constr picks the collection by kind and the entry by number.
// The pointers they return stay owned by these collections, so a collection must exist before its
// kind is looked up and must outlive the results.
std::unique_ptr<base::MCollection> ConstrTable[kConstrKindCount];

ConstrObj* Constr(base::ConstructorsKind kind, int32_t nr) {
    return static_cast<ConstrObj*>(ConstrTable[kind]->At(nr));
}

// The cast is unchecked, so the kind must be one for which HasConstrTyp holds; a predicate or
// structure mode has no type field to read.
ConstrTypObj* ConstrTyp(base::ConstructorsKind kind, int32_t nr) {
    return static_cast<ConstrTypObj*>(Constr(kind, nr));
}

StructConstrObj* StructConstr(int32_t nr) {
    return static_cast<StructConstrObj*>(Constr(base::coStructMode, nr));
}

AggrConstrObj* AggrConstr(int32_t nr) {
    return static_cast<AggrConstrObj*>(Constr(base::coAggregate, nr));
}

int32_t RedefOriginalNr(base::ConstructorsKind kind, int32_t nr) {
    return Constr(kind, nr)->redefNr;
}

// Follows a single step: the redefNr of the constructor reached is not looked at again. If functor
// 12 has redefNr 5, the result is 5; functor 5 with redefNr 0 also gives 5.
int32_t OriginalConstrNr(base::ConstructorsKind kind, int32_t nr) {
    const int32_t r = RedefOriginalNr(kind, nr);
    return r != 0 ? r : nr;
}

int32_t OriginalFuncNr(int32_t nr) {
    return OriginalConstrNr(base::coFunctor, nr);
}

int32_t OriginalAttrNr(const AttrObj& a) {
    return OriginalConstrNr(base::coAttribute, a.nr);
}

int32_t ConstrNrOfTrm(const TrmObj& t) {
    switch (t.kind) {
        case 'K':
            return OriginalFuncNr(static_cast<const FuncTrmObj&>(t).nr);
        case 'F':
        case 'G':
        case 'U':
            return static_cast<const FuncTrmObj&>(t).nr;
        default:
            return 0;
    }
}

// Stops at the end of a short list: skipping 3 cells of a 2-cell list gives null. The result
// points into the same list and owns nothing.
TrmList SkipCells(TrmList list, int32_t n) {
    for (; n > 0 && list != nullptr; --n)
        list = list->next.get();
    return list;
}

namespace {

// If mode 7 has redefNr 3 and superfluous 1, the arguments (x, y) come out as nr 3 with (y); with
// redefNr 0 they come out as nr 7 with (x, y).
void Adjust(
    base::ConstructorsKind kind, int32_t ownNr, TrmList ownArgs, int32_t& nr, TrmList& args) {
    const ConstrObj* c = Constr(kind, ownNr);
    if (c->redefNr != 0) {
        nr = c->redefNr;
        args = SkipCells(ownArgs, c->superfluous);
    } else {
        nr = ownNr;
        args = ownArgs;
    }
}

}  // namespace

void AdjustFuncTrm(const FuncTrmObj& t, int32_t& nr, TrmList& args) {
    Adjust(base::coFunctor, t.nr, t.args.get(), nr, args);
}

void AdjustTyp(const TypObj& t, int32_t& nr, TrmList& args) {
    // The number of a 'G' type belongs to the structure modes, so passing it on to Adjust with
    // coMode would read an unrelated entry of the mode table.
    if (t.kind == 'G') {
        nr = t.nr;
        args = t.args.get();
        return;
    }
    if (t.kind != 'M')
        base::InternalError(2048);
    Adjust(base::coMode, t.nr, t.args.get(), nr, args);
}

void AdjustAttr(const AttrObj& a, int32_t& nr, TrmList& args) {
    Adjust(base::coAttribute, a.nr, a.args.get(), nr, args);
}

void AdjustPredFrm(const PredFrmObj& f, int32_t& nr, TrmList& args) {
    Adjust(base::coPredicate, f.nr, f.args.get(), nr, args);
}

// Takes the same class as AdjustPredFrm but reads the attribute table. The formula's kind is not
// checked, so the caller must choose between the two.
void AdjustAttrFrm(const PredFrmObj& f, int32_t& nr, TrmList& args) {
    Adjust(base::coAttribute, f.nr, f.args.get(), nr, args);
}

TrmList AdjustTrmOfKind(char kind, int32_t nr, TrmList args) {
    base::ConstructorsKind k;
    switch (kind) {
        case 'K':
            k = base::coFunctor;
            break;
        case 'M':
            k = base::coMode;
            break;
        case 'R':
            k = base::coPredicate;
            break;
        case 'V':
            k = base::coAttribute;
            break;
        default:
            base::InternalError(2224);
    }
    return SkipCells(args, Constr(k, nr)->superfluous);
}

// Arguments are ignored, so 0 does not mean equal terms: a functor and its redefinition compare
// equal, whatever they are applied to.
int CompareFuncTrmNr(const TrmObj& a, const TrmObj& b) {
    const bool ka = a.kind == 'K';
    const bool kb = b.kind == 'K';
    if (!ka || !kb)
        return ka == kb ? 0 : (ka ? 1 : -1);
    const int32_t x = OriginalFuncNr(static_cast<const FuncTrmObj&>(a).nr);
    const int32_t y = OriginalFuncNr(static_cast<const FuncTrmObj&>(b).nr);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t StructOfSelector(int32_t selNr) {
    const base::MCollection& structs = *ConstrTable[base::coStructMode];
    // Starts at 1 because entry 0 is the dummy. When several structure modes contain the selector,
    // the lowest number wins.
    for (int32_t i = 1; i < structs.count; ++i) {
        const auto* s = static_cast<const StructConstrObj*>(structs.items[i]);
        if (s->fields && s->fields->HasElem(selNr))
            return i;
    }
    base::ErrorAtCurPos(135);
    return 0;
}

}  // namespace checker::repr
