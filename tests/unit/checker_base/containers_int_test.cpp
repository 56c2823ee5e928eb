// Integer containers: sequences, sets, relations, natural sets and functions, BinIntFunc, with
// randomised runs of the sorted ones against std:: models.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "checker/base/int_containers.h"

using namespace checker::base;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Pairs go in one by one through Assign, so they may come in any key order, but a key listed twice
// with two values would leave the result inconsistent. The growth step of 4 set here is what the
// assignment test later reads back as delta.
NatFunc MakeFunc(const Pairs& pairs) {
    NatFunc f(4, 4);
    for (auto [k, v] : pairs)
        f.Assign(k, v);
    return f;
}

// Reads the raw items in stored order, so comparing the result with a Pairs literal checks the
// sort order as well as the contents. It also serves NatFunc, where y is the value of key x; for a
// plain set y stays 0.
Pairs PairsOf(const NatSet& s) {
    Pairs out;
    for (int32_t i = 0; i < s.count; ++i)
        out.emplace_back(s.items[i].x, s.items[i].y);
    return out;
}

TEST(ContainersInt, SequenceIndexOfIsLast) {
    IntSequence s(0);
    for (int v : {5, 7, 5})
        s.Insert(v);
    EXPECT_EQ(s.IndexOf(5), 2);
    EXPECT_EQ(s.IndexOf(8), -1);
    // AtInsert shifts the rest up, giving 9, 5, 7, 5. AtPut then overwrites the last with 1, and
    // AtDelete(1) closes the gap to leave 9, 7, 1.
    s.AtInsert(0, 9);
    EXPECT_EQ(s.Value(0), 9);
    s.AtPut(3, 1);
    s.AtDelete(1);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.Value(2), 1);
    IntSequence copy(s);
    EXPECT_EQ(copy.count, 3);
    // Different storage addresses show the copy is deep, which is why it still reads 9 after the
    // original is cleared.
    EXPECT_NE(copy.items, s.items);
    s.Clear();
    // Clear gives up the capacity too, not just the count.
    EXPECT_EQ(s.limit, 0);
    EXPECT_EQ(copy.Value(0), 9);
}

TEST(ContainersInt, IntSetInsertGivesPositions) {
    IntSet s(0);
    std::vector<int32_t> positions;
    for (int v : {3, 1, 3, 2})
        positions.push_back(s.Insert(v));
    // Insert returns where the value sits, whether new or already there: 3 goes to 0, 1 goes
    // before it at 0, the second 3 is found at 1, and 2 lands at 1 between them.
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 0, 1, 1}));
    ASSERT_EQ(s.count, 3);
    EXPECT_EQ(s.Value(0), 1);
    EXPECT_EQ(s.Value(2), 3);
    // DeleteElem returns the position the value had, or -1 when it is absent. The removal also
    // leaves {1, 3}, which the subset checks below depend on.
    EXPECT_EQ(s.DeleteElem(2), 1);
    EXPECT_EQ(s.DeleteElem(2), -1);
    IntSet t(0);
    for (int v : {1, 3, 4})
        t.Insert(v);
    EXPECT_TRUE(s.IsSubsetOf(t));
    EXPECT_TRUE(t.IsSupersetOf(s));
    EXPECT_FALSE(t.IsSubsetOf(s));
    EXPECT_FALSE(s.IsDisjointWith(t));
    IntSet u(0);
    u.Insert(2);
    EXPECT_TRUE(u.IsDisjointWith(t));
    EXPECT_FALSE(s.IsEqualTo(t));
}

TEST(ContainersInt, IntRelKeepsPairsOnce) {
    IntRel r(0);
    r.InsertPair(2, 1);
    r.InsertPair(1, 7);
    r.InsertPair(2, 1);
    r.Insert({1, 3});
    // The repeated (2, 1) is dropped, and the rest are ordered by x and then y: (1, 3), (1, 7),
    // (2, 1).
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.IndexOf(1, 3), 0);
    EXPECT_EQ(r.IndexOf(2, 1), 2);
    EXPECT_EQ(r.IndexOf(2, 2), -1);
    r.AtDelete(0);
    EXPECT_FALSE(r.HasPair(1, 3));
    // Unlike the relation, the pair sequence keeps a repeated pair.
    IntPairSeq seq(0);
    seq.InsertPair(2, 1);
    seq.InsertPair(2, 1);
    EXPECT_EQ(seq.count, 2);
}

