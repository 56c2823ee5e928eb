// References and their premises; the reference tables of the references file.
#include "checker/repr/reference_obj.h"

#include "checker/base/errors.h"
#include "checker/base/qov_streams.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/premise_list.h"
#include "checker/repr/proposition_obj.h"

namespace checker::repr {

// Turns cited references into entries of the premise list. A local label contributes its
// proposition's sentence through CollectBlockPremise, while both library kinds share one lookup by
// article and item number. A failed library lookup does not stop the run but clears PremisesValid.
// The remaining functions compare two references and load a table of number triples from the
// shared input stream.
void TReference::CollectPremise() {
    base::Abstract();
}

void TReference::CollectBlockPremise() {
    base::Abstract();
}

void TPrivateReference::CollectPremise() {
    // The label table this operation would read is never filled: the premise is missing.
    PremisesValid = false;
}

void TPrivateReference::CollectBlockPremise() {
    const PropositionObj& p = Services().LabelledProp(labelNr);
    repr::CollectPremise(pos, *p.Sentence);
}

namespace {

void CollectLibraryPremise(const base::IntPairKeyCollection& table,
                           int32_t articleNr,
                           int32_t itemNr,
                           base::Position pos) {
    if (articleNr == 0) {
        PremisesValid = false;
        return;
    }
    // Looks for the article by itself first, so that a wholly absent article is told apart from a
    // missing item in a present one.
    if (table.FirstWithX(articleNr) == nullptr) {
        base::ReportError(pos, 190);
        PremisesValid = false;
        return;
    }
    const auto* item = static_cast<const SntRefItem*>(table.ObjectOf(articleNr, itemNr));
    if (item == nullptr || item->sentence == nullptr || item->sentence->kind == kFrmVerum) {
        base::ReportError(pos, 192);
        PremisesValid = false;
        return;
    }
    // The list stores the address of the sentence, so the sentence must stay alive until the
    // inference has been checked.
    repr::CollectPremise(pos, *item->sentence);
}

}  // namespace

void TTheoremReference::CollectPremise() {
    CollectLibraryPremise(Services().Theorems(), articleNr, theoremNr, pos);
}

void TDefinitionReference::CollectPremise() {
    CollectLibraryPremise(Services().DefTheorems(), articleNr, defNr, pos);
}

bool SameReference(const TReference& a, const TReference& b) {
    auto check = [](const TReference& r) {
        if (r.kind != 'l' && r.kind != 't' && r.kind != 'd')
            base::InternalError(8000);
    };
    // Both kinds are checked before they are compared, so an unknown kind ends the run even when
    // the two differ.
    check(a);
    check(b);
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case 'l':
            return static_cast<const TPrivateReference&>(a).labelNr ==
                   static_cast<const TPrivateReference&>(b).labelNr;
        case 't': {
            const auto& x = static_cast<const TTheoremReference&>(a);
            const auto& y = static_cast<const TTheoremReference&>(b);
            return x.articleNr == y.articleNr && x.theoremNr == y.theoremNr;
        }
        // Reached for 'd' alone, since check has refused other letters; the casts rely on that.
        default: {
            const auto& x = static_cast<const TDefinitionReference&>(a);
            const auto& y = static_cast<const TDefinitionReference&>(b);
            return x.articleNr == y.articleNr && x.defNr == y.defNr;
        }
    }
}

void ReadRefTriples(base::BinIntFunc& table) {
    table = base::BinIntFunc(100);
    // As the first entry for its key, this one wins: a later triple 0 0 5 leaves the value at 0.
    table.Assign(0, 0, 0);
    base::InFile.ReadSymbol();
    while (base::gSymbolKind != ';') {
        int32_t x = 0, y = 0, v = 0;
        base::InFile.ReadNumber(x);
        base::InFile.ReadNumber(y);
        base::InFile.ReadNumber(v);
        table.Insert(base::IntTriple{x, y, v});
        base::InFile.ReadSymbol();
    }
}

}  // namespace checker::repr
