// A notation pattern: how a symbol with arguments is written for a constructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/constructor_kinds.h"
#include "checker/base/formats.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

class PatternObj : public base::MObject {
public:
    base::NotationKind kind;
    std::string aid;
    int32_t nr;
    int32_t formatNr = 0;                 ///< into the formats list
    std::unique_ptr<base::MObject> link;  ///< null when created; freed with the pattern
    char constrKind = '?';                ///< constructor kind letter, '?' until known
    int32_t constrNr = 0;
    int32_t redefNr = 0;                ///< 0 = none
    base::MCollection lociTypes{0, 4};  ///< TypObj, owned
    base::IntSequence visible;          ///< the argument positions that are written
    bool antonymic = false;
    bool attrPred = false;  ///< a predicate pattern whose constructor is an attribute
    OwnedTyp expansion;     ///< null unless the pattern is an expandable mode
    /// The pattern's own format, which the library form holds in the pattern; null in the
    /// other forms, which number their formats.
    std::unique_ptr<base::FormatObj> format;

    /// Init: the caller fills the loci types and the visible positions.
    PatternObj(base::NotationKind aKind, int32_t aNr, std::string aAid);
    ~PatternObj() override;
};

/// The constructor kind whose numbering a pattern's constructor number follows. A forgetful
/// functor's pattern ("J") holds the number of its structure mode, though the letter names the
/// aggregate kind elsewhere; every other letter follows its own kind.
base::ConstructorsKind PatternConstrNrKind(char constrLetter);

}  // namespace checker::repr
