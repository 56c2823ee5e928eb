// Whole articles through the program's Checker pass with its per-inference callback, as
// `verifier -c` runs them: each row "premises ⊢ thesis" is an article of constants, labelled
// premises and one simple justification, and its errors file is compared exactly. Every run
// checks its inferences under an audit that fails the run when an inference leaves state behind
// (inferred constants, constant types, changed premises, a binding depth).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "checker/checker/checker_pass.h"
#include "checker/checker/equality_classes.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/std_blocks.h"
#include "checker/repr/copy.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/equality.h"
#include "checker/repr/premise_list.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_checker/checker_run.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;

namespace {

/// The program's callback, with the state that one inference may not change compared before
/// and after it; a difference is written to standard error, which the tests expect empty.
void AuditedInference(cb::MObject* block) {
    const int32_t base = static_cast<const StdBlockObj&>(*block).FixedVarCount;
    const int32_t inferred = InferredConstCount();
    std::vector<cr::OwnedFrm> premises;
    for (int32_t i = 1; i <= cr::PremiseCount; ++i)
        premises.push_back(cr::CopyFrm(*cr::PremiseSentences[i]));
    CheckInferenceCallback(block);
    if (InferredConstCount() != inferred)
        std::fprintf(stderr, "inferred constants %d, before %d\n", InferredConstCount(), inferred);
    for (int32_t k = base + 1; k <= kMaxFixedVars; ++k) {
        if (gFixedVars->At(k).Typ) {
            std::fprintf(stderr, "constant %d above the base %d keeps a type\n", k, base);
            break;
        }
    }
    for (int32_t i = 1; i <= cr::PremiseCount; ++i) {
        if (!cr::EqFrm(*cr::PremiseSentences[i], *premises[static_cast<size_t>(i - 1)]))
            std::fprintf(stderr, "premise %d changed\n", i);
    }
    if (cr::BoundLevel != 0 || gBoundVarDepth != 0)
        std::fprintf(stderr, "binding depth %d/%d\n", cr::BoundLevel, gBoundVarDepth);
}

struct Outcome {
    std::string err;  ///< the errors file
    std::string bex;  ///< the records of the explanations file, without its head and foot
};

/// Runs the article as the program does, with the audit, and expects a clean run: standard error
/// empty (no audit complaint) and the exit code 0 exactly when there are no errors.
Outcome CheckArticle(const std::string& description) {
    checker_test::CheckerRunOptions options;
    options.inferenceCallback = AuditedInference;
    auto run = checker_test::RunChecker(description, options);
    Outcome o{run->File("art.err"), run->File("art.bex")};
    EXPECT_EQ(run->Err(), "");
    EXPECT_EQ(run->ExitCode(), o.err.empty() ? 0 : 1) << run->Out();
    const size_t head = o.bex.find("<ByExplanations");
    const size_t first = o.bex.find('\n', head);
    const size_t foot = o.bex.rfind("</ByExplanations>");
    if (head == std::string::npos || first == std::string::npos || foot == std::string::npos ||
        foot < first) {
        ADD_FAILURE() << "no explanations file: " << o.bex;
        o.bex.clear();
    } else {
        o.bex = o.bex.substr(first + 1, foot - first - 1);
    }
    return o;
}

/// One inference: constants c1 to cN (of type M1, c1 of `c1Type` when given), premise j as the
/// proposition labelled j at line 2, the thesis at line 3 justified by A1 to An. A refused row's
/// errors stand at the justification, line 3 column 30.
struct Row {
    const char* name;
    const char* env;
    int constants;
    const char* c1Type;
    std::vector<std::string> premises;
    std::string thesis;
    const char* err;
};

// A row shows as its name in the test listing.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

std::string Article(const Row& r) {
    std::string s = std::string("env ") + r.env + "\n";
    for (int i = 1; i <= r.constants; ++i) {
        if (i == 1 && r.c1Type != nullptr)
            s += std::string("Set (N 1) ") + r.c1Type + "\n";
        else
            s += "Set\n";
    }
    std::string refs;
    for (size_t j = 1; j <= r.premises.size(); ++j) {
        const std::string n = std::to_string(j);
        s += "Proposition @2," + n + " #" + n + " " + r.premises[j - 1] + " skip\n";
        refs += " A" + n;
    }
    return s + "Proposition @3,1 " + r.thesis + " by" + refs + "\n";
}

class InferenceRows : public ::testing::TestWithParam<Row> {};

TEST_P(InferenceRows, ErrorsFileIsExact) {
    const Row& r = GetParam();
    EXPECT_EQ(CheckArticle(Article(r)).err, r.err) << Article(r);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

const char* const kOk = "";
const char* const kRefused = "3 30 4\n";

// Propositional steps: accepted exactly when the premises and the negated thesis have no
// satisfiable disjunct; the refused rows stay refused whatever the equalizer adds.
const Row kPropositional[] = {
    {"ExcludedMiddle", "chk", 1, nullptr, {}, "(or (R 3 c1) (not (R 3 c1)))", kOk},
    {"DoubleNegation", "chk", 0, nullptr, {}, "(not (not verum))", kOk},
    {"ConjunctsInAnyOrder",
     "chk",
     1,
     nullptr,
     {"(and (R 3 c1) (R 4 c1))"},
     "(and (R 4 c1) (R 3 c1))",
     kOk},
    {"ModusPonens",
     "chk",
     1,
     nullptr,
     {"(R 3 c1)", "(implies (R 3 c1) (R 4 c1))"},
     "(R 4 c1)",
     kOk},
    {"DeMorgan",
     "chk",
     1,
     nullptr,
     {"(not (and (R 3 c1) (R 4 c1)))"},
     "(or (not (R 3 c1)) (not (R 4 c1)))",
     kOk},
    {"Repetition", "chk", 1, nullptr, {"(R 3 c1)"}, "(R 3 c1)", kOk},
    // A private predicate stands for its value, in a premise and in the thesis.
    {"PrivatePredicatePremise", "chk", 1, nullptr, {"(S 1 c1 (R 3 c1))"}, "(R 3 c1)", kOk},
    {"PrivatePredicateThesis", "chk", 1, nullptr, {"(R 3 c1)"}, "(S 1 c1 (R 3 c1))", kOk},
    {"PrivateFunctorPremise",
     "chk",
     1,
     nullptr,
     {"(R 3 (H 1 (K 1 c1) c1))"},
     "(R 3 (K 1 c1))",
     kOk},
    {"PrivateFunctorThesis", "chk", 1, nullptr, {"(R 3 (K 1 c1))"}, "(R 3 (H 1 (K 1 c1) c1))", kOk},
    // The conjunct without the bound variable leaves the quantifier when the premise is split.
    {"ConjunctLeavesTheQuantifier",
     "chk",
     1,
     nullptr,
     {"(for (M 1) (and (R 3 (B 1)) (R 4 c1)))"},
     "(R 4 c1)",
     kOk},
    {"ImplicationWithoutPremise", "chk", 1, nullptr, {}, "(implies (R 3 c1) (R 4 c1))", kRefused},
    {"OneSideOfADisjunction", "chk", 1, nullptr, {"(or (R 3 c1) (R 4 c1))"}, "(R 3 c1)", kRefused},
    {"AnotherAtom", "chk", 1, nullptr, {"(R 3 c1)"}, "(R 4 c1)", kRefused},
    {"ModusPonensWrongConclusion",
     "chk",
     1,
     nullptr,
     {"(R 3 c1)", "(implies (R 3 c1) (R 4 c1))"},
     "(R 5 c1)",
     kRefused},
    {"UnrelatedConjunct",
     "chk",
     1,
     nullptr,
     {"(and (R 3 c1) (R 4 c1))"},
     "(and (R 4 c1) (R 5 c1))",
     kRefused},
    // The negated thesis is verum and there are no premises: nothing to refute.
    {"NothingToRefute", "chk", 0, nullptr, {}, "(not verum)", "3 30 1\n"},
};
INSTANTIATE_TEST_SUITE_P(Propositional,
                         InferenceRows,
                         ::testing::ValuesIn(kPropositional),
                         RowName);

// Equality, types, arithmetic and the order rules, each step beside the same step made wrong.
const Row kEqualities[] = {
    {"EqualitySymmetric", "chk", 2, nullptr, {"(R 1 c1 c2)"}, "(R 1 c2 c1)", kOk},
    {"EqualityTransitive", "chk", 3, nullptr, {"(R 1 c1 c2)", "(R 1 c2 c3)"}, "(R 1 c1 c3)", kOk},
    {"EqualityNeedsItsChain", "chk", 3, nullptr, {"(R 1 c1 c2)"}, "(R 1 c1 c3)", kRefused},
    {"Congruence", "chk", 2, nullptr, {"(R 1 c1 c2)"}, "(R 1 (K 1 c1) (K 1 c2))", kOk},
    {"EqualsSubstituted", "chk", 2, nullptr, {"(R 1 c1 c2)", "(R 3 c1)"}, "(R 3 c2)", kOk},
    {"ModeWidens", "chk", 1, "(M 4)", {}, "(is c1 (M 2))", kOk},
    {"ModeDoesNotNarrow", "chk", 1, "(M 2)", {}, "(is c1 (M 4))", kRefused},
    {"FewerAdjectives", "chk", 1, nullptr, {"(is c1 (M 1 [-V1 V4]))"}, "(is c1 (M 1 [V4]))", kOk},
    {"MoreAdjectives",
     "chk",
     1,
     nullptr,
     {"(is c1 (M 1 [V4]))"},
     "(is c1 (M 1 [-V1 V4]))",
     kRefused},
    {"InclusionGivesElementOfPowerSet",
     "chk",
     2,
     nullptr,
     {"(R 11 c1 c2)"},
     "(is c1 (M 3 (K 9 c2)))",
     kOk},
    {"InclusionIsNotReversed",
     "chk",
     2,
     nullptr,
     {"(R 11 c1 c2)"},
     "(is c2 (M 3 (K 9 c1)))",
     kRefused},
    {"SumOfNumerals", "chk", 0, nullptr, {}, "(R 1 (K 3 (N 2) (N 3)) (N 5))", kOk},
    {"WrongSumOfNumerals", "chk", 0, nullptr, {}, "(R 1 (K 3 (N 2) (N 2)) (N 5))", kRefused},
    {"ProductOfNumerals", "chk", 0, nullptr, {}, "(R 1 (K 4 (N 2) (N 3)) (N 6))", kOk},
    {"DistinctNumerals", "chk", 0, nullptr, {}, "(not (R 1 (N 2) (N 3)))", kOk},
    {"DistinctNumeralsAreNotEqual", "chk", 0, nullptr, {}, "(R 1 (N 2) (N 3))", kRefused},
    {"LessOrEqualNumerals", "chk", 0, nullptr, {}, "(R 10 (N 2) (N 3))", kOk},
    {"NotLessOrEqualNumerals", "chk", 0, nullptr, {}, "(not (R 10 (N 3) (N 2)))", kOk},
    {"GreaterIsNotLessOrEqual", "chk", 0, nullptr, {}, "(R 10 (N 3) (N 2))", kRefused},
    {"SuccessorOfNumeral", "chk", 0, nullptr, {}, "(R 1 (K 6 (N 2)) (N 3))", kOk},
    {"AddZero", "chk", 1, nullptr, {}, "(R 1 (K 3 c1 (N 0)) c1)", kOk},
    {"MultiplyByOne", "chk", 1, nullptr, {}, "(R 1 (K 4 c1 (N 1)) c1)", kOk},
    {"MultiplyByZero", "chk", 1, nullptr, {}, "(R 1 (K 4 c1 (N 0)) (N 0))", kOk},
    {"AdditionCommutes", "chk", 2, nullptr, {}, "(R 1 (K 3 c1 c2) (K 3 c2 c1))", kOk},
    {"DifferenceWithItselfByPolynomials",
     "chk-poly",
     1,
     nullptr,
     {},
     "(R 1 (K 5 c1 c1) (N 0))",
     kOk},
    // Without rqComplex the classes get no polynomials.
    {"DifferenceWithItselfNeedsPolynomials",
     "chk",
     1,
     nullptr,
     {},
     "(R 1 (K 5 c1 c1) (N 0))",
     kRefused},
    {"LinearEquationSolved",
     "chk-poly",
     2,
     nullptr,
     {"(R 1 (K 3 c1 (N 1)) c2)", "(R 1 c2 (N 3))"},
     "(R 1 c1 (N 2))",
     kOk},
    {"PositiveUpwards", "chk", 2, nullptr, {"(V 2 c1)", "(R 10 c1 c2)"}, "(V 2 c2)", kOk},
    {"PositiveNotDownwards", "chk", 2, nullptr, {"(V 2 c1)", "(R 10 c2 c1)"}, "(V 2 c2)", kRefused},
    // No transitivity is built in for the order or for a predicate without properties.
    {"LessOrEqualNotTransitive",
     "chk",
     3,
     nullptr,
     {"(R 10 c1 c2)", "(R 10 c2 c3)"},
     "(R 10 c1 c3)",
     kRefused},
    {"PlainPredicateNotTransitive",
     "chk",
     3,
     nullptr,
     {"(R 9 c1 c2)", "(R 9 c2 c3)"},
     "(R 9 c1 c3)",
     kRefused},
    {"ContainerNotEmpty", "chk", 2, nullptr, {"(R 2 c1 c2)"}, "(not (V 1 c2))", kOk},
    {"ElementMayBeEmpty", "chk", 2, nullptr, {"(R 2 c1 c2)"}, "(not (V 1 c1))", kRefused},
    {"MemberIsElement", "chk", 2, nullptr, {"(R 2 c1 c2)"}, "(is c1 (M 3 c2))", kOk},
    {"UnionWithEmptySet", "chk", 1, nullptr, {}, "(R 1 (K 7 (K 2) c1) c1)", kOk},
    {"SubtractEmptySet", "chk", 1, nullptr, {}, "(R 1 (K 8 c1 (K 2)) c1)", kOk},
    {"SymmetricPredicate", "chk", 2, nullptr, {"(R 6 c1 c2)"}, "(R 6 c2 c1)", kOk},
    {"PlainPredicateNotSymmetric", "chk", 2, nullptr, {"(R 9 c1 c2)"}, "(R 9 c2 c1)", kRefused},
    {"IrreflexivePredicate", "chk", 1, nullptr, {}, "(not (R 7 c1 c1))", kOk},
    {"AntisymmetricPredicate",
     "chk",
     2,
     nullptr,
     {"(R 8 c1 c2)", "(R 8 c2 c1)"},
     "(not verum)",
     kOk},
};
INSTANTIATE_TEST_SUITE_P(Equalities, InferenceRows, ::testing::ValuesIn(kEqualities), RowName);

// The membership, order and inequality rules that work on the final classes, each beside the
// same step without the fact it needs.
const Row kRules[] = {
    {"ElementOfNonEmptyIsMember",
     "chk",
     2,
     nullptr,
     {"(is c1 (M 3 c2))", "(not (V 1 c2))"},
     "(R 2 c1 c2)",
     kOk},
    {"ElementOfPossiblyEmptyIsNoMember",
     "chk",
     2,
     nullptr,
     {"(is c1 (M 3 c2))"},
     "(R 2 c1 c2)",
     kRefused},
    // A member of an element of the power set of W: W is not empty and the member is an element
    // of W, so a member of it.
    {"PowerSetChainMakesNonEmpty",
     "chk",
     3,
     nullptr,
     {"(R 2 c1 c2)", "(is c2 (M 3 (K 9 c3)))"},
     "(not (V 1 c3))",
     kOk},
    {"PowerSetChainGivesElement",
     "chk",
     3,
     nullptr,
     {"(R 2 c1 c2)", "(is c2 (M 3 (K 9 c3)))"},
     "(R 2 c1 c3)",
     kOk},
    {"DeniedAtomSeparatesArguments",
     "chk",
     3,
     nullptr,
     {"(R 9 c1 c2)", "(not (R 9 c1 c3))"},
     "(not (R 1 c2 c3))",
     kOk},
    {"TwoAtomsSeparateNothing",
     "chk",
     3,
     nullptr,
     {"(R 9 c1 c2)", "(R 9 c1 c3)"},
     "(not (R 1 c2 c3))",
     kRefused},
    {"IrreflexiveSeparates", "chk", 2, nullptr, {"(R 7 c1 c2)"}, "(not (R 1 c1 c2))", kOk},
    {"SymmetricDoesNotSeparate", "chk", 2, nullptr, {"(R 6 c1 c2)"}, "(not (R 1 c1 c2))", kRefused},
    {"OppositeAdjectivesSeparate",
     "chk",
     2,
     nullptr,
     {"(V 1 c1)", "(not (V 1 c2))"},
     "(not (R 1 c1 c2))",
     kOk},
    {"EqualAdjectivesDoNotSeparate",
     "chk",
     2,
     nullptr,
     {"(V 1 c1)", "(V 1 c2)"},
     "(not (R 1 c1 c2))",
     kRefused},
    {"DifferentValuesNeedDifferentArguments",
     "chk",
     2,
     nullptr,
     {"(not (R 1 (K 1 c1) (K 1 c2)))"},
     "(not (R 1 c1 c2))",
     kOk},
    {"DifferentArgumentsMayGiveOneValue",
     "chk",
     2,
     nullptr,
     {"(not (R 1 c1 c2))"},
     "(not (R 1 (K 1 c1) (K 1 c2)))",
     kRefused},
    {"NegativeDownwards", "chk", 2, nullptr, {"(R 10 c1 c2)", "(V 3 c2)"}, "(V 3 c1)", kOk},
    {"NegativeNotUpwards", "chk", 2, nullptr, {"(R 10 c1 c2)", "(V 3 c1)"}, "(V 3 c2)", kRefused},
    {"NonNegativeBelowNonEmptyMakesPositive",
     "chk",
     2,
     nullptr,
     {"(R 10 c1 c2)", "(not (V 1 c2))", "(not (V 3 c1))"},
     "(V 2 c2)",
     kOk},
    {"NonNegativeBelowMayBeEmpty",
     "chk",
     2,
     nullptr,
     {"(R 10 c1 c2)", "(not (V 3 c1))"},
     "(V 2 c2)",
     kRefused},
    {"NotAboveNonPositiveIsNegative",
     "chk",
     2,
     nullptr,
     {"(not (R 10 c1 c2))", "(not (V 2 c1))"},
     "(V 3 c2)",
     kOk},
    {"NotAboveIsNotNegative", "chk", 2, nullptr, {"(not (R 10 c1 c2))"}, "(V 3 c2)", kRefused},
    // A type with an adjective denied: one alternative per adjective, one for the radix.
    {"QualificationWithAllAdjectives",
     "chk",
     1,
     nullptr,
     {"(is c1 (M 1 [V1]))", "(V 2 c1)"},
     "(is c1 (M 1 [V1 V2]))",
     kOk},
    {"QualificationMissingAnAdjective",
     "chk",
     1,
     nullptr,
     {"(is c1 (M 1 [V1]))"},
     "(is c1 (M 1 [V1 V2]))",
     kRefused},
};
INSTANTIATE_TEST_SUITE_P(Rules, InferenceRows, ::testing::ValuesIn(kRules), RowName);

// Polynomial reasoning over the classes, which needs the complex adjective of "chk-poly".
const Row kPolynomials[] = {
    {"SumMinusSummand",
     "chk-poly",
     3,
     nullptr,
     {"(R 1 (K 3 c1 c2) c3)"},
     "(R 1 (K 5 c3 c2) c1)",
     kOk},
    {"SumIsNotItsSummand",
     "chk-poly",
     3,
     nullptr,
     {"(R 1 (K 3 c1 c2) c3)"},
     "(R 1 c1 c3)",
     kRefused},
    {"EqualProductsInEitherOrder",
     "chk-poly",
     4,
     nullptr,
     {"(R 1 (K 4 c1 c2) c3)", "(R 1 (K 4 c2 c1) c4)"},
     "(R 1 c3 c4)",
     kOk},
    // x + 1 = y and x = y leave the constant difference 1.
    {"SuccessorDiffers",
     "chk-poly",
     2,
     nullptr,
     {"(R 1 (K 3 c1 (N 1)) c2)"},
     "(not (R 1 c2 c1))",
     kOk},
    {"AddingZeroDiffersNot",
     "chk-poly",
     2,
     nullptr,
     {"(R 1 (K 3 c1 (N 0)) c2)"},
     "(not (R 1 c2 c1))",
     kRefused},
    {"SuccessorDiffersOnlyByPolynomials",
     "chk",
     2,
     nullptr,
     {"(R 1 (K 3 c1 (N 1)) c2)"},
     "(not (R 1 c2 c1))",
     kRefused},
    {"LinearEquationDivided",
     "chk-poly",
     1,
     nullptr,
     {"(R 1 (K 4 (N 2) c1) (N 6))"},
     "(R 1 c1 (N 3))",
     kOk},
    {"LinearEquationWrongRoot",
     "chk-poly",
     1,
     nullptr,
     {"(R 1 (K 4 (N 2) c1) (N 6))"},
     "(R 1 c1 (N 2))",
     kRefused},
    {"TwoLinearEquations",
     "chk-poly",
     2,
     nullptr,
     {"(R 1 (K 3 c1 c2) (N 5))", "(R 1 (K 5 c1 c2) (N 1))"},
     "(R 1 c1 (N 3))",
     kOk},
    {"TwoLinearEquationsWrongRoot",
     "chk-poly",
     2,
     nullptr,
     {"(R 1 (K 3 c1 c2) (N 5))", "(R 1 (K 5 c1 c2) (N 1))"},
     "(R 1 c2 (N 3))",
     kRefused},
    {"SquareOfASum",
     "chk-poly",
     2,
     nullptr,
     {},
     "(R 1 (K 4 (K 3 c1 c2) (K 3 c1 c2)) (K 3 (K 3 (K 4 c1 c1) (K 4 (N 2) (K 4 c1 c2))) (K 4 c2 "
     "c2)))",
     kOk},
    {"SquareOfASumWithoutTheMiddle",
     "chk-poly",
     2,
     nullptr,
     {},
     "(R 1 (K 4 (K 3 c1 c2) (K 3 c1 c2)) (K 3 (K 4 c1 c1) (K 4 c2 c2)))",
     kRefused},
};
INSTANTIATE_TEST_SUITE_P(Polynomials, InferenceRows, ::testing::ValuesIn(kPolynomials), RowName);

std::string Repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += line;
    return s;
}

// The limits of one inference: 650 constants, 6000 disjuncts in a product, 4000 classes per
// disjunct; one beyond each is its error and nothing else, one within it is an ordinary refusal.
TEST(InferenceLimits, ConstantTableOf650) {
    const std::string thesis = "Proposition @3,1 (for (M 1) (for (M 1) (R 9 (B 1) (B 2)))) by\n";
    EXPECT_EQ(CheckArticle("env chk\n" + Repeat("Set\n", 649) + thesis).err, "3 30 11\n");
    EXPECT_EQ(CheckArticle("env chk\n" + Repeat("Set\n", 648) + thesis).err, kRefused);
}

TEST(InferenceLimits, DisjunctiveFormOf6000) {
    for (const int n : {12, 13}) {
        SCOPED_TRACE(n);
        // 2^n disjuncts, none absorbing another: 4096 fit, 8192 do not.
        std::string conj = "(and";
        for (int i = 1; i <= n; ++i) {
            const std::string c = "c" + std::to_string(i);
            conj += " (or (R 3 " + c + ") (R 4 " + c + "))";
        }
        conj += ")";
        const std::string article = "env chk\n" + Repeat("Set\n", 13) + "Proposition @2,1 #1 " +
                                    conj + " skip\nProposition @3,1 (R 5 c1) by A1\n";
        EXPECT_EQ(CheckArticle(article).err, n == 12 ? kRefused : "3 30 9\n");
    }
}

TEST(InferenceLimits, ClassTableOf4000) {
    for (const int n : {4000, 4001}) {
        SCOPED_TRACE(n);
        // Numerals 1 to n, each a class of its own.
        std::string conj = "(and";
        for (int i = 1; i <= n; ++i)
            conj += " (R 3 (N " + std::to_string(i) + "))";
        conj += ")";
        const std::string article =
            "env chk\nProposition @2,1 #1 " + conj + " skip\nProposition @3,1 (R 4 (N 1)) by A1\n";
        EXPECT_EQ(CheckArticle(article).err, n == 4000 ? kRefused : "3 30 14\n");
    }
}

// The errors of one inference come ascending, each once, at its justification: a disjunct that
// runs out of classes (14) beside one refused as usual (4). Checking the same inference again
// gives the same errors, so nothing of the first check is left for the second.
TEST(InferenceLimits, ErrorsOfOneInferenceAscendAndRepeat) {
    std::string conj = "(and";
    for (int i = 1; i <= 4001; ++i)
        conj += " (R 3 (N " + std::to_string(i) + "))";
    conj += ")";
    const std::string article = "env chk\nSet\nProposition @2,1 #1 (or " + conj +
                                " (R 5 c1)) skip\n"
                                "Proposition @3,1 (R 4 (N 1)) by A1\n"
                                "Proposition @4,1 #2 verum skip\n"
                                "Proposition @5,1 (not verum) by A2\n"
                                "Proposition @6,1 (R 4 (N 1)) by A1\n";
    EXPECT_EQ(CheckArticle(article).err, "3 30 4\n3 30 14\n5 30 1\n6 30 4\n6 30 14\n");
}

// The evaluations an accepted inference relies on are explained, in order, at its
// justification; a refused inference explains nothing.
TEST(InferenceExplanations, BuiltInEvaluationsAreRecorded) {
    const std::string lessOrEqual =
        "<Requirement reqname=\"rqLessOrEqual\" constrkind=\"R\" constrnr=\"10\" nr=\"14\"/>\n";
    const std::string add =
        "<PolyEval line=\"3\" col=\"30\">\n"
        "<Requirement reqname=\"rqRealAdd\" constrkind=\"K\" constrnr=\"3\" nr=\"12\"/>\n"
        "<RationalNr numerator=\"2\" denominator=\"1\"/>\n"
        "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
        "<RationalNr numerator=\"3\" denominator=\"1\"/>\n"
        "</PolyEval>\n";
    const std::string succ =
        "<PolyEval line=\"3\" col=\"30\">\n"
        "<Requirement reqname=\"rqSucc\" constrkind=\"K\" constrnr=\"6\" nr=\"15\"/>\n"
        "<RationalNr numerator=\"2\" denominator=\"1\"/>\n"
        "<RationalNr numerator=\"3\" denominator=\"1\"/>\n"
        "</PolyEval>\n";

    struct Case {
        const char* thesis;
        std::string err;
        std::string bex;
    };

    const Case cases[] = {
        {"(R 10 (N 2) (N 3))",
         "",
         "<PolyEval line=\"3\" col=\"30\">\n" + lessOrEqual +
             "<RationalNr numerator=\"2\" denominator=\"1\"/>\n"
             "<RationalNr numerator=\"3\" denominator=\"1\"/>\n"
             "</PolyEval>\n"},
        {"(not (R 10 (N 3) (N 2)))",
         "",
         "<PolyEval line=\"3\" col=\"30\" value=\"false\">\n" + lessOrEqual +
             "<RationalNr numerator=\"3\" denominator=\"1\"/>\n"
             "<RationalNr numerator=\"2\" denominator=\"1\"/>\n"
             "</PolyEval>\n"},
        {"(R 10 (N 3) (N 2))", kRefused, ""},
        // succ 2 is evaluated as 2 + 1, once for each side of the denied equation's classes.
        {"(R 1 (K 6 (N 2)) (N 3))", "", add + succ + add + succ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thesis);
        const Outcome o =
            CheckArticle(std::string("env chk\nProposition @3,1 ") + c.thesis + " by\n");
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.bex, c.bex);
    }
}

