// The conditional cluster list and its antecedent index. Every change of the accepted part goes
// through AcceptOne, which indexes the cluster; the operations that would cut the list back
// without the index are refused.
#include "checker/repr/cond_cl_list.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

// Keeps conditional clusters in a list and files each one by the adjectives of its antecedent. A
// cluster enters as pending through InsertExt and is accepted by AcceptOne, which alone calls
// IndexCluster. The index, the unindexed set and the sizes all refer to clusters by list position,
// so accepted clusters must keep their places. IndexMatches recomputes the expected entries from
// the clusters themselves, and checkInvariants relies on it.
MCondClList::MCondClList(int32_t aLimit) : base::MExtList(aLimit), sizes(aLimit) {
    // Row 0 is for adjectives of value false, row 1 for value true. Set 0 of each row stays empty,
    // since base numbers are filed from 1.
    for (auto& row : index)
        for (auto& set : row)
            set = base::NatSet(8, 8);
}

MCondClList::~MCondClList() = default;

CClusterObj* MCondClList::ClusterAt(int32_t i) const {
    return static_cast<CClusterObj*>(items[i]);
}

// AcceptOne takes the first pending cluster, which is the new one only when nothing was pending
// before.
void MCondClList::Insert(std::unique_ptr<base::MObject>&& item) {
    if (extCount != 0)
        ListError(base::kListExtRefused);
    InsertExt(std::move(item));
    AcceptOne();
}

void MCondClList::InsertExt(std::unique_ptr<base::MObject>&& item) {
    base::MExtList::InsertExt(std::move(item));
}

void MCondClList::AcceptOne() {
    if (extCount == 0)
        ListError(base::kListExtRefused);
    base::MExtList::AcceptOne();
    // The cluster just accepted is the last of the accepted part: when count goes from 4 to 5,
    // position 4 is indexed.
    IndexCluster(count - 1);
    QOV_DCHECK_INVARIANTS(MCondClList);
}

void MCondClList::AcceptAll() {
    while (extCount > 0)
        AcceptOne();
}

// With position 7 and an antecedent of a true adjective with base 12 and a false one with base
// 600, index[1][12] and unindexed each receive 7, and sizes receives 2.
void MCondClList::IndexCluster(int32_t pos) {
    // An erroneous registration occupies its place as no object and has no antecedent.
    const CClusterObj* cluster = ClusterAt(pos);
    const MAttrCollection* antecedent = cluster ? cluster->antecedent.get() : nullptr;
    const int32_t n = antecedent ? antecedent->count : 0;
    for (int32_t i = 0; i < n; ++i) {
        const AttrObj& a = *antecedent->AttrAt(i);
        const int32_t base = OriginalAttrNr(a);
        if (base >= 1 && base <= kCondClIndexSize)
            index[a.value ? 1 : 0][base].InsertElem(pos);
        else
            unindexed.Insert(pos);
    }
    // Every position gets an entry, so that sizes stays parallel to the list; -1 tells a missing
    // cluster from an empty antecedent, which gives 0.
    sizes.Insert(cluster ? n : -1);
}

void MCondClList::Pack() {
    ListError(base::kListExtRefused);
}

void MCondClList::FreeFrom(int32_t) {
    ListError(base::kListExtRefused);
}

void MCondClList::FreeAll() {
    ListError(base::kListExtRefused);
}

void MCondClList::DeleteAll() {
    ListError(base::kListExtRefused);
}

void MCondClList::checkInvariants() const {
    base::MExtList::checkInvariants();
    QOV_INVARIANT(IndexMatches());
}

// Checks first that every required entry is present, then that the index holds no others, by
// comparing totals.
bool MCondClList::IndexMatches() const {
    if (sizes.count != count)
        return false;
    int32_t indexed = 0;
    for (const auto& row : index)
        for (const auto& set : row) {
            for (int32_t k = 0; k < set.count; ++k)
                if (set.items[k].x < 0 || set.items[k].x >= count)
                    return false;
            indexed += set.count;
        }
    int32_t expected = 0;
    for (int32_t p = 0; p < count; ++p) {
        const CClusterObj* c = ClusterAt(p);
        if (c == nullptr) {
            if (sizes.Value(p) != -1)
                return false;
            continue;
        }
        const MAttrCollection& ante = *c->antecedent;
        if (sizes.Value(p) != ante.count)
            return false;
        for (int32_t i = 0; i < ante.count; ++i) {
            const AttrObj& a = *ante.AttrAt(i);
            const int32_t base = OriginalAttrNr(a);
            if (base < 1 || base > kCondClIndexSize) {
                if (!unindexed.HasElem(p))
                    return false;
                continue;
            }
            if (!index[a.value ? 1 : 0][base].HasElem(p))
                return false;
        }
    }
    // Each (value, base, position) is counted once however often it occurs.
    for (int32_t p = 0; p < count; ++p) {
        const CClusterObj* c = ClusterAt(p);
        if (c == nullptr)
            continue;
        // An antecedent naming base 12 twice with the same value has size 2 but one index entry,
        // so repeats must not raise expected.
        base::NatSet seen[2] = {base::NatSet(4, 4), base::NatSet(4, 4)};
        for (int32_t i = 0; i < c->antecedent->count; ++i) {
            const AttrObj& a = *c->antecedent->AttrAt(i);
            const int32_t base = OriginalAttrNr(a);
            if (base >= 1 && base <= kCondClIndexSize && !seen[a.value ? 1 : 0].HasElem(base)) {
                seen[a.value ? 1 : 0].InsertElem(base);
                ++expected;
            }
        }
    }
    // The required entries were all found above, so equal totals leave no room for a stale or
    // surplus one.
    return indexed == expected;
}

}  // namespace checker::repr
