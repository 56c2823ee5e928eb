// Instance sets: absorption on insertion (an included function stays, a smaller one takes the
// place of the first that includes it), the lattice of top element, empty set, union and
// product, the product's limit of 6000 joins and the overflow handler, the sharing of a
// Generator set's functions, the order of ULCollection, and the shallow disposal of a duplicate
// functor term.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/exit_report.h"
#include "checker/base/mobjects.h"
#include "checker/checker/inst_collection.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_checker/checker_run.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// A pair is a key with its polarity, 1 or 0, written key:value in the comments below; a function
// is the conjunction of its pairs.
std::unique_ptr<cb::NatFunc> F(const Pairs& pairs) {
    auto f = std::make_unique<cb::NatFunc>(2, 4);
    for (auto [k, v] : pairs)
        f->Assign(k, v);
    return f;
}

// Items go in by Append, in the table's order, not through InsertAbsorbing. The growth step of 4
// lets the set take more than its initial items; Singletons passes 0 and gets a set that is full
// once built.
InstCollection Set(const std::vector<Pairs>& items) {
    InstCollection c;
    c.SetLimit(static_cast<int32_t>(items.size()), 4);
    for (const Pairs& p : items)
        c.Append(F(p));
    return c;
}

// The copy keeps the stored order, so comparing it checks the places of the functions as well as
// their contents.
std::vector<Pairs> Items(const InstCollection& c) {
    std::vector<Pairs> out;
    for (int32_t i = 0; i < c.Count(); ++i) {
        Pairs p;
        for (int32_t k = 0; k < c.At(i).count; ++k)
            p.emplace_back(c.At(i).items[k].x, c.At(i).items[k].y);
        out.push_back(p);
    }
    return out;
}

// A set is a list of alternatives, so {1:1} already covers {1:1, 2:0}. In the fourth case {1:1} is
// included in the second and fourth functions: it takes the second place, the fourth goes, and
// {2:1}, {1:1}, {4:0} remain.
TEST(InstCollection, InsertionAbsorbsAndKeepsThePlace) {
    struct Case {
        const char* what;
        std::vector<Pairs> before;
        Pairs inserted;
        std::vector<Pairs> after;
    };
    const Case cases[] = {
        {"a larger function is redundant", {{{1, 1}}}, {{1, 1}, {2, 0}}, {{{1, 1}}}},
        {"an equal function is redundant", {{{1, 1}, {2, 0}}}, {{1, 1}, {2, 0}}, {{{1, 1}, {2, 0}}}},
        {"a smaller one replaces every function that includes it",
         {{{1, 1}, {2, 0}}, {{1, 1}, {3, 1}}},
         {{1, 1}},
         {{{1, 1}}}},
        {"the replacement keeps the first place; unrelated functions stay",
         {{{2, 1}}, {{1, 1}, {3, 1}}, {{4, 0}}, {{1, 1}, {5, 0}}},
         {{1, 1}},
         {{{2, 1}}, {{1, 1}}, {{4, 0}}}},
        {"the other polarity is another alternative", {{{1, 1}}}, {{1, 0}}, {{{1, 1}}, {{1, 0}}}},
        {"an incomparable function goes to the end",
         {{{1, 1}, {2, 1}}},
         {{2, 1}, {3, 1}},
         {{{1, 1}, {2, 1}}, {{2, 1}, {3, 1}}}},
    };
    for (const Case& c : cases) {
        InstCollection s = Set(c.before);
        s.InsertAbsorbing(F(c.inserted));
        EXPECT_EQ(Items(s), c.after) << c.what;
    }
}

