// The premise list, the references' premises with their errors, and the reading of the reference
// tables of the references file.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/qov_streams.h"
#include "checker/repr/factories.h"
#include "checker/repr/inference_obj.h"
#include "checker/repr/premise_list.h"
#include "checker/repr/proposition_obj.h"
#include "checker/repr/reference_obj.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::R;
using repr_test::TestEnv;
using repr_test::V;

namespace {

// Checks how references turn into premises of an inference and how reference tables are read back
// from text. The fixture fills two sentence tables keyed by article and number, plus a vector of
// labelled propositions. A reference looks its target up there through CollectBlockPremise and
// leaves the outcome in the global premise list, the PremisesValid flag and the recorded error
// codes. The RefTriples tests work without the fixture: they write a short text to a temporary
// file and read three tables from it through the global InFile.
class References : public ::testing::Test {
protected:
    void SetUp() override {
        // The premise list is global, so whatever an earlier test collected has to go before this
        // one counts premises.
        ResetPremises();
        theorem = R(1, V('C', 1), V('C', 2));
        verum = NewVerumFrm();
        // The items get plain pointers while the fixture keeps ownership; the same theorem also
        // stands behind key (4,1) in the other table.
        AppendOwned(*env.services.theorems, std::make_unique<SntRefItem>(3, 1, theorem.get()));
        AppendOwned(*env.services.theorems, std::make_unique<SntRefItem>(3, 2, verum.get()));
        AppendOwned(*env.services.defTheorems, std::make_unique<SntRefItem>(4, 1, theorem.get()));
        // The index in this vector is the label, so the placeholder for label 0 must be pushed
        // before the proposition with label 1.
        env.services.labelled.push_back(
            std::make_unique<PropositionObj>(0, 0, checker::base::Position{0, 0}, NewInCorFrm()));
        env.services.labelled.push_back(std::make_unique<PropositionObj>(
            1, 11, checker::base::Position{2, 3}, R(1, V('C', 3), V('C', 3))));
    }

