// Clauses: creation order and counts, the statement parsers of the three syntaxes with their
// roles and errors, role words, source skipping, origin texts and the printers.
#include "termtool/clauses/clause.h"

#include <climits>
#include <cstring>
#include <string>

#include "clause_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/eqn_list.h"

namespace clause_test {
namespace {

// Turns statement texts into clauses and checks the stored fields as well as the text printed
// back. Parse takes one statement from scanner to clause and insists that nothing is left over;
// Tstp and Name capture what the printers write. Inputs that end the process run in a child, whose
// status and error text are then compared. The term bank is shared by the clauses of a test, and
// OutputFormat is global state that ClausePrint reads. Further tests call the lower layers
// directly: role words, origin records and the checks for the start of a clause.
class ClauseTest : public ProofStateTest {
protected:
    Clause* Parse(const std::string& text, int format) {
        Scanner* in = Scan(text, format);
        Clause* c = ClauseParse(in, bank);
        // The parser must stop exactly behind the statement, so a token left over fails the test
        // even if the clause looks right.
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << text;
        // The clause outlives the scanner; its origin record is still read by callers after this
        // point.
        DestroyScanner(in);
        return c;
    }

    std::string Tstp(const Clause* c) {
        return CaptureText([&](FILE* out) { ClauseTSTPPrint(out, c, true, true); });
    }

