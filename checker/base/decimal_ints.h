// Integers of any size held as decimal text: the numerators and denominators of the checker's
// exact numbers. Every result is in normal form (no leading zeros, zero is "0", never "-0");
// inside, values that fit in machine words are computed directly and larger ones on base-10^9
// limbs, so the texts are only parsed and printed once per operation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace checker::base {

/// `s` without leading zeros; "0", the empty text and a text beginning with "-" are returned
/// unchanged, and a text of zeros only gives "0".
std::string StripZeros(std::string_view s);

/// Brings both texts to normal form in place: zeros after a leading "-" are stripped, a negative
/// zero ("-0", "-000") becomes "0", unsigned texts lose their leading zeros. The empty text stays
/// empty.
void NormalizeIntPair(std::string& a, std::string& b);

/// `s` without its leading "-" (unchanged when it has none).
std::string AbsIntStr(std::string_view s);

/// a <= b for unsigned texts (leading zeros allowed; a leading "-" is ignored).
bool NatLessOrEqual(std::string_view a, std::string_view b);

/// The order of signed texts.
bool IntLessOrEqual(std::string_view a, std::string_view b);
bool IntLess(std::string_view a, std::string_view b);
bool IntGreater(std::string_view a, std::string_view b);
bool IntGreaterOrEqual(std::string_view a, std::string_view b);

/// a + b for unsigned texts. The Nat operations ignore a leading "-" and leading zeros.
std::string NatAdd(std::string_view a, std::string_view b);
/// The absolute difference of the unsigned texts a and b.
std::string NatSub(std::string_view a, std::string_view b);
/// a * d for an unsigned text a and a non-negative machine integer d.
std::string NatMulDigit(std::string_view a, uint32_t d);
/// a * b for unsigned texts.
std::string NatMul(std::string_view a, std::string_view b);
/// The largest q in 9..1 with b * q <= a as a one-digit text; "0" when a < b.
std::string NatQuotientDigit(std::string_view a, std::string_view b);
/// a div b for unsigned texts. 0 div 0 is "1" (equal operands); a zero divisor with a non-zero
/// dividend is outside the domain and gives "0".
std::string NatDiv(std::string_view a, std::string_view b);

/// a mod b for a >= 0 and b > 0. Outside that domain: a when a < b; a when b is zero; otherwise
/// |a| mod |b|.
std::string IntMod(std::string_view a, std::string_view b);
/// The greatest common divisor of |a| and |b|; "0" only when both are zero.
std::string IntGCD(std::string_view a, std::string_view b);

/// Signed sum, difference, product and quotient (truncated toward zero). IntDiv by zero is
/// as NatDiv of the magnitudes, signed.
std::string IntAdd(std::string_view a, std::string_view b);
std::string IntSub(std::string_view a, std::string_view b);
std::string IntMul(std::string_view a, std::string_view b);
std::string IntDiv(std::string_view a, std::string_view b);

/// 0 when a and b denote the same integer, 1 when a > b, -1 when a < b.
int CompareIntStr(std::string_view a, std::string_view b);

}  // namespace checker::base
