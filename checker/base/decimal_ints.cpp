// Decimal-string integer arithmetic. An operand is read once into a sign and a view of its
// significant digits; magnitudes of up to 18 or 19 digits are computed in 64- or 128-bit words,
// longer ones on little-endian base-10^9 limbs (schoolbook product, Knuth's long division), and
// the result is printed once into a string of the exact size.
#include "checker/base/decimal_ints.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace checker::base {

namespace {

using Limbs = std::vector<uint32_t>;
// The __extension__ keyword silences the pedantic warning about this non-ISO type. It holds the
// product of two 19-digit operands, which stays below 10^38 and so below 2^128.
__extension__ typedef unsigned __int128 u128;

// With limbs below 10^9, two limbs and a carry fit in 32 bits (at most 1999999999) and a limb
// product with its additions fits in 64. kBaseDigits must equal the number of zeros in kBase,
// because ToLimbs cuts and LimbsText pads the text by it.
constexpr uint32_t kBase = 1000000000u;
constexpr int kBaseDigits = 9;

/// A signed operand: its magnitude is `mag`, the significant digits (empty for zero).
struct Num {
    bool neg = false;
    // The view points into the operand's own text, so a Num must not outlive that text.
    std::string_view mag;
};

// A text of zeros gives the empty view, the form of zero that the magnitude functions test for.
std::string_view SkipZeros(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == '0')
        ++i;
    return s.substr(i);
}

// "-007" gives neg with "7", while "-000" gives an empty magnitude with neg cleared, so a negative
// zero never reaches the comparisons. The characters are not checked: digits are a precondition.
Num ParseInt(std::string_view s) {
    Num n;
    if (!s.empty() && s[0] == '-') {
        n.neg = true;
        s.remove_prefix(1);
    }
    n.mag = SkipZeros(s);
    if (n.mag.empty())
        n.neg = false;
    return n;
}

/// The magnitude of an unsigned operand: a sign is ignored.
std::string_view ParseNat(std::string_view s) {
    if (!s.empty() && s[0] == '-')
        s.remove_prefix(1);
    return SkipZeros(s);
}

inline uint32_t DigitValue(char c) {
    return static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
}

/// The value of at most 19 digits.
uint64_t ToU64(std::string_view d) {
    // Nineteen nines stay below 2^64, but twenty digits can wrap without notice, so callers test
    // the length first.
    uint64_t v = 0;
    for (char c : d)
        v = v * 10 + DigitValue(c);
    return v;
}

