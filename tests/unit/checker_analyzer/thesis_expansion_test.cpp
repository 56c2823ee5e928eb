// The thesis of a proof expanded by definientia: a step may prove what a defined predicate
// means, the expansions are listed with the thesis they lead to, a wrong step is still
// refused, and the number of expansions is bounded.
#include <gtest/gtest.h>

#include <string>

#include "analyzer_run.h"
#include "checker/base/constructor_kinds.h"

namespace analyzer_test {
namespace {

namespace base = checker::base;
using tests::fixtures::EnvBuilder;
using tests::fixtures::EnvFixture;

/// tiny with "c=" (format 4) for predicate R3, given the definiens text of R3 (none when
/// empty).
EnvFixture WithInclusion(const char* definiens) {
    EnvBuilder b(tests::fixtures::NamedEnvFixture("tiny"));
    b.Predicate({"M1", "M1"});
    b.Pattern(base::noPredicate, {"M1", "M1"}, {1, 2}, 'R', 3, 4);
    if (*definiens != '\0')
        b.Definiens('R', 3, {"M1", "M1"}, {1, 2}, "", 'm', {}, definiens);
    return b.Take();
}

/// x c= y means: for z being set holds z in x implies z in y.
constexpr const char* kInclusion = "all(M1;~&(R2(B1,A1),~R2(B1,A2)))";

std::unique_ptr<tests::support::ChildRun> RunWith(const std::string& items, const char* definiens) {
    return RunArticle(std::string(kAnHeader) + items + "\n",
                      [definiens](EnvFixture& env) { env = WithInclusion(definiens); });
}

TEST(ThesisExpansionTest, AProofOfADefinedPredicateFollowsItsDefiniens) {
    auto run = RunWith(
        "theorem for x holds x c= x\n"
        "proof let x be set; let z be set; assume z in x; thus z in x; end;",
        kInclusion);
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& proof = article.Kid("JustifiedTheorem").Kid("Proof");
    EXPECT_EQ(proof.KidNames(),
              "BlockThesis Let Thesis Let Thesis Assume Thesis Conclusion Thesis EndPosition");
    // The first let leaves x c= x unexpanded; the second one needs the definiens once.
    EXPECT_TRUE(proof.Kid("Thesis", 0).Kid("ThesisExpansions").kids.empty());
    const XmlNode& used = proof.Kid("Thesis", 1).Kid("ThesisExpansions");
    ASSERT_EQ(used.KidNames(), "Pair");
    EXPECT_EQ(used.Kid("Pair").Attr("x"), "1");
    EXPECT_EQ(used.Kid("Pair").Attr("y"), "1");
    // The expansions are listed once: the steps after it start from the expanded thesis.
    EXPECT_TRUE(proof.Kid("Thesis", 2).Kid("ThesisExpansions").kids.empty());
    EXPECT_EQ(proof.Kid("Thesis", 3).KidNames(), "Verum ThesisExpansions");
}

TEST(ThesisExpansionTest, StepsAgainstTheExpandedThesis) {
    struct Case {
        const char* name;
        const char* items;
        const char* definiens;
        int code;  ///< 0: accepted
    };
    const Case cases[] = {
        // A conclusion may state the definiens itself.
        {"conclusion of the definiens",
         "theorem for x holds x c= x proof let x be set;\n"
         "thus for z being set holds z in x implies z in x; end;",
         kInclusion,
         0},
        // The expansion does not make a wrong step right: z in y is not the antecedent.
        {"wrong assumption",
         "theorem for x, y holds x c= y proof let x, y be set; let z be set;\n"
         "assume z in y; thus z in x; end;",
         kInclusion,
         52},
        {"wrong conclusion",
         "theorem for x holds x c= x proof let x be set;\n"
         "thus for z being set holds z in x implies x in z; end;",
         kInclusion,
         51},
        // Without a definiens there is nothing to generalize.
        {"no definiens", "theorem for x holds x c= x proof let x be set; let z be set; end;", "",
         55},
        // An expanded thesis that is not used up is still left.
        {"expansion left", "theorem for x holds x c= x proof let x be set; end;", kInclusion, 70},
        // A definiens that restates its predicate expands without end: the twenty expansions
        // give up instead.
        {"endless expansion",
         "theorem for x holds x c= x proof let x be set; let z be set; end;",
         "R3(A1,A2)",
         55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = RunWith(c.items, c.definiens);
        const std::string err = run->File("an1.err");
        if (c.code == 0) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(run->ExitCode(), 0);
            continue;
        }
        ExpectOneErrorOf(err, c.code);
        EXPECT_EQ(run->ExitCode(), 1);
    }
}

TEST(ThesisExpansionTest, CaseBlocksSplitTheDefiniensOfTheThesis) {
    // x c= y means x in y or x = y here: the definiens is listed after the case blocks.
    auto run = RunWith(
        "theorem for x, y holds x c= y proof let x, y be set; per cases;\n"
        "case x in y; end; case x = y; end; end;",
        "~&(~R2(A1,A2),~R1(A1,A2))");
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& pc = article.Kid("JustifiedTheorem").Kid("Proof").Kid("PerCasesReasoning");
    EXPECT_EQ(pc.KidNames(), "BlockThesis CaseBlock CaseBlock PerCases Thesis EndPosition");
    const XmlNode& used = pc.Kid("Thesis").Kid("ThesisExpansions");
    ASSERT_EQ(used.KidNames(), "Pair");
    EXPECT_EQ(used.Kid("Pair").Attr("x"), "1");
    // The second case is the disjunct the expansion left.
    EXPECT_EQ(pc.Kid("CaseBlock", 1).Kid("Thesis").KidNames(), "Verum ThesisExpansions");
}

TEST(ThesisExpansionTest, ACaseMatchesTheDisjunctsOfAnExpandedThesis) {
    // Q[x] stands for x in x or x = x: each case takes one disjunct of its value.
    const std::string items =
        "defpred Q[set] means $1 in $1 or $1 = $1;\n"
        "theorem for x holds Q[x] proof let x be set; per cases;\n"
        "case x in x; end; case x = x; end; end;";
    auto run = RunWith(items, "");
    EXPECT_EQ(run->File("an1.err"), "");
    std::string wrong = items;
    wrong.replace(wrong.find("case x = x"), 10, "case y in x");
    auto refused = RunWith(wrong, "");
    const std::string err = refused->File("an1.err");
    EXPECT_EQ(err.rfind("7 ", 0), 0U) << err;
    EXPECT_EQ(err.substr(err.size() < 4 ? 0 : err.size() - 4), " 53\n") << err;
}

}  // namespace
}  // namespace analyzer_test
