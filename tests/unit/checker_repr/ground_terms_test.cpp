// Ground-term replacement on the arith environment: numerals and the built-in arithmetic get
// their values, equal ground terms become one constant, the evaluation records go into
// ".bex", and terms with variables (or with variables of an outer binder) stay.
#include "checker/repr/ground_terms.h"

#include <gtest/gtest.h>

#include <string>

#include "checker/base/errors.h"
#include "checker/base/rcomplex.h"
#include "checker/base/requirements.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/services.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/environment.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_repr/xml_test_util.h"

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;
using tests::fixtures::Frm;

class GroundTermsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::InitReqInfo();
        LoadEnvFixture(m_dir.Dir(), "arith");
        checker::checker::CreateInferredConsts();
        checker::checker::InstallCheckerTables();
        m_bex = m_dir.Path("a.bex");
        gBexWriter.Init(m_bex);
        InstallBexWriter();
        gBexWriter.WriteElemOpen(base::elByExplanations);
    }

    void TearDown() override {
        if (gBexWriter.IsOpen())
            gBexWriter.Done();
        checker::checker::UninstallCheckerTables();
        checker::checker::DisposeInferredConsts();
        ReleaseEnvironment();
        base::InitReqInfo();
    }

    /// The .bex text after the root is closed.
    std::string Bex() {
        gBexWriter.WriteElemEnd(base::elByExplanations);
        gBexWriter.Done();
        return Body(tests::support::ReadFile(m_bex));
    }

    /// The number of the inferred constant the argument at `pos` (from 1) of the predicate
    /// formula became, or -1 when it is no inferred constant.
    static int32_t ArgConst(const FrmObj& f, int pos) {
        TrmList args = static_cast<const PredFrmObj&>(f).args.get();
        for (int i = 1; i < pos; ++i)
            args = args->next.get();
        return args->term->kind == 'D' ? static_cast<const VarTrmObj&>(*args->term).nr : -1;
    }

    static const FrmObj& Conjunct(const FrmObj& f, int i) {
        return *static_cast<const FrmObj*>(static_cast<const ConjFrmObj&>(f).conjuncts.At(i));
    }

    tests::support::TempDir m_dir{"qovground"};
    std::string m_bex;
};

TEST_F(GroundTermsTest, AdditionIsEvaluatedOnceAndDivisionByZeroNot) {
    // K1 is the addition, K4 the division (see the arith fixture).
    OwnedFrm f = Frm("&(R1(K1(N2,N3),K4(N1,N0)),R2(K1(N2,N3),N5))");
    InferConstInFormula(*f);
    const FrmObj& first = Conjunct(*f, 0);
    const FrmObj& second = Conjunct(*f, 1);
    int32_t sum = ArgConst(first, 1);
    int32_t quotient = ArgConst(first, 2);
    ASSERT_GE(sum, 0);
    ASSERT_GE(quotient, 0);
    // The second occurrence of 2 + 3 is the same constant; 5 is a constant of its own.
    EXPECT_EQ(ArgConst(second, 1), sum);
    EXPECT_NE(ArgConst(second, 2), sum);

    const ConstDefObj& s = Services().InferredConst(sum);
    ASSERT_TRUE(s.ConstHasValue);
    EXPECT_TRUE(base::IsIntRComplex(s.ConstValue, 5));
    // Its arguments became the constants of 2 and 3.
    TrmList args = static_cast<const FuncTrmObj&>(*s.Term).args.get();
    ASSERT_EQ(args->term->kind, 'D');
    ASSERT_EQ(args->next->term->kind, 'D');
    const ConstDefObj& two =
        Services().InferredConst(static_cast<const VarTrmObj&>(*args->term).nr);
    const ConstDefObj& three =
        Services().InferredConst(static_cast<const VarTrmObj&>(*args->next->term).nr);
    EXPECT_TRUE(two.ConstHasValue && base::IsIntRComplex(two.ConstValue, 2));
    EXPECT_TRUE(three.ConstHasValue && base::IsIntRComplex(three.ConstValue, 3));
    EXPECT_FALSE(Services().InferredConst(quotient).ConstHasValue);

    // One record: the addition with its arguments, then the result; none for the division.
    EXPECT_EQ(Bex(),
              "<ByExplanations>\n<PolyEval line=\"1\" col=\"1\">\n"
              "<Requirement reqname=\"rqRealAdd\" constrkind=\"K\" constrnr=\"1\" nr=\"12\"/>\n"
              "<RationalNr numerator=\"2\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"3\" denominator=\"1\"/>\n"
              "<RationalNr numerator=\"5\" denominator=\"1\"/>\n</PolyEval>\n"
              "</ByExplanations>\n");
}

TEST_F(GroundTermsTest, TermsWithVariablesStay) {
    // x + 1 with a locus x stays a functor term; only 1 becomes a constant.
    OwnedFrm f = Frm("R1(K1(A1,N1),X1)");
    InferConstInFormula(*f);
    TrmList args = static_cast<const PredFrmObj&>(*f).args.get();
    ASSERT_EQ(args->term->kind, 'K');
    EXPECT_EQ(static_cast<const FuncTrmObj&>(*args->term).args->next->term->kind, 'D');
    EXPECT_EQ(args->next->term->kind, 'X');
}

TEST_F(GroundTermsTest, FraenkelTermIsGroundUnlessItUsesAnOuterVariable) {
    struct Case {
        const char* name;
        const char* formula;
        bool replaced;
    };

    const Case cases[] = {
        // Its own bound variable makes only the terms inside non-ground.
        {"own variable only", "R1(Fr(M1|K1(B1,N2)|R1(B1,N2)),N0)", true},
        // B1 of the quantifier outside: the Fraenkel term is not ground.
        {"outer variable in the sample", "all(M1;R1(Fr(M1|K1(B1,B2)|%),B1))", false},
        {"locus in the formula", "R1(Fr(M1|B1|R1(B1,A1)),N0)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedFrm f = Frm(c.formula);
        InferConstInFormula(*f);
        const FrmObj* pred = f.get();
        if (f->kind == kFrmUniv)
            pred = static_cast<const UnivFrmObj&>(*f).scope.get();
        ASSERT_EQ(pred->kind, 'R');
        TrmList args = static_cast<const PredFrmObj&>(*pred).args.get();
        ASSERT_NE(args, nullptr);
        EXPECT_EQ(args->term->kind == 'D', c.replaced)
            << int(static_cast<unsigned char>(args->term->kind));
    }
}

}  // namespace
}  // namespace repr_test
