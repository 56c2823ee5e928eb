// Wrapped formulas (statement parsers, roles, printers) and the rings of formula and clause
// sets.
#include <climits>
#include <string>
#include <vector>

#include "clause_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/formula_set.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/memory.h"

namespace clause_test {
namespace {

class WFormulaTest : public ProofStateTest {
protected:
    WFormula* Parse(const std::string& text, int format = TSTPFormat) {
        Scanner* in = Scan(text, format);
        WFormula* f = WFormulaParse(in, bank);
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << text;
        DestroyScanner(in);
        return f;
    }

    static long Number(const WFormula* f) {
        return static_cast<long>(static_cast<uint64_t>(f->ident) -
                                 static_cast<uint64_t>(INT64_MIN));
    }
};

TEST_F(WFormulaTest, FofRolesAndInputMark) {
    struct Case {
        const char* name;
        const char* input;
        uint32_t type;
        bool input_mark;
        const char* tstp_role;
        const char* tptp_role;
    };

    const Case cases[] = {
        {"axiom", "fof(ax, axiom, p).", CPTypeAxiom, true, "axiom", "axiom"},
        {"definition", "fof(ax, definition, p).", CPTypeAxiom, true, "axiom", "axiom"},
        {"axiom derived", "fof(ax, axiom-derived, p).", CPTypeAxiom, false, "plain", "axiom"},
        {"derived", "fof(ax, derived, p).", CPTypeAxiom, false, "plain", "axiom"},
        {"unknown", "fof(u, unknown, p).", CPTypeUnknown, true, "plain", "unknown"},
        {"plain", "fof(u, plain, p).", CPTypeUnknown, true, "plain", "unknown"},
        {"conjecture",
         "fof(c, conjecture, p).",
         CPTypeConjecture,
         true,
         "conjecture",
         "conjecture"},
        {"assumption",
         "fof(c, assumption, p).",
         CPTypeNegConjecture,
         true,
         "negated_conjecture",
         "conjecture"},
        {"lemma", "fof(l, lemma, p).", CPTypeLemma, true, "lemma", "unknown"},
        {"source and useful info",
         "fof(s, hypothesis, p, file('a.p', s), [x, y(z)]).",
         CPTypeHypothesis,
         true,
         "hypothesis",
         "hypothesis"},
        {"source only",
         "fof(1, axiom, p, inference(r, [status(thm)], [a, b])).",
         CPTypeAxiom,
         true,
         "axiom",
         "axiom"},
    };
    OutputFormat = TSTPFormat;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WFormula* f = Parse(c.input);
        EXPECT_EQ(WFormulaQueryType(f), c.type);
        EXPECT_EQ((f->properties & ClauseInput) != 0, c.input_mark);
        EXPECT_TRUE(f->properties & ClauseInitial);
        EXPECT_EQ(CaptureText([&](FILE* out) { WFormulaTSTPPrint(out, f, true, true); }),
                  Str("fof(i_0_", Number(f), ", ", c.tstp_role, ", (p) )."));
        EXPECT_EQ(CaptureText([&](FILE* out) { WFormulaTPTPPrint(out, f, true); }),
                  Str("input_formula(fi_", Number(f), ",", c.tptp_role, ",p)."));
        WFormulaFree(f);
    }
}

TEST_F(WFormulaTest, NameAndOriginAreKept) {
    WFormula* f = Parse("  fof(\"ax 4\", axiom, q(a)).");
    ASSERT_NE(f->info, nullptr);
    EXPECT_STREQ(f->info->name, "\"ax 4\"");
    EXPECT_EQ(f->info->line, 1);
    EXPECT_EQ(f->info->column, 3);
    EXPECT_EQ(f->terms, bank);
    WFormula* g = Parse("fof(b, axiom, q(b)).");
    EXPECT_EQ(g->ident, f->ident + 1);
    // An incomplete TSTP print leaves the statement open for a source.
    OutputFormat = TSTPFormat;
    EXPECT_EQ(CaptureText([&](FILE* out) { WFormulaPrint(out, g, true); }),
              Str("fof(i_0_", Number(g), ", axiom, (q(b)) )."));
    EXPECT_EQ(CaptureText([&](FILE* out) { WFormulaTSTPPrint(out, g, true, false); }),
              Str("fof(i_0_", Number(g), ", axiom, (q(b)) "));
    WFormulaFree(f);
    WFormulaFree(g);
}

TEST_F(WFormulaTest, StatementNamesOfEveryKindAreCopiedWhole) {
    // The origin record takes the name and the source with the lengths the scanner measured: a
    // wrong length would cut either string or run past its end. The source of a text read from
    // a string is the text itself.
    const std::string long_name(3000, 'n');
    const std::string names[] = {"ax", "ax_12", "42", "\"ax 4\"", long_name};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 12));
        std::string text = "fof(" + name + ", axiom, q(a)).";
        WFormula* f = Parse(text);
        ASSERT_NE(f->info, nullptr);
        EXPECT_EQ(f->info->name, name);
        EXPECT_EQ(f->info->source, text);
        EXPECT_EQ(f->info->line, 1);
        EXPECT_EQ(f->info->column, 1);
        WFormulaFree(f);
    }
}

