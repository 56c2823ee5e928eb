// The requirement table and the PolyEval records: exact record text, records skipped for an
// absent requirement or a closed writer, the functor table's bounds and the refused
// requirements.
#include <gtest/gtest.h>

#include <string>

#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/polynomials.h"
#include "checker/base/rcomplex.h"
#include "checker/base/requirements.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_base/numbers_test_util.h"

namespace checker::base {
namespace {

using testing::C;
using testing::Q;

// Every comparison in the fixture is made on the text after this declaration, so expected records
// leave it out.
constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

/// Opens gBexWriter on a fresh file; Records() closes it and gives what follows the
/// declaration.
class NumbersRecords : public ::testing::Test {
protected:
    // The position set here is the source of line="3" col="7" in the expected records. The table
    // is reset first, so a test sees only the requirement numbers it sets itself.
    void SetUp() override {
        InitReqInfo();
        CurPos = Position{3, 7};
        m_path = m_dir.Path("numbers.bex");
        gBexWriter.Init(m_path);
    }

    void TearDown() override {
        // Records() and the closed-writer test have already called Done(), while a test that stops
        // early has not, so the state has to be asked for.
        if (gBexWriter.IsOpen())
            gBexWriter.Done();
        InitReqInfo();
        CurPos = Position{};
    }

    // Closes the writer before reading, so that the whole text is in the file. Call it once, after
    // the last operation of the test: whatever runs later finds a closed writer and adds nothing.
    std::string Records() {
        gBexWriter.Done();
        std::string text = tests::support::ReadFile(m_path);
        // rfind with start 0 can match only at the beginning, which makes this a prefix test. It
        // is EXPECT and not ASSERT because ASSERT macros return without a value and do not compile
        // in a function that returns a string.
        EXPECT_EQ(text.rfind(kDeclaration, 0), 0u);
        return text.substr(std::string(kDeclaration).size());
    }

