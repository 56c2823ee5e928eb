// Whole inferences over the "chk" environments that need an instance of a universal premise or
// a witness of an existential thesis: each accepted step beside the same step made wrong
// (error 4), and the instance product that outgrows its capacity (error 9).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "checker/checker/inference_check.h"
#include "checker/checker/unifier.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/unit/checker_checker/inference_env.h"

using namespace checker::checker;

namespace {

using Errors = std::vector<int32_t>;
const Errors kAccepted = {};
const Errors kRefused = {4};

struct Row {
    const char* name;
    std::vector<std::string> premises;
    std::string thesis;
    Errors errors;
    const char* c1Type = "M1";
};

class UnifierInference : public checker_test::NamedInferenceEnvTest {
protected:
    // The errors of "premises ⊢ thesis" with the constants C1 (of type c1Type) to Cn (M1).
    // The errors of the row, and the unifier's state checked to be gone afterwards.
    static Errors Check(const Row& row, int32_t constants = 3) {
        const Errors errors =
            checker_test::CheckInferenceRow(row.premises, row.thesis, row.c1Type, constants);
        EXPECT_TRUE(gInstanceCache.empty());
        EXPECT_TRUE(gRetiredInstances.empty());
        EXPECT_TRUE(gFreeVarTypes.empty());
        EXPECT_TRUE(gCurLiteralList == nullptr || gCurLiteralList == &gLiteralList);
        return errors;
    }

