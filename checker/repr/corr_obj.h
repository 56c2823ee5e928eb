// The value layer of the checker: terms, types, formulas and adjectives as trees of heap objects,
// term lists, the adjective collection, and the private and inferred-constant definitions. A node
// owns its parts and copies are deep; the only objects that their holders never free are terms of
// kind 'E', the shared incorrect term list and shared adjectives, and the owner handles below
// (OwnedTrm, OwnedTrmList, OwnedAttr) know them.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/rcomplex.h"
#include "checker/base/sorted_lists.h"

namespace checker::repr {

class TrmObj;
class TypObj;
class FrmObj;
class AttrObj;
class MAttrCollection;
struct TrmElem;

/// The pointer names of the design; they never own.
using TrmPtr = TrmObj*;
using TypPtr = TypObj*;
using FrmPtr = FrmObj*;
using AttrPtr = AttrObj*;
using AttrCollectionPtr = MAttrCollection*;
/// A term list seen from outside: the first cell, null for the empty list. Never owns.
using TrmList = TrmElem*;

/// Frees a term through DisposeTrm (a term of kind 'E' stays alive).
struct TrmDisposer {
    void operator()(TrmObj* t) const noexcept;
};

/// Frees a term list through DisposeTrmList (the shared incorrect list stays alive).
struct TrmListDisposer {
    void operator()(TrmElem* list) const noexcept;
};

/// Frees an adjective unless it is shared (then the shared-adjective table keeps it).
struct AttrDisposer {
    void operator()(AttrObj* a) const noexcept;
};

/// Owner handles. A term handle may hold an 'E' term and a list handle the shared incorrect
/// list: releasing them leaves those alive.
using OwnedTrm = std::unique_ptr<TrmObj, TrmDisposer>;
using OwnedTrmList = std::unique_ptr<TrmElem, TrmListDisposer>;
using OwnedTyp = std::unique_ptr<TypObj>;
using OwnedFrm = std::unique_ptr<FrmObj>;
using OwnedAttr = std::unique_ptr<AttrObj, AttrDisposer>;
using OwnedAttrColl = std::unique_ptr<MAttrCollection>;

/// A term handle of a derived type (convertible to OwnedTrm).
template <class T>
using OwnedTrmOf = std::unique_ptr<T, TrmDisposer>;

/// The procedure of a walk: it receives the slot of each variable-like subterm and may replace
/// the term in it.
using TrmSlotProc = void (*)(OwnedTrm& slot);

// Kind codes outside the letters.
inline constexpr char kTrmInCor = '?';
inline constexpr char kTrmIt = static_cast<char>(234);
inline constexpr char kTrmQua = static_cast<char>(213);
inline constexpr char kTrmFraenkel = static_cast<char>(232);
/// A term of this kind put into the loci table sets the entry's flag.
inline constexpr char kTrmExactLocus = static_cast<char>(238);
inline constexpr char kFrmThesis = '$';
inline constexpr char kFrmVerum = '%';
inline constexpr char kFrmInCor = '?';
inline constexpr char kFrmConj = '&';
inline constexpr char kFrmNeg = static_cast<char>(170);
inline constexpr char kFrmUniv = static_cast<char>(157);
inline constexpr char kFrmQual = static_cast<char>(144);

/// The kind as an unsigned number, the order in which kinds are compared.
constexpr int KindCode(char kind) {
    return static_cast<unsigned char>(kind);
}

/// Whether a term kind is variable-like (a VarTrmObj): 'A' to 'E', 'N', 'X', 'Z'.
constexpr bool IsVarKind(char kind) {
    return (kind >= 'A' && kind <= 'E') || kind == 'N' || kind == 'X' || kind == 'Z';
}

/// Whether a term kind is functor-like (a FuncTrmObj): 'F', 'G', 'H', 'K', 'U'.
constexpr bool IsFuncKind(char kind) {
    return kind == 'F' || kind == 'G' || kind == 'H' || kind == 'K' || kind == 'U';
}

/// The binding level: the number of binders entered by the copy or walk that is running.
extern int32_t BoundLevel;

/// The one shared incorrect list: a cell holding an incorrect term. Created by InitCorrel,
/// destroyed by DoneCorrel; every list factory gives it in place of a list that would hold an
/// incorrect term, and every list disposer leaves it alone. Null outside InitCorrel..DoneCorrel.
extern std::unique_ptr<TrmElem> InCorrTrmList;

/// Whether the list is the shared incorrect list.
inline bool IsInCorrList(TrmList list) {
    return list != nullptr && list == InCorrTrmList.get();
}

/// Base of terms, types, formulas and adjectives: the pid. 0 = none; positive: the number of the
/// notation pattern the object was written through; negative: the mark of a derived-connective
/// factory (-1 to -3 existential, -4 to -6 implication, -7 equivalence, -8 to -11 disjunction).
class CorrObj : public base::MObject {
public:
    int32_t pid = 0;

protected:
    explicit CorrObj(int32_t aPid = 0) : pid(aPid) {}
};

/// A term; used directly for the incorrect term ('?') and for "it" (234).
class TrmObj : public CorrObj {
public:
    char kind;
    /// Free for the Checker pass (its equality class); null when created, not copied, not owned.
    void* link = nullptr;