// Random formulas over six atoms built with not, and, or and implies, in one article of rows:
// "⊢ f" is accepted exactly when f is a tautology, and "f ⊢ atom" exactly when f implies the
// atom, by truth table. Row r stands in the proof of a verum at line 10r.
struct Formula {
    std::string text;
    uint64_t truth;  ///< bit v: the value under valuation v (bit a of v: atom a)
};

Formula RandomFormula(std::mt19937& rng, int depth) {
    const int pick = depth == 0 ? 0 : static_cast<int>(rng() % 5);
    if (pick == 0) {
        const unsigned a = rng() % 6;
        uint64_t truth = 0;
        for (unsigned v = 0; v < 64; ++v)
            truth |= static_cast<uint64_t>((v >> a) & 1u) << v;
        return {"(R " + std::to_string(3 + a % 3) + " c" + std::to_string(1 + a / 3) + ")", truth};
    }
    const Formula l = RandomFormula(rng, depth - 1);
    if (pick == 1)
        return {"(not " + l.text + ")", ~l.truth};
    const Formula r = RandomFormula(rng, depth - 1);
    switch (pick) {
        case 2:
            return {"(and " + l.text + " " + r.text + ")", l.truth & r.truth};
        case 3:
            return {"(or " + l.text + " " + r.text + ")", l.truth | r.truth};
        default:
            return {"(implies " + l.text + " " + r.text + ")", ~l.truth | r.truth};
    }
}

