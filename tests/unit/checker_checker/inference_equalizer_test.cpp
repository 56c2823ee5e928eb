// Whole inferences over the "chk" environments decided by the equalizer: equational,
// arithmetic, order, membership and property reasoning that needs no universal premise, each
// accepted step beside the same step made wrong (error 4).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/requirements.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prechecker.h"
#include "checker/checker/services.h"
#include "checker/repr/copy.h"
#include "checker/repr/environment.h"
#include "checker/repr/factories.h"
#include "checker/repr/premise_list.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/unit/checker_checker/inference_env.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;
using tests::fixtures::Frm;
using tests::fixtures::Typ;

namespace {

// c1Type stands last so that a row can leave it out and get C1 of type M1; an empty errors list
// expects acceptance.
struct Row {
    std::vector<std::string> premises;
    std::string thesis;
    std::vector<int32_t> errors;
    const char* c1Type = "M1";
};

class EqualizerInference : public checker_test::NamedInferenceEnvTest {
protected:
    // The errors of "premises ⊢ thesis" with the constants C1 (of the row's type), C2, C3.
    static std::vector<int32_t> Check(const Row& row) {
        return checker_test::CheckInferenceRow(row.premises, row.thesis, row.c1Type);
    }

    static void Run(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            std::string name = r.thesis;
            // Each premise is put in front, so a failing row lists them backwards: premises A, B
            // and thesis T read "B, A, T".
            for (const auto& p : r.premises)
                name = p + ", " + name;
            EXPECT_EQ(Check(r), r.errors) << name << " (C1: " << r.c1Type << ")";
        }
    }
};

using Errors = std::vector<int32_t>;
const Errors kAccepted = {};
const Errors kRefused = {4};

// Widening goes one way: C1 of M4 is accepted as M2, while C1 of M2 is refused as M4. Likewise an
// adjective may be dropped from a type but not gained.
TEST_P(EqualizerInference, EqualityTypesAndAdjectives) {
    Run({
        {{"R1(C1,C2)"}, "R1(C2,C1)", kAccepted},
        {{"R1(C1,C2)", "R1(C2,C3)"}, "R1(C1,C3)", kAccepted},
        {{"R1(C1,C2)"}, "R1(K1(C1),K1(C2))", kAccepted},
        {{"R1(C1,C2)", "R3(C1)"}, "R3(C2)", kAccepted},
        {{}, "is(C1;M2)", kAccepted, "M4"},
        {{"is(C1;-V1 V4 M1)"}, "is(C1;V4 M1)", kAccepted},
        {{"R11(C1,C2)"}, "is(C1;M3(K9(C2)))", kAccepted},
        {{"R1(C1,C2)"}, "R1(C1,C3)", kRefused},
        {{}, "is(C1;M4)", kRefused, "M2"},
        {{"is(C1;V4 M1)"}, "is(C1;-V1 V4 M1)", kRefused},
        {{"R11(C1,C2)"}, "is(C2;M3(K9(C1)))", kRefused},
    });
}

// Rows without premises compute with numerals, as K3(N2,N3) against N5, or use laws over arbitrary
// constants, as K3(C1,N0) against C1. Chaining is refused for R10 and R9, although the test above
// accepts the same chain for R1.
TEST_P(EqualizerInference, ArithmeticAndOrder) {
    Run({
        {{}, "R1(K3(N2,N3),N5)", kAccepted},
        {{}, "R1(K4(N2,N3),N6)", kAccepted},
        {{}, "~R1(N2,N3)", kAccepted},
        {{}, "R10(N2,N3)", kAccepted},
        {{}, "~R10(N3,N2)", kAccepted},
        {{}, "R1(K6(N2),N3)", kAccepted},
        {{}, "R1(K3(C1,N0),C1)", kAccepted},
        {{}, "R1(K4(C1,N1),C1)", kAccepted},
        {{}, "R1(K4(C1,N0),N0)", kAccepted},
        {{}, "R1(K3(C1,C2),K3(C2,C1))", kAccepted},
        {{"V2(C1)", "R10(C1,C2)"}, "V2(C2)", kAccepted},
        {{}, "R1(K3(N2,N2),N5)", kRefused},
        {{}, "R1(N2,N3)", kRefused},
        {{}, "R10(N3,N2)", kRefused},
        {{"R10(C1,C2)", "R10(C2,C3)"}, "R10(C1,C3)", kRefused},
        {{"R9(C1,C2)", "R9(C2,C3)"}, "R9(C1,C3)", kRefused},
        {{"V2(C1)", "R10(C2,C1)"}, "V2(C2)", kRefused},
    });
}