    TestEnv env;
    repr_test::ErrorRecorder errors;
    OwnedFrm theorem;
    OwnedFrm verum;
};

TEST_F(References, LibraryReferencesCollectTheirSentenceOrReportWhyNot) {
    struct Case {
        const char* name;
        char kind;
        int32_t article;
        int32_t nr;
        // The exact codes in the order reported; an empty list means that the reference must stay
        // silent.
        std::vector<int> errors;
        int32_t premises;
        // The expected PremisesValid. It is false for article 0 too, so a missing error does not
        // mean a usable premise.
        bool valid;
    };

    // The two codes separate the levels of the lookup: article 9 has no entry at all and gives
    // 190, while article 3 exists without number 7 and gives 192. The last row finds article 3
    // only in the theorem table, which a definitional reference does not consult.
    const Case cases[] = {
        {"theorem", 't', 3, 1, {}, 1, true},
        {"article 0: unchecked, no error", 't', 0, 1, {}, 0, false},
        {"article absent", 't', 9, 1, {190}, 0, false},
        {"theorem absent", 't', 3, 7, {192}, 0, false},
        {"verum may not be cited: 192, not 190", 't', 3, 2, {192}, 0, false},
        {"definitional theorem", 'd', 4, 1, {}, 1, true},
        {"definitional theorems are their own table", 'd', 3, 1, {190}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.codes.clear();
        // Premises add up over successive calls, so without this reset each case would also count
        // those of the cases before it.
        ResetPremises();
        std::unique_ptr<TReference> ref;
        if (c.kind == 't')
            ref =
                std::make_unique<TTheoremReference>(c.article, c.nr, checker::base::Position{5, 6});
        else
            ref = std::make_unique<TDefinitionReference>(
                c.article, c.nr, checker::base::Position{5, 6});
        ref->CollectBlockPremise();
        EXPECT_EQ(errors.codes, c.errors);
        EXPECT_EQ(PremiseCount, c.premises);
        EXPECT_EQ(PremisesValid, c.valid);
        if (c.premises == 1) {
            // Premises are numbered from 1. The list points to the very sentence in the table, and
            // the position is that of the citing reference.
            EXPECT_EQ(PremiseSentences[1], theorem.get());
            EXPECT_EQ(PremisePositions[1].Line, 5);
        }
    }
}

TEST_F(References, PrivateReferencesAskTheLabelledPropositions) {
    TPrivateReference ref(1, 11, {7, 8});
    ref.CollectBlockPremise();
    EXPECT_EQ(PremiseCount, 1);
    EXPECT_TRUE(PremisesValid);
    EXPECT_EQ(PremiseSentences[1], env.services.labelled[1]->Sentence.get());
    // Label 0 gives the placeholder, whose incorrect sentence makes the inference unchecked.
    TPrivateReference zero(0, 0, {7, 9});
    // Nothing is reset in between, so the count goes from 1 to 2. Unlike a failed library
    // reference, the placeholder is still entered as a premise.
    zero.CollectBlockPremise();
    EXPECT_EQ(PremiseCount, 2);
    EXPECT_FALSE(PremisesValid);
}

// Positions play no part, but the kind does: t1 and d1 share the numbers 3 and 1 and still differ.
// Private references are the same when their labels agree, so l1 and l2 match on 4 in spite of 0
// and 5.
TEST_F(References, SameReference) {
    TTheoremReference t1(3, 1, {1, 1});
    TTheoremReference t2(3, 1, {9, 9});
    TTheoremReference t3(3, 2, {1, 1});
    TDefinitionReference d1(3, 1, {1, 1});
    TPrivateReference l1(4, 0, {1, 1});
    TPrivateReference l2(4, 5, {2, 2});
    EXPECT_TRUE(SameReference(t1, t2));
    EXPECT_FALSE(SameReference(t1, t3));
    EXPECT_FALSE(SameReference(t1, d1));
    EXPECT_TRUE(SameReference(l1, l2));
}

TEST_F(References, IterStepTakesOverTheReferences) {
    InferenceObj inf;
    inf.kind = kInfSimple;
    inf.linked = true;
    inf.pos = {3, 4};
    inf.AddReference(std::make_unique<TTheoremReference>(3, 1, checker::base::Position{3, 5}));
    IterStepObj step(std::move(inf), V('C', 1));
    EXPECT_EQ(step.kind, kInfSimple);
    EXPECT_TRUE(step.linked);
    EXPECT_EQ(step.references.count, 1);
    // The list was moved and not copied, so the source is left empty and each reference has one
    // owner.
    EXPECT_EQ(inf.references.count, 0);
    EXPECT_EQ(step.RefAt(0)->kind, 't');
}

// Reads the three tables of a references file as the Checker pass does.
std::vector<std::vector<checker::base::IntTriple>> ReadTables(const std::string& text) {
    tests::support::TempDir dir;
    const std::string name = dir.Dir() + "/refs.ref";
    {
        // The inner scope finishes and closes the output before the same file is opened for
        // reading.
        checker::base::QovOutStream out(name);
        out.PutString(text);
        out.Done();
    }
    checker::base::InFile.Init(name);
    std::vector<std::vector<checker::base::IntTriple>> tables;
    // The tables follow one another in a single stream, each ended by a semicolon, so every call
    // continues where the last one stopped.
    for (int i = 0; i < 3; ++i) {
        checker::base::BinIntFunc t;
        ReadRefTriples(t);
        // The triples are copied out because t is destroyed at the end of each round.
        tables.emplace_back(t.items, t.items + t.count);
    }
    checker::base::InFile.Done();
    return tables;
}

TEST(RefTriples, EachTableStartsWithTheZeroTriple) {
    using T = checker::base::IntTriple;
    // The first table spells the zero triple out and the other two are empty, yet all three come
    // out with exactly one.
    auto tables = ReadTables(".0 0 0 \n;;;");
    ASSERT_EQ(tables.size(), 3u);
    for (const auto& t : tables)
        EXPECT_EQ(t, (std::vector<T>{{0, 0, 0}}));
}

TEST(RefTriples, ARepeatedKeyKeepsItsFirstValue) {
    using T = checker::base::IntTriple;
    // In the first table key (1,2) comes with 5 and then with 9; the 9 is dropped and (3,4) is
    // still read after it.
    auto tables = ReadTables(".1 2 5 .1 2 9 .3 4 1 ;.7 7 2 ;;");
    EXPECT_EQ(tables[0], (std::vector<T>{{0, 0, 0}, {1, 2, 5}, {3, 4, 1}}));
    EXPECT_EQ(tables[1], (std::vector<T>{{0, 0, 0}, {7, 7, 2}}));
    EXPECT_EQ(tables[2], (std::vector<T>{{0, 0, 0}}));
}

}  // namespace
