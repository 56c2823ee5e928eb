// Definitional theorems and the locus form of definientia.
#include "checker/analyzer/definitional_theorems.h"

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/errors.h"
#include "checker/repr/connectives.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/walks.h"

namespace checker::analyzer {

using namespace repr;

int32_t gDefTheoremCounter = 0;

namespace {

constexpr int kMeansTheoremKind = 2597;
constexpr int kEqualsTheoremKind = 2598;

/// The defined side of one case: (f iff V) for "means", (t = V) for "equals".
using CaseSide = OwnedFrm (*)(const base::MObject& defined, std::unique_ptr<base::MObject> value);

OwnedFrm MeansSide(const base::MObject& defined, std::unique_ptr<base::MObject> value) {
    return NewEquivFrm(CopyFrm(static_cast<const FrmObj&>(defined)),
                       OwnedFrm(static_cast<FrmObj*>(value.release())));
}

OwnedFrm EqualsSide(const base::MObject& defined, std::unique_ptr<base::MObject> value) {
    return NewEqFrm(CopyTrm(static_cast<const TrmObj&>(defined)),
                    OwnedTrm(static_cast<TrmObj*>(value.release())));
}

/// The conjunction over the cases of (Gi implies side(Vi)) and, with an otherwise part, of
/// ((not G1 and ... not Gn) implies side(O)); takes over the definiens' parts; in bound form.
OwnedFrm TheoremCore(DefObj& d, const base::MObject& defined, CaseSide side) {
    OwnedFrm result = NewVerumFrm();
    OwnedFrm none = NewVerumFrm();
    for (int32_t i = 0; i < d.cases.count; ++i) {
        auto& part = *static_cast<PartDefObj*>(d.cases.At(i));
        none = ConjoinFrm(std::move(none), NewNegFrm(CopyFrm(*part.guard)));
        result = ConjoinFrm(std::move(result),
                            NewImplFrm(std::move(part.guard), side(defined, std::move(part.part))));
    }
    if (d.otherwise != nullptr)
        result = ConjoinFrm(std::move(result),
                            NewImplFrm(std::move(none), side(defined, std::move(d.otherwise))));
    ToBoundForm(*result);
    return result;
}

/// A constant of the block that is a locus becomes that locus, "it" the last locus.
void ToLocusFormSlot(OwnedTrm& slot) {
    if (slot->kind == 'C') {
        const int32_t nr = VarNrOf(*slot);
        if (nr > gCounters.blockLevel && nr <= static_cast<int32_t>(gFixedVars.size())) {
            const int32_t locus = gFixedVars[static_cast<size_t>(nr - 1)].rec.LocusNr;
            if (locus > 0)
                slot = NewVarTrm('A', locus);
        }
    } else if (slot->kind == kTrmIt) {
        slot = NewVarTrm('A', gCounters.lociCount);
    }
}

}  // namespace

OwnedFrm MeansTheoremFormula(std::unique_ptr<DefObj>&& d, OwnedFrm f) {
    if (d == nullptr || d->kind == '?')
        return NewInCorFrm();
    base::InternalAssert(kMeansTheoremKind, d->kind == 'm');
    return TheoremCore(*d, *f, MeansSide);
}

OwnedFrm EqualsTheoremFormula(std::unique_ptr<DefObj>&& d, OwnedTrm t) {
    if (d == nullptr || d->kind == '?')
        return NewInCorFrm();
    base::InternalAssert(kEqualsTheoremKind, d->kind == 'e');
    return TheoremCore(*d, *t, EqualsSide);
}

void ToLocusForm(FrmObj& f) {
    WithinFrm(f, ToLocusFormSlot);
}

void ToLocusForm(OwnedTrm& t) {
    WithinTrm(t, ToLocusFormSlot);
}

}  // namespace checker::analyzer