    explicit TrmObj(char aKind, int32_t aPid = 0) : CorrObj(aPid), kind(aKind) {}
};

/// A variable-like term: locus 'A', bound variable 'B' (nr = binding level, 1 = outermost),
/// constant 'C', inferred constant 'D', shared term 'E', numeral 'N', free variable 'X', lambda
/// variable 'Z'.
class VarTrmObj : public TrmObj {
public:
    int32_t nr;

    VarTrmObj(char aKind, int32_t aNr, int32_t aPid = 0) : TrmObj(aKind, aPid), nr(aNr) {}

    /// Allowed only for '?', 'A' to 'D', 'N', 'X', 'Z' and 234; any other kind ends the run
    /// with internal error 2062.
    ~VarTrmObj() override;
};

/// A functor-like term: functor 'K', selector 'U' (its last argument is the structure it
/// selects from), aggregate 'G', scheme functor 'F'; 'H' is the LocFuncTrmObj below.
class FuncTrmObj : public TrmObj {
public:
    int32_t nr;
    OwnedTrmList args;

    FuncTrmObj(char aKind, int32_t aNr, OwnedTrmList aArgs, int32_t aPid = 0);
    ~FuncTrmObj() override;
};

/// A private functor term 'H' with its value: the private functor's definiens instantiated with
/// the arguments ('?' when it has none).
class LocFuncTrmObj : public FuncTrmObj {
public:
    OwnedTrm value;

    LocFuncTrmObj(int32_t aNr, OwnedTrmList aArgs, OwnedTrm aValue, int32_t aPid = 0);
    ~LocFuncTrmObj() override;
};

/// A Fraenkel term (232): the bound variables' types in binding order, the sample term, the
/// separation formula and one identifier (vid, 0 = unnamed) per bound variable.
/// Invariant: identifiers.count == types.count.
class FraenkelTrmObj : public TrmObj {
public:
    base::MCollection types{0, 4};  ///< owns TypObj items
    OwnedTrm sample;
    OwnedFrm formula;
    base::IntSequence identifiers;

    explicit FraenkelTrmObj(int32_t aPid = 0);
    ~FraenkelTrmObj() override;

    TypObj* TypAt(int32_t i) const;
};

/// A qua term (213): a term with the type it is qualified with.
class QuaTrmObj : public TrmObj {
public:
    OwnedTrm term;
    OwnedTyp type;

    QuaTrmObj(OwnedTrm aTerm, OwnedTyp aType, int32_t aPid = 0);
    ~QuaTrmObj() override;
};

/// A cell of a term list. The cell owns its term and the rest of the list.
struct TrmElem {
    OwnedTrmList next;
    OwnedTrm term;
};

/// A type: mode 'M', structure mode 'G' or incorrect '?'; lower holds the adjectives written or
/// derived for it, upper those after rounding up with the clusters. An incorrect type has nr 0,
/// no arguments and two empty collections.
class TypObj : public CorrObj {
public:
    char kind;
    OwnedAttrColl lower;
    OwnedAttrColl upper;
    int32_t nr;
    OwnedTrmList args;

    TypObj(char aKind,
           OwnedAttrColl aLower,
           OwnedAttrColl aUpper,
           int32_t aNr,
           OwnedTrmList aArgs,
           int32_t aPid = 0);
    ~TypObj() override;
};

/// A formula (abstract). The scope of a universal formula sees its variable as the bound
/// variable of the next binding level.
class FrmObj : public CorrObj {
public:
    char kind;

    ~FrmObj() override;

    /// A deep copy (same kind, pid and parts); abstract here: run-time error 211.
    virtual OwnedFrm CopyFrm() const;
    /// Walks the formula with the current walk procedure; abstract here: run-time error 211.
    virtual void WithinFrm();

protected:
    explicit FrmObj(char aKind, int32_t aPid = 0) : CorrObj(aPid), kind(aKind) {}
};

/// A formula without operands: verum '%', incorrect '?' (and thesis '$').
class UniqFrmObj : public FrmObj {
public:
    explicit UniqFrmObj(char aKind, int32_t aPid = 0) : FrmObj(aKind, aPid) {}

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// A predicate 'R', attribute 'V' or scheme-predicate 'P' formula.
class PredFrmObj : public FrmObj {
public:
    int32_t nr;
    OwnedTrmList args;

