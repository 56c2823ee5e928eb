// The type of a term, computed from its kind and the environment and enriched by the functor
// clusters; the term-type cache; the matching of terms, types and formulas against patterns
// through the loci table with the check of the loci's types; and the rounding up of adjectives
// with the conditional clusters. The three call each other (a type is rounded up, rounding
// matches loci, matching needs the types of loci), so they share this header; their sources are
// term_types.cpp, term_types_matching.cpp and term_types_round_up.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

class CClusterObj;
class FClusterObj;
class MCondClList;
class PatternObj;

// ---------------------------------------------------------------------------------------------
// Term types

/// A new type by the kind of the term (no functor clusters); internal error 2054 for a kind
/// outside the terms.
OwnedTyp RawTrmTyp(const TrmObj& t);
/// RawTrmTyp of the term (private functors followed to their values) with, for 'G', 'K' and
/// 'U' terms, the adjectives of the fitting functor clusters added to the upper ones.
OwnedTyp CalcTrmTyp(const TrmObj& t);
/// For 'G', 'K', 'U' a copy of the cached type (computed, rounded up and cached first when
/// absent); for other kinds RawTrmTyp.
OwnedTyp CachedTrmTyp(const TrmObj& t);
/// Caches the term's type (CalcTrmTyp, upper adjectives rounded up) unless it is cached.
void CacheTrmTyp(const TrmObj& t);

/// A cached term with its type and the cache level at which it was entered.
class TTPairObj : public base::MObject {
public:
    int32_t level;
    OwnedTrm term;
    OwnedTyp type;

    TTPairObj(int32_t aLevel, OwnedTrm aTerm, OwnedTyp aType);
    ~TTPairObj() override;
};

/// The term-type cache, ordered by CompareTrm on the pairs' terms.
class TTCollection : public base::MSortedCollection {
public:
    TTCollection(int32_t aLimit, int32_t aDelta) : base::MSortedCollection(aLimit, aDelta) {}

    void* KeyOf(base::MObject* item) const override;
    int Compare(void* k1, void* k2) const override;

    TTPairObj* PairAt(int32_t i) const { return static_cast<TTPairObj*>(items[i]); }
};

/// Null while no cache exists: the types are then computed every time.
extern std::unique_ptr<TTCollection> TrmTypCache;
/// The cache level: raised when a scope is entered, lowered by DropTrmTypLevel.
extern int32_t TrmTypCacheLevel;

void CreateTrmTypCache(int32_t limit, int32_t delta);
void DisposeTrmTypCache();
/// Disposes of every cached pair.
void ClearTrmTypCache();
void RaiseTrmTypLevel();
/// Lowers the level by one and disposes of every pair recorded at a higher level.
void DropTrmTypLevel();

// ---------------------------------------------------------------------------------------------
// Matching (the loci table of loci_table.h is the output)

/// When set, CheckLociTypes computes the loci's types with CalcTrmTyp, else through the cache.
extern bool gCalcLociTypes;

/// Matches the term against the pattern, filling empty loci with copies; a filled locus matches
/// only an equal term. Internal error 2104 for a kind outside the terms.
bool MatchTrmWithPattern(const TrmObj& pattern, const TrmObj& t);
bool MatchTrmList(TrmList pattern, TrmList list);
/// Same base number and value and matched adjusted arguments (a is the pattern).
bool MatchAttr(const AttrObj& pattern, const AttrObj& a);
/// MatchAttr as the test of MAttrCollection::IsSubsetOf: a, of the tested collection, is the
/// pattern.
bool MatchAttrTest(const AttrObj& b, const AttrObj& a);
/// Internal error 2102 for kinds other than 'G' and 'M'.
bool MatchTyp(const TypObj& pattern, const TypObj& t);
/// The matching equality of formulas; internal error 2103 for kinds outside them.
bool StrictEqFrm(const FrmObj& pattern, const FrmObj& f);
/// Same kind and number with matched arguments, or (a mode, not strict) t's base number equal
/// to the declared number with t's adjusted arguments matched.
bool SameRadix(const TypObj& declared, const TypObj& t, bool strict);
/// Puts the arguments into the loci named by the pattern's visible positions (internal error
/// 2538 when arguments are left over) and checks the loci types.
bool InstLociFromArgs(const PatternObj& pattern, TrmList args);
/// Puts the terms into loci 1, 2, ... (internal error 2559 when left over) and checks the types.
bool InstLociFromTrmList(TrmList list, const base::MCollection& lociTypes);
/// Checks the types of loci 1 to i against the declared types (after a pattern's arguments
/// were put into the loci table); internal error 2536 for an empty entry i.
bool CheckLociTypesFrom(const base::MCollection& declared, int32_t i);
/// Checks the types of all loci with backtracking through mother types (after a cluster,
/// definition or scheme pattern was matched); disposes of the loci table when it fails.
/// Internal error 2552 for an empty entry.
bool CheckLociTypes(const base::MCollection& declared);
/// Adds to the adjectives the consequent of the functor cluster when it fits the term of type t
/// (with the arguments of a commutative functor tried in both orders).
void CheckFuncClusterFit(const FClusterObj& cluster,
                         const TrmObj& t,
                         const TypObj& type,
                         MAttrCollection& adjectives);

// ---------------------------------------------------------------------------------------------
// Rounding up with the conditional clusters

/// Closes the adjectives of the type under the accepted clusters of the list, in place.
void RoundUpClusters(const MCondClList& list, MAttrCollection& adjectives, const TypObj& type);
/// RoundUpClusters with the environment's conditional clusters.
void RoundUpAttrColl(MAttrCollection& adjectives, const TypObj& type);
/// Replaces the type's upper adjectives by a rounded-up copy.
void RoundUpTypAttrs(TypObj& type);
/// Whether the cluster applied to the adjectives of the type (its consequent merged).
bool ApplyCondCluster(const CClusterObj& cluster, const TypObj& type, MAttrCollection& adjectives);

}  // namespace checker::repr
