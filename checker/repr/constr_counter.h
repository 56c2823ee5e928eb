// Constructor counting for the library side (module `inoutqax`): the constructor counts of an
// imported article, a counter of the constructors that objects use, usage statistics with the
// constants met, a theorem record, and the two error operations of the Checker pass's readers.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/pattern_obj.h"

namespace checker::repr {

class DefiniensObj;
class ExpConstrDefObj;

/// The constructor counts of an imported article, one per kind, all 0 at creation.
class ImpConstrObj : public base::MStrObj {
public:
    std::array<int32_t, kConstrKindCount> counts{};

    explicit ImpConstrObj(std::string name) : base::MStrObj(std::move(name)) {}
};

/// How often each constructor was met: one function per kind from the constructor number to
/// its count. The counting walks raise the count of every constructor an object uses.
class ConstrCounterObj : public base::MObject {
public:
    std::array<base::NatFunc, kConstrKindCount> counts;

    ConstrCounterObj();
    ~ConstrCounterObj() override;

    /// Empties every count.
    virtual void Clear();
    /// The sum of all counts.
    virtual int32_t Total() const;
    /// Adds the other counter's counts kind by kind.
    virtual void AddCounts(const ConstrCounterObj& other);
    /// The count of constructor nr of the kind (0 when never met).
    int32_t KindValue(base::ConstructorsKind kind, int32_t nr) const;
    /// Raises the count of constructor nr of the kind.
    void Count(base::ConstructorsKind kind, int32_t nr);

    void CountTrmList(TrmList list);
    void CountTrmColl(const base::MList& terms);
    void CountTypColl(const base::MList& types);
    void CountFrmColl(const base::MList& formulas);
    void CountTyp(const TypObj& type);
    void CountAttr(const AttrObj& attr);
    void CountAttrs(const MAttrCollection& attrs);
    void CountFrm(const FrmObj& f);
    virtual void CountTrm(const TrmObj& t);
    void CountCluster(const ClusterObj& c);
    void CountPattern(const PatternObj& p);
    void CountIdentify(const ExpConstrDefObj& id);
    void CountDefiniens(const DefiniensObj& d);
    void CountConstructor(const ConstrObj& c);

private:
    void CountByLetter(char letter, int32_t nr);
    void CountTermOrFormula(char defKind, const base::MObject& obj);
};

/// A constructor counter that also counts the constants met.
class StatsObj : public ConstrCounterObj {
public:
    base::NatFunc constants{0, 16};

    StatsObj() = default;

    void Clear() override;
    int32_t Total() const override;
    void AddCounts(const ConstrCounterObj& other) override;
    /// A constant counts in `constants`, then its type and, when it has a defining value, the
    /// equality predicate and the value; other terms as in the constructor counter.
    void CountTrm(const TrmObj& t) override;
    /// Whether constant nr was met.
    bool ConstantMet(int32_t nr) const;

    /// Whether any constant was met.
    bool AnyConstantMet() const { return constants.count > 0; }
};

/// A theorem record: kind, number, position and its formula (owned, may be null).
class TheoremObj : public base::MObject {
public:
    char kind = 0;
    int16_t nr = 0;
    base::Position pos;
    OwnedFrm formula;

    TheoremObj(char aKind, int16_t aNr, base::Position aPos, OwnedFrm&& f)
        : kind(aKind), nr(aNr), pos(aPos), formula(std::move(f)) {}
};

/// A reader met a symbol it did not expect: ends the run with internal error `code`.
[[noreturn]] void UnexpectedSymbolError(int code);
/// A reader met a number it did not expect: ends the run with internal error `code`.
[[noreturn]] void UnexpectedNumberError(int code, int32_t number);

}  // namespace checker::repr
