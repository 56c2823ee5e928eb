// Lexems (a kind and a number) and the small sorted lists keyed by them, among them the list
// that maps each lexem to a list of objects.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"

namespace checker::repr {

/// A lexem: kind and number.
class LexemObj : public base::MObject {
public:
    int32_t kind;
    int32_t nr;

    LexemObj(int32_t aKind, int32_t aNr) : kind(aKind), nr(aNr) {}
};

/// LexemObj items in the order of kind, then nr.
class MSortedLexemList : public base::MSortedList {
public:
    explicit MSortedLexemList(int32_t aLimit);

    /// The list index of the item with an equal lexem, or -1; on a list without its sorted
    /// order the container error of code -6.
    int32_t IndexOfLexem(const LexemObj& lexem) const;
    /// The item with an equal lexem, or null.
    LexemObj* ObjectOfLexem(const LexemObj& lexem) const;
};

/// A lexem with a list of objects (capacity 8), which it owns.
class MLexemAndList : public LexemObj {
public:
    base::MList list{8};

    MLexemAndList(int32_t aKind, int32_t aNr) : LexemObj(aKind, aNr) {}
};

/// Maps lexems to lists of objects.
class MLexemAndListList : public MSortedLexemList {
public:
    explicit MLexemAndListList(int32_t aLimit) : MSortedLexemList(aLimit) {}

    /// Appends the item (taken over) to the lexem's list, creating the entry when absent.
    void AddToList(const LexemObj& lexem, std::unique_ptr<base::MObject> item);
    /// The same under the key (kind, nr).
    void InsertObject(int32_t kind, int32_t nr, std::unique_ptr<base::MObject> item);
    /// The lexem's entry, or null.
    MLexemAndList* ListOf(int32_t kind, int32_t nr) const;
};

}  // namespace checker::repr