TEST_F(WFormulaTest, StatementsOfOneStreamShareItsSourceText) {
    // The origin records point at the stream's own name instead of copying it; each holds a
    // reference, so the text outlives the stream and every record but the last.
    const std::string text = "fof(a, axiom, p). fof(b, axiom, q).";
    Scanner* in = Scan(text);
    WFormula* a = WFormulaParse(in, bank);
    WFormula* b = WFormulaParse(in, bank);
    DestroyScanner(in);
    EXPECT_EQ(a->info->source, b->info->source);
    WFormulaFree(a);
    EXPECT_EQ(b->info->source, text);
    // A source set later on its own replaces the shared one and is released with the record
    // (the sanitizer build reports a leak or a wrong release).
    b->info->source = SecureStrdup("other.p");
    WFormulaFree(b);
}

TEST_F(WFormulaTest, OriginRecordInTheFormulasBlockIsReleasedWithIt) {
    // A fof statement's origin record and name share the wrapped formula's block. Whatever was
    // put in their place later, the block is given back with the size it was taken with and
    // every string on its own is released once (the sanitizer build reports a wrong size, a
    // leak or a double release). The names are short, long (a block beyond the cached sizes)
    // and of every length near a word.
    const std::string long_name(2000, 'n');
    const std::string names[] = {"a", "ax_1", "ax_1234", "ax_12345", long_name};
    enum class Change { kNone, kOwnName, kOwnSource, kOwnRecord, kNoRecord };
    for (const std::string& name : names) {
        for (Change change :
             {Change::kNone, Change::kOwnName, Change::kOwnSource, Change::kOwnRecord,
              Change::kNoRecord}) {
            SCOPED_TRACE(name.substr(0, 12) + " " + std::to_string(static_cast<int>(change)));
            std::string text = "fof(" + name + ", lemma, q(a)).";
            WFormula* f = Parse(text);
            ASSERT_NE(f->info, nullptr);
            EXPECT_EQ(f->info->name, name);
            EXPECT_EQ(f->info->name_length, name.size());
            EXPECT_EQ(f->info->source, text);
            EXPECT_EQ(WFormulaQueryType(f), CPTypeLemma);
            switch (change) {
                case Change::kNone:
                    break;
                case Change::kOwnName:
                    f->info->name = SecureStrdup("other");
                    f->info->name_length = 5;
                    break;
                case Change::kOwnSource:
                    f->info->source = SecureStrdup("other.p");
                    break;
                case Change::kOwnRecord:
                    ClauseInfoFree(f->info);
                    f->info = ClauseInfoAlloc("b", "b.p", 2, 5);
                    break;
                case Change::kNoRecord:
                    ClauseInfoFree(f->info);
                    f->info = nullptr;
                    break;
            }
            WFormulaFree(f);
        }
    }
}

TEST_F(WFormulaTest, StatementOfASourceWithoutTextHasAnEmptySource) {
    // A stream whose name has no text buffer gives its statements the source "", as a record
    // of its own would.
    Scanner* in = Scan("fof(a, axiom, p).");
    // The statement's position is that of its keyword token: that token's source is made
    // one without a text buffer. The token's slot is used again for a later token of the
    // statement, which then releases the token's reference to it.
    Token* tok = AktToken(in);
    DStr* original = tok->source;
    DStr* empty = DStrAlloc();
    tok->source = empty;
    DStrAddRef(empty);
    WFormula* f = WFormulaParse(in, bank);
    EXPECT_STREQ(f->info->name, "a");
    EXPECT_STREQ(f->info->source, "");
    WFormulaFree(f);
    DStrFree(empty);
    DStrFree(original);
    DestroyScanner(in);
}

TEST_F(WFormulaTest, TptpStatements) {
    WFormula* lemma = Parse("input_formula(l, lemma, p).", TPTPFormat);
    EXPECT_EQ(WFormulaQueryType(lemma), CPTypeAxiom);
    WFormula* conj = Parse("input_formula(c, conjecture, p | q).", TPTPFormat);
    EXPECT_EQ(WFormulaQueryType(conj), CPTypeConjecture);
    EXPECT_TRUE(conj->properties & ClauseInput);
    WFormulaFree(lemma);
    WFormulaFree(conj);
}

