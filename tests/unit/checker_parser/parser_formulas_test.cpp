// The parser of formulas, terms and types: how the connectives bind, the quantifiers and their
// scopes, the argument counts of the ".prf" tables, and the errors of terms, types and
// formulas with their positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/checker_parser/parser_test_util.h"

using parser_test::ErrorCase;
using parser_test::ParserTest;
using Strings = std::vector<std::string>;

namespace {

struct ShapeCase {
    const char* name;
    const char* formula;   // the proposition of a theorem
    const char* rendered;  // its shape as the hooks saw it
};

TEST_F(ParserTest, ConnectivesAndQuantifiersBindAsTheGrammarSays) {
    const ShapeCase cases[] = {
        // "&" binds tighter than "or", which binds tighter than "implies".
        {"and-before-or", "x = x & x = x or x = x", "((P & P) | P)"},
        {"or-before-implies", "x = x or x = x implies x = x & x = x", "((P | P) > (P & P))"},
        {"and-chains-left", "x = x & x = x & x = x", "((P & P) & P)"},
        {"or-chains-left", "x = x or x = x or x = x", "((P | P) | P)"},
        {"right-of-or-takes-and", "x = x or x = x & x = x", "(P | (P & P))"},
        // "not" negates one primary formula only.
        {"not-binds-first-operand", "not x = x & x = x", "(~P & P)"},
        {"not-of-parentheses", "not (x = x & x = x)", "~(P & P)"},
        {"iff", "x = x iff x = x", "(P = P)"},
        // A quantifier's scope is a whole formula, implication included.
        {"for-scope-is-formula", "for x holds x = x implies x = x", "A[(P > P)]"},
        {"for-restricted", "for x st x in x holds x = x", "A[P: P]"},
        {"nested-quantifier-without-holds", "for x for y holds x = y", "A[A[P]]"},
        {"for-then-ex", "for x ex y st x = y", "A[E[P]]"},
        {"typed-segments", "for x, y being set, z being Element of x holds x = z", "A[P]"},
        // Parentheses only group.
        {"parenthesised-left", "(x = x or x = x) & x = x", "((P | P) & P)"},
        {"double-parentheses", "((x = x))", "P"},
        {"term-in-parentheses", "(x) = x", "P"},
        {"is-attribute", "x is non empty", "is"},
        {"is-type", "x is empty Element of x", "is"},
        {"is-not", "x is not set", "is"},
        {"private-predicate", "P[x, x] & P[]", "(S & S)"},
        {"thesis-contradiction", "thesis or contradiction", "(thesis | contradiction)"},
        {"qua-and-infix", "x qua set + (x qua set) = x", "P"},
        {"left-argument-list", "x, x R2 x, x", "P"},
        {"prefix-functor", "+ x = x", "P"},
        {"fraenkel", "{x where x is set, y, z is Element of x : x in y} = x", "P"},
        {"enumeration-and-bracket", "{x, x} = [: x, x :]", "P"},
        {"selector-aggregate", "the carrier of x = Struct (# x #)", "P"},
        {"sub-aggregate-it-numeral", "the Struct of it = 7", "P"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& r = Parse(std::string("theorem ") + c.formula + ";\n");
        EXPECT_EQ(r.errors, Strings{});
        EXPECT_EQ(Propositions(), Strings{c.rendered});
    }
}

TEST_F(ParserTest, ErrorsOfTermsTypesAndFormulasAreReportedOncePerItem) {
    const ErrorCase cases[] = {
        // Neither implication nor equivalence associates: 336 at the second one.
        {"implies-twice", "theorem x = x implies x = x implies x = x;", {"336@3.35"}},
        {"iff-after-implies", "x = x implies x = x iff x = x;", {"336@3.23"}},
        {"holds-missing", "theorem for x x = x;", {"340@3.14"}},
        {"st-missing", "theorem ex x x = x;", {"387@3.13"}},
        {"no-formula", "theorem ;", {"396@3.9"}},
        {"no-term", "set y = ;", {"397@3.9"}},
        {"no-type", "reserve x for ;", {"398@3.14"}},
        {"is-without-type", "x is;", {"309@3.5"}},
        {"no-predicate", "x x;", {"321@3.2"}},
        {"the-without-selector", "set y = the x;", {"320@3.13"}},
        {"of-missing-after-the-structure", "set y = the Struct x;", {"329@3.19"}},
        {"of-after-mode-without-arguments", "reserve x for Mode0 of x;", {"183@3.22"}},
        {"closing-parenthesis", "set y = F(x;", {"370@3.12"}},
        {"closing-bracket-of-private-predicate", "P[x;", {"371@3.4"}},
        {"closing-brace", "set y = {x where x is set : x = x;", {"372@3.34"}},
        {"is-missing-in-fraenkel-segment", "set y = {x where x set : x = x};", {"383@3.19"}},
        {"colon-missing-in-fraenkel", "set y = {x where x is set x = x};", {"384@3.26"}},
        {"closing-functor-bracket", "set y = [: x, x;", {"310@3.16"}},
        {"aggregate-brackets", "set y = Struct x;", {"363@3.15"}},
        {"identifier-expected-in-segment", "theorem for , holds x = x;", {"300@3.12"}},
        // A parenthesised argument list must be followed by a functor.
        {"argument-list-without-functor", "set y = (x, x);", {"302@3.15"}},
        // Only the first error of an item is reported; the next item reports its own.
        {"first-error-only",
         "theorem x = x implies x = x implies ex x x = x;\nx is;",
         {"336@3.35", "309@4.5"}},
        // The scanner's error tokens report their own number in place of the parser's.
        {"tab-character", "x =\tx;", {"201@3.4"}},
        {"numeral-too-big", "set y = 32768;", {"202@3.13"}},
        {"unknown-character", "x = x ~;", {"203@3.7"}},
    };
    ExpectErrors(cases);
}

TEST_F(ParserTest, LineCutAt80ColumnsDoesNotHideTheParsersOwnError) {
    // The cut line's error token 200 is reported when it is read; the justification that
    // meets it then reports its own 395 there instead of the token's number.
    const std::string line = "x = x" + std::string(73, ' ') + "zzzzzz;";
    EXPECT_EQ(Parse(line + "\n").errors, (Strings{"200@3.79", "395@3.79"}));
}

TEST_F(ParserTest, ArgumentCountsOfThePrfTablesBoundTheArgumentLists) {
    const ErrorCase cases[] = {
        // "in" takes one right argument: the second is left over for the justification.
        {"one-right-argument", "x in x, x;", {"395@3.7"}},
        {"two-right-arguments", "x R2 x, x;", {}},
        // "=" takes the count of the first predicate's entry.
        {"equality-uses-entry-1", "x = x, x;", {"395@3.6"}},
        {"mode-of-one-argument", "reserve x for Element of x, y for set;", {}},
        // The second term would need a count of 2; the comma starts the next segment, where
        // the identifier x is followed by a further x instead of "for".
        {"mode-argument-left-over", "reserve x for Element of x, x x for set;", {"382@3.30"}},
        {"structure-over", "reserve x for Struct over x;", {}},
    };
    ExpectErrors(cases);
}

TEST_F(ParserTest, PatternsRaiseArgumentCountsNotYetKnown) {
    // A mode whose count is 255 (not yet known) takes the count of its defining pattern, so
    // that later uses read that many arguments and no more.
    const char* vocabulary = "pred = 1 1\nmode M 255\n";
    EXPECT_EQ(Parse("reserve x for M of x, x, x;\n", vocabulary).errors, Strings{});
    EXPECT_EQ(Parse("definition let x, y be set;\n"
                    "mode M of x, y means x = y;\n"
                    "end;\n"
                    "reserve z for M of z, z, z;\n",
                    vocabulary)
                  .errors,
              Strings{"382@6.27"});
}

}  // namespace
