// The fact writer prints the text of a shown element once and cuts the texts of the elements
// inside it out of that text: shapes where a subterm's text is needed more than once, or where
// the listing and the printing part ways; its output buffer; and the unmarking that clears the
// marks the writer recorded instead of walking the graph.
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clause_test_util.h"
#include "termtool/clauses/formula_set.h"
#include "termtool/clauses/set_parsing.h"
#include "termtool/clauses/term_facts.h"
#include "termtool/clauses/tformula.h"
#include "termtool/lib/output.h"
#include "termtool/lib/terms.h"

namespace clause_test {
namespace {

class TermFactsWalkTest : public ProofStateTest {
protected:
    std::string Fact(TFormula* f, int printed_before = 0) {
        return CaptureText([&](FILE* out) { TBPrintTermCompact1(out, bank, f, printed_before); });
    }

    /// The elements as the plain walk gives them: every listed cell printed on its own with
    /// TermPrint, a set in place of the marks.
    std::string PlainElements(TermCell* root, int printed_before) {
        std::set<TermCell*> listed;
        std::vector<TermCell*> work{root};
        std::string out;
        bool printed = printed_before != 0;
        bool first = true;
        while (!work.empty()) {
            TermCell* t = work.back();
            work.pop_back();
            if (!first && (TermIsVar(t) || listed.count(t) > 0)) {
                continue;
            }
            first = false;
            listed.insert(t);
            bool skipped = t->f_code == 1 || t->f_code == sig->qex_code ||
                           t->f_code == sig->qall_code ||
                           SigQueryProp(sig, t->f_code, SymFOFOperator) ||
                           (t->arity == 2 && t->args[1]->f_code == 1);
            if (!skipped) {
                std::string text;
                TermPrintToString(text, t, sig, -1);
                out += Str(
                    printed ? ", " : "", "\"", SigFindName(sig, t->f_code), "\", \"", text, "\"");
                printed = true;
            }
            for (long i = t->arity - 1; i >= 0; i--) {
                work.push_back(t->args[i]);
            }
        }
        return out;
    }

    /// The fact of `f` gathered whole in a buffer without a sink; the marks are cleared.
    std::string WholeFact(TFormula* f) {
        OutBuffer whole;
        TBPrintTermCompact1(whole, bank, f, 0);
        TBRecUnMarkTerm(f);
        return std::string(whole.data(), whole.size());
    }

    /// The fact of `f` written through a buffer whose sink is the output, which may spill on
    /// the way; `held` gets what the buffer still held when the writer returned. The marks
    /// are cleared and checked.
    std::string SpilledFact(TFormula* f, std::size_t* held = nullptr) {
        OutBuffer spilled;
        std::string written = CaptureText([&](FILE* out) {
            spilled.setSink(out);
            TBPrintTermCompact1(spilled, bank, f, 0);
            if (held != nullptr) {
                *held = spilled.size();
            }
            spilled.writeTo(out);
        });
        TBRecUnMarkTerm(f);
        EXPECT_FALSE(AnyMarked(f));
        return written;
    }

    /// Reads the statements `texts`, one a line, into the state's formula set.
    template <std::size_t N>
    void ReadStatements(const char* const (&texts)[N]) {
        std::string input;
        for (const char* text : texts) {
            input += Str(text, "\n");
        }
        Scanner* in = Scan(input);
        FormulaAndClauseSetParse(in, state->input_clauses, state->input_formulas, bank, nullptr);
        DestroyScanner(in);
    }

    /// A term of the bank read from `text`.
    TermCell* BankTerm(const std::string& text) {
        Scanner* in = Scan(text);
        TermCell* t = TBTermParse(in, bank);
        DestroyScanner(in);
        return t;
    }

    /// The facts of the state's formula set as the public calls write them, one formula at a
    /// time, each one's marks cleared after it.
    std::string FactsOneByOne() {
        std::string facts;
        WFormula* anchor = state->input_formulas->anchor;
        for (WFormula* w = anchor->succ; w != anchor; w = w->succ) {
            facts += Str("terms(", w->info->name, ",[", Fact(w->tformula), "]).\n");
            TBRecUnMarkTerm(w->tformula);
        }
        return facts;
    }

    /// The facts of the state's formula set as the term tool's loop writes them, handed out
    /// whenever `block` bytes are gathered; every mark is checked to be cleared.
    std::string SetFacts(std::size_t block) {
        FactNames names;
        OutBuffer facts;
        std::string written = CaptureText([&](FILE* out) {
            TBPrintFormulaSetFacts(facts, bank, state->input_formulas, names, block, out);
        });
        WFormula* anchor = state->input_formulas->anchor;
        for (WFormula* w = anchor->succ; w != anchor; w = w->succ) {
            EXPECT_FALSE(AnyMarked(w->tformula)) << w->info->name;
        }
        return written;
    }
};

// Random formula texts over few symbols, so that subterms are shared within and across atoms.
class FormulaMaker {
public:
    /// Arguments of atoms nest up to `term_depth` levels (0: constants and variables only).
    explicit FormulaMaker(unsigned seed, int term_depth = 3)
        : m_random(seed), m_term_depth(term_depth) {}

