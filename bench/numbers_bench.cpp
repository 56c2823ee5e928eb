// Exact numbers: products and quotients of 1,000-digit decimal texts, the small-number paths
// the checker's numerals take, and the sum of 10,000 small polynomials.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "checker/base/decimal_ints.h"
#include "checker/base/polynomials.h"
#include "checker/base/rcomplex.h"
#include "checker/base/requirements.h"

namespace {

using namespace checker::base;

// Decimal text of exactly n digits; n must be at least 1, since the first character is
// overwritten.
std::string RandomDigits(std::mt19937_64& rng, size_t n) {
    std::string s(n, '0');
    for (char& c : s)
        c = static_cast<char>('0' + rng() % 10);
    // Redraws the leading digit from 1 to 9, as a leading zero would make the number shorter than
    // n digits.
    s[0] = static_cast<char>('1' + rng() % 9);
    return s;
}

void BM_Mul1000Digits(benchmark::State& state) {
    std::mt19937_64 rng(1);
    std::string a = RandomDigits(rng, 1000);
    std::string b = RandomDigits(rng, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(IntMul(a, b));
}

BENCHMARK(BM_Mul1000Digits);

// The quotient has 1,000 or 1,001 digits, so dividend length, divisor length and quotient length
// are all large.
void BM_Div2000By1000Digits(benchmark::State& state) {
    std::mt19937_64 rng(2);
    std::string a = RandomDigits(rng, 2000);
    std::string b = RandomDigits(rng, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(IntDiv(a, b));
}

BENCHMARK(BM_Div2000By1000Digits);

// The opposite shape to the division above: a short divisor with a quotient of 990 or 991 digits.
void BM_Div1000By10Digits(benchmark::State& state) {
    std::mt19937_64 rng(3);
    std::string a = RandomDigits(rng, 1000);
    std::string b = RandomDigits(rng, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(IntDiv(a, b));
}

BENCHMARK(BM_Div1000By10Digits);

void BM_Gcd1000Digits(benchmark::State& state) {
    std::mt19937_64 rng(4);
    std::string a = RandomDigits(rng, 1000);
    std::string b = RandomDigits(rng, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(IntGCD(a, b));
}

BENCHMARK(BM_Gcd1000Digits);

// The signs differ, so the magnitudes are subtracted: 123456 - 98765 = 24691.
void BM_SmallIntAdd(benchmark::State& state) {
    std::string a = "123456";
    std::string b = "-98765";
    for (auto _ : state)
        benchmark::DoNotOptimize(IntAdd(a, b));
}

BENCHMARK(BM_SmallIntAdd);

// The denominators differ but share the factor 6: 17/12 - 5/18 = 51/36 - 10/36 = 41/36.
void BM_SmallRationalAdd(benchmark::State& state) {
    Rational x{"17", "12"};
    Rational y{"-5", "18"};
    Rational r;
    for (auto _ : state) {
        RationalAdd(x, y, r);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_SmallRationalAdd);

// Both imaginary parts are nonzero, so all four partial products count: (3/4 - 1/2 i)(5 + 7/3 i) =
// 59/12 - 3/4 i.
void BM_RComplexMul(benchmark::State& state) {
    InitReqInfo();
    RComplex a{{"3", "4"}, {"-1", "2"}};
    RComplex b{{"5", "1"}, {"7", "3"}};
    RComplex r;
    for (auto _ : state) {
        RComplexMul(a, b, r);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_RComplexMul);

// Both imaginary parts are 0/1, leaving a single real product: 3/4 * -10/7 = -15/14.
void BM_RComplexMulReal(benchmark::State& state) {
    InitReqInfo();
    RComplex a{{"3", "4"}, {"0", "1"}};
    RComplex b{{"-10", "7"}, {"0", "1"}};
    RComplex r;
    for (auto _ : state) {
        RComplexMul(a, b, r);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_RComplexMulReal);

/// Sums 10,000 polynomials of a few monomials each (variables 1 to 20, small coefficients)
/// into one accumulator.
void BM_Sum10000SmallPolynomials(benchmark::State& state) {
    InitReqInfo();
    std::mt19937_64 rng(5);
    std::vector<std::unique_ptr<PolynomialObj>> terms;
    for (int i = 0; i < 10000; ++i) {
        auto p = std::make_unique<PolynomialObj>();
        int monomials = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < monomials; ++k) {
            RComplex c;
            // Coefficients run from -9 to 9, zero included. The remainder is cast to a signed type
            // before 9 is subtracted, because the unsigned difference would wrap for remainders
            // below 9. A variable may be drawn twice for the same polynomial.
            IntToRComplex(static_cast<int32_t>(rng() % 19) - 9, c);
            p->Insert(std::make_unique<MonomialObj>(c, 1 + static_cast<int32_t>(rng() % 20)));
        }
        // Every polynomial also gets the constant 1, so these constants alone add up to 10,000 in
        // the sum.
        p->Insert(std::make_unique<MonomialObj>(COne));
        terms.push_back(std::move(p));
    }
    for (auto _ : state) {
        // Starts from zero in each iteration; an accumulator kept across iterations would have its
        // coefficients grow with the iteration count.
        auto sum = std::make_unique<PolynomialObj>(CZero);
        for (const std::unique_ptr<PolynomialObj>& t : terms)
            sum = PolynomialSum(*sum, *t);
        benchmark::DoNotOptimize(sum->count);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_Sum10000SmallPolynomials)->Unit(benchmark::kMillisecond);

void BM_PolynomialProduct(benchmark::State& state) {
    InitReqInfo();
    PolynomialObj p;
    PolynomialObj q;
    for (int32_t v = 1; v <= 10; ++v) {
        RComplex c;
        IntToRComplex(v, c);
        p.Insert(std::make_unique<MonomialObj>(c, v));
        // The same variables with the coefficients reversed, inserted from 10 down to 1. The
        // product pairs 100 monomials but has only 55 distinct variable pairs, so like terms meet:
        // variables 1 and 2 together get 1*9 + 2*10 = 29.
        q.Insert(std::make_unique<MonomialObj>(c, 11 - v));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PolynomialProduct(p, q));
}

BENCHMARK(BM_PolynomialProduct);

}  // namespace

BENCHMARK_MAIN();
