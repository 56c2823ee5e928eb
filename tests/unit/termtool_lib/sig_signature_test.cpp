// Signature tests: built-in symbols, insertion and arity clashes, growth, alphabetic ranks,
// generated names, arity queries, the declaration parsers and the printers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scan_test_util.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/signature.h"
#include "tests/support/file_text.h"

namespace {

using namespace termtool::lib;
using scan_test::RunChild;
using scan_test::StringPos;
using scan_test::StringScanner;

std::string Printed(void (*print)(FILE*, const Signature*), const Signature* sig) {
    return tests::support::CaptureText([&](FILE* out) { print(out, sig); });
}

TEST(Signature, BuiltInSymbols) {
    Signature* sig = SigAlloc();
    EXPECT_EQ(sig->symbol_count, 2);
    EXPECT_EQ(sig->internal_count, 2);
    EXPECT_STREQ(SigFindName(sig, kSigTrueCode), "$true");
    EXPECT_STREQ(SigFindName(sig, kSigFalseCode), "$false");
    EXPECT_EQ(SigGetFuncProps(sig, 1), SymSpecial | SymPredicate | SymInterpreted);
    EXPECT_EQ(sig->eqn_code, 0);
    EXPECT_EQ(sig->distinct_mask, SymInteger | SymObject);

    SigInsertFOFCodes(sig);
    EXPECT_EQ(sig->symbol_count, 15);
    EXPECT_EQ(sig->internal_count, 15);

    struct Row {
        long code;
        const char* name;
        int arity;
        FunctionProperties props;
        long recorded;
    };

    const FunctionProperties op = SymSpecial | SymFOFOperator;
    const Row rows[] = {
        {3, "$eqn", 2, SymSpecial | SymPredicate, sig->eqn_code},
        {4, "$neqn", 2, SymSpecial | SymPredicate, sig->neqn_code},
        {5, "$qex", 2, SymSpecial, sig->qex_code},
        {6, "$qall", 2, SymSpecial, sig->qall_code},
        {7, "$not", 1, op, sig->not_code},
        {8, "$and", 2, op, sig->and_code},
        {9, "$or", 2, op, sig->or_code},
        {10, "$impl", 2, op, sig->impl_code},
        {11, "$equiv", 2, op, sig->equiv_code},
        {12, "$nand", 2, op, sig->nand_code},
        {13, "$nor", 2, op, sig->nor_code},
        {14, "$bimpl", 2, op, sig->bimpl_code},
        {15, "$xor", 2, op, sig->xor_code},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.recorded, r.code);
        EXPECT_STREQ(SigFindName(sig, r.code), r.name);
        EXPECT_EQ(SigFindArity(sig, r.code), r.arity);
        EXPECT_EQ(SigGetFuncProps(sig, r.code), r.props);
        EXPECT_EQ(SigFindFCode(sig, r.name), r.code);
    }
    EXPECT_EQ(SigGetOtherEqnCode(sig, 3), 4);
    EXPECT_EQ(SigGetOtherEqnCode(sig, 4), 3);
    // Queries over user symbols skip the internal ones.
    EXPECT_EQ(SigFindMinPredicateArity(sig), INT_MAX);
    EXPECT_EQ(SigFindMaxPredicateArity(sig), 0);
    EXPECT_EQ(SigCountSymbols(sig, 1), 0);
    EXPECT_EQ(SigFindMaxUsedArity(sig), 2);
    SigFree(sig);
}

TEST(Signature, ArityClashLeavesTheSignatureUnchanged) {
    auto result = RunChild([] {
        Signature* sig = SigAlloc();
        long f = SigInsertId(sig, "f", 2, false);
        long clash = SigInsertId(sig, "f", 1, true);
        long again = SigInsertId(sig, "f", 2, true);
        std::printf(
            "%ld %ld %ld %ld %d\n", f, clash, again, sig->symbol_count, SigIsSpecial(sig, f));
        SigFree(sig);
    });
    EXPECT_EQ(result.status, 0);
    // The clash gives 0 and changes nothing; a later special insertion marks the symbol.
    EXPECT_EQ(result.out, "3 0 3 3 1\n");
    EXPECT_EQ(result.err, "Problem: f 1 != 2\n");
}

