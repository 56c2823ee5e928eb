// Polynomials: the monomial order, the zero-polynomial invariant under insertion and merging,
// products, substitution, the linear solver and the Groebner machinery. Polynomials are built
// from a small text form: "2x1^2 - 1/2x1x2 + 3i" (coefficients rational or imaginary).
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "checker/base/decimal_ints.h"
#include "checker/base/polynomials.h"
#include "checker/base/requirements.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace checker::base {
namespace {

/// Parses a sum of terms: an optional sign, an optional coefficient "p" or "p/q" with an
/// optional "i" after it, then variables "x<n>" with optional "^<e>".
std::unique_ptr<PolynomialObj> P(const std::string& text) {
    // In "2x1^2 - 1/2x1x2 + 3i" each round of the loop reads one term: the sign, the coefficient
    // 1/2, then the factors x1 and x2. Insert puts the monomial in its place, so the text may list
    // terms in a different order.
    auto p = std::make_unique<PolynomialObj>();
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    // Returns an empty string when no digit follows, which the caller uses to tell a missing
    // coefficient from a written one.
    auto number = [&] {
        std::string d;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            d += text[i++];
        return d;
    };
    skip();
    while (i < text.size()) {
        bool neg = false;
        if (text[i] == '+' || text[i] == '-') {
            neg = text[i] == '-';
            ++i;
            skip();
        }
        std::string num = number();
        std::string den = "1";
        if (i < text.size() && text[i] == '/') {
            ++i;
            den = number();
        }
        bool imaginary = i < text.size() && text[i] == 'i';
        if (imaginary)
            ++i;
        // "x1", "-x1" and "i" have no digits in front, and stand for a coefficient of 1 before the
        // sign is applied.
        if (num.empty())
            num = std::string(1, '1');
        // The sign goes into the numerator and the denominator stays positive: "- 1/2" becomes -1
        // over 2.
        Rational q{neg ? IntSub("0", num) : num, den};
        RComplex c = imaginary ? RComplex{RZero, q} : RComplex{q, RZero};
        auto m = std::make_unique<MonomialObj>(c);
        while (i < text.size() && text[i] == 'x') {
            ++i;
            int v = std::stoi(number());
            int e = 1;
            if (i < text.size() && text[i] == '^') {
                ++i;
                e = std::stoi(number());
            }
            m->exponents.Insert(IntPair{v, e});
        }
        p->Insert(std::move(m));
        skip();
    }
    // A text without terms gets the constant monomial 0, because the zero polynomial is held as
    // one such monomial and is distinct from an empty PolynomialObj.
    if (p->count == 0)
        p->Insert(std::make_unique<MonomialObj>(CZero));
    return p;
}

/// The text form back, monomials in the polynomial's order.
std::string Text(const PolynomialObj& p) {
    std::string s;
    for (int32_t k = 0; k < p.count; ++k) {
        const MonomialObj& m = *p.MonomialAt(k);
        // The text form knows real or imaginary coefficients, not mixed ones: as soon as the
        // imaginary part is not 0, it is the part that gets printed.
        const Rational& part =
            m.coefficient.im.numerator == "0" ? m.coefficient.re : m.coefficient.im;
        std::string num = part.numerator;
        bool neg = !num.empty() && num[0] == '-';
        if (neg)
            num.erase(0, 1);
        // The first monomial carries its minus directly, as in "-x1 + 2"; later ones show the sign
        // as the operator between them, so it was taken off the numerator before.
        s += k == 0 ? (neg ? "-" : "") : (neg ? " - " : " + ");
        std::string mag = num;
        if (part.denominator != "1") {
            mag += '/';
            mag += part.denominator;
        }
        bool imaginary = m.coefficient.im.numerator != "0";
        std::string coef = imaginary ? (mag == "1" ? "i" : mag + "i") : mag;
        // A coefficient of 1 is left out before variables, but a constant 1 must be written or "x1
        // + 1" would lose its last term.
        if (coef != "1" || m.IsConstant())
            s += coef;
        for (int32_t v = 0; v < m.exponents.count; ++v) {
            s += 'x';
            s += std::to_string(m.exponents.items[v].x);
            if (m.exponents.items[v].y != 1) {
                s += '^';
                s += std::to_string(m.exponents.items[v].y);
            }
        }
    }
    return s;
}

std::string Text(const std::unique_ptr<PolynomialObj>& p) {
    return Text(*p);
}

class NumbersPolynomials : public ::testing::Test {
protected:
    // Requirement data is global, so it is set up anew before each test; one test below changes an
    // entry of ReqValue.
    void SetUp() override { InitReqInfo(); }
};

TEST_F(NumbersPolynomials, MonomialOrder) {
    struct Case {
        const char* first;
        const char* second;
    };

    // Each row: the first comes before the second (pure lex, variable 1 weighs most).
    const Case cases[] = {
        {"x1", "x2^2"},    // the smaller variable number first
        {"x1^2", "x1x2"},  // a higher exponent first
        {"x1x2", "x1"},    // the monomial that goes on comes first
        {"x3", "5"},       // any variable before a constant
        {"x1x3", "x2"},
        {"x2^2x3", "x2^2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " < " + c.second);
        auto a = P(c.first);
        auto b = P(c.second);
        // Both directions are checked, since the sorting of monomials relies on the comparison
        // being consistent when its arguments are swapped.
        EXPECT_EQ(CompareMonomials(*a->MonomialAt(0), *b->MonomialAt(0)), -1);
        EXPECT_EQ(CompareMonomials(*b->MonomialAt(0), *a->MonomialAt(0)), 1);
    }
    auto a = P("3x1x2^2");
    auto b = P("-x1x2^2");
    EXPECT_EQ(CompareMonomials(*a->MonomialAt(0), *b->MonomialAt(0)), 0);  // coefficients ignored
    EXPECT_EQ(Text(*P("1 + x2 + x1^2 + x1x2")), "x1^2 + x1x2 + x2 + 1");
}

TEST_F(NumbersPolynomials, InsertKeepsTheZeroInvariant) {
    auto p = P("x1 + 1");
    // The two-argument constructor takes a coefficient and a variable number, so this is 0 * x1.
    // Adding it must neither change x1 nor leave a second monomial behind.
    p->Insert(std::make_unique<MonomialObj>(CZero, 1));  // 0 * x1: x1 + 1 stays
    EXPECT_EQ(Text(*p), "x1 + 1");
    p->Insert(std::make_unique<MonomialObj>(CMinusOne, 1));
    EXPECT_EQ(Text(*p), "1");
    p->Insert(std::make_unique<MonomialObj>(CMinusOne));
    EXPECT_TRUE(p->IsZero());  // x + 1 - x - 1: one constant monomial 0
    EXPECT_EQ(p->count, 1);
    p->Insert(
        std::make_unique<MonomialObj>(RComplex{{"2", "1"}, RZero}));  // 2 into the zero polynomial
    EXPECT_EQ(Text(*p), "2");
    auto q = P("0");
    q->Insert(std::make_unique<MonomialObj>(COne, 3));  // a variable replaces the zero monomial
    EXPECT_EQ(Text(*q), "x3");
    PolynomialObj z(CZero, 4);  // 0 * x4 is the zero polynomial, not a zero monomial in x4
    EXPECT_TRUE(z.IsZero());
}

TEST_F(NumbersPolynomials, SumAndDifference) {
    struct Case {
        const char* p;
        const char* q;
        const char* sum;
        const char* difference;
    };

    const Case cases[] = {
        {"x1", "0", "x1", "x1"},  // exactly one monomial, no stray zero
        {"0", "x1", "x1", "-x1"},
        {"0", "0", "0", "0"},
        {"x1", "-x1", "0", "2x1"},
        {"x1 + 2", "x2 - 2", "x1 + x2", "x1 - x2 + 4"},
        {"1/2x1x2 + i", "1/3x1x2 - i", "5/6x1x2", "1/6x1x2 + 2i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.p) + " , " + c.q);
        auto p = P(c.p);
        auto q = P(c.q);
        std::unique_ptr<PolynomialObj> s(PolynomialSum(*p, *q));
        EXPECT_EQ(Text(*s), c.sum);
        EXPECT_EQ(Text(PolynomialDifference(*p, *q)), c.difference);
        // Compares the polynomials themselves as well as their text, so an error that the printed
        // form hides would still be noticed.
        EXPECT_EQ(ComparePolynomials(*s, *P(c.sum)), 0);
    }
    std::unique_ptr<PolynomialObj> one(PolynomialSum(*P("x1"), *P("0")));
    EXPECT_EQ(one->count, 1);
}

TEST_F(NumbersPolynomials, ProductScalePowerQuotient) {
    EXPECT_EQ(Text(PolynomialProduct(*P("x1 + 1"), *P("x1 - 1"))), "x1^2 - 1");
    EXPECT_EQ(Text(PolynomialProduct(*P("x1 + x2"), *P("0"))), "0");
    EXPECT_EQ(Text(PolynomialProduct(*P("ix1"), *P("ix2"))), "-x1x2");
    EXPECT_EQ(Text(PolynomialScale(CZero, *P("x1"))), "0");
    EXPECT_EQ(Text(PolynomialScale(CMinusOne, *P("x1 - 2"))), "-x1 + 2");
    EXPECT_EQ(Text(PolynomialPower(*P("x2 + 1"), 3)), "x2^3 + 3x2^2 + 3x2 + 1");
    EXPECT_EQ(Text(PolynomialPower(*P("x2 + 1"), 0)), "1");
    auto m = P("2x1x3");
    EXPECT_EQ(Text(MonomialTimesPolynomial(*m->MonomialAt(0), *P("x1 + 1"))), "2x1^2x3 + 2x1x3");
    // The divisor lacks x3: its exponent counts as 0.
    std::unique_ptr<MonomialObj> q(
        MonomialQuotient(*P("6x1^2x3")->MonomialAt(0), *P("3x1")->MonomialAt(0)));
    // The quotient is 2x1x3: the coefficients give 6 / 3 = 2, and x1 keeps the exponent 2 - 1 = 1.
    // The assertion comes first because the following lines dereference the pointer.
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->exponents.count, 2);
    EXPECT_EQ(q->ExponentOf(1), 1);
    EXPECT_EQ(q->ExponentOf(3), 1);
    EXPECT_EQ(q->coefficient, (RComplex{{"2", "1"}, RZero}));
    // Null is the answer when the division does not come out: here x2 is missing from the
    // dividend, and in the next case the divisor has the higher exponent. The polynomials from P
    // live until the end of the statement, which keeps the monomial references valid.
    EXPECT_EQ(MonomialQuotient(*P("x1")->MonomialAt(0), *P("x2")->MonomialAt(0)), nullptr);
    EXPECT_EQ(MonomialQuotient(*P("x1")->MonomialAt(0), *P("x1^2")->MonomialAt(0)), nullptr);
}

TEST_F(NumbersPolynomials, Predicates) {
    EXPECT_EQ(P("3x4")->LinearVariable(), 4);
    // Variable numbers start at 1 in these tests because 0 is the answer for "no such variable".
    // AsVariable demands a coefficient of 1, while LinearVariable accepts 3x4.
    EXPECT_EQ(P("3x4")->AsVariable(), 0);
    EXPECT_EQ(P("x4")->AsVariable(), 4);
    EXPECT_EQ(P("x4^2")->LinearVariable(), 0);
    EXPECT_EQ(P("x4 + 1")->LinearVariable(), 0);
    EXPECT_TRUE(P("5")->IsConstant());
    EXPECT_TRUE(P("5")->IsConstValue(RComplex{{"5", "1"}, RZero}));
    EXPECT_FALSE(P("x1")->IsConstant());
    // Starts with a recognisable value, so it can be seen that GetConstant leaves its argument
    // alone for x1 + 2. Constants sort last, so a constant first monomial means that the whole
    // polynomial is constant.
    RComplex c = CImUnit;
    P("x1 + 2")->GetConstant(c);
    EXPECT_EQ(c, CImUnit);  // the first monomial is not constant
    P("2")->GetConstant(c);
    EXPECT_EQ(c, (RComplex{{"2", "1"}, RZero}));
    EXPECT_TRUE(P("x1x5 + x2")->HasVariable(5));
    EXPECT_FALSE(P("x1x5 + x2")->HasVariable(3));
    NatSet vars(0, 4);
    vars.InsertElem(3);
    EXPECT_TRUE(PolynomialAvoidsVariables(*P("x1 + x2"), vars));
    EXPECT_FALSE(PolynomialAvoidsVariables(*P("x1 + x3^2"), vars));
}

TEST_F(NumbersPolynomials, Orders) {
    PolynomialObj empty1;
    PolynomialObj empty2;
    // Two empty polynomials do not compare as equal, unlike two equal non-empty ones, so a result
    // of 0 can't be used to recognise them.
    EXPECT_EQ(ComparePolynomials(empty1, empty2), 1);
    EXPECT_EQ(ComparePolynomials(empty1, *P("1")), -1);
    EXPECT_EQ(ComparePolynomials(*P("x1 - 2"), *P("x1 - 1")), -1);  // coefficients by value
    EXPECT_EQ(ComparePolynomials(*P("x1"), *P("x1 + 1")), -1);      // the shorter one first
    EXPECT_EQ(ComparePolynomials(*P("x1 + x2"), *P("x1 + x2")), 0);
    // By size: the monomial count first, then degree and exponents, then coefficients.
    EXPECT_LT(ComparePolynomialsBySize(*P("x1^5"), *P("x1 + 1")), 0);
    // Both have one monomial, so the degree decides: 1 comes before 2, although the monomial order
    // puts x1^2 first.
    EXPECT_LT(ComparePolynomialsBySize(*P("x2"), *P("x1^2")), 0);
    EXPECT_LT(ComparePolynomialsBySize(*P("x1"), *P("x2")), 0);
    EXPECT_GT(ComparePolynomialsBySize(*P("3x1"), *P("2x1")), 0);
    EXPECT_EQ(ComparePolynomialsBySize(*P("3x1 + 1"), *P("3x1 + 1")), 0);
    auto a = P("x1^2");
    auto b = P("x1x2");
    // The degree is compared first here, so x2^3 precedes x1^2, the reverse of the pure
    // lexicographic order. In the next check even two monomials of degree 2 come out opposite to
    // CompareMonomials.
    EXPECT_EQ(CompareMonomialsDegLex(*P("x2^3")->MonomialAt(0), *a->MonomialAt(0)), -1);
    EXPECT_EQ(CompareMonomialsDegRevLex(*a->MonomialAt(0), *b->MonomialAt(0)), 1);
}

TEST_F(NumbersPolynomials, SubstituteVariable) {
    auto p = P("x1^2 + x2");
    // Works in place: (x2 + 1)^2 + x2 gives x2^2 + 2x2 + 1 + x2, and the like terms must be merged
    // to reach 3x2.
    SubstituteVariable(*p, 1, *P("x2 + 1"));
    EXPECT_EQ(Text(*p), "x2^2 + 3x2 + 1");
    auto r = P("x1x3 + x3");
    SubstituteVariable(*r, 3, *P("0"));
    EXPECT_EQ(Text(*r), "0");  // every monomial dropped: the constant 0
    auto s = P("x1 - x2");
    SubstituteVariable(*s, 2, *P("x1"));
    EXPECT_EQ(Text(*s), "0");
    auto t = P("x2 + 4");
    SubstituteVariable(*t, 1, *P("7"));
    EXPECT_EQ(Text(*t), "x2 + 4");  // no x1: unchanged
}

using Collection = MCollection;

void Add(Collection& list, const char* text) {
    // The list takes over the polynomial made by P, so callers have nothing to release.
    list.Insert(P(text));
}

std::string Texts(const Collection& list) {
    std::string s;
    for (int32_t i = 0; i < list.count; ++i) {
        if (i)
            s += " | ";
        // At gives back a general item pointer; the cast is valid because these lists are filled
        // with PolynomialObj items.
        s += Text(*static_cast<PolynomialObj*>(list.At(i)));
    }
    return s;
}

TEST_F(NumbersPolynomials, SolveLinearPolynomials) {
    struct Case {
        const char* name;
        std::vector<const char*> system;
        bool contradiction;
        const char* solved;  // checked only without contradiction
    };

    // In the elimination case, subtracting the rows leaves 2x2 - 2, so x2 is 1 and x1 is 2. In the
    // complex one, dividing ix1 - 1 by i gives x1 + i, because 1/i is -i.
    const Case cases[] = {
        {"monic and back-substituted", {"2x1 + 2x2", "x2 - 1"}, false, "x1 + 1 | x2 - 1"},
        {"inconsistent", {"x1 - 1", "x1 - 2"}, true, ""},
        {"single polynomial is only made monic", {"3x2 + 1"}, false, "x2 + 1/3"},
        {"elimination", {"x1 + x2 - 3", "x1 - x2 - 1"}, false, "x1 - 2 | x2 - 1"},
        {"dependent rows drop", {"x1 + x2", "2x1 + 2x2", "x3 - x1"}, false, "x1 - x3 | x2 + x3"},
        {"complex coefficient", {"ix1 - 1"}, false, "x1 + i"},
        {"three variables",
         {"x1 + x2 + x3 - 6", "x2 - x3 + 1", "2x3 - 6"},
         false,
         "x1 - 1 | x2 - 2 | x3 - 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collection L(0, 4);
        for (const char* t : c.system)
            Add(L, t);
        bool contradiction = false;
        SolveLinearPolynomials(L, contradiction);
        EXPECT_EQ(contradiction, c.contradiction);
        if (!c.contradiction) {
            EXPECT_EQ(Texts(L), c.solved);
        }
        // Neighbouring rows must be in order in the solved list. After a contradiction the content
        // of the list is not checked.
        for (int32_t i = 1; i < L.count && !c.contradiction; ++i) {
            EXPECT_LE(ComparePolynomials(*static_cast<PolynomialObj*>(L.At(i - 1)),
                                         *static_cast<PolynomialObj*>(L.At(i))),
                      0);
        }
    }
    // The flag is never reset.
    Collection L(0, 4);
    Add(L, "x1");
    // Set before a solvable system and still set afterwards, so a caller has to clear the flag
    // itself before each independent run.
    bool contradiction = true;
    SolveLinearPolynomials(L, contradiction);
    EXPECT_TRUE(contradiction);
}

TEST_F(NumbersPolynomials, SolverRecordsTheInverse) {
    // The inverse of a leading coefficient is a division, recorded as such.
    ReqValue[rqRealDiv] = 8;
    tests::support::TempDir dir("numbers_solver");
    std::string path = dir.Path("numbers_solver.bex");
    ReqEvalWriter gBexWriter;
    gBexWriter.Init(path);
    // The global pointer refers to a local writer, so it has to be reset to null before this test
    // returns. Done is called before the file is read back.
    gReqEvalWriter = &gBexWriter;
    Collection L(0, 4);
    Add(L, "2x1 - 1");
    bool contradiction = false;
    SolveLinearPolynomials(L, contradiction);
    gBexWriter.Done();
    gReqEvalWriter = nullptr;
    std::optional<std::string> read = tests::support::ReadFileIfPresent(path);
    ASSERT_TRUE(read.has_value());
    const std::string& text = *read;
    EXPECT_NE(text.find("reqname=\"rqRealDiv\""), std::string::npos);
    // Dividing 2x1 - 1 by its leading coefficient 2 gives the monic form, and this is the division
    // that the record must mention.
    EXPECT_EQ(Texts(L), "x1 - 1/2");
    InitReqInfo();
}

TEST_F(NumbersPolynomials, ReduceByLinear) {
    Collection L(0, 4);
    Add(L, "x1 + 1");
    Add(L, "x2 - 1");
    bool contradiction = false;
    // Solving first makes each row monic and removes its leading variable from the others. The
    // rows then say x1 = -1 and x2 = 1, so 2x1 + x3 reduces to x3 - 2.
    SolveLinearPolynomials(L, contradiction);
    EXPECT_EQ(Text(ReduceByLinear(P("x1 + x2"), L)), "0");
    EXPECT_EQ(Text(ReduceByLinear(P("2x1 + x3"), L)), "x3 - 2");
    EXPECT_EQ(Text(ReduceByLinear(P("x3 + x2"), L)), "x3 + 1");
    EXPECT_EQ(Text(ReduceByLinear(P("x4"), L)), "x4");  // no leading variable matches
}

TEST_F(NumbersPolynomials, GroebnerMachinery) {
    // S(x1^2 - x2, x1x2 - 1) = x2 * (x1^2 - x2) - x1 * (x1x2 - 1) = x1 - x2^2.
    EXPECT_EQ(Text(SPolynomial(*P("x1^2 - x2"), *P("x1x2 - 1"))), "x1 - x2^2");
    EXPECT_EQ(Text(SPolynomial(*P("0"), *P("x1"))), "0");

    Collection G(0, 4);
    Add(G, "x1 - x2");
    Add(G, "x2 - 1");
    // The rules replace x1 by x2 and x2 by 1, so x1^2 goes through x1x2 and x2^2 to 1. No rule
    // applies to x3, which stays.
    EXPECT_EQ(Text(PolynomialNormalForm(*P("x1^2 + x3"), G)), "x3 + 1");
    EXPECT_EQ(Text(ReduceLeadingMonomial(*P("x1^2 + x3"), G)), "x3 + 1");
    // P sorts its terms, so the leading monomial is x1 and not the x3 written first. It is reduced
    // until x3 leads.
    EXPECT_EQ(Text(ReduceLeadingMonomial(*P("x3 + x1"), G)), "x3 + 1");
    EXPECT_EQ(Text(ReduceLeadingMonomial(*P("x3 + x1^2"), G)), "x3 + 1");

    Collection H(0, 4);
    Add(H, "x1^2 - x2");
    Add(H, "x1x2 - 1");
    EXPECT_FALSE(IsGroebnerBasis(H));
    GroebnerBasis(H);
    EXPECT_TRUE(IsGroebnerBasis(H));
    // The ideal holds x2^3 - 1 (x1 = x2^2, x1x2 = 1).
    EXPECT_EQ(Text(PolynomialNormalForm(*P("x2^3 - 1"), H)), "0");

    Collection K(0, 4);
    Add(K, "x1^2 - x2");
    Add(K, "x1x2 - 1");
    // Set on purpose: the limited completion clears a flag left over from an earlier run, and it
    // returns 0 when it finishes within its limit.
    GroebnerGaveUp = true;
    EXPECT_EQ(GroebnerBasisLimited(K), 0);
    EXPECT_FALSE(GroebnerGaveUp);
    EXPECT_TRUE(IsGroebnerBasis(K));

    Collection I(0, 4);
    Add(I, "x1 + x1");  // 2x1
    Add(I, "x1");
    InterreducePolynomials(I);
    // 2x1 is reduced to 0 by x1, but its entry stays in the list as the zero polynomial, so
    // positions and count do not change.
    EXPECT_EQ(Texts(I), "0 | x1");
}

TEST_F(NumbersPolynomials, LimitedCompletionGivesUpWithoutLosingGenerators) {
    // Seven leads x1^i x2^(7-i) that divide none of the others and pairwise share x1: 21
    // pending S-polynomials at once, above the limit of 20.
    Collection G(0, 4);
    for (int i = 1; i <= 7; ++i) {
        std::string t = "x1^" + std::to_string(i);
        // For i = 7 the exponent of x2 would be 0, so the factor is left out; the parser would
        // otherwise insert a pair with exponent 0.
        if (i < 7)
            t += "x2^" + std::to_string(7 - i);
        t += " + x3";
        Add(G, t.c_str());
    }
    // Seven generators form 7 * 6 / 2 = 21 pairs, and this number of pending polynomials is
    // returned when the limit is exceeded. Together with the seven generators they make up the 28
    // entries checked below.
    EXPECT_EQ(GroebnerBasisLimited(G), 21);
    EXPECT_TRUE(GroebnerGaveUp);
    EXPECT_EQ(G.count, 28);  // the pending S-polynomials stay with the generators
    // The flag is global and would otherwise still be set for whatever runs next.
    GroebnerGaveUp = false;
}

TEST_F(NumbersPolynomials, CopiesAreDeepAndSortable) {
    auto p = P("x1 + 2");
    std::unique_ptr<PolynomialObj> c = CopyOf(*p);
    // Adding x1 to the copy merges with its own x1 into 2x1. If the copy shared monomials with p,
    // the text of p would change as well.
    c->Insert(std::make_unique<MonomialObj>(COne, 1));
    EXPECT_EQ(Text(*p), "x1 + 2");
    EXPECT_EQ(Text(*c), "2x1 + 2");
    PolynomialObj moved(std::move(*c));
    EXPECT_EQ(Text(moved), "2x1 + 2");
    // Moving takes the monomials out of the source and leaves it empty, with count 0, rather than
    // as the zero polynomial.
    EXPECT_EQ(c->count, 0);

    MSortedCollection sorted(0, 4, ComparePolynomialsProc);
    sorted.Insert(P("x2"));
    sorted.Insert(P("x1 - 1"));
    sorted.Insert(P("x1 - 2"));
    sorted.Insert(P("5"));
    // x1 - 2 precedes x1 - 1 because -2 is the smaller value, and the constant comes last. Sorted
    // by size, the two-monomial polynomial goes last and x2 precedes x1^2 by its degree.
    EXPECT_EQ(Texts(sorted), "x1 - 2 | x1 - 1 | x2 | 5");
    MSortedCollection bySize(0, 4, ComparePolynomialsBySizeProc);
    bySize.Insert(P("x1 + x2"));
    bySize.Insert(P("x1^2"));
    bySize.Insert(P("x2"));
    EXPECT_EQ(Texts(bySize), "x2 | x1^2 | x1 + x2");
}

TEST_F(NumbersPolynomials, VariableOrder) {
    Collection G(0, 4);
    // x3 stands alone in the third polynomial but shares a monomial with x7 here, so it does not
    // belong to the first group. x4 occurs as a square and is excluded as well.
    Add(G, "x7x3 + x5");
    Add(G, "x9 + x4^2 + x2");
    Add(G, "x3");
    NatFunc order(0, 4);
    int32_t count = 0;
    BuildVariableOrder(G, count, order);
    EXPECT_EQ(count, 6);
    // Alone as v^1 and never shared: 2, 5, 9 ascending; then 3, 7, 4 by first occurrence.
    EXPECT_EQ(order.Value(2), 1);
    EXPECT_EQ(order.Value(5), 2);
    EXPECT_EQ(order.Value(9), 3);
    EXPECT_EQ(order.Value(3), 4);
    EXPECT_EQ(order.Value(7), 5);
    EXPECT_EQ(order.Value(4), 6);
    // Renaming changes the monomial order, so the terms are sorted again: x3x7 + x5 turns into
    // x4x5 + x2 and is kept as x2 + x4x5. The polynomials keep their places in the list.
    RenumberVariables(G, order);
    EXPECT_EQ(Texts(G), "x2 + x4x5 | x1 + x3 + x6^2 | x4");
}

}  // namespace
}  // namespace checker::base
