// Widening of types: along the mother types of modes (redefinitions followed), from a structure
// to its prefixes, and the tests built on it; a mother chain that never ends stops the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "checker/base/exit_report.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/widening.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::Args;
using repr_test::Attrs;
using repr_test::K;
using repr_test::Mode;
using repr_test::ModeWith;
using repr_test::TestEnv;
using repr_test::V;

namespace {

// Modes: 1 any; 2 with mother any; 3 with mother 2; 4 with mother 3; 5 redefines 3, mother 3.
// Structures: 1 with field 1; 2 with prefix 1 and fields 1, 2; 3 with field 3.
class Widening : public ::testing::Test {
protected:
    // The tests name constructors by literal number, so the order of these calls is part of the
    // fixture. The first AddMode must yield mode 2 and the last mode 5, and a call added in the
    // middle would shift the meaning of the tables below.
    void SetUp() override {
        env.AddMode(Mode(1));
        env.AddMode(Mode(2));
        env.AddMode(Mode(3));
        env.AddMode(Mode(3), 0, 3, 0);
        for (int s = 1; s <= 3; ++s)
            env.AddStruct();
        // The fields are plain selector numbers. No selector stands in the constructor table yet,
        // so a test that builds selector terms has to append them itself.
        StructConstr(1)->fields->InsertElem(1);
        StructConstr(2)->fields->InsertElem(1);
        StructConstr(2)->fields->InsertElem(2);
        // Sharing field 1 does not make structure 1 a prefix of structure 2. The prefix is this
        // separate entry, and widening from 2 to 1 relies on it.
        AppendOwned(StructConstr(2)->prefixes, Struct(1));
        StructConstr(3)->fields->InsertElem(3);
        env.AddAttr();  // attributes 1 and 2, stated for the any mode
        env.AddAttr();
    }

    // A structure type is the same sort of object as a mode type with kind 'G'. Struct(2) and
    // Mode(2) therefore share a number but name different constructors.
    static OwnedTyp Struct(int32_t nr) { return Mode(nr, nullptr, 'G'); }

    TestEnv env;
};

TEST_F(Widening, ToItsOwnModeTheSameObject) {
    OwnedTyp t = Mode(4);
    // The address has to be read before the move, because t is null afterwards. The target below
    // is a separate Mode(4), so equal pointers prove that the source itself came back and not a
    // copy or the target.
    TypObj* p = t.get();
    OwnedTyp w = WidenTypTo(*Mode(4), std::move(t));
    EXPECT_EQ(w.get(), p);
}

TEST_F(Widening, ToTheAnyModeAlwaysSucceeds) {
    for (char kind : {'M', 'G'}) {
        SCOPED_TRACE(kind);
        // The fixture has only three structures, so the 'G' round starts from 2 while the 'M'
        // round can start from mode 4, the deepest one.
        OwnedTyp w = WidenTypTo(*Mode(1), Mode(kind == 'M' ? 4 : 2, nullptr, kind));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(IsAnyMode(*w));
    }
}

// The result carries the number of the mode where the walk stopped, which need not be the
// target's. From 5 to 3 the walk stops at once and keeps 5, while from 4 to 5 the target counts as
// mode 3, the mother of 4, and the result is 3.
TEST_F(Widening, AlongMotherTypesAndRedefinitions) {
    struct Case {
        int32_t target;
        int32_t from;
        int32_t reached;  // 0: null
    };

    const Case cases[] = {
        {2, 4, 2},  // two steps up
        {3, 4, 3},
        {4, 2, 0},  // never down
        {3, 5, 5},  // a redefinition of the target is the target
        {5, 4, 3},  // widening to a redefinition reaches the mode it redefines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " from " + std::to_string(c.from));
        OwnedTyp w = WidenTypTo(*Mode(c.target), Mode(c.from));
        if (c.reached == 0) {
            EXPECT_EQ(w, nullptr);
        } else {
            // The fatal form is needed because the next line dereferences w. It also ends the
            // test, so later rows are not run after such a failure.
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->nr, c.reached);
        }
    }
}

TEST_F(Widening, AStructureWidensToItsPrefixesOnly) {
    OwnedTyp w = WidenTypTo(*Struct(1), Struct(2));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, 'G');
    EXPECT_EQ(w->nr, 1);
    EXPECT_EQ(WidenTypTo(*Struct(3), Struct(2)), nullptr);  // no prefix
    EXPECT_EQ(WidenTypTo(*Struct(2), Struct(1)), nullptr);  // never down
    EXPECT_EQ(WidenTypTo(*Struct(1), Mode(4)), nullptr);    // a mode reaches no structure
    EXPECT_EQ(WidenTypTo(*NewInCorTyp(), Mode(4)), nullptr);
}

