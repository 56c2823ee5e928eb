// Term banks: sharing, top insertion, the compact syntax both ways, property twins, the
// insertion walks, garbage collection, the printers, the reader's errors, deep input and the
// independence of every output from the addresses of the cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/pstack.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/termtool_lib/term_test_util.h"

namespace term_test {
namespace {

TEST_F(TermFixture, CompactSyntaxRoundTripsThroughASecondBank) {
    TermCell* t = Shared("f(g(a),g(a))");
    // The numbers are entry numbers: $true and $false have 1 and 2, then a, g(a) and f follow. The
    // second g(a) prints as a bare reference because its cell was marked at the first.
    EXPECT_EQ(Compact(t), "*5:f(*4:g(*3:a),*4)");
    EXPECT_EQ(Compact(t), "*5");  // the marks stay until the caller clears them
    // Both banks use one signature, so symbol codes agree between them while the cells are
    // separate. The second bank is freed before the fixture lets go of the signature.
    TermBank* second = TBAlloc(0, m_sig);
    TermCell* u = Shared("*5:f(*4:g(*3:a),*4)", second);
    EXPECT_EQ(Print(u), "f(g(a),g(a))");
    EXPECT_NE(u, t);
    EXPECT_EQ(u->args[0], u->args[1]);
    EXPECT_EQ(Shared("*4", second), u->args[0]);  // the abbreviations stay defined
    EXPECT_EQ(Shared("g(a)", second), u->args[0]);
    TBFree(second);
}

TEST_F(TermFixture, SharingEntryNumbersWeightAndGround) {
    EXPECT_EQ(m_bank->true_term->entry_no, 1);
    EXPECT_EQ(m_bank->false_term->entry_no, 2);
    EXPECT_TRUE(TermCellQueryProp(m_bank->true_term, TermPredicatePos));
    TermCell* fa = Shared("f(a)");
    // Arguments enter the bank before the term above them, so a gets 3 and f(a) gets 4.
    EXPECT_EQ(fa->args[0]->entry_no, 3);
    EXPECT_EQ(fa->entry_no, 4);
    EXPECT_EQ(Shared("f(a)"), fa);
    // Reading f(a) again found the existing cells and gave out no number.
    EXPECT_EQ(m_bank->in_count, 4);
    TermCell* x1 = Shared("h(X,X)");
    EXPECT_EQ(Shared("h(X,X)"), x1);
    EXPECT_EQ(x1->args[0], x1->args[1]);
    TermCell* t = Shared("k(X,g(a))");
    // A function symbol or constant counts 2 and a variable 1: k, X, g and a make 2 + 1 + 2 + 2 =
    // 7.
    EXPECT_EQ(t->weight, 7);
    EXPECT_FALSE(TermCellQueryProp(t, TermGround));
    EXPECT_TRUE(TermCellQueryProp(t->args[1], TermGround));
    EXPECT_TRUE(TermCellQueryProp(t->args[1]->args[0], TermGround));
    EXPECT_FALSE(TermCellQueryProp(t->args[0], TermGround));
    EXPECT_TRUE(TermCellQueryProp(t, TermShared));
    EXPECT_EQ(TermStructWeightCompare(t, Shared("k(Y,g(b))")), 0);      // cached weights
    // Variables live in the variable bank and not in the term store, so they have to be added to
    // the store's cell count.
    EXPECT_EQ(TBTermNodes(m_bank), m_bank->term_store.cell_count + 2);  // X and Y
}

TEST_F(TermFixture, InvariantChecksFindEachKindOfCorruption) {
    // A sound bank passes; each corruption a faulty insertion or a stray write could leave is
    // found, and the bank passes again once it is undone.
    TermCell* t = Shared("k(X,g(f(a)),h(b,b))");
    // Without a sound start, the failures expected below would prove nothing about the single
    // corruptions.
    ASSERT_TRUE(TBCheckInvariants(m_bank));
    TermCell* g = t->args[1];
    // The lambdas capture by reference and read the saved values when they run, so these values
    // are taken before the table is used and must outlive it.
    struct Case {
        const char* name;
        std::function<void()> corrupt;
        std::function<void()> undo;
    };
    long saved_weight = g->weight;
    long saved_count = m_bank->term_store.cell_count;
    long saved_entry = g->entry_no;
    // The rows use g(f(a)), which is ground, and the whole term, which contains X. Setting the
    // ground bit is therefore wrong on one and clearing it is wrong on the other.
    std::vector<Case> cases = {
        {"stale weight", [&] { g->weight++; }, [&] { g->weight = saved_weight; }},
        {"ground bit on a term with a variable",
         [&] { TermCellSetProp(t, TermGround); },
         [&] { TermCellDelProp(t, TermGround); }},
        {"ground bit missing", [&] { TermCellDelProp(g, TermGround); },
         [&] { TermCellSetProp(g, TermGround); }},
        {"cell counter off by one", [&] { m_bank->term_store.cell_count++; },
         [&] { m_bank->term_store.cell_count = saved_count; }},
        {"entry number never given out", [&] { g->entry_no = m_bank->in_count + 1; },
         [&] { g->entry_no = saved_entry; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.corrupt();
        EXPECT_FALSE(TBCheckInvariants(m_bank));
        c.undo();
        // Shows that the undo was complete, so that a later row cannot be reported because of an
        // earlier one.
        EXPECT_TRUE(TBCheckInvariants(m_bank));
    }
}

TEST(InternalCheck, EvaluatedOnlyInTheCheckingBuild) {
    int evaluated = 0;
    // The increment counts evaluations. A condition with a side effect would make the two builds
    // behave differently, so real checks must not have one.
    QOV_DCHECK(++evaluated > 0);
#ifdef QOV_CHECK_INVARIANTS
    EXPECT_EQ(evaluated, 1);
    // The message contains the source text of the condition, so rewording the condition changes
    // the expected text.
    EXPECT_DEATH(QOV_DCHECK(evaluated == 0), "internal check failed: evaluated == 0");
#else
    EXPECT_EQ(evaluated, 0);
#endif
}

TEST_F(TermFixture, PropertyTwinsThroughReferences) {
    // Properties in the bank's mask are part of a term's identity: f(a) with and without the bit
    // are two cells. That is why the calls take a reference and may redirect it.
    TermBank* restricted = TBAlloc(TermRestricted, m_sig);
    TermCell* fa = Shared("f(a)", restricted);
    TermCell* ref = fa;
    TBRefSetProp(restricted, &ref, TermRestricted);
    EXPECT_NE(ref, fa);
    EXPECT_TRUE(TermCellQueryProp(ref, TermRestricted));
    EXPECT_FALSE(TermCellQueryProp(fa, TermRestricted));
    // The twin is made at the top only; both tops point at the same argument cell.
    EXPECT_EQ(ref->args[0], fa->args[0]);
    TermCell* twin = ref;
    EXPECT_EQ(Compact(twin, restricted), "*5/1:f(*3:a)");
    // Clearing the bit leads back to the cell that exists already, and no third one is made.
    TBRefDelProp(restricted, &ref, TermRestricted);
    EXPECT_EQ(ref, fa);
    // The "/p" form makes the twin again when read into another restricted bank.
    TermBank* other = TBAlloc(TermRestricted, m_sig);
    TermCell* read = Shared("*5/1:f(*3:a)", other);
    EXPECT_TRUE(TermCellQueryProp(read, TermRestricted));
    EXPECT_NE(read, Shared("f(a)", other));
    TBFree(other);
    TBFree(restricted);
    // Without the mask the bits land on the one cell and stay.
    TermCell* plain = Shared("f(a)");
    ref = plain;
    TBRefSetProp(m_bank, &ref, TermRestricted);
    EXPECT_EQ(ref, plain);
    EXPECT_TRUE(TermCellQueryProp(plain, TermRestricted));
    TBRefDelProp(m_bank, &ref, TermRestricted);
    EXPECT_EQ(ref, plain);
    EXPECT_TRUE(TermCellQueryProp(plain, TermRestricted));
}

TEST_F(TermFixture, InsertionWalks) {
    TermCell* u = Unshared("f(X,g(Y))");
    // Two properties go in and one comes out: the shared cell keeps `TermPredicatePos`, while
    // `TermScratch` is dropped on insertion.
    TermCellSetProp(u, TermPredicatePos | TermScratch);
    TermCell* s = TBInsert(m_bank, u, 0);
    EXPECT_EQ(Print(s), "f(X1,g(X2))");
    EXPECT_EQ(s->properties & (TermPredicatePos | TermScratch), TermPredicatePos);
    EXPECT_EQ(s->args[0], VarBankFCodeFind(m_bank->vars, -1));
    EXPECT_EQ(Shared("f(X,g(Y))"), s);
    TermCell* s_noprops = TBInsertNoProps(m_bank, u, 0);
    EXPECT_EQ(s_noprops, s);  // top insertion only ever adds properties
    TermCell* b = Shared("b");
    // The third and fourth arguments swap one subterm during the copy: where the walk meets the
    // cell g(Y) it takes b.
    TermCell* r = TBInsertRepl(m_bank, u, 0, u->args[1], b);
    EXPECT_EQ(Print(r), "f(X1,b)");
    // Bindings: followed by TBInsert when asked, one level by TBInsertInstantiated.
    TermCell* x = s->args[0];
    // Set by hand, with no substitution that would undo it; the test has to reset it before the
    // lookups further down.
    x->binding = b;
    // X1 stands for b and is replaced, while X2 is unbound and stays. The result is a new shared
    // term and `s` keeps its arguments.
    EXPECT_EQ(Print(TBInsert(m_bank, s, -1)), "f(b,g(X2))");
    TermCell* inst = TBInsertInstantiated(m_bank, s);
    EXPECT_EQ(Print(inst), "f(b,g(X2))");
    EXPECT_EQ(TBInsertInstantiated(m_bank, b), b);
    x->binding = nullptr;
    EXPECT_EQ(TBFind(m_bank, s), s);
    // A lone top cell over shared arguments serves as the search key. It never enters the bank.
    TermCell* key = TermTopAlloc(s->f_code, 2);
    key->args[0] = b;
    key->args[1] = b;
    // Both arguments are known to the bank, but f(b,b) was never inserted, and looking it up must
    // not create it.
    EXPECT_EQ(TBFind(m_bank, key), nullptr);
    key->args[1] = s->args[1];
    // This term is in the bank since the instantiation above, where Y was read as X2.
    EXPECT_EQ(TBFind(m_bank, key), Shared("f(b,g(Y))"));
    // Frees the top cell alone; the arguments belong to the bank.
    TermTopFree(key);
    EXPECT_EQ(TBFind(m_bank, x), x);
    EXPECT_EQ(TBCreateMinTerm(m_bank, Code("b")), b);
    // The bank keeps the first minimal term it was given, so asking with another symbol still
    // returns b.
    EXPECT_EQ(TBCreateMinTerm(m_bank, Code("f")), b);
    PStack* vars = PStackNew();
    PStackPushP(vars, x);
    // The variables on the stack become the arguments of the new Skolem symbol, here the single
    // X1.
    TermCell* sk = TBAllocNewSkolem(m_bank, vars, 0);
    EXPECT_EQ(Print(sk), "qsk1_1(X1)");
    EXPECT_TRUE(TermCellQueryProp(sk, TermShared));
    PStackRelease(vars);
    EXPECT_EQ(TBTermStructEqual(s, Unshared("f(X,g(Y))")), 1);
    EXPECT_EQ(TBTermStructEqual(s, r), 0);
}

TEST_F(TermFixture, DelPropCountSkipsBelowCellsLackingTheBits) {
    TermCell* t = Shared("f(g(a),h(b))");
    TermSetProp(t, 0, TermScratch);
    TermCellDelProp(t->args[1], TermScratch);  // h(b) lacks it: b is not visited
    // The walk clears f, g(a) and a, which makes 3. It stops at h(b), so b below keeps its bit.
    EXPECT_EQ(TBTermDelPropCount(t, TermScratch), 3);
    EXPECT_TRUE(TermCellQueryProp(t->args[1]->args[0], TermScratch));
    EXPECT_FALSE(TermCellQueryProp(t->args[0]->args[0], TermScratch));
}

TEST_F(TermFixture, BankPrintersUseEntryNumbers) {
    TermCell* t = Shared("f(g(a),X)");
    EXPECT_EQ(Compact(t), "*5:f(*4:g(*3:a),X1)");
    TBPrintBankInOrder(m_out.file(), m_bank);
    // Each cell has its own line in the order of entry numbers, with its arguments as references.
    // A variable has no entry number and shows its negative code.
    EXPECT_EQ(m_out.take(), "*1 : $true\n*2 : $false\n*3 : a\n*4 : g(*3)\n*5 : f(*4,*-1)\n");
    TBPrintInternalInfo = 1;
    TBPrintBankInOrder(m_out.file(), m_bank);
    // The switch is global, so it is put back before another test prints.
    TBPrintInternalInfo = 0;
    std::string info = m_out.take();
    EXPECT_NE(info.find("*3 : a\t/*  Properties: "), std::string::npos);
    // The compact print above left its marks on the cells. With them g(a) would come out as the
    // bare reference *4.
    TermDelProp(t, 0, TermPrinted);
    TermCellSetProp(t->args[0], TermPrintSelected);
    TBPrintBankTerms(m_out.file(), m_bank);
    EXPECT_EQ(m_out.take(), "*4:g(*3:a)\n");
    // The final 1 asks for the full term without abbreviations, so marks do not matter here.
    TBPrintTerm(m_out.file(), m_bank, t, 1);
    EXPECT_EQ(m_out.take(), "f(g(a),X1)");
}

TEST_F(TermFixture, SweepKeepsMarkedTermsAndTheBanksOwn) {
    tests::support::CapturedFile log;
    GlobalOut = log.file();
    TermCell* keep = Shared("f(g(a),X)");
    Shared("h(b,c)");
    Shared("f(g(b),a)");
    // Ten cells: $true, $false, a, g(a), f(g(a),X), then b, c, h(b,c), g(b) and f(g(b),a). The
    // last five are not reachable from `keep`.
    long before = m_bank->term_store.cell_count;
    TBGCMarkTerm(m_bank, keep);
    EXPECT_EQ(TBGCSweep(m_bank), before - 2 - 3);  // all but $true, $false, a, g(a), f(..)
    EXPECT_EQ(Print(keep), "f(g(a),X1)");
    EXPECT_EQ(m_bank->term_store.cell_count, 5);
    EXPECT_EQ(log.take(), "# Garbage collection reclaimed 5 unused term cells.\n");
    // Nothing marked: only $true and $false survive, and a second sweep reclaims nothing.
    EXPECT_EQ(TBGCSweep(m_bank), 3);
    EXPECT_EQ(m_bank->term_store.cell_count, 2);
    EXPECT_EQ(TBGCSweep(m_bank), 0);
    EXPECT_EQ(m_bank->term_store.cell_count, 2);
    EXPECT_EQ(m_bank->true_term->entry_no, 1);
    // Cells made after a sweep are born unmarked; entry numbers are never reused.
    TermCell* fresh = Shared("f(g(a),X)");
    // Numbers up to 10 were given out before the sweeps, so a gets 11, g(a) 12 and f 13, although
    // the store was down to two cells.
    EXPECT_EQ(fresh->entry_no, 13);
    TBCreateMinTerm(m_bank, Code("c"));
    // The minimal term survives without a mark, because the bank itself holds on to it.
    EXPECT_EQ(TBGCSweep(m_bank), 3);
    EXPECT_EQ(m_bank->term_store.cell_count, 3);  // $true, $false and the min term
    // The global must stop pointing at the capture's file before `log` goes out of scope.
    GlobalOut = stdout;
    log.take();
}

TEST_F(TermFixture, SweepReportsUnderVerboseAndOutputLevel) {
    Shared("f(a)");
    // The settings are changed in a child process, so they do not reach the other tests, and its
    // two output streams are captured apart.
    ChildResult r = RunChild([this] {
        Verbose = 1;
        TBGCSweep(m_bank);
        OutputLevel = 0;
        Verbose = 0;
        TBGCSweep(m_bank);  // silent
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "ondrik: Garbage collection started.\n"
              "Garbage collection reclaimed 2 unused term cells.\n");
    // One line for two sweeps: at output level 0 the second prints nothing. The '#' makes the
    // message a comment on standard output and is missing on the error stream.
    EXPECT_EQ(r.out, "# Garbage collection reclaimed 2 unused term cells.\n");
}

TEST_F(TermFixture, SweepClearsTheAbbreviations) {
    // The 5 is a name chosen by the text and not the entry number, which is 4 for f(a) in this
    // bank.
    TermCell* t = Shared("*5:f(a)");
    TBGCMarkTerm(m_bank, t);
    tests::support::CapturedFile log;
    GlobalOut = log.file();
    TBGCSweep(m_bank);
    GlobalOut = stdout;
    EXPECT_TRUE(m_bank->abbrev_index.empty());
    // With the old entry still in the index, this would end in the error for an abbreviation
    // defined twice.
    EXPECT_EQ(Shared("*5:f(a)"), t);  // redefinable after the sweep
    // The definition just made is in the index again, and the sweep in the child removes it. The
    // child is needed because the reader's error ends the process.
    ChildResult r = RunChild([this] {
        TBGCSweep(m_bank);
        Shared("*5");
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "ondrik: " + StringPos("*5", 1, 1) + "Abbreviation *5 undefined\n");
}

TEST_F(TermFixture, CompactPropertiesOutsideTheBankMaskAreIgnored) {
    // 0x8000 is the collector's mark: taken from the input it would hide f(a) from the marking
    // walk, and the sweep would free a below a surviving f(a).
    TermCell* t = Shared("*5/32768:f(*3/1024:a)");
    EXPECT_EQ(t->properties & (TermGCMark | TermPrinted | TermRestricted), 0u);
    EXPECT_EQ(t->args[0]->properties & (TermGCMark | TermPrinted), 0u);
    tests::support::CapturedFile log;
    GlobalOut = log.file();
    TBGCMarkTerm(m_bank, t);
    // Nothing is reclaimed, so the marking walk did go through f(a) down to a.
    EXPECT_EQ(TBGCSweep(m_bank), 0);
    GlobalOut = stdout;
    EXPECT_EQ(Print(t), "f(a)");
    // Had a printed mark been taken from the input, the term would come out as a bare reference.
    // The numbers are the bank's own, 4 and 3, not the 5 and 3 of the text.
    EXPECT_EQ(Compact(t), "*4:f(*3:a)");
}

TEST_F(TermFixture, AbbreviationNumbersNeedNoTableOfTheirSize) {
    // The index holds one entry per defined number, so its size follows the count of definitions
    // and not the largest number.
    TermCell* t = Shared("f(*99999999999:a,*99999999999)");
    EXPECT_EQ(Print(t), "f(a,a)");
    EXPECT_EQ(m_bank->abbrev_index.size(), 1u);
    EXPECT_EQ(Print(Shared("*0:b")), "b");
}

TEST(TermBankErrors, ReaderErrorsEndWithStatusTwo) {
    struct Case {
        const char* name;
        const char* setup;  // read first, no error expected
        const char* text;
        // `StringPos` takes the text, the line and the column of the token at which the reader
        // stops. For g(f(a),f(b,c)) that is column 8, the second f.
        std::string err;
    } cases[] = {
        {"undefined abbreviation",
         "",
         "*7",
         "ondrik: " + StringPos("*7", 1, 1) + "Abbreviation *7 undefined\n"},
        {"abbreviation defined twice",
         "",
         "f(*3:a,*3:b)",
         "ondrik: " + StringPos("f(*3:a,*3:b)", 1, 8) + "Abbreviation *3 already defined\n"},
        {"negative abbreviation",
         "",
         "*-3",
         "ondrik: " + StringPos("*-3", 1, 2) +
             "(just read '-'): Integer (sequence of digits) expected, but Hyphen ('-') read \n"},
        {"arity clash",
         "",
         "g(f(a),f(b,c))",
         "Problem: f 2 != 1\nondrik: " + StringPos("g(f(a),f(b,c))", 1, 8) +
             "f used with arity 2, but registered with arity 1\n"},
        {"predicate as argument",
         "q(a)",
         "p(q(a))",
         "ondrik: " + StringPos("p(q(a))", 1, 7) +
             "(just read ')'): Predicate used as function symbol in preceeding term\n"},
        {"predicate as second argument",
         "q(a)",
         "p(b, q(a))",
         "ondrik: " + StringPos("p(b, q(a))", 1, 10) +
             "(just read ')'): Predicate used as function symbol in preceeding term\n"},
        {"number with arguments",
         "",
         "f(1(a))",
         "ondrik: " + StringPos("f(1(a))", 1, 4) +
             "(just read '('): Number cannot have argument list (consider --free-numbers)\n"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own process because the error ends it, and its own bank and signature
        // so that symbols registered by one case cannot disturb the next.
        ChildResult r = RunChild([&c] {
            TmpErrno = 0;
            Signature* sig = SigAlloc();
            TermBank* bank = TBAlloc(0, sig);
            if (*c.setup != '\0') {
                Scanner* pre = CreateScanner(StreamTypeUserString, c.setup, true, nullptr);
                TermCell* t = TBTermParse(pre, bank);
                // Makes the symbol of the setup term a predicate. The reader notices the misuse
                // after it has read q(a) as an argument, so the reported position is the token
                // behind it.
                SigSetPredicate(sig, t->f_code, 1);
                DestroyScanner(pre);
            }
            Scanner* in = CreateScanner(StreamTypeUserString, c.text, true, nullptr);
            // Nothing is released afterwards, since the reader is expected to end the process
            // here.
            TBTermParse(in, bank);
        });
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(TermFixture, ArgumentSymbolsBecomeFunctions) {
    TermCell* t = Shared("p(f(a),X)");
    EXPECT_TRUE(SigIsFunction(m_sig, Code("f")));
    EXPECT_TRUE(SigIsFunction(m_sig, Code("a")));
    // Symbols are registered as functions by their use as arguments. The top symbol may still turn
    // out to be a predicate, so it is left open.
    EXPECT_FALSE(SigIsFunction(m_sig, t->f_code));  // the top itself is not marked
    Scanner* in = CreateScanner(StreamTypeUserString, "(b, g(c))", true, nullptr);
    TermCell** args = nullptr;
    EXPECT_EQ(TBTermParseArgList(in, &args, m_bank), 2);
    EXPECT_EQ(Print(args[1]), "g(c)");
    EXPECT_TRUE(SigIsFunction(m_sig, Code("g")));
    // The array belongs to the caller and is freed with the length the reader returned. The terms
    // in it belong to the bank.
    TermArgArrayFree(args, 2);
    DestroyScanner(in);
    in = CreateScanner(StreamTypeUserString, "()", true, nullptr);
    // An empty list gives length 0 and a null array, so there is nothing to free.
    EXPECT_EQ(TBTermParseArgList(in, &args, m_bank), 0);
    EXPECT_EQ(args, nullptr);
    DestroyScanner(in);
}

TEST_F(TermFixture, DeepSharedTermsAreReadPrintedMarkedAndCopiedIteratively) {
    // A walk that called itself for each level would need a million nested calls here and could
    // exhaust the stack.
    const long depth = 1000000;
    std::string text;
    // Each level takes three characters, "f(" and ")", and the innermost a takes one more.
    text.reserve(3 * depth + 1);
    for (long i = 0; i < depth; ++i) {
        text += "f(";
    }
    text += "a";
    text.append(depth, ')');
    TermCell* t = Shared(text.c_str());
    // The innermost a has entry 3 and each f takes the next number, so the outermost has depth +
    // 3. The weight is 2 for each of the depth + 1 symbols.
    EXPECT_EQ(t->entry_no, depth + 3);
    EXPECT_EQ(t->weight, 2 * (depth + 1));
    std::string compact = Compact(t);
    EXPECT_EQ(compact.substr(0, 22), "*1000003:f(*1000002:f(");
    std::string tail = "*4:f(*3:a" + std::string(depth, ')');
    EXPECT_TRUE(compact.ends_with(tail)) << compact.substr(compact.size() - depth - 20, 30);
    EXPECT_EQ(Print(t).size(), 3 * depth + 1);
    // Reading the compact text back nests the definitions a million deep too.
    TermBank* second = TBAlloc(0, m_sig);
    TermCell* u = Shared(compact.c_str(), second);
    EXPECT_EQ(TermDepth(u), depth + 1);
    // Copies from the first bank into the second and must arrive at the cell that reading the
    // compact text has already made there.
    TermCell* v = TBInsert(second, t, 0);
    EXPECT_EQ(v, u);
    TBFree(second);
    tests::support::CapturedFile log;
    GlobalOut = log.file();
    TBGCMarkTerm(m_bank, t);
    EXPECT_EQ(TBGCSweep(m_bank), 0);
    // The marks are gone after the first sweep, so the whole chain is reclaimed: all f cells and
    // the a.
    EXPECT_EQ(TBGCSweep(m_bank), depth + 1);
    GlobalOut = stdout;
}

// ---- Outputs do not depend on where the cells lie.

// Deterministic pseudo-random terms over a small signature.
std::string RandomTerm(unsigned& seed, int depth) {
    seed = seed * 1103515245u + 12345u;
    unsigned r = (seed >> 16) % 8;
    // Depth 0 forces a leaf, which bounds the recursion; above it three of the eight values give a
    // leaf as well.
    if (depth == 0 || r < 3) {
        static const char* leaves[] = {"a", "b", "c", "X", "Y", "Z", "d", "e"};
        return leaves[(seed >> 8) % 8];
    }
    static const char* fun[] = {"f", "g", "h"};
    static const int arity[] = {1, 2, 3};
    // The symbol and its arity share one index, so f has one argument, g two and h three
    // throughout, as the signature demands.
    int k = static_cast<int>((seed >> 4) % 3);
    std::string s = std::string(fun[k]) + "(";
    for (int i = 0; i < arity[k]; ++i) {
        if (i > 0) {
            s += ',';
        }
        s += RandomTerm(seed, depth - 1);
    }
    return s + ")";
}

// Reads the same terms with `padding` extra allocations interleaved (shifting every address:
// blocks of the system and blocks of the size classes, which may be carved from a chunk that
// the parent process left with room),
// writes every address-independent output to standard output, the bucket statistics to
// `distrib_path`, and ends with an undefined abbreviation (an error text on stderr).
void AddressDriver(int padding, const std::string& distrib_path) {
    MemFlushFreeList();  // cached blocks of earlier tests would give both runs the same cells
    // The blocks stay allocated until the child ends. Freed ones could be handed out again, and
    // the cells would move back to their old places.
    std::vector<void*> noise;
    for (int i = 0; i < padding; ++i) {
        noise.push_back(std::malloc(static_cast<std::size_t>(24 + 40 * i)));
        noise.push_back(SizeClassAlloc(static_cast<std::size_t>(24 + 40 * i)));
    }
    Signature* sig = SigAlloc();
    SigInsertFOFCodes(sig);
    TermBank* bank = TBAlloc(0, sig);
    unsigned seed = 42;
    std::vector<TermCell*> terms;
    for (int i = 0; i < 400; ++i) {
        std::string text = RandomTerm(seed, 6);
        // The sizes vary with both indices between 8 and 207 bytes, so the extra blocks fall
        // between the cells of successive terms in many size classes. With padding 0 nothing is
        // added.
        for (int j = 0; j < padding; ++j) {
            noise.push_back(std::malloc(static_cast<std::size_t>(8 + (i * 7 + j) % 200)));
            noise.push_back(SizeClassAlloc(static_cast<std::size_t>(8 + (i * 5 + j) % 200)));
        }
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        TermCell* t = TBTermParse(in, bank);
        DestroyScanner(in);
        terms.push_back(t);
        TermPrint(stdout, t, sig, 0);
        std::fputc(' ', stdout);
        // The printed marks stay from term to term, so a subterm already shown appears as a
        // reference. The output thus depends on the order of printing as well.
        TBPrintTermCompact(stdout, bank, t);
        std::fputc('\n', stdout);
    }
    TBPrintBankInOrder(stdout, bank);
    // Marks every third term, so the sweep frees many cells but keeps those shared with a marked
    // term. The second listing shows what remained.
    for (std::size_t i = 0; i < terms.size(); i += 3) {
        TBGCMarkTerm(bank, terms[i]);
    }
    TBGCSweep(bank);
    TBPrintBankInOrder(stdout, bank);
    // The bucket statistics depend on the addresses. They go to a file of their own, since on
    // standard output they would make the two runs differ.
    FILE* distrib = std::fopen(distrib_path.c_str(), "w");
    TermCellStorePrintDistrib(distrib, &bank->term_store);
    std::fclose(distrib);
    // The random texts define no abbreviations, so *12 is unknown and the reader ends the child
    // with status 2.
    Scanner* in = CreateScanner(StreamTypeUserString, "f(*12)", true, nullptr);
    TBTermParse(in, bank);
}

TEST(TermBankAddresses, OutputsAreIndependentOfTheCellAddresses) {
    tests::support::TempDir dir("ttterms");
    ASSERT_FALSE(dir.Dir().empty());
    ChildResult plain = RunChild([&] { AddressDriver(0, dir.Path("d0")); });
    ChildResult padded = RunChild([&] { AddressDriver(13, dir.Path("d1")); });
    EXPECT_EQ(plain.status, 2);
    EXPECT_EQ(padded.status, 2);
    // Two empty outputs would be equal too, so the comparison counts for something only with
    // enough text.
    EXPECT_GT(plain.out.size(), 10000u);
    EXPECT_EQ(plain.out, padded.out);
    EXPECT_EQ(plain.err, padded.err);
    EXPECT_NE(plain.err.find("Abbreviation *12 undefined"), std::string::npos);
    // The two runs really had different layouts: their bucket statistics differ.
    EXPECT_NE(ReadFile(dir.Path("d0")), ReadFile(dir.Path("d1")));
}

}  // namespace
}  // namespace term_test