    PredFrmObj(char aKind, int32_t aNr, OwnedTrmList aArgs, int32_t aPid = 0);
    ~PredFrmObj() override;

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// A private predicate formula 'S' with its value: the definiens instantiated ('?' when none).
class LocPredFrmObj : public PredFrmObj {
public:
    OwnedFrm value;

    LocPredFrmObj(int32_t aNr, OwnedTrmList aArgs, OwnedFrm aValue, int32_t aPid = 0);
    ~LocPredFrmObj() override;

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// A qualifying formula (144): the term is of the type.
class QualFrmObj : public FrmObj {
public:
    OwnedTrm term;
    OwnedTyp type;

    QualFrmObj(OwnedTrm aTerm, OwnedTyp aType, int32_t aPid = 0);
    ~QualFrmObj() override;

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// A negation (170).
class NegFrmObj : public FrmObj {
public:
    OwnedFrm arg;

    explicit NegFrmObj(OwnedFrm aArg, int32_t aPid = 0);
    ~NegFrmObj() override;

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// A formula with two operands and a kind given at construction; no factory builds one.
class BinFrmObj : public FrmObj {
public:
    OwnedFrm left;
    OwnedFrm right;

    BinFrmObj(char aKind, OwnedFrm aLeft, OwnedFrm aRight, int32_t aPid = 0);
    ~BinFrmObj() override;

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// A conjunction '&' of a list of formulas; the collection owns the conjuncts.
class ConjFrmObj : public FrmObj {
public:
    base::MCollection conjuncts;

    /// Takes over the storage of the given collection, which is left empty.
    explicit ConjFrmObj(base::MCollection&& list, int32_t aPid = 0);
    ~ConjFrmObj() override;

    FrmObj* At(int32_t i) const { return static_cast<FrmObj*>(conjuncts.items[i]); }

    int32_t Count() const { return conjuncts.count; }

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// A universal quantification (157): the bound variable's name (vid, 0 = none) and type, and
/// the scope.
class UnivFrmObj : public FrmObj {
public:
    int32_t vid = 0;
    OwnedTyp type;
    OwnedFrm scope;

    UnivFrmObj(char aKind, OwnedTyp aType, OwnedFrm aScope, int32_t aPid = 0);
    /// Kind 157 with the variable's identifier.
    UnivFrmObj(int32_t aVid, OwnedTyp aType, OwnedFrm aScope, int32_t aPid = 0);
    ~UnivFrmObj() override;

    OwnedFrm CopyFrm() const override;
    void WithinFrm() override;
};

/// An adjective: attribute nr with its arguments other than the subject; value 1 as written,
/// 0 its negation. A shared adjective belongs to the shared-adjective table and is never freed
/// by a collection.
class AttrObj : public CorrObj {
public:
    int32_t nr;
    uint8_t value;
    OwnedTrmList args;
    bool shared = false;

    AttrObj(uint8_t aValue, int32_t aNr, OwnedTrmList aArgs, int32_t aPid = 0);
    ~AttrObj() override;
};

/// A test between two adjectives used by the subset and equality tests of collections: `b` is
/// taken from the other collection, `a` from this one (the pattern when the test matches).
using AttrTest = bool (*)(const AttrObj& b, const AttrObj& a);

/// A sorted collection of adjectives in the order of CompareAttr (base attribute number, then
/// the adjusted arguments; the value is not part of the key, so an adjective and its negation
/// take the same place), with a consistency flag. An inconsistent collection is empty and stays
/// so: what is inserted into it is freed.
class MAttrCollection : public base::MSortedCollection {
public:
    bool consistent = true;

    /// Init: empty and consistent.
    MAttrCollection(int32_t aLimit, int32_t aDelta);
    MAttrCollection(const MAttrCollection&) = delete;
    /// Frees the adjectives that are not shared.
    ~MAttrCollection() override;

    AttrObj* AttrAt(int32_t i) const { return static_cast<AttrObj*>(items[i]); }

    /// Takes over an adjective (an AttrObj). Inconsistent: freed. Otherwise absent from the
    /// key: stored (through AtInsert); present with the other value: the collection becomes
    /// inconsistent; a present one or a clashing one is freed.
    void Insert(std::unique_ptr<base::MObject>&& item) override;
    /// Insert with the ownership in the type (a shared adjective is never freed).
    void Insert(OwnedAttr&& a);
    /// Stores an adjective at position i. With sharing on and no arguments the shared table's
    /// adjective of the same (nr, value, pid) is stored instead (the given one freed unless it
    /// is itself shared), or the given one becomes the table's and is marked shared.
    void AtInsert(int32_t i, std::unique_ptr<base::MObject>&& item) override;
    /// AtInsert with the ownership in the type.
    void AtInsertAttr(int32_t i, OwnedAttr&& a);
    /// Frees an adjective unless it is shared.
    void FreeItem(base::MObject* item) override;
    /// CompareAttr on the two adjectives.
    int Compare(void* k1, void* k2) const override;

