// Scheme objects and the lookup of scheme references.
#include "checker/repr/schemes.h"

namespace checker::repr {

// Owns the table of scheme references and looks them up; an absent table and an absent key both
// give null, so callers need one test.
std::unique_ptr<base::IntPairKeyCollection> gSchemes;

SchRefItem::SchRefItem(int32_t articleNr,
                       int32_t schemeNr,
                       base::MCollection&& aTypes,
                       base::MCollection&& aFormulas,
                       SchemeStateKind aState)
    : base::IntPairItem(articleNr, schemeNr),
      types(std::move(aTypes)),
      formulas(std::move(aFormulas)),
      state(aState) {}

SchRefItem* GetSchRef(int32_t articleNr, int32_t schemeNr) {
    if (!gSchemes)
        return nullptr;
    // The cast relies on the table holding SchRefItem objects and nothing else.
    return static_cast<SchRefItem*>(gSchemes->ObjectOf(articleNr, schemeNr));
}

}  // namespace checker::repr
