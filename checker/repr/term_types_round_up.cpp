// Rounding up: the adjectives of a type closed under the conditional clusters. A work set of
// cluster positions is fed by counters: a cluster's counter starts at the size of its
// antecedent and goes down as the counts of the base numbers of its antecedent rise, so that a
// cluster is tried only when enough of its antecedent may be present. Positions are tried from
// the newest cluster back.
#include <algorithm>
#include <utility>

#include "checker/base/int_containers.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/cond_cl_list.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"
#include "checker/repr/widening.h"

namespace checker::repr {

namespace {

// How often the antecedent of the cluster has an adjective of value v and base number n.
int32_t Occurrences(const CClusterObj& cluster, int v, int32_t n) {
    int32_t k = 0;
    const MAttrCollection& ante = *cluster.antecedent;
    for (int32_t i = 0; i < ante.count; ++i) {
        const AttrObj& a = *ante.AttrAt(i);
        if ((a.value ? 1 : 0) == v && OriginalAttrNr(a) == n)
            ++k;
    }
    return k;
}

// The state of one rounding up.
struct RoundUp {
    const MCondClList& list;
    base::IntSequence counters;
    base::NatSet work{32, 32};
    base::NatFunc previous[2] = {base::NatFunc(32, 32), base::NatFunc(32, 32)};
    base::NatFunc current[2] = {base::NatFunc(32, 32), base::NatFunc(32, 32)};

    explicit RoundUp(const MCondClList& l) : list(l), counters(l.sizes) {}

    // The counts of the base numbers of the adjectives, against those of the last recount:
    // every rise lowers the counters of the clusters that mention the base number, by the size
    // of the rise up to the number of times the cluster mentions it.
    void Recount(const MAttrCollection& adjectives) {
        for (auto& f : current)
            f = base::NatFunc(32, 32);
        for (int32_t i = 0; i < adjectives.count; ++i) {
            const AttrObj& a = *adjectives.AttrAt(i);
            current[a.value ? 1 : 0].Up(OriginalAttrNr(a));
        }
        for (int v = 0; v < 2; ++v) {
            const base::NatFunc& now = current[v];
            for (int32_t e = 0; e < now.count; ++e) {
                const int32_t n = now.items[e].x;
                const int32_t k = now.items[e].y;
                const int32_t before = previous[v].HasElem(n) ? previous[v].Value(n) : 0;
                if (before >= k || n < 1 || n > kCondClIndexSize)
                    continue;
                const base::NatSet& positions = list.index[v][n];
                for (int32_t j = 0; j < positions.count; ++j) {
                    const int32_t p = positions.items[j].x;
                    const int32_t drop =
                        std::min(k - before, Occurrences(*list.ClusterAt(p), v, n));
                    const int32_t c = counters.Value(p) - drop;
                    counters.AtPut(p, c);
                    if (c <= 0)
                        work.InsertElem(p);
                }
            }
        }
        // Clusters whose antecedent lies partly outside the index are tried at every recount.
        for (int32_t j = 0; j < list.unindexed.count; ++j)
            work.InsertElem(list.unindexed.Value(j));
        std::swap(previous, current);
    }
};

}  // namespace

bool ApplyCondCluster(const CClusterObj& cluster, const TypObj& type, MAttrCollection& adjectives) {
    if (!IsModeWider(*cluster.type, type))
        return false;
    DisposeLociTable();
    bool applied = false;
    if (cluster.antecedent->IsSubsetOf(adjectives, MatchAttrTest) &&
        !cluster.consequent->IsSubsetOf(adjectives, SameBaseAndValue)) {
        OwnedTyp w = WidenTypTo(*cluster.type, CopyTyp(type));
        if (w && SameRadix(*cluster.type, *w, false) && CheckLociTypes(cluster.lociTypes)) {
            StartLociSubstitution();
            adjectives.EnlargeBy(*cluster.consequent);
            StopLociSubstitution();
            applied = true;
        }
    }
    DisposeLociTable();
    return applied;
}

void RoundUpClusters(const MCondClList& list, MAttrCollection& adjectives, const TypObj& type) {
    if (list.count == 0)
        return;
    RoundUp r(list);
    for (int32_t i = 0; i < list.count; ++i) {
        if (r.counters.Value(i) == 0)
            r.work.InsertElem(i);
    }
    r.Recount(adjectives);
    while (adjectives.consistent && r.work.count > 0) {
        const int32_t i = r.work.items[r.work.count - 1].x;
        r.work.DeleteElem(i);
        const CClusterObj* cluster = list.ClusterAt(i);
        if (cluster != nullptr && ApplyCondCluster(*cluster, type, adjectives))
            r.Recount(adjectives);
    }
}

void RoundUpAttrColl(MAttrCollection& adjectives, const TypObj& type) {
    if (CondClusters)
        RoundUpClusters(*CondClusters, adjectives, type);
}

void RoundUpTypAttrs(TypObj& type) {
    OwnedAttrColl rounded = CopyAttrColl(*type.upper);
    RoundUpAttrColl(*rounded, type);
    type.upper = std::move(rounded);
}

}  // namespace checker::repr