TEST(ContainersInt, NatSetOperations) {
    // Capacity 2 is too small for the three distinct elements of a, so filling it also exercises
    // growth.
    NatSet a(2, 4), b(2, 4);
    for (int x : {5, 1, 3, 1})
        a.InsertElem(x);
    EXPECT_EQ(PairsOf(a), (Pairs{{1, 0}, {3, 0}, {5, 0}}));
    for (int x : {3, 9})
        b.InsertElem(x);
    EXPECT_FALSE(a.IsDisjointWith(b));
    // The steps build on one another: {1, 3, 5} cut down to {3, 9} gives {3}, adding b gives {3,
    // 9}, and removing a's elements leaves {9}. The copy keeps a intact for the checks in between.
    NatSet c(a);
    c.IntersectWith(b);
    EXPECT_EQ(PairsOf(c), (Pairs{{3, 0}}));
    EXPECT_TRUE(c.IsSubsetOf(a));
    EXPECT_TRUE(a.IsSupersetOf(c));
    c.AddAll(b);
    EXPECT_EQ(PairsOf(c), (Pairs{{3, 0}, {9, 0}}));
    c.RemoveAll(a);
    EXPECT_EQ(PairsOf(c), (Pairs{{9, 0}}));
    EXPECT_TRUE(c.IsEqualTo(NatSet::InitWithElem(9)));
    NatSet moved(std::move(a));
    EXPECT_EQ(moved.count, 3);
    // A moved-from set must hold no storage, otherwise two destructors would release the same
    // items.
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.items, nullptr);
    // With duplicates, equal elements are kept and Search finds the first of them.
    NatSet d(0, 4);
    // The flag is set while the set is still empty. The pairs then sort to 2, 4, 4, so the first 4
    // is at position 1.
    d.duplicates = true;
    d.Insert({4, 1});
    d.Insert({4, 2});
    d.Insert({2, 0});
    int32_t pos;
    EXPECT_TRUE(d.Search(4, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(d.count, 3);
}

TEST(ContainersInt, NatFuncUpDownAssign) {
    NatFunc f(0, 4);
    f.Up(4);
    f.Up(4);
    // Up on a missing key starts it at 1, so two calls give 2. Down removes the entry when its
    // value reaches 0, so a function never shows a key counted down to nothing.
    EXPECT_EQ(f.Value(4), 2);
    f.Down(4);
    f.Down(4);
    EXPECT_EQ(f.count, 0);
    f.Assign(1, 2);
    // Assigning the same value again is harmless. A different value for an existing key marks the
    // function inconsistent and drops both its entries and its storage.
    f.Assign(1, 2);
    EXPECT_TRUE(f.consistent);
    f.Assign(1, 3);
    EXPECT_FALSE(f.consistent);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(f.limit, 0);
    f.Assign(2, 2);  // ignored once inconsistent
    f.Up(2);
    f.Down(7);  // no error either
    EXPECT_EQ(f.count, 0);
}

TEST(ContainersInt, NatFuncJoinedWith) {
    struct Case {
        const char* name;
        Pairs f, g;
        // True when the two functions disagree on a common key, in which case JoinedWith returns
        // null and the joined column is not looked at.
        bool null;
        Pairs joined;
    } cases[] = {
        {"conflict", {{1, 2}}, {{1, 3}}, true, {}},
        {"disjoint keys", {{1, 2}}, {{2, 5}}, false, {{1, 2}, {2, 5}}},
        {"agreeing common key",
         {{1, 2}, {4, 1}},
         {{1, 2}, {3, 3}},
         false,
         {{1, 2}, {3, 3}, {4, 1}}},
        {"empty g", {{1, 2}}, {}, false, {{1, 2}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NatFunc f = MakeFunc(c.f), g = MakeFunc(c.g);
        std::unique_ptr<NatFunc> j = f.JoinedWith(g);
        EXPECT_EQ(PairsOf(f), c.f) << "the arguments do not change";
        EXPECT_EQ(PairsOf(g), c.g);
        if (c.null) {
            EXPECT_EQ(j, nullptr);
        } else {
            // The ASSERT form leaves the test on a null result, so the dereferences that follow
            // cannot run on it.
            ASSERT_NE(j, nullptr);
            EXPECT_EQ(PairsOf(*j), c.joined);
            EXPECT_TRUE(j->consistent);
        }
    }
    // Keys 1 and 2 cannot conflict, so the null result can come only from the inconsistent mark on
    // the argument.
    NatFunc bad = MakeFunc({{1, 1}});
    bad.MarkInconsistent();
    EXPECT_EQ(MakeFunc({{2, 2}}).JoinedWith(bad), nullptr);
}

TEST(ContainersInt, NatFuncCompareInclusionAndMaxUnion) {
    struct Case {
        Pairs f, g;
        // The result is -1 when f is contained in g, 1 when only g is contained in f, and 0 when
        // neither holds. Containment compares values too, so {1, 1} against {1, 2} gives 0; equal
        // functions, two empty ones included, count as -1.
        int expected;
    } cases[] = {
        {{{1, 1}}, {{1, 1}, {2, 1}}, -1},
        {{{1, 1}, {2, 1}}, {{1, 1}}, 1},
        {{{1, 1}}, {{1, 2}}, 0},
        {{{1, 1}}, {{1, 1}}, -1},  // equal functions
        {{}, {}, -1},
    };

    for (const Case& c : cases) {
        EXPECT_EQ(MakeFunc(c.f).CompareInclusion(MakeFunc(c.g)), c.expected);
    }
    // On the common key 1 the larger of 2 and 5 wins; the other keys are taken over as they are. A
    // differing value is no conflict here, unlike in a join.
    NatFunc u = NatFunc::InitMaxUnion(MakeFunc({{1, 2}, {3, 1}}), MakeFunc({{1, 5}, {2, 1}}));
    EXPECT_EQ(PairsOf(u), (Pairs{{1, 5}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(u.consistent);

    // A function majorizes another when it has at least the other's value on each of the other's
    // keys. The extra key 2 does not matter, while 3 against 4 fails.
    EXPECT_TRUE(MakeFunc({{1, 3}, {2, 1}}).Majorizes(MakeFunc({{1, 2}})));
    EXPECT_FALSE(MakeFunc({{1, 3}}).Majorizes(MakeFunc({{1, 4}})));
    EXPECT_EQ(MakeFunc({{1, 3}}).CompareWith(MakeFunc({{1, 3}})), 0);
    EXPECT_EQ(MakeFunc({{1, 3}}).CompareWith(MakeFunc({{1, 4}})), -1);
    // Keys are compared before values: key 2 ranks above key 1 although its value 0 is below 4.
    EXPECT_EQ(MakeFunc({{2, 0}}).CompareWith(MakeFunc({{1, 4}})), 1);
    EXPECT_EQ(MakeFunc({{1, 3}, {2, 4}}).SumOfValues(), 7);
    NatFunc a = MakeFunc({{1, 3}});
    // Key 1 becomes 3 + 1 = 4, and the missing key 0 is inserted with its value 2 at its sorted
    // place in front.
    a.AddValues(MakeFunc({{1, 1}, {0, 2}}));
    EXPECT_EQ(PairsOf(a), (Pairs{{0, 2}, {1, 4}}));
    NatFunc jw = MakeFunc({{1, 3}});
    jw.JoinWith(MakeFunc({{2, 2}}));
    EXPECT_EQ(PairsOf(jw), (Pairs{{1, 3}, {2, 2}}));
    // The in-place join has no null to return, so a clash, here 2 against 5 on key 2, shows up as
    // the inconsistent mark on the target.
    jw.JoinWith(MakeFunc({{2, 5}}));
    EXPECT_FALSE(jw.consistent);
}

TEST(ContainersInt, AssignmentCopiesDeeplyAndMoves) {
    NatFunc a = MakeFunc({{1, 2}, {3, 4}});
    NatFunc b(0, 0);
    b = a;
    b.Up(1);
    EXPECT_EQ(a.Value(1), 2) << "the copy owns its own entries";
    EXPECT_EQ(b.Value(1), 3);
    // Assignment takes over the source's growth step as well; b was built with 0.
    EXPECT_EQ(b.delta, 4);
    NatFunc c(0, 0);
    c = std::move(b);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(b.items, nullptr);
    // Both names refer to one object, so an assignment that released its target before reading the
    // source would lose the entries.
    NatFunc& alias = c;
    c = alias;  // self-assignment keeps the entries
    EXPECT_EQ(c.Value(3), 4);
    IntSet s(0), t(0);
    s.Insert(4);
    t = s;
    t.Insert(5);
    EXPECT_EQ(s.count, 1);
    BinIntFunc f(0), g(0);
    f.Up(1, 1);
    g = f;
    g.Up(1, 1);
    EXPECT_EQ(f.Value(1, 1), 1);
}

// Having no entries does not make a function consistent: this shared constant carries the
// inconsistent mark, and a copy inherits it, so it is no substitute for a freshly built empty
// function.
TEST(ContainersInt, EmptyNatFuncIsInconsistent) {
    EXPECT_EQ(EmptyNatFunc.count, 0);
    EXPECT_EQ(EmptyNatFunc.limit, 0);
    EXPECT_EQ(EmptyNatFunc.delta, 0);
    EXPECT_FALSE(EmptyNatFunc.consistent);
    NatFunc copy(EmptyNatFunc);
    EXPECT_FALSE(copy.consistent);
}

TEST(ContainersInt, NatSeq) {
    NatSeq s(0, 4);
    s.InsertElem(7);
    s.InsertElem(9);
    EXPECT_EQ(s.Value(1), 9);
    // Reading past the end yields 0 rather than an error; the sequence has only two elements here.
    EXPECT_EQ(s.Value(5), 0);
    EXPECT_EQ(s.IndexOfValue(7), 0);
    EXPECT_EQ(s.IndexOfValue(3), -1);
    s.InsertElem(7);
    // The sequence is now 7, 9, 7, and the lookup reports the last match, as IntSequence does.
    EXPECT_EQ(s.IndexOfValue(7), 2);
}

TEST(ContainersInt, BinIntFunc) {
    BinIntFunc f(0);
    f.Assign(1, 2, 3);
    f.Assign(1, 2, 3);
    EXPECT_EQ(f.count, 1);
    f.Up(0, 5);
    f.Up(0, 5);
    EXPECT_EQ(f.Value(0, 5), 2);
    // Keys are ordered by the first number and then the second, so (0, 5) comes before (1, 2)
    // although it was added later.
    EXPECT_EQ(f.IndexOf(0, 5), 0);
    f.Down(0, 5);
    f.Down(0, 5);
    EXPECT_FALSE(f.HasKey(0, 5));
    BinIntFunc g(0);
    g.Assign(1, 2, 1);
    g.Assign(4, 4, 4);
    // Values of shared keys add up, 3 + 1 = 4 for (1, 2), and the new key (4, 4) is inserted with
    // 4, which makes the sum 8.
    f.AddValues(g);
    EXPECT_EQ(f.Value(1, 2), 4);
    EXPECT_EQ(f.Value(4, 4), 4);
    EXPECT_EQ(f.Sum(), 8);
    auto c = CopyOf(f);
    EXPECT_NE(c->items, f.items);
    EXPECT_EQ(c->Value(4, 4), 4);
    c.reset();
}

TEST(ContainersInt, QuickSortInts) {
    std::mt19937 rng(3);
    std::vector<int32_t> v(500);
    // The 500 values are drawn from just 50 numbers, -25 to 24, so the sort meets both negatives
    // and many equal elements.
    for (auto& x : v)
        x = static_cast<int32_t>(rng() % 50) - 25;
    std::vector<int32_t> expected = v;
    std::sort(expected.begin(), expected.end());
    // The bounds are inclusive, hence size - 1 for the last index.
    QuickSortInts(v.data(), 0, static_cast<int32_t>(v.size()) - 1);
    EXPECT_EQ(v, expected);
}

TEST(ContainersInt, CapsAndGrowth) {
    IntSequence s(0);
    std::vector<int32_t> seen;
    // The last growth is from 76 by a quarter, 19, to 95, so 95 insertions fill the final capacity
    // exactly and no further growth follows.
    for (int i = 0; i < 95; ++i) {
        int32_t before = s.limit;
        s.Insert(i);
        if (s.limit != before)
            seen.push_back(s.limit);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95}));
    // A request above the cap is cut down to it. Each container type has its own cap, as the
    // BinIntFunc below shows.
    s.SetLimit(1 << 20);
    EXPECT_EQ(s.limit, kMaxIntListSize);
    BinIntFunc b(0);
    b.SetLimit(1 << 20);
    EXPECT_EQ(b.limit, kMaxBinIntFuncSize);
    NatSet n(0, 4);
    n.InsertElem(1);
    EXPECT_EQ(n.limit, 4) << "a NatSet grows by its delta, not by the rule";
}

// ---------------------------------------------------------------------------------------------
// Randomised runs.

// Expects the container's items, in order, to be the model's (x, y) pairs; the model is a
// std::set of pairs or a std::map from x to y.
template <class Container, class Model>
void ExpectPairItems(const Container& c, const Model& model) {
    // A failed ASSERT returns from this helper only, not from the calling test. It still keeps the
    // loop from indexing past the stored items when the sizes differ.
    ASSERT_EQ(c.count, static_cast<int32_t>(model.size()));
    int32_t i = 0;
    for (auto [x, y] : model) {
        EXPECT_EQ(c.items[i].x, x) << "item " << i;
        EXPECT_EQ(c.items[i].y, y) << "item " << i;
        ++i;
    }
}

TEST(ContainersIntRandom, IntSetAgainstStdSet) {
    // The fixed seed makes each run replay the same operations, so a failure can be repeated.
    std::mt19937 rng(11);
    IntSet s(0);
    std::set<int32_t> model;
    for (int step = 0; step < 5000; ++step) {
        int32_t v = static_cast<int32_t>(rng() % 300) - 150;
        switch (rng() % 3) {
            case 0: {
                int32_t pos = s.Insert(v);
                model.insert(v);
                ASSERT_EQ(pos, std::distance(model.begin(), model.find(v)));
                break;
            }
            case 1: {
                auto it = model.find(v);
                // The position has to be worked out before the model erases the value, since
                // afterwards nothing tells where it was.
                int32_t expected = it == model.end() ? -1 : std::distance(model.begin(), it);
                ASSERT_EQ(s.DeleteElem(v), expected);
                model.erase(v);
                break;
            }
            default:
                ASSERT_EQ(s.HasElem(v), model.count(v) == 1);
        }
        ASSERT_EQ(s.count, static_cast<int32_t>(model.size()));
    }
    int32_t i = 0;
    for (int32_t v : model)
        ASSERT_EQ(s.Value(i++), v);
}

TEST(ContainersIntRandom, IntRelAgainstStdSet) {
    std::mt19937 rng(12);
    IntRel r(0);
    std::set<std::pair<int32_t, int32_t>> model;
    for (int step = 0; step < 5000; ++step) {
        int32_t x = static_cast<int32_t>(rng() % 20) - 10, y = static_cast<int32_t>(rng() % 20);
        // Two draws in three insert, so the relation fills up over its 400 possible pairs while
        // removals still find something to delete.
        if (rng() % 3 != 0) {
            r.InsertPair(x, y);
            model.insert({x, y});
        } else {
            int32_t at = r.IndexOf(x, y);
            ASSERT_EQ(at >= 0, model.count({x, y}) == 1);
            if (at >= 0)
                r.AtDelete(at);
            // Erasing an absent pair does nothing in std::set, so the miss needs no branch of its
            // own.
            model.erase({x, y});
        }
        ASSERT_EQ(r.count, static_cast<int32_t>(model.size()));
    }
    ExpectPairItems(r, model);
}

TEST(ContainersIntRandom, NatSetWithAndWithoutDuplicates) {
    for (bool dup : {false, true}) {
        SCOPED_TRACE(dup ? "duplicates" : "unique");
        std::mt19937 rng(dup ? 21 : 22);
        NatSet s(0, 8);
        s.duplicates = dup;
        std::multiset<int32_t> model;
        for (int step = 0; step < 4000; ++step) {
            int32_t x = static_cast<int32_t>(rng() % 100);
            int op = rng() % 3;
            if (op == 0) {
                s.InsertElem(x);
                // A multiset models both modes: without duplicates the model itself must refuse a
                // value it already has.
                if (dup || model.count(x) == 0)
                    model.insert(x);
            } else if (op == 1) {
                s.DeleteElem(x);
                // Erasing through the iterator removes a single occurrence, matching DeleteElem;
                // erasing by value would remove all equal ones.
                auto it = model.find(x);
                if (it != model.end())
                    model.erase(it);
            } else {
                int32_t pos;
                bool found = s.Search(x, pos);
                ASSERT_EQ(found, model.count(x) > 0);
                // Search sets the position on a miss too: it is the place where x would be
                // inserted, and with duplicates the first of the equal elements.
                ASSERT_EQ(pos, std::distance(model.begin(), model.lower_bound(x)));
            }
            ASSERT_EQ(s.count, static_cast<int32_t>(model.size()));
        }
        int32_t i = 0;
        for (int32_t x : model)
            ASSERT_EQ(s.items[i++].x, x);
    }
}

TEST(ContainersIntRandom, NatFuncAgainstStdMap) {
    std::mt19937 rng(31);
    NatFunc f(0, 4);
    std::map<int32_t, int32_t> model;
    for (int step = 0; step < 5000; ++step) {
        int32_t k = static_cast<int32_t>(rng() % 60);
        int op = rng() % 4;
        if (op == 0) {
            f.Up(k);
            ++model[k];
        } else if (op == 1 && model.count(k)) {
            f.Down(k);
            if (--model[k] == 0)
                model.erase(k);
        } else if (op == 2 && !model.count(k)) {
            int32_t v = static_cast<int32_t>(rng() % 5) + 1;
            f.Assign(k, v);
            model[k] = v;
        } else {
            ASSERT_EQ(f.HasElem(k), model.count(k) == 1);
            if (model.count(k)) {
                ASSERT_EQ(f.Value(k), model[k]);
            }
        }
        ASSERT_TRUE(f.consistent);
        ASSERT_EQ(f.count, static_cast<int32_t>(model.size()));
    }
    ExpectPairItems(f, model);
}

TEST(ContainersIntRandom, BinIntFuncAgainstStdMap) {
    std::mt19937 rng(41);
    BinIntFunc f(0);
    std::map<std::pair<int32_t, int32_t>, int32_t> model;
    for (int step = 0; step < 5000; ++step) {
        // Braced initialisation evaluates left to right, so the two draws fill the key in a fixed
        // order. The second number runs from -7 to 7 and covers negative keys.
        std::pair<int32_t, int32_t> key{static_cast<int32_t>(rng() % 15),
                                        static_cast<int32_t>(rng() % 15) - 7};
        int op = rng() % 3;
        if (op == 0) {
            f.Up(key.first, key.second);
            ++model[key];
        } else if (op == 1 && model.count(key)) {
            f.Down(key.first, key.second);
            if (--model[key] == 0)
                model.erase(key);
        } else {
            ASSERT_EQ(f.HasKey(key.first, key.second), model.count(key) == 1);
        }
        ASSERT_EQ(f.count, static_cast<int32_t>(model.size()));
    }
    int32_t i = 0;
    // These items have three fields, two for the key and one for the value, so the pair helper
    // above does not fit.
    for (auto [key, v] : model) {
        ASSERT_EQ(f.items[i].x, key.first);
        ASSERT_EQ(f.items[i].y, key.second);
        ASSERT_EQ(f.items[i].value, v);
        ++i;
    }
}

}  // namespace