// The two tests differ in what they leave out. IsModeWider ignores adjectives and answers true
// even for structures 3 and 2, which are unrelated. IsWiderTyp needs a real widening and also
// wants the adjectives of a to be present in b with the same sign.
TEST_F(Widening, IsModeWiderAndIsWiderTyp) {
    struct Case {
        const char* name;
        OwnedTyp a;
        OwnedTyp b;
        bool modeWider;
        bool wider;
    };

    Case cases[] = {
        {"any is wider than all", Mode(1), Mode(4), true, true},
        {"mother", Mode(2), Mode(4), true, true},
        {"child", Mode(4), Mode(2), false, false},
        {"redefinition", Mode(3), Mode(5), true, true},
        {"structure prefix", Struct(1), Struct(2), true, true},
        {"unrelated structure", Struct(3), Struct(2), true, false},
        {"b lacks a's adjective", ModeWith(2, Attrs({1})), Mode(4), true, false},
        {"b has a's adjective", ModeWith(2, Attrs({1})), ModeWith(4, Attrs({1, 2})), true, true},
        {"b has its negation", ModeWith(2, Attrs({1})), ModeWith(4, Attrs({-1})), true, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This check must come first, since IsWiderTyp takes b over and leaves c.b null. That is
        // also why the table and the loop variable are not const.
        EXPECT_EQ(IsModeWider(*c.a, *c.b), c.modeWider);
        EXPECT_EQ(IsWiderTyp(*c.a, std::move(c.b)), c.wider);
    }
}

TEST_F(Widening, MotherTypKeepsTheAdjectivesNotStatedForTheOwnMode) {
    // Attribute 3 is stated for mode 4 itself, attribute 1 for the any mode.
    const int32_t own = env.AddAttr();
    // Stating the attribute for mode 4 ties it to that mode, so it cannot go up to mother 3. Of
    // the adjectives {1, 3} on mode 4 only 1 is left on the mother type.
    ConstrTyp(checker::base::coAttribute, own)->type = Mode(4);
    OwnedTyp t = ModeWith(4, Attrs({1, own}));
    OwnedTyp mother = MotherTyp(*t);
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(mother->nr, 3);
    EXPECT_EQ(repr_test::SignedAttrs(*mother->upper), std::vector<int>{1});
    EXPECT_EQ(MotherTyp(*Mode(1)), nullptr);
    // The mother of a structure type is the any mode and not its prefix, although structure 2 does
    // have prefix 1. Prefixes are followed by widening only.
    EXPECT_TRUE(IsAnyMode(*MotherTyp(*Struct(2))));
}

TEST_F(Widening, SelectorAndAggregateTerms) {
    // Selector 1 belongs to structure 1; selector 2 to structure 2 only.
    for (int i = 0; i < 2; ++i) {
        // The count before the append is the index at which the selector lands, so its number and
        // its place in the table agree.
        auto sel = std::make_unique<ConstrTypObj>(checker::base::coSelector, 0, "T");
        sel->type = Mode(1);
        sel->nr = ConstrTable[checker::base::coSelector]->count;
        AppendOwned(*ConstrTable[checker::base::coSelector], std::move(sel));
    }
    // Structure 2 lists field 1 among its own fields, so the selector applies to it just as it
    // does to structure 1.
    OwnedTrm u = SelectorTrmOf(1, V('C', 1), *Struct(2));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->kind, 'U');
    EXPECT_EQ(static_cast<FuncTrmObj&>(*u).nr, 1);
    // The number is 2, a selector that exists but is no field of structure 3. A selector that does
    // not fit gives null, whereas the missing aggregate below gives an incorrect term.
    EXPECT_EQ(SelectorTrmOf(3 - 1, V('C', 1), *Struct(3)), nullptr);
    // Structure 3 has no aggregate: an incorrect term.
    EXPECT_EQ(AggrTrmOfSelectors(3, *V('C', 1), *Struct(3))->kind, kTrmInCor);
}