    // Members are destroyed after TearDown, so the writer is closed while this directory object
    // still exists.
    tests::support::TempDir m_dir{"numbers_bex"};
    std::string m_path;
};

TEST_F(NumbersRecords, AdditionRecordIsExact) {
    // A nonzero entry makes the requirement present, and the number itself appears as constrnr.
    // The values follow as first operand, second operand, result.
    ReqValue[rqRealAdd] = 5;
    RComplex r;
    RComplexAdd(C(Q("1", "2")), C(Q("1", "3")), r);
    EXPECT_EQ(Records(),
              "<PolyEval line=\"3\" col=\"7\">\n"
              "<Requirement reqname=\"rqRealAdd\" constrkind=\"K\" constrnr=\"5\" nr=\"12\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"2\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"3\"/>\n"
              "<RationalNr numerator=\"5\" denominator=\"6\"/>\n"
              "</PolyEval>\n");
}

// The reset in SetUp leaves these requirements at 0, which counts as absent. The operations still
// run with the writer open, so an empty text means that the records were held back by the table.
TEST_F(NumbersRecords, AbsentRequirementWritesNothing) {
    RComplex r;
    RComplexAdd(C(Q("1", "2")), C(Q("1", "3")), r);
    RComplexMul(COne, CImUnit, r);
    RComplexSub(COne, CImUnit, r);
    RComplexNeg(COne, r);
    RComplexDiv(COne, CImUnit, r);
    EXPECT_EQ(Records(), "");
}

TEST_F(NumbersRecords, ProductWithMinusOneRecordsNegation) {
    // Multiplication is present as well, so the missing rqRealMult record shows that negation was
    // chosen over it. The record then has one operand and the result, 3/4 and -3/4, and the factor
    // -1 does not appear.
    ReqValue[rqRealMult] = 4;
    ReqValue[rqRealNeg] = 9;
    RComplex r;
    RComplexMul(CMinusOne, C(Q("3", "4")), r);
    EXPECT_EQ(Records(),
              "<PolyEval line=\"3\" col=\"7\">\n"
              "<Requirement reqname=\"rqRealNeg\" constrkind=\"K\" constrnr=\"9\" nr=\"21\"/>\n"
              "<RationalNr numerator=\"3\" denominator=\"4\"/>\n"
              "<RationalNr numerator=\"-3\" denominator=\"4\"/>\n"
              "</PolyEval>\n");
}

TEST_F(NumbersRecords, ComplexValueAndOtherOperations) {
    ReqValue[rqRealMult] = 4;
    ReqValue[rqRealDiff] = 6;
    RComplex r;
    // ComplexNr holds the imaginary part first: 1 + 2i is written as 2 then 1, and the result -2 +
    // i as 1 then -2.
    RComplexMul(C(Q("1", "1"), Q("2", "1")), CImUnit, r);  // (1 + 2i) * i = -2 + i
    // All three values are real here, so each is a bare RationalNr without the ComplexNr wrapper.
    // The record is appended after the one for the product.
    RComplexSub(COne, COne, r);
    EXPECT_EQ(Records(),
              "<PolyEval line=\"3\" col=\"7\">\n"
              "<Requirement reqname=\"rqRealMult\" constrkind=\"K\" constrnr=\"4\" nr=\"13\"/>\n"
              "<ComplexNr>\n"
              "<RationalNr numerator=\"2\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "</ComplexNr>\n"
              "<ComplexNr>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"0\" denominator=\"1\"/>\n"
              "</ComplexNr>\n"
              "<ComplexNr>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"-2\" denominator=\"1\"/>\n"
              "</ComplexNr>\n"
              "</PolyEval>\n"
              "<PolyEval line=\"3\" col=\"7\">\n"
              "<Requirement reqname=\"rqRealDiff\" constrkind=\"K\" constrnr=\"6\" nr=\"23\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"0\" denominator=\"1\"/>\n"
              "</PolyEval>\n");
}

TEST_F(NumbersRecords, DivisionByZeroWritesNoRecord) {
    // Multiplication and addition are present too, so a record from an intermediate step of the
    // division would show up as well as one for the division itself.
    ReqValue[rqRealDiv] = 8;
    ReqValue[rqRealMult] = 4;
    ReqValue[rqRealAdd] = 5;
    RComplex r;
    RComplexDiv(COne, CZero, r);
    EXPECT_TRUE(RComplexIsUndefined(r));
    RComplexInv(CZero, r);
    EXPECT_EQ(Records(), "");
}

TEST_F(NumbersRecords, InverseRecordsTheDivision) {
    ReqValue[rqRealDiv] = 8;
    RComplex r;
    // The inverse is written as a quotient with 1 as the dividend, so the record holds 1, 2 and
    // 1/2 and the requirement is rqRealDiv.
    RComplexInv(C(Q("2", "1")), r);
    EXPECT_EQ(Records(),
              "<PolyEval line=\"3\" col=\"7\">\n"
              "<Requirement reqname=\"rqRealDiv\" constrkind=\"K\" constrnr=\"8\" nr=\"24\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"2\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"2\"/>\n"
              "</PolyEval>\n");
}

TEST_F(NumbersRecords, PredicateRecordWithFalseFlag) {
    ReqValue[rqLessOrEqual] = 2;
    ReqValue[rqEqualsTo] = 1;
    // The NoFlag form adds value="false", as fits 1 <= 0. The other form below writes no value
    // attribute at all for a relation that holds. Relations carry constrkind R, where the
    // arithmetic requirements carry K.
    WriteReqEvalNoFlag(gBexWriter, rqLessOrEqual, COne, CZero);
    WriteReqEval(gBexWriter, rqEqualsTo, COne, COne);
    EXPECT_EQ(Records(),
              "<PolyEval line=\"3\" col=\"7\" value=\"false\">\n"
              "<Requirement reqname=\"rqLessOrEqual\" constrkind=\"R\" constrnr=\"2\" nr=\"14\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"0\" denominator=\"1\"/>\n"
              "</PolyEval>\n"
              "<PolyEval line=\"3\" col=\"7\">\n"
              "<Requirement reqname=\"rqEqualsTo\" constrkind=\"R\" constrnr=\"1\" nr=\"2\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "</PolyEval>\n");
}

TEST_F(NumbersRecords, PolynomialValues) {
    ReqValue[rqRealAdd] = 5;
    // A coefficient and a variable number build the single monomial 3/4 times variable 2, with
    // exponent 1. The constant polynomial c below is written as a plain number, without Polynomial
    // or Monomial around it.
    PolynomialObj p(RComplex{Q("3", "4"), Q("0", "1")}, 2);
    PolynomialObj c(COne);
    ReqValue[rqRealAdd] = 0;  // the polynomial writers do not look at ReqValue
    WriteReqEvalPolyPair(gBexWriter, rqRealAdd, p, c);
    EXPECT_EQ(Records(),
              "<PolyEval line=\"3\" col=\"7\">\n"
              "<Requirement reqname=\"rqRealAdd\" constrkind=\"K\" constrnr=\"0\" nr=\"12\"/>\n"
              "<Polynomial>\n"
              "<Monomial>\n"
              "<RationalNr numerator=\"3\" denominator=\"4\"/>\n"
              "<PoweredVar nr=\"2\" exponent=\"1\"/>\n"
              "</Monomial>\n"
              "</Polynomial>\n"
              "<RationalNr numerator=\"1\" denominator=\"1\"/>\n"
              "</PolyEval>\n");
}

TEST_F(NumbersRecords, ClosedWriterSkipsRecords) {
    ReqValue[rqRealAdd] = 5;
    // Closing early leaves the requirement present, so the writer's state alone holds the record
    // back. The sum must still be computed, and the operation must not open the writer again.
    gBexWriter.Done();
    RComplex r;
    RComplexAdd(COne, COne, r);  // must neither write nor fault
    EXPECT_EQ(r, C(Q("2", "1")));
    EXPECT_FALSE(gBexWriter.IsOpen());
}

TEST(NumbersReqTable, InitialValuesAndNames) {
    InitReqInfo();
    EXPECT_EQ(ReqValue[rqAny], 1);
    EXPECT_EQ(ReqValue[rqNone], 0);
    EXPECT_EQ(ReqValue[rqOmega], 0);
    // The names are looked up by requirement, so an entry missing from the list would shift those
    // after it; checking at several places, including rqOmega, catches that.
    EXPECT_STREQ(RequirementNames[rqNone], "rqNone");
    EXPECT_STREQ(RequirementNames[rqSymmetricDifference], "rqSymmetricDifference");
    EXPECT_STREQ(RequirementNames[rqOmega], "rqOmega");
    EXPECT_EQ(static_cast<int>(rqOmega), 31);
}

// The table is the inverse of ReqValue for functors: it is indexed by the functor number and gives
// the requirement. When several requirements share a number, the later one overwrites the earlier.
TEST(NumbersReqTable, BuildConstrReqTable) {
    InitReqInfo();
    ReqValue[rqRealAdd] = 17;
    // 1500 is the highest number the table accepts; the death test below shows 1501 ending the
    // run.
    ReqValue[rqRealMult] = 1500;
    ReqValue[rqRealNeg] = -4;    // skipped
    ReqValue[rqBelongsTo] = 23;  // not a functor requirement
    ReqValue[rqEmptySet] = 0;    // entry 0, which no functor uses
    ReqValue[rqPowerSet] = 0;    // later requirements win entry 0
    BuildConstrReqTable();
    EXPECT_EQ(ConstrReqTable[17], rqRealAdd);
    EXPECT_EQ(ConstrReqTable[1500], rqRealMult);
    EXPECT_EQ(ConstrReqTable[23], rqNone);
    EXPECT_EQ(ConstrReqTable[0], rqOmega);  // every absent functor requirement is 0
    // Counts the filled entries to prove that nothing else was written: 0, 17 and 1500 make 3,
    // while -4 and 23 leave no trace.
    int set = 0;
    for (Requirement r : ConstrReqTable)
        set += r != rqNone;
    EXPECT_EQ(set, 3);
    // A rebuild starts from rqNone.
    ReqValue[rqRealAdd] = 18;
    // The requirement moved from 17 to 18, so without clearing first, entry 17 would still name
    // rqRealAdd.
    BuildConstrReqTable();
    EXPECT_EQ(ConstrReqTable[17], rqNone);
    EXPECT_EQ(ConstrReqTable[18], rqRealAdd);
    // This test has no fixture to reset the global table, so it does so itself for the tests that
    // follow.
    InitReqInfo();
}

/// In the child: an exit procedure that shows the internal error number on stderr.
void ShowInternalErrorNr() {
    // The exit code tells only the class of failure, 99 for an internal error and 98 for an
    // assertion. Printing the number on stderr lets EXPECT_EXIT match the exact error too.
    ExitProcedure = [] { std::fprintf(stderr, "internal error %d\n", InternalErrorNr); };
}

TEST(NumbersReqTableDeathTest, ValueAbove1500IsAnInternalError) {
    // The statement runs in a child process, so the changed table and the installed exit procedure
    // do not reach the other tests.
    EXPECT_EXIT(
        {
            ShowInternalErrorNr();
            InitReqInfo();
            ReqValue[rqOmega] = 1501;
            BuildConstrReqTable();
        },
        ::testing::ExitedWithCode(99),
        "internal error 7701");
}

TEST(NumbersReqTableDeathTest, RefusedRequirementIsAssertion7700) {
    // The requirement must be present for this check to be reached, hence the 3. The child never
    // opens the writer, so the refusal does not depend on an open file.
    EXPECT_EXIT(
        {
            ShowInternalErrorNr();
            InitReqInfo();
            ReqValue[rqRealAdd] = 3;
            WriteReqEvalTwo(gBexWriter, rqRealAdd, COne, COne, true);
        },
        ::testing::ExitedWithCode(98),
        "internal error 7700");
    // The opposite mismatch: the writer for three values refuses rqSucc.
    EXPECT_EXIT(
        {
            ShowInternalErrorNr();
            InitReqInfo();
            ReqValue[rqSucc] = 3;
            WriteReqEvalThree(gBexWriter, rqSucc, COne, COne, COne);
        },
        ::testing::ExitedWithCode(98),
        "internal error 7700");
    // No table entry is set here because the polynomial writers check the kind without looking at
    // ReqValue.
    EXPECT_EXIT(
        {
            ShowInternalErrorNr();
            PolynomialObj p(COne);
            WriteReqEvalPoly(gBexWriter, rqRealAdd, p);
        },
        ::testing::ExitedWithCode(98),
        "internal error 7700");
}

// rqRealAdd is no two-value requirement, but with ReqValue 0 the writer returns before it looks
// at the kind: an open writer gets no record and the run goes on (the kind check would end it
// with 98, as the cases above show for a requirement that is present).
TEST_F(NumbersRecords, AbsentRequirementIsCheckedBeforeTheKind) {
    // This has to be an ASSERT: with a nonzero entry the next call would end the whole test
    // process instead of failing one test.
    ASSERT_EQ(ReqValue[rqRealAdd], 0);
    WriteReqEvalTwo(gBexWriter, rqRealAdd, COne, COne, true);
    EXPECT_EQ(Records(), "");
}

}  // namespace
}  // namespace checker::base
