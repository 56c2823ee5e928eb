// The library theorem tables.
#include "checker/checker/theorem_tables.h"

#include <utility>

#include "checker/repr/reference_obj.h"

namespace checker::checker {

// Keeps two lookup tables and, beside them, one list that owns the formulas. CreateTheoremTables
// must run before InsertTheorem, which needs that list.
std::unique_ptr<base::IntPairKeyCollection> gTheorems;
std::unique_ptr<base::IntPairKeyCollection> gDefTheorems;

namespace {

// The sentences of the items of both tables; an item only points to its sentence.
std::unique_ptr<base::MCollection> theoremSentences;

std::unique_ptr<base::IntPairKeyCollection> NewTable() {
    auto table = std::make_unique<base::IntPairKeyCollection>(100, 16);
    // The sentinel has no sentence, so its pointer is null.
    repr::AppendOwned(*table, std::make_unique<repr::SntRefItem>(0, 0, nullptr));
    return table;
}

}  // namespace

void CreateTheoremTables() {
    DisposeTheoremTables();
    theoremSentences = std::make_unique<base::MCollection>(0, 16);
    gTheorems = NewTable();
    gDefTheorems = NewTable();
}

void DisposeTheoremTables() {
    gTheorems.reset();
    gDefTheorems.reset();
    // The sentences go last, because the items dropped above point to them.
    theoremSentences.reset();
}

void InsertTheorem(base::IntPairKeyCollection& table,
                   int32_t articleNr,
                   int32_t nr,
                   repr::OwnedFrm sentence) {
    // The pointer is taken before the move. The sentence stays in the list until disposal, even if
    // the table frees the item.
    repr::FrmObj* s = sentence.get();
    repr::AppendOwned(*theoremSentences, std::move(sentence));
    table.InsertOrFree(std::make_unique<repr::SntRefItem>(articleNr, nr, s));
}

}  // namespace checker::checker