TEST(InferenceDifferential, PropositionalTautologiesByTruthTable) {
    std::mt19937 rng(2627);
    std::string article = "env chk\nSet\nSet\n";
    std::string expected;
    int tautologies = 0;
    for (int r = 1; r <= 2000; ++r) {
        const Formula f = RandomFormula(rng, 1 + r % 5);
        const Formula atom = RandomFormula(rng, 0);
        const int line = 10 * r;
        const auto at = [line](int d) { return "@" + std::to_string(line + d) + ",1 "; };
        article += "Proposition " + at(0) + "verum proof {\n";
        article += "Proposition " + at(3) + f.text + " by\n";
        article += "Proposition " + at(4) + "#1 " + f.text + " skip\n";
        article += "Proposition " + at(5) + atom.text + " by A1\n";
        article += "} @" + std::to_string(line + 9) + ",1\n";
        const bool tautology = f.truth == ~uint64_t{0};
        tautologies += tautology ? 1 : 0;
        if (!tautology)
            expected += std::to_string(line + 3) + " 30 4\n";
        if ((~f.truth | atom.truth) != ~uint64_t{0})
            expected += std::to_string(line + 5) + " 30 4\n";
    }
    // The generator gives both kinds.
    EXPECT_GT(tautologies, 20);
    EXPECT_LT(tautologies, 1900);
    EXPECT_EQ(CheckArticle(article).err, expected);
}

