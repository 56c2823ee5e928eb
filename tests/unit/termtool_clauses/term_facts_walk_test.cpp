// The fact writer prints the text of a shown element once and cuts the texts of the elements
// inside it out of that text: shapes where a subterm's text is needed more than once, or where
// the listing and the printing part ways.
#include <string>

#include "clause_test_util.h"
#include "termtool/clauses/term_facts.h"
#include "termtool/clauses/tformula.h"

namespace clause_test {
namespace {

class TermFactsWalkTest : public ProofStateTest {
protected:
    std::string Fact(TFormula* f, int printed_before = 0) {
        return CaptureText([&](FILE* out) { TBPrintTermCompact1(out, bank, f, printed_before); });
    }
};

TEST_F(TermFactsWalkTest, SharedSubtermsKeepTheirTextInEveryElement) {
    struct Case {
        const char* name;
        const char* formula;
        const char* expected;
    };

    const Case cases[] = {
        // The same atom twice under a connective: listed once; f(a,b) also inside q and g.
        {"repeated atom and argument",
         "(p(f(a,b)) & p(f(a,b)) & q(f(a,b), g(f(a,b))))",
         "\"p\", \"p(f(a,b))\", \"f\", \"f(a,b)\", \"a\", \"a\", \"b\", \"b\", \"q\", "
         "\"q(f(a,b),g(f(a,b)))\", \"g\", \"g(f(a,b))\""},
        // Both sides of the equations are shared between the two literals.
        {"equations over shared sides",
         "(f(a,b) = g(f(a,b)) & g(f(a,b)) != f(a,b))",
         "\"$eqn\", \"$eqn(f(a,b),g(f(a,b)))\", \"f\", \"f(a,b)\", \"a\", \"a\", \"b\", \"b\", "
         "\"g\", \"g(f(a,b))\", \"$neqn\", \"$neqn(g(f(a,b)),f(a,b))\""},
        // Abbreviations make one cell stand at several places of one atom.
        {"abbreviated subterms",
         "r(*1:h(c,c), *1, k(*1, *2:h(*1,*1)), *2)",
         "\"r\", \"r(h(c,c),h(c,c),k(h(c,c),h(h(c,c),h(c,c))),h(h(c,c),h(c,c)))\", \"h\", "
         "\"h(c,c)\", \"c\", \"c\", \"k\", \"k(h(c,c),h(h(c,c),h(c,c)))\", \"h\", "
         "\"h(h(c,c),h(c,c))\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormula* f = Formula(c.formula);
        EXPECT_EQ(Fact(f), c.expected);
        TBRecUnMarkTerm(f);
    }
}

TEST_F(TermFactsWalkTest, CellsMarkedByAnEarlierCallAreNotListedButStillPrinted) {
    TFormula* a = Formula("p(f(a))");
    TFormula* b = Formula("q(f(a), b)");
    EXPECT_EQ(Fact(a), "\"p\", \"p(f(a))\", \"f\", \"f(a)\", \"a\", \"a\"");
    // Without unmarking in between, f(a) and a are not listed again, but q's text holds them.
    EXPECT_EQ(Fact(b, 1), ", \"q\", \"q(f(a),b)\", \"b\", \"b\"");
    TBRecUnMarkTerm(a);
    TBRecUnMarkTerm(b);
}

}  // namespace
}  // namespace clause_test
