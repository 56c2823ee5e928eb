// Properties, definientia and definitional theorems of whole articles through the Parser and
// Analyzer passes in the environments "an2" and "an3". Formulas are compared in a short text
// form of their XML: B2 a bound variable, R2(...) a predicate, ~ and & with the pid marks of
// the derived connectives in brackets, For(type;scope).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "analyzer_run.h"

namespace analyzer_test {
namespace {

// Expected error positions count lines from the top of the whole article, header included. They
// place the first line of `lines` on the fifth line of the article: "7 11 80" is error 80 on the
// third line passed in, at column 11, the last letter of "reflexivity". A change in the height of
// the header shifts the positions these tests expect.
std::string Article(const std::string& lines) {
    return std::string(kAnHeader) + lines + "\n";
}

/// No line of the errors file twice.
bool NoLineTwice(const std::string& err) {
    // An empty errors file has no line to repeat, so the result is true.
    std::set<std::string> seen;
    size_t from = 0;
    while (from < err.size()) {
        const size_t end = err.find('\n', from);
        // For a last line without a newline, `end` is npos and the count is huge; substr clips it
        // to what is left, so that line is compared too.
        const std::string line = err.substr(from, end - from);
        if (!seen.insert(line).second)
            return false;
        from = end == std::string::npos ? err.size() : end + 1;
    }
    return true;
}

// Declared ahead because Show and ShowKids call each other while walking down the tree.
std::string Show(const XmlNode& n);

std::string ShowKids(const XmlNode& n, const char* sep) {
    std::string s;
    // A Cluster without adjectives is skipped. After a kid that was already shown it would leave a
    // bare separator, as in "M1<V1,>".
    for (const XmlNode& k : n.kids)
        if (k.name != "Cluster" || !k.kids.empty())
            s += (s.empty() ? "" : sep) + Show(k);
    return s;
}

// Only a negative pid is shown, so pid "-4" gives "[-4]". A missing, empty or non-negative pid
// gives nothing, which is why a plain negation appears as a bare "~" in the expected sentences.
std::string Mark(const XmlNode& n) {
    const std::string pid = n.attrs.count("pid") ? n.attrs.at("pid") : "";
    return !pid.empty() && pid[0] == '-' ? "[" + pid + "]" : "";
}

std::string Show(const XmlNode& n) {
    // A missing attribute reads as the empty string, so an incomplete node still gets a text, such
    // as "B" for a Var without a number, and shows up as a mismatch in the comparison instead of
    // an exception.
    const auto attr = [&](const char* a) { return n.attrs.count(a) ? n.attrs.at(a) : ""; };
    if (n.name == "Var")
        return "B" + attr("nr");
    if (n.name == "Const")
        return "C" + attr("nr");
    if (n.name == "LambdaVar")
        return "A" + attr("nr");
    if (n.name == "It")
        return "it";
    if (n.name == "Verum")
        return "%";
    // An incorrect formula becomes "?", the text the error cases below expect in place of a
    // sentence.
    if (n.name == "ErrorFrm")
        return "?";
    if (n.name == "Typ") {
        // The adjectives of a type go in angle brackets, and a type with none is just its kind and
        // number, as in "M1". An expected "For(M1;" therefore also states that the bound type
        // carries no adjectives.
        const std::string kids = ShowKids(n, ",");
        return attr("kind") + attr("nr") + (kids.empty() ? "" : "<" + kids + ">");
    }
    if (n.name == "Adjective")
        return "V" + attr("nr");
    if (n.name == "Cluster")
        return ShowKids(n, " ");
    if (n.name == "Pred" || n.name == "Func")
        return attr("kind") + attr("nr") + "(" + ShowKids(n, ",") + ")";
    if (n.name == "Not")
        return "~" + Mark(n) + ShowKids(n, "");
    if (n.name == "And")
        return "&" + Mark(n) + "(" + ShowKids(n, ",") + ")";
    if (n.name == "For")
        return "For(" + ShowKids(n, ";") + ")";
    if (n.name == "Is")
        return "is(" + ShowKids(n, ";") + ")";
    // Any other element keeps its XML name, so an unforeseen node is readable in a failed
    // comparison and not silently dropped.
    return n.name + "(" + ShowKids(n, ",") + ")";
}

/// The sentence of the Proposition of `holder` (a JustifiedProperty or DefTheorem).
std::string Sentence(const XmlNode& holder) {
    const XmlNode& p = holder.Kid("Proposition");
    return p.kids.empty() ? "<none>" : Show(p.kids[0]);
}

// The implication a -> b as the factories build it: not (a & not b).
std::string Implies(const std::string& a, const std::string& b) {
    return "~[-4]&[-5](" + a + ",~[-6]" + b + ")";
}

/// P[a, b] = for z being set st z in a holds z in b, z being bound variable `z`.
std::string P(int a, int b, int z) {
    const std::string za = "R2(B" + std::to_string(z) + ",B" + std::to_string(a) + ")";
    const std::string zb = "R2(B" + std::to_string(z) + ",B" + std::to_string(b) + ")";
    return "For(M1;" + Implies(za, zb) + ")";
}

// Wraps `scope` in n quantifiers over M1: ForSets(2, "X") is "For(M1;For(M1;X))". Within the scope
// B1 belongs to the outermost quantifier and Bn to the innermost; n = 0 returns the scope
// unchanged.
std::string ForSets(int n, const std::string& scope) {
    std::string s = scope;
    for (int i = 0; i < n; ++i)
        s = "For(M1;" + s + ")";
    return s;
}

// The block is left open after the definiens so that a test can append a property line before
// kTheoremAfter closes it. These four lines put that property on the ninth line of the article,
// which the position expected for transitivity relies on.
constexpr const char* kSubsetDefinition =
    "definition\n"
    "let x, y be set;\n"
    "pred x c= y means\n"
    "for z being set st z in x holds z in y;\n";

// The theorem uses the new predicate after its block is closed. It also gives the article an item
// after the block, so the order of the definiens, the definitional theorem and later items can be
// checked.
constexpr const char* kTheoremAfter =
    "end;\n"
    "theorem Th2:\n"
    "x c= y implies x c= y;";

TEST(PropertyArticleTest, ReflexivityIsRecordedAndTheBlockEndsWithItsDefiniensAndTheorem) {
    auto run =
        RunAn2Article(Article(std::string(kSubsetDefinition) + "reflexivity;\n" + kTheoremAfter));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // The definiens and the definitional theorem are siblings of the block, written after it and
    // before the next item of the article.
    EXPECT_EQ(article.KidNames(),
              "Reservation DefinitionBlock Definiens DefTheorem JustifiedTheorem");
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.KidNames(), "JustifiedProperty Constructor Pattern");
    const XmlNode& prop = def.Kid("JustifiedProperty");
    EXPECT_EQ(prop.KidNames(), "Reflexivity Proposition By");
    // Both arguments are the same variable here, so the obligation has one quantifier and the
    // inner variable is B2, not B3.
    EXPECT_EQ(Sentence(prop), ForSets(1, P(1, 1, 2)));
    const XmlNode& constr = def.Kid("Constructor");
    EXPECT_EQ(constr.Attr("kind"), "R");
    // The environment already has R1, equality, and R2, "in", so the first predicate an article
    // defines is R3.
    EXPECT_EQ(constr.Attr("nr"), "3");
    const XmlNode& props = constr.Kid("Properties");
    EXPECT_EQ(props.Attr("propertyarg1"), "1");
    EXPECT_EQ(props.Attr("propertyarg2"), "2");
    EXPECT_EQ(props.KidNames(), "Reflexivity");

