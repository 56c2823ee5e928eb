// The further items of definition and registration blocks in the environment "an2": modes
// (by means, expandable, redefined), cancelled definitions, given, and conditional clusters.
#include <gtest/gtest.h>

#include <string>

#include "analyzer_run.h"

namespace analyzer_test {
namespace {

std::string Article(const std::string& lines) {
    return std::string(kAnHeader) + lines + "\n";
}

/// A block and the one error it gets (0: not checked).
struct BlockCase {
    const char* lines;
    int error;
};

TEST(ModeDefinitionTest, AModeByMeansOwesExistenceAndIsUsedByLaterItems) {
    auto run = RunAn2Article(
        Article("definition let x be set; mode Any of x -> set means it in x; existence; end;\n"
                "theorem for y being Any of x holds y in x;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.Attr("kind"), "M");
    EXPECT_EQ(def.KidNames(), "Existence Constructor Pattern");
    EXPECT_EQ(def.Kid("Constructor").Attr("nr"), "2");
    EXPECT_EQ(def.Kid("Pattern").Attr("constrnr"), "2");
    // ex it being set st it in x
    const XmlNode& in = def.Kid("Existence").Kid("Proposition").Kid("Not").Kid("For").Kid("Not");
    EXPECT_EQ(in.Kid("Pred").KidNames(), "Var Const");
    // The theorem is closed over the reserved x first, then y is of the new mode.
    const XmlNode& typ = FindElem(article.Kid("JustifiedTheorem"), "For").Kid("For").Kid("Typ");
    EXPECT_EQ(typ.Attr("kind"), "M");
    EXPECT_EQ(typ.Attr("nr"), "2");
}

TEST(ModeDefinitionTest, AnExpandableModeStandsForItsExpansion) {
    auto run =
        RunAn2Article(Article("definition let x be set; mode Any of x is set; end;\n"
                              "theorem for y being Any of x holds y = y;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.Attr("expandable"), "true");
    // No constructor: the pattern carries the type it stands for.
    EXPECT_EQ(def.KidNames(), "Pattern");
    EXPECT_EQ(def.Kid("Pattern").Kid("Expansion").Kid("Typ").Attr("nr"), "1");
    const XmlNode& typ = FindElem(article.Kid("JustifiedTheorem"), "For").Kid("For").Kid("Typ");
    EXPECT_EQ(typ.Attr("nr"), "1");
}

TEST(ModeDefinitionTest, AModeRedefinitionNamesTheModeItRedefines) {
    const BlockCase cases[] = {
        {"definition\nredefine mode set -> set;\ncompatibility; coherence; end;", 0},
        // An expandable mode cannot be redefined.
        {"definition let x be set; mode Any of x is set; end;\n"
         "definition let x be set;\nredefine mode Any of x -> set;\n"
         "compatibility; coherence; end;",
         134},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.lines);
        auto run = RunAn2Article(Article(c.lines));
        const std::string err = run->File("an1.err");
        if (c.error == 0) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(run->ExitCode(), 0);
            const XmlNode article = ParseXml(run->File("an1.xml"));
            const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
            EXPECT_EQ(def.Attr("redefinition"), "true");
            EXPECT_EQ(def.Kid("Pattern").Attr("constrnr"), def.Kid("Constructor").Attr("nr"));
            EXPECT_EQ(def.Kid("Pattern").Attr("redefnr"), "1");
        } else {
            EXPECT_EQ(LineCount(err), 1) << err;
            EXPECT_NE(err.find(" " + std::to_string(c.error) + "\n"), std::string::npos) << err;
        }
    }
}

TEST(DefinitionBlockItemsTest, CancelledDefinitionsAndGivenConstantsThatAreNoLoci) {
    {
        auto run = RunAn2Article(Article("definition canceled; end;"));
        EXPECT_EQ(run->ExitCode(), 0);
        const XmlNode article = ParseXml(run->File("an1.xml"));
        EXPECT_EQ(article.Kid("DefinitionBlock").KidNames(), "Canceled EndPosition");
    }
    {
        // y comes from given: a constant of the block, no locus, so the definiens may not use it.
        auto run =
            RunAn2Article(Article("definition let x be set;\n"
                                  "given y being set such that y in x;\n"
                                  "pred x c= means y in x;\n"
                                  "end;"));
        const std::string err = run->File("an1.err");
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_EQ(err.rfind("7 ", 0), 0U) << err;
        EXPECT_NE(err.find(" 69\n"), std::string::npos) << err;
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& block = article.Kid("DefinitionBlock");
        EXPECT_EQ(block.KidNames(), "Let Given Definition EndPosition");
        EXPECT_EQ(block.Kid("Given").Attr("nr"), "2");
    }
}

TEST(DefinitionBlockItemsTest, AGivenConstantAsARedefinedArgumentIsError108) {
    // z is reached through x's type, so the pattern passes the accessibility check; y is a
    // constant of the block but no locus.
    auto run = RunAn2Article(
        Article("definition let x be set; mode Any of x -> set means it in x; existence; end;\n"
                "definition let z be set; let x be Any of z;\n"
                "given y being set such that y in z;\n"
                "redefine pred y in x; compatibility; end;"));
    const std::string err = run->File("an1.err");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_EQ(err.rfind("8 ", 0), 0U) << err;
    EXPECT_NE(err.find(" 108\n"), std::string::npos) << err;
    EXPECT_EQ(run->ExitCode(), 1);
}

TEST(RegistrationBlockTest, AConditionalClusterOwesItsImplicationAndRoundsUpLaterTypes) {
    auto run =
        RunAn2Article(Article("definition let x be set; attr x is full means x in x; end;\n"
                              "registration cluster empty set; existence;\n"
                              "cluster empty -> full set; coherence; end;\n"
                              "theorem for x being empty set holds x is full;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& reg = article.Kid("RegistrationBlock").Kid("Registration", 1);
    EXPECT_EQ(reg.KidNames(), "CCluster Coherence");
    // for x being set holds x is empty implies x is full
    const XmlNode& body = reg.Kid("Coherence").Kid("Proposition").Kid("For").Kid("Not").Kid("And");
    EXPECT_EQ(body.Kid("Pred").Attr("nr"), "1");
    EXPECT_EQ(body.Kid("Not").Kid("Pred").Attr("nr"), "2");
    // The type of the theorem's variable is rounded up with the new cluster: empty full.
    const XmlNode& typ = FindElem(article.Kid("JustifiedTheorem"), "Typ");
    const XmlNode& upper = typ.Kid("Cluster", 1);
    ASSERT_EQ(upper.kids.size(), 2U);
    EXPECT_EQ(upper.kids[1].Attr("nr"), "2");
}

constexpr const char* kTwoFunctors =
    "definition let x, y be set;\n"
    "func x + y -> set equals x; coherence;\n"
    "func x * y -> set equals x; coherence; end;\n";

TEST(RegistrationBlockTest, AFunctorClusterOwesItsAdjectivesOfTheTerm) {
    auto run = RunAn2Article(Article(std::string(kTwoFunctors) +
                                     "registration let x, y be set;\n"
                                     "cluster x + y -> empty; coherence; end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& reg = article.Kid("RegistrationBlock").Kid("Registration");
    EXPECT_EQ(reg.KidNames(), "FCluster Coherence");
    // x + y is empty, over the block's constants.
    const XmlNode& attr = reg.Kid("Coherence").Kid("Proposition").Kid("Pred");
    EXPECT_EQ(attr.Attr("kind"), "V");
    EXPECT_EQ(attr.Attr("nr"), "1");
    EXPECT_EQ(attr.Kid("Func").Attr("nr"), "1");
    EXPECT_EQ(attr.Kid("Func").KidNames(), "Const Const");
}

TEST(RegistrationBlockTest, FunctorClustersOfOneFunctorAddUp) {
    auto run = RunAn2Article(Article(
        "definition let x be set; attr x is full means x in x; end;\n" + std::string(kTwoFunctors) +
        "registration let x, y be set; cluster x + y -> empty; coherence; end;\n"
        "registration let x, y be set; cluster x + y -> full; coherence; end;\n"
        "theorem for x, y holds x + y is empty full;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& second = article.Kid("RegistrationBlock", 1).Kid("Registration").Kid("FCluster");
    std::string nrs;
    for (const XmlNode& a : second.Kid("Cluster").kids)
        nrs += (nrs.empty() ? "" : " ") + a.Attr("nr");
    EXPECT_EQ(nrs, "1 2");
}

TEST(RegistrationBlockTest, AnIdentificationEquatesTwoFunctorsOverTheBlocksLoci) {
    auto run = RunAn2Article(Article(std::string(kTwoFunctors) +
                                     "registration let x, y be set;\n"
                                     "identify x + y with x * y; compatibility; end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& reg = article.Kid("RegistrationBlock").Kid("IdentifyRegistration");
    EXPECT_EQ(reg.KidNames(), "IdentifyWithExp Compatibility");
    const XmlNode& id = reg.Kid("IdentifyWithExp");
    EXPECT_EQ(id.Attr("constrkind"), "K");
    EXPECT_EQ(id.Attr("constrnr"), "1");
    EXPECT_EQ(id.KidNames(), "ArgTypes Func Func");
    EXPECT_EQ(id.Kid("Func", 1).Attr("nr"), "2");
    // The sides stand over the loci, the condition over the constants.
    EXPECT_EQ(id.Kid("Func", 0).KidNames(), "LambdaVar LambdaVar");
    const XmlNode& eq = reg.Kid("Compatibility").Kid("Proposition").Kid("Pred");
    EXPECT_EQ(eq.Attr("nr"), "1");
    EXPECT_EQ(eq.KidNames(), "Func Func");
    EXPECT_EQ(eq.Kid("Func", 0).KidNames(), "Const Const");
}

// Equated loci stand for one argument: the identification is written over one locus per class
// of equated loci, so the Checker, matching its left side, uses it only where the equations
// hold. Its compatibility is the equality of the two sides under the equations.
TEST(RegistrationBlockTest, AnIdentificationWithEquatedLociStandsOverOneLocusPerClass) {
    struct Case {
        const char* name;
        const char* identification;
        const char* leftArgs;   ///< locus numbers of the written left side's arguments
        const char* rightArgs;  ///< of the right side
        int lociTypes;
    };
    const Case cases[] = {
        // Both loci on the left: the sum of two equal arguments only.
        {"equated on the left", "let x, y be set;\nidentify x + y with y * x when x = y;",
         "1 1", "1 1", 1},
        // z only on the right, equated with y: z is y.
        {"equated across", "let x, y, z be set;\nidentify x + y with x * z when y = z;",
         "1 2", "1 2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = RunAn2Article(Article(std::string(kTwoFunctors) + "registration " +
                                         c.identification + " compatibility; end;"));
        EXPECT_EQ(run->ExitCode(), 0);
        EXPECT_EQ(run->File("an1.err"), "");
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& reg = article.Kid("RegistrationBlock").Kid("IdentifyRegistration");
        const XmlNode& id = reg.Kid("IdentifyWithExp");
        EXPECT_EQ(id.KidNames(), "ArgTypes Func Func");
        EXPECT_EQ(static_cast<int>(id.Kid("ArgTypes").kids.size()), c.lociTypes);
        auto args = [](const XmlNode& f) {
            std::string out;
            for (const XmlNode& k : f.kids)
                out += (out.empty() ? "" : " ") + k.Attr("nr");
            return out;
        };
        EXPECT_EQ(args(id.Kid("Func", 0)), c.leftArgs);
        EXPECT_EQ(args(id.Kid("Func", 1)), c.rightArgs);
        // x = y implies x + y = y * x, written as not (x = y and not ...).
        const XmlNode& cond = reg.Kid("Compatibility").Kid("Proposition");
        EXPECT_EQ(cond.KidNames(), "Not");
        EXPECT_EQ(cond.Kid("Not").Kid("And").KidNames(), "Pred Not");
    }
}

TEST(RegistrationBlockTest, AnIdentificationInErrorIsWrittenAsErrorIdentify) {
    struct Case {
        const char* name;
        std::string lines;
        int error;
        int count;  ///< lines of the errors file
        int line;   ///< the identification's line, where every error is
    };

    const Case cases[] = {
        {"a locus on neither side",
         std::string(kTwoFunctors) +
             "registration let x, y, z be set;\nidentify x + y with y + x; compatibility; end;",
         100,
         1,
         9},
        // Only the right side names z: applying the identification to a sum could not give z
        // a value.
        {"a locus only on the right side",
         std::string(kTwoFunctors) +
             "registration let x, y, z be set;\n"
             "identify x + y with x * z; compatibility; end;",
         189,
         1,
         9},
        // Without the definitions neither side has a pattern: one 113 per side.
        {"no pattern",
         "registration let x, y be set;\nidentify x + y with y + x; compatibility; end;",
         113,
         2,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = RunAn2Article(Article(c.lines));
        const std::string err = run->File("an1.err");
        EXPECT_EQ(run->ExitCode(), 1);
        EXPECT_EQ(LineCount(err), c.count) << err;
        EXPECT_NE(err.find(" " + std::to_string(c.error) + "\n"), std::string::npos) << err;
        EXPECT_EQ(err.rfind(std::to_string(c.line) + " ", 0), 0U) << err;
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& reg = article.Kid("RegistrationBlock").Kid("IdentifyRegistration");
        EXPECT_EQ(reg.Kid("IdentifyWithExp").KidNames(), "ErrorIdentify");
        EXPECT_EQ(reg.Kid("Compatibility").Kid("Proposition").KidNames(), "ErrorFrm");
    }
}

}  // namespace
}  // namespace analyzer_test