TEST_F(Widening, AlongAChainOfPrefixesAndIntoAnAggregate) {
    // Structure 4 has prefix 2 (whose prefix is 1) and the fields 1, 2, 3; aggregate 1 builds
    // structure 1 from selectors 1 and 2.
    const int32_t four = env.AddStruct();
    for (int32_t f : {1, 2, 3})
        StructConstr(four)->fields->InsertElem(f);
    // Only structure 2 is entered as a direct prefix. Structure 1 can be reached from here solely
    // through the prefix of 2, which makes the widening take two steps.
    AppendOwned(StructConstr(four)->prefixes, Struct(2));
    OwnedTyp w = WidenTypTo(*Struct(1), Struct(four));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->nr, 1);
    std::vector<const TypObj*> path;
    // The path leaves out the starting structure and runs from the nearest prefix to the target,
    // here 2 and then 1. It holds raw pointers, so it does not own the types.
    ASSERT_TRUE(CollectWidenings(four, 1, path));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0]->nr, 2);
    EXPECT_EQ(path[1]->nr, 1);

    for (int i = 0; i < 2; ++i) {
        auto sel = std::make_unique<ConstrTypObj>(checker::base::coSelector, 0, "T");
        sel->type = Mode(1);
        sel->nr = ConstrTable[checker::base::coSelector]->count;
        AppendOwned(*ConstrTable[checker::base::coSelector], std::move(sel));
    }
    // Structure 1 had field 1 alone, and aggregate 1 takes two selectors. Adding field 2 brings
    // the structure in line with the aggregate's field list.
    StructConstr(1)->fields->InsertElem(2);
    auto aggr = std::make_unique<AggrConstrObj>(1, "T");
    aggr->type = Struct(1);
    AppendOwned(aggr->fields, std::make_unique<checker::base::TIntItem>(1));
    AppendOwned(aggr->fields, std::make_unique<checker::base::TIntItem>(2));
    AppendOwned(*ConstrTable[checker::base::coAggregate], std::move(aggr));
    StructConstr(1)->aggrNr = 1;
    // The term is of structure 4, yet the aggregate is that of structure 1. Its arguments are
    // selector terms in the order of the aggregate's fields, so the second one has number 2.
    OwnedTrm g = AggrTrmOfSelectors(1, *V('C', 1), *Struct(four));
    ASSERT_EQ(g->kind, 'G');
    const TrmList args = static_cast<FuncTrmObj&>(*g).args.get();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->term->kind, 'U');
    EXPECT_EQ(static_cast<FuncTrmObj&>(*args->next->term).nr, 2);
}

// The bodies stop the whole process, so each runs in a child whose exit code and error file can be
// examined. The body is a plain function pointer, hence the lambdas passed here cannot capture
// anything.
void RunChildExpecting(void (*body)(), int code, int number) {
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    tests::support::ChildRun run(
        [body] {
            checker::base::InstallTestRunContext("abc");
            TestEnv env;
            // This position supplies the first two numbers of the expected line in abc.err, which
            // reads "1 2 " followed by the error number.
            checker::base::CurPos = {1, 2};
            body();
        },
        options);
    EXPECT_EQ(run.ExitCode(), code);
    EXPECT_EQ(run.File("abc.err"), "1 2 " + std::to_string(number) + "\n");
}

TEST(WideningFatal, AModeThatIsItsOwnMotherStopsTheRun) {
    RunChildExpecting(
        [] {
            // Mode 2 is its own mother.
            auto c = std::make_unique<ConstrTypObj>(checker::base::coMode, 2, "T");
            // The type merely carries the number 2, so it can be made before the constructor with
            // that number is in the table.
            c->type = Mode(2);
            AppendOwned(*ConstrTable[checker::base::coMode], std::move(c));
            (void)MotherTyp(*Mode(2));
        },
        99,
        kEndlessMotherChain);
}

TEST(WideningFatal, ACycleOfTwoModesStopsTheRun) {
    RunChildExpecting(
        [] {
            // Mode 2 under the any mode; modes 3 and 4 are each other's mothers, so widening
            // 4 to 2 would walk between them for ever.
            const int32_t mothers[] = {1, 4, 3};
            for (int32_t nr = 2; nr <= 4; ++nr) {
                auto c = std::make_unique<ConstrTypObj>(checker::base::coMode, nr, "T");
                // The index nr - 2 gives mode 2 the mother 1, mode 3 the mother 4 and mode 4 the
                // mother 3. Neither 3 nor 4 is its own mother, so comparing a mode with its direct
                // mother would not reveal this cycle.
                c->type = Mode(mothers[nr - 2]);
                AppendOwned(*ConstrTable[checker::base::coMode], std::move(c));
            }
            (void)WidenTypTo(*Mode(2), Mode(4));
        },
        99,
        kEndlessMotherChain);
}

}  // namespace
