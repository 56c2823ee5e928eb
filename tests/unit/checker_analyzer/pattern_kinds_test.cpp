// What the pattern found for a notation makes of it: a predicate pattern that stands for an
// attribute gives the attribute's formula, and a functor term keeps the terms, not the
// qualifications, of its arguments.
#include <gtest/gtest.h>

#include <string>

#include "analyzer_run.h"
#include "checker/base/constructor_kinds.h"

namespace analyzer_test {
namespace {

namespace base = checker::base;
using tests::fixtures::EnvBuilder;
using tests::fixtures::EnvFixture;

/// tiny with "c=" (format 4) standing for attribute V1 of two loci (as its antonym when
/// `antonym`), and "+" (format 7) for functor K1.
EnvFixture WithAttributePredicate(bool antonym) {
    EnvBuilder b(tests::fixtures::NamedEnvFixture("tiny"));
    b.Attribute({"M1", "M1"}, "M1");
    b.Functor({"M1", "M1"}, "M1");
    b.Pattern(base::noPredicate, {"M1", "M1"}, {1, 2}, 'V', 1, 4);
    b.Pattern(base::noFunctor, {"M1", "M1"}, {1, 2}, 'K', 1, 7);
    EnvFixture env = b.Take();
    for (auto& p : env.patterns) {
        if (p->kind == base::noPredicate && p->formatNr == 4) {
            p->attrPred = true;
            p->antonymic = antonym;
        }
    }
    return env;
}

XmlNode Sentence(bool antonym, const std::string& item) {
    auto run = RunArticle(
        std::string(kAnHeader) + item + "\n",
        [antonym](EnvFixture& env) { env = WithAttributePredicate(antonym); },
        "func + 1 1 64\n");
    EXPECT_EQ(run->File("an1.err"), "") << item;
    return ParseXml(run->File("an1.xml")).Kid("JustifiedTheorem").Kid("Proposition");
}

TEST(PatternKindsTest, APredicatePatternOfAnAttributeGivesTheAttributesFormula) {
    const XmlNode plain = Sentence(false, "theorem for x, y holds x c= y;");
    const XmlNode& attr = plain.Kid("For").Kid("For").Kid("Pred");
    EXPECT_EQ(attr.Attr("kind"), "V");
    EXPECT_EQ(attr.Attr("nr"), "1");
    EXPECT_EQ(attr.KidNames(), "Var Var");
    // An antonymic pattern gives the negation.
    const XmlNode negated = Sentence(true, "theorem for x, y holds x c= y;");
    EXPECT_EQ(negated.Kid("For").Kid("For").Kid("Not").Kid("Pred").Attr("kind"), "V");
}

TEST(PatternKindsTest, AFunctorTermTakesTheTermsOfQualifiedArguments) {
    const XmlNode s = Sentence(false, "theorem for x, y holds x + (y qua set) = x;");
    const XmlNode& sum = s.Kid("For").Kid("For").Kid("Pred").Kid("Func");
    EXPECT_EQ(sum.Attr("kind"), "K");
    EXPECT_EQ(sum.KidNames(), "Var Var");
}

}  // namespace
}  // namespace analyzer_test