    static void Run(const std::vector<Row>& rows) {
        for (const Row& r : rows)
            EXPECT_EQ(Check(r), r.errors) << r.name;
    }
};

// ex x st R3(x): ~all(M1;~R3(B1)).
const char* const kExR3 = "~all(M1;~R3(B1))";
const char* const kAllR3 = "all(M1;R3(B1))";
// for x holds R3(x) implies R4(x).
const char* const kR3ImpliesR4 = "all(M1;~&(R3(B1),~R4(B1)))";
const char* const kR4ImpliesR5 = "all(M1;~&(R4(B1),~R5(B1)))";

TEST_P(UnifierInference, UniversalPremisesAreInstantiatedByTheInferencesTerms) {
    Run({
        {"an existential premise proves itself", {kExR3}, kExR3, kAccepted},
        {"a constant witnesses the existential thesis", {"R3(C1)"}, kExR3, kAccepted},
        {"the universal premise is instantiated", {kAllR3}, "R3(C1)", kAccepted},
        {"each disjunct takes its own instance", {kAllR3}, "&(R3(C1),R3(C2))", kAccepted},
        {"the class has the mother type", {"all(M2;R3(B1))"}, "R3(C1)", kAccepted, "M4"},
        {"the class has the adjective", {"all(V4 M1;R3(B1))"}, "R3(C1)", kAccepted, "V4 M1"},
        {"modus ponens through an instance", {kR3ImpliesR4, "R3(C1)"}, "R4(C1)", kAccepted},
        {"a body that reduces to falsity", {"all(M1;~%)"}, "R3(C1)", kAccepted},
        {"universals are not chained", {kR3ImpliesR4, kR4ImpliesR5, "R3(C1)"}, "R5(C1)", kRefused},
        {"the class lacks the mode", {"all(M2;R3(B1))"}, "R3(C1)", kRefused},
        {"the class lacks the adjective", {"all(V4 M1;R3(B1))"}, "R3(C1)", kRefused},
        // A negated adjective of the variable needs the class to hold it negated.
        {"the class has the negated adjective",
         {"all(-V4 M1;R3(B1))"},
         "R3(C1)",
         kAccepted,
         "-V4 M1"},
        {"the class has the adjective itself", {"all(-V4 M1;R3(B1))"}, "R3(C1)", kRefused, "V4 M1"},
        {"the class holds neither", {"all(-V4 M1;R3(B1))"}, "R3(C1)", kRefused},
        {"no term to witness", {}, "~all(M1;~R1(B1,B1))", kRefused},
        {"the instance says something else", {kAllR3}, "R4(C1)", kRefused},
        {"the instance is of another constant", {kR3ImpliesR4, "R3(C1)"}, "R4(C2)", kRefused},
        // for x, y being Element of x holds y in x: y's class fixes x through y's type.
        {"a variable's type binds the variable it depends on",
         {"all(M1;all(M3(B1);R2(B2,B1)))", "is(C1;M3(C2))"},
         "R2(C1,C2)",
         kAccepted},
        {"the dependent type names another class",
         {"all(M1;all(M3(B1);R2(B2,B1)))", "is(C1;M3(C3))"},
         "R2(C1,C2)",
         kRefused},
    });
}

TEST_P(UnifierInference, MembershipInFraenkelTerms) {
    Run({
        {"the element satisfies the separation", {"R3(C1)"}, "R2(C1,Fr(M1|B1|R3(B1)))", kAccepted},
        {"the element is a sample's value",
         {"R1(C1,K1(C2))", "R3(C2)"},
         "R2(C1,Fr(M1|K1(B1)|R3(B1)))",
         kAccepted},
        {"the element fails the separation", {"R4(C1)"}, "R2(C1,Fr(M1|B1|R3(B1)))", kRefused},
        // The bound variable's adjectives hold of the instance, as a quantified variable's do.
        {"the element has the variable's adjective",
         {"R3(C1)"},
         "R2(C1,Fr(V4 M1|B1|R3(B1)))",
         kAccepted,
         "V4 M1"},
        {"the element lacks the variable's adjective",
         {"R3(C1)"},
         "R2(C1,Fr(V4 M1|B1|R3(B1)))",
         kRefused},
        // Two variables: the separation names the first, the sample both.
        {"the sample of two variables",
         {"R1(C1,K5(C2,C3))", "R3(C2)"},
         "R2(C1,Fr(M1;M1|K5(B1,B2)|R3(B1)))",
         kAccepted},
        {"the separation holds of the other argument",
         {"R1(C1,K5(C2,C3))", "R3(C3)"},
         "R2(C1,Fr(M1;M1|K5(B1,B2)|R3(B1)))",
         kRefused},
        {"the sample's argument fails it",
         {"R1(C1,K1(C2))", "R4(C2)"},
         "R2(C1,Fr(M1|K1(B1)|R3(B1)))",
         kRefused},
    });
}

// A Fraenkel term inside a quantifier that uses the quantifier's variable is a different set for
// each value of it: it is no term of a class, however like a class's Fraenkel term it reads.
TEST_P(UnifierInference, AFraenkelTermOfAnOuterVariableHasNoClass) {
    // for x holds (for y holds x in y) implies R4(x); c2 = {x where x is M1 : R3(x)}.
    const char* const kAllInImpliesR4 = "all(M1;~&(all(M1;R2(B1,B2)),~R4(B1)))";
    const char* const kC2IsFraenkel = "R1(C2,Fr(M1|B1|R3(B1)))";
    Run({
        {"c2 is in every y",
         {kAllInImpliesR4, "all(M1;R2(C2,B1))", kC2IsFraenkel},
         "R4(C2)",
         kAccepted},
        // {y where x is M1 : R3(y)} is {y} or empty, not c2, though its text matches c2's.
        {"the set of y alone is in every y",
         {kAllInImpliesR4, "all(M1;R2(Fr(M1|B1|R3(B1)),B1))", kC2IsFraenkel},
         "R4(C2)",
         kRefused},
    });
}

// A universal literal of the negated body is met by a universal atom of the disjunct: the free
// variable takes a class, never the atom's bound variable.
TEST_P(UnifierInference, AUniversalLiteralMeetsAUniversalAtom) {
    // for x holds (for y holds R6(x, y)) implies R4(x), R6 symmetric.
    const char* const kAllR6ImpliesR4 = "all(M1;~&(all(M1;R6(B1,B2)),~R4(B1)))";
    Run({
        {"the atom names the class", {kAllR6ImpliesR4, "all(M1;R6(C1,B1))"}, "R4(C1)", kAccepted},
        {"the atom names it in the other argument (symmetry)",
         {kAllR6ImpliesR4, "all(M1;R6(B1,C1))"},
         "R4(C1)",
         kAccepted},
        {"the atom's bound variable is no class",
         {kAllR6ImpliesR4, "all(M1;R6(B1,B1))"},
         "R4(C1)",
         kRefused},
        {"the atom names another class",
         {kAllR6ImpliesR4, "all(M1;R6(C2,B1))"},
         "R4(C1)",
         kRefused},
        // R9 has no symmetry: R9(y, c1) for every y is not R9(c1, y).
        {"an argument exchanged without symmetry",
         {"all(M1;~&(all(M1;R9(B1,B2)),~R4(B1)))", "all(M1;R9(B1,C1))"},
         "R4(C1)",
         kRefused},
    });
}

// Reflexivity and irreflexivity give instances that put both arguments into one class; only c1
// is of type M2, so the instance must take c1's class.
TEST_P(UnifierInference, ReflexivityAndIrreflexivityPairAClassWithItself) {
    Run({
        {"x = c2 for the x equal to c2",
         {"all(M2;~R1(B1,C2))", "R1(C1,C2)"},
         "R4(C3)",
         kAccepted,
         "M2"},
        {"x = c2 for an x not known equal to it", {"all(M2;~R1(B1,C2))"}, "R4(C3)", kRefused, "M2"},
        {"an irreflexive relation of the x equal to c2",
         {"all(M2;R7(B1,C2))", "R1(C1,C2)"},
         "R4(C3)",
         kAccepted,
         "M2"},
        {"an irreflexive relation of an x not known equal to c2",
         {"all(M2;R7(B1,C2))"},
         "R4(C3)",
         kRefused,
         "M2"},
    });
}

// The literal rules that do not look at the atoms alone: membership in a non-empty or an empty
// class, and a qualifying literal denied through an atom or through an opposite adjective.
TEST_P(UnifierInference, MembershipAndQualifyingRules) {
    Run({
        {"an element of a non-empty set is in it",
         {"all(M1;~R2(B1,C2))", "is(C1;M3(C2))", "~V1(C2)"},
         "R4(C1)",
         kAccepted},
        {"an element of a set that may be empty need not be in it",
         {"all(M1;~R2(B1,C2))", "is(C1;M3(C2))"},
         "R4(C1)",
         kRefused},
        {"nothing is in an empty set", {"all(M1;R2(B1,C2))", "V1(C2)"}, "R4(C1)", kAccepted},
        {"a set not known empty may hold everything", {"all(M1;R2(B1,C2))"}, "R4(C1)", kRefused},
        {"an element of the power set is a subset",
         {"all(M1;~R11(B1,C2))", "is(C1;M3(K9(C2)))"},
         "R4(C1)",
         kAccepted},
        {"an element of another power set is no subset",
         {"all(M1;~R11(B1,C2))", "is(C1;M3(K9(C3)))"},
         "R4(C1)",
         kRefused},
        {"a subset is an element of the power set",
         {"all(M1;R11(B1,C2))", "~is(C1;M3(K9(C2)))"},
         "R4(C1)",
         kAccepted},
        {"a subset of one set is no element of another power set",
         {"all(M1;R11(B1,C2))", "~is(C1;M3(K9(C3)))"},
         "R4(C1)",
         kRefused},
        {"a denied mode is an instance", {"all(M1;is(B1;M2))", "~is(C1;M2)"}, "R4(C1)", kAccepted},
        {"a denied wider mode is no instance of a narrower one",
         {"all(M1;is(B1;M2))", "~is(C1;M4)"},
         "R4(C1)",
         kRefused},
        {"an opposite adjective is an instance",
         {"all(M1;is(B1;V4 M1))", "~V4(C1)"},
         "R4(C1)",
         kAccepted},
        {"an adjective not denied is no instance", {"all(M1;is(B1;V4 M1))"}, "R4(C1)", kRefused},
    });
}

TEST_P(UnifierInference, OrderInstancesComeFromKnownValues) {
    Run({
        {"not 2 <= 1 refutes for x, y holds x <= y",
         {"all(M1;all(M1;R10(B1,B2)))", "R3(N1)"},
         "R3(N2)",
         kAccepted},
        {"one known value gives no pair",
         {"all(M1;all(M1;R10(B1,B2)))", "R3(N1)"},
         "R4(N1)",
         kRefused},
    });
}

// c1 to cn all R3, and the premise that no two objects are both R3: n * n substitutions.
TEST_P(UnifierInference, AProductBeyond6000SubstitutionsIsError9) {
    auto rows = [](int32_t n) {
        std::string conj = "&(";
        for (int32_t i = 1; i <= n; ++i)
            conj += (i > 1 ? ",R3(C" : "R3(C") + std::to_string(i) + ")";
        return Row{"", {conj + ")", "all(M1;all(M1;~&(R3(B1),R3(B2))))"}, "R4(C1)", {}};
    };
    EXPECT_EQ(Check(rows(78), 78), Errors{9}) << "6084 substitutions";
    EXPECT_EQ(Check(rows(77), 77), kAccepted) << "5929 substitutions";
}

INSTANTIATE_TEST_SUITE_P(Environments,
                         UnifierInference,
                         ::testing::Values("chk", "chk-poly"),
                         [](const auto& param) {
                             return std::string(param.param) == "chk" ? "chk" : "chkPoly";
                         });

}  // namespace