// Random ground literals over c1 to c4 and K1 (no properties) nested twice: equalities, their
// negations and R3 atoms of either sign. An inference is accepted exactly when its premises and
// its negated thesis cannot hold together, which congruence closure decides: close the
// equalities under K1, then look for a denied equality or a denied R3 atom that meets its
// positive form in one class.
struct GroundLiteral {
    enum class Kind { Equal, NotEqual, Holds, NotHolds } kind;
    int left;   ///< term index: 4 * depth + constant
    int right;  ///< the second term of an equality
};

std::string GroundTerm(int t) {
    std::string s = "c" + std::to_string(t % 4 + 1);
    for (int depth = t / 4; depth > 0; --depth)
        s = "(K 1 " + s + ")";
    return s;
}

std::string GroundText(const GroundLiteral& l) {
    switch (l.kind) {
        case GroundLiteral::Kind::Equal:
            return "(R 1 " + GroundTerm(l.left) + " " + GroundTerm(l.right) + ")";
        case GroundLiteral::Kind::NotEqual:
            return "(not (R 1 " + GroundTerm(l.left) + " " + GroundTerm(l.right) + "))";
        case GroundLiteral::Kind::Holds:
            return "(R 3 " + GroundTerm(l.left) + ")";
        default:
            return "(not (R 3 " + GroundTerm(l.left) + "))";
    }
}

