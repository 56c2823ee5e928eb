// The parser of the text proper: the errors of statements, justifications, proofs, case
// reasoning, blocks, patterns and schemes with their positions; the items and blocks it opens
// and closes; and the rulings on redefinitions, self-finishing definitions, definiens labels
// and the synchronisation of case reasoning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/checker_parser/parser_test_util.h"

using parser_test::ErrorCase;
using parser_test::ParserTest;
using Strings = std::vector<std::string>;

namespace {

TEST_F(ParserTest, ErrorsOfStatementsAndProofs) {
    const ErrorCase cases[] = {
        {"correct-proof", "theorem T: x = x\nproof\n let x be set;\n thus x = x by T;\nend;", {}},
        // Each stray "end" at the top level is reported, with its optional semicolon.
        {"stray-ends", "end;\nend\nx = x;", {"216@3.3", "216@4.3"}},
        {"semicolon-missing", "reserve x for set\ntheorem x = x;", {"330@3.18"}},
        // A block left open: 215 where it began, 214 after the last token read.
        {"end-missing",
         "theorem x = x\nproof\n thus x = x;\ntheorem x = x;",
         {"215@4.5", "214@5.13"}},
        {"skipped-proof-ended-early",
         "theorem x = x\n@proof\n thus x = x;\nreserve x for set;",
         {"215@4.6", "214@5.13"}},
        // The body of a skipped proof is not parsed; its inner blocks are counted.
        {"skipped-proof-nested",
         "theorem x = x\n@proof now hereby end; end; case x; end; x x x; end;\nx = x;",
         {}},
        {"statement-expected", "x = x;\nthen;", {"391@4.5"}},
        {"justification-missing", "x = x y;", {"395@3.7"}},
        {"reference-missing", "x = x by ;", {"308@3.10"}},
        {"reference-number-missing", "x = x by ABC:;", {"307@3.14"}},
        {"reference-colon-missing", "x = x by ABC;", {"384@3.13"}},
        {"library-references", "x = x by ABC:1, def 2, T, ABC:3;", {}},
        // A wrong reference-kind word is reported and read past.
        {"def-expected", "x = x by ABC:sch 1;", {"312@3.16"}},
        {"sch-expected", "x = x from ABC:def 1;", {"313@3.18"}},
        {"sch-missing", "x = x from ABC:1;", {"313@3.16"}},
        {"scheme-references", "x = x from S(A1, ABC:2);\nx = x from ABC:sch 4;", {}},
        {"identifier-expected", "reserve for set;", {"300@3.8"}},
        {"for-missing", "reserve x set;", {"382@3.10"}},
        {"equality-missing", "set y x;", {"380@3.6"}},
        {"as-missing", "reconsider x set;", {"388@3.13"}},
        {"private-functor-parenthesis", "deffunc F set;", {"360@3.10"}},
        {"private-predicate-bracket", "defpred P set;", {"361@3.10"}},
        {"means-missing", "defpred P[set] x = x;", {"386@3.15"}},
        {"private-definitions", "deffunc F(set, set) = x;\ndefpred P[] means x = x;", {}},
        {"iterative-equality", "x = x by T\n .= x\n .= x by T;", {}},
        {"consider-such-that", "consider x, y being set, z such that A: x = y and z = z;", {}},
    };
    ExpectErrors(cases);
}

TEST_F(ParserTest, TextWithoutBeginGives213AtItsEnd) {
    EXPECT_EQ(ParseArticle("environ\nreserve x for set;\n").errors, Strings{"213@2.20"});
}

TEST_F(ParserTest, EveryBeginStartsTextAgainAndWhatPrecedesTheFirstIsSkipped) {
    const auto& r =
        ParseArticle("environ vocabularies TEST; x x ( ;\nbegin\nx = x;\nbegin\nbegin\nx = x;\n");
    EXPECT_EQ(r.errors, Strings{});
    EXPECT_EQ(r.trace,
              (Strings{"block 0",
                       "begin",
                       "item 6",
                       "prop P",
                       "~item 6",
                       "begin",
                       "begin",
                       "item 6",
                       "prop P",
                       "~item 6",
                       "~block 0"}));
}

TEST_F(ParserTest, ErrorsOfCaseReasoning) {
    const ErrorCase cases[] = {
        {"cases",
         "theorem x = x proof\n per cases by T;\n case x = x;\n thus x = x;\n end;\n"
         " case A: x = x;\n end;\nend;",
         {}},
        {"per-missing", "theorem x = x proof\n case x = x; end;\nend;", {"231@3.20"}},
        {"cases-missing", "theorem x = x proof per;\n case x = x; end;\nend;", {"351@3.24"}},
        {"no-case", "theorem x = x proof per cases;\nend;", {"232@3.31"}},
        {"case-then-suppose",
         "theorem x = x proof per cases;\n case x = x; end;\n"
         " suppose x = x; end;\nend;",
         {"58@5.8"}},
        // Cases nest: a case's reasoning may end in a case reasoning of its own.
        {"nested-cases",
         "theorem x = x proof per cases;\n suppose x = x;\n  per cases;\n"
         "  case x = x; end;\n end;\nend;",
         {}},
        {"suppose-at-top", "suppose x = x;", {"391@3.7"}},
        {"per-at-top", "per cases by T;", {"391@3.3"}},
    };
    ExpectErrors(cases);
}

TEST_F(ParserTest, ErrorsOfDefinitionsNotationsRegistrationsAndSchemes) {
    const ErrorCase cases[] = {
        {"definitions",
         "definition let x, y be set such that A: x = y;\n"
         " pred x c= y means :D: x = y if x = x, y = y if y = y otherwise x in y;\n"
         " func x + y -> set equals x if x = x otherwise y;\n coherence;\n existence by T;\n"
         " correctness;\n mode Element of x -> set means x = x;\n mode Mode0 is set;\n"
         " attr x is empty means x = x;\n"
         " struct (set) Struct over x (# carrier, carrier -> set, carrier -> set #);\nend;",
         {}},
        {"equals-outside-functor", "definition pred x c= y equals x; end;", {"185@3.29"}},
        {"no-predicate-pattern", "definition pred x means x = x; end;", {"301@3.23"}},
        {"no-mode-pattern", "definition mode of x means x = x; end;", {"303@3.18"}},
        {"no-functor-pattern", "definition func ; end;", {"399@3.17"}},
        {"functor-symbol-missing", "definition func x y equals x; end;", {"302@3.18"}},
        {"structure-symbol-missing", "definition struct (# x -> set #); end;", {"304@3.18"}},
        {"selector-missing", "definition struct Struct (# x -> set #); end;", {"305@3.28"}},
        {"attribute-missing", "definition attr x is y means x = x; end;", {"306@3.21"}},
        {"is-missing-in-attribute", "definition attr x empty means x = x; end;", {"383@3.18"}},
        {"that-missing", "definition let x such x = x; end;", {"350@3.22"}},
        {"if-missing", "definition func + equals x if x = x, x x = x; end;", {"381@3.39"}},
        {"reconsider-in-definition", "definition reconsider x = x as set; end;", {"228@3.21"}},
        {"block-end-missing", "definition let x be set;\ntheorem x = x;", {"215@3.10", "214@3.25"}},
        {"notations",
         "notation let x, y be set;\n synonym x in y for x c= y;\n antonym x in y for x is empty;\n"
         " synonym x + y for x + y;\n synonym Element of x for Mode0;\n"
         " antonym x is empty for x is empty;\nend;",
         {}},
        {"no-notation-pattern", "notation synonym the x for y; end;", {"314@3.20"}},
        {"mode-antonym", "notation antonym Mode0 for Mode0; end;", {"314@3.22"}},
        {"item-outside-its-place", "notation x = x; end;", {"392@3.10"}},
        {"registrations",
         "registration let x be set;\n cluster empty set;\n cluster non empty -> empty set;\n"
         " coherence;\n cluster x + x -> empty;\n"
         " identify x + y with y + x when x = y;\n compatibility;\nend;",
         {}},
        {"cluster-arrow-missing", "registration cluster x; end;", {"385@3.23"}},
        {"cluster-identifier-before-arrow", "registration cluster x -> empty; end;", {"302@3.22"}},
        {"with-missing", "registration identify x + y, x + y; end;", {"390@3.28"}},
        {"scheme",
         "scheme S { A, B() -> set, P[set, set] } : P[A, B]\n provided x = x and y = y"
         "\nproof thus thesis; end;",
         {}},
        {"scheme-brace-missing", "scheme S P[set]} : P[x] proof end;", {"362@3.9"}},
        {"scheme-parameter", "scheme S { A } : x = x proof end;", {"364@3.14"}},
        {"scheme-proof-missing", "scheme S { P[set] } : P[x]\nend;", {"389@4.3"}},
    };
    ExpectErrors(cases);
}

TEST_F(ParserTest, ItemsAndBlocksOpenAndCloseInPairs) {
    // Kinds: items 3 theorem, 12 generalization, 15 per cases, 16 conclusion, 17 case block,
    // 19 suppose head, 6 regular statement; blocks 0 main, 3 proof, 8 suppose, 1 diffuse.
    const auto& r = Parse(
        "theorem x = x proof\n let x be set;\n per cases;\n suppose x = x & x = x;\n"
        " thus x = x;\n end;\nend;\nnow end;\n");
    EXPECT_EQ(r.errors, Strings{});
    EXPECT_EQ(r.trace,
              (Strings{"block 0",      "begin",    "item 3",   "prop P",  "block 3",  "item 12",
                       "~item 12",     "item 15",  "~item 15", "item 17", "block 8",  "item 19",
                       "prop (P & P)", "~item 19", "item 16",  "prop P",  "~item 16", "~block 8",
                       "~item 17",     "~block 3", "~item 3",  "item 6",  "block 1",  "~block 1",
                       "~item 6",      "~block 0"}));
}

TEST_F(ParserTest, RedefinitionBelongsToTheRoundOfItsDefinition) {
    // No item is finished between "redefine" and the definition after it, and the definition,
    // which finishes itself, is not finished again by the block's loop.
    const auto& r = Parse("definition redefine pred x c= y; end;\n");
    EXPECT_EQ(r.errors, Strings{});
    EXPECT_EQ(r.trace,
              (Strings{"block 0",
                       "begin",
                       "item 0",
                       "block 4",
                       "redefine",
                       "item 24",
                       "~item 24",
                       "conditions",
                       "definition end",
                       "~block 4",
                       "~item 0",
                       "~block 0"}));
}

TEST_F(ParserTest, DefinitionFinishesItselfBeforeItsProperties) {
    // Items: 24 the predicate definition, 23 a property, 21 a correctness condition.
    const auto& r = Parse(
        "definition pred x c= y means :L: x = y; reflexivity; end;\n"
        "definition func x + y -> set means x = y; existence; end;\n");
    EXPECT_EQ(r.errors, Strings{});
    EXPECT_EQ(r.trace,
              (Strings{"block 0",        "begin",          "item 0",     "block 4", "item 24",
                       "definiens",      "~item 24",       "conditions", "item 23", "~item 23",
                       "definition end", "~block 4",       "~item 0",    "item 0",  "block 4",
                       "item 25",        "definiens",      "~item 25",   "item 21", "~item 21",
                       "conditions",     "definition end", "~block 4",   "~item 0", "~block 0"}));
}

TEST_F(ParserTest, ItemsThatReadNothingDoNotStopTheLoops) {
    // "hereby" opens no item outside a reasoning: reported once, then read past, so that the
    // parse goes on instead of meeting it again and again.
    for (const char* text : {"hereby x = x;\nx = x;\n",
                             "definition hereby x = x; end;\n",
                             "registration hereby x = x; end;\n"}) {
        SCOPED_TRACE(text);
        const auto& r = Parse(text);
        ASSERT_EQ(r.errors.size(), 1U);
        EXPECT_EQ(r.errors[0].substr(0, 4), "391@");
    }
}

TEST_F(ParserTest, CaseReasoningIsSynchronisedBeforeItsPer) {
    // The last item before "per cases" skips to "per" after its error; the case reasoning
    // reads "per" in synchronisation again, with no second error and no failed assertion.
    EXPECT_EQ(Parse("theorem x = x proof x = x y per cases;\n suppose x = x; end;\nend;\n").errors,
              Strings{"395@3.27"});
}

}  // namespace

TEST_F(ParserTest, ItemsAmongTheCasesAreHeldByABlockOfTheFirstCasesKind) {
    // After 232 the items that belong to no case (here a diffuse statement) are read in a block
    // of the first case's kind (7 case, with item 18, its head) that has an empty head and no
    // "end" of its own; blocks and items still come in pairs.
    const auto& r = Parse("theorem x = x proof\n per cases;\n case x = x; end;\n now end;\nend;\n");
    EXPECT_EQ(r.errors, Strings{"232@5.18"});
    EXPECT_EQ(r.trace,
              (Strings{"block 0",  "begin",    "item 3",   "prop P",   "block 3",  "item 15",
                       "~item 15", "item 17",  "block 7",  "item 18",  "prop P",   "~item 18",
                       "~block 7", "~item 17", "item 17",  "block 7",  "item 18",  "~item 18",
                       "item 6",   "block 1",  "~block 1", "~item 6",  "~block 7", "~item 17",
                       "~block 3", "~item 3",  "~block 0"}));
}
