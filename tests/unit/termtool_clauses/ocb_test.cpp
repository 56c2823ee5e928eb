// Ordering control blocks: the symbol comparison, precedence building with closure and
// backtracking, the precedence and weight readers and their errors, and the debugging print.
#include "termtool/clauses/ocb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "termtool/clauses/term_ordering.h"
#include "termtool/lib/errors.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/unit/termtool_clauses/ordering_test_util.h"

namespace ordering_test {
namespace {

/// Reads "a b c d e" so that the symbols exist before the OCB.
void Symbols(World& w, const char* names) {
    // Each piece between two spaces is read as one term, so a piece like "f(a,b)" needs to be
    // written without a space inside. For "a b" (size 3) the first piece ends at 1 and the next
    // starts at 2; no further space is found, so end becomes 3, start becomes 4 and the loop
    // stops.
    std::string text = names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        w.T(text.substr(start, end - start));
        start = end + 1;
    }
}

TEST(OCBTest, PrecedenceReadingAndTheSymbolComparison) {
    struct Case {
        const char* name;
        const char* precedence;
        const char* f;
        const char* g;
        CompareResult expected;
    } cases[] = {
        {"fresh matrix: same class uncomparable", "", "a", "b", kCompareUncomparable},
        {"a symbol against itself", "", "a", "a", kCompareEqual},
        {"closure of a > b, b > c", "a > b, b > c", "a", "c", kCompareGreater},
        {"closure seen from below", "a > b, b > c", "c", "a", kCompareLess},
        {"chain a > b > c", "a > b > c", "a", "c", kCompareGreater},
        {"a = b, b > c gives a > c", "a = b, b > c", "a", "c", kCompareGreater},
        {"a = b, b > c keeps a = b", "a = b, b > c", "b", "a", kCompareEqual},
        {"c < b, b < a", "c < b, b < a", "a", "c", kCompareGreater},
        {"unrelated pair stays open", "a > b, c > d", "a", "d", kCompareUncomparable},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Symbols(w, "a b c d");
        // The world is new for each row, so relations added for one row can't reach the next. The
        // symbols are read first because the OCB covers just the symbols known when it is made.
        OCB* ocb = w.MakeOCB(kOrderLPO, c.precedence);
        EXPECT_EQ(OCBSymbolCompare(ocb, w.Code(c.f), w.Code(c.g)), c.expected);
    }
}

TEST(OCBTest, TrueClassesAndLateSymbols) {
    World w;
    Symbols(w, "a b 42");
    OCB* ocb = w.MakeOCB(kOrderLPO, "a > b");
    long a = w.Code("a");
    long n42 = w.Code("42");
    // $true (code 1) is below everything.
    EXPECT_EQ(OCBSymbolCompare(ocb, a, kSigTrueCode), kCompareGreater);
    EXPECT_EQ(OCBSymbolCompare(ocb, kSigTrueCode, kSigFalseCode), kCompareLess);
    // A number is of another class (SymInteger is in the distinct mask): the plain symbol has
    // the smaller masked value and is greater, whatever the matrix says.
    EXPECT_EQ(OCBSymbolCompare(ocb, a, n42), kCompareGreater);
    // The refused tuple must also leave the comparison as it was, which the next line checks from
    // the number's side.
    EXPECT_FALSE(OCBPrecedenceAddTuple(ocb, n42, a, kCompareGreater));
    EXPECT_EQ(OCBSymbolCompare(ocb, n42, a), kCompareLess);

    // Symbols made after the OCB: below every symbol of the table, the later one smaller.
    long late1 = w.T("late1")->f_code;
    long late2 = w.T("late2")->f_code;
    EXPECT_EQ(OCBSymbolCompare(ocb, late1, w.Code("b")), kCompareLess);
    EXPECT_EQ(OCBSymbolCompare(ocb, w.Code("b"), late1), kCompareGreater);
    EXPECT_EQ(OCBSymbolCompare(ocb, late2, late1), kCompareLess);
    EXPECT_EQ(OCBSymbolCompare(ocb, late1, late2), kCompareGreater);
    // Both calls state the same relation, late1 above a, once from each side. It contradicts the
    // fixed place of late symbols below the table, so both are refused.
    EXPECT_FALSE(OCBPrecedenceAddTuple(ocb, late1, a, kCompareGreater));
    EXPECT_FALSE(OCBPrecedenceAddTuple(ocb, a, late1, kCompareLess));
    // Additions the comparison already gives succeed, even for late symbols.
    EXPECT_TRUE(OCBPrecedenceAddTuple(ocb, a, late1, kCompareGreater));
}

TEST(OCBTest, NumberPrecedences) {
    World w;
    Symbols(w, "a b c");
    OCB* ocb = w.MakeNumberOCB(kOrderKBO);
    // The numbers are written straight into the array, indexed by symbol code. With 5, 3 and 3, a
    // is above b, while b and c count as equal.
    ocb->prec_weights[w.Code("a")] = 5;
    ocb->prec_weights[w.Code("b")] = 3;
    ocb->prec_weights[w.Code("c")] = 3;
    EXPECT_EQ(OCBSymbolCompare(ocb, w.Code("a"), w.Code("b")), kCompareGreater);
    EXPECT_EQ(OCBSymbolCompare(ocb, w.Code("c"), w.Code("b")), kCompareEqual);
    // With numbers, adding a tuple only checks it against them: 5 > 3 agrees with the first call
    // and contradicts the second.
    EXPECT_TRUE(OCBPrecedenceAddTuple(ocb, w.Code("a"), w.Code("b"), kCompareGreater));
    EXPECT_FALSE(OCBPrecedenceAddTuple(ocb, w.Code("b"), w.Code("a"), kCompareGreater));
    EXPECT_EQ(OCBPrecedenceDepth(ocb), 0);  // nothing is recorded for numbers
    // A late symbol's number is minus its code: below every non-negative number.
    long late = w.T("late")->f_code;
    EXPECT_EQ(OCBSymbolCompare(ocb, late, w.Code("b")), kCompareLess);
}

TEST(OCBTest, BacktrackRestoresTheMatrixExactly) {
    World w;
    Symbols(w, "a b c d e");
    OCB* ocb = w.MakeOCB(kOrderLPO, "a > b");
    // The matrix is one flat array of sig_size times sig_size entries. Copying all of it lets the
    // later comparison notice a leftover derived entry as well as a leftover added one.
    long n = ocb->sig_size * ocb->sig_size;
    std::vector<int> before(ocb->precedence, ocb->precedence + n);
    // The depth is taken after MakeOCB has read "a > b", so going back to it keeps that relation
    // and drops what is added below.
    long depth = OCBPrecedenceDepth(ocb);
    EXPECT_TRUE(OCBPrecedenceAddTuple(ocb, w.Code("b"), w.Code("c"), kCompareGreater));
    EXPECT_TRUE(OCBPrecedenceAddTuple(ocb, w.Code("d"), w.Code("a"), kCompareEqual));
    // From d = a, a > b and b > c follows d > c, which neither call stated.
    EXPECT_EQ(OCBSymbolCompare(ocb, w.Code("d"), w.Code("c")), kCompareGreater);  // derived
    EXPECT_GT(OCBPrecedenceDepth(ocb), depth + 4);  // derived pairs are recorded as well
    EXPECT_TRUE(OCBPrecedenceBacktrack(ocb, depth));
    EXPECT_EQ(std::vector<int>(ocb->precedence, ocb->precedence + n), before);
    // A false result here does not mean that nothing was undone: the next line finds a and b
    // uncomparable, so even the relation read by MakeOCB is gone.
    EXPECT_FALSE(OCBPrecedenceBacktrack(ocb, 0));
    EXPECT_EQ(OCBSymbolCompare(ocb, w.Code("a"), w.Code("b")), kCompareUncomparable);
}

TEST(OCBTest, ContradictionsFail) {
    World w;
    Symbols(w, "a b c");
    OCB* ocb = w.MakeOCB(kOrderLPO, "a > b, b > c");
    // The first two tuples contradict a > c, which exists only through closure; the third
    // contradicts a symbol being equal to itself. The check after them makes sure that the
    // refusals left a > c in place.
    EXPECT_FALSE(OCBPrecedenceAddTuple(ocb, w.Code("c"), w.Code("a"), kCompareGreater));
    EXPECT_FALSE(OCBPrecedenceAddTuple(ocb, w.Code("a"), w.Code("c"), kCompareEqual));
    EXPECT_FALSE(OCBPrecedenceAddTuple(ocb, w.Code("a"), w.Code("a"), kCompareGreater));
    EXPECT_EQ(OCBSymbolCompare(ocb, w.Code("a"), w.Code("c")), kCompareGreater);
}

TEST(OCBTest, KindsWithoutAnOrdering) {
    for (int kind : {kOrderNone, kOrderAuto, kOrderRPO}) {
        SCOPED_TRACE(TONames[kind]);
        World w;
        // A simplification ordering such as LPO or KBO puts f(a) above its subterm a, so an
        // uncomparable result for this pair shows that no ordering was applied.
        TermCell* s = w.T("f(a)");
        TermCell* t = w.T("a");
        OCB* ocb = w.MakeOCB(kind);
        EXPECT_EQ(TOCompare(ocb, s, t, 0, 0), kCompareUncomparable);
        EXPECT_FALSE(TOGreater(ocb, s, t, 0, 0));
        EXPECT_EQ(ocb->weights, nullptr);
    }
    // The name is looked up by the kind's constant, so this fails if the table and the constants
    // get out of step.
    EXPECT_STREQ(TONames[kOrderLPO4Copy], "LPO4Copy");
}

TEST(OCBTest, WeightsReader) {
    World w;
    // This reads two terms but gives three symbols, since a comes in as the argument of f.
    Symbols(w, "f(a) b");
    OCB* ocb = w.MakeOCB(kOrderKBO, "", "f:3, b:-2");
    EXPECT_EQ(OCBFunWeight(ocb, w.Code("f")), 3);
    EXPECT_EQ(OCBFunWeight(ocb, w.Code("b")), -2);
    // The weight text does not mention a, so it has the default weight 1. The late symbol at the
    // end of the test gets 1 too, although it was created after the OCB.
    EXPECT_EQ(OCBFunWeight(ocb, w.Code("a")), 1);
    Scanner* in = CreateScanner(StreamTypeUserString, "(f:2)", true, nullptr);
    EXPECT_EQ(TOWeightsParse(in, ocb), 0);  // not an identifier: nothing is read
    DestroyScanner(in);
    EXPECT_EQ(OCBFunWeight(ocb, w.T("late")->f_code), 1);
}

TEST(OCBTest, MinimalConstantAndMaximalSymbol) {
    World w;
    Symbols(w, "p q f(a,b) c");
    SigSetPredicate(w.sig(), w.Code("p"), 1);
    SigSetPredicate(w.sig(), w.Code("q"), 1);
    OCB* ocb = w.MakeOCB(kOrderLPO, "b > f > a");
    // The count is taken after MakeOCB, so the checks below measure only what OCBFindMinConst
    // adds. The first call creates one symbol, whose code is the old count plus one; the second
    // call returns the same code and creates nothing.
    long before = w.sig()->symbol_count;
    long min = OCBFindMinConst(ocb);
    EXPECT_EQ(min, before + 1);  // a new Skolem constant
    EXPECT_EQ(OCBFindMinConst(ocb), min);
    EXPECT_EQ(w.sig()->symbol_count, before + 1);

    // The first argument of a cell is never visited.
    EXPECT_EQ(OCBTermMaxFunCode(ocb, w.T("f(a,b)")), w.Code("b"));
    EXPECT_EQ(OCBTermMaxFunCode(ocb, w.T("f(b,a)")), w.Code("f"));
    EXPECT_EQ(OCBTermMaxFunCode(ocb, w.T("X")), 0);

    // In this world no predicate is declared and no precedence relates a and b; the result is 0
    // and not a new constant.
    World none;
    Symbols(none, "a b");
    EXPECT_EQ(OCBFindMinConst(none.MakeOCB(kOrderLPO)), 0);
}

TEST(OCBTest, DebugPrintOfAThreeSymbolKBO) {
    World w;
    w.T("a");
    OCB* ocb = w.MakeOCB(kOrderKBO, "", "a:7");
    // The expected text below depends on exactly three symbols: $true is 1, $false is 2 and a is
    // 3. One more symbol would add a row, a column and a weight.
    ASSERT_EQ(ocb->sig_size, 3);
    // The signature part is printed separately and spliced into the expected text, so this test
    // does not depend on the format of SigPrint.
    tests::support::CapturedFile sig_text;
    SigPrint(sig_text.file(), w.sig());
    tests::support::CapturedFile out;
    OCBDebugPrint(out.file(), ocb);
    // The row is the left side of the comparison: row 1 has $true below both others, and row 3 has
    // a above $true but uncomparable with $false. Only a was given a weight, so the other two show
    // 1.
    EXPECT_EQ(out.take(),
              "# ==============OCB-Debug-Information============\n"
              "# ===============================================\n" +
                  sig_text.take() +
                  "# -----------------------------------------------\n"
                  "# Weights:\n"
                  "#  (1 = 1)  (2 = 1)  (3 = 7) \n"
                  "\n"
                  "# -----------------------------------------------\n"
                  "# Precedence Matrix:\n"
                  "#         1   2   3 \n"
                  "#  1  |   =   <   < \n"
                  "#  2  |   >   =  =/=\n"
                  "#  3  |   >  =/=  = \n"
                  "# ===============================================\n");
}

/// Runs `parse` over the file `name` holding `text` in a child whose program name is "t".
tests::support::ChildResult ReadInChild(const char* name,
                                        const char* text,
                                        int kind,
                                        void (*parse)(Scanner*, OCB*)) {
    // The errors tested with this helper end the process, so the reading happens in a child. Its
    // own directory lets the file have a short relative name, which then appears unchanged in the
    // message.
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    return tests::support::RunChild(
        [&] {
            // The program name is the prefix of the error messages, so it is fixed here for the
            // exact comparisons in the tests.
            ProgName = "t";
            std::FILE* f = std::fopen(name, "w");
            std::fputs(text, f);
            std::fclose(f);
            World w;
            Symbols(w, "a b f");
            OCB* ocb = w.MakeOCB(kind);
            // The symbol z is known to the signature but has no place in the OCB's tables, which
            // is the case the late weight test needs.
            w.T("z");  // created after the OCB
            Scanner* in = CreateScanner(StreamTypeFile, name, true, nullptr);
            parse(in, ocb);
            DestroyScanner(in);
        },
        options);
}

TEST(OCBTest, ContradictingPrecedenceEndsTheRun) {
    // Column 8 is the second b, where the contradicting relation starts, and not the symbol > or
    // the final a.
    auto r = ReadInChild("prec.txt", "a > b, b > a", kOrderLPO, TOPrecedenceParse);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "t: prec.txt:1:(Column 8): Precedence incompatible with previous ordering!\n");
}

TEST(OCBTest, WeightForALateSymbolEndsTheRun) {
    // The lambda drops the value TOWeightsParse returns, so that it fits the void function pointer
    // of the helper. The first entry, f:3, is accepted; column 6 is the z of the second.
    auto r = ReadInChild(
        "w.txt", "f:3, z:2", kOrderKBO, [](Scanner* in, OCB* ocb) { TOWeightsParse(in, ocb); });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "t: w.txt:1:(Column 6): Weight for a symbol created after the ordering!\n");
}

TEST(OCBTest, UnknownSymbolsAndWrongTokensEndTheRun) {
    auto r = ReadInChild("p.txt", "a > y", kOrderLPO, TOPrecedenceParse);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "t: p.txt:1:(Column 5): y undeclared!\n");
    // After the symbol a comes b where the colon should be. Only the word "expected" is looked
    // for, so the rest of the message may change.
    r = ReadInChild(
        "q.txt", "a b", kOrderKBO, [](Scanner* in, OCB* ocb) { TOWeightsParse(in, ocb); });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("expected"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ordering_test
