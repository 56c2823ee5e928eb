// The schemes of the environment and the references to library schemes (module `schemhan`):
// the Checker pass fills the one collection of scheme references, keyed by (article number,
// scheme number), and looks its justifications up there.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"

namespace checker::repr {

/// What a scheme reference may be used for.
enum SchemeStateKind : uint8_t {
    schStateMissingConstrs,
    schStateBeingProved,
    schStateErrorOccurred,
    schStateUnquotable,
    schStateQuotable,
};

/// A scheme: its number (0 unless given), its argument types and its formulas, both owned
/// (capacity 4, growth step 4).
class SchemeObj : public base::MObject {
public:
    int32_t nr = 0;
    base::MCollection types{4, 4};
    base::MCollection formulas{4, 4};

    SchemeObj() = default;
    /// Init: scheme number aNr with no argument types and no formulas.
    explicit SchemeObj(int32_t aNr) : nr(aNr) {}
};

/// A reference to a scheme, keyed by (article number, scheme number). What the two owned
/// collections hold (the parameter types; the thesis, then the premises) is fixed by the
/// Checker pass.
class SchRefItem : public base::IntPairItem {
public:
    base::MCollection types{0, 4};
    base::MCollection formulas{0, 4};
    SchemeStateKind state = schStateErrorOccurred;

    /// Key (0, 0), both collections empty, state schStateErrorOccurred.
    SchRefItem() : base::IntPairItem(0, 0) {}

    /// The key pair; takes over the storage of both collections (left empty) and the state.
    SchRefItem(int32_t articleNr,
               int32_t schemeNr,
               base::MCollection&& aTypes,
               base::MCollection&& aFormulas,
               SchemeStateKind aState);
};

/// The scheme references of the Checker pass; null outside that pass.
extern std::unique_ptr<base::IntPairKeyCollection> gSchemes;

/// The item of gSchemes with the key (articleNr, schemeNr), or null (also while gSchemes does
/// not exist).
SchRefItem* GetSchRef(int32_t articleNr, int32_t schemeNr);

}  // namespace checker::repr