// Swapping the arguments is accepted for R6 and refused for R9, so symmetry belongs to the single
// predicate.
TEST_P(EqualizerInference, MembershipAndPredicateProperties) {
    Run({
        {{"R2(C1,C2)"}, "~V1(C2)", kAccepted},
        {{"R2(C1,C2)"}, "is(C1;M3(C2))", kAccepted},
        {{}, "R1(K7(K2,C1),C1)", kAccepted},
        {{}, "R1(K8(C1,K2),C1)", kAccepted},
        {{"R6(C1,C2)"}, "R6(C2,C1)", kAccepted},
        {{}, "~R7(C1,C1)", kAccepted},
        {{"R8(C1,C2)", "R8(C2,C1)"}, "~%", kAccepted},
        {{"R2(C1,C2)"}, "~V1(C1)", kRefused},
        {{"R9(C1,C2)"}, "R9(C2,C1)", kRefused},
    });
}

// Both environments run the same rows, and the first two change their result with the parameter.
// By the second row's premises C1 plus 1 is 3, so C1 is 2; the third row asks for 3 and is refused
// in both.
TEST_P(EqualizerInference, PolynomialsOnlyWithTheComplexAdjective) {
    // The parameter is a const char*, so it is made a string first; == on the bare pointer would
    // compare addresses.
    const bool poly = std::string(GetParam()) == "chk-poly";
    Run({
        {{}, "R1(K5(C1,C1),N0)", poly ? kAccepted : kRefused},
        {{"R1(K3(C1,N1),C2)", "R1(C2,N3)"}, "R1(C1,N2)", poly ? kAccepted : kRefused},
        {{"R1(K3(C1,N1),C2)", "R1(C2,N3)"}, "R1(C1,N3)", kRefused},
    });
}

INSTANTIATE_TEST_SUITE_P(Environments,
                         EqualizerInference,
                         ::testing::Values("chk", "chk-poly"),
                         [](const auto& param) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so the hyphen has to go.
                             return std::string(param.param) == "chk" ? "chk" : "chkPoly";
                         });

}  // namespace

namespace {

// One class per numeral: 4000 classes are allowed, a 4001st abandons the disjunct. One
// environment suffices.
class ClassLimit : public EqualizerInference {};

// Neither row's thesis follows, so the codes differ only by how the check ends: 14 when the limit
// stops it, 4 when it runs through without finding a contradiction.
TEST_P(ClassLimit, TheClassLimitIsError14) {
    // numerals(2) gives "&(R3(N1),R3(N2))": a single premise however large n is, since the premise
    // array has a fixed size.
    auto numerals = [](int32_t n) {
        std::string conj = "&(";
        for (int32_t i = 1; i <= n; ++i)
            conj += (i > 1 ? ",R3(N" : "R3(N") + std::to_string(i) + ")";
        return conj + ")";
    };
    Run({
        {{numerals(4001)}, "R4(N1)", {14}},
        {{numerals(4000)}, "R4(N1)", kRefused},
    });
}

INSTANTIATE_TEST_SUITE_P(Environments, ClassLimit, ::testing::Values("chk"));

}  // namespace
