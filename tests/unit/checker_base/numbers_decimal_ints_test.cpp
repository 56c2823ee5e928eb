// Decimal-string integers: the fixed cases, a randomised cross-check against machine arithmetic,
// and identities between the operations on numbers far beyond machine words.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "checker/base/decimal_ints.h"

namespace checker::base {
namespace {

using Binary = std::string (*)(std::string_view, std::string_view);
// Sums and products of the 64-bit test values are computed in 128 bits, since a product of two
// 18-digit numbers needs up to 36 digits. The __extension__ prefix stops the compiler from warning
// about the non-standard type in pedantic mode.
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

// The natural and the signed operations share one signature, so a function pointer lets a single
// table cover both.
struct BinCase {
    const char* name;
    Binary op;
    const char* a;
    const char* b;
    const char* expected;
};

TEST(NumbersDecimalInts, FixedCases) {
    // Some results are conventions that callers may rely on: 0 divided by 0 is 1, NatSub gives the
    // distance (3 and 10 give 7), NatQuotientDigit stops at 9 even for 100 by 10 or a zero
    // divisor, and a remainder keeps the sign of the dividend (-3 mod 7 is -3).
    const BinCase cases[] = {
        // Long division: zeros inside and at the end of the quotient.
        {"NatDiv trailing zeros", NatDiv, "1005", "10", "100"},
        {"NatDiv inner zero", NatDiv, "2020", "2", "1010"},
        {"NatDiv remainder", NatDiv, "100", "7", "14"},
        {"NatDiv zero by zero", NatDiv, "0", "0", "1"},
        {"NatDiv equal", NatDiv, "123", "0123", "1"},
        {"NatDiv smaller", NatDiv, "12", "13", "0"},
        {"NatDiv 10^20 by 10^10", NatDiv, "100000000000000000000", "10000000000", "10000000000"},
        {"NatDiv leading zeros", NatDiv, "000100", "0005", "20"},
        {"NatSub absolute", NatSub, "3", "10", "7"},
        {"NatSub borrow chain", NatSub, "1000", "1", "999"},
        {"NatSub equal", NatSub, "42", "42", "0"},
        {"NatAdd carry", NatAdd, "999", "1", "1000"},
        {"NatMul zero", NatMul, "0", "12345", "0"},
        {"NatQuotientDigit 9", NatQuotientDigit, "99", "10", "9"},
        {"NatQuotientDigit capped", NatQuotientDigit, "100", "10", "9"},
        {"NatQuotientDigit small", NatQuotientDigit, "5", "7", "0"},
        {"NatQuotientDigit zero divisor", NatQuotientDigit, "5", "0", "9"},
        {"IntSub negative", IntSub, "3", "10", "-7"},
        {"IntSub both negative", IntSub, "-3", "-10", "7"},
        {"IntSub to zero", IntSub, "-3", "-3", "0"},
        {"IntAdd no -0", IntAdd, "-5", "5", "0"},
        {"IntAdd mixed", IntAdd, "-10", "3", "-7"},
        {"IntAdd mixed other", IntAdd, "10", "-3", "7"},
        {"IntMul no -0", IntMul, "-3", "0", "0"},
        {"IntMul signs", IntMul, "-3", "-4", "12"},
        {"IntDiv truncates", IntDiv, "-7", "2", "-3"},
        {"IntDiv small negative", IntDiv, "-1", "2", "0"},
        {"IntDiv zero by zero", IntDiv, "-0", "0", "1"},
        {"IntGCD signs", IntGCD, "-12", "18", "6"},
        {"IntGCD zeros", IntGCD, "0", "0", "0"},
        {"IntGCD one", IntGCD, "1", "0", "1"},
        {"IntGCD zero left", IntGCD, "0", "-15", "15"},
        {"IntGCD equal", IntGCD, "14", "14", "14"},
        {"IntMod smaller", IntMod, "3", "7", "3"},
        {"IntMod exact", IntMod, "21", "7", "0"},
        {"IntMod by zero", IntMod, "0", "0", "0"},
        {"IntMod negative dividend", IntMod, "-3", "7", "-3"},
    };
    for (const BinCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.op(c.a, c.b), c.expected);
    }
}

TEST(NumbersDecimalInts, StripAndNormalize) {
    EXPECT_EQ(StripZeros("000"), "0");
    EXPECT_EQ(StripZeros("0012"), "12");
    EXPECT_EQ(StripZeros("-0012"), "-0012");  // a signed text is left alone
    EXPECT_EQ(StripZeros(""), "");
    EXPECT_EQ(StripZeros("0"), "0");

    struct Case {
        const char* in;
        const char* out;
    };

    // Only a true negative zero becomes "0"; zeros after the sign go too.
    const Case cases[] = {{"-0", "0"},
                          {"-000", "0"},
                          {"-05", "-5"},
                          {"-0050", "-50"},
                          {"007", "7"},
                          {"0", "0"},
                          {"", ""},
                          {"-12", "-12"},
                          {"000", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // NormalizeIntPair changes both arguments in place, hence the local copies. The second is
        // the same in each round and shows that the handling of the first does not affect it.
        std::string a = c.in;
        std::string b = "0010";
        NormalizeIntPair(a, b);
        EXPECT_EQ(a, c.out);
        EXPECT_EQ(b, "10");
    }
    EXPECT_EQ(AbsIntStr("-12"), "12");
    EXPECT_EQ(AbsIntStr("12"), "12");
}

TEST(NumbersDecimalInts, Order) {
    // The order is by value, not by text: comparing characters would put "10" before "9", and
    // leading zeros or a signed zero make no difference.
    EXPECT_EQ(CompareIntStr("10", "9"), 1);
    EXPECT_EQ(CompareIntStr("-10", "-9"), -1);
    EXPECT_EQ(CompareIntStr("-0", "0"), 0);
    EXPECT_EQ(CompareIntStr("007", "7"), 0);
    EXPECT_EQ(CompareIntStr("-1", "0"), -1);
    EXPECT_TRUE(NatLessOrEqual("", ""));
    EXPECT_TRUE(NatLessOrEqual("09", "10"));
    EXPECT_FALSE(NatLessOrEqual("11", "10"));
    EXPECT_TRUE(IntLessOrEqual("-5", "-5"));
    EXPECT_TRUE(IntLess("-5", "3"));
    EXPECT_FALSE(IntLess("3", "3"));
    EXPECT_TRUE(IntGreater("-2", "-3"));
    EXPECT_TRUE(IntGreaterOrEqual("0", "-0"));
    EXPECT_EQ(NatMulDigit("12", 9), "108");
    EXPECT_EQ(NatMulDigit("12", 0), "0");
    // The multiplier may be far more than one decimal digit: 4000000000 exceeds the signed 32-bit
    // range but fits the unsigned one. The product is 4 * 10^21 - 4 * 10^9.
    EXPECT_EQ(NatMulDigit("999999999999", 4000000000u), "3999999999996000000000");
}

std::string Dec(int64_t v) {
    return std::to_string(v);
}

std::string Dec128(i128 v) {
    bool neg = v < 0;
    // The sign is removed in unsigned arithmetic, where negation is defined even for the lowest
    // 128-bit value, whose magnitude has no signed counterpart.
    u128 m = neg ? -static_cast<u128>(v) : static_cast<u128>(v);
    std::string s;
    // Testing after the body makes zero come out as "0" and not as an empty string. Digits are
    // taken from the right and put in front.
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    return neg ? "-" + s : s;
}

// A value with a random number of digits, so that short and long paths are both exercised.
int64_t RandomValue(std::mt19937_64& rng, bool allowNegative) {
    // Gives 0 to 18 digits. The bound is then at most 10^18, which still fits a signed 64-bit
    // integer; with 0 digits it is 1 and the value is 0.
    int digits = static_cast<int>(rng() % 19);
    int64_t bound = 1;
    for (int i = 0; i < digits; ++i)
        bound *= 10;
    int64_t v = static_cast<int64_t>(rng() % static_cast<uint64_t>(bound));
    if (allowNegative && rng() % 2)
        v = -v;
    return v;
}

TEST(NumbersDecimalInts, RandomAgainstMachineArithmetic) {
    // The fixed seed makes the sequence the same on each run, so a failing pair can be reproduced.
    std::mt19937_64 rng(20261231);
    for (int i = 0; i < 20000; ++i) {
        int64_t a = RandomValue(rng, true);
        int64_t b = RandomValue(rng, true);
        SCOPED_TRACE(Dec(a) + " " + Dec(b));
        std::string sa = Dec(a);
        std::string sb = Dec(b);
        // The cast of the first operand makes the whole operation run in 128 bits; casting the
        // finished result would come too late to prevent an overflow in the product.
        ASSERT_EQ(IntAdd(sa, sb), Dec128(static_cast<i128>(a) + b));
        ASSERT_EQ(IntSub(sa, sb), Dec128(static_cast<i128>(a) - b));
        ASSERT_EQ(IntMul(sa, sb), Dec128(static_cast<i128>(a) * b));
        ASSERT_EQ(CompareIntStr(sa, sb), a < b ? -1 : (a > b ? 1 : 0));
        ASSERT_EQ(IntLessOrEqual(sa, sb), a <= b);
        uint64_t ua = a < 0 ? -static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
        uint64_t ub = b < 0 ? -static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
        ASSERT_EQ(NatAdd(Dec128(ua), Dec128(ub)), Dec128(static_cast<i128>(ua) + ub));
        ASSERT_EQ(NatSub(Dec128(ua), Dec128(ub)), Dec128(ua > ub ? ua - ub : ub - ua));
        // Euclid's algorithm on the magnitudes serves as reference. If b is 0 the loop does not
        // run and the result is the magnitude of a, so two zeros give 0.
        uint64_t g = ua;
        for (uint64_t h = ub; h != 0;) {
            uint64_t t = g % h;
            g = h;
            h = t;
        }
        ASSERT_EQ(IntGCD(sa, sb), Dec128(g));
        // Machine division by zero is undefined, so these pairs are left to the fixed cases. The
        // remainder is compared for a non-negative a and a positive b.
        if (b != 0) {
            ASSERT_EQ(IntDiv(sa, sb), Dec(a / b));
            ASSERT_EQ(NatDiv(Dec128(ua), Dec128(ub)), Dec128(ua / ub));
            if (a >= 0 && b > 0) {
                ASSERT_EQ(IntMod(sa, sb), Dec(a % b));
            }
        }
    }
}

// Digits with long runs of 0 and 9, which hit the carry, borrow and quotient-correction paths.
std::string RandomDigits(std::mt19937_64& rng, size_t n) {
    std::string s;
    s.reserve(n);
    while (s.size() < n) {
        // Of the four kinds, 0 gives a run of zeros, 1 a run of nines, and 2 and 3 draw each digit
        // afresh. A run has 1 to 12 digits and is cut off at n.
        int kind = static_cast<int>(rng() % 4);
        size_t run = 1 + rng() % 12;
        for (size_t i = 0; i < run && s.size() < n; ++i) {
            char c = kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + rng() % 10);
            s.push_back(c);
        }
    }
    // A leading zero would break the comparison with normalised results, and a zero value could
    // not serve as divisor. Reading s[0] needs n to be at least 1, which both callers' "1 +"
    // guarantees.
    if (s[0] == '0')
        s[0] = '1';
    return s;
}

// Schoolbook product on digit arrays, independent of the limb arithmetic under test.
std::string ReferenceProduct(const std::string& a, const std::string& b) {
    // The product has at most as many digits as both factors together, and slot 0 is kept for the
    // last carry. For "12" times "9" the array is 0, 9, 18 before the carries and 1, 0, 8 after
    // them, giving "108".
    std::vector<int> d(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            d[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (size_t k = d.size() - 1; k > 0; --k) {
        d[k - 1] += d[k] / 10;
        d[k] %= 10;
    }
    std::string s;
    for (int x : d)
        s.push_back(static_cast<char>('0' + x));
    size_t nz = s.find_first_not_of('0');
    return nz == std::string::npos ? "0" : s.substr(nz);
}

TEST(NumbersDecimalInts, IdentitiesOnLargeNumbers) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 400; ++i) {
        std::string a = RandomDigits(rng, 1 + rng() % 120);
        std::string b = RandomDigits(rng, 1 + rng() % 60);
        // Each third round makes the first factor negative, so the signed operations are covered
        // while the reference product works on the digits without a sign.
        std::string na = (i % 3 == 0) ? "-" + a : a;
        SCOPED_TRACE(a + " " + b);
        std::string p = IntMul(na, b);
        ASSERT_EQ(AbsIntStr(p), ReferenceProduct(a, b));
        ASSERT_EQ(IntDiv(p, b), na);              // (a * b) / b = a
        ASSERT_EQ(IntAdd(IntSub(na, b), b), na);  // a - b + b = a
        ASSERT_EQ(IntSub(IntAdd(na, b), na), b);
        // With a remainder r < b: (a * b + r) div b = a and mod gives r back.
        std::string r = NatSub(b, "1");
        // r is b - 1, the largest remainder possible, so a quotient that is too large by one would
        // show at once.
        std::string n = NatAdd(NatMul(a, b), r);
        ASSERT_EQ(NatDiv(n, b), a);
        ASSERT_EQ(IntMod(n, b), r);
        ASSERT_EQ(IntGCD(NatMul(a, b), b), b);
        // r is "0" just when b is "1"; then n equals the product and the comparison must give 0.
        ASSERT_EQ(CompareIntStr(n, NatMul(a, b)), r == "0" ? 0 : 1);
    }
}

TEST(NumbersDecimalInts, DivisionCorrectionCases) {
    // Divisors just below a power of the limb base and dividends of nines force the quotient
    // estimate to be corrected.
    const char* cases[][2] = {
        {"999999999999999999999999999999999999", "999999999999999999"},
        {"1000000000000000000000000000000000000", "999999999000000001"},
        {"4000000000000000000000000000000", "2000000000000000001"},
        {"100000000000000000000000000000000000000000", "100000000000000000001"},
        {"999999999000000000999999999000000000", "999999999999999999999"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " / " + c[1]);
        // No quotients are listed as expected values: q * divisor + r giving back the dividend,
        // with r below the divisor, is enough to pin down both results.
        std::string q = NatDiv(c[0], c[1]);
        std::string r = IntMod(c[0], c[1]);
        EXPECT_EQ(NatAdd(NatMul(q, c[1]), r), c[0]);
        EXPECT_TRUE(IntLess(r, c[1]));
    }
}

}  // namespace
}  // namespace checker::base
