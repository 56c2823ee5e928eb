// MStringList: duplicate modes, sorting, positions, and which strings and objects it owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "checker/base/string_list.h"
#include "tests/unit/checker_base/containers_test_util.h"

using namespace checker::base;
using containers_test::Counted;

namespace {

class ContainersStringList : public ::testing::Test {
protected:
    void SetUp() override { Counted::Live = 0; }

    void TearDown() override { EXPECT_EQ(Counted::Live, 0); }
};

std::vector<std::string> Strings(const MStringList& l) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < l.count; ++i)
        out.push_back(l.Get(i));
    return out;
}

TEST_F(ContainersStringList, DuplicateModes) {
    struct Case {
        const char* name;
        bool sorted;
        MDuplicates mode;
        std::vector<int32_t> positions;
        std::vector<std::string> strings;
    } cases[] = {
        {"sorted, ignore", true, dupIgnore, {0, 0, 1}, {"a", "b"}},
        {"sorted, accept", true, dupAccept, {0, 0, 1}, {"a", "b", "b"}},
        {"unsorted appends", false, dupIgnore, {0, 1, 2}, {"b", "a", "b"}},
        {"unsorted, error mode never checks", false, dupError, {0, 1, 2}, {"b", "a", "b"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MStringList l(0);
        l.sorted = c.sorted;
        l.duplicates = c.mode;
        std::vector<int32_t> positions;
        for (const char* s : {"b", "a", "b"})
            positions.push_back(l.Add(s));
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(Strings(l), c.strings);
    }
    MStringList acc(0);
    acc.sorted = true;
    acc.duplicates = dupAccept;
    acc.Add("a");
    EXPECT_EQ(acc.Add("a"), 0) << "a duplicate goes before the equal strings";
}

TEST_F(ContainersStringList, AddObjectUnderIgnoreReplacesObject) {
    MStringList l(0);
    l.sorted = true;
    l.duplicates = dupIgnore;
    Counted* first = new Counted(1);
    Counted* second = new Counted(2);
    EXPECT_EQ(l.AddObject("x", first), 0);
    EXPECT_EQ(l.AddObject("x", second), 0);
    EXPECT_EQ(l.GetObject(0), second);
    EXPECT_EQ(l.count, 1);
    delete first;  // replaced objects are not disposed of by the list
}

TEST_F(ContainersStringList, SortAndLookup) {
    MStringList l(0);
    for (const char* s : {"b", "a", "c", "a"})
        l.Add(s);
    EXPECT_EQ(l.IndexOf("a"), 1) << "unsorted: the first equal string";
    l.Sort();
    EXPECT_TRUE(l.sorted);
    EXPECT_EQ(Strings(l), (std::vector<std::string>{"a", "a", "b", "c"}));
    EXPECT_EQ(l.IndexOf("c"), 3);
    EXPECT_EQ(l.IndexOf("d"), -1);
    int32_t pos;
    EXPECT_FALSE(l.Find("bb", pos));
    EXPECT_EQ(pos, 3);
    MStringList one(0);
    one.Add("z");
    one.Sort();
    EXPECT_FALSE(one.sorted) << "a one-entry list keeps its flag";
}

TEST_F(ContainersStringList, EmptyAndLongStrings) {
    MStringList l(0);
    l.Add("");
    l.Add(std::string(300, 'q'));
    EXPECT_EQ(l.Get(0), "");
    EXPECT_EQ(l.Get(1), std::string(255, 'q'));
    EXPECT_EQ(l.IndexOf(std::string(300, 'q')), 1);
    l.Put(0, "filled");
    EXPECT_EQ(l.Get(0), "filled");
}

TEST_F(ContainersStringList, OwnershipOfObjects) {
    auto* l = new MStringList(0);
    Counted* kept = new Counted(1);
    l->AddObject("k", kept);
    l->AddObject("d", new Counted(2));
    l->AddObject("n", nullptr);
    l->Delete(0);  // the object of a deleted entry stays alive
    EXPECT_EQ(Counted::Live, 2);
    EXPECT_EQ(l->ObjectOf("d"), l->GetObject(0));
    EXPECT_EQ(l->IndexOfObject(l->GetObject(0)), 0);
    l->Move(0, 1);
    EXPECT_EQ(Strings(*l), (std::vector<std::string>{"n", "d"}));
    l->Exchange(0, 1);
    EXPECT_EQ(l->Get(0), "d");
    auto copy = CopyOf(*l);
    EXPECT_EQ(Counted::Live, 3) << "the copy holds its own objects";
    copy.reset();
    delete l;  // disposes of every object still attached
    EXPECT_EQ(Counted::Live, 1);
    delete kept;
}

TEST_F(ContainersStringList, ClearKeepsObjectsAndMoveInit) {
    MStringList l(8);
    Counted* c = new Counted(1);
    l.AddObject("a", c);
    l.duplicates = dupAccept;
    MStringList m(std::move(l));
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(m.duplicates, dupAccept);
    EXPECT_EQ(l.count, 0);
    m.Clear();
    EXPECT_EQ(m.capacity, 0);
    EXPECT_EQ(Counted::Live, 1);
    delete c;
}

TEST(ContainersStringListRandom, SortedModesAgainstModel) {
    for (MDuplicates mode : {dupIgnore, dupAccept}) {
        SCOPED_TRACE(mode == dupIgnore ? "ignore" : "accept");
        std::mt19937 rng(mode == dupIgnore ? 51 : 52);
        MStringList l(0);
        l.sorted = true;
        l.duplicates = mode;
        std::vector<std::string> model;
        for (int step = 0; step < 3000; ++step) {
            std::string w;
            for (unsigned n = rng() % 3 + 1; n > 0; --n)
                w.push_back(static_cast<char>('a' + rng() % 4));
            auto lo = std::lower_bound(model.begin(), model.end(), w);
            bool present = lo != model.end() && *lo == w;
            if (rng() % 4 == 0) {
                int32_t i = l.IndexOf(w);
                ASSERT_EQ(i >= 0, present);
                if (present) {
                    ASSERT_EQ(l.Get(i), w);
                    l.Delete(i);
                    model.erase(model.begin() + i);
                }
            } else {
                int32_t pos = l.Add(w);
                ASSERT_EQ(pos, lo - model.begin());
                if (mode == dupAccept || !present)
                    model.insert(lo, w);
            }
            ASSERT_EQ(l.count, static_cast<int32_t>(model.size()));
        }
        EXPECT_EQ(Strings(l), model);
    }
}

}  // namespace