/// Whether the literals hold together; terms 0 to 11 (depth up to 2), K1 of t is t + 4.
bool Satisfiable(const std::vector<GroundLiteral>& literals) {
    int cls[12];
    for (int t = 0; t < 12; ++t)
        cls[t] = t;
    const auto find = [&cls](int t) {
        while (cls[t] != t)
            t = cls[t];
        return t;
    };
    for (const GroundLiteral& l : literals) {
        if (l.kind == GroundLiteral::Kind::Equal)
            cls[find(l.left)] = find(l.right);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int a = 0; a < 8; ++a) {
            for (int b = 0; b < 8; ++b) {
                if (find(a) == find(b) && find(a + 4) != find(b + 4)) {
                    cls[find(a + 4)] = find(b + 4);
                    changed = true;
                }
            }
        }
    }
    for (const GroundLiteral& n : literals) {
        if (n.kind == GroundLiteral::Kind::NotEqual && find(n.left) == find(n.right))
            return false;
        if (n.kind != GroundLiteral::Kind::NotHolds)
            continue;
        for (const GroundLiteral& p : literals) {
            if (p.kind == GroundLiteral::Kind::Holds && find(p.left) == find(n.left))
                return false;
        }
    }
    return true;
}

GroundLiteral RandomGroundLiteral(std::mt19937& rng) {
    // Equalities most often, so that the closure has something to do.
    static const GroundLiteral::Kind kKinds[] = {GroundLiteral::Kind::Equal,
                                                 GroundLiteral::Kind::Equal,
                                                 GroundLiteral::Kind::Equal,
                                                 GroundLiteral::Kind::NotEqual,
                                                 GroundLiteral::Kind::Holds,
                                                 GroundLiteral::Kind::NotHolds};
    return {kKinds[rng() % 6], static_cast<int>(rng() % 12), static_cast<int>(rng() % 12)};
}

