// Feature vectors and the feature vector index: the layout of a vector, shared leaves and the
// statistics line, the feature permutation, a trie walk against a linear scan under random
// insertions and deletions, and deletes of clauses that are not there.
#include "termtool/clauses/fv_index.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "index_test_util.h"
#include "termtool/clauses/freq_vector.h"
#include "termtool/lib/fixed_darray.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/output.h"
#include "termtool/lib/p_tree.h"

namespace index_test {
namespace {

std::vector<int64_t> Values(const FreqVector* v) {
    return std::vector<int64_t>(v->values, v->values + v->size);
}

/// Every node's clause_count, in a fixed walk order.
std::vector<int64_t> Counts(FVIndex* root) {
    std::vector<int64_t> out;
    std::vector<FVIndex*> work{root};
    while (!work.empty()) {
        FVIndex* n = work.back();
        work.pop_back();
        out.push_back(n->clause_count);
        FVIndexChildren(n, work);
    }
    return out;
}

/// Enters the clause through its packed form, which the caller releases.
void Insert(FVIAnchor* anchor, Clause* clause) {
    FreqVector* packed = FVIndexPackClause(clause, anchor);
    FVIndexInsert(anchor, packed);
    FVUnpackClause(packed);
}

/// What FVIAnchorFree prints.
std::string FreeAnchor(FVIAnchor* anchor) {
    FILE* saved = GlobalOut;
    std::string text = CaptureText([&](FILE* out) {
        GlobalOut = out;
        FVIAnchorFree(anchor);
    });
    GlobalOut = saved;
    return text;
}

TEST(FeatureVectorTest, CountsPerSignWithSharedSlotForLargeCodes) {
    SmallBank b({{"f", 1}, {"p", 1}, {"a", 0}, {"q", 1}});
    ASSERT_EQ(SigFindFCode(b.sig, "q"), 6);
    Clause* c = b.Clause_("p(a)|~q(f(a))");
    FreqVector* v = VarFreqVectorCompute(c, 5, FVICountFeatures);
    EXPECT_EQ(Values(v), (std::vector<int64_t>{1, 1, 2, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(v->clause, c);
    FreqVectorFreeReal(v);
    // Depths: f and a lie below the top of the negative side; p and q only at the top.
    FreqVector* d = VarFreqVectorCompute(c, 7, FVIDepthFeatures);
    ASSERT_EQ(d->size, 16);
    EXPECT_EQ(d->values[3], 1);  // f in the negative literal
    EXPECT_EQ(d->values[5], 2);  // a in the negative literal
    EXPECT_EQ(d->values[6], 0);  // q at the top
    EXPECT_EQ(d->values[8 + 5], 1);  // a in the positive literal
    FreqVectorFreeReal(d);
    // Packing without a limit carries no vector.
    FreqVector* packed = FVPackClause(c, nullptr, 1, 0);
    EXPECT_EQ(packed->size, 0);
    EXPECT_EQ(packed->values, nullptr);
    EXPECT_EQ(FVUnpackClause(packed), c);
    ClauseFree(c);
}

TEST(FeatureVectorTest, EqualVectorsShareOneLeaf) {
    SmallBank b({{"f", 1}, {"p", 1}, {"a", 0}, {"q", 1}});
    FVIAnchor* anchor = FVIAnchorAlloc(5, FVICountFeatures, nullptr);
    Clause* c1 = b.Clause_("p(a)|~q(f(a))");
    Clause* c2 = b.Clause_("~q(f(a))|p(a)");
    Insert(anchor, c1);
    Insert(anchor, c2);
    EXPECT_EQ(anchor->index_root->clause_count, 2);
    EXPECT_EQ(FVIndexCountNodes(anchor->index_root, true, false), 1);
    EXPECT_TRUE(FVIndexDelete(anchor, c1));
    EXPECT_EQ(anchor->index_root->clause_count, 1);
    // The path stays; an equal vector reuses it.
    Insert(anchor, c1);
    EXPECT_EQ(FVIndexCountNodes(anchor->index_root, false, false), 15);
    std::string line = FreeAnchor(anchor);
    EXPECT_EQ(line.rfind("# Freeing FVIndex. 1 leaves, 0 empty. Total nodes: 15. Mem: ", 0), 0u)
        << line;
    ClauseFree(c1);
    ClauseFree(c2);
}

TEST(FeatureVectorTest, PermutationKeepsInformativeFeaturesLast) {
    FreqVector* max = FreqVectorAlloc(10);
    FreqVector* min = FreqVectorAlloc(10);
    FreqVector* sum = FreqVectorAlloc(10);
    for (int i = 0; i < 10; i++) {
        max->values[i] = i % 3 == 0 ? 4 : 2 + i;  // spreads: 3k positions 4, others 2+i
        min->values[i] = i % 3 == 0 ? 4 : 0;
        sum->values[i] = i;
    }
    FixedDArray* all = PermVectorComputeInternal(max, min, sum, 50, false);
    ASSERT_EQ(all->length, 10);
    // Constant features first (larger position first on equal totals is not needed here:
    // their totals differ), then by growing spread.
    EXPECT_EQ(std::vector<long>(all->entries, all->entries + 10),
              (std::vector<long>{0, 3, 6, 9, 1, 2, 4, 5, 7, 8}));
    FixedDArray* informative = PermVectorComputeInternal(max, min, sum, 50, true);
    EXPECT_EQ(std::vector<long>(informative->entries, informative->entries + 6),
              (std::vector<long>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(informative->length, 6);
    FixedDArray* few = PermVectorComputeInternal(max, min, sum, 3, false);
    EXPECT_EQ(std::vector<long>(few->entries, few->entries + few->length),
              (std::vector<long>{5, 7, 8}));
    FreqVectorInitialize(max, 1);
    FreqVectorInitialize(min, 1);
    FixedDArray* one = PermVectorComputeInternal(max, min, sum, 50, true);
    ASSERT_EQ(one->length, 1);
    EXPECT_EQ(one->entries[0], 9);  // largest total among equal spreads comes last
    for (FixedDArray* p : {all, informative, few, one}) {
        FixedDArrayFree(p);
    }
    for (FreqVector* v : {max, min, sum}) {
        FreqVectorFreeReal(v);
    }
}

/// The clauses the trie holds whose vectors are element-wise at most `query`: children with
/// values 0 to query[d], through FVIndexGetNextNonEmptyNode.
void WalkAtMost(FVIndex* node, const FreqVector* query, int64_t depth, std::set<Clause*>& out) {
    if (depth == query->size) {
        PStack* s = PStackNew();
        PTreeToPStack(s, node->u.leaf_clauses);
        while (!PStackIsEmpty(s)) {
            out.insert(static_cast<Clause*>(PStackPopP(s)));
        }
        PStackRelease(s);
        return;
    }
    for (int64_t v = 0; v <= query->values[depth]; v++) {
        if (FVIndex* child = FVIndexGetNextNonEmptyNode(node, v)) {
            WalkAtMost(child, query, depth + 1, out);
        }
    }
}

TEST(FeatureVectorTest, TrieWalkEqualsLinearScanUnderRandomDeletions) {
    SmallBank b({{"f", 2}, {"g", 1}, {"a", 0}, {"b", 0}, {"c", 0}, {"p", 1}, {"q", 2}});
    RandomText gen(2031);
    // A limit below some codes, so that several symbols share the slot of code 0.
    FVIAnchor* anchor = FVIAnchorAlloc(6, FVICountAndDepthFeatures, nullptr);
    std::vector<Clause*> all;
    std::vector<Clause*> members;
    for (int k = 0; k < 10000; k++) {
        Clause* c = b.Clause_(gen.Clause_(3, 2));
        all.push_back(c);
        Insert(anchor, c);
        members.push_back(c);
        if (gen.Below(3) == 0) {
            size_t victim = static_cast<size_t>(gen.Below(static_cast<int>(members.size())));
            ASSERT_TRUE(FVIndexDelete(anchor, members[victim]));
            members.erase(members.begin() + static_cast<long>(victim));
        }
    }
    ASSERT_EQ(anchor->index_root->clause_count, static_cast<int64_t>(members.size()));
    std::vector<std::vector<int64_t>> vectors;
    for (Clause* c : members) {
        FreqVector* v = FVIndexPackClause(c, anchor);
        vectors.push_back(Values(v));
        FreqVectorFreeReal(v);
    }
    for (int q = 0; q < 300; q++) {
        Clause* probe = b.Clause_(gen.Clause_(4, 3));
        FreqVector* query = FVIndexPackClause(probe, anchor);
        std::set<Clause*> expected;
        for (size_t k = 0; k < members.size(); k++) {
            bool below = true;
            for (int64_t i = 0; i < query->size; i++) {
                below = below && vectors[k][static_cast<size_t>(i)] <= query->values[i];
            }
            if (below) {
                expected.insert(members[k]);
            }
        }
        std::set<Clause*> found;
        WalkAtMost(anchor->index_root, query, 0, found);
        ASSERT_EQ(found, expected) << "query " << q;
        FreqVectorFreeReal(query);
        ClauseFree(probe);
    }
    FreeAnchor(anchor);
    for (Clause* c : all) {
        ClauseFree(c);
    }
}

TEST(FeatureVectorTest, DeleteOfAbsentClauseChangesNoCount) {
    SmallBank b({{"f", 1}, {"p", 1}, {"a", 0}, {"q", 1}});
    FVIAnchor* anchor = FVIAnchorAlloc(5, FVICountFeatures, nullptr);
    Clause* stored = b.Clause_("p(a)|~q(f(a))");
    Clause* other = b.Clause_("p(f(f(a)))");     // its vector leaves every stored path
    Clause* twin = b.Clause_("~q(f(a))|p(a)");   // same vector as the stored one
    Insert(anchor, stored);
    std::vector<int64_t> before = Counts(anchor->index_root);
    EXPECT_FALSE(FVIndexDelete(anchor, other));
    EXPECT_EQ(Counts(anchor->index_root), before);
    EXPECT_FALSE(FVIndexDelete(anchor, twin));
    EXPECT_EQ(Counts(anchor->index_root), before);
    EXPECT_TRUE(FVIndexDelete(anchor, stored));
    EXPECT_EQ(anchor->index_root->clause_count, 0);
    EXPECT_EQ(FreeAnchor(anchor).rfind("# Freeing FVIndex. 1 leaves, 1 empty.", 0), 0u);
    for (Clause* c : {stored, other, twin}) {
        ClauseFree(c);
    }
}

}  // namespace
}  // namespace index_test