/// Three-way order of two magnitudes without leading zeros.
int CompareMag(std::string_view a, std::string_view b) {
    // Without leading zeros the longer text is the larger number ("99" is below "100"); at equal
    // length, byte order is digit order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    if (a.empty())
        return 0;
    int c = std::memcmp(a.data(), b.data(), a.size());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

/// Appends the decimal text of v (no sign).
void AppendU64(std::string& out, uint64_t v) {
    // The largest 64-bit value has 20 digits. They come out lowest first, hence the reversed copy
    // below, and the do-while still yields "0" for zero.
    char buf[20];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out[at + static_cast<size_t>(i)] = buf[n - 1 - i];
}

void AppendU128(std::string& out, u128 v) {
    constexpr uint64_t k19 = 10000000000000000000ull;
    if (v <= UINT64_MAX) {
        AppendU64(out, static_cast<uint64_t>(v));
        return;
    }
    // v < 2^128 < 10^39: at most two groups of 19 digits below the top part.
    uint64_t low = static_cast<uint64_t>(v % k19);
    // The upper part can itself exceed 64 bits (up to about 3.4 * 10^19), hence the recursion. The
    // lower group keeps its leading zeros: 2 * 10^19 prints as "2" followed by 19 zeros.
    u128 high = v / k19;
    AppendU128(out, high);
    size_t at = out.size();
    out.resize(at + 19, '0');
    for (int i = 18; i >= 0; --i) {
        out[at + static_cast<size_t>(i)] = static_cast<char>('0' + low % 10);
        low /= 10;
    }
}

std::string SignedText(bool neg, uint64_t mag) {
    std::string r;
    // The sign is dropped for zero, so callers may pass neg without first checking whether the
    // result vanishes.
    if (neg && mag != 0)
        r.push_back('-');
    AppendU64(r, mag);
    return r;
}

std::string SignedText128(bool neg, u128 mag) {
    std::string r;
    if (neg && mag != 0)
        r.push_back('-');
    AppendU128(r, mag);
    return r;
}

/// A normalised magnitude text with a sign (copied once).
std::string SignedView(bool neg, std::string_view mag) {
    if (mag.empty())
        return "0";
    std::string r;
    r.reserve(mag.size() + (neg ? 1 : 0));
    if (neg)
        r.push_back('-');
    r.append(mag);
    return r;
}

// ---- limbs ----

void ToLimbs(std::string_view d, Limbs& out) {
    out.clear();
    out.reserve(d.size() / kBaseDigits + 1);
    size_t end = d.size();
    while (end > 0) {
        // Groups of nine digits are cut from the right, and the leftmost may be shorter:
        // "1234567890" becomes {234567890, 1}. Empty text gives no limbs.
        size_t start = end >= kBaseDigits ? end - kBaseDigits : 0;
        uint32_t v = 0;
        for (size_t i = start; i < end; ++i)
            v = v * 10 + DigitValue(d[i]);
        out.push_back(v);
        end = start;
    }
}

// A trimmed zero is the empty vector. DivModLimbs relies on a non-zero top limb, and IntGCD stops
// when its divisor is empty.
void Trim(Limbs& a) {
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

std::string LimbsText(bool neg, const Limbs& a) {
    size_t n = a.size();
    while (n > 0 && a[n - 1] == 0)
        --n;
    if (n == 0)
        return "0";
    std::string r;
    if (neg)
        r.push_back('-');
    // Only the top limb prints without padding; each lower one fills exactly nine places, so {5,
    // 1} gives "1000000005".
    AppendU64(r, a[n - 1]);
    size_t at = r.size();
    r.resize(at + (n - 1) * kBaseDigits);
    char* p = r.data() + at;
    for (size_t i = n - 1; i-- > 0;) {
        uint32_t v = a[i];
        for (int k = kBaseDigits - 1; k >= 0; --k) {
            p[k] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        p += kBaseDigits;
    }
    return r;
}

/// a + b on limbs.
void AddLimbs(const Limbs& a, const Limbs& b, Limbs& r) {
    const Limbs& lo = a.size() >= b.size() ? b : a;
    const Limbs& hi = a.size() >= b.size() ? a : b;
    // The result is overwritten before the operands are read, so r must not be the same vector as
    // a or b. The same holds for SubLimbs, MulLimbs and MulSmall.
    r.assign(hi.size() + 1, 0);
    uint32_t carry = 0;
    for (size_t i = 0; i < hi.size(); ++i) {
        uint32_t s = hi[i] + (i < lo.size() ? lo[i] : 0) + carry;
        carry = s >= kBase ? 1 : 0;
        r[i] = carry ? s - kBase : s;
    }
    r[hi.size()] = carry;
    Trim(r);
}

/// a - b on limbs for a >= b.
void SubLimbs(const Limbs& a, const Limbs& b, Limbs& r) {
    r.assign(a.size(), 0);
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // A negative difference takes 10^9 from the next limb: for {0, 1} minus {1}, limb 0
        // becomes 999999999 and the borrow turns limb 1 into 0. With a >= b no borrow is left
        // after the top limb.
        int64_t d = static_cast<int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        r[i] = static_cast<uint32_t>(borrow ? d + kBase : d);
    }
    Trim(r);
}

/// a * b on limbs (schoolbook; each row's carries are propagated in the row).
void MulLimbs(const Limbs& a, const Limbs& b, Limbs& r) {
    r.assign(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t ai = a[i];
        if (ai == 0)
            continue;
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            // The sum is at most (kBase - 1)^2 + 2 * (kBase - 1) = kBase^2 - 1, so it fits in 64
            // bits and the new carry is again below kBase.
            uint64_t t = r[i + j] + ai * b[j] + carry;
            r[i + j] = static_cast<uint32_t>(t % kBase);
            carry = t / kBase;
        }
        // Earlier rows reach at most index i + b.size() - 1, so this place is still zero and takes
        // the row's last carry.
        size_t k = i + b.size();
        while (carry != 0) {
            uint64_t t = r[k] + carry;
            r[k] = static_cast<uint32_t>(t % kBase);
            carry = t / kBase;
            ++k;
        }
    }
    Trim(r);
}

/// a * m for a small multiplier m < 2^32.
void MulSmall(const Limbs& a, uint64_t m, Limbs& r) {
    // The carry stays below m, hence below 2^32, which can need two limbs beyond those of a.
    r.assign(a.size() + 2, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t t = a[i] * m + carry;
        r[i] = static_cast<uint32_t>(t % kBase);
        carry = t / kBase;
    }
    size_t k = a.size();
    while (carry != 0) {
        r[k++] = static_cast<uint32_t>(carry % kBase);
        carry /= kBase;
    }
    Trim(r);
}

/// q := u div v, rem := u mod v for a non-zero v (both trimmed).
void DivModLimbs(const Limbs& u, const Limbs& v, Limbs& q, Limbs& rem) {
    size_t n = v.size();
    // A shorter dividend is its own remainder. IntGCD relies on this when its first operand is the
    // smaller: the first round just exchanges the two.
    if (u.size() < n) {
        q.clear();
        rem = u;
        return;
    }
    // A single-limb divisor needs its own path because the general one reads vn[n - 2]. Since r <
    // d, each cur / d stays below kBase.
    if (n == 1) {
        uint64_t d = v[0];
        q.assign(u.size(), 0);
        uint64_t r = 0;
        for (size_t i = u.size(); i-- > 0;) {
            uint64_t cur = r * kBase + u[i];
            q[i] = static_cast<uint32_t>(cur / d);
            r = cur % d;
        }
        Trim(q);
        rem.clear();
        if (r != 0)
            rem.push_back(static_cast<uint32_t>(r));
        return;
    }
    // Knuth, algorithm D: scale so that the divisor's top limb is at least kBase / 2.
    uint64_t scale = kBase / (static_cast<uint64_t>(v[n - 1]) + 1);
    Limbs un, vn;
    MulSmall(u, scale, un);
    MulSmall(v, scale, vn);
    // MulSmall trims its result, but the loop below reads un up to index u.size(), so the zero top
    // limb is restored. The scaled divisor still fits in n limbs because scale * (top limb + 1) <=
    // kBase.
    un.resize(u.size() + 1, 0);
    vn.resize(n, 0);
    size_t m = u.size() - n;
    q.assign(m + 1, 0);
    const uint64_t vTop = vn[n - 1];
    const uint64_t vNext = vn[n - 2];
    // Each round divides the n + 1 limbs un[j..j + n] by vn, from the highest position down, and
    // leaves the partial remainder in un for the next round.
    for (size_t j = m + 1; j-- > 0;) {
        uint64_t num = static_cast<uint64_t>(un[j + n]) * kBase + un[j + n - 1];
        uint64_t qhat = num / vTop;
        uint64_t rhat = num % vTop;
        // The estimate from the top two limbs is never too small. Checking it against the third
        // limb leaves it at most one too large; once rhat reaches kBase the test could no longer
        // succeed, so the loop stops.
        while (qhat >= kBase || qhat * vNext > rhat * kBase + un[j + n - 2]) {
            --qhat;
            rhat += vTop;
            if (rhat >= kBase)
                break;
        }
        int64_t borrow = 0;
        uint64_t carry = 0;
        for (size_t i = 0; i < n; ++i) {
            uint64_t p = qhat * vn[i] + carry;
            carry = p / kBase;
            int64_t t = static_cast<int64_t>(un[i + j]) - static_cast<int64_t>(p % kBase) - borrow;
            borrow = t < 0 ? 1 : 0;
            un[i + j] = static_cast<uint32_t>(borrow ? t + kBase : t);
        }
        int64_t t = static_cast<int64_t>(un[j + n]) - static_cast<int64_t>(carry) - borrow;
        if (t < 0) {
            // qhat was one too large: add the divisor back.
            un[j + n] = static_cast<uint32_t>(t + kBase);
            --qhat;
            uint32_t c = 0;
            for (size_t i = 0; i < n; ++i) {
                uint32_t s = un[i + j] + vn[i] + c;
                c = s >= kBase ? 1 : 0;
                un[i + j] = c ? s - kBase : s;
            }
            // The carry out of the add-back cancels the borrow taken just before, and the modulo
            // discards it.
            un[j + n] = static_cast<uint32_t>((un[j + n] + c) % kBase);
        } else {
            un[j + n] = static_cast<uint32_t>(t);
        }
        q[j] = static_cast<uint32_t>(qhat);
    }
    Trim(q);
    // The remainder is the low n limbs divided by the scale.
    rem.assign(n, 0);
    // Scaling both operands leaves the quotient unchanged but multiplies the remainder by scale.
    // This division is therefore exact and r ends at zero.
    uint64_t r = 0;
    for (size_t i = n; i-- > 0;) {
        uint64_t cur = r * kBase + un[i];
        rem[i] = static_cast<uint32_t>(cur / scale);
        r = cur % scale;
    }
    Trim(rem);
}

// ---- magnitudes ----

std::string MagAdd(bool neg, std::string_view a, std::string_view b) {
    // The limit is 18 digits because two 19-digit operands can sum to nearly 2 * 10^19, beyond
    // 2^64.
    if (a.size() <= 18 && b.size() <= 18)
        return SignedText(neg, ToU64(a) + ToU64(b));
    Limbs la, lb, r;
    ToLimbs(a, la);
    ToLimbs(b, lb);
    AddLimbs(la, lb, r);
    return LimbsText(neg, r);
}

/// neg applied to |a - b| when a >= b (the caller orders them).
std::string MagSubOrdered(bool neg, std::string_view a, std::string_view b) {
    // Since a >= b, the length of a bounds that of b too, and the unsigned subtraction cannot
    // wrap.
    if (a.size() <= 19)
        return SignedText(neg, ToU64(a) - ToU64(b));
    Limbs la, lb, r;
    ToLimbs(a, la);
    ToLimbs(b, lb);
    SubLimbs(la, lb, r);
    return LimbsText(neg, r);
}

/// |a - b|, negated when `negIfALess` and a < b, or `negIfAGreater` and a > b.
std::string MagDiff(std::string_view a, std::string_view b, bool negIfALess, bool negIfAGreater) {
    int c = CompareMag(a, b);
    if (c == 0)
        return "0";
    if (c < 0)
        return MagSubOrdered(negIfALess, b, a);
    return MagSubOrdered(negIfAGreater, a, b);
}

std::string MagMul(bool neg, std::string_view a, std::string_view b) {
    if (a.empty() || b.empty())
        return "0";
    // A product has at most as many digits as both operands together, so here it stays below 10^19
    // and one word is enough.
    if (a.size() + b.size() <= 19)
        return SignedText(neg, ToU64(a) * ToU64(b));
    if (a.size() <= 19 && b.size() <= 19) {
        return SignedText128(neg, static_cast<u128>(ToU64(a)) * ToU64(b));
    }
    Limbs la, lb, r;
    ToLimbs(a, la);
    ToLimbs(b, lb);
    MulLimbs(la, lb, r);
    return LimbsText(neg, r);
}

/// Quotient and remainder of magnitudes; `b` is not zero.
void MagDivMod(std::string_view a, std::string_view b, Limbs& q, Limbs& r) {
    Limbs la, lb;
    ToLimbs(a, la);
    ToLimbs(b, lb);
    DivModLimbs(la, lb, q, r);
}

std::string MagDiv(bool neg, std::string_view a, std::string_view b) {
    if (b.empty())
        return a.empty() ? SignedText(neg, 1) : "0";
    // Settling smaller and equal operands here avoids the division, and afterwards the length of a
    // also bounds that of b.
    int c = CompareMag(a, b);
    if (c < 0)
        return "0";
    if (c == 0)
        return SignedText(neg, 1);
    if (a.size() <= 19)
        return SignedText(neg, ToU64(a) / ToU64(b));
    Limbs q, r;
    MagDivMod(a, b, q, r);
    return LimbsText(neg, q);
}

std::string MagMod(std::string_view a, std::string_view b) {
    if (b.empty())
        return SignedView(false, a);
    if (CompareMag(a, b) < 0)
        return SignedView(false, a);
    if (a.size() <= 19)
        return SignedText(false, ToU64(a) % ToU64(b));
    Limbs q, r;
    MagDivMod(a, b, q, r);
    return LimbsText(false, r);
}

// The operands may come in either order: when a < b, the first round swaps them.
uint64_t GcdU64(uint64_t a, uint64_t b) {
    while (b != 0) {
        uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

}  // namespace

std::string StripZeros(std::string_view s) {
    if (s.empty() || s == "0" || s[0] == '-')
        return std::string(s);
    std::string_view t = SkipZeros(s);
    if (t.empty())
        return "0";
    return std::string(t);
}

void NormalizeIntPair(std::string& a, std::string& b) {
    for (std::string* s : {&a, &b}) {
        if (s->empty())
            continue;
        Num n = ParseInt(*s);
        // The text is already normal when sign and significant digits account for its whole
        // length. "0" falls through and is rewritten as "0". SignedView builds a new string before
        // the assignment, which matters because n.mag points into *s.
        if (n.mag.size() + (n.neg ? 1 : 0) == s->size() && !n.mag.empty())
            continue;
        *s = SignedView(n.neg, n.mag);
    }
}

std::string AbsIntStr(std::string_view s) {
    if (!s.empty() && s[0] == '-')
        s.remove_prefix(1);
    return std::string(s);
}

bool NatLessOrEqual(std::string_view a, std::string_view b) {
    return CompareMag(ParseNat(a), ParseNat(b)) <= 0;
}

int CompareIntStr(std::string_view a, std::string_view b) {
    Num x = ParseInt(a);
    Num y = ParseInt(b);
    // ParseInt never marks zero as negative, so differing signs settle the order. Between two
    // negatives the larger magnitude is the smaller number, hence -c below.
    if (x.neg != y.neg)
        return x.neg ? -1 : 1;
    int c = CompareMag(x.mag, y.mag);
    return x.neg ? -c : c;
}

bool IntLessOrEqual(std::string_view a, std::string_view b) {
    return CompareIntStr(a, b) <= 0;
}

bool IntLess(std::string_view a, std::string_view b) {
    return CompareIntStr(a, b) < 0;
}

bool IntGreater(std::string_view a, std::string_view b) {
    return CompareIntStr(a, b) > 0;
}

bool IntGreaterOrEqual(std::string_view a, std::string_view b) {
    return CompareIntStr(a, b) >= 0;
}

std::string NatAdd(std::string_view a, std::string_view b) {
    return MagAdd(false, ParseNat(a), ParseNat(b));
}

std::string NatSub(std::string_view a, std::string_view b) {
    return MagDiff(ParseNat(a), ParseNat(b), false, false);
}

std::string NatMulDigit(std::string_view a, uint32_t d) {
    std::string_view m = ParseNat(a);
    if (m.empty() || d == 0)
        return "0";
    // Nine digits times a 32-bit d stay below about 4.3 * 10^18, inside 64 bits.
    if (m.size() <= 9)
        return SignedText(false, ToU64(m) * d);
    Limbs la, r;
    ToLimbs(m, la);
    MulSmall(la, d, r);
    return LimbsText(false, r);
}

std::string NatMul(std::string_view a, std::string_view b) {
    return MagMul(false, ParseNat(a), ParseNat(b));
}

std::string NatQuotientDigit(std::string_view a, std::string_view b) {
    std::string_view x = ParseNat(a);
    std::string_view y = ParseNat(b);
    int c = CompareMag(x, y);
    if (c < 0)
        return "0";
    // Every q satisfies 0 * q <= a, so a zero divisor gives the largest digit. This must come
    // before MagDiv, which answers a zero divisor with "1" or "0".
    if (y.empty())
        return "9";
    // a >= b, so a has at most one digit more than b unless the quotient exceeds 9 anyway.
    if (x.size() > y.size() + 1)
        return "9";
    // The quotient can still have two digits: 95 by 9 gives "10", which is capped to "9".
    std::string q = MagDiv(false, x, y);
    return q.size() > 1 ? "9" : q;
}

std::string NatDiv(std::string_view a, std::string_view b) {
    return MagDiv(false, ParseNat(a), ParseNat(b));
}

std::string IntMod(std::string_view a, std::string_view b) {
    Num x = ParseInt(a);
    Num y = ParseInt(b);
    // The signed values are compared, and a smaller a comes back with its sign: -7 and 3 give
    // "-7".
    if (CompareIntStr(a, b) < 0)
        return SignedView(x.neg, x.mag);
    return MagMod(x.mag, y.mag);
}

std::string IntGCD(std::string_view a, std::string_view b) {
    std::string_view x = ParseInt(a).mag;
    std::string_view y = ParseInt(b).mag;
    if (x.empty())
        return SignedView(false, y);
    if (y.empty())
        return SignedView(false, x);
    if (x.size() <= 19 && y.size() <= 19)
        return SignedText(false, GcdU64(ToU64(x), ToU64(y)));
    Limbs u, v, q, r;
    ToLimbs(x, u);
    ToLimbs(y, v);
    // Each round replaces (u, v) by (v, u mod v), which keeps the divisor the same. Once both fit
    // in two limbs, below 10^18, the rest runs on machine words.
    while (!v.empty()) {
        if (u.size() <= 2 && v.size() <= 2) {
            auto word = [](const Limbs& l) {
                uint64_t w = 0;
                for (size_t i = l.size(); i-- > 0;)
                    w = w * kBase + l[i];
                return w;
            };
            return SignedText(false, GcdU64(word(u), word(v)));
        }
        DivModLimbs(u, v, q, r);
        // The order matters: u takes the old divisor first, then v takes the remainder. Swapping
        // reuses the buffers instead of copying limbs.
        u.swap(v);
        v.swap(r);
    }
    return LimbsText(false, u);
}

std::string IntAdd(std::string_view a, std::string_view b) {
    Num x = ParseInt(a);
    Num y = ParseInt(b);
    // For 5 and -8 the signs differ and |a| < |b|, so MagDiff applies y.neg and gives "-3".
    if (x.neg == y.neg)
        return MagAdd(x.neg, x.mag, y.mag);
    // Exactly one is negative: the sign of the larger magnitude wins.
    return MagDiff(x.mag, y.mag, y.neg, x.neg);
}

std::string IntSub(std::string_view a, std::string_view b) {
    Num x = ParseInt(a);
    Num y = ParseInt(b);
    // With differing signs the magnitudes add under a's sign: -3 minus 5 is "-8". With equal
    // signs, -3 minus -8 has |a| < |b|, so !x.neg applies and gives "5".
    if (x.neg != y.neg)
        return MagAdd(x.neg, x.mag, y.mag);
    // Same sign: |a| - |b| carries a's sign, reversed when |b| is larger.
    return MagDiff(x.mag, y.mag, !x.neg, x.neg);
}

std::string IntMul(std::string_view a, std::string_view b) {
    Num x = ParseInt(a);
    Num y = ParseInt(b);
    return MagMul(x.neg != y.neg, x.mag, y.mag);
}

// Dividing magnitudes and then applying the sign truncates toward zero: -7 by 2 gives "-3", and -1
// by 2 gives "0" without a sign.
std::string IntDiv(std::string_view a, std::string_view b) {
    Num x = ParseInt(a);
    Num y = ParseInt(b);
    return MagDiv(x.neg != y.neg, x.mag, y.mag);
}

}  // namespace checker::base