GroundLiteral Negation(GroundLiteral l) {
    switch (l.kind) {
        case GroundLiteral::Kind::Equal:
            l.kind = GroundLiteral::Kind::NotEqual;
            break;
        case GroundLiteral::Kind::NotEqual:
            l.kind = GroundLiteral::Kind::Equal;
            break;
        case GroundLiteral::Kind::Holds:
            l.kind = GroundLiteral::Kind::NotHolds;
            break;
        default:
            l.kind = GroundLiteral::Kind::Holds;
    }
    return l;
}

TEST(InferenceDifferential, GroundEqualitiesByCongruenceClosure) {
    std::mt19937 rng(2727);
    std::string article = "env chk\nSet\nSet\nSet\nSet\n";
    std::string expected;
    int accepted = 0;
    for (int r = 1; r <= 1500; ++r) {
        const int line = 10 * r;
        article += "Proposition @" + std::to_string(line) + ",1 verum proof {\n";
        std::vector<GroundLiteral> literals;
        std::string refs;
        const int premises = 1 + static_cast<int>(rng() % 4);
        for (int j = 1; j <= premises; ++j) {
            literals.push_back(RandomGroundLiteral(rng));
            article += "Proposition @" + std::to_string(line + 2) + "," + std::to_string(j) + " #" +
                       std::to_string(j) + " " + GroundText(literals.back()) + " skip\n";
            refs += " A" + std::to_string(j);
        }
        const GroundLiteral thesis = RandomGroundLiteral(rng);
        article += "Proposition @" + std::to_string(line + 3) + ",1 " + GroundText(thesis) + " by" +
                   refs + "\n";
        article += "} @" + std::to_string(line + 9) + ",1\n";
        literals.push_back(Negation(thesis));
        if (Satisfiable(literals))
            expected += std::to_string(line + 3) + " 30 4\n";
        else
            ++accepted;
    }
    // The generator gives both kinds.
    EXPECT_GT(accepted, 100);
    EXPECT_LT(accepted, 1400);
    EXPECT_EQ(CheckArticle(article).err, expected);
}