    /// Frees every adjective and the storage; the collection is left empty and inconsistent.
    virtual void MarkInconsistent();
    /// The adjective with that key (any value), or null.
    virtual AttrObj* FindAttr(int32_t nr, TrmList args) const;
    /// Inconsistent: args freed; otherwise builds the adjective and proceeds as Insert.
    virtual void InsertAttr(int32_t nr, uint8_t value, OwnedTrmList args);
    /// Replaces every adjective with a positive pid by one of the same value, number and copied
    /// arguments with pid 0.
    virtual void RenewAttrs();
    /// Merges a copy of every adjective of other (see the merge rule in the source).
    virtual void EnlargeBy(const MAttrCollection& other);
    /// At most as many adjectives as other, and each adjective a of this one in order is met,
    /// scanning other forward from the first adjective whose base number is not smaller, by an
    /// adjective b of the same base number with test(b, a).
    virtual bool IsSubsetOf(const MAttrCollection& other, AttrTest test) const;
    /// Same count and test at equal positions.
    virtual bool IsEqualTo(const MAttrCollection& other, AttrTest test) const;

    /// Sorted without repeated keys (as a sorted collection), and empty when inconsistent.
    void checkInvariants() const override;
};

/// Whether argument-less adjectives are shared (the environment loader turns it on, the
/// Analyzer off when it ends).
extern bool AttrSharing;
/// Frees every shared adjective; the collections that still hold them must be gone.
void DisposeSharedAttrs();
/// Number of shared adjectives in the table.
int32_t SharedAttrCount();

/// Base of the private definitions: a tag given by the creator (the Analyzer stores the private
/// symbol's number, the Checker 0) and the argument types.
class ArityObj : public base::MObject {
public:
    int32_t tag = 0;
    base::MCollection argTypes;  ///< owns TypObj items

    /// Tag 0, an empty list of capacity 5.
    ArityObj();
    /// Takes over the items of the caller's list, which is left empty.
    ArityObj(int32_t aTag, base::MCollection&& aArgTypes);
    ~ArityObj() override;
};

/// A private functor definition: the definiens term and its type (may be null).
class FuncDefObj : public ArityObj {
public:
    OwnedTrm value;
    OwnedTyp type;

    FuncDefObj(int32_t aTag, base::MCollection&& aArgTypes, OwnedTrm aValue, OwnedTyp aType);
    ~FuncDefObj() override;
};

/// A private predicate definition: the definiens formula.
class LocPredDefObj : public ArityObj {
public:
    OwnedFrm value;

    LocPredDefObj(int32_t aTag, base::MCollection&& aArgTypes, OwnedFrm aValue);
    ~LocPredDefObj() override;
};

/// An inferred constant: the term it stands for, the numbers of the inferred constants known
/// equal to it, the smallest of those (-1 until set), its type and, for a number, its value.
class ConstDefObj : public base::MObject {
public:
    OwnedTrm Term;
    base::NatSet EqualConsts{0, 4};
    int32_t EqualNr = -1;
    OwnedTyp Typ;
    bool ConstHasValue = false;
    base::RComplex ConstValue;

    ConstDefObj(OwnedTrm aTerm, OwnedTyp aTyp);
    ~ConstDefObj() override;
};

/// The number of a variable-like term.
inline int32_t VarNrOf(const TrmObj& t) {
    return static_cast<const VarTrmObj&>(t).nr;
}

/// Destroys the term unless its kind is 'E'. Nothing for null.
void DisposeTrm(TrmObj* t);
/// Nothing for the shared incorrect list; otherwise disposes each term and frees each cell.
void DisposeTrmList(TrmList list);
/// Frees the cells only; the terms, owned elsewhere, stay alive (they are released, not freed).
void DisposeListCells(OwnedTrmList list);
/// Disposes each term of the collection with DisposeTrm, empties it, then destroys it.
void DisposeTrmCollection(std::unique_ptr<base::MCollection> collection);

/// Appends an owned object to a container, which owns it from then on.
template <class T, class D>
void AppendOwned(base::MList& list, std::unique_ptr<T, D>&& item) {
    list.Insert(std::unique_ptr<base::MObject>(item.release()));
}

}  // namespace checker::repr