// Top is neutral for the product and swallows the union; the empty set does the reverse. In the
// ordered product {3:1} is joined first, with {1:1} and {2:1}, giving two functions; then {1:1,
// 2:1} joined with either gives itself, and the repeat is absorbed, so three remain. A join of 1:1
// with 1:0 is contradictory and drops out.
TEST(InstCollection, LatticeOfTopEmptyUnionAndProduct) {
    enum Op { kUnion, kProduct };
    struct Side {
        bool top;
        std::vector<Pairs> items;
    };
    struct Case {
        const char* what;
        Side a;
        Op op;
        Side b;
        Side result;
    };
    const Side top{true, {}};
    const Side empty{false, {}};
    const Side b{false, {{{1, 1}}, {{2, 0}}}};
    const Case cases[] = {
        {"top and B is B", top, kProduct, b, b},
        {"B and top is B", b, kProduct, top, b},
        {"empty and B is empty", empty, kProduct, b, empty},
        {"B and empty is empty", b, kProduct, empty, empty},
        {"contradictory singletons give nothing", {false, {{{1, 1}}}}, kProduct, {false, {{{1, 0}}}}, empty},
        {"singletons join", {false, {{{1, 1}}}}, kProduct, {false, {{{2, 0}}}}, {false, {{{1, 1}, {2, 0}}}}},
        {"product order: B outer, A inner, with absorption",
         {false, {{{1, 1}}, {{2, 1}}}},
         kProduct,
         {false, {{{3, 1}}, {{1, 1}, {2, 1}}}},
         {false, {{{1, 1}, {3, 1}}, {{2, 1}, {3, 1}}, {{1, 1}, {2, 1}}}}},
        {"top or B is top", top, kUnion, b, top},
        {"B or top is top", b, kUnion, top, top},
        {"empty or B is B", empty, kUnion, b, b},
        {"B or empty is B", b, kUnion, empty, b},
        {"union absorbs", {false, {{{1, 1}, {2, 1}}}}, kUnion, {false, {{{1, 1}}, {{3, 0}}}},
         {false, {{{1, 1}}, {{3, 0}}}}},
    };
    // Top needs its own constructor: a set built from no items is the empty one, its opposite.
    auto make = [](const Side& s) { return s.top ? InstCollection::InitTop() : Set(s.items); };
    for (const Case& c : cases) {
        InstCollection a = make(c.a);
        if (c.op == kUnion)
            a.UnionWith(make(c.b));
        else
            a.ProductWith(make(c.b));
        EXPECT_EQ(a.IsTop(), c.result.top) << c.what;
        if (!c.result.top) {
            EXPECT_EQ(Items(a), c.result.items) << c.what;
        }
        a.checkInvariants();
    }
}

// Two sets of n and m singletons over distinct keys: every join survives.
InstCollection Singletons(int32_t n, int32_t firstKey) {
    InstCollection c;
    c.SetLimit(n, 0);
    for (int32_t i = 0; i < n; ++i)
        c.Append(F({{firstKey + i, 1}}));
    return c;
}

// The second operand's keys start at 1000, away from the first's, so no join absorbs another: 60 x
// 100 gives all 6000, while 61 x 100 would need 6100. An overflow leaves the set empty and not
// top, so only the flag tells it from a contradictory product.
TEST(InstCollection, ProductHoldsAtMost6000Joins) {
    struct Case {
        int32_t n;
        int32_t m;
        bool overflow;
    };
    // 60 x 100 fills the capacity exactly; 61 x 100 and 100 x 100 (capacity 6000 too) go over.
    for (const Case& c : {Case{60, 100, false}, Case{61, 100, true}, Case{100, 100, true}}) {
        gInstOverflow = false;
        InstCollection a = Singletons(c.n, 0);
        a.ProductWith(Singletons(c.m, 1000));
        EXPECT_EQ(gInstOverflow, c.overflow) << c.n << " x " << c.m;
        EXPECT_EQ(a.Count(), c.overflow ? 0 : c.n * c.m) << c.n << " x " << c.m;
        EXPECT_FALSE(a.IsTop());
    }
    // 100 x 100 whose joins absorb each other ends with the 100 singletons and no overflow.
    gInstOverflow = false;
    // Key i joined with itself gives {i:1}, which absorbs every pair holding i, so the 10000 joins
    // shrink to 100. The limit thus counts the joins held, not those tried.
    InstCollection a = Singletons(100, 0);
    a.ProductWith(Singletons(100, 0));
    EXPECT_FALSE(gInstOverflow);
    EXPECT_EQ(a.Count(), 100);
    gInstOverflow = false;
}