    std::string formula(int depth) {
        switch (depth <= 0 ? 0 : pick(6)) {
            case 0:
                return atom();
            case 1:
                return Str("~ ", formula(depth - 1));
            case 2:
                return Str("(", formula(depth - 1), " & ", formula(depth - 1), ")");
            case 3:
                return Str("(", formula(depth - 1), " | ", formula(depth - 1), ")");
            case 4:
                return Str("(", formula(depth - 1), " => ", formula(depth - 1), ")");
            default:
                return Str("! [", var(), "] : ", formula(depth - 1));
        }
    }

private:
    std::string atom() {
        switch (pick(5)) {
            case 0:
                return Str("p(", term(m_term_depth), ",", term(m_term_depth), ")");
            case 1:
                return Str("q(", term(m_term_depth), ")");
            case 2:
                return Str(term(m_term_depth), " = ", term(m_term_depth));
            case 3:
                return Str(term(m_term_depth - 1), " != ", term(m_term_depth));
            default:
                return "r";
        }
    }

    std::string term(int depth) {
        switch (depth <= 0 ? pick(4) : pick(6)) {
            case 0:
                return "a";
            case 1:
                return "b";
            case 2:
            case 3:
                return var();
            case 4:
                return Str("g(", term(depth - 1), ")");
            default:
                return Str("f(", term(depth - 1), ",", term(depth - 1), ")");
        }
    }

    std::string var() { return pick(2) == 0 ? "X" : "Y"; }

    int pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    std::mt19937 m_random;
    int m_term_depth;
};

TEST_F(TermFactsWalkTest, SameElementsAsPrintingEachOneOnItsOwn) {
    // Random formulas share subterms within an atom, across atoms and across formulas; the
    // elements cut out of one printed text must be exactly the separately printed ones, in the
    // same order, and the unmarking must leave no mark behind.
    FormulaMaker maker(20261231);
    for (int i = 0; i < 400; i++) {
        std::string text = maker.formula(1 + i % 4);
        SCOPED_TRACE(text);
        TFormula* f = Formula(text);
        int printed_before = i % 3 == 0 ? 1 : 0;
        std::string expected = PlainElements(f, printed_before);
        EXPECT_EQ(Fact(f, printed_before), expected);
        TBRecUnMarkTerm(f);
        EXPECT_FALSE(AnyMarked(f));
        // Printed again: nothing of the first fact is left marked.
        EXPECT_EQ(Fact(f, printed_before), expected);
        TBRecUnMarkTerm(f);
    }
}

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

    struct Case {
        const char* formula;
        const char* expected;
    };

    const Case after_a[] = {
        // f(a) met twice in a text, marked by the earlier fact: its text is not one this fact
        // wrote, so it is printed both times.
        {"q(f(a), g(f(a)))", ", \"q\", \"q(f(a),g(f(a)))\", \"g\", \"g(f(a))\""},
        // The loop that writes an atom of constants: a is printed in the text, not listed.
        {"r(a, b)", ", \"r\", \"r(a,b)\", \"b\", \"b\""},
    };
    for (const Case& c : after_a) {
        SCOPED_TRACE(c.formula);
        TFormula* later = Formula(c.formula);
        Fact(a);
        EXPECT_EQ(Fact(later, 1), c.expected);
        TBRecUnMarkTerm(a);
        TBRecUnMarkTerm(later);
        EXPECT_FALSE(AnyMarked(later));
    }
}

TEST_F(TermFactsWalkTest, CellsMetAgainInOneFactKeepTheirText) {
    // A cell shown before in the fact prints the text it was shown with, wherever it is met
    // again: inside the same text, in a later atom, below an element found in a text, or after
    // enough elements that the table of known texts has grown.
    std::string many = "p3(";
    for (int i = 0; i < 300; i++) {
        many += Str("k", i, "(c,f(a,", i, ")),");
    }
    many += "k7(c,f(a,7)),k299(c,f(a,299)))";
    const char* const formulas[] = {
        "p(f(g(a),b), h(f(g(a),b)), f(g(a),b))",
        "(p1(f(g(a),b)) & q(h(f(g(a),b)), g(a)) & r(h(f(g(a),b))))",
        "p(h(k(g(a),g(a))), k(g(a),g(a)), h(k(g(a),g(a))))",
        "(f(g(a),b) = h(f(g(a),b)) | p2(h(f(g(a),b)), k(f(g(a),b),b)))",
        "! [X] : (p2(f(X,g(X)), f(X,g(X))) & q(g(X), h(f(X,g(X)))))",
        many.c_str(),
    };
    for (const char* text : formulas) {
        SCOPED_TRACE(text);
        TFormula* f = Formula(text);
        EXPECT_EQ(Fact(f), PlainElements(f, 0));
        TBRecUnMarkTerm(f);
        EXPECT_FALSE(AnyMarked(f));
    }
}

TEST_F(TermFactsWalkTest, BoundCellMetAgainPrintsItsBinding) {
    // f(X) is met twice with X bound to g(b); its second text must show the binding as well.
    TFormula* f = Formula("p(f(X), h(f(X)), g(b))");
    TermCell* x = f->args[0]->args[0]->args[0];
    ASSERT_TRUE(TermIsVar(x));
    x->binding = BankTerm("g(b)");
    EXPECT_EQ(Fact(f),
              "\"p\", \"p(f(g(b)),h(f(g(b))),g(b))\", \"f\", \"f(g(b))\", \"h\", "
              "\"h(f(g(b)))\", \"g\", \"g(b)\", \"b\", \"b\"");
    TBRecUnMarkTerm(f);
    x->binding = nullptr;
    EXPECT_FALSE(AnyMarked(f));
    EXPECT_FALSE(AnyMarked(BankTerm("g(b)")));
}

}  // namespace
}  // namespace clause_test

