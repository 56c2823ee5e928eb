// The skeleton items of proofs and diffuse reasonings against the thesis: every form a
// conclusion may take (a sentence, an iterative equality, a now block), given, take, consider
// and reconsider; each accepted when it fits the thesis and refused with its error when not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analyzer_run.h"

namespace analyzer_test {
namespace {

std::string Article(const std::string& items) {
    return std::string(kAnHeader) + items + "\n";
}

/// An item from line 5 on and the one error it gives (0: accepted, no error), on line 5 or,
/// when `line` is set, on that line.
struct StepCase {
    const char* item;
    int code;
    int line = 5;
};

void ExpectOutcome(const StepCase& c) {
    SCOPED_TRACE(c.item);
    auto run = RunArticle(Article(c.item));
    const std::string err = run->File("an1.err");
    if (c.code == 0) {
        EXPECT_EQ(err, "");
        EXPECT_EQ(run->ExitCode(), 0);
        return;
    }
    EXPECT_EQ(err.rfind(std::to_string(c.line) + " ", 0), 0U) << err;
    ExpectOneErrorOf(err, c.code);
    EXPECT_EQ(run->ExitCode(), 1);
}

/// The Proof of the article's first theorem, an item accepted without errors.
XmlNode FirstTheoremsProof(const std::string& item) {
    auto run = RunArticle(Article(item));
    EXPECT_EQ(run->File("an1.err"), "");
    return ParseXml(run->File("an1.xml")).Kid("JustifiedTheorem").Kid("Proof");
}

TEST(ReasoningItemsTest, AnIterativeEqualityConcludesItsFirstTermEqualToItsLast) {
    const StepCase cases[] = {
        {"theorem for x holds x = x proof let x be set; thus x = x .= x; end;", 0},
        {"theorem for x, y holds x = x proof let x, y be set; thus x = y .= x; end;", 0},
        // x = x .= y concludes x = y, not the first step's x = x.
        {"theorem for x, y holds x = x proof let x, y be set; thus x = x .= y; end;", 51},
        // Not an equality: only 62, the conclusion is incorrect and not reported again.
        {"theorem for x holds x = x proof let x be set; thus x in x .= x; end;", 62},
        {"now let x, y be set; thus x = y .= x; end;", 0},
    };
    for (const StepCase& c : cases)
        ExpectOutcome(c);
}

TEST(ReasoningItemsTest, AnIterativeEqualityConclusionWritesItsStepsAndTheRemainingThesis) {
    const XmlNode proof =
        FirstTheoremsProof("theorem for x, y holds x = x proof let x, y be set; thus x = y .= x; end;");
    EXPECT_EQ(proof.KidNames(), "BlockThesis Let Thesis Conclusion Thesis EndPosition");
    const XmlNode& iter = proof.Kid("Conclusion").Kid("IterEquality");
    EXPECT_EQ(iter.KidNames(), "Const IterStep IterStep");
    EXPECT_EQ(proof.Kid("Thesis", 1).KidNames(), "Verum ThesisExpansions");
}

TEST(ReasoningItemsTest, ANowBlockConcludesItsBlockThesis) {
    const StepCase cases[] = {
        {"theorem for x holds x = x proof thus now let x be set; thus x = x; end; end;", 0},
        {"theorem for x holds x in x proof thus now let x be set; thus x = x; end; end;", 51},
        // Labelled.
        {"theorem for x holds x = x proof thus A: now let x be set; thus x = x; end; end;", 0},
        // A now block inside a diffuse reasoning is recorded as its conclusion.
        {"now thus now let x be set; thus x = x; end; end;", 0},
        // A take inside the block makes its thesis incorrect: 64 only.
        {"theorem for x holds x = x proof thus now let x be set; take x; end; end;", 64},
    };
    for (const StepCase& c : cases)
        ExpectOutcome(c);
}

TEST(ReasoningItemsTest, ANowConclusionWritesTheBlockInsideTheConclusion) {
    const XmlNode proof = FirstTheoremsProof(
        "theorem for x holds x = x proof thus now let x be set; thus x = x; end; end;");
    EXPECT_EQ(proof.KidNames(), "BlockThesis Conclusion Thesis EndPosition");
    EXPECT_EQ(proof.Kid("Conclusion").Kid("Now").KidNames(), "Let Conclusion EndPosition BlockThesis");
    EXPECT_EQ(proof.Kid("Thesis").KidNames(), "Verum ThesisExpansions");
}

TEST(ReasoningItemsTest, GivenOpensAnExistentialAntecedent) {
    const StepCase cases[] = {
        {"theorem (ex a being set st a in a) implies ex y st y in y proof\n"
         "given a being set such that a in a; take a; thus a in a; end;",
         0},
        {"theorem (ex x st x in x) implies ex y st y in y proof\n"
         "given a being set such that a in a; take a; thus a in a; end;",
         0},
        // The existential sentence is the first conjunct of the antecedent.
        {"theorem (ex x st x in x) & x = x implies x = x proof\n"
         "given a being set such that a in a; assume x = x; thus x = x; end;",
         0},
        // "A implies contradiction" with A a negation is stored as A's argument: the
        // antecedent is the negation of the whole thesis.
        {"theorem (ex a being set st a in a) implies contradiction proof\n"
         "given a being set such that a in a; thus contradiction; end;",
         0},
        {"theorem (ex a being set st a in a) implies contradiction proof\n"
         "given a being set such that a = a; thus contradiction; end;",
         52, 6},
        {"theorem not x in x implies contradiction proof\n"
         "assume not x in x; thus contradiction; end;",
         0},
        {"theorem not x in x implies contradiction proof\n"
         "assume x in x; thus contradiction; end;",
         52, 6},
        // After the assumption only contradiction is left to conclude.
        {"theorem not x in x implies contradiction proof\n"
         "assume not x in x; end;",
         70, 6},
        {"theorem (ex x st x in x) implies x = x proof\n"
         "given a being set such that a = a; thus x = x; end;",
         52, 6},
        {"theorem x = x implies x = x proof\n"
         "given a being set such that a = a; thus x = x; end;",
         52, 6},
    };
    for (const StepCase& c : cases)
        ExpectOutcome(c);
}

TEST(ReasoningItemsTest, AStepOverAnExpressionInErrorLosesTheThesisSilently) {
    const StepCase cases[] = {
        // The let type is unknown (398): no 56 for it, no 51 for the conclusion after it.
        {"theorem for x holds x = x proof let x be sett; thus x in x; end;", 398},
        // The taken term is unknown (140): the conclusion is not matched against the
        // existential thesis the take left unchanged.
        {"theorem for y holds ex x st x = y proof let y be set;\n"
         "take foo; thus y = y; end;",
         140, 6},
    };
    for (const StepCase& c : cases)
        ExpectOutcome(c);
}

TEST(ReasoningItemsTest, ANestedDiffusePerCasesConcludesUnderTheAssumptionsBeforeIt) {
    auto run = RunArticle(Article(
        "now let x be set; per cases;\n"
        "case x in x; assume x = x; per cases;\n"
        "case x in x; thus x in x; end; case x = x; thus x = x; end; end;\n"
        "case x = x; thus x = x; end; end;"));
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode pc = ParseXml(run->File("an1.xml")).Kid("Now").Kid("PerCasesReasoning");
    // (x in x & (x = x implies N)) or (x = x & x = x), N the nested disjunction: the first
    // case's thesis has two conjuncts, the nested one is not claimed beside the assumption.
    const XmlNode& first = pc.Kid("BlockThesis").Kid("Not").Kid("And").Kid("Not", 0).Kid("And");
    EXPECT_EQ(first.KidNames(), "Pred Not");
    EXPECT_EQ(first.Kid("Pred").Attr("nr"), "2");
}

TEST(ReasoningItemsTest, TakeExpandsAThesisThatStandsForAnExistentialSentence) {
    const StepCase cases[] = {
        {"theorem x = x proof defpred P[set] means ex y st y = $1;\n"
         "A: P[x] proof take x; thus x = x; end;\n"
         "thus x = x; end;",
         0},
        // The private predicate stands for no existential sentence.
        {"theorem x = x proof defpred P[set] means for y holds y = $1;\n"
         "A: P[x] proof take x; thus x = x; end;\n"
         "thus x = x; end;",
         55, 6},
        // take x = t alike.
        {"theorem x = x proof defpred P[set] means ex y st y = $1;\n"
         "A: P[x] proof take z = x; end;\n"
         "thus x = x; end;",
         70, 6},
    };
    for (const StepCase& c : cases)
        ExpectOutcome(c);
    // The Thesis after the take: the scope with the term, x = x, the definiens unrecorded
    // (a private predicate counts no definiens).
    const XmlNode inner = FirstTheoremsProof(cases[0].item).Kid("Proof");
    EXPECT_EQ(inner.KidNames(), "BlockThesis Take Thesis Conclusion Thesis EndPosition");
    EXPECT_EQ(inner.Kid("Thesis", 0).Kid("Pred").KidNames(), "Const Const");
}

TEST(ReasoningItemsTest, TakeWithAnEquationIntroducesTheNextConstant) {
    const StepCase cases[] = {
        {"theorem for x holds ex y st y = x proof let x be set;\n"
         "take z = x; thus z = x; end;",
         0},
        {"theorem for x holds ex y st y = x proof let x be set;\n"
         "take z = x; thus x = x; end;",
         51, 6},
        {"now let x be set; take z = x; thus z = x; end;", 0},
    };
    for (const StepCase& c : cases)
        ExpectOutcome(c);
    // The Parser and the Analyzer number the constants alike: z is 2, w after it 3.
    const XmlNode proof = FirstTheoremsProof(
        "theorem for x holds ex y st y = x proof let x be set; take z = x;\n"
        "consider w being set such that w = z; thus z = x; end;");
    const XmlNode& condition = proof.Kid("Consider").Kid("Proposition", 1).Kid("Pred");
    EXPECT_EQ(condition.Kid("Const", 0).Attr("nr"), "3");
    EXPECT_EQ(condition.Kid("Const", 1).Attr("nr"), "2");
}

}  // namespace
}  // namespace analyzer_test