// The sets start from the cache's functions, so an operation must build its joins elsewhere: the
// product makes a new {1:1, 3:0} and turns the set Regular. In the union {1:1, 2:1} is covered by
// the cache's {1:1}, and only {5:1} is added.
TEST(InstCollection, GeneratorFunctionsStayWithTheirOwner) {
    std::vector<InstCollection::Item> cache{F({{1, 1}}), F({{2, 1}})};
    InstCollection g = InstCollection::InitShared(cache);
    EXPECT_EQ(g.Status(), TLatStatus::Generator);
    g.ProductWith(Set({{{3, 0}}}));
    EXPECT_EQ(Items(g), (std::vector<Pairs>{{{1, 1}, {3, 0}}, {{2, 1}, {3, 0}}}));
    EXPECT_EQ(g.Status(), TLatStatus::Regular);
    InstCollection u = InstCollection::InitShared(cache);
    u.UnionWith(Set({{{1, 1}, {2, 1}}, {{5, 1}}}));
    EXPECT_EQ(Items(u), (std::vector<Pairs>{{{1, 1}}, {{2, 1}}, {{5, 1}}}));
    // The cache's own functions are untouched and still shared by nobody else.
    EXPECT_EQ(cache[0]->count, 1);
    EXPECT_EQ(cache[1]->count, 1);
    // u still lists {1:1} here, yet the count is 1, so it holds no counted reference to the
    // cache's function.
    EXPECT_EQ(cache[0].use_count(), 1);
}

TEST(InstCollection, JoinedAndSingleCopy) {
    InstCollection c = Set({{{1, 1}}, {{2, 0}}, {{3, 1}}});
    // {2:0} contradicts the joined 2:1 and drops out; the other two gain 2:1 and 4:1. The limit of
    // 2 fits what is left, and c keeps its three.
    InstCollection j = InstCollection::InitJoined(*F({{2, 1}, {4, 1}}), c);
    EXPECT_EQ(Items(j), (std::vector<Pairs>{{{1, 1}, {2, 1}, {4, 1}}, {{2, 1}, {3, 1}, {4, 1}}}));
    EXPECT_EQ(j.Limit(), 2);
    EXPECT_EQ(c.Count(), 3);
    cb::NatFunc f = *F({{7, 0}});
    InstCollection s = InstCollection::InitSingleCopy(std::move(f));
    EXPECT_EQ(Items(s), (std::vector<Pairs>{{{7, 0}}}));
    EXPECT_EQ(f.count, 0);  // the storage moved
    InstCollection a = Set({{{1, 1}}});
    AddDisjunct(a, *F({{1, 1}, {2, 1}}));
    EXPECT_EQ(a.Count(), 1);
}

// {5:1} neither covers nor is covered by the two functions there, so it needs a third place that
// the set cannot give. The error ends the process, hence RunFatal and a check of the exit code.
TEST(InstCollection, FullSetThatMayNotGrowEndsTheRun) {
    auto run = checker_test::RunFatal([] {
        InstCollection c = Singletons(2, 0);
        c.InsertAbsorbing(F({{5, 1}}));
    });
    EXPECT_EQ(run->ExitCode(), 214);
}