TEST(Signature, SpecialIsNeverLostOnReinsertion) {
    Signature* sig = SigAlloc();
    long c = SigInsertId(sig, "c", 0, true);
    EXPECT_EQ(SigInsertId(sig, "c", 0, false), c);
    EXPECT_EQ(SigIsSpecial(sig, c), 1);
    SigSetSpecial(sig, c, 0);
    EXPECT_EQ(SigIsSpecial(sig, c), 0);
    SigSetAllSpecial(sig, 1);
    EXPECT_EQ(SigIsSpecial(sig, c), 1);
    EXPECT_EQ(SigIsSpecial(sig, 1), 1);
    SigSetPredicate(sig, c, 1);
    EXPECT_EQ(SigIsPredicate(sig, c), 1);
    SigSetFunction(sig, c, 1);
    EXPECT_EQ(SigIsFunction(sig, c), 1);
    SigSetFunction(sig, c, 0);
    EXPECT_EQ(SigIsFunction(sig, c), 0);
    SigFree(sig);
}

TEST(Signature, GrowsBeforeCodeTwenty) {
    Signature* sig = SigAlloc();
    for (int i = 3; i <= 19; i++) {
        SigInsertId(sig, std::string("s").append(std::to_string(i)).c_str(), 0, false);
    }
    EXPECT_EQ(sig->symbol_count, 19);
    EXPECT_EQ(sig->capacity, 20);
    long code = SigInsertId(sig, "s20", 1, false);
    EXPECT_EQ(code, 20);
    EXPECT_EQ(sig->capacity, 40);
    // Earlier symbols keep their codes and names across the growth.
    EXPECT_EQ(SigFindFCode(sig, "s3"), 3);
    EXPECT_STREQ(SigFindName(sig, 19), "s19");
    for (int i = 21; i <= 100; i++) {
        EXPECT_EQ(SigInsertId(sig, std::string("t").append(std::to_string(i)).c_str(), 0, false),
                  i);
    }
    EXPECT_EQ(sig->capacity, 120);
    EXPECT_STREQ(SigFindName(sig, 100), "t100");
    SigFree(sig);
}

// The name table is filled up to half; every name stays findable under its code across many
// regrowths (the names are moved to free slots without being compared), short names (held whole
// in their symbol's head word) and long ones alike, and absent names are not found.
TEST(Signature, NameTableKeepsEveryNameAcrossRegrowths) {
    Signature* sig = SigAlloc();
    long base = sig->symbol_count;
    auto name = [](int i) {
        return (i % 3 == 0 ? std::string("a_rather_long_symbol_name_") : std::string("n"))
            .append(std::to_string(i));
    };
    constexpr int kNames = 20000;  // past 32,768 slots of 8 bytes: the table lies in huge pages
    for (int i = 0; i < kNames; i++) {
        ASSERT_EQ(SigInsertId(sig, name(i).c_str(), i % 4, false), base + 1 + i);
        ASSERT_LE(2 * static_cast<std::size_t>(sig->symbol_count), sig->name_slots.size()) << i;
    }
    // The symbol records crossed the regrowths of their array as well.
    for (int i = 0; i < kNames; i++) {
        EXPECT_EQ(SigFindFCode(sig, name(i).c_str()), base + 1 + i) << i;
        EXPECT_EQ(SigFindArity(sig, base + 1 + i), i % 4) << i;
    }
    EXPECT_EQ(SigFindFCode(sig, "n20000"), 0);
    EXPECT_EQ(SigFindFCode(sig, "a_rather_long_symbol_name_20001"), 0);
    SigFree(sig);
}