namespace clause_test {
namespace {

TEST_F(TermFactsWalkTest, UnmarkingClearsMarksThatTheLastCallDidNotSet) {
    // The unmarking clears the cells the last call recorded only when those are all the marks
    // reachable from its root; each row leaves other marks reachable, which must be cleared too.
    struct Case {
        const char* name;
        std::function<void(TFormula*)> before;  // runs before the fact of "p(f(a), g(b), c)"
    };

    const Case cases[] = {
        // The listing stops at f(a), which it finds marked; a stays unmarked below it.
        {"a subterm marked by hand",
         [](TFormula* f) { TermCellSetProp(f->args[0]->args[0], TPListedMark); }},
        // f(a) and a marked by hand: the listing meets only f(a), but a is reachable through
        // marked cells and must be cleared as well.
        {"a marked chain below a listing place",
         [](TFormula* f) {
             TermCellSetProp(f->args[0]->args[0], TPListedMark);
             TermCellSetProp(f->args[0]->args[0]->args[0], TPListedMark);
         }},
        // The root is listed even though it is marked.
        {"the root marked by hand", [](TFormula* f) { TermCellSetProp(f, TPListedMark); }},
        // A second fact over g(b) marked it first and is not unmarked before.
        {"marks of an earlier fact",
         [this](TFormula*) {
             EXPECT_EQ(Fact(Formula("q(g(b))")),
                       "\"q\", \"q(g(b))\", \"g\", \"g(b)\", \"b\", \"b\"");
         }},
        // The atom marked by hand below its unmarked encoding cell: the listing meets it as
        // that cell's first argument, which it takes without its stack.
        {"the atom marked by hand", [](TFormula* f) { TermCellSetProp(f->args[0], TPListedMark); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormula* f = Formula("p(f(a), g(b), c)");
        c.before(f);
        Fact(f);
        TBRecUnMarkTerm(f);
        EXPECT_FALSE(AnyMarked(f));
        // Whatever is still marked elsewhere is cleared by its own unmarking.
        TBRecUnMarkTerm(Formula("q(g(b))"));
        EXPECT_FALSE(AnyMarked(Formula("q(g(b))")));
    }
}

TEST_F(TermFactsWalkTest, UnmarkingAfterOtherCallsInBetween) {
    TFormula* a = Formula("p(f(a), h(b))");
    TFormula* b = Formula("q(h(b), c)");
    TFormula* d = Formula("r(d)");
    Fact(a);
    // An unmarking of another formula between a fact and its own unmarking.
    TBRecUnMarkTerm(d);
    TBRecUnMarkTerm(a);
    EXPECT_FALSE(AnyMarked(a));
    // Two facts, then the unmarkings in the order of the facts.
    Fact(a);
    Fact(b, 1);
    TBRecUnMarkTerm(a);
    EXPECT_FALSE(AnyMarked(a));
    EXPECT_TRUE(TermCellQueryProp(b, TPListedMark));
    TBRecUnMarkTerm(b);
    EXPECT_FALSE(AnyMarked(b));
    // The same unmarking twice.
    Fact(b);
    TBRecUnMarkTerm(b);
    TBRecUnMarkTerm(b);
    EXPECT_FALSE(AnyMarked(b));
}

TEST_F(TermFactsWalkTest, ManyListedCellsBeforeAMarkedOne) {
    // A long record of marks before the writer meets c again (marked by itself) and then
    // h(d), marked by hand; the unmarking must tell the two apart and still clear h(d).
    std::string atom = "p(";
    for (int i = 0; i < 80; i++) {
        atom += Str("k", i, "(c),");
    }
    atom += "c,h(d))";
    std::string expected = Str("\"p\", \"", atom, "\"");
    for (int i = 0; i < 80; i++) {
        expected += Str(", \"k", i, "\", \"k", i, "(c)\"", i == 0 ? ", \"c\", \"c\"" : "");
    }
    TFormula* f = Formula(atom);
    TermCell* marked = f->args[0]->args[81];
    TermCellSetProp(marked, TPListedMark);
    EXPECT_EQ(Fact(f), expected);
    TBRecUnMarkTerm(f);
    EXPECT_FALSE(AnyMarked(f));
}

TEST_F(TermFactsWalkTest, BoundVariablePrintsItsBindingWithoutListingIt) {
    TFormula* f = Formula("p(X, f(X))");
    TermCell* x = f->args[0]->args[0];
    ASSERT_TRUE(TermIsVar(x));
    x->binding = BankTerm("g(b)");
    EXPECT_EQ(Fact(f), "\"p\", \"p(g(b),f(g(b)))\", \"f\", \"f(g(b))\"");
    TBRecUnMarkTerm(f);
    x->binding = nullptr;
    EXPECT_FALSE(AnyMarked(f));
    EXPECT_FALSE(AnyMarked(BankTerm("g(b)")));
}

TEST_F(TermFactsWalkTest, NamesAndFactsLongerThanTheBufferStart) {
    // A name of 10,000 characters is copied past the buffer's first storage, and the elements
    // inside a long text are cut out of it after the buffer has grown.
    std::string name(10000, 'n');
    std::string inner = Str("f(", name, ")");
    TFormula* f = Formula(Str("p(", inner, ",", inner, ")"));
    EXPECT_EQ(Fact(f),
              Str("\"p\", \"p(",
                  inner,
                  ",",
                  inner,
                  ")\", \"f\", \"",
                  inner,
                  "\", \"",
                  name,
                  "\", \"",
                  name,
                  "\""));
    TBRecUnMarkTerm(f);
    EXPECT_FALSE(AnyMarked(f));
}

TEST_F(TermFactsWalkTest, TextsOfEveryLengthAtTheEndOfATextAreCopiedWhole) {
    // The elements at the end of a shown text, and the cells met again there, are copied out
    // of the output by pieces that must neither drop a byte nor take one from past the text:
    // names and texts of 1 to 40 characters, after heads whose elements start from 6 bytes
    // into the buffer on.
    const char* const shapes[] = {"R(b,N)", "R(b,h(N))", "R(h(N),h(N))", "R(h(N),g(h(N)))"};
    for (const char* root : {"p", "pp", "ppp"}) {
        for (std::size_t length = 1; length <= 40; length++) {
            std::string name = Str("c", std::string(length - 1, 'x'));
            for (const char* shape : shapes) {
                std::string text = shape;
                text.replace(text.find('R'), 1, root);
                text.replace(text.find('N'), 1, name);
                if (std::size_t second = text.find('N'); second != std::string::npos) {
                    text.replace(second, 1, name);
                }
                SCOPED_TRACE(text);
                TFormula* f = Formula(text);
                for (int printed_before : {0, 1}) {
                    EXPECT_EQ(Fact(f, printed_before), PlainElements(f, printed_before));
                    TBRecUnMarkTerm(f);
                }
            }
        }
    }
}

TEST_F(TermFactsWalkTest, NameCopiesKeptAcrossFactsWhileTheSignatureGrows) {
    // One FactNames for several facts, as the term tool uses it: symbols read after the first
    // fact get codes past the copies made so far; names of 1, 16, 17 and 40 characters end
    // inside, at and past a 16-byte piece, and names of 11 and 12 characters are the longest
    // kept in an entry and the shortest kept apart. After clear() every name is copied anew.
    FactNames names;
    OutBuffer buffer;
    auto fact = [&](TFormula* f) {
        TBPrintTermCompact1(buffer, bank, f, 0, &names);
        TBRecUnMarkTerm(f);
        std::string text(buffer.data(), buffer.size());
        CaptureText([&](FILE* out) { buffer.writeTo(out); });
        return text;
    };
    TFormula* first = Formula("p(a)");
    EXPECT_EQ(fact(first), "\"p\", \"p(a)\", \"a\", \"a\"");
    std::string n16(16, 'm');
    std::string n17(17, 'n');
    std::string n40(40, 'o');
    TFormula* second = Formula(Str("q(", n16, "(", n17, ",", n40, "),a)"));
    std::string inner = Str(n16, "(", n17, ",", n40, ")");
    std::string expected = Str("\"q\", \"q(",
                               inner,
                               ",a)\", \"",
                               n16,
                               "\", \"",
                               inner,
                               "\", \"",
                               n17,
                               "\", \"",
                               n17,
                               "\", \"",
                               n40,
                               "\", \"",
                               n40,
                               "\", \"a\", \"a\"");
    EXPECT_EQ(fact(second), expected);
    EXPECT_EQ(fact(first), "\"p\", \"p(a)\", \"a\", \"a\"");
    std::string n11(11, 'k');
    std::string n12(12, 'l');
    TFormula* third = Formula(Str("r(", n11, ",", n12, "(", n11, "))"));
    std::string expected_third = Str("\"r\", \"r(",
                                     n11,
                                     ",",
                                     n12,
                                     "(",
                                     n11,
                                     "))\", \"",
                                     n11,
                                     "\", \"",
                                     n11,
                                     "\", \"",
                                     n12,
                                     "\", \"",
                                     n12,
                                     "(",
                                     n11,
                                     ")\"");
    EXPECT_EQ(fact(third), expected_third);
    names.clear();
    EXPECT_EQ(fact(second), expected);
    EXPECT_EQ(fact(third), expected_third);
}

TEST_F(TermFactsWalkTest, LongFactSpilledToTheSinkKeepsItsBytes) {
    // A term nested 2,000 deep gives a fact of about 6 MB (its elements' texts shrink by one
    // level each), well past the size at which a buffer with a sink is spilled. Written through
    // a sink, the fact must have the same bytes as gathered whole, and the buffer must never
    // hold more than about the spill size plus one element.
    std::string term = "a";
    for (int i = 0; i < 2000; i++) {
        term = Str("f(", term, ")");
    }
    TFormula* f = Formula(Str("p(", term, ")"));
    std::string expected = WholeFact(f);
    ASSERT_GT(expected.size(), 4u << 20);
    std::size_t held = 0;
    std::string written = SpilledFact(f, &held);
    EXPECT_LT(held, (1u << 20) + 2 * term.size() + 64);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);

    // A later atom meets a cell shown before the spill: its text has left the buffer, so it is
    // printed again, not copied from where it was.
    std::string inner = "a";
    for (int i = 0; i < 1000; i++) {
        inner = Str("f(", inner, ")");
    }
    TFormula* g = Formula(Str("(p(", term, ") & q(g(", inner, ")))"));
    expected = WholeFact(g);
    written = SpilledFact(g);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    EXPECT_NE(expected.find(Str(", \"q\", \"q(g(", inner, "))\", \"g\"")), std::string::npos);
}

TEST_F(TermFactsWalkTest, NameCopiesOfEveryLengthKeepEveryByte) {
    // The name copies are made in fixed-size pieces that overlap at the end of a name (8, 4
    // or 16 bytes, single bytes below 4): names of 1 to 40 characters, no two bytes alike at
    // the positions a piece could shift, as constants, as function symbols and as atoms.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::size_t length = 1; length <= 40; length++) {
        std::string name = Str("c", letters.substr(1, length - 1));
        std::string f = Str("f", letters.substr(1, length - 1));
        std::string p = Str("p", letters.substr(1, length - 1));
        SCOPED_TRACE(name);
        TFormula* formula = Formula(Str(p, "(", f, "(", name, "),", name, ")"));
        EXPECT_EQ(Fact(formula), PlainElements(formula, 0));
        TBRecUnMarkTerm(formula);
    }
}

TEST_F(TermFactsWalkTest, AtomsOfConstantsAndVariablesListAsTheGeneralWalk) {
    // Cells whose arguments are all constants or unbound variables are written by a loop of
    // their own: the elements must be those of the plain walk when a constant repeats, when it
    // was listed earlier in the fact, when variables run past X9, and when
    // a cell of the same weight has a nested argument instead.
    const char* const formulas[] = {
        "p(a, b)",
        "p(a, a)",
        "q(a) & p(b, a)",
        "p(a, b) | p(a, b)",
        "p(a, b) & r(p2(a, b), a)",
        "! [X, Y] : (p3(X, a, Y) | p3(Y, X, Y))",
        "! [X1, X2, X3, X4, X5, X6, X7, X8, X9, X10, X11] : "
        "p12(X1, X2, X3, X4, X5, X6, X7, X8, X9, X10, X11, c)",
        "p(f(X), Y) & p(b, f(X))",  // p(f(X),Y) weighs 6, as p(a,b) does
        "r0",
        "a = b",
        "s(X) != t",
    };
    for (const char* text : formulas) {
        SCOPED_TRACE(text);
        TFormula* f = Formula(text);
        for (int printed_before : {0, 1}) {
            EXPECT_EQ(Fact(f, printed_before), PlainElements(f, printed_before));
            TBRecUnMarkTerm(f);
            EXPECT_FALSE(AnyMarked(f));
        }
    }
}

TEST_F(TermFactsWalkTest, SkippedConstantsInAnAtomOfConstantsAreMarkedButNotListed) {
    // A constant whose symbol is an operator is skipped: the loop of atoms of constants must
    // mark it (and the unmarking clear it) without writing an element, between constants
    // that are written, repeated or not.
    TermCell* op = BankTerm("op0");
    SigSetFuncProp(sig, op->f_code, SymFOFOperator);
    const char* const terms[] = {"q1(op0)", "q3(a, op0, b)", "q6(op0, a, op0, X, a, b)"};
    for (const char* text : terms) {
        SCOPED_TRACE(text);
        TermCell* t = BankTerm(text);
        for (int printed_before : {0, 1}) {
            EXPECT_EQ(Fact(t, printed_before), PlainElements(t, printed_before));
            TBRecUnMarkTerm(t);
            EXPECT_FALSE(AnyMarked(t));
        }
    }
    SigDelFuncProp(sig, op->f_code, SymFOFOperator);
}

TEST_F(TermFactsWalkTest, AtomOfManyConstantsSpilledToTheSinkKeepsItsBytes) {
    // One atom of 50,000 distinct constants: its elements, copied after its text, pass the
    // spill size inside the one element, so the buffer is spilled between them.
    std::string args;
    for (int i = 0; i < 50000; i++) {
        args += Str(i == 0 ? "" : ",", "constant_number_", i);
    }
    TFormula* f = Formula(Str("p(", args, ")"));
    std::string expected = WholeFact(f);
    ASSERT_GT(expected.size(), 2u << 20);
    EXPECT_EQ(expected, PlainElements(f, 0));
    std::size_t held = 0;
    std::string written = SpilledFact(f, &held);
    EXPECT_LT(held, (1u << 20) + 64);
    EXPECT_TRUE(written == expected);
}

TEST_F(TermFactsWalkTest, SetFactsAreTheFactsOfEachFormula) {
    // The term tool's loop over a formula set clears each fact's marks through the writer's
    // record: the same bytes as the public calls one formula at a time, in order, no mark left
    // behind, and formulas that share atoms (and $true, which the listing walk passes by) each
    // list them again.
    const char* const texts[] = {
        "fof(a1, axiom, p(f(a), b)).",
        "fof(a2, axiom, (p(f(a), b) & ~ q(b)) | $true).",
        "fof(a3, axiom, ! [X] : (q(X) => p(f(X), f(a)))).",
        "fof(a4, axiom, $true).",
        "fof(a5, axiom, ~ ~ q(b)).",
    };
    ReadStatements(texts);
    std::string expected;
    for (WFormula* w = state->input_formulas->anchor->succ; w != state->input_formulas->anchor;
         w = w->succ) {
        expected += Str("terms(", w->info->name, ",[", Fact(w->tformula), "]).\n");
        TBRecUnMarkTerm(w->tformula);
    }
    FactNames names;
    OutBuffer facts;
    std::string written = CaptureText([&](FILE* out) {
        // A block of 1 byte hands the text out after every fact.
        TBPrintFormulaSetFacts(facts, bank, state->input_formulas, names, 1, out);
    });
    EXPECT_EQ(written, expected);
    EXPECT_NE(expected.find("terms(a4,[])."), std::string::npos);
    for (WFormula* w = state->input_formulas->anchor->succ; w != state->input_formulas->anchor;
         w = w->succ) {
        EXPECT_FALSE(AnyMarked(w->tformula));
    }
}

TEST_F(TermFactsWalkTest, SetFactsOfSingleAtomsAreTheFactsOfEachFormula) {
    // A formula that is one atom of constants and unbound variables is written by the set loop
    // without marks: its bytes must be those of the public calls when a constant repeats (next
    // to itself or further on), when it is an operator (no element), for a constant atom, past
    // X9, and for the shapes that take the general walk instead (negated, nested, too many
    // arguments, equations); the second pass marks constants by hand first, which the public
    // calls leave unlisted in the first fact that reaches them and then clear.
    TermCell* op = BankTerm("op0");
    SigSetFuncProp(sig, op->f_code, SymFOFOperator);
    const char* const texts[] = {
        "fof(s1, axiom, p(a, b)).",
        "fof(s2, axiom, p(a, a)).",
        "fof(s3, axiom, q3(a, b, a)).",
        "fof(s4, axiom, q3(op0, a, op0)).",
        "fof(s5, axiom, r0).",
        "fof(s6, axiom, ! [X1, X2, X3, X4, X5, X6, X7, X8, X9, X10] : "
        "q11(X1, X2, X3, X4, X5, X6, X7, X8, X9, X10, a)).",
        "fof(s7, axiom, ! [X, Y] : q4(X, b, Y, X)).",
        "fof(s8, axiom, q8(a, b, c, d, e, a, b, c)).",
        "fof(s9, axiom, q9(a, b, c, d, e, f1, g1, h1, a)).",
        "fof(s10, axiom, ~ p(a, b)).",
        "fof(s11, axiom, p(f(a), b)).",
        "fof(s12, axiom, a = b).",
        "fof(s13, axiom, p(b, c)).",
    };
    ReadStatements(texts);
    WFormula* anchor = state->input_formulas->anchor;
    TermCell* marked_by_hand[] = {BankTerm("b"), BankTerm("op0")};
    for (bool by_hand : {false, true}) {
        SCOPED_TRACE(by_hand ? "constants marked by hand" : "nothing marked");
        auto mark = [&] {
            for (TermCell* t : marked_by_hand) {
                if (by_hand) {
                    TermCellSetProp(t, TPListedMark);
                }
            }
        };
        mark();
        std::string expected;
        for (WFormula* w = anchor->succ; w != anchor; w = w->succ) {
            expected += Str("terms(", w->info->name, ",[", Fact(w->tformula), "]).\n");
            TBRecUnMarkTerm(w->tformula);
        }
        mark();
        FactNames names;
        OutBuffer facts;
        std::string written = CaptureText([&](FILE* out) {
            TBPrintFormulaSetFacts(facts, bank, state->input_formulas, names, 1, out);
        });
        EXPECT_EQ(written, expected);
        for (WFormula* w = anchor->succ; w != anchor; w = w->succ) {
            EXPECT_FALSE(AnyMarked(w->tformula)) << w->info->name;
        }
    }
    SigDelFuncProp(sig, op->f_code, SymFOFOperator);
}

TEST_F(TermFactsWalkTest, SetFactsOfConnectivesOverFlatAtomsAreTheFactsOfEachFormula) {
    // Connectives over atoms of constants and variables are written by the set loop in one
    // pass without marks, which takes back what it wrote when the fact turns out to be of
    // another shape. The bytes must be those of the public calls: for atoms and constants
    // repeated within and across atoms and under a shared connective, operators among the
    // constants (no element), constant atoms, equations, a quantifier below the root and at
    // the root, long names, exactly as many elements as the pass takes and one more, too many
    // connectives, and nested atoms met after flat ones were written (one of them after the
    // buffer has grown); once with nothing marked, once with constants marked by hand (which
    // the public calls leave unlisted in the first fact that reaches them and then clear),
    // and once with a variable bound.
    TermCell* op = BankTerm("op0");
    SigSetFuncProp(sig, op->f_code, SymFOFOperator);
    std::string atoms_at_limit;  // 8 atoms of 3 new constants each: 32 elements
    std::string atoms_past_limit;
    for (int i = 0; i < 8; i++) {
        atoms_at_limit +=
            Str(i == 0 ? "" : " | ", "t3(k", 3 * i, ", k", 3 * i + 1, ", k", 3 * i + 2, ")");
    }
    atoms_past_limit = Str(atoms_at_limit, " | t3(k0, k1, k99)");
    std::string many_connectives;  // 20 conjunctions over 21 atoms, each in its encoding cell
    for (int i = 0; i < 21; i++) {
        many_connectives += Str(i == 0 ? "" : " & ", "q(k", i, ")");
    }
    std::string long_name = Str("long_", std::string(300000, 'x'));
    std::string longest_name = Str("c", std::string(4095, 'x'));
    const std::string texts[] = {
        "(p(a, b) => ~ p(a, c))",
        "(t3(a, a, b) | t3(b, a, a) | ~ t3(a, b, b))",
        "(q(a) & q(a))",
        "((q(a) & q(b)) | (q(a) & q(b)))",
        "(r0 & ~ r0 & s0)",
        "(q(op0) | p(op0, a) | p(a, op0))",
        "(a = b | ~ q(a) | c != a)",
        "(q(a) | ! [X] : (q(X) & p(X, b)))",
        "! [X] : (q(X) | q(a))",
        "(q(X) | p(X, Y) | t11(X1, X2, X3, X4, X5, X6, X7, X8, X9, X10, X))",
        "(q(a_constant_of_a_long_name) => p(a_constant_of_a_long_name, another_long_name_1))",
        Str("(", atoms_at_limit, ")"),
        Str("(", atoms_past_limit, ")"),
        Str("(", many_connectives, ")"),
        "(q(a) & p(f(a), b))",
        "(q(a) & ~ q(g(b)))",
        Str("(p(", long_name, ", a) & p(", long_name, ", f(a)))"),
        "(q(b) | $true)",
        // Names of the longest length the pass takes and one more (the general walk writes
        // that fact, spilling it if it is long).
        Str("(p(a, ", longest_name, ") | ~ p(", longest_name, "y, b))"),
        // More arguments than the pass takes in one atom: the general walk writes it.
        "(q(a) | t17(k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15, k16, a))",
        "(p(a, b) => ~ p(c, b))",
    };
    std::string input;
    for (std::size_t i = 0; i < std::size(texts); i++) {
        input += Str("fof(c", i, ", axiom, ", texts[i], ").\n");
    }
    Scanner* in = Scan(input);
    FormulaAndClauseSetParse(in, state->input_clauses, state->input_formulas, bank, nullptr);
    DestroyScanner(in);
    TermCell* marked_by_hand[] = {BankTerm("b"), BankTerm("op0")};
    // The variable of q(X) in the formula "(q(X) | p(X, Y) | ...)" (under the quantifiers the
    // reader may have put around it).
    WFormula* with_variables = state->input_formulas->anchor->succ;
    for (int i = 0; i < 9; i++) {
        with_variables = with_variables->succ;
    }
    TermCell* x = nullptr;
    std::vector<TermCell*> work{with_variables->tformula};
    while (x == nullptr && !work.empty()) {
        TermCell* t = work.back();
        work.pop_back();
        if (t->f_code == BankTerm("q(a)")->f_code) {
            x = t->args[0];
        }
        for (int i = 0; i < t->arity; i++) {
            work.push_back(t->args[i]);
        }
    }
    ASSERT_TRUE(x != nullptr && TermIsVar(x));
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant == 0   ? "nothing marked"
                     : variant == 1 ? "constants marked by hand"
                                    : "a variable bound");
        auto prepare = [&] {
            for (TermCell* t : marked_by_hand) {
                if (variant == 1) {
                    TermCellSetProp(t, TPListedMark);
                }
            }
            x->binding = variant == 2 ? BankTerm("g(b)") : nullptr;
        };
        prepare();
        std::string expected = FactsOneByOne();
        // Handed out after every fact, and gathered whole, so that what is taken back follows
        // other facts in the buffer.
        for (std::size_t block : {std::size_t{1}, std::size_t{1} << 30}) {
            SCOPED_TRACE(block);
            prepare();
            std::string written = SetFacts(block);
            EXPECT_TRUE(written == expected);  // not EXPECT_EQ: the texts are long
            if (written != expected) {
                ADD_FAILURE() << written.substr(0, 4000);
            }
        }
    }
    x->binding = nullptr;
    // The formulas are read as written: the one of 32 elements lists them all.
    std::string facts = FactsOneByOne();
    EXPECT_NE(facts.find("terms(c11,[\"t3\", \"t3(k0,k1,k2)\", \"k0\", \"k0\", \"k1\""),
              std::string::npos);
    EXPECT_NE(facts.find("\"k23\", \"k23\"]).\nterms(c12,"), std::string::npos);
    SigDelFuncProp(sig, op->f_code, SymFOFOperator);
}

