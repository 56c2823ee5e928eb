// AC normal forms and variable hashes.
#include "termtool/lib/ac_term.h"

#include <gtest/gtest.h>

#include "termtool/lib/pdarray.h"
#include "termtool/lib/var_hash.h"
#include "tests/unit/termtool_lib/term_test_util.h"

namespace term_test {
namespace {

// The helpers take term text, build the normal form and free it again, so a test that goes through
// them has no ACTerm to release.
class ACTermTest : public TermFixture {
protected:
    void SetUp() override {
        TermFixture::SetUp();
        // a < b < c in code order, before anything else is read.
        Shared("a");
        Shared("b");
        Shared("c");
    }

    // Taking the text also empties m_out, so two calls in one test each return just their own
    // form.
    std::string Normal(const char* text) {
        ACTerm* n = ACTermNormalize(m_sig, Shared(text));
        ACTermPrint(m_out.file(), n, m_sig);
        ACTermFree(n);
        return m_out.take();
    }

    // Returns 0 for equal normal forms, -1 when x sorts before y and 1 when it sorts after.
    int CompareNormal(const char* x, const char* y) {
        ACTerm* nx = ACTermNormalize(m_sig, Shared(x));
        ACTerm* ny = ACTermNormalize(m_sig, Shared(y));
        int c = ACTermCompare(nx, ny);
        ACTermFree(nx);
        ACTermFree(ny);
        return c;
    }
};

// With no property set, argument order counts: f(a,b) and f(b,a) differ. Variables print by
// number, so X and Y come out as X1 and X2.
TEST_F(ACTermTest, WithoutPropertiesTheNormalFormIsStructural) {
    EXPECT_EQ(TermACEqual(m_sig, Shared("f(a,b)"), Shared("f(b,a)")), 0);
    EXPECT_EQ(TermACEqual(m_sig, Shared("f(X,g(a))"), Shared("f(X,g(a))")), 1);
    EXPECT_EQ(Normal("f(b,a)"), "f(b,a)");
    EXPECT_EQ(Normal("f(X,Y)"), "f(X1,X2)");
}

TEST_F(ACTermTest, CommutativeAndACSymbolsAreSorted) {
    // Reading a term with each symbol enters it in the signature, so that Code can find it for the
    // property calls below.
    Shared("g(a,a)");
    Shared("plus(a,a)");
    SigSetFuncProp(m_sig, Code("g"), SymCommutative);
    SigSetFuncProp(m_sig, Code("plus"), SymCommutative | SymAssociative);

    EXPECT_EQ(CompareNormal("g(b,a)", "g(a,b)"), 0);
    EXPECT_EQ(Normal("g(b,a)"), "g(a,b)");
    // Commutative only: nested g is not flattened.
    EXPECT_EQ(Normal("g(g(c,b),a)"), "g(a,g(b,c))");

    EXPECT_EQ(TermACEqual(m_sig, Shared("plus(a,plus(b,c))"), Shared("plus(plus(c,a),b)")), 1);
    // Both inner sums are flattened into b, a, a, c and then sorted. The repeated a is kept, since
    // AC does not merge equal arguments.
    EXPECT_EQ(Normal("plus(plus(b,a),plus(a,c))"), "plus(a,a,b,c)");
    // An argument of another symbol is normalised in place, not flattened.
    EXPECT_EQ(Normal("plus(g(plus(c,b),a),a)"), "plus(a,g(a,plus(b,c)))");

    // The flattened forms agree on a and b, so the shorter argument list decides; swapping the
    // sides flips the sign.
    EXPECT_EQ(CompareNormal("plus(a,b)", "plus(a,plus(b,c))"), -1);
    EXPECT_EQ(CompareNormal("plus(a,plus(b,c))", "plus(a,b)"), 1);
    EXPECT_EQ(TermACEqual(m_sig, Shared("plus(a,b)"), Shared("plus(a,c)")), 0);
}

TEST_F(ACTermTest, DeepTermsNormaliseWithoutRecursion) {
    TermCell* t = Shared("a");
    TermCell* u = Shared("b");
    Shared("h(a)");
    long h = Code("h");
    for (int i = 0; i < 200000; ++i) {
        // The new cell is built over the old t and then replaces it, so each round adds one level
        // of h. At 200000 levels, a walk that recursed per level could exhaust the stack.
        t = TBTermTopInsertArgs(m_bank, h, 1, &t, 0);
        u = TBTermTopInsertArgs(m_bank, h, 1, &u, 0);
    }
    EXPECT_EQ(TermACEqual(m_sig, t, t), 1);
    ACTerm* nt = ACTermNormalize(m_sig, t);
    ACTerm* nu = ACTermNormalize(m_sig, u);
    EXPECT_EQ(ACTermCompare(nt, nu), -1);  // decided at the bottom: a < b
    ACTermFree(nt);
    ACTermFree(nu);
}

TEST_F(ACTermTest, VarHashCountsOccurrences) {
    TermCell* t = Shared("f(X,g(X,Y))");
    TermCell* x = t->args[0];
    TermCell* y = t->args[1]->args[1];
    VarHash* hash = VarHashAlloc();
    VarHashAddVarDistrib(hash, t, 0, 1);
    EXPECT_EQ(VarHashListFind(hash->buckets[VarHashFunction(x)], x)->value, 2);
    EXPECT_EQ(VarHashListFind(hash->buckets[VarHashFunction(y)], y)->value, 1);
    // The call returns the new total: 1 occurrence plus -3 gives -2, so totals may go below zero.
    EXPECT_EQ(VarHashAddValue(hash, y, -3), -2);

    TermCell* v17 = VarBankFCodeAssertAlloc(m_bank->vars, -17);
    EXPECT_EQ(VarHashFunction(x), 1);
    EXPECT_EQ(VarHashFunction(v17), 1);
    VarHashAddValue(hash, v17, 5);
    // A new entry goes to the front of its bucket; X is still found behind it.
    EXPECT_EQ(hash->buckets[1]->var, v17);
    EXPECT_EQ(VarHashListFind(hash->buckets[1], x)->value, 2);
    VarHashFree(hash);

    // Bindings are followed as asked: X bound to g(Y,Y).
    x->binding = Shared("g(Y,Y)");
    PDArray* counts = PDIntArrayAlloc(4, 0);
    // With X replaced, the term reads f(g(Y,Y),g(g(Y,Y),Y)): Y is counted 2 + 2 + 1 = 5 times and
    // X not at all.
    PDArrayAddVarDistrib(counts, t, -1, 1);
    EXPECT_EQ(PDArrayElementInt(counts, 1), 0);
    EXPECT_EQ(PDArrayElementInt(counts, 2), 5);
    PDArrayFree(counts);
    // The variable cell belongs to the shared bank, so the binding is undone before the test ends.
    x->binding = nullptr;
}

}  // namespace
}  // namespace term_test