// The symbol array behind each capacity the growth passes through (steps of 20): it always
// holds the capacity (a smaller one would be written past its end), never shrinks from one
// step to the next (the growth only enlarges a block), doubles up to 8,192 records, then has
// 20,480, and past that is at most a quarter of the power of two below larger than the
// capacity, so that a signature just past a power of two does not take twice its room.
TEST(Signature, SymbolArrayHoldsEveryCapacityAndStaysCloseToItWhenLarge) {
    long previous = SigSlotsFor(20);
    for (long capacity = 20; capacity <= 600000; capacity += 20) {
        long slots = SigSlotsFor(capacity);
        ASSERT_GE(slots, capacity) << capacity;
        ASSERT_GE(slots, previous) << capacity;
        long power = 1;
        while (power < capacity) {
            power *= 2;
        }
        if (power <= 8192) {
            ASSERT_EQ(slots, power) << capacity;
        } else if (capacity <= 20480) {
            ASSERT_EQ(slots, 20480) << capacity;
        } else {
            ASSERT_LT(slots - capacity, power / 8) << capacity;
        }
        previous = slots;
    }
}

// A symbol keeps its own copy of its name, made by word copies that overlap for most lengths:
// every length around the word sizes must come back byte for byte and end where it should,
// whatever the bytes after the name in the caller's buffer.
TEST(Signature, NameCopiesOfEveryLengthAroundTheWordSizes) {
    Signature* sig = SigAlloc();
    std::string buffer(64, '#');
    for (std::size_t length = 1; length <= 40; length++) {
        std::string name;
        for (std::size_t i = 0; i < length; i++) {
            name += static_cast<char>('a' + (i * 7 + length) % 26);
        }
        buffer.replace(0, length + 1, name + '\0');
        long code = SigInsertNewHashed(sig, buffer.data(), length, SigNameHash(name.data(), length),
                                       0, false);
        buffer.replace(0, length + 1, std::string(length + 1, '#'));  // the caller reuses it
        ASSERT_STREQ(SigFindName(sig, code), name.c_str()) << length;
        ASSERT_EQ(sig->symbols[code].name_length, length);
        ASSERT_EQ(SigFindFCode(sig, name.c_str()), code) << length;
    }
    SigFree(sig);
}

TEST(Signature, AlphaRankFollowsByteOrderOfAllNames) {
    Signature* sig = SigAlloc();  // "$true" and "$false" sort before letters
    long b = SigInsertId(sig, "b", 0, false);
    long a = SigInsertId(sig, "a", 0, false);
    EXPECT_EQ(SigGetAlphaRank(sig, a), 2);
    EXPECT_EQ(SigGetAlphaRank(sig, b), 3);
    EXPECT_EQ(SigGetAlphaRank(sig, kSigFalseCode), 0);
    EXPECT_EQ(SigGetAlphaRank(sig, kSigTrueCode), 1);
    long upper = SigInsertId(sig, "B", 0, false);  // uppercase sorts before lowercase
    EXPECT_EQ(SigGetAlphaRank(sig, upper), 2);
    EXPECT_EQ(SigGetAlphaRank(sig, a), 3);
    EXPECT_EQ(SigGetAlphaRank(sig, b), 4);
    // After SigComputeAlphaRanks the ranks themselves are current.
    SigComputeAlphaRanks(sig);
    EXPECT_EQ(sig->alpha_ranks[static_cast<std::size_t>(b)], 4);
    // Bytes compare unsigned: a name starting with a byte above 0x7f sorts after all others.
    long high = SigInsertId(sig, "\xc3\xa9t\xc3\xa9", 0, false);
    long low = SigInsertId(sig, "c", 0, false);
    EXPECT_EQ(SigGetAlphaRank(sig, low), 5);
    EXPECT_EQ(SigGetAlphaRank(sig, high), 6);
    SigFree(sig);
}

