#include "checker/checker/class_equality.h"

#include "checker/base/errors.h"
#include "checker/repr/constr_table.h"

namespace checker::checker {

namespace cr = ::checker::repr;

bool EqualTermsByClass(const cr::TrmObj& a, const cr::TrmObj& b) {
    if (ClassNrOf(a) != 0)
        return ClassNrOf(b) == ClassNrOf(a);
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case cr::kTrmInCor:
            return true;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'N':
            return cr::VarNrOf(a) == cr::VarNrOf(b);
        case 'F':
        case 'G':
        case 'H':
        case 'U': {
            const auto& fa = static_cast<const cr::FuncTrmObj&>(a);
            const auto& fb = static_cast<const cr::FuncTrmObj&>(b);
            return fa.nr == fb.nr && EqualTermListByClass(fa.args.get(), fb.args.get());
        }
        case 'K': {
            int32_t na = 0;
            int32_t nb = 0;
            cr::TrmList la = nullptr;
            cr::TrmList lb = nullptr;
            cr::AdjustFuncTrm(static_cast<const cr::FuncTrmObj&>(a), na, la);
            cr::AdjustFuncTrm(static_cast<const cr::FuncTrmObj&>(b), nb, lb);
            return na == nb && EqualTermListByClass(la, lb);
        }
        default:
            base::InternalError(2022);
    }
}

bool EqualTermListByClass(cr::TrmList a, cr::TrmList b) {
    while (a != nullptr && b != nullptr) {
        if (!EqualTermsByClass(*a->term, *b->term))
            return false;
        a = a->next.get();
        b = b->next.get();
    }
    return a == nullptr && b == nullptr;
}

bool EqualTermListButLast(cr::TrmList a, cr::TrmList b) {
    while (a != nullptr && b != nullptr && a->next != nullptr && b->next != nullptr) {
        if (!EqualTermsByClass(*a->term, *b->term))
            return false;
        a = a->next.get();
        b = b->next.get();
    }
    const bool aLast = a == nullptr || a->next == nullptr;
    const bool bLast = b == nullptr || b->next == nullptr;
    return aLast && bLast;
}

bool EqualAttrsByClass(const cr::AttrObj& b, const cr::AttrObj& a) {
    int32_t na = 0;
    int32_t nb = 0;
    cr::TrmList la = nullptr;
    cr::TrmList lb = nullptr;
    cr::AdjustAttr(a, na, la);
    cr::AdjustAttr(b, nb, lb);
    return na == nb && a.value == b.value && EqualTermListByClass(la, lb);
}

}  // namespace checker::checker