TEST_F(TermFactsWalkTest, SetFactsOfRandomFormulasAreTheFactsOfEachFormula) {
    // Random formulas through the set loop and through the public calls, with atoms of
    // constants and variables only (most of them take the loop's pass for flat atoms) and
    // with nested arguments (most of them give up on it at some point).
    for (int term_depth : {0, 3}) {
        SCOPED_TRACE(term_depth);
        FormulaMaker maker(20270101 + static_cast<unsigned>(term_depth), term_depth);
        std::string input;
        for (int i = 0; i < 300; i++) {
            input +=
                Str("fof(d", term_depth, "_", i, ", axiom, ", maker.formula(1 + i % 5), ").\n");
        }
        Scanner* in = Scan(input);
        FormulaAndClauseSetParse(in, state->input_clauses, state->input_formulas, bank, nullptr);
        DestroyScanner(in);
        std::string expected = FactsOneByOne();
        for (std::size_t block : {std::size_t{1}, std::size_t{1} << 30}) {
            EXPECT_EQ(SetFacts(block), expected);
        }
    }
}

TEST(OutBufferTest, GathersPiecesAndWritesThemOnce) {
    OutBuffer buffer;
    std::string expected;
    // Enough pieces to grow the storage several times.
    for (int i = 0; i < 3000; i++) {
        std::string piece = Str("<", i, ">");
        buffer.appendCString(piece.c_str());
        expected += piece;
    }
    buffer.appendCString("");
    char* room = buffer.room(3);
    room[0] = 'x';
    room[1] = 'y';
    buffer.setEnd(room + 2);
    expected += "xy";
    EXPECT_EQ(buffer.size(), expected.size());
    EXPECT_EQ(CaptureText([&](FILE* out) { buffer.writeTo(out); }), expected);
    EXPECT_EQ(buffer.size(), 0u);
    // Emptied: a second write adds nothing.
    EXPECT_EQ(CaptureText([&](FILE* out) { buffer.writeTo(out); }), "");
}