TEST_F(WFormulaTest, StatementErrors) {
    struct Case {
        const char* name;
        const char* input;
        int format;
        int status;
        const char* message;
    };

    const Case cases[] = {
        {"lop", "p.", LOPFormat, 7, "ondrik: LOP currently does not support full FOF!\n"},
        {"input_formula in tstp",
         "input_formula(a, axiom, p).",
         TSTPFormat,
         2,
         "Identifier (fof) expected, but Identifier not terminating in a number"
         "('input_formula') read "},
        {"theorem role", "fof(a, theorem, p).", TSTPFormat, 2, "Identifier (derived) expected"},
        {"single-quoted name", "fof('a', axiom, p).", TSTPFormat, 2, "expected, but"},
        {"second implication",
         "fof(a, axiom, p => q => r).",
         TSTPFormat,
         2,
         "Closing bracket (')') expected, but Implication/LRArrow ('=>') read "},
        {"useful info not a list",
         "fof(a, axiom, p, s, (x)).",
         TSTPFormat,
         2,
         "Opening square brace ('[') expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = RunChild([&] { WFormulaFree(Parse(c.input, c.format)); });
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

/// Names of the members of a formula set, in order.
std::vector<std::string> Names(const FormulaSet* set) {
    std::vector<std::string> names;
    for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
        names.push_back(f->info->name);
    }
    return names;
}

TEST_F(WFormulaTest, FormulaSetRing) {
    FormulaSet* a = FormulaSetAlloc();
    FormulaSet* b = FormulaSetAlloc();
    EXPECT_EQ(FormulaSetExtractFirst(a), nullptr);
    FormulaSetInsert(a, Parse("fof(a1, axiom, p)."));
    FormulaSetInsert(a, Parse("fof(a2, axiom, p)."));
    FormulaSetInsert(b, Parse("fof(b1, axiom, p)."));
    FormulaSetInsert(b, Parse("fof(b2, axiom, p)."));
    EXPECT_EQ(FormulaSetInsertSet(a, b), 2);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
    EXPECT_EQ(a->members, 4);
    EXPECT_EQ(b->members, 0);
    EXPECT_TRUE(FormulaSetEmpty(b));
    WFormula* second = a->anchor->succ->succ;
    FormulaSetDeleteEntry(second);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"a1", "b1", "b2"}));
    WFormula* first = FormulaSetExtractFirst(a);
    EXPECT_EQ(first->set, nullptr);
    EXPECT_EQ(first->succ, nullptr);
    FormulaSetInsert(b, first);
    EXPECT_EQ(first->set, b);
    FormulaSetFreeFormulas(a);
    EXPECT_EQ(a->members, 0);
    FormulaSetInsert(a, Parse("fof(again, axiom, p)."));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"again"}));
    FormulaSetFree(a);
    FormulaSetFree(b);
}

TEST_F(WFormulaTest, ClauseSetRingAndCounts) {
    ClauseSet* a = ClauseSetAlloc();
    ClauseSet* b = ClauseSetAlloc();
    EXPECT_EQ(ClauseSetExtractFirst(a), nullptr);
    auto parse = [&](const char* text) {
        Scanner* in = Scan(text);
        Clause* c = ClauseParse(in, bank);
        DestroyScanner(in);
        return c;
    };
    Clause* c1 = parse("cnf(c1, axiom, (p | q)).");
    Clause* c2 = parse("cnf(c2, axiom, (~p)).");
    ClauseSetInsert(a, c1);
    ClauseSetInsert(a, c2);
    EXPECT_EQ(a->members, 2);
    EXPECT_EQ(a->literal_count, 3);
    EXPECT_EQ(c1->set, a);
    ClauseSetInsert(b, parse("cnf(c3, axiom, (r | s | t))."));
    EXPECT_EQ(ClauseSetInsertSet(a, b), 1);
    EXPECT_EQ(a->literal_count, 6);
    EXPECT_EQ(b->literal_count, 0);
    EXPECT_EQ(a->anchor->pred->info->name, std::string("c3"));
    EXPECT_EQ(ClauseSetExtractEntry(c2), c2);
    EXPECT_EQ(c2->set, nullptr);
    EXPECT_EQ(a->members, 2);
    EXPECT_EQ(a->literal_count, 5);
    ClauseFree(c2);
    ClauseSetSetProp(a, 0x8000);
    EXPECT_TRUE(c1->properties & 0x8000);
    ClauseSetDelProp(a, 0x8000);
    EXPECT_FALSE(c1->properties & 0x8000);
    ClauseSetDeleteEntry(c1);
    EXPECT_EQ(a->members, 1);
    OutputFormat = TSTPFormat;
    std::string printed = CaptureText([&](FILE* out) { ClauseSetPrint(out, a, true); });
    EXPECT_NE(printed.find(",axiom,(r|s|t)).\n"), std::string::npos) << printed;
    ClauseSetFree(a);
    ClauseSetFree(b);
}

TEST_F(WFormulaTest, ClauseSetParseListReadsLopClauses) {
    Scanner* in = Scan("p; q <- r. ?- s. t.", LOPFormat);
    ClauseSet* set = ClauseSetAlloc();
    EXPECT_EQ(ClauseSetParseList(in, set, bank), 3);
    EXPECT_EQ(set->members, 3);
    EXPECT_TRUE(TestInpTok(in, TokEnd));
    DestroyScanner(in);
    ClauseSetFree(set);
}

}  // namespace
}  // namespace clause_test
