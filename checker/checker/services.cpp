// The services of the Checker pass's tables for the representation.
#include "checker/checker/services.h"

#include "checker/checker/checker_setup.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/theorem_tables.h"
#include "checker/repr/checker_services.h"

namespace checker::checker {

namespace {

/// The functor's entry list of the table, null without a table or an entry.
const base::MList* ListOf(const repr::MLexemAndListList* table, int32_t functorNr) {
    // The table pointer is null while that table does not exist; the caller then gets the same
    // null as for a functor without an entry.
    if (table == nullptr)
        return nullptr;
    repr::MLexemAndList* entry = table->ListOf('K', functorNr);
    // The list returned lies inside the table's entry, so it is borrowed and must not outlive that
    // entry.
    return entry != nullptr ? &entry->list : nullptr;
}

// Holds no state: each call goes to the pass's current global tables, so a table replaced after
// installation is seen without installing again. The tables that are dereferenced directly must
// exist before their service is called.
class CheckerTables : public repr::CheckerServices {
public:
    repr::ConstDefObj& InferredConst(int32_t nr) override { return InferredConstAt(nr); }

    int32_t SearchInferredConst(const repr::TrmObj& t) override {
        // The qualification is needed: inside the class the member hides the free function of the
        // same name, and an unqualified call would find the member.
        return checker::SearchInferredConst(t);
    }
    int32_t InferredConstCount() override { return checker::InferredConstCount(); }
    int32_t InsertInferredConst(std::unique_ptr<repr::ConstDefObj> entry) override {
        return checker::InsertInferredConst(std::move(entry));
    }
    const base::MList* EqualsExpansions(int32_t functorNr) override {
        return ListOf(gEqualsExpansions.get(), functorNr);
    }
    const base::MList* FuncIdentifications(int32_t functorNr) override {
        return ListOf(gFuncIdentifications.get(), functorNr);
    }
    repr::FixedVarRec& FixedVar(int32_t nr) override { return gFixedVars->At(nr); }

    repr::PropositionObj& LabelledProp(int32_t label) override {
        return gPropList->LabelledProp(label);
    }

    base::IntPairKeyCollection& Theorems() override { return *gTheorems; }

    base::IntPairKeyCollection& DefTheorems() override { return *gDefTheorems; }
};

// Static storage keeps the installed pointer valid for as long as the representation holds it.
CheckerTables tables;

}  // namespace

void InstallCheckerTables() {
    repr::InstallCheckerServices(&tables);
}

void UninstallCheckerTables() {
    repr::InstallCheckerServices(nullptr);
}

}  // namespace checker::checker