TEST(Signature, GeneratedNamesSkipNamesInUse) {
    Signature* sig = SigAlloc();
    long first = SigGetNewSkolemCode(sig, 2);
    EXPECT_STREQ(SigFindName(sig, first), "qsk1_2");
    EXPECT_EQ(SigFindArity(sig, first), 2);
    EXPECT_EQ(SigIsSpecial(sig, first), 0);
    long second = SigGetNewSkolemCode(sig, 0);
    EXPECT_STREQ(SigFindName(sig, second), "qsk2_0");
    SigFree(sig);

    sig = SigAlloc();
    SigInsertId(sig, "qsk1_0", 0, false);  // a name the input used
    long sk = SigGetNewSkolemCode(sig, 0);
    EXPECT_STREQ(SigFindName(sig, sk), "qsk2_0");
    EXPECT_EQ(sig->skolem_counter, 2);
    SigInsertId(sig, "qpred1_1", 1, false);
    long p = SigGetNewPredicateCode(sig, 1);
    EXPECT_STREQ(SigFindName(sig, p), "qpred2_1");
    EXPECT_EQ(SigIsPredicate(sig, p), 1);
    SigFree(sig);
}

TEST(Signature, OrNCodesAreCached) {
    Signature* sig = SigAlloc();
    long or3 = SigGetOrNCode(sig, 3);
    EXPECT_EQ(SigGetOrNCode(sig, 3), or3);
    EXPECT_STREQ(SigFindName(sig, or3), "$or3");
    EXPECT_EQ(SigFindArity(sig, or3), 3);
    EXPECT_EQ(SigIsSpecial(sig, or3), 1);
    long or25 = SigGetOrNCode(sig, 25);  // beyond the cache's first size
    EXPECT_STREQ(SigFindName(sig, or25), "$or25");
    EXPECT_EQ(SigGetOrNCode(sig, 25), or25);
    SigFree(sig);
}

TEST(Signature, ArityQueriesAndCounts) {
    Signature* sig = SigAlloc();
    SigInsertFOFCodes(sig);
    long p = SigInsertId(sig, "p", 3, false);
    SigSetPredicate(sig, p, 1);
    long q = SigInsertId(sig, "q", 1, false);
    SigSetPredicate(sig, q, 1);
    long sp = SigInsertId(sig, "sp", 7, true);  // special predicate: neither kind
    SigSetPredicate(sig, sp, 1);
    SigInsertId(sig, "f", 2, false);
    SigInsertId(sig, "g", 2, false);
    SigInsertId(sig, "c", 0, false);
    EXPECT_EQ(SigFindMaxPredicateArity(sig), 3);
    EXPECT_EQ(SigFindMinPredicateArity(sig), 1);
    EXPECT_EQ(SigFindMaxFunctionArity(sig), 2);
    EXPECT_EQ(SigFindMinFunctionArity(sig), 0);
    EXPECT_EQ(SigFindMaxUsedArity(sig), 7);
    EXPECT_EQ(SigCountAritySymbols(sig, 2, 0), 2);
    EXPECT_EQ(SigCountAritySymbols(sig, 3, 1), 1);
    EXPECT_EQ(SigCountSymbols(sig, 1), 2);
    EXPECT_EQ(SigCountSymbols(sig, 0), 3);

    bool selected[32] = {};
    selected[p] = true;
    selected[sp] = true;
    selected[SigFindFCode(sig, "f")] = true;
    PDArray* dist = PDIntArrayAlloc(4, 4);
    EXPECT_EQ(SigAddSymbolArities(sig, dist, 1, selected), 7);
    EXPECT_EQ(PDArrayElementInt(dist, 3), 1);
    EXPECT_EQ(PDArrayElementInt(dist, 7), 1);
    EXPECT_EQ(PDArrayElementInt(dist, 2), 0);
    EXPECT_EQ(SigAddSymbolArities(sig, dist, 0, selected), 2);
    EXPECT_EQ(PDArrayElementInt(dist, 2), 1);
    bool none[32] = {};
    EXPECT_EQ(SigAddSymbolArities(sig, dist, 0, none), -1);
    PDArrayFree(dist);
    SigFree(sig);
}

