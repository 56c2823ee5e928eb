// The adjective collection: contradiction empties it for good, the merge keeps the order and
// finds clashes, the subset and equality tests, and the sharing of argument-less adjectives,
// which must never free a shared one nor change the pid written for an occurrence.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "checker/repr/copy.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::Args;
using repr_test::Attr;
using repr_test::TestEnv;
using repr_test::V;

namespace {

class AttrCollection : public ::testing::Test {
protected:
    void SetUp() override {
        // Attributes 1 to 9; attribute 10 redefines attribute 2.
        for (int i = 1; i <= 9; ++i)
            env.AddAttr();
        env.AddAttr(0, 2, 0);
    }

    TestEnv env;
};

OwnedAttrColl Coll(std::initializer_list<int> attrs) {
    return repr_test::Attrs(attrs);
}

std::vector<int> Signed(const MAttrCollection& c) {
    return repr_test::SignedAttrs(c);
}

TEST_F(AttrCollection, TheNegationOfAPresentAdjectiveMakesItInconsistent) {
    OwnedAttrColl c = Coll({5, 3});
    EXPECT_EQ(Signed(*c), (std::vector<int>{3, 5}));
    c->Insert(Attr(5, 1));  // the same again: dropped
    EXPECT_EQ(c->count, 2);
    c->Insert(Attr(5, 0));
    EXPECT_FALSE(c->consistent);
    EXPECT_EQ(c->count, 0);
    // Later inserts are dropped (and freed: the sanitizers see a leak otherwise).
    c->Insert(Attr(7, 1));
    c->InsertAttr(8, 1, Args(V('C', 1)));
    EXPECT_EQ(c->count, 0);
    EXPECT_FALSE(c->consistent);
}

TEST_F(AttrCollection, ARedefinitionTakesThePlaceOfTheAttributeItRedefines) {
    OwnedAttrColl c = Coll({2});
    c->Insert(Attr(10, 0));  // attribute 10 redefines 2: its negation clashes
    EXPECT_FALSE(c->consistent);
}

TEST_F(AttrCollection, EnlargeByMergesInOrderAndFindsClashes) {
    struct Case {
        const char* name;
        std::vector<int> self;
        std::vector<int> other;
        bool selfConsistent;
        bool otherConsistent;
        std::vector<int> expected;  // empty with consistent false below
        bool consistent;
    };

    const Case cases[] = {
        {"merge", {2, 6}, {1 + 2, 4, 6, 9}, true, true, {2, 3, 4, 6, 9}, true},
        {"other empty", {2, 6}, {}, true, true, {2, 6}, true},
        {"self empty", {}, {4, 5}, true, true, {4, 5}, true},
        {"clash", {2, 6}, {4, -6}, true, true, {}, false},
        {"other inconsistent", {2, 6}, {}, true, false, {}, false},
        {"self inconsistent", {}, {4}, false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedAttrColl self = NewEmptyAttrColl();
        for (int a : c.self)
            self->Insert(Attr(a < 0 ? -a : a, a < 0 ? 0 : 1));
        if (!c.selfConsistent)
            self->MarkInconsistent();
        OwnedAttrColl other = NewEmptyAttrColl();
        for (int a : c.other)
            other->Insert(Attr(a < 0 ? -a : a, a < 0 ? 0 : 1));
        if (!c.otherConsistent)
            other->MarkInconsistent();
        self->EnlargeBy(*other);
        EXPECT_EQ(self->consistent, c.consistent);
        EXPECT_EQ(Signed(*self), c.expected);
        // The other collection keeps its own adjectives: the merged ones are copies.
        if (c.otherConsistent) {
            EXPECT_EQ(other->count, static_cast<int32_t>(c.other.size()));
        }
    }
}

TEST_F(AttrCollection, EnlargeByUnderSubstitutionSortsTheCopies) {
    // Adjectives over loci become adjectives over the substitutes, whose order differs.
    OwnedAttrColl pattern = NewEmptyAttrColl();
    pattern->Insert(Attr(4, 1, Args(V('A', 1))));
    pattern->Insert(Attr(4, 1, Args(V('A', 2))));
    OwnedAttrColl target = NewEmptyAttrColl();
    OwnedTrmList substitutes = Args(V('C', 9), V('C', 1));
    OwnedAttrColl inst = InstAttrColl(*pattern, substitutes.get());
    target->EnlargeBy(*inst);
    ASSERT_EQ(target->count, 2);
    auto nrOfArg = [&](int32_t i) {
        return static_cast<VarTrmObj&>(*target->AttrAt(i)->args->term).nr;
    };
    EXPECT_EQ(nrOfArg(0), 1);
    EXPECT_EQ(nrOfArg(1), 9);
}

TEST_F(AttrCollection, SubsetAndEqualityTests) {
    struct Case {
        const char* name;
        std::vector<int> a;
        std::vector<int> b;
        bool subset;  // a IsSubsetOf b under EqAttr
        bool equal;   // a IsEqualTo b under EqAttr
    };

    const Case cases[] = {
        {"empty in anything", {}, {3, 4}, true, false},
        {"proper subset", {3, 7}, {3, 5, 7}, true, false},
        {"equal", {3, 5}, {3, 5}, true, true},
        {"value differs", {3, -5}, {3, 5}, false, false},
        {"missing", {3, 6}, {3, 5, 7}, false, false},
        {"larger", {3, 5, 7}, {3, 5}, false, false},
        {"redefinition counts as its original", {10}, {2}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedAttrColl a = NewEmptyAttrColl();
        for (int x : c.a)
            a->Insert(Attr(x < 0 ? -x : x, x < 0 ? 0 : 1));
        OwnedAttrColl b = NewEmptyAttrColl();
        for (int x : c.b)
            b->Insert(Attr(x < 0 ? -x : x, x < 0 ? 0 : 1));
        EXPECT_EQ(a->IsSubsetOf(*b, EqAttr), c.subset);
        EXPECT_EQ(a->IsEqualTo(*b, EqAttr), c.equal);
    }
}

TEST_F(AttrCollection, SubsetComparesArgumentsOnlyWhenTheTestDoes) {
    OwnedAttrColl a = NewEmptyAttrColl();
    a->Insert(Attr(4, 1, Args(V('C', 1))));
    OwnedAttrColl b = NewEmptyAttrColl();
    b->Insert(Attr(4, 1, Args(V('C', 2))));
    EXPECT_FALSE(a->IsSubsetOf(*b, EqAttr));
    EXPECT_TRUE(a->IsSubsetOf(*b, SameBaseAndValue));
}

TEST_F(AttrCollection, SharedAdjectivesAreOneObjectNeverFreedByACollection) {
    AttrSharing = true;
    AttrObj* first = nullptr;
    {
        OwnedAttrColl c1 = NewEmptyAttrColl();
        OwnedAttrColl c2 = NewEmptyAttrColl();
        c1->Insert(Attr(3));
        c2->Insert(Attr(3));
        ASSERT_EQ(c1->count, 1);
        ASSERT_EQ(c2->count, 1);
        first = c1->AttrAt(0);
        EXPECT_EQ(c2->AttrAt(0), first);
        EXPECT_TRUE(first->shared);
        // A copy of the collection gets the same object too.
        OwnedAttrColl copy = CopyAttrColl(*c1);
        EXPECT_EQ(copy->AttrAt(0), first);
        // An adjective with arguments is never shared.
        c1->Insert(Attr(4, 1, Args(V('C', 1))));
        c2->Insert(Attr(4, 1, Args(V('C', 1))));
        EXPECT_NE(c1->AttrAt(1), c2->AttrAt(1));
        // A contradiction empties the collection without freeing the shared adjective.
        c2->Insert(Attr(3, 0));
        EXPECT_FALSE(c2->consistent);
    }
    // The collections are gone; the shared adjective is not (the sanitizers see a use after
    // free otherwise).
    EXPECT_EQ(first->nr, 3);
    EXPECT_EQ(SharedAttrCount(), 1);  // the refused negation was never stored
}

TEST_F(AttrCollection, SharingKeepsThePidOfEachOccurrence) {
    AttrSharing = true;
    OwnedAttrColl c1 = NewEmptyAttrColl();
    OwnedAttrColl c2 = NewEmptyAttrColl();
    OwnedAttrColl c3 = NewEmptyAttrColl();
    c1->Insert(Attr(3, 1, nullptr, 7));
    c2->Insert(Attr(3, 1, nullptr, 8));
    c3->Insert(Attr(3, 1, nullptr, 7));
    EXPECT_NE(c1->AttrAt(0), c2->AttrAt(0));
    EXPECT_EQ(c1->AttrAt(0)->pid, 7);
    EXPECT_EQ(c2->AttrAt(0)->pid, 8);
    EXPECT_EQ(c3->AttrAt(0), c1->AttrAt(0));
}

TEST_F(AttrCollection, RenewAttrsDropsPositivePids) {
    OwnedAttrColl c = NewEmptyAttrColl();
    c->Insert(Attr(3, 1, Args(V('C', 1)), 12));
    c->Insert(Attr(5, 0, nullptr, -2));
    c->RenewAttrs();
    EXPECT_EQ(c->AttrAt(0)->pid, 0);
    EXPECT_EQ(c->AttrAt(0)->value, 1);
    ASSERT_NE(c->AttrAt(0)->args, nullptr);
    EXPECT_EQ(c->AttrAt(1)->pid, -2);
}

TEST_F(AttrCollection, FindAttrIgnoresTheValue) {
    OwnedAttrColl c = NewEmptyAttrColl();
    c->Insert(Attr(3, 0, Args(V('C', 1))));
    OwnedTrmList key = Args(V('C', 1));
    OwnedTrmList other = Args(V('C', 2));
    ASSERT_NE(c->FindAttr(3, key.get()), nullptr);
    EXPECT_EQ(c->FindAttr(3, key.get())->value, 0);
    EXPECT_EQ(c->FindAttr(3, other.get()), nullptr);
    EXPECT_EQ(c->FindAttr(4, key.get()), nullptr);
}

}  // namespace
