// The list of conditional clusters with an index from base attribute numbers to the clusters
// whose antecedent mentions them, so that rounding up touches only the clusters an added
// adjective can trigger. Pending clusters (registered in an open block) are in neither the
// index nor the sizes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"

namespace checker::repr {

class CClusterObj;

/// Base attribute numbers 1 to this are indexed.
inline constexpr int32_t kCondClIndexSize = 500;

class MCondClList : public base::MExtList {
public:
    /// Invariant: index[v][n] holds the positions of the accepted clusters whose antecedent
    /// has an adjective of value v and base number n; sizes[i] is the number of adjectives of
    /// the antecedent of accepted cluster i. Both cover exactly the accepted clusters.
    std::array<std::array<base::NatSet, kCondClIndexSize + 1>, 2> index;
    base::IntSequence sizes;
    /// Positions of the accepted clusters whose antecedent has an adjective with a base number
    /// beyond the index: rounding up tries them at every recount.
    base::IntSet unindexed;

    /// Init: empty, 1000 empty index sets (capacity 8, step 8), the sizes with capacity limit.
    explicit MCondClList(int32_t aLimit);
    ~MCondClList() override;

    CClusterObj* ClusterAt(int32_t i) const;

    /// List error -7 while clusters are pending; otherwise InsertExt, then AcceptOne.
    void Insert(std::unique_ptr<base::MObject>&& item) override;
    void InsertExt(std::unique_ptr<base::MObject>&& item) override;
    /// Accepts the first pending cluster and indexes its antecedent; nothing pending: -7.
    void AcceptOne() override;
    void AcceptAll() override;
    /// Refused (list error -7): the index would go stale.
    void Pack() override;
    void FreeFrom(int32_t n) override;
    void FreeAll() override;
    void DeleteAll() override;

    /// Whether the index and the sizes describe exactly the accepted clusters.
    bool IndexMatches() const;
    /// The list's invariants and IndexMatches.
    void checkInvariants() const override;

private:
    void IndexCluster(int32_t pos);
};

}  // namespace checker::repr