// The overflow handler: a full product gives the inference up with the flag, a growable set
// reports 16 where the checker stands, and everything else keeps the container's error.
TEST(InstCollection, OverflowHandlerByKindOfSet) {
    static std::vector<std::string> reported;
    // Hook and position are globals, restored below so that later tests do not report into this
    // one's list.
    const cb::ErrorHookProc savedHook = cb::ErrorHook;
    const cb::Position savedPos = cb::CurPos;
    cb::ErrorHook = [](cb::Position pos, int code) {
        reported.push_back(std::to_string(pos.Line) + " " + std::to_string(pos.Col) + " " +
                           std::to_string(code));
    };
    cb::CurPos = cb::Position{7, 30};
    struct Case {
        const char* name;
        InstCollection set;
        int32_t info;
        bool overflow;
        std::vector<std::string> errors;
    };
    // The first set holds just three functions: the handler takes it for a full product by the
    // info it is given, not by its count.
    Case cases[] = {
        {"full product", Singletons(3, 0), kMaxProductSize, true, {}},
        {"growable set", Set({{{1, 1}}, {{2, 1}}}), 0, false, {"7 30 16"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        gInstOverflow = false;
        c.set.ListOverflow(cb::kListOverflow, c.info);
        EXPECT_EQ(gInstOverflow, c.overflow);
        EXPECT_EQ(reported, c.errors);
        // Either way the set is emptied and stays usable.
        EXPECT_TRUE(c.set.IsEmpty());
        c.set.checkInvariants();
    }
    gInstOverflow = false;
    cb::ErrorHook = savedHook;
    cb::CurPos = savedPos;

    // A smaller set that may not grow, and any other code, end the run.
    for (auto [code, info, status] : {std::tuple{cb::kListOverflow, 100, 214},
                                      std::tuple{cb::kListIndexError, kMaxProductSize, 213}}) {
        // Init-captures, because C++17 does not let a lambda capture a structured binding by its
        // name.
        auto run = checker_test::RunFatal([code = code, info = info] {
            InstCollection c = Singletons(2, 0);
            c.ListOverflow(code, info);
        });
        // The second pair has the product's info with another code and still ends the run, so the
        // info alone does not select the product's treatment.
        EXPECT_EQ(run->ExitCode(), status) << code << " " << info;
    }
}

// Places 1 to 3 hold the sets of size 3; the newcomer with keys from 100 lands on 3, behind its
// equals.
TEST(ULCollection, LargestFirstEqualSizesInInsertionOrder) {
    ULCollection list;
    for (int32_t size : {3, 1, 5, 3})
        list.Insert(std::make_unique<InstCollection>(Singletons(size, 0)));
    // The newcomer of size 3 is marked by its keys.
    list.Insert(std::make_unique<InstCollection>(Singletons(3, 100)));
    std::vector<int32_t> sizes;
    for (int32_t i = 0; i < list.Count(); ++i)
        sizes.push_back(list.At(i).Count());
    EXPECT_EQ(sizes, (std::vector<int32_t>{5, 3, 3, 3, 1}));
    EXPECT_EQ(list.At(3).At(0).items[0].x, 100);
    EXPECT_EQ(list.At(2).At(0).items[0].x, 0);
    TCollNrItem item(7, Singletons(2, 0));
    EXPECT_EQ(item.key, 7);
    EXPECT_EQ(item.collection.Count(), 2);
}

TEST(DisposeFuncTrmShallow, LeavesTheArgumentsAlive) {
    cr::InitCorrel();
    cr::OwnedTrm arg = cr::NewFuncTrm(2, nullptr);
    // arg and the new list now both own the term. Destroying t in the ordinary way would free it,
    // and arg.reset() would free it again; the shallow disposal must let the list's handle go
    // without that.
    cr::OwnedTrm t = cr::NewFuncTrm(3, cr::NewTrmList(cr::OwnedTrm(arg.get()), nullptr));
    DisposeFuncTrmShallow(std::move(t));
    // Still alive: the handle frees it once (a sanitizer build catches a second free).
    EXPECT_EQ(arg->kind, 'K');
    arg.reset();
    cr::DoneCorrel();

    // A 'C' term is no functor term, so the call must end the run with an internal error.
    auto run = checker_test::RunFatal([] { DisposeFuncTrmShallow(cr::NewVarTrm('C', 1)); });
    EXPECT_EQ(run->ExitCode(), 99);
    EXPECT_EQ(run->File("abc.err"), "1 1 2136\n");
}

}  // namespace