// Random theses over numerals 0 to 12 with +, *, -, succ, = and <=, either sign: each is accepted
// exactly when it is true of the numbers. succ is evaluated on natural numbers only, so a term
// over the successor of a negative difference has no value, and a thesis about it is refused
// unless it equates the term with itself.
struct NumeralTerm {
    std::string text;
    std::optional<int64_t> value;
};

NumeralTerm RandomNumeralTerm(std::mt19937& rng, int depth) {
    const int pick = depth == 0 ? 0 : static_cast<int>(rng() % 5);
    if (pick == 0) {
        const int64_t n = rng() % 13;
        return {"(N " + std::to_string(n) + ")", n};
    }
    const NumeralTerm a = RandomNumeralTerm(rng, depth - 1);
    if (pick == 4) {
        std::optional<int64_t> succ;
        if (a.value && *a.value >= 0)
            succ = *a.value + 1;
        return {"(K 6 " + a.text + ")", succ};
    }
    const NumeralTerm b = RandomNumeralTerm(rng, depth - 1);
    static const char* const kFunctors[] = {"(K 3 ", "(K 4 ", "(K 5 "};
    std::optional<int64_t> value;
    if (a.value && b.value) {
        value = pick == 1   ? *a.value + *b.value
                : pick == 2 ? *a.value * *b.value
                            : *a.value - *b.value;
    }
    return {kFunctors[pick - 1] + a.text + " " + b.text + ")", value};
}

