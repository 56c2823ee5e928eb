/*
 * Turns the live classes into tables indexed by compact class number and frees them again.
 * ExportClasses relies on the renumbering having been done, because it takes the index from the
 * number of each class term. Collected terms and types change owner to the tables, while the
 * adjective collections stay with their classes and are only pointed to.
 */
#include "checker/checker/class_export.h"

#include <utility>

#include "checker/repr/factories.h"

namespace checker::checker {

namespace cr = ::checker::repr;

void ClassTermDeleter::operator()(cr::TrmObj* t) const noexcept {
    FreeClassTerm(t);
}

std::vector<std::unique_ptr<cr::TrmObj, ClassTermDeleter>> gClassTrms;
std::vector<ValRec> gClassValues;
std::vector<std::vector<cr::OwnedTyp>> gClassTypes;
std::vector<cr::MAttrCollection*> gClassAttrs;
ClassTermTable gFuncTable;
ClassTermTable gSchemeFuncTable;
ClassTermTable gPrivFuncTable;
ClassTermTable gAggrTable;
ClassTermTable gSelectorTable;
ClassTermTable gFraenkelTable;
std::map<int32_t, int32_t> gConstClasses;

namespace {

// The six tables of collected terms.
ClassTermTable* const kTables[] = {
    &gFuncTable, &gSchemeFuncTable, &gPrivFuncTable, &gAggrTable, &gSelectorTable, &gFraenkelTable};

}  // namespace

ClassTermTable* ClassTableOf(char kind) {
    switch (kind) {
        case 'F':
            return &gSchemeFuncTable;
        case 'G':
            return &gAggrTable;
        case 'H':
            return &gPrivFuncTable;
        case 'K':
            return &gFuncTable;
        case 'U':
            return &gSelectorTable;
        case cr::kTrmFraenkel:
            return &gFraenkelTable;
        default:
            return nullptr;
    }
}

void ExportClasses() {
    ReleaseExportedClasses();
    gBoundVarDepth = 0;
    const size_t n = static_cast<size_t>(gClassTermCount) + 1;
    for (ClassTermTable* t : kTables)
        t->resize(n);
    gClassValues.assign(n, ValRec{});
    gClassTypes.resize(n);
    gClassAttrs.assign(n, nullptr);
    for (int32_t k = 1; k <= gClassCount; ++k) {
        ClassRec& r = gClasses[static_cast<size_t>(k)];
        if (!r.alive)
            continue;
        // k runs over the old numbers and e is the compact one: if classes 2 and 5 are the live
        // ones, renumbered 1 and 2, the data of class 5 goes to entry 2.
        const auto e = static_cast<size_t>(cr::VarNrOf(*r.classTerm));
        for (cr::TrmObj* t : r.terms) {
            // The constant's number must be recorded before the term is deleted below, as no table
            // takes kind 'D'.
            if (t->kind == 'D')
                gConstClasses[cr::VarNrOf(*t)] = static_cast<int32_t>(e);
            if (ClassTermTable* table = ClassTableOf(t->kind))
                (*table)[e].push_back(cr::OwnedTrm(t));
            else
                delete t;
        }
        // The pointers now belong to a table or are freed, so the class must forget them.
        r.terms.clear();
        gClassValues[e] = r.value;
        gClassTypes[e] = std::move(r.types);
        r.types.clear();
        gClassAttrs[e] = r.adjectives.get();
    }
    // The static class terms are made once and reused.
    while (gClassTrms.size() < n)
        gClassTrms.emplace_back(cr::NewVarTrm('E', 0).release());
    // The pool never shrinks and its terms can carry the numbers of an earlier export, so number,
    // kind and link are set anew.
    for (size_t e = 1; e < n; ++e) {
        static_cast<cr::VarTrmObj&>(*gClassTrms[e]).nr = static_cast<int32_t>(e);
        gClassTrms[e]->kind = 'E';
        gClassTrms[e]->link = reinterpret_cast<void*>(static_cast<intptr_t>(e));
    }
}

void ReleaseExportedClasses() {
    for (ClassTermTable* t : kTables)
        t->clear();
    gClassTypes.clear();
    gClassValues.clear();
    gClassAttrs.clear();
    gConstClasses.clear();
}

}  // namespace checker::checker