TEST(OutBufferTest, ReservedStorageTakesItsTextWithoutMoving) {
    // Reserved with text already gathered: the text is kept, and the reserved bytes then fit
    // without the storage moving; a smaller reserve changes nothing.
    OutBuffer buffer;
    buffer.append("head", 4);
    buffer.reserve(100000);
    const char* storage = buffer.data();
    std::string expected = "head";
    for (int i = 0; i < 9000; i++) {
        std::string piece = Str("<", i % 10, ">");  // 27,000 bytes
        buffer.append(piece.data(), piece.size());
        expected += piece;
    }
    std::string filler(100000 - expected.size(), 'f');
    buffer.append(filler.data(), filler.size());
    expected += filler;
    buffer.reserve(10);
    EXPECT_EQ(buffer.data(), storage);
    EXPECT_EQ(CaptureText([&](FILE* out) { buffer.writeTo(out); }), expected);
}

TEST(OutBufferTest, WritesAfterWhatTheStreamHoldsAndReportsFailureThroughIt) {
    // A file stream: the block goes to its descriptor, after the text the stream still holds,
    // and both are in the file in the order they were written.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    OutBuffer buffer;
    std::string block(70000, 'b');  // not a multiple of the stream's buffer size
    std::fputs("head ", file);
    buffer.append(block.data(), block.size());
    buffer.writeTo(file);
    std::fputs(" tail", file);
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int ch; (ch = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(ch);
    }
    std::fclose(file);
    EXPECT_EQ(text, Str("head ", block, " tail"));
    // A device that refuses the bytes: the failure must stay in the stream's error indicator,
    // where the output's closing finds it.
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    buffer.append(block.data(), block.size());
    buffer.writeTo(full);
    EXPECT_EQ(buffer.size(), 0u);
    std::fflush(full);
    EXPECT_NE(std::ferror(full), 0);
    std::fclose(full);
}

// With list support the lists print in list syntax, which is not made of the arguments' texts:
// every element is still listed with its own printed form.
class TermFactsListTest : public TermFactsWalkTest {
protected:
    void SetUp() override {
        SigSupportLists = 1;
        TermFactsWalkTest::SetUp();
    }

    void TearDown() override {
        TermFactsWalkTest::TearDown();
        SigSupportLists = 0;
    }
};

TEST_F(TermFactsListTest, ListCellsAreListedWithTheirListText) {
    TFormula* f = Formula("p([a, f(b)], f(b))");
    EXPECT_EQ(Fact(f),
              "\"p\", \"p([a,f(b)],f(b))\", \"$cons\", \"[a,f(b)]\", \"a\", \"a\", \"$cons\", "
              "\"[f(b)]\", \"f\", \"f(b)\", \"b\", \"b\", \"$nil\", \"[]\"");
    TBRecUnMarkTerm(f);
    EXPECT_FALSE(AnyMarked(f));
}

}  // namespace
}  // namespace clause_test
