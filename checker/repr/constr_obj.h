// The environment's constructors: modes, structure modes, attributes, predicates, functors,
// selectors and aggregates, each with its argument types, redefinition and properties. The
// global tables that hold them are in constr_table.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/constructor_kinds.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/property_kinds.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// A set of PropertyKind values as bits (bit k = property k).
using PropertySet = uint16_t;

/// The properties of a constructor and the two argument positions they name.
struct PropertiesRec {
    PropertySet properties = 0;
    int32_t arg1 = 0;  ///< PropertyArg1
    int32_t arg2 = 0;  ///< PropertyArg2

    bool Has(base::PropertyKind p) const { return (properties >> p) & 1U; }

    void Add(base::PropertyKind p) {
        properties = static_cast<PropertySet>(properties | (1U << p));
    }
};

/// A constructor; used directly for predicates. Its number is its index in its kind's table.
class ConstrObj : public base::MObject {
public:
    base::ConstructorsKind kind;
    std::string aid;              ///< the identifier of the defining article
    int32_t nr;                   ///< number within its kind
    base::MCollection argTypes;   ///< one TypObj per locus, owned
    base::NatFunc natFunc{0, 4};  ///< kept empty here, for the Checker pass
    int32_t redefNr = 0;          ///< the constructor this one redefines, 0 = none
    uint8_t superfluous = 0;      ///< leading arguments the redefined constructor lacks
    PropertiesRec properties;

    /// Init: no argument types, no redefinition, no properties.
    ConstrObj(base::ConstructorsKind aKind, int32_t aNr, std::string aAid);
    /// InitFrom: the argument types copied (capacity = their count, no growth step).
    ConstrObj(base::ConstructorsKind aKind,
              int32_t aNr,
              std::string aAid,
              const base::MCollection& aArgTypes);
    ~ConstrObj() override;

    TypObj* ArgTypAt(int32_t i) const { return static_cast<TypObj*>(argTypes.items[i]); }

    void SetProperties(const PropertiesRec& rec) { properties = rec; }

    void GetProperties(PropertiesRec& rec) const { rec = properties; }

    void SetRedefinition(int32_t aRedefNr, uint8_t aSuperfluous) {
        redefNr = aRedefNr;
        superfluous = aSuperfluous;
    }
};

/// A constructor with a type: the mother type of a mode, the type an attribute applies to, the
/// result type of a functor or selector (and of an aggregate).
class ConstrTypObj : public ConstrObj {
public:
    OwnedTyp type;  ///< null until set

    /// Init: type null.
    ConstrTypObj(base::ConstructorsKind aKind, int32_t aNr, std::string aAid);
    /// InitFrom: the argument types copied; the type copied, then walked with the
    /// constant-to-locus conversion.
    ConstrTypObj(base::ConstructorsKind aKind,
                 int32_t aNr,
                 std::string aAid,
                 const base::MCollection& aArgTypes,
                 const TypObj& aType);
    ~ConstrTypObj() override;
};

/// A structure mode: its prefixes, its aggregate constructor and its fields (selector numbers).
class StructConstrObj : public ConstrObj {
public:
    base::MCollection prefixes{0, 8};  ///< TypObj, owned
    int32_t aggrNr = 0;                ///< StructModeAggrNr
    std::unique_ptr<base::NatSet> fields;

    StructConstrObj(int32_t aNr, std::string aAid);
    StructConstrObj(int32_t aNr, std::string aAid, const base::MCollection& aArgTypes);
    ~StructConstrObj() override;
};

/// An aggregate: the number of leading structure-parameter arguments and one TIntItem per
/// selector number.
class AggrConstrObj : public ConstrTypObj {
public:
    int32_t aggrBase = 0;            ///< AggregBase
    base::MCollection fields{0, 8};  ///< TIntItem, owned

    AggrConstrObj(int32_t aNr, std::string aAid);
    AggrConstrObj(int32_t aNr,
                  std::string aAid,
                  const base::MCollection& aArgTypes,
                  const TypObj& aType);
    ~AggrConstrObj() override;
};

/// Whether constructors of the kind carry a type (they are ConstrTypObj): modes, attributes,
/// functors, selectors and aggregates; predicates and structure modes do not.
bool HasConstrTyp(base::ConstructorsKind kind);

/// The type the constructor carries (see ConstrTypObj), null for a predicate or a structure
/// mode and while the type is unset. Borrowed from the constructor.
TypObj* ConstrResultTyp(ConstrObj& c);
const TypObj* ConstrResultTyp(const ConstrObj& c);

/// For a constructor read from the environment: recomputes its type's upper adjectives (the
/// mode's own upper adjectives instantiated, then rounded up with the conditional clusters).
void RoundUpConstrTyp(ConstrTypObj& c);

}  // namespace checker::repr
