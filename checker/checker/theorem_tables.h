// The library theorems and definitional theorems that the article cites, keyed by (article
// number, theorem number), each table with its sentinel of key (0, 0). The tables own the
// sentences of their items.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// SntRefItem items (capacity 100, step 16); null before CreateTheoremTables.
extern std::unique_ptr<base::IntPairKeyCollection> gTheorems;
extern std::unique_ptr<base::IntPairKeyCollection> gDefTheorems;

/// New tables holding only their sentinels (the old ones disposed).
void CreateTheoremTables();
void DisposeTheoremTables();
/// Inserts an item with the sentence (taken over) into the table. A sentence of kind verum
/// stands for a theorem that may not be cited.
void InsertTheorem(base::IntPairKeyCollection& table,
                   int32_t articleNr,
                   int32_t nr,
                   repr::OwnedFrm sentence);

}  // namespace checker::checker