    // Identities count up with each clause created, so expected texts take the name from the
    // clause instead of a fixed number.
    static std::string Name(const Clause* c) {
        return CaptureText([&](FILE* out) { ClausePrintName(out, c->ident); });
    }
};

TEST_F(ClauseTest, AllocPutsPositiveLiteralsFirstInInputOrder) {
    Clause* c = Parse("cnf(x, axiom, (~p | q | ~r | s)).", TSTPFormat);
    // Positive and negative literals are split while each group keeps its input order: ~p, q, ~r,
    // s becomes q, s, ~p, ~r.
    EXPECT_EQ(c->pos_lit_no, 2);
    EXPECT_EQ(c->neg_lit_no, 2);
    EXPECT_EQ(Tstp(c), Str("cnf(", Name(c), ",axiom,(q|s|~p|~r))."));
    ClauseFree(c);
}

TEST_F(ClauseTest, IdentitiesCountUpAndPrintAsNames) {
    Clause* a = ClauseAlloc(nullptr);
    Clause* b = ClauseAlloc(nullptr);
    // Only the difference is checked, because the absolute value depends on how many clauses were
    // created before.
    EXPECT_EQ(b->ident, a->ident + 1);
    // Identities near INT64_MIN print with the prefix i and their distance from INT64_MIN, so
    // INT64_MIN + 1 gives 1. The non-negative 7 prints with c and its own value.
    EXPECT_EQ(CaptureText([](FILE* out) { ClausePrintName(out, INT64_MIN + 1); }), "i_0_1");
    EXPECT_EQ(CaptureText([](FILE* out) { ClausePrintName(out, INT64_MIN + 2); }), "i_0_2");
    EXPECT_EQ(CaptureText([](FILE* out) { ClausePrintName(out, 7); }), "c_0_7");
    // A clause without literals, of unknown type.
    EXPECT_EQ(Tstp(a), Str("cnf(", Name(a), ",plain,($false))."));
    ClauseFree(a);
    ClauseFree(b);
}

TEST_F(ClauseTest, StatementRolesAndInputMark) {
    struct Case {
        const char* name;
        const char* input;
        int format;
        // The type stored in the clause. It can differ from the word read and from the role
        // printed back: theorem is stored as unknown and comes out as plain.
        uint32_t type;
        bool input_mark;
        const char* role;  // TSTP role word printed back
    };

    // The suffix -derived keeps the axiom type but drops the input mark, and without that mark the
    // role prints as plain. The lone word derived gives the same result. An assumption is stored
    // as a negated conjecture, and TSTP keeps a conjecture as it is.
    const Case cases[] = {
        {"tstp axiom", "cnf(c1, axiom, (p | q)).", TSTPFormat, CPTypeAxiom, true, "axiom"},
        {"tstp axiom derived",
         "cnf(c1, axiom-derived, (p)).",
         TSTPFormat,
         CPTypeAxiom,
         false,
         "plain"},
        {"tstp derived", "cnf(c1, derived, (p)).", TSTPFormat, CPTypeAxiom, false, "plain"},
        {"tstp theorem", "cnf(c1, theorem, (p)).", TSTPFormat, CPTypeUnknown, true, "plain"},
        {"tstp assumption",
         "cnf(c1, assumption, (p)).",
         TSTPFormat,
         CPTypeNegConjecture,
         true,
         "negated_conjecture"},
        {"tstp conjecture kept",
         "cnf(c1, conjecture, (p)).",
         TSTPFormat,
         CPTypeConjecture,
         true,
         "conjecture"},
        {"tstp with source and info",
         "cnf(7, lemma, (p), inference(r, [s], [c1]), [x]).",
         TSTPFormat,
         CPTypeLemma,
         true,
         "lemma"},
        {"tstp source name only",
         "cnf(\"c 2\", hypothesis, (p), c_0_1).",
         TSTPFormat,
         CPTypeHypothesis,
         true,
         "hypothesis"},
        // TPTP: a conjecture becomes a negated conjecture.
        {"tptp conjecture",
         "input_clause(c, conjecture, [--p]).",
         TPTPFormat,
         CPTypeNegConjecture,
         true,
         "negated_conjecture"},
        {"tptp watchlist",
         "input_clause(c, watchlist, [++p]).",
         TPTPFormat,
         CPTypeWatchClause,
         true,
         "plain"},
        {"lop fact", "p.", LOPFormat, CPTypeAxiom, true, "axiom"},
        {"lop query", "?- p, q.", LOPFormat, CPTypeNegConjecture, true, "negated_conjecture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clause* cl = Parse(c.input, c.format);
        EXPECT_EQ(ClauseQueryTPTPType(cl), c.type);
        EXPECT_EQ((cl->properties & ClauseInput) != 0, c.input_mark);
        // Set for each of these statements, also for the derived ones that lack ClauseInput.
        EXPECT_TRUE(cl->properties & ClauseInitial);
        std::string printed = Tstp(cl);
        // The commas on both sides matter: without them, conjecture would also be found inside
        // negated_conjecture.
        EXPECT_NE(printed.find(Str(",", c.role, ",")), std::string::npos) << printed;
        ClauseFree(cl);
    }
}

TEST_F(ClauseTest, ParsedOriginAndLiterals) {
    Clause* c = Parse("\n  cnf(c1, axiom, (p(a) | ~ q(X))).", TSTPFormat);
    ASSERT_NE(c->info, nullptr);
    EXPECT_STREQ(c->info->name, "c1");
    EXPECT_EQ(c->info->line, 2);
    EXPECT_EQ(c->info->column, 3);
    // The variable comes back as X1: it is printed from its number, not from the name in the
    // input.
    EXPECT_EQ(Tstp(c), Str("cnf(", Name(c), ",axiom,(p(a)|~q(X1)))."));
    ClauseFree(c);
    // A LOP rule: the tail literals are negated and appended to the head.
    Clause* rule = Parse("e; g <- h, k.", LOPFormat);
    // The head e; g gives the positive literals, the tail h, k the negative ones.
    EXPECT_EQ(rule->pos_lit_no, 2);
    EXPECT_EQ(rule->neg_lit_no, 2);
    // ClausePrint chooses its syntax by this global, so it is set before each of its calls below.
    OutputFormat = LOPFormat;
    EXPECT_EQ(CaptureText([&](FILE* out) { ClausePrint(out, rule, true); }), "e; g <- h, k.");
    // A rule has room for one head literal. The first positive literal takes it, and g moves
    // behind the arrow with its sign turned.
    EXPECT_EQ(CaptureText([&](FILE* out) { ClausePrintRule(out, rule, true); }), "e <- ~g, h, k.");
    // The list form keeps all literals in front of the arrow, so here the negative ones carry
    // their sign.
    EXPECT_EQ(CaptureText([&](FILE* out) { ClausePrintList(out, rule, true); }),
              "e; g; ~h; ~k <-.");
    EXPECT_EQ(CaptureText([&](FILE* out) { ClausePCLPrint(out, rule, true); }),
              "[++e,++g,--h,--k]");
    // ClausePCLPrint writes the signs ++ and -- although the LOP format is set; the global must
    // read the same after the call.
    EXPECT_EQ(OutputFormat, LOPFormat);
    OutputFormat = TPTPFormat;
    EXPECT_EQ(CaptureText([&](FILE* out) { ClausePrint(out, rule, true); }),
              Str("input_clause(", Name(rule), ",axiom,[++e,++g,--h,--k])."));
    ClauseFree(rule);
}

TEST_F(ClauseTest, ClausesRestartVariableNumbering) {
    Clause* a = Parse("cnf(a, axiom, (p(X, Y))).", TSTPFormat);
    Clause* b = Parse("cnf(b, axiom, (p(Y, Z))).", TSTPFormat);
    // Names are forgotten and numbering restarts before each clause: p(Y, Z) is p(X1, X2)
    // again, the very cell of the first clause.
    EXPECT_EQ(b->literals->lterm, a->literals->lterm);
    // Variables have negative codes, and the first one of a clause is -1.
    EXPECT_EQ(b->literals->lterm->args[0]->f_code, -1);
    ClauseFree(a);
    ClauseFree(b);
}

TEST_F(ClauseTest, StatementErrors) {
    struct Case {
        const char* name;
        const char* input;
        int format;
        // A fragment that must occur in the error output; the text around it is not compared.
        const char* message;
    };

    // TSTP role words have to match in full. A prefix (axio), an extension (axiom_like, axiom2), a
    // single changed byte, a capital or quotes all end in the same complaint that names derived,
    // the last word tried.
    const Case cases[] = {
        {"tstp no brackets", "cnf(a, axiom, p | q).", TSTPFormat, "Opening bracket ('(')"},
        {"tstp unknown role", "cnf(a, axiom_like, (p)).", TSTPFormat, "Identifier (derived)"},
        {"tstp single-quoted name", "cnf('a', axiom, (p)).", TSTPFormat, "expected, but"},
        {"tstp missing fullstop", "cnf(a, axiom, (p))", TSTPFormat, "Fullstop ('.')"},
        {"tstp info not a list",
         "cnf(a, axiom, (p), s, (x)).",
         TSTPFormat,
         "Opening square brace ('[')"},
        {"tptp keyword", "cnf(a, axiom, (p)).", TPTPFormat, "Identifier (input_clause)"},
        // A role word outside the statement's list is reported with the whole list.
        {"tptp role outside the list",
         "input_clause(c, theorem, [++p]).",
         TPTPFormat,
         "Identifier (axiom|hypothesis|conjecture|lemma|unknown|watchlist) expected, but "
         "Identifier not terminating in a number('theorem') read "},
        {"tstp role with digits", "cnf(a, axiom2, (p)).", TSTPFormat, "Identifier (derived)"},
        {"tstp role prefix", "cnf(a, axio, (p)).", TSTPFormat, "Identifier (derived)"},
        // Words of five bytes that differ from "axiom" in one byte, and "axiom" quoted.
        {"tstp role axiom first byte", "cnf(a, bxiom, (p)).", TSTPFormat, "Identifier (derived)"},
        {"tstp role axiom middle byte", "cnf(a, axjom, (p)).", TSTPFormat, "Identifier (derived)"},
        {"tstp role axiom last byte", "cnf(a, axioo, (p)).", TSTPFormat, "Identifier (derived)"},
        {"tstp role axiom capital", "cnf(a, Axiom, (p)).", TSTPFormat, "Identifier (derived)"},
        {"tstp role axiom quoted", "cnf(a, 'axiom', (p)).", TSTPFormat, "Identifier (derived)"},
        {"tstp role not followed by derived",
         "cnf(a, axiom-input, (p)).",
         TSTPFormat,
         "Identifier (derived) expected, but Identifier not terminating in a number('input') "
         "read "},
        {"lop fact with two literals",
         "a; b.",
         LOPFormat,
         "Procedural fact cannot have more than one literal"},
        {"lop rule without tail",
         "a :- .",
         LOPFormat,
         "Procedural rule or query needs at least one tail literal (Hey! I did not make this  "
         "syntax! -RbR)"},
        {"lop rule with two heads",
         "a; b :- c.",
         LOPFormat,
         "Procedural rule cannot have more than one head literal"},
        {"lop query with head", "a ?- b.", LOPFormat, "Query should consist only of tail literals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A syntax error ends the process with status 2, so the parse runs in a child. ClauseFree
        // is reached only when the text is accepted by mistake, and the status then gives it away.
        ChildResult r = RunChild([&] { ClauseFree(Parse(c.input, c.format)); });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ClauseTest, RoleWordsOfAGivenList) {
    // The list form reads any list: a word it names but that has no type of its own is unknown.
    struct Case {
        const char* input;
        const char* legal;
        uint32_t type;
    };

    // The list settles whether a word is allowed, the word itself which type it gets: knowledge
    // counts as an axiom, while extra is allowed by its list but has no type of its own.
    const Case cases[] = {
        {"knowledge", "axiom|knowledge", CPTypeAxiom},
        {"assumption", "assumption", CPTypeNegConjecture},
        {"watchlist", "lemma|watchlist", CPTypeWatchClause},
        {"extra", "axiom|extra", CPTypeUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The trailing x shows afterwards that exactly one token was consumed.
        Scanner* in = Scan(std::string(c.input) + " x", TSTPFormat);
        EXPECT_EQ(ClauseTypeParse(in, c.legal), c.type);
        EXPECT_TRUE(TokenIsWord(AktToken(in), "x"));
        DestroyScanner(in);
    }
    // lemma is a known role word, yet it is refused here because the given list does not name it.
    ChildResult r = RunChild([&] {
        Scanner* in = Scan("lemma", TSTPFormat);
        ClauseTypeParse(in, "axiom|extra");
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Identifier (axiom|extra) expected"), std::string::npos) << r.err;
}

TEST_F(ClauseTest, RoleWordLookUpAgreesWithTheTableScan) {
    // RoleWordOf picks one candidate row by length and first letter and compares the word in
    // 4- and 8-byte parts: every role word and every near miss (a change in either part, a
    // letter more or less, another case, a word sharing the candidate's key) must give what a
    // scan of kRoleWords gives.
    std::vector<std::string> words = {"derived",
                                      "x",
                                      "_axiom",
                                      "Axiom",
                                      "axiom_",
                                      "lemmas",
                                      "unknowm",
                                      "theorex",
                                      "assumptiom",
                                      "definitioN"};
    // The variants are built from the table itself, so a row added to kRoleWords is covered
    // without a change here.
    for (const RoleWord& role : kRoleWords) {
        std::string word(role.word);
        words.push_back(word);
        // One letter less and one more change the length, which is half of the key that picks the
        // candidate row.
        words.push_back(word.substr(0, word.size() - 1));
        words.push_back(word + "x");
        // The second, middle and last bytes are changed one at a time and the first never, so
        // length and first letter still select the same row and the comparison itself has to
        // reject the word. For axiom that gives aqiom, axqom and axioq.
        for (std::size_t at : {std::size_t{1}, word.size() / 2, word.size() - 1}) {
            std::string changed = word;
            // A q becomes r instead, so the changed word always differs from the original.
            changed[at] = changed[at] == 'q' ? 'r' : 'q';
            words.push_back(changed);
        }
    }
    std::string text;
    for (const std::string& w : words) {
        text += w + " ";
    }
    // All words share one scanner. Each must come back as a single token, or the loop below would
    // compare a token with the wrong word. The closing bracket supplies a token that is no
    // identifier.
    Scanner* in = Scan(text + "(", TSTPFormat);
    for (const std::string& w : words) {
        SCOPED_TRACE(w);
        // RoleWordIndex is the reference that scans the table, and both give -1 for a word that is
        // no role.
        EXPECT_EQ(RoleWordOf(AktToken(in)), RoleWordIndex(w));
        NextToken(in);
    }
    // Tokens that are not identifiers spell no role word.
    EXPECT_EQ(RoleWordOf(AktToken(in)), -1);
    DestroyScanner(in);
    // The right letters are not enough: in single or double quotes, axiom is a token of another
    // kind and no role.
    Scanner* quoted = Scan("'axiom' \"axiom\"", TSTPFormat);
    EXPECT_EQ(RoleWordOf(AktToken(quoted)), -1);
    NextToken(quoted);
    EXPECT_EQ(RoleWordOf(AktToken(quoted)), -1);
    DestroyScanner(quoted);
}

TEST_F(ClauseTest, InfoStringsAreCopiedWithTheRecord) {
    // Short and long strings (beyond the largest cached block), and a name set on its own later
    // (parseStatementName): each is released with the record, without a fault under the
    // sanitizers, and the name's length is kept with it.
    std::string long_name(3000, 'n');
    std::string long_source(2000, 's');
    std::string name = "ax";
    ClauseInfo* shortInfo = ClauseInfoAlloc(name.c_str(), "f.p", 2, 5);
    name[0] = 'X';  // the record keeps its own copy
    EXPECT_STREQ(shortInfo->name, "ax");
    EXPECT_EQ(shortInfo->name_length, 2u);
    EXPECT_STREQ(shortInfo->source, "f.p");
    EXPECT_EQ(shortInfo->line, 2);
    EXPECT_EQ(shortInfo->column, 5);
    ClauseInfo* longInfo = ClauseInfoAlloc(long_name.c_str(), long_source.c_str(), 1, 1);
    EXPECT_EQ(longInfo->name, long_name);
    EXPECT_EQ(longInfo->name_length, long_name.size());
    EXPECT_EQ(longInfo->source, long_source);
    // A record may lack a name and still have a source; the name is then null with length 0.
    ClauseInfo* sourceOnly = ClauseInfoAlloc(nullptr, "g.p", 0, 0);
    EXPECT_EQ(sourceOnly->name, nullptr);
    EXPECT_EQ(sourceOnly->name_length, 0u);
    EXPECT_STREQ(sourceOnly->source, "g.p");
    Scanner* in = Scan("\"later name\" rest", TSTPFormat);
    // Takes the position from the current token and leaves the name open, which parseStatementName
    // then fills in.
    ClauseInfo* later = clauseInfoAtToken(in);
    parseStatementName(in, later, TokDQString);
    // The quotes stay part of the name, so the length kept with it is 12 and not 10.
    EXPECT_STREQ(later->name, "\"later name\"");
    EXPECT_EQ(later->name_length, std::strlen(later->name));
    EXPECT_TRUE(TokenIsWord(AktToken(in), "rest"));
    DestroyScanner(in);
    ClauseInfoFree(shortInfo);
    ClauseInfoFree(longInfo);
    ClauseInfoFree(sourceOnly);
    ClauseInfoFree(later);
}

TEST_F(ClauseTest, StatementInfoTakesOverTheSourceOfTheStart) {
    // The record points at the start's source text and releases the reference with itself; a
    // source without a text buffer reads as "" (the sanitizer build reports a leak or a wrong
    // release of either).
    Scanner* in = Scan("ax1 rest", TSTPFormat);
    DStr* empty = DStrAlloc();
    // The fields are the source text, the line and the column, in this order.
    StatementStart start{empty, 4, 7};
    ClauseInfo* info = parseStatementInfo(in, start, TokIdent | TokIdentNum);
    // The reference has moved into the record, so the test must not release the string itself;
    // ClauseInfoFree does that.
    EXPECT_EQ(start.source, nullptr);
    EXPECT_STREQ(info->name, "ax1");
    EXPECT_STREQ(info->source, "");
    EXPECT_EQ(info->line, 4);
    EXPECT_EQ(info->column, 7);
    EXPECT_TRUE(TokenIsWord(AktToken(in), "rest"));
    ClauseInfoFree(info);
    DStr* named = DStrAlloc();
    DStrSet(named, "p.p");
    StatementStart from_file{named, 1, 1};
    Scanner* again = Scan("ax2", TSTPFormat);
    ClauseInfo* shared = parseStatementInfo(again, from_file, TokIdent | TokIdentNum);
    // Has to come before ClauseInfoFree(shared), which gives up the reference that was taken over
    // from from_file.
    EXPECT_EQ(shared->source, DStrView(named));
    ClauseInfoFree(shared);
    DestroyScanner(again);
    DestroyScanner(in);
}

TEST_F(ClauseTest, LongStatementNamesAreKept) {
    // Long enough to show that the name reaches the record uncut through scanner and parser.
    std::string name(2500, 'c');
    Clause* c = Parse("cnf(" + name + ", axiom, (p)).", TSTPFormat);
    EXPECT_EQ(c->info->name, name);
    EXPECT_EQ(c->info->line, 1);
    EXPECT_EQ(c->info->column, 1);
    ClauseFree(c);
}

TEST_F(ClauseTest, SourceInfoText) {
    ClauseInfo* anon = ClauseInfoAlloc(nullptr, nullptr, 3, 7);
    // Without a source, the first part reads unknown. Without a name, the position stands in for
    // it.
    EXPECT_EQ(CaptureText([&](FILE* out) { ClauseSourceInfoPrint(out, anon, "file", "'"); }),
              "file(unknown, at_line_3_column_7)");
    ClauseInfo* named = ClauseInfoAlloc("ax1", "p.p", 1, 1);
    // A name takes precedence over the position, so line and column do not appear. The last
    // argument is the quote put around the source.
    EXPECT_EQ(CaptureText([&](FILE* out) { ClauseSourceInfoPrint(out, named, "initial", "\""); }),
              "initial(\"p.p\", ax1)");
    // A line of -1 marks an unknown position, so both parts read unknown.
    ClauseInfo* none = ClauseInfoAlloc(nullptr, nullptr, -1, 0);
    EXPECT_EQ(CaptureText([&](FILE* out) { ClauseSourceInfoPrint(out, none, "file", "'"); }),
              "file(unknown, unknown)");
    ClauseInfoFree(anon);
    ClauseInfoFree(named);
    ClauseInfoFree(none);
    // Null is accepted, so callers need no test for a clause without a record.
    ClauseInfoFree(nullptr);
}

TEST_F(ClauseTest, LopClauseStart) {
    // The query sign must be written in one piece: ?- starts a clause, while a ? set apart by a
    // blank does not. An opening bracket does not start one either.
    const struct {
        const char* input;
        bool starts;
    } cases[] = {{"p.", true},
                 {"~p.", true},
                 {"?- p.", true},
                 {"<- p.", true},
                 {"? - p.", false},
                 {"(p).", false},
                 {"*3:p.", true}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Scanner* in = Scan(c.input, LOPFormat);
        // Only asks about the tokens ahead; nothing is parsed and no clause is created.
        EXPECT_EQ(ClauseStartsMaybe(in), c.starts);
        DestroyScanner(in);
    }
}

TEST_F(ClauseTest, LiteralListParseReadsNothingWhereNoListStarts) {
    Scanner* in = Scan("[p]", TPTPFormat);
    // Null stands for an empty list here and is no error. The scanner stays on the bracket, so the
    // caller can go on reading from there.
    EXPECT_EQ(EqnListParse(in, bank, TokComma), nullptr);
    EXPECT_TRUE(TestInpTok(in, TokOpenBracket));
    DestroyScanner(in);
}

}  // namespace
}  // namespace clause_test
