// Term functions: the prefix reader and printer, copies, equality and orders, measures, scans.
#include <gtest/gtest.h>

#include <string>

#include "termtool/lib/dstr.h"
#include "termtool/lib/p_tree.h"
#include "tests/unit/termtool_lib/term_test_util.h"

namespace term_test {
namespace {

// Checks term functions by reading short terms from text, running one function and comparing the
// result with a value worked out by hand. Fixture tests share one signature, so a symbol keeps the
// arity of its first use, and one variable bank, so a name read twice gives the same variable
// cell. Symbols are numbered as their terms end, arguments before the function over them, and
// several expectations rest on that order. Tests that bind variables unbind them before they end.
// Calls that end the process or write to standard output run in a child process, whose status and
// output are compared.
TEST_F(TermFixture, ParseSharesVariablesByNameAndRegistersSymbols) {
    TermCell* t = Unshared("f(X, g(Y), X)");
    EXPECT_EQ(SigFindArity(m_sig, Code("f")), 3);
    EXPECT_EQ(SigFindArity(m_sig, Code("g")), 1);
    EXPECT_EQ(t->args[0], t->args[2]);
    // Variable codes count down from -1 in order of first appearance: X is -1, and Y, first met
    // inside g, is -2.
    EXPECT_EQ(t->args[0]->f_code, -1);
    EXPECT_EQ(t->args[1]->args[0]->f_code, -2);
    EXPECT_EQ(t->weight, 1);  // unshared cells keep the blank weight
}

TEST_F(TermFixture, NameKindsAndTheirSymbolProperties) {
    struct Case {
        const char* text;
        const char* name;
        long arity;
        FunctionProperties props;  // bits expected on the symbol
    } cases[] = {
        {"X(a)", "X", 1, 0},                   // upper-case name before "(" is a symbol
        {"'a b'", "'a b'", 0, 0},              // quotes are kept
        {"\"obj\"", "\"obj\"", 0, SymObject},  // distinct object
        {"$foo", "$foo", 0, SymInterpreted},   // interpreted name
        {"42", "42", 0, SymInteger},           // number without successor notation
        {"f()", "f", 0, 0},                    // "()" reads as a constant
        {"_x(b)", "_x", 1, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TermCell* t = Unshared(c.text);
        // A positive code marks a symbol and a negative one a variable. The check must stop the
        // test, because the name and property lookups below need a symbol's code.
        ASSERT_GT(t->f_code, 0);
        EXPECT_STREQ(SigFindName(m_sig, t->f_code), c.name);
        EXPECT_EQ(t->arity, c.arity);
        // The mask keeps just the three kind bits, so other properties of the symbol cannot
        // disturb the comparison, and an expected 0 means that none of the three is set.
        EXPECT_EQ(SigGetFuncProps(m_sig, t->f_code) & (SymObject | SymInterpreted | SymInteger),
                  c.props);
    }
    EXPECT_LT(Unshared("_")->f_code, 0);  // "_" alone is a variable
}

TEST_F(TermFixture, PrintRoundTripsWithoutBlanks) {
    const char* cases[][2] = {
        {"f(a)", "f(a)"},
        {"k( X , g( Y ), X )", "k(X1,g(X2),X1)"},
        {"'50%'(\"s\",$t)", "'50%'(\"s\",$t)"},  // printf characters stay unchanged
        {"h(h(h(c)))", "h(h(h(c)))"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // Printed variable names come from the codes, not from the input: X and Y of the second
        // case have codes -1 and -2 and print as X1 and X2.
        EXPECT_EQ(Print(Unshared(c[0])), c[1]);
    }
    TermCell* v = VarBankFCodeAssertAlloc(m_vars, -12);
    EXPECT_EQ(Print(v), "X12");
    TermCell* t = Unshared("p(a,b)");
    // Prints the bracketed arguments without the symbol p in front of them.
    TermPrintArgList(m_out.file(), t->args, t->arity, m_sig, 0);
    EXPECT_EQ(m_out.take(), "(a,b)");
}

// The last argument of Print says how many bindings may be followed on the way down: 0 follows
// none, 1 follows one on each path, and -1 follows them to the end.
TEST_F(TermFixture, PrintFollowsBindingsAsAsked) {
    TermCell* t = Unshared("f(X, Y)");
    TermCell* x = t->args[0];
    TermCell* y = t->args[1];
    x->binding = Unshared("g(Y)");
    // The argument of g must be the very cell y, because the binding set on y next has to be seen
    // inside g too.
    x->binding->args[0] = y;
    y->binding = Unshared("a");
    EXPECT_EQ(Print(t, 0), "f(X1,X2)");
    // X uses up its one step to reach g(Y), so the Y inside prints as X2. The second argument
    // starts with its own count and reaches a.
    EXPECT_EQ(Print(t, 1), "f(g(X2),a)");  // the count is per path
    EXPECT_EQ(Print(t, -1), "f(g(a),a)");
    x->binding = nullptr;
    y->binding = nullptr;
}

// Once the signature has codes for zero and successor, a number n is read as n applications of s
// around z, so 2 becomes s(s(z)) and 0 is z alone.
TEST_F(TermFixture, SuccessorNotationReadsIntegersAsNestedTerms) {
    m_sig->int_zero_code = SigInsertId(m_sig, "z", 0, false);
    m_sig->int_succ_code = SigInsertId(m_sig, "s", 1, false);
    EXPECT_EQ(Print(Unshared("f(2)")), "f(s(s(z)))");
    EXPECT_EQ(Print(Unshared("0")), "z");
    TermCell* shared = Shared("3");
    // The three s and the z count 2 each, which gives weight 8, and the four nested cells give
    // depth 4.
    EXPECT_EQ(shared->weight, 8);
    EXPECT_EQ(TermDepth(shared), 4);
}

TEST(TermParseErrors, FatalPathsEndWithStatusTwoAndTheirMessage) {
    // StringPos takes the text, a line and a column counted from 1. In "42(a)" the bracket stands
    // at column 3, the second f of the arity case at column 10, and the end of "f(a" is reported
    // at column 4, one past its last character.
    struct Case {
        const char* name;
        const char* text;
        std::string err;
    } cases[] = {
        {"number with arguments",
         "42(a)",
         "ondrik: " + StringPos("42(a)", 1, 3) +
             "(just read '('): Number cannot have argument list (consider --free-numbers)\n"},
        {"object with arguments",
         "\"o\"(a)",
         "ondrik: " + StringPos("\"o\"(a)", 1, 4) +
             "(just read '('): Object cannot have argument list (consider --free-objects)\n"},
        // The unshared reader keeps its own form of the arity clash: a blank after the position
        // and no comma.
        {"arity clash",
         "g(f(a,b),f(c))",
         "Problem: f 1 != 2\nondrik: " + StringPos("g(f(a,b),f(c))", 1, 10) +
             " f used with arity 1 but registered with arity 2\n"},
        {"missing bracket",
         "f(a",
         "ondrik: " + StringPos("f(a", 1, 4) +
             "(just read ''): Closing bracket (')') expected, but No token (probably EOF) "
             "read \n"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = RunChild([&c] {
            // Each case gets its own signature, so an arity registered by one case cannot cause a
            // clash in another.
            Signature* sig = SigAlloc();
            VarBank* vars = VarBankAlloc();
            Scanner* in = CreateScanner(StreamTypeUserString, c.text, true, nullptr);
            TermParse(in, sig, vars);
        });
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(TermFixture, NumbersTakeArgumentsOnceTheirKindIsNotDistinct) {
    // With the integer bit cleared from the mask, "42(a)" is read as a symbol named 42 with one
    // argument. The same text is a fatal error under a fresh signature.
    m_sig->distinct_mask &= ~SymInteger;
    TermCell* t = Unshared("42(a)");
    EXPECT_STREQ(SigFindName(m_sig, t->f_code), "42");
    EXPECT_EQ(t->arity, 1);
}

TEST_F(TermFixture, CopiesFollowBindingsAndMapVariables) {
    TermCell* t = Unshared("f(X, g(Y))");
    TermCellSetProp(t, TermPredicatePos | TermScratch);
    TermCell* x = t->args[0];
    x->binding = Unshared("h(Y)");
    VarBank* other = VarBankAlloc();
    // Following all bindings replaces X by h(Y), so the copy holds only Y, and that variable is
    // taken from the other bank under the same code, -2.
    TermCell* copy = TermCopy(t, other, -1);
    EXPECT_EQ(Print(copy), "f(h(X2),g(X2))");
    EXPECT_EQ(copy->properties, TermPredicatePos);  // only that bit is kept
    EXPECT_EQ(copy->args[0]->args[0], VarBankFCodeFind(other, -2));
    EXPECT_NE(copy->args[1], t->args[1]);
    // With count 0 the binding of X is not followed, and the copy refers to the original variable
    // cells instead of mapping them to a bank.
    TermCell* kept = TermCopyKeepVars(t, 0);
    m_unshared.push_back(kept);
    EXPECT_EQ(kept->args[0], x);  // the very variable cell
    EXPECT_EQ(kept->args[1]->args[0], t->args[1]->args[0]);
    TermCell* equiv = TermEquivCellAlloc(t, other);
    EXPECT_EQ(equiv->args[1], t->args[1]);  // same argument references
    // Only the top cell is new here. Its arguments still belong to t, so the top must be freed
    // alone.
    TermTopFree(equiv);
    x->binding = nullptr;
    TermFree(copy);  // before its variables go
    VarBankFree(other);
}

// Terms a and b share the cell of X but have separate cells for g(a), so their equality has to
// come from comparing structure. The HardVars variants also demand that variables be the same
// cell.
TEST_F(TermFixture, StructuralEqualityVariants) {
    TermCell* a = Unshared("f(X, g(a))");
    TermCell* b = Unshared("f(X, g(a))");
    TermCell* c = Unshared("f(Y, g(a))");
    EXPECT_EQ(TermStructEqual(a, b), 1);
    EXPECT_EQ(TermStructEqual(a, c), 0);
    EXPECT_EQ(TermLexCompare(a, b), 0);
    // Variables of another bank with the same code: equal by code, not as hard variables.
    VarBank* other = VarBankAlloc();
    TermCell* d = TermCopy(a, other, 0);
    EXPECT_EQ(TermStructEqualNoDeref(a, d), 1);
    EXPECT_EQ(TermStructEqualNoDerefHardVars(a, d), 0);
    EXPECT_EQ(TermStructEqualNoDerefHardVars(a, b), 1);
    // Bindings: Y bound to X makes c equal a when followed.
    TermCell* y = c->args[0];
    y->binding = a->args[0];
    EXPECT_EQ(TermStructEqual(a, c), 1);
    EXPECT_EQ(TermStructEqualNoDeref(a, c), 0);
    // The two numbers are the binding counts for the first and the second term. One step on the
    // second side takes Y to X and makes the terms equal; with no steps they differ.
    EXPECT_EQ(TermStructEqualDeref(a, c, 0, 1), 1);
    EXPECT_EQ(TermStructEqualDeref(a, c, 0, 0), 0);
    // The same variable reached with different remaining counts is no hard match.
    EXPECT_EQ(TermStructEqualDerefHardVars(a, a, 0, 0), 1);
    EXPECT_EQ(TermStructEqualDerefHardVars(a, a, 0, 1), 0);  // X with counts 0 and 1
    // X is unbound, so the differing counts change nothing when variables are compared by code.
    EXPECT_EQ(TermStructEqualDeref(a, a, 0, 1), 1);
    EXPECT_EQ(TermStructEqualDeref(c, a, 1, 0), 1);
    EXPECT_EQ(TermStructEqualDeref(c, c, 0, 1), 0);  // Y against X
    y->binding = nullptr;
    TermFree(d);
    VarBankFree(other);
}

TEST_F(TermFixture, WeightCompareAndLexCompare) {
    TermCell* fa = Unshared("f(a)");
    TermCell* gb = Unshared("g(b)");
    EXPECT_EQ(TermStructWeightCompare(fa, gb), 0);  // codes are not compared
    EXPECT_LT(TermLexCompare(fa, gb), 0);           // f was registered first
    EXPECT_GT(TermLexCompare(gb, fa), 0);
    EXPECT_LT(TermStructWeightCompare(fa, Unshared("f(g(a))")), 0);
    // Counting 2 for a symbol and 1 for a variable, both sides weigh 5, so the arities 2 and 3
    // decide.
    EXPECT_LT(TermStructWeightCompare(Unshared("h(a,X)"), Unshared("k(Y,Z,W)")), 0);  // arity
    // Here the weights 6 and 8 already decide.
    EXPECT_LT(TermStructWeightCompare(Unshared("h(a,a)"), Unshared("k(b,b,b)")), 0);
    // Weight 5 and arity 2 are equal on both sides, so the arguments are compared from the left: X
    // weighs 1 and a weighs 2.
    EXPECT_LT(TermStructWeightCompare(Unshared("p(X,b)"), Unshared("p(a,Y)")), 0);
    TermCell* t = Unshared("$true");
    EXPECT_EQ(t->f_code, 1);
    EXPECT_EQ(TermStructWeightCompare(t, Unshared("$true")), 0);
    EXPECT_LT(TermStructWeightCompare(t, fa), 0);
    EXPECT_GT(TermStructWeightCompare(fa, t), 0);
    // Both terms have the same shape, and a was registered before b, so the innermost codes
    // decide.
    EXPECT_LT(TermLexCompare(Unshared("f(g(a))"), Unshared("f(g(b))")), 0);
}

TEST_F(TermFixture, MeasuresOfTerms) {
    TermCell* t = Unshared("f(X, g(a), X)");
    // f, g and a count 2 each and the two occurrences of X count 1 each: 6 + 2 = 8.
    EXPECT_EQ(TermWeight(t, 1, 2), 8);
    // The three symbols count 2 each, one occurrence of X counts 5 and the other 3, which gives
    // 14.
    EXPECT_EQ(TermNonLinearWeight(t, 5, 3, 2), 2 * 3 + 5 + 3);
    long fweights[32] = {};
    // Inner symbols are registered first: a < g < f, so f is above the limit.
    ASSERT_LT(Code("a"), Code("g"));
    ASSERT_LT(Code("g"), Code("f"));
    fweights[Code("a")] = 3;
    fweights[Code("g")] = 10;
    // Two X at 1, then 3 for a and 10 for g from the table, and the default 7 for f, whose code is
    // not below the limit: 22 in all.
    EXPECT_EQ(TermFsumWeight(t, 1, Code("f"), fweights, 7), 2 + 3 + 10 + 7);
    TermCellSetProp(t, TermPredicatePos);
    // The property set above makes f count as a predicate at 1000. The two X add 1 each, g adds 10
    // as a function with arguments, and the constant a adds 100.
    EXPECT_EQ(TermSymTypeWeight(t, 1, 10, 100, 1000), 1000 + 1 + 1 + 10 + 100);
    EXPECT_EQ(TermDepth(Unshared("a")), 1);
    EXPECT_EQ(TermDepth(Unshared("m(a)")), 2);
    EXPECT_EQ(TermDepth(Unshared("n(g(a),b)")), 3);
    EXPECT_EQ(TermDepth(Unshared("X")), 1);
}

TEST_F(TermFixture, TestsAndScans) {
    // The term must be a symbol over distinct variables with at least two arguments. The next
    // three fail on a repeated variable, a constant argument and too few arguments.
    EXPECT_EQ(TermIsDefTerm(Unshared("f(X,Y)"), 2), 1);
    EXPECT_EQ(TermIsDefTerm(Unshared("f(X,X)"), 2), 0);
    EXPECT_EQ(TermIsDefTerm(Unshared("f(X,a)"), 2), 0);
    EXPECT_EQ(TermIsDefTerm(Unshared("g(X)"), 2), 0);
    TermCell* t = Unshared("f(X1, g(X3))");
    // The variables are put in by code, since the codes given on reading follow the order in which
    // names are met and not the digits in them.
    t->args[0] = VarBankFCodeAssertAlloc(m_vars, -1);
    t->args[1]->args[0] = VarBankFCodeAssertAlloc(m_vars, -3);
    // The variable numbered highest has the lowest code, so -3 wins over -1; 0 stands for a term
    // without variables.
    EXPECT_EQ(TermFindMaxVarCode(t), -3);
    EXPECT_EQ(TermFindMaxVarCode(Unshared("k(a)")), 0);
    EXPECT_EQ(TermHasFCode(t, Code("g")), 1);
    EXPECT_EQ(TermHasFCode(t, Code("a")), 0);
    EXPECT_EQ(TermHasVariables(Unshared("k(a)"), 0), 0);
    TermCell* x = t->args[0];
    TermCell* x3 = t->args[1]->args[0];
    x->binding = Unshared("b");
    x3->binding = x->binding;
    EXPECT_EQ(TermHasVariables(t, 0), 1);
    EXPECT_EQ(TermHasVariables(t, 1), 0);  // both are bound
    x->binding = nullptr;
    x3->binding = nullptr;

    long counts[32] = {};
    long depths[32] = {};
    TermCell* u = Unshared("h(k(c), c, Z)");
    TermAddSymbolDistributionLimited(u, counts, 32);
    EXPECT_EQ(counts[Code("c")], 2);
    EXPECT_EQ(counts[Code("h")], 1);
    long fcounts[32] = {};
    // Inner symbols are registered first: c < k < h, so only h falls on entry 0.
    TermAddSymbolFeaturesLimited(u, 1, fcounts, depths, Code("h"));
    EXPECT_EQ(fcounts[0], 1);
    EXPECT_EQ(depths[0], 1);
    EXPECT_EQ(fcounts[Code("c")], 2);
    EXPECT_EQ(depths[Code("c")], 3);
    EXPECT_EQ(depths[Code("k")], 2);
    long ranks[32] = {};
    long counter = 1;
    // The second c already has a rank and takes no new number, and Z gets none, so the counter
    // ends at 4, the next free rank.
    TermComputeFunctionRanks(u, ranks, &counter);  // post-order: c, k, h
    EXPECT_EQ(ranks[Code("c")], 1);
    EXPECT_EQ(ranks[Code("k")], 2);
    EXPECT_EQ(ranks[Code("h")], 3);
    EXPECT_EQ(counter, 4);

    TermCell* v = Unshared("q(X, Y, X)");
    TermCellSetProp(v->args[0], 0x20000);
    PTreeCell* set = nullptr;
    // The result counts newly stored variables. X occurs twice but is one cell and is stored once,
    // and Y lacks the property.
    EXPECT_EQ(TermCollectPropVariables(v, set, 0x20000), 1);
    EXPECT_EQ(TermCollectPropVariables(v, set, 0x20000), 0);  // already stored
    EXPECT_EQ(PTreeNodes(set), 1);
    PTreeFree(set);
    TermCellDelProp(v->args[0], 0x20000);
}

// Passed as the equality test, this makes the subterm search accept only the very same cell, so a
// separately read g(a) is not found although its structure is equal.
bool sameCell(TermCell* a, TermCell* b) {
    return a == b;
}

TEST_F(TermFixture, SubtermTests) {
    TermCell* t = Unshared("f(X, g(a))");
    TermCell* ga = t->args[1];
    EXPECT_EQ(TermIsSubterm(t, ga, 0, sameCell), 1);
    EXPECT_EQ(TermIsSubterm(t, Unshared("g(a)"), 0, sameCell), 0);
    TermCell* hb = Unshared("h(b)");
    t->args[0]->binding = hb;
    EXPECT_EQ(TermIsSubterm(t, hb, 0, sameCell), 0);
    EXPECT_EQ(TermIsSubterm(t, hb, 1, sameCell), 1);
    // This search compares structure, so a freshly read h(b) matches the bound one. The counts are
    // for t and for the sought term.
    EXPECT_EQ(TermIsSubtermDeref(t, Unshared("h(b)"), 1, 0), 1);
    EXPECT_EQ(TermIsSubtermDeref(t, Unshared("h(b)"), 0, 0), 0);
    t->args[0]->binding = nullptr;
}

TEST_F(TermFixture, ConsistencyCheckFindsBindingCycles) {
    TermCell* t = Unshared("f(X, a)");
    // The check writes its progress to standard output, so it runs in a child whose output can be
    // captured. The final 1 is printed by the test itself.
    ChildResult ok = RunChild([&] { std::printf("%d", TermCheckConsistency(t, -1) == nullptr); });
    EXPECT_EQ(ok.out, "TermCheckConsistency...\n......TermCheckConsistency\n1");  // 3 cells
    TermCell* x = t->args[0];
    TermCell* gx = Unshared("g(X)");
    x->binding = gx;  // X = g(X): a cycle through a binding
    // The cell returned for a cycle is g(X), the term reached again through the binding of X.
    ChildResult cyc = RunChild([&] { std::printf("%d", TermCheckConsistency(t, -1) == gx); });
    EXPECT_EQ(cyc.out.substr(cyc.out.size() - 1), "1");
    // A pure cycle of bindings ends too.
    TermCell* y = Unshared("Y");
    x->binding = y;
    y->binding = x;
    ChildResult loop = RunChild([&] { std::printf("%d", TermCheckConsistency(t, -1) != nullptr); });
    EXPECT_EQ(loop.status, 0);
    EXPECT_EQ(loop.out.substr(loop.out.size() - 1), "1");
    x->binding = nullptr;
    y->binding = nullptr;
}

TEST(TermTopOrder, CodesThenArgumentIdentitiesThenMaskedProperties) {
    TermCell* a = TermConstCellAlloc(5);
    TermCell* b = TermConstCellAlloc(5);
    TermCell* f1 = TermTopAlloc(7, 1);
    TermCell* f2 = TermTopAlloc(7, 1);
    f1->args[0] = a;
    f2->args[0] = b;
    // Both constants have the same code and differ only in their address, which the allocator
    // chooses, so the expected sign is computed at run time.
    int expected = a < b ? -1 : 1;
    EXPECT_EQ(TermTopCompare(f1, f2, 0), expected);
    EXPECT_EQ(TermTopCompare(f2, f1, 0), -expected);
    f2->args[0] = a;
    EXPECT_EQ(TermTopCompare(f1, f2, 0), 0);
    f2->properties = TermRestricted | TermScratch;
    EXPECT_EQ(TermTopCompare(f1, f2, 0), 0);
    // The mask selects the one bit that counts: f2 has it and f1 does not, so f1 comes first, and
    // the scratch bit plays no part.
    EXPECT_LT(TermTopCompare(f1, f2, TermRestricted), 0);
    EXPECT_LT(TermTopCompare(a, f1, 0), 0);  // code 5 before code 7
    for (TermCell* t : {a, b, f1, f2}) {
        // Each cell is freed alone, because a is an argument of both f1 and f2 and a freeing that
        // went into arguments would reach it twice.
        TermTopFree(t);
    }
}

TEST_F(TermFixture, DeepUnsharedTermsAreReadPrintedCopiedAndFreedIteratively) {
    // A million nested levels would exhaust an ordinary call stack if a function used one call per
    // level.
    const long depth = 1000000;
    std::string text;
    text.reserve(3 * depth);
    for (long i = 0; i < depth; ++i) {
        text += "f(";
    }
    text += "X";
    text.append(depth, ')');
    TermCell* t = Unshared(text.c_str());
    EXPECT_EQ(TermDepth(t), depth + 1);
    EXPECT_EQ(TermWeight(t, 1, 2), 2 * depth + 1);
    std::string printed = Print(t);
    // Each level prints as "f(" and ")", three characters, and the variable adds the two of "X1".
    // The innermost "f(" therefore starts at 2 * depth - 2.
    EXPECT_EQ(printed.size(), 3 * depth + 2);
    EXPECT_TRUE(printed.substr(depth * 2 - 2, 6) == "f(X1))");
    // Copying into the same bank gives new function cells but the same variable cell, which the
    // property checks below rely on.
    TermCell* copy = TermCopy(t, m_vars, -1);
    m_unshared.push_back(copy);
    EXPECT_EQ(TermStructEqual(t, copy), 1);
    EXPECT_EQ(TermStructWeightCompare(t, copy), 0);
    EXPECT_NE(copy->args[0], t->args[0]);  // new cells down to the shared variable
    TermSetProp(t, 0, TermScratch);
    EXPECT_FALSE(TermCellQueryProp(copy->args[0], TermScratch));
    EXPECT_TRUE(TermSearchProp(copy, 0, TermScratch));  // reaches X, which both hold
}

}  // namespace
}  // namespace term_test

namespace term_test {
namespace {

// With list support the signature holds $nil (3) and $cons (4) and both readers build chains.
TEST(TermLists, ListSyntaxReadsAsConsChainsAndPrintsBack) {
    // The switch is global and must be on before the signature is allocated. It is turned off
    // again at the end so that later tests get signatures without the list symbols.
    SigSupportLists = 1;
    Signature* sig = SigAlloc();
    VarBank* vars = VarBankAlloc();
    TermBank* bank = TBAlloc(0, sig);
    tests::support::CapturedFile out;

    // The depth is that of the chain: [a] is $cons(a,$nil), depth 2, and [[b]] has depth 3, so f
    // above it gives 4.
    struct Case {
        const char* text;
        const char* printed;
        long depth;
    } cases[] = {
        {"[]", "[]", 1},
        {"[a]", "[a]", 2},
        {"f([a,X],[[b]])", "f([a,X1],[[b]])", 4},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scanner* in = CreateScanner(StreamTypeUserString, c.text, true, nullptr);
        TermCell* t = TermParse(in, sig, vars);
        DestroyScanner(in);
        TermPrint(out.file(), t, sig, 0);
        EXPECT_EQ(out.take(), c.printed);
        // With list printing off, the printer shows the chain's own symbols. The switch is global
        // too and is restored right after the call.
        TermPrintLists = 0;
        TermPrint(out.file(), t, sig, 0);
        TermPrintLists = 1;
        std::string raw = out.take();
        EXPECT_NE(raw.find("$nil"), std::string::npos);  // the chain itself
        in = CreateScanner(StreamTypeUserString, c.text, true, nullptr);
        TermCell* s = TBTermParse(in, bank);
        DestroyScanner(in);
        // Inserting the unshared term must give the cell already in the bank. This needs equal
        // variable codes on both sides, and X, the only variable, is -1 in each.
        EXPECT_EQ(TBInsert(bank, t, 0), s);  // both readers build the same chain
        EXPECT_EQ(TermDepth(s), c.depth);
        TermFree(t);
    }
    TBFree(bank);
    VarBankFree(vars);
    SigFree(sig);
    SigSupportLists = 0;
}

TEST_F(TermFixture, ArgumentListsAndOperatorsOnTheirOwn) {
    // One scanner serves the whole test: the argument list is read first, then each operator call
    // takes the next name.
    Scanner* in = CreateScanner(StreamTypeUserString, "(a, g(X)) Y foo \"s\" 7 $i", true, nullptr);
    TermCell** args = nullptr;
    EXPECT_EQ(TermParseArgList(in, &args, m_sig, m_vars), 2);
    EXPECT_EQ(Print(args[1]), "g(X1)");
    // The argument terms are freed before the array that holds them, and the array is given back
    // with its length.
    TermFree(args[0]);
    TermFree(args[1]);
    TermArgArrayFree(args, 2);
    DStr* text = DStrAlloc();
    const TermNameKind kinds[] = {SKVariable, SKPlain, SKObject, SKInteger, SKInterpreted};
    for (TermNameKind kind : kinds) {
        EXPECT_EQ(TermParseOperator(in, text), kind);
    }
    // Each call appends to the string instead of replacing it, so the five names end up joined in
    // reading order.
    EXPECT_STREQ(DStrView(text), "Yfoo\"s\"7$i");
    DStrFree(text);
    DestroyScanner(in);
}

}  // namespace
}  // namespace term_test
