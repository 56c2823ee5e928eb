// Structures through the Parser and Analyzer passes: structure types, aggregates, selectors and
// forgetful functors are identified with the environment's patterns, and each kind that finds
// none reports its own error.
#include <gtest/gtest.h>

#include <string>

#include "analyzer_run.h"
#include "checker/base/constructor_kinds.h"

namespace analyzer_test {
namespace {

namespace base = checker::base;
using tests::fixtures::EnvBuilder;
using tests::fixtures::EnvFixture;

// Formats 7 to 17 after the six of "an": One (no parameters, the field carrier), Two over a set
// (prefix One, fields carrier and second), Three (no fields, no aggregate) and Four (formats,
// but no patterns at all).
constexpr const char* kStructWords =
    "struct One 0\n"    // 7
    "aggr One 1\n"      // 8
    "forget One\n"      // 9
    "struct Two 1\n"    // 10
    "struct Three 0\n"  // 11
    "forget Three\n"    // 12
    "struct Four 0\n"   // 13
    "aggr Four 1\n"     // 14
    "forget Four\n"     // 15
    "sel carrier 1\n"   // 16
    "sel second 1\n";   // 17

/// The fixture "struct" (L1 with the selector U1, L2 over M1 with the prefix L1 and the
/// selectors U1, U2, the aggregate G1 of L1) with L3, a structure without fields (its
/// aggregate G3 has none either), and the patterns of the formats above.
void StructEnvironment(EnvFixture& env) {
    EnvBuilder b(tests::fixtures::NamedEnvFixture("struct"));
    b.Structure({}, {}, 3, {});
    b.Aggregate({}, "G3", 0, {});
    b.Pattern(base::noStructMode, {}, {}, 'L', 1, 7)
        .Pattern(base::noAggregate, {"M1"}, {1}, 'G', 1, 8)
        .Pattern(base::noForgetFunctor, {"G1"}, {1}, 'J', 1, 9)
        .Pattern(base::noStructMode, {"M1"}, {1}, 'L', 2, 10)
        .Pattern(base::noStructMode, {}, {}, 'L', 3, 11)
        .Pattern(base::noForgetFunctor, {"G3"}, {1}, 'J', 3, 12)
        .Pattern(base::noSelector, {"G1"}, {1}, 'U', 1, 16)
        .Pattern(base::noSelector, {"M1", "G2(A1)"}, {2}, 'U', 2, 17);
    env = b.Take();
}

std::unique_ptr<tests::support::ChildRun> RunStruct(const std::string& item) {
    return RunArticle(std::string(kAnHeader) + item + "\n", StructEnvironment, kStructWords);
}

/// The sentence of the first theorem.
XmlNode Sentence(tests::support::ChildRun& run) {
    return ParseXml(run.File("an1.xml")).Kid("JustifiedTheorem").Kid("Proposition");
}

TEST(StructureTermsTest, AggregateAndSelectorOfAStructureWithoutParameters) {
    auto run = RunStruct("theorem for s being One holds the carrier of s = One(# the carrier of s #);");
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode forall = Sentence(*run).Kid("For");
    EXPECT_EQ(forall.Kid("Typ").Attr("kind"), "G");
    EXPECT_EQ(forall.Kid("Typ").Attr("nr"), "1");
    const XmlNode& eq = forall.Kid("Pred");
    EXPECT_EQ(eq.KidNames(), "Func Func");
    const XmlNode& sel = eq.Kid("Func", 0);
    EXPECT_EQ(sel.Attr("kind"), "U");
    EXPECT_EQ(sel.Attr("nr"), "1");
    EXPECT_EQ(sel.KidNames(), "Var");
    const XmlNode& aggr = eq.Kid("Func", 1);
    EXPECT_EQ(aggr.Attr("kind"), "G");
    EXPECT_EQ(aggr.Attr("nr"), "1");
    EXPECT_EQ(aggr.KidNames(), "Func");
}

TEST(StructureTermsTest, SelectorsTakeTheParametersFromTheStructureType) {
    // second is a field of Two itself: its parameter z comes before t; carrier is reached
    // through the prefix One, which has no parameters.
    auto run = RunStruct(
        "theorem for z being set, t being Two over z holds\n"
        "  the second of t = the carrier of t;");
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode sentence = Sentence(*run);
    const XmlNode& inner = sentence.Kid("For").Kid("For");
    EXPECT_EQ(inner.Kid("Typ").Attr("kind"), "G");
    EXPECT_EQ(inner.Kid("Typ").Attr("nr"), "2");
    EXPECT_EQ(inner.Kid("Typ").KidNames(), "Cluster Cluster Var");
    const XmlNode& eq = inner.Kid("Pred");
    const XmlNode& second = eq.Kid("Func", 0);
    EXPECT_EQ(second.Attr("nr"), "2");
    EXPECT_EQ(second.KidNames(), "Var Var");
    EXPECT_EQ(second.Kid("Var", 0).Attr("nr"), "1");
    EXPECT_EQ(second.Kid("Var", 1).Attr("nr"), "2");
    const XmlNode& carrier = eq.Kid("Func", 1);
    EXPECT_EQ(carrier.Attr("nr"), "1");
    EXPECT_EQ(carrier.KidNames(), "Var");
    EXPECT_EQ(carrier.Kid("Var").Attr("nr"), "2");
}

TEST(StructureTermsTest, AForgetfulFunctorBuildsThePrefixAggregateFromTheSelectors) {
    auto run = RunStruct("theorem for z being set, t being Two over z holds the One of t = t;");
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode sentence = Sentence(*run);
    const XmlNode& aggr = sentence.Kid("For").Kid("For").Kid("Pred").Kid("Func");
    EXPECT_EQ(aggr.Attr("kind"), "G");
    EXPECT_EQ(aggr.Attr("nr"), "1");
    const XmlNode& field = aggr.Kid("Func");
    EXPECT_EQ(field.Attr("kind"), "U");
    EXPECT_EQ(field.Attr("nr"), "1");
    EXPECT_EQ(field.Kid("Var").Attr("nr"), "2");
}

TEST(StructureTermsTest, EachStructureNotationFindsItsPatternOrReportsItsError) {
    struct Case {
        const char* item;
        int code;
    };
    const Case cases[] = {
        // Four has formats but no structure-mode, aggregate or forgetful-functor pattern.
        {"theorem for z being Four holds z = z;", 104},
        {"theorem Four(# x #) = x;", 105},
        {"theorem the Four of x = x;", 126},
        // A set does not widen to One: neither its selector nor its forgetful functor fits.
        {"theorem the carrier of x = x;", 126},
        {"theorem the One of x = x;", 126},
        // Three has no fields, so it has no aggregate to forget to.
        {"theorem for z being Three holds the Three of z = z;", 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto run = RunStruct(c.item);
        const std::string err = run->File("an1.err");
        EXPECT_EQ(err.rfind("5 ", 0), 0U) << err;
        ExpectOneErrorOf(err, c.code);
        EXPECT_EQ(run->ExitCode(), 1);
        // The item is written with an incorrect object in its place.
        EXPECT_NE(run->File("an1.xml").find("Error"), std::string::npos);
    }
}

}  // namespace
}  // namespace analyzer_test
