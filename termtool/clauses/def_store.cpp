// Creation and release of the definition store.
#include "termtool/clauses/def_store.h"

#include "termtool/lib/memory.h"
#include "termtool/lib/num_tree.h"

namespace termtool::clauses {

using namespace termtool::lib;

DefStore* DefStoreAlloc(TermBank* bank) {
    auto* store = SizeClassNew<DefStore>();
    store->terms = bank;
    store->def_clauses = ClauseSetAlloc();
    store->def_assocs = nullptr;
    return store;
}

void DefStoreFree(DefStore* store) {
    ClauseSetFree(store->def_clauses);
    NumTreeFree(store->def_assocs);
    SizeClassDelete(store);
}

}  // namespace termtool::clauses