TEST(InferenceDifferential, NumeralArithmeticByEvaluation) {
    std::mt19937 rng(27);
    std::string article = "env chk\n";
    std::string expected;
    int accepted = 0;
    int unknown = 0;
    for (int r = 1; r <= 1000; ++r) {
        const NumeralTerm a = RandomNumeralTerm(rng, 1 + r % 2);
        // The right side is often the left side's value, so that true equalities occur.
        const int64_t near = a.value.value_or(0) + static_cast<int64_t>(rng() % 3) - 1;
        const NumeralTerm b = rng() % 2 == 0 && near >= 0
                                  ? NumeralTerm{"(N " + std::to_string(near) + ")", near}
                                  : RandomNumeralTerm(rng, 1);
        const bool order = rng() % 2 == 0;
        const bool negated = rng() % 3 == 0;
        std::string thesis = std::string(order ? "(R 10 " : "(R 1 ") + a.text + " " + b.text + ")";
        bool holds = false;
        if (a.value && b.value) {
            holds = order ? *a.value <= *b.value : *a.value == *b.value;
            holds = negated ? !holds : holds;
        } else {
            ++unknown;
            holds = !order && !negated && a.text == b.text;
        }
        if (negated)
            thesis = "(not " + thesis + ")";
        article += "Proposition @" + std::to_string(r + 1) + ",1 " + thesis + " by\n";
        if (holds)
            ++accepted;
        else
            expected += std::to_string(r + 1) + " 30 4\n";
    }
    EXPECT_GT(accepted, 200);
    EXPECT_LT(accepted, 800);
    EXPECT_GT(unknown, 0);
    EXPECT_EQ(CheckArticle(article).err, expected);
}

// Every end-to-end case of the Checker pass alone ("-c art" over a written article, its library
// beside it) runs again under the audit: its errors file and exit code are the program's, and
// none of its inferences leaves state behind.
TEST(InferenceAudit, EveryCheckerCaseOfTheProgram) {
    const char* source = std::getenv("QOV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path cases = std::filesystem::path(source) / "tests/e2e/verifier";
    int audited = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cases)) {
        const std::filesystem::path dir = entry.path();
        if (tests::support::ReadFileIfPresent((dir / "cmd").string()) != "-c\nart\n" ||
            tests::support::ReadFileIfPresent((dir / "env").string()) != "QOVFILES=lib/\n" ||
            std::filesystem::exists(dir / "input") || !std::filesystem::exists(dir / "art.article"))
            continue;
        SCOPED_TRACE(dir.filename().string());
        ++audited;
        checker_test::CheckerRunOptions options;
        options.inferenceCallback = AuditedInference;
        auto run = checker_test::RunChecker(
            tests::support::ReadFile((dir / "art.article").string()), options);
        EXPECT_EQ(run->Err(), "");
        const std::optional<std::string> exit =
            tests::support::ReadFileIfPresent((dir / "exit").string());
        EXPECT_EQ(run->ExitCode(), exit ? std::stoi(*exit) : 0);
        const std::optional<std::string> err =
            tests::support::ReadFileIfPresent((dir / "files/art.err").string());
        if (err) {
            EXPECT_EQ(run->File("art.err"), *err);
        }
    }
    EXPECT_GE(audited, 3);
}

}  // namespace
