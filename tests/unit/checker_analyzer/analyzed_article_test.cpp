// Whole articles through the Parser and Analyzer passes: the analysed article's structure, the
// theses after the steps of proofs and diffuse reasonings, the skeleton errors, the newest
// pattern, schemes, and the limits and files of the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analyzer_run.h"
#include "checker/base/constructor_kinds.h"
#include "checker/repr/copy.h"
#include "tests/support/file_text.h"

namespace analyzer_test {
namespace {

using tests::support::ChildRun;

// Feeds articles to child runs and checks what they leave behind: the errors file an1.err, the
// written article an1.xml and the exit status. Most tests wrap their items with Article and pass
// the text to RunArticle, while the limit and file tests give hand-written parse data to
// RunParseFile. ParseXml turns the result into nodes, where KidNames pins the order of the
// children and Kid picks one by name and index. A function passed to RunArticle alters the
// environment, such as its patterns or clusters, for that run alone.
std::string Article(const std::string& items) {
    return std::string(kAnHeader) + items + "\n";
}

// Th1 gives a proof with steps, Th2 a plain inference by reference.
// AWrongInferenceIsNotTheAnalyzersBusiness searches this text for "x in y by", so wording and
// blanks matter to it too.
constexpr const char* kAn1Items =
    "theorem Th1:\n"
    "  for x holds x = x\n"
    "proof\n"
    "  let x be set;\n"
    "  thus x = x;\n"
    "end;\n"
    "theorem Th2:\n"
    "  x in y implies x in y by Th1;\n";

TEST(AnalyzedArticleTest, An1WritesReservationTheoremsAndTheProofSkeleton) {
    auto run = RunArticle(Article(kAn1Items));
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    ASSERT_EQ(article.name, "Article");
    EXPECT_EQ(article.Attr("aid"), "AN1");
    // The expected value keeps the character references for "/" as they stand in the XML text; the
    // attribute is compared undecoded.
    EXPECT_EQ(article.Attr("qovfiles"), "&#47;lib&#47;qov&#47;");
    EXPECT_EQ(article.KidNames(), "Reservation JustifiedTheorem JustifiedTheorem");
    EXPECT_EQ(article.Kid("Reservation").KidNames(), "Typ");

    const XmlNode& th1 = article.Kid("JustifiedTheorem", 0);
    EXPECT_EQ(th1.KidNames(), "Proposition Proof");
    const XmlNode& proof = th1.Kid("Proof");
    // A Thesis follows the Let and another the Conclusion: in a proof, what remains to be shown is
    // written after the step that changed it.
    EXPECT_EQ(proof.KidNames(), "BlockThesis Let Thesis Conclusion Thesis EndPosition");
    const XmlNode& first = proof.Kid("Thesis", 0);
    EXPECT_EQ(first.KidNames(), "Pred ThesisExpansions");
    const XmlNode& pred = first.Kid("Pred");
    EXPECT_EQ(pred.Attr("kind"), "R");
    EXPECT_EQ(pred.Attr("nr"), "1");
    EXPECT_EQ(pred.KidNames(), "Const Const");
    // The let replaced the bound x by constant 1, so the thesis x = x now has that same constant
    // on both sides.
    EXPECT_EQ(pred.Kid("Const", 0).Attr("nr"), "1");
    EXPECT_EQ(pred.Kid("Const", 1).Attr("nr"), "1");
    const XmlNode& last = proof.Kid("Thesis", 1);
    // Once "thus x = x" has proved the whole thesis, Verum stands for nothing left to show.
    EXPECT_EQ(last.KidNames(), "Verum ThesisExpansions");
    EXPECT_TRUE(last.Kid("ThesisExpansions").kids.empty());

    const XmlNode& th2 = article.Kid("JustifiedTheorem", 1);
    EXPECT_EQ(th2.KidNames(), "Proposition By");
    // Th2 writes no quantifier for x and y, yet its proposition is closed by two nested For, one
    // for each variable.
    EXPECT_EQ(th2.Kid("Proposition").Kid("For").Kid("For").name, "For");
    EXPECT_EQ(th2.Kid("By").KidNames(), "Ref");
}

TEST(AnalyzedArticleTest, AWrongInferenceIsNotTheAnalyzersBusiness) {
    std::string items = kAn1Items;
    // The search text includes " by", so it skips the "x in y" before "implies" and hits the
    // conclusion. The theorem then claims y in x from x in y, which Th1 cannot justify.
    items.replace(items.find("x in y by"), 9, "y in x by");
    auto run = RunArticle(Article(items));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
}

/// The single errors-file line of an item on line 5: its line, its code.
struct ItemErrorCase {
    // The item text that Article puts behind the header. The pointer is not owned, so a
    // std::string behind it must outlive the case.
    const char* item;
    // Expected line in the article; ExistentialStepsAgainstTheThesis uses 0 for an item that must
    // give no error at all.
    int line;
    int code;
};

/// The errors file holds one line, and that line is of the case's error code.
void ExpectTheOneErrorOf(const std::string& err, const ItemErrorCase& c) {
    // Line and column play no part here; a test that cares about the line compares the start of
    // the text itself, as PerCasesErrors does.
    ExpectOneErrorOf(err, c.code);
}

TEST(AnalyzedArticleTest, SkeletonErrorsAreReportedOnceAtTheirItem) {
    // The first four items clash with their thesis: a conclusion other than x = x, an end with x =
    // x still open, a let where contradiction has no quantifier, and an assume where a for is
    // still to be opened.
    const ItemErrorCase cases[] = {
        {"theorem for x holds x = x proof let x be set; thus contradiction; end;", 5, 51},
        {"theorem for x holds x = x proof let x be set; end;", 5, 70},
        {"theorem contradiction proof let y be set; end;", 5, 55},
        {"theorem for x holds x = x proof assume contradiction; end;", 5, 52},
        {"now let y be set; take y; end;", 5, 64},
        {"now let y be set; y in y .= y; end;", 5, 62},
        {"theorem for x holds x c= x;", 5, 102},
        // An incorrect argument stops the pattern search: the Parser's 251 and no 102.
        {"theorem for x holds it c= x;", 5, 251},
        // The variables of a Fraenkel term must be of an element mode; tiny has none.
        {"theorem for y holds y = { x where x is set : x in y };", 5, 129},
    };
    for (const ItemErrorCase& c : cases) {
        SCOPED_TRACE(c.item);
        auto run = RunArticle(Article(c.item));
        const std::string err = run->File("an1.err");
        const std::string prefix = std::to_string(c.line) + " ";
        const std::string suffix = " " + std::to_string(c.code) + "\n";
        EXPECT_EQ(err.rfind(prefix, 0), 0U) << err;
        // Must stop the test here: with a shorter text the unsigned subtraction below would wrap
        // and substr would throw.
        ASSERT_GE(err.size(), suffix.size());
        EXPECT_EQ(err.substr(err.size() - suffix.size()), suffix) << err;
        // One newline means one report. For the first item the text has to start with "5 ", end
        // with " 51\n" and hold nothing after that.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(run->ExitCode(), 1);
    }
}

TEST(AnalyzedArticleTest, ATakeInADiffuseReasoningLeavesAnIncorrectBlockThesis) {
    auto run = RunArticle(Article("now let y be set; take y; end;"));
    // Held as a value, so that it does not depend on how long the parsed tree lives.
    const XmlNode now = ParseXml(run->File("an1.xml")).Kid("Now");
    // An error does not stop the article from being written; ErrorFrm takes the place of the
    // formula that could not be built.
    EXPECT_EQ(now.Kid("BlockThesis").KidNames(), "ErrorFrm");
}

TEST(AnalyzedArticleTest, ADiffuseReasoningCollectsItsThesesAndBindsItsLoci) {
    auto run = RunArticle(Article("now let x be set; assume x in x; thus x in x; end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode now = ParseXml(run->File("an1.xml")).Kid("Now");
    // Unlike in a proof, no Thesis stands between the steps: a now block states no goal
    // beforehand, so its thesis comes at the end, built from the steps.
    EXPECT_EQ(now.KidNames(), "Let Assume Conclusion EndPosition BlockThesis");
    const XmlNode& bt = now.Kid("BlockThesis");
    // Three theses, one after each step, then the complete formula: after the let the implication,
    // after the assume x in x, after the thus Verum.
    EXPECT_EQ(bt.KidNames(), "Thesis Thesis Thesis For");
    // x in x implies x in x, over the constant: not (x in x and not x in x).
    const XmlNode& impl = bt.Kid("Thesis", 0).Kid("Not").Kid("And");
    EXPECT_EQ(impl.KidNames(), "Pred Not");
    EXPECT_EQ(impl.Kid("Pred").KidNames(), "Const Const");
    EXPECT_EQ(bt.Kid("Thesis", 1).KidNames(), "Pred ThesisExpansions");
    EXPECT_EQ(bt.Kid("Thesis", 1).Kid("Pred").Attr("nr"), "2");
    EXPECT_EQ(bt.Kid("Thesis", 2).KidNames(), "Verum ThesisExpansions");
    const XmlNode& forall = bt.Kid("For");
    // For the finished formula the let is turned back into a quantifier, with its type in front of
    // the implication.
    EXPECT_EQ(forall.KidNames(), "Typ Not");
    const XmlNode& scope = forall.Kid("Not").Kid("And");
    // The same x in x that had Const Const in the step theses now has Var Var, bound by the For as
    // variable 1.
    EXPECT_EQ(scope.Kid("Pred").KidNames(), "Var Var");
    EXPECT_EQ(scope.Kid("Pred").Kid("Var").Attr("nr"), "1");
}

TEST(AnalyzedArticleTest, AHerebyBlockIsTheConclusionOfItsThesis) {
    auto run = RunArticle(Article("now let x be set; hereby thus x = x; end; end;"));
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode now = ParseXml(run->File("an1.xml")).Kid("Now");
    EXPECT_EQ(now.KidNames(), "Let Conclusion EndPosition BlockThesis");
    const XmlNode& inner = now.Kid("Conclusion").Kid("Now");
    // The hereby block has no let of its own, so its thesis is just its conclusion; the quantifier
    // is added by the outer block.
    EXPECT_EQ(inner.KidNames(), "Conclusion EndPosition BlockThesis");
    // The outer thesis: for x holds x = x, the hereby block's thesis under the let.
    EXPECT_EQ(now.Kid("BlockThesis").Kid("For").Kid("Pred").Attr("nr"), "1");
}

constexpr const char* kPerCases =
    "theorem for x holds (x in x & x = x) or (x = x & x in x)\n"
    "proof\n"
    "let x be set;\n"
    "per cases;\n"
    "case x in x; thus x = x; end;\n"
    "case x = x; thus x in x; end;\n"
    "end;\n";

TEST(AnalyzedArticleTest, PerCasesSplitsTheThesisAmongTheCaseBlocks) {
    auto run = RunArticle(Article(kPerCases));
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode proof = ParseXml(run->File("an1.xml")).Kid("JustifiedTheorem").Kid("Proof");
    EXPECT_EQ(proof.KidNames(), "BlockThesis Let Thesis PerCasesReasoning EndPosition");
    const XmlNode& pc = proof.Kid("PerCasesReasoning");
    // The PerCases node follows the case blocks, although "per cases" precedes them in the text.
    EXPECT_EQ(pc.KidNames(), "BlockThesis CaseBlock CaseBlock PerCases Thesis EndPosition");
    const XmlNode& block = pc.Kid("CaseBlock", 1);
    // The first Thesis is what remains after the hypothesis, the second what remains after the
    // conclusion.
    EXPECT_EQ(block.KidNames(), "BlockThesis Case Thesis Conclusion Thesis EndPosition");
    // The second case's thesis is what its hypothesis leaves of the second disjunct.
    EXPECT_EQ(block.Kid("Thesis", 0).Kid("Pred").Attr("nr"), "2");
}

TEST(AnalyzedArticleTest, PerCasesErrors) {
    std::string missing = kPerCases;
    // Drops the second case block, so that the disjunct x = x & x in x of the thesis is covered by
    // no case.
    missing.erase(missing.find("case x = x"), std::string("case x = x; thus x in x; end;\n").size());
    std::string empty = kPerCases;
    // Takes the conclusion out of the first case, which then ends with x = x unproved. The length
    // 29 is that of the searched text and must change with it.
    empty.replace(empty.find("case x in x; thus x = x; end;"), 29, "case x in x; end;");
    // The cases point into missing and empty, so neither string may be changed or destroyed before
    // the loop ends.
    const ItemErrorCase cases[] = {
        {missing.c_str(), 9, 54},
        {empty.c_str(), 9, 60},
    };
    for (const ItemErrorCase& c : cases) {
        SCOPED_TRACE(c.item);
        auto run = RunArticle(Article(c.item));
        const std::string err = run->File("an1.err");
        EXPECT_EQ(err.rfind(std::to_string(c.line) + " ", 0), 0U) << err;
        ExpectTheOneErrorOf(err, c);
    }
}

TEST(AnalyzedArticleTest, StatementsOfTheProofTextIntroduceTheirConstants) {
    auto run = RunArticle(Article(
        "theorem for x holds x = x proof\n"
        "let x be set;\n"
        "set z = x;\n"
        "consider a being set such that A: a in z;\n"
        "reconsider b = a as set;\n"
        "deffunc F(set) = $1;\n"
        "defpred Q[set] means $1 in $1;\n"
        "Q[b] & F(b) = b;\n"
        "thus x = z;\n"
        "end;"));
    // The consider step gives no reason why z should have a member, and no error is expected: as
    // with a wrong inference, this pass does not judge it.
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode proof = ParseXml(run->File("an1.xml")).Kid("JustifiedTheorem").Kid("Proof");
    EXPECT_EQ(proof.KidNames(),
              "BlockThesis Let Thesis Set Consider Reconsider DefFunc DefPred Proposition By "
              "Conclusion Thesis EndPosition");
    // The set constant stands for its term: "a in z" speaks of x (constant 1).
    const XmlNode& consider = proof.Kid("Consider");
    // First comes the claim that such an object exists, with its By, then the type of the new
    // constant and the condition it satisfies.
    EXPECT_EQ(consider.KidNames(), "Proposition By Typ Proposition");
    EXPECT_EQ(consider.Kid("Proposition", 1).Kid("Pred").Kid("Const", 1).Attr("nr"), "1");
    // The private predicate and functor carry their definientia.
    const XmlNode& lemma = proof.Kid("Proposition").Kid("And");
    EXPECT_EQ(lemma.KidNames(), "PrivPred Pred");
    // thus x = z concludes x = x: the thesis is used up.
    EXPECT_EQ(proof.Kid("Thesis", 1).KidNames(), "Verum ThesisExpansions");
}

TEST(AnalyzedArticleTest, ExistentialStepsAgainstTheThesis) {
    // In the first item take y turns ex x st x = y into y = y, which the thus then proves. In the
    // second the thesis after the let is y = y, with no existential for a take to use.
    const ItemErrorCase cases[] = {
        // take: the term replaces the variable of the existential thesis.
        {"theorem for y holds ex x st x = y proof let y be set; take y; thus y = y; end;", 0, 0},
        {"theorem for x holds x = x proof let y be set; take y; end;", 5, 55},
    };
    for (const ItemErrorCase& c : cases) {
        SCOPED_TRACE(c.item);
        auto run = RunArticle(Article(c.item));
        const std::string err = run->File("an1.err");
        if (c.line == 0) {
            EXPECT_EQ(err, "");
            // A valid item has no error line, so the check below would fail for it.
            continue;
        }
        ExpectTheOneErrorOf(err, c);
    }
}

TEST(AnalyzedArticleTest, PerCasesInADiffuseReasoning) {
    // Case blocks: the disjunction of hypothesis and conclusion, over the locus.
    auto cases = RunArticle(Article(
        "now let x be set; per cases;\n"
        "case x in x; thus x = x; end; case x = x; thus x in x; end; end;"));
    EXPECT_EQ(cases->File("an1.err"), "");
    const XmlNode pc = ParseXml(cases->File("an1.xml")).Kid("Now").Kid("PerCasesReasoning");
    // BlockThesis stands last here but first in the proof of
    // PerCasesSplitsTheThesisAmongTheCaseBlocks, where the thesis is known before the cases are
    // read.
    EXPECT_EQ(pc.KidNames(), "CaseBlock CaseBlock PerCases EndPosition BlockThesis");
    // (A1 & B1) or (A2 & B2): not (not (A1 & B1) & not (A2 & B2)).
    EXPECT_EQ(pc.Kid("BlockThesis").Kid("Not").Kid("And").KidNames(), "Not Not");
    // Supposition blocks: their common conclusion; another one is error 59.
    auto same = RunArticle(Article(
        "now let x be set; per cases;\n"
        "suppose x in x; thus x = x; end; suppose x = x; thus x = x; end; end;"));
    EXPECT_EQ(same->File("an1.err"), "");
    // Both blocks conclude x = x, so the result is that one predicate, with neither a disjunction
    // nor the suppositions in it.
    EXPECT_EQ(ParseXml(same->File("an1.xml"))
                  .Kid("Now")
                  .Kid("PerCasesReasoning")
                  .Kid("BlockThesis")
                  .KidNames(),
              "Pred");
    auto differ = RunArticle(Article(
        "now let x be set; per cases;\n"
        "suppose x in x; thus x = x; end; suppose x = x; thus x in x; end; end;"));
    const std::string err = differ->File("an1.err");
    // The blocks conclude x = x and x in x, which have nothing in common. Only the end of the text
    // is compared; the size test keeps the subtraction from wrapping on a short one.
    EXPECT_EQ(err.substr(err.size() < 4 ? 0 : err.size() - 4), " 59\n") << err;
}

/// The clusters environment (attributes V1, V2, a registered V1 object, V1 gives V2) with
/// "empty" (format 5) for V1 and "void" (format 6) for V2.
void ClustersWithAttributePatterns(tests::fixtures::EnvFixture& env) {
    // Replaces the whole fixture, so any earlier change to env is lost; further changes have to
    // come after this call.
    env = tests::fixtures::NamedEnvFixture("clusters");
    for (int32_t nr = 1; nr <= 2; ++nr) {
        auto p = std::make_unique<checker::repr::PatternObj>(checker::base::noAttribute, nr,
                                                             env.patterns[1]->aid);
        // Gives format 5 to V1 and format 6 to V2, the numbers under which "empty" and "void" are
        // looked up.
        p->formatNr = 4 + nr;
        p->constrKind = 'V';
        p->constrNr = nr;
        // The subject type is copied from pattern 1, because each new pattern owns its loci types
        // and the source must keep its own.
        checker::repr::OwnedTyp subject =
            checker::repr::CopyTyp(*static_cast<const checker::repr::TypObj*>(
                env.patterns[1]->lociTypes.At(0)));
        p->lociTypes.Insert(std::move(subject));
        // The single locus, number 1, is the visible argument: the subject of "z is void".
        p->visible.Insert(1);
        // Appending leaves index 1 on the same pattern, so the second round copies from the same
        // source as the first.
        env.patterns.push_back(std::move(p));
    }
}

/// The same without the conditional cluster "V2 gives non V1", which contradicts "V1 gives V2".
void ConsistentClusters(tests::fixtures::EnvFixture& env) {
    ClustersWithAttributePatterns(env);
    // The cluster is chosen by position, so this index must follow any change in the order of the
    // fixture's clusters.
    env.clusters.erase(env.clusters.begin() + 3);
}

TEST(AnalyzedArticleTest, AdjectivesNeedARegisteredClusterAndAreRoundedUp) {
    // "empty set" is registered; V1 gives V2 by the conditional cluster.
    auto ok = RunArticle(Article("theorem for z being empty set holds z is void;"),
                         ConsistentClusters);
    EXPECT_EQ(ok->File("an1.err"), "");
    const XmlNode forall =
        ParseXml(ok->File("an1.xml")).Kid("JustifiedTheorem").Kid("Proposition").Kid("For");
    const XmlNode& typ = forall.Kid("Typ");
    // The first cluster holds the adjective as written, "empty"; the second is rounded up and
    // holds "void" as well, which V1 brings with it.
    EXPECT_EQ(typ.Kid("Cluster", 0).KidNames(), "Adjective");
    EXPECT_EQ(typ.Kid("Cluster", 1).KidNames(), "Adjective Adjective");
    // "z is void" becomes a predicate of kind V, an attribute applied to its subject, not of kind
    // R as for x in y.
    EXPECT_EQ(forall.Kid("Pred").Attr("kind"), "V");
    // "void set" has no registered cluster, "non empty set" neither; with "V2 gives non V1"
    // the rounding up of "empty" contradicts itself.
    const ItemErrorCase cases[] = {
        {"theorem for z being void set holds z = z;", 5, 136},
        {"theorem for z being non empty set holds z = z;", 5, 136},
        {"theorem for z being empty set holds z = z;", 5, 95},
    };
    for (const ItemErrorCase& c : cases) {
        SCOPED_TRACE(c.item);
        // This environment keeps the contradicting cluster. That alone makes "empty set" fail
        // here, although the same type passed above with ConsistentClusters.
        auto run = RunArticle(Article(c.item), ClustersWithAttributePatterns);
        const std::string err = run->File("an1.err");
        ExpectTheOneErrorOf(err, c);
    }
}

TEST(AnalyzedArticleTest, TheNewestFittingPatternDecides) {
    const std::string items = "theorem for x, y holds x in y;";
    auto pred = [](ChildRun& run) {
        return ParseXml(run.File("an1.xml"))
            .Kid("JustifiedTheorem")
            .Kid("Proposition")
            .Kid("For")
            .Kid("For")
            .Kid("Pred")
            .Attr("nr");
    };
    auto plain = RunArticle(Article(items));
    // With the fixture's own patterns "x in y" means predicate 2.
    EXPECT_EQ(pred(*plain), "2");
    // A newer pattern of format 3 for predicate 1.
    auto newer = RunArticle(Article(items), [](tests::fixtures::EnvFixture& env) {
        // The pattern that "x in y" uses so far; its loci types and visible arguments are copied
        // so that the new one fits the same terms.
        const checker::repr::PatternObj& in = *env.patterns[2];
        auto p = std::make_unique<checker::repr::PatternObj>(checker::base::noPredicate, 3,
                                                             in.aid);
        p->formatNr = 3;
        p->constrKind = 'R';
        p->constrNr = 1;
        checker::repr::CopyTypCollection(in.lociTypes, p->lociTypes);
        p->visible = in.visible;
        // The position at the end makes it the newest. Both patterns have format 3 and the same
        // loci, so nothing but the order decides between predicates 2 and 1.
        env.patterns.push_back(std::move(p));
    });
    EXPECT_EQ(newer->File("an1.err"), "");
    EXPECT_EQ(pred(*newer), "1");
}

TEST(AnalyzedArticleTest, ASchemeDeclaresItsParametersAndProvesItsThesis) {
    auto run = RunArticle(Article(
        "scheme Sch1 { P[set] } : for x holds P[x] proof let x be set; thus P[x]; end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode scheme = ParseXml(run->File("an1.xml")).Kid("SchemeBlock");
    // SchemePremises is written even for a scheme without premises, as an empty node; the thesis
    // and its proof follow it.
    EXPECT_EQ(scheme.KidNames(),
              "SchemePredDecl SchemePremises Proposition Proof EndPosition");
    const XmlNode& decl = scheme.Kid("SchemePredDecl");
    EXPECT_EQ(decl.Attr("nr"), "1");
    // P[set] has one argument, hence one type.
    EXPECT_EQ(decl.Kid("ArgTypes").KidNames(), "Typ");
    EXPECT_TRUE(scheme.Kid("SchemePremises").kids.empty());
}

TEST(AnalyzedArticleTest, AnArticleWithoutItemsGivesAnEmptyArticle) {
    // The "!" ends every parse text written by hand here; alone it gives a file without items.
    auto run = RunParseFile("!");
    EXPECT_EQ(run->ExitCode(), 0);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    EXPECT_EQ(article.name, "Article");
    EXPECT_EQ(article.attrs.size(), 2U);
    EXPECT_TRUE(article.kids.empty());
}

TEST(AnalyzedArticleTest, The51stReservationFailsItsAssertion) {
    std::string par;
    for (int i = 0; i < 51; ++i)
        par += "\xD7;4 1 M1 ;";
    par += "!";
    auto run = RunParseFile(par);
    // A failed assertion ends the run with status 98, unlike the 1 that follows reported article
    // errors.
    EXPECT_EQ(run->ExitCode(), 98);
    const std::string err = run->File("an1.err");
    // Starting at size - 2 skips the final newline, so the search finds the one before the last
    // line. For "4 1 2524\n" alone it finds none, and the text is taken from 0.
    const size_t lastLine = err.size() < 2 ? 0 : err.rfind('\n', err.size() - 2);
    EXPECT_EQ(err.substr(lastLine == std::string::npos ? 0 : lastLine + 1), "4 1 2524\n");
}

TEST(AnalyzedArticleTest, ThePrivatePredicatesArgumentsStayWithinTheLociLimit) {
    // defpred Q[set, ..., set] means $1 in $1, with 10 and with 11 argument types.
    auto defpred = [](int types) {
        std::string par = "\xF9" "S1 ";
        for (int i = 0; i < types; ++i)
            par += ".4 13 M1 ;";
        return par + ";4 26 R3 .A1 .A1 ;!";
    };
    auto ten = RunParseFile(defpred(10));
    // Ten types are the largest number that passes; the next run adds just one more, so the pair
    // pins the limit exactly.
    EXPECT_EQ(ten->ExitCode(), 0);
    EXPECT_EQ(ten->File("an1.err"), "");
    auto eleven = RunParseFile(defpred(11));
    EXPECT_EQ(eleven->ExitCode(), 97);
    const std::string err = eleven->File("an1.err");
    // The last five characters are the blank, the code and the newline; where the error is
    // reported is left open.
    EXPECT_EQ(err.substr(err.size() < 5 ? 0 : err.size() - 5), " 937\n") << err;
}

TEST(AnalyzedArticleTest, ASentenceNestedTooDeepEndsTheRunWithAnOverflow) {
    // The literal is split after \xEC because a hex escape swallows all hex digits that follow,
    // and the E and 0 would become part of it.
    std::string par = "\xEC" "E0 0 1 1 \xE5";
    for (int i = 0; i < 100000; ++i)
        par += "1 1 \xAA";
    par += "1 1 %";
    par += "!";
    auto run = RunParseFile(par);
    // The depth of 100000 must be caught by the program itself: a child killed by a signal, as on
    // an exhausted stack, would give -1 here.
    EXPECT_EQ(run->ExitCode(), 97);
    EXPECT_NE(run->File("an1.err"), "");
}

TEST(AnalyzedArticleTest, TheNotationsFileMustOpenAndHaveItsRoot) {
    // The function must act in the run's own directory before the pass starts, since it names the
    // file without a path.
    auto missing = RunParseFile("!", [] { std::remove("an.eno"); });
    EXPECT_EQ(missing->ExitCode(), 1);
    // A file that cannot be opened is reported on standard output, so the message is looked for
    // there and not in an1.err.
    EXPECT_NE(missing->Out().find("Can't open"), std::string::npos) << missing->Out();
    auto wrongRoot = RunParseFile("!", [] {
        tests::support::WriteFile("an.eno", "<?xml version=\"1.0\"?>\n<Constructors>\n</Constructors>\n");
    });
    // Here the file opens and is well-formed, but its root is Constructors; that ends as a failed
    // check with 98, not with the 1 of a missing file.
    EXPECT_EQ(wrongRoot->ExitCode(), 98);
    EXPECT_NE(wrongRoot->File("an1.err").find("7503"), std::string::npos);
}

TEST(AnalyzedArticleTest, ASecondRunAfterDisposeAnalyzerWritesTheSameArticle) {
    // Reservation, theorem with a proof: the environment, the notations, the constants and the
    // term-type cache are all released and loaded again.
    const std::string par =
        "\xD7;4 20 M1 ;\xEC" "E1 4 5 11 \xE5" "6 5 \x9D" "N1 I2 6 7 D1 I2 ;6 17 R2 .B1 .B1 ;"
        "/7 5 \xC8" "8 14 Q1 I2 8 14 M1 ;;\xCB" "9 8 E0 0 9 8 \xE5" "9 10 R2 .C1 .C1 ;\"'0 0 -;9 13 "
        ">10 3 !";
    // The last argument asks for the second run; the first run's article is then found as
    // an1.first.xml.
    auto run = RunParseFile(par, {}, true);
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const std::string first = run->File("an1.first.xml");
    // Shows that the first run really finished the proof, so that the comparison below cannot
    // succeed on two empty texts.
    EXPECT_NE(first.find("<Verum/>"), std::string::npos) << first;
    // Compared byte for byte: a constant number or cached type left over from the first run would
    // show up as a difference.
    EXPECT_EQ(run->File("an1.xml"), first);
}

}  // namespace
}  // namespace analyzer_test
