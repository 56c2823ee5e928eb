// Lexem lists.
#include "checker/repr/lexem_list.h"

#include <utility>

#include "checker/base/compare.h"

namespace checker::repr {

namespace {

// Keeps lexem items sorted by kind and then number, and builds on that a map from a lexem to a
// list of objects. Lookups go through IndexOfLexem, which searches by the same order that the
// constructor hands to the sorted list. AddToList finds or creates the entry first and then
// appends to it.
int CompareLexems(base::MObject* a, base::MObject* b) {
    const auto* x = static_cast<const LexemObj*>(a);
    const auto* y = static_cast<const LexemObj*>(b);
    if (x->kind != y->kind)
        return x->kind < y->kind ? -1 : 1;
    if (x->nr != y->nr)
        return x->nr < y->nr ? -1 : 1;
    return 0;
}

}  // namespace

MSortedLexemList::MSortedLexemList(int32_t aLimit) : base::MSortedList(aLimit, CompareLexems) {}

int32_t MSortedLexemList::IndexOfLexem(const LexemObj& lexem) const {
    if (compare == nullptr)
        ListError(base::kListSortedRefused);
    int32_t pos = 0;
    if (!Search(const_cast<LexemObj*>(&lexem), pos))
        return -1;
    // Search yields a position in the sorted order; index turns it into a position in items, which
    // ObjectOfLexem needs.
    return index[pos];
}

LexemObj* MSortedLexemList::ObjectOfLexem(const LexemObj& lexem) const {
    int32_t i = IndexOfLexem(lexem);
    return i < 0 ? nullptr : static_cast<LexemObj*>(items[i]);
}

void MLexemAndListList::AddToList(const LexemObj& lexem, std::unique_ptr<base::MObject> item) {
    auto* entry = static_cast<MLexemAndList*>(ObjectOfLexem(lexem));
    if (entry == nullptr) {
        auto fresh = std::make_unique<MLexemAndList>(lexem.kind, lexem.nr);
        // The plain pointer is taken before Insert receives the ownership, so the new entry can
        // still be reached below.
        entry = fresh.get();
        Insert(std::move(fresh));
    }
    entry->list.Insert(std::move(item));
}

void MLexemAndListList::InsertObject(int32_t kind,
                                     int32_t nr,
                                     std::unique_ptr<base::MObject> item) {
    AddToList(LexemObj(kind, nr), std::move(item));
}

MLexemAndList* MLexemAndListList::ListOf(int32_t kind, int32_t nr) const {
    return static_cast<MLexemAndList*>(ObjectOfLexem(LexemObj(kind, nr)));
}

}  // namespace checker::repr