    const XmlNode& dfs = article.Kid("Definiens");
    EXPECT_EQ(dfs.Attr("constrkind"), "R");
    EXPECT_EQ(dfs.Attr("constrnr"), "3");
    EXPECT_EQ(dfs.Attr("aid"), "AN1");
    EXPECT_EQ(dfs.Attr("defnr"), "1");
    EXPECT_EQ(dfs.Attr("relnr"), "1");
    // The definiens speaks of its loci.
    EXPECT_EQ(Show(dfs.Kid("DefMeaning").kids.at(0)),
              "For(M1;" + Implies("R2(B1,A1)", "R2(B1,A2)") + ")");
    const XmlNode& thm = article.Kid("DefTheorem");
    EXPECT_EQ(thm.Attr("constrkind"), "R");
    EXPECT_EQ(thm.Attr("constrnr"), "3");
    // In the theorem the loci A1 and A2 become the bound variables B1 and B2, which moves the
    // inner variable from B1 in the definiens to B3. The equivalence is a conjunction marked -7 of
    // the two implications, the one from the new notion to its definiens first.
    const std::string iff =
        "&[-7](" + Implies("R3(B1,B2)", P(1, 2, 3)) + "," + Implies(P(1, 2, 3), "R3(B1,B2)") + ")";
    EXPECT_EQ(Sentence(thm), ForSets(2, iff));
}

// Inclusion of sets is neither symmetric nor irreflexive, yet each run is expected to end without
// an error. The cases check how the obligation is stated and recorded, not whether it is true.
TEST(PropertyArticleTest, EachPredicatePropertyProvesItsObligationAndSetsItsBit) {
    struct Case {
        const char* line;
        const char* element;
        std::string sentence;
    };

    const Case cases[] = {
        {"symmetry;", "Symmetry", ForSets(2, Implies(P(1, 2, 3), P(2, 1, 3)))},
        {"irreflexivity;", "Irreflexivity", ForSets(1, "~" + P(1, 1, 2))},
        {"connectedness;", "Connectedness", ForSets(2, Implies("~" + P(1, 2, 3), P(2, 1, 3)))},
        // not P[y, x] as the consequent: its double negation collapses, so no mark -6.
        {"antisymmetry;",
         "Antisymmetry",
         ForSets(2, "~[-4]&[-5](" + P(1, 2, 3) + "," + P(2, 1, 3) + ")")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto run =
            RunAn2Article(Article(std::string(kSubsetDefinition) + c.line + "\n" + kTheoremAfter));
        EXPECT_EQ(run->ExitCode(), 0);
        EXPECT_EQ(run->File("an1.err"), "");
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
        EXPECT_EQ(def.Kid("JustifiedProperty").kids.at(0).name, c.element);
        EXPECT_EQ(Sentence(def.Kid("JustifiedProperty")), c.sentence);
        // Exactly one property may be set: a second name in the list would make the comparison
        // fail.
        EXPECT_EQ(def.Kid("Constructor").Kid("Properties").KidNames(), c.element);
    }
}

TEST(PropertyArticleTest, TransitivityIsRecordedButNotProvable) {
    auto run =
        RunAn2Article(Article(std::string(kSubsetDefinition) + "transitivity;\n" + kTheoremAfter));
    EXPECT_EQ(run->ExitCode(), 1);
    // Error 77 stands at the last letter of "transitivity", column 12 of the ninth line.
    EXPECT_EQ(run->File("an1.err"), "9 12 77\n");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    // The obligation becomes an incorrect formula, but the constructor still gets the property, as
    // the next check shows.
    EXPECT_EQ(Sentence(def.Kid("JustifiedProperty")), "?");
    EXPECT_EQ(def.Kid("Constructor").Kid("Properties").KidNames(), "Transitivity");
}

// The first case has an assumption in the block. In the others the property meets the wrong number
// of visible arguments, arguments of different types, or a result type that differs from the
// argument type. Each breaks one condition only, so exactly one error is expected.
TEST(PropertyArticleTest, PropertiesThatDoNotFitTheirDefinitionAreErrorsAtTheProperty) {
    struct Case {
        const char* lines;
        const char* err;
    };

    const Case cases[] = {
        {"definition let x, y be set; assume x in y;\npred x c= y means x in y;\nreflexivity;\n"
         "end;",
         "7 11 80\n"},
        {"definition let x be set;\npred c= x means x in x;\nsymmetry;\nend;", "7 8 81\n"},
        {"definition let x be set, y be empty set;\npred x c= y means x in y;\nsymmetry;\nend;",
         "7 8 79\n"},
        // An attribute has one visible argument: no predicate property fits it.
        {"definition let x be set;\nattr x is full means x in x;\nsymmetry;\nend;", "7 8 81\n"},
        {"definition let x, y be set;\nfunc x + y -> set means it = x;\nexistence; uniqueness;\n"
         "involutiveness;\nend;",
         "8 14 83\n"},
        {"definition let x be set;\nfunc + x -> set means it = x;\nexistence; uniqueness;\n"
         "commutativity;\nend;",
         "8 13 82\n"},
        {"definition let x be empty set;\nfunc + x -> set means it = x;\nexistence; uniqueness;\n"
         "involutiveness;\nend;",
         "8 14 85\n"},
        {"definition let x, y be set;\nfunc x + y -> empty set means it = x;\n"
         "existence; uniqueness;\nidempotence;\nend;",
         "8 11 78\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The empty second argument leaves the parse file as the Parser wrote it; a later test
        // passes an edit there.
        auto run = RunAn2Article(Article(c.lines), {}, "an3");
        EXPECT_EQ(run->File("an1.err"), c.err);
        EXPECT_TRUE(NoLineTwice(run->File("an1.err")));
        EXPECT_EQ(run->ExitCode(), 1);
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
        // A rejected property is still written to the XML, with an incorrect sentence in place of
        // its obligation.
        EXPECT_EQ(Sentence(def.Kid("JustifiedProperty")), "?");
    }
}

// ---------------------------------------------------------------------------------------------
// Definitional theorems

TEST(PropertyArticleTest, CancelledDefinitionCountsInTheNumbering) {
    auto run = RunAn2Article(
        Article("definition canceled; let x, y be set;\npred x c= y means x in y;\nend;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    EXPECT_EQ(article.KidNames(), "Reservation DefinitionBlock Definiens DefTheorem DefTheorem");
    EXPECT_EQ(article.Kid("DefinitionBlock").KidNames(), "Canceled Let Definition EndPosition");
    // The two numbers count differently: defnr includes the cancelled definition, while relnr
    // counts the definientia written. One cancelled and one real definition thus give defnr 2 and
    // relnr 1.
    EXPECT_EQ(article.Kid("Definiens").Attr("defnr"), "2");
    EXPECT_EQ(article.Kid("Definiens").Attr("relnr"), "1");
    const XmlNode& cancelled = article.Kid("DefTheorem", 0);
    // A cancelled definition still gets a theorem to hold its number. It names no constructor and
    // its sentence is plain truth.
    EXPECT_TRUE(cancelled.attrs.empty());
    EXPECT_EQ(Sentence(cancelled), "%");
    const XmlNode& thm = article.Kid("DefTheorem", 1);
    EXPECT_EQ(thm.Attr("constrkind"), "R");
    // The cancelled definition uses up no constructor number, so the predicate is R3 as it would
    // be without it.
    EXPECT_EQ(thm.Attr("constrnr"), "3");
    EXPECT_EQ(Sentence(thm),
              ForSets(2,
                      "&[-7](" + Implies("R3(B1,B2)", "R2(B1,B2)") + "," +
                          Implies("R2(B1,B2)", "R3(B1,B2)") + ")"));
}

TEST(PropertyArticleTest, LaterDefinitionsOfABlockAreStatedUnderItsAssumptions) {
    // The assumption stands between the two definitions and must affect the second only: R3 is
    // stated bare, and R4 as the consequent of "x in y".
    auto run = RunAn2Article(
        Article("definition let x, y be set;\npred x c= y means x in y;\nassume x in y;\n"
                "pred x inn y means y in x;\nend;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    EXPECT_EQ(article.KidNames(),
              "Reservation DefinitionBlock Definiens Definiens DefTheorem DefTheorem");
    const auto iff = [](const std::string& a, const std::string& b) {
        return "&[-7](" + Implies(a, b) + "," + Implies(b, a) + ")";
    };
    EXPECT_EQ(Sentence(article.Kid("DefTheorem", 0)), ForSets(2, iff("R3(B1,B2)", "R2(B1,B2)")));
    const XmlNode& second = article.Kid("DefTheorem", 1);
    EXPECT_EQ(second.Attr("constrnr"), "4");
    // The whole equivalence is the consequent, so the assumption is stated once, inside both
    // quantifiers but outside the two implications.
    EXPECT_EQ(Sentence(second), ForSets(2, Implies("R2(B1,B2)", iff("R4(B1,B2)", "R2(B2,B1)"))));
    // The first definiens has no assumption, the second holds it over its loci.
    EXPECT_EQ(article.Kid("Definiens", 0).KidNames(), "Typ Typ Essentials DefMeaning");
    const XmlNode& d2 = article.Kid("Definiens", 1);
    EXPECT_EQ(d2.KidNames(), "Typ Typ Essentials Pred DefMeaning");
    EXPECT_EQ(Show(d2.Kid("Pred")), "R2(A1,A2)");
    EXPECT_EQ(d2.Attr("defnr"), "2");
    EXPECT_EQ(d2.Attr("relnr"), "2");
}

TEST(PropertyArticleTest, FunctorTheoremsEquateTheTermOrQuantifyIt) {
    struct Case {
        const char* lines;
        std::string sentence;
    };

    // With "equals" the theorem is a plain equation and needs no variable for the result. With
    // "means" a third quantifier binds "it" as B3, and "it = x + y" takes the place of the new
    // notion in the equivalence.
    const Case cases[] = {
        {"func x + y -> set equals x; coherence;", ForSets(2, "R1(K1(B1,B2),B1)")},
        // "it" is the variable under the innermost quantifier, over the result type.
        {"func x + y -> set means x in it; existence; uniqueness;",
         ForSets(2,
                 "For(M1;&[-7](" + Implies("R1(B3,K1(B1,B2))", "R2(B1,B3)") + "," +
                     Implies("R2(B1,B3)", "R1(B3,K1(B1,B2))") + "))")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        auto run = RunAn2Article(
            Article(std::string("definition let x, y be set;\n") + c.lines + "\nend;"));
        EXPECT_EQ(run->ExitCode(), 0);
        EXPECT_EQ(run->File("an1.err"), "");
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& thm = article.Kid("DefTheorem");
        EXPECT_EQ(thm.Attr("constrkind"), "K");
        EXPECT_EQ(thm.Attr("constrnr"), "1");
        EXPECT_EQ(Sentence(thm), c.sentence);
    }
}

// The definiens mentions y, a constant of the block that is not a locus, so it cannot be stated
// over the arguments of the predicate.
TEST(PropertyArticleTest, ErroneousDefiniensGetsNoDefiniensAndAnIncorrectTheorem) {
    auto run =
        RunAn2Article(Article("definition let x be set;\ngiven y being set such that y in x;\n"
                              "pred x c= means y in x;\nend;"));
    // One error at the definiens, never an internal error of the builders after it.
    EXPECT_EQ(run->File("an1.err"), "7 15 69\n");
    EXPECT_EQ(run->ExitCode(), 1);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // The Definiens is left out, but the theorem stays with an incorrect sentence and so keeps its
    // place in the numbering.
    EXPECT_EQ(article.KidNames(), "Reservation DefinitionBlock DefTheorem");
    EXPECT_EQ(Sentence(article.Kid("DefTheorem")), "?");
}

// The first definition has the bad definiens and the second is sound. The second must get the
// numbers it would have had if both were sound: definition 2 and constructor R4.
TEST(PropertyArticleTest, ErroneousDefiniensStillCountsInTheNumbering) {
    // A symmetric property of it is incorrect as well, without an error of its own.
    auto run = RunAn2Article(
        Article("definition let x, y be set;\nconsider z being set such that z in x;\n"
                "pred x c= y means z in x;\nsymmetry;\npred x inn y means x in y;\nend;"));
    EXPECT_EQ(run->File("an1.err"), "7 17 69\n");
    EXPECT_EQ(run->ExitCode(), 1);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // The single Definiens belongs to the second definition, while both definitions have a
    // theorem.
    EXPECT_EQ(article.KidNames(), "Reservation DefinitionBlock Definiens DefTheorem DefTheorem");
    EXPECT_EQ(Sentence(article.Kid("DefinitionBlock").Kid("Definition").Kid("JustifiedProperty")),
              "?");
    EXPECT_EQ(article.Kid("Definiens").Attr("defnr"), "2");
    EXPECT_EQ(article.Kid("Definiens").Attr("constrnr"), "4");
    EXPECT_EQ(Sentence(article.Kid("DefTheorem", 0)), "?");
    EXPECT_EQ(article.Kid("DefTheorem", 1).Attr("constrnr"), "4");
}

TEST(PropertyArticleTest, FunctorPropertyAfterAPredicateInTheParseFileIsAnInternalError) {
    auto run =
        RunAn2Article(Article(std::string(kSubsetDefinition) + "reflexivity;\n" + kTheoremAfter),
                      [](const std::string& par) {
                          std::string out = par;
                          const size_t at = out.find("X2");
                          EXPECT_NE(at, std::string::npos);
                          // EXPECT_NE records a failure but does not leave the function, and
                          // replace at npos would throw std::out_of_range. An ASSERT macro cannot
                          // be used here because the lambda returns a value.
                          if (at != std::string::npos)
                              out.replace(at, 2, "X10");
                          return out;
                      });
    EXPECT_EQ(run->ExitCode(), 99);
    const std::string err = run->File("an1.err");
    ASSERT_FALSE(err.empty());
    // The search starts before the final newline, so it finds the end of the line before the last.
    // With a single line rfind gives npos, and adding 1 wraps to 0, which selects the whole text.
    const std::string last = err.substr(err.rfind('\n', err.size() - 2) + 1);
    // Only the error number is compared; the position before it is left open.
    EXPECT_EQ(last.substr(last.size() - 6), " 2999\n") << err;
}

TEST(PropertyArticleTest, RedefinitionWithoutDefiniensProvesThePropertyOfTheRedefinedNotion) {
    struct Case {
        const char* name;
        const char* lines;
        // The property as written in the article, which names the element in the
        // JustifiedProperty.
        const char* element;
        // The property set on the constructor. It differs from `element` when the redefined notion
        // is reached through an antonym, since the constructor stands for the positive notion.
        const char* bit;
        std::string sentence;
    };

    const Case cases[] = {
        {"symmetry of in",
         "definition let x, y be set;\nredefine pred x in y; compatibility;\nsymmetry;\nend;",
         "Symmetry",
         "Symmetry",
         ForSets(2, Implies("R2(B1,B2)", "R2(B2,B1)"))},
        // Through an antonym the notion is the negation: reflexivity of "inn" is the
        // irreflexivity of "in".
        {"reflexivity of an antonym",
         "notation let x, y be set; antonym x inn y for x in y; end;\n"
         "definition let x, y be set;\nredefine pred x inn y; compatibility;\nreflexivity;\nend;",
         "Reflexivity",
         "Irreflexivity",
         ForSets(1, "~R2(B1,B1)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = RunAn2Article(Article(c.lines));
        EXPECT_EQ(run->File("an1.err"), "");
        EXPECT_EQ(run->ExitCode(), 0);
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
        EXPECT_EQ(def.Attr("redefinition"), "true");
        const XmlNode& prop = def.Kid("JustifiedProperty");
        EXPECT_EQ(prop.kids.at(0).name, c.element);
        // There is no new definiens to unfold, so the obligation is stated with the redefined
        // predicate R2 itself.
        EXPECT_EQ(Sentence(prop), c.sentence);
        // A stated property needs a constructor of its own, which redefines "in".
        const XmlNode& constr = def.Kid("Constructor");
        EXPECT_EQ(constr.Kid("Properties").KidNames(), c.bit);
        EXPECT_EQ(constr.Attr("redefnr"), "2");
    }
}

TEST(PropertyArticleTest, RedefinitionKeepsThePropertiesOfTheRedefinedNotion) {
    // "=" is symmetric and reflexive in the environment; restating symmetry keeps both.
    auto run = RunAn2Article(Article(
        "definition let x, y be set;\nredefine pred x = y; compatibility;\nsymmetry;\nend;"));
    EXPECT_EQ(run->File("an1.err"), "");
    EXPECT_EQ(run->ExitCode(), 0);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& constr = article.Kid("DefinitionBlock").Kid("Definition").Kid("Constructor");
    EXPECT_EQ(constr.Attr("redefnr"), "1");
    // The article restates symmetry alone, so reflexivity can only come from the redefined
    // constructor. Replacing its properties instead of adding to them would lose it.
    EXPECT_EQ(constr.Kid("Properties").KidNames(), "Symmetry Reflexivity");
    EXPECT_EQ(constr.Kid("Properties").Attr("propertyarg1"), "1");
    EXPECT_EQ(constr.Kid("Properties").Attr("propertyarg2"), "2");
}

TEST(PropertyArticleTest, ModeAndAttributeTheoremsStateTheNotionOfTheirLoci) {
    struct Case {
        const char* lines;
        const char* kind;
        const char* nr;
        std::string sentence;
    };

    // The mode has no loci, so its only quantifier binds "it" as B1. The attribute has no "it", so
    // its only quantifier binds the locus x.
    const Case cases[] = {
        // "it" is bound over the mother type, the mode holds of it with its upper adjectives.
        {"definition mode Any -> set means it = it; existence; end;",
         "M",
         "2",
         "For(M1;&[-7](" + Implies("is(B1;M2)", "R1(B1,B1)") + "," +
             Implies("R1(B1,B1)", "is(B1;M2)") + "))"},
        {"definition let x be set; attr x is full means x in x; end;",
         "V",
         "2",
         ForSets(1,
                 "&[-7](" + Implies("V2(B1)", "R2(B1,B1)") + "," + Implies("R2(B1,B1)", "V2(B1)") +
                     ")")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        auto run = RunAn2Article(Article(c.lines));
        EXPECT_EQ(run->File("an1.err"), "");
        EXPECT_EQ(run->ExitCode(), 0);
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& thm = article.Kid("DefTheorem");
        EXPECT_EQ(thm.Attr("constrkind"), c.kind);
        EXPECT_EQ(thm.Attr("constrnr"), c.nr);
        EXPECT_EQ(Sentence(thm), c.sentence);
        // The definiens must name the same kind of constructor as the theorem.
        EXPECT_EQ(article.Kid("Definiens").Attr("constrkind"), c.kind);
    }
}

// In contrast to a bad definiens, which makes the whole theorem incorrect, a bad assumption costs
// only itself: the equivalence is still stated, without an antecedent.
TEST(PropertyArticleTest, AnAssumptionAboutAConstantThatIsNoLocusIsLeftOutOfTheTheorem) {
    auto run =
        RunAn2Article(Article("definition let x be set;\nconsider z being set such that z in x;\n"
                              "assume z in x;\npred x c= means x in x;\nend;"));
    const std::string err = run->File("an1.err");
    // The error is on the seventh line, that of the assumption. Its column is not fixed here, and
    // the count of newlines below makes sure that it is the only error.
    EXPECT_EQ(err.substr(0, 2), "7 ") << err;
    EXPECT_EQ(err.substr(err.size() - 4), " 68\n") << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(run->ExitCode(), 1);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    EXPECT_EQ(Sentence(article.Kid("DefTheorem")),
              ForSets(1,
                      "&[-7](" + Implies("R3(B1)", "R2(B1,B1)") + "," +
                          Implies("R2(B1,B1)", "R3(B1)") + ")"));
}

TEST(PropertyArticleTest, LabelOfTheDefiniensNamesItsTheoremAndItsDefiniens) {
    auto run = RunAn2Article(
        Article("definition let x, y be set;\npred x c= y means :Def1: x in y;\nend;"));
    EXPECT_EQ(run->File("an1.err"), "");
    EXPECT_EQ(run->ExitCode(), 0);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& prop = article.Kid("DefTheorem").Kid("Proposition");
    EXPECT_EQ(prop.Attr("nr"), "1");
    EXPECT_NE(prop.Attr("vid"), "<none>");
    EXPECT_EQ(article.Kid("Definiens").Attr("vid"), prop.Attr("vid"));
}

}  // namespace
}  // namespace analyzer_test