TEST(Signature, DeclarationParsing) {
    Signature* sig = SigAlloc();
    Scanner* in = StringScanner("f : 2 'q r': 0 $g:1 \"o\" : 0 7 : 0 h(x)");
    long last = SigParse(in, sig, false);
    EXPECT_EQ(last, SigFindFCode(sig, "7"));
    EXPECT_EQ(SigFindArity(sig, SigFindFCode(sig, "f")), 2);
    EXPECT_NE(SigFindFCode(sig, "'q r'"), 0);  // names are taken with their quotes
    EXPECT_NE(SigFindFCode(sig, "\"o\""), 0);
    EXPECT_EQ(SigFindArity(sig, SigFindFCode(sig, "$g")), 1);
    EXPECT_STREQ(DStrView(AktToken(in)->literal), "h");  // stops before a name without ":"
    EXPECT_EQ(SigParse(in, sig, false), 0);
    DestroyScanner(in);

    in = StringScanner("f g");
    EXPECT_EQ(SigParseKnownOperator(in, sig), SigFindFCode(sig, "f"));
    DStr* text = DStrAlloc();
    SigParseOperator(in, text);
    EXPECT_STREQ(DStrView(text), "g");
    EXPECT_EQ(AktTokenType(in), TokEnd);
    DStrFree(text);
    DestroyScanner(in);
    SigFree(sig);
}

TEST(Signature, DeclarationErrors) {
    struct Case {
        const char* name;
        const char* text;
        bool known;  // SigParseKnownOperator instead of SigParse
        std::string err;
    };

    const Case cases[] = {
        {"redeclared with another arity",
         "f : 2  f : 1",
         false,
         "Problem: f 1 != 2\nondrik: " + StringPos("f : 2  f : 1", 1, 8) +
             " f declared with arity 1 but registered with arity 2\n"},
        {"unknown operator", "zz", true, "ondrik: " + StringPos("zz", 1, 1) + " zz undeclared!\n"},
        {"arity must be an integer",
         "f : x",
         false,
         "ondrik: " + StringPos("f : x", 1, 5) +
             "(just read 'x'): Integer (sequence of digits) expected, but Identifier not "
             "terminating in a number read \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = RunChild([&] {
            Signature* sig = SigAlloc();
            Scanner* in = StringScanner(c.text);
            if (c.known) {
                SigParseKnownOperator(in, sig);
            } else {
                SigParse(in, sig, false);
            }
            DestroyScanner(in);
            SigFree(sig);
        });
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(Signature, Printers) {
    Signature* sig = SigAlloc();
    long f = SigInsertId(sig, "f", 2, false);
    SigInsertId(sig, "$s", 0, true);
    EXPECT_EQ(Printed(SigPrint, sig),
              "# Signature ( 4 symbols out of 20 allocated):\n"
              "#     -Symbol-    -Arity- -Encoding-\n"
              "   $true         :  0    #   1 73 \n"
              "   $false        :  0    #   2 73 \n"
              "   f             :  2    #   3  0 \n"
              "   $s            :  0    #   4  8 \n");
    EXPECT_EQ(Printed(SigPrintSpecial, sig),
              "# Special symbols:\n"
              "   $true         :  0    #   1 73 \n"
              "   $false        :  0    #   2 73 \n"
              "   $s            :  0    #   4  8 \n");
    EXPECT_EQ(Printed(SigPrintACStatus, sig), "");
    SigSetFuncProp(sig, f, SymAssociative | SymCommutative);
    SigSetFuncProp(sig, 4, SymCommutative);
    EXPECT_EQ(Printed(SigPrintACStatus, sig), "# f is AC\n# $s is commutative\n");
    SigFree(sig);
}

}  // namespace
