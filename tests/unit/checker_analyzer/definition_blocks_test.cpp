// Definition, notation and registration blocks through the Parser and Analyzer passes in the
// environment "an2": the constructors and patterns they make and that later items use, the
// correctness conditions built from the definientia, and the errors of patterns, redefinitions,
// clusters and loci.
#include <gtest/gtest.h>

#include <string>

#include "analyzer_run.h"

namespace analyzer_test {
namespace {

std::string Article(const std::string& lines) {
    return std::string(kAnHeader) + lines + "\n";
}

/// The kid names without the empty adjective clusters of types, which every type carries.
std::string Kids(const XmlNode& n) {
    std::string s;
    // Only a Cluster without children is left out; one that holds adjectives stays in the list, so
    // a test still notices an adjective it did not expect.
    for (const XmlNode& k : n.kids)
        if (k.name != "Cluster" || !k.kids.empty())
            s += (s.empty() ? "" : " ") + k.name;
    return s;
}

constexpr const char* kPredicateBlock =
    "definition\n"
    "let x, y be set;\n"
    "pred x c= y means\n"
    "for z being set st z in x holds z in y;\n"
    "end;\n"
    "theorem Th2:\n"
    "x c= y implies x c= y;";

TEST(DefinitionBlockTest, APredicateDefinitionGivesAConstructorAndAPatternThatLaterItemsUse) {
    auto run = RunAn2Article(Article(kPredicateBlock));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // The definiens and the definitional theorem are written after the block as siblings of it,
    // not inside the Definition element.
    EXPECT_EQ(article.KidNames(),
              "Reservation DefinitionBlock Definiens DefTheorem JustifiedTheorem");
    const XmlNode& block = article.Kid("DefinitionBlock");
    EXPECT_EQ(block.KidNames(), "Let Definition EndPosition");
    EXPECT_EQ(block.Kid("Let").Attr("nr"), "1");
    EXPECT_EQ(block.Kid("Let").KidNames(), "Typ Typ");
    const XmlNode& def = block.Kid("Definition");
    EXPECT_EQ(def.Attr("kind"), "R");
    // The definiens' label (none here) and position.
    EXPECT_EQ(def.Attr("nr"), "0");
    EXPECT_EQ(def.Attr("line"), "7");
    EXPECT_NE(def.Attr("col"), "<none>");
    EXPECT_EQ(def.KidNames(), "Constructor Pattern");
    const XmlNode& c = def.Kid("Constructor");
    EXPECT_EQ(c.Attr("kind"), "R");
    // The environment already has two predicate constructors, "=" as 1 and "in" as 2, so the first
    // one defined in the article is 3.
    EXPECT_EQ(c.Attr("nr"), "3");
    EXPECT_EQ(c.Kid("ArgTypes").KidNames(), "Typ Typ");
    const XmlNode& p = def.Kid("Pattern");
    EXPECT_EQ(p.Attr("kind"), "R");
    // Patterns are counted apart from constructors: this is the article's first predicate pattern
    // although it stands for constructor 3. The format number 4 below is that of "c=" in the
    // vocabulary, after "set", "=" and "in".
    EXPECT_EQ(p.Attr("nr"), "1");
    EXPECT_EQ(p.Attr("formatnr"), "4");
    EXPECT_EQ(p.Attr("constrkind"), "R");
    EXPECT_EQ(p.Attr("constrnr"), "3");
    const XmlNode& visible = p.Kid("Visible");
    ASSERT_EQ(visible.kids.size(), 2U);
    EXPECT_EQ(visible.kids[0].Attr("x"), "1");
    EXPECT_EQ(visible.kids[1].Attr("x"), "2");
    // Both sides of Th2 name the new predicate, not a pattern of the environment.
    const XmlNode& and_ = FindElem(article.Kid("JustifiedTheorem"), "And");
    // An implication is stored as not (A and not B). The left side is therefore a direct child of
    // And, while the right side is one Not deeper.
    const XmlNode& left = and_.Kid("Pred");
    const XmlNode& right = and_.Kid("Not").Kid("Pred");
    for (const XmlNode* pred : {&left, &right}) {
        EXPECT_EQ(pred->Attr("kind"), "R");
        EXPECT_EQ(pred->Attr("nr"), "3");
    }
}

TEST(DefinitionBlockTest, ALabelledDefiniensNamesItsDefinition) {
    auto run =
        RunAn2Article(Article("definition let x, y be set;\n"
                              "pred x c= y means :Def1: x in y;\n"
                              "end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    // The label gives the definition number 1 and a vid other than 0; the unlabelled definition in
    // the test before has number 0.
    EXPECT_EQ(def.Attr("nr"), "1");
    EXPECT_NE(def.Attr("vid"), "0");
    EXPECT_EQ(def.Attr("line"), "6");
}

constexpr const char* kFunctorByMeans =
    "definition let x, y be set;\n"
    "func x + y -> set means x in it;\n"
    "existence; uniqueness;\n"
    "end;";

// The definiens speaks of "it", the value being defined. The test follows how "it" is replaced in
// each condition: by one bound variable for existence and by two for uniqueness, while the loci x
// and y stay constants of the block.
TEST(DefinitionBlockTest, AFunctorByMeansOwesExistenceAndUniquenessOverIt) {
    auto run = RunAn2Article(Article(kFunctorByMeans));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.Attr("kind"), "K");
    // The conditions are written where the block justifies them, ahead of the constructor and the
    // pattern.
    EXPECT_EQ(def.KidNames(), "Existence Uniqueness Constructor Pattern");
    const XmlNode& c = def.Kid("Constructor");
    EXPECT_EQ(c.Attr("kind"), "K");
    EXPECT_EQ(c.Attr("nr"), "1");
    EXPECT_EQ(c.KidNames(), "ArgTypes Typ");
    EXPECT_EQ(def.Kid("Pattern").Attr("constrnr"), "1");
    EXPECT_EQ(def.Kid("Pattern").Attr("nr"), "1");

    // ex it being set st x in it: "it" is the bound variable, x the constant.
    const XmlNode& ex = def.Kid("Existence").Kid("Proposition").Kid("Not");
    // There is no existential element: "ex it st P" is stored as not for it holds not P. Hence the
    // path Not, For, Not, Pred, with the outermost Not already taken above.
    EXPECT_EQ(Kids(ex.Kid("For")), "Typ Not");
    const XmlNode& in = ex.Kid("For").Kid("Not").Kid("Pred");
    EXPECT_EQ(in.Attr("kind"), "R");
    EXPECT_EQ(in.Attr("nr"), "2");
    // The order of the kids is the order of the arguments in "x in it": x is constant 1 of the
    // block, "it" is variable 1 of the quantifier.
    EXPECT_EQ(in.KidNames(), "Const Var");
    EXPECT_EQ(in.Kid("Const").Attr("nr"), "1");
    EXPECT_EQ(in.Kid("Var").Attr("nr"), "1");

    // for y1, y2 being set holds x in y1 & x in y2 implies y1 = y2.
    const XmlNode& outer = def.Kid("Uniqueness").Kid("Proposition").Kid("For");
    const XmlNode& inner = outer.Kid("For");
    EXPECT_EQ(Kids(inner), "Typ Not");
    // The implication A & B implies C becomes not (A & B & not C) in a single And with three kids,
    // the conclusion being the negated last one.
    const XmlNode& body = inner.Kid("Not").Kid("And");
    EXPECT_EQ(body.KidNames(), "Pred Pred Not");
    EXPECT_EQ(body.Kid("Pred", 0).Kid("Var").Attr("nr"), "1");
    EXPECT_EQ(body.Kid("Pred", 1).Kid("Var").Attr("nr"), "2");
    const XmlNode& eq = body.Kid("Not").Kid("Pred");
    EXPECT_EQ(eq.Attr("nr"), "1");
    EXPECT_EQ(eq.KidNames(), "Var Var");
    EXPECT_EQ(eq.Kid("Var", 0).Attr("nr"), "1");
    EXPECT_EQ(eq.Kid("Var", 1).Attr("nr"), "2");
}

constexpr const char* kFunctorByEquals =
    "definition let x, y be set;\n"
    "func x + y -> set equals x; coherence;\n"
    "end;";

// With "equals" the value is given outright, so neither existence nor uniqueness is owed. What
// remains is coherence, that the value x has the declared type set.
TEST(DefinitionBlockTest, AFunctorByEqualsOwesThatItsValueIsOfItsType) {
    auto run = RunAn2Article(Article(kFunctorByEquals));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.KidNames(), "Coherence Constructor Pattern");
    // The condition is a type statement, "x is set": constant 1 for x, and mode 1 for set.
    const XmlNode& is = def.Kid("Coherence").Kid("Proposition").Kid("Is");
    EXPECT_EQ(Kids(is), "Const Typ");
    EXPECT_EQ(is.Kid("Const").Attr("nr"), "1");
    EXPECT_EQ(is.Kid("Typ").Attr("kind"), "M");
    EXPECT_EQ(is.Kid("Typ").Attr("nr"), "1");
}

// Two cases can hold at once, when x in y and y in x, and then the values x and y have to agree.
// This overlap is what consistency states.
TEST(DefinitionBlockTest, AFunctorByCasesOwesConsistencyOverIt) {
    auto run = RunAn2Article(
        Article("definition let x, y be set;\n"
                "func x + y -> set equals x if x in y, y if y in x otherwise x;\n"
                "consistency; coherence; end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    // for it being set holds (x in y & y in x) implies (it = x iff it = y): "it" is bound.
    const XmlNode& cons = def.Kid("Consistency").Kid("Proposition");
    EXPECT_EQ(cons.KidNames(), "For");
    EXPECT_EQ(cons.Kid("For").Kid("Typ").Attr("nr"), "1");
    // FindElem gives an empty name when nothing is found, so this asserts that no free "it" is
    // left under the quantifier.
    EXPECT_TRUE(FindElem(cons, "It").name.empty());
}

/// A one-line block on line 5 and the one error it gets.
struct BlockErrorCase {
    const char* block;
    int code;
};

TEST(DefinitionBlockTest, PatternRedefinitionAndClusterErrorsAreReportedOnceOnTheirLine) {
    // Each block breaks one rule only, so a second line in the errors file would mean a follow-up
    // error. The last case asks for sets that are both empty and non empty.
    const BlockErrorCase cases[] = {
        // y is neither visible nor in a later locus's type.
        {"definition let x, y be set; pred x c= means x in x; end;", 100},
        // The arguments of the redefined pattern must be the last loci in their order.
        {"definition let x, y be set; redefine pred y in x; compatibility; end;", 109},
        // No predicate pattern of "c=" exists to be redefined.
        {"definition let x, y be set; redefine pred x c= y; compatibility; end;", 112},
        {"registration cluster empty non empty set; existence; end;", 95},
    };
    for (const BlockErrorCase& c : cases) {
        SCOPED_TRACE(c.block);
        auto run = RunAn2Article(Article(c.block));
        const std::string err = run->File("an1.err");
        EXPECT_EQ(LineCount(err), 1) << err;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix "5 ".
        EXPECT_EQ(err.rfind("5 ", 0), 0U) << err;
        EXPECT_NE(err.find(" " + std::to_string(c.code) + "\n"), std::string::npos) << err;
        EXPECT_EQ(run->ExitCode(), 1);
        // An inaccessible locus stops only the pattern: the constructor is still written, so the
        // Definition element has a Constructor and no Pattern.
        if (c.code == 100) {
            const XmlNode article = ParseXml(run->File("an1.xml"));
            EXPECT_EQ(article.Kid("DefinitionBlock").Kid("Definition").KidNames(), "Constructor");
        }
    }
}

constexpr const char* kRedefinition =
    "definition let x, y be set; redefine pred x in y; compatibility; end;";

// Both loci are arguments of the redefined predicate and nothing new is said of it, so no
// Constructor element appears and the new pattern points to the constructor of "in", number 2.
TEST(DefinitionBlockTest, ARedefinitionWithoutDefiniensTakesTheRedefinedConstructor) {
    auto run = RunAn2Article(Article(kRedefinition));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.Attr("redefinition"), "true");
    // Without a definiens: no label, no position.
    EXPECT_EQ(def.Attr("nr"), "<none>");
    EXPECT_EQ(def.Attr("line"), "<none>");
    EXPECT_EQ(def.KidNames(), "Compatibility Pattern");
    // Without a definiens there is nothing to compare with the old meaning, so the compatibility
    // condition is simply true.
    EXPECT_EQ(def.Kid("Compatibility").Kid("Proposition").KidNames(), "Verum");
    const XmlNode& p = def.Kid("Pattern");
    EXPECT_EQ(p.Attr("nr"), "1");
    EXPECT_EQ(p.Attr("constrkind"), "R");
    EXPECT_EQ(p.Attr("constrnr"), "2");
    // "in" is the third predicate pattern of an2.
    EXPECT_EQ(p.Attr("redefnr"), "3");
}

// In contrast to the redefinition with exactly the predicate's own two loci, a third locus forces
// a constructor of its own, which must take over the properties of "=" with shifted argument
// numbers.
TEST(DefinitionBlockTest, ARedefinitionWithSuperfluousLociKeepsTheRedefinedProperties) {
    // z is a superfluous locus, reached through the types of x and y; "=" is symmetric and
    // reflexive in its arguments 1 and 2, which are 2 and 3 of the redefinition.
    auto run = RunAn2Article(
        Article("definition let x be set; mode Any of x -> set means it in x; existence; end;\n"
                "definition let z be set; let x, y be Any of z;\n"
                "redefine pred x = y; compatibility; end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // Index 1 picks the second block; the first one only defines the mode that lets z be reached
    // through a type.
    const XmlNode& def = article.Kid("DefinitionBlock", 1).Kid("Definition");
    const XmlNode& c = def.Kid("Constructor");
    // The loci are z, x, y, numbered 1 to 3. One locus is superfluous, so arguments 1 and 2 of "="
    // move to 2 and 3. The constructor number is 3 because the environment holds predicates 1 and
    // 2 and the first block added only a mode.
    EXPECT_EQ(c.Attr("nr"), "3");
    EXPECT_EQ(c.Attr("redefnr"), "1");
    EXPECT_EQ(c.Attr("superfluous"), "1");
    const XmlNode& props = c.Kid("Properties");
    EXPECT_EQ(props.KidNames(), "Symmetry Reflexivity");
    EXPECT_EQ(props.Attr("propertyarg1"), "2");
    EXPECT_EQ(props.Attr("propertyarg2"), "3");
    EXPECT_EQ(def.Kid("Pattern").Attr("constrnr"), "3");
}

// Here z occurs neither in the pattern nor in the type of x or y, so no use of the predicate could
// give it a value. The count of one line checks that no second error about the arguments follows.
TEST(DefinitionBlockTest, ARedefinitionWithAnInaccessibleLocusIsError100Alone) {
    auto run =
        RunAn2Article(Article("definition let z, x, y be set;\n"
                              "redefine pred x = y; compatibility; end;"));
    const std::string err = run->File("an1.err");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find(" 100\n"), std::string::npos) << err;
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // Nothing redefined: no constructor, no pattern.
    EXPECT_EQ(article.Kid("DefinitionBlock").Kid("Definition").KidNames(), "Compatibility");
}

/// Replaces the first occurrence of `from` in `s` by `to`; fails the test when it is absent.
std::string ReplaceOnce(std::string s, const std::string& from, const std::string& to) {
    // Only the first occurrence is changed, so the searched text must be specific enough to hit
    // the intended place; without a match the text comes back unchanged.
    const size_t at = s.find(from);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

TEST(DefinitionBlockTest, ARedefinitionWithMoreArgumentsThanLociIsError107Alone) {
    // The Parser refuses "x in x" as a pattern; the parse file is edited instead: the let has
    // the one variable x, both arguments of the pattern are x.
    auto run = RunAn2Article(Article(kRedefinition), [](const std::string& par) {
        // The two edits work together: the first cuts the let down to one variable, the second
        // makes both pattern arguments refer to it. The result is two arguments over one locus,
        // which is the mismatch under test.
        std::string edited = ReplaceOnce(par, "Q2 I2 I3", "Q1 I2");
        return ReplaceOnce(edited, "A1 A2 ;", "A1 A1 ;");
    });
    const std::string err = run->File("an1.err");
    EXPECT_EQ(err.rfind("5 ", 0), 0U) << err;
    EXPECT_NE(err.find(" 107\n"), std::string::npos) << err;
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_EQ(run->ExitCode(), 1);
}

// The same theorem is run with and without the registration. The second run is the control: it
// shows that the type is accepted because of the block and not because the environment already
// allows it.
TEST(DefinitionBlockTest, AnExistentialClusterRegistersItsTypeForLaterItems) {
    const std::string theorem = "theorem for x being empty set holds x = x;";
    auto run =
        RunAn2Article(Article("registration cluster empty set; existence; end;\n" + theorem));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& reg = article.Kid("RegistrationBlock").Kid("Registration");
    EXPECT_EQ(reg.KidNames(), "RCluster Existence");
    const XmlNode& cluster = reg.Kid("RCluster");
    // Both the type and the registration can have a Cluster; the one listed here survives the
    // filter of Kids because it holds the adjective "empty".
    EXPECT_EQ(Kids(cluster), "ArgTypes Typ Cluster");
    EXPECT_EQ(cluster.Kid("Cluster").Kid("Adjective").Attr("nr"), "1");
    // not for x being set holds not x is empty
    const XmlNode& univ = reg.Kid("Existence").Kid("Proposition").Kid("Not").Kid("For");
    // The existence of an empty set is again a negated universal with a negated body. The
    // attribute appears as a Pred of kind V, with number 1 for "empty".
    const XmlNode& attr = univ.Kid("Not").Kid("Pred");
    EXPECT_EQ(attr.Attr("kind"), "V");
    EXPECT_EQ(attr.Attr("nr"), "1");

    // Without the registration "empty set" has no registered cluster.
    auto without = RunAn2Article(Article(theorem));
    const std::string err = without->File("an1.err");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_EQ(err.rfind("5 ", 0), 0U) << err;
    EXPECT_NE(err.find(" 136\n"), std::string::npos) << err;
}

TEST(DefinitionBlockTest, AnAttributeDefinitionMakesAnAttributeOfItsSubject) {
    auto run =
        RunAn2Article(Article("definition let x be set; attr x is full means x in x; end;\n"
                              "theorem for x holds x is full;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.Attr("kind"), "V");
    EXPECT_EQ(def.Kid("Constructor").Attr("kind"), "V");
    // The environment's attribute "empty" is number 1, so "full" becomes 2; the theorem at the end
    // must name this 2.
    EXPECT_EQ(def.Kid("Constructor").Attr("nr"), "2");
    // The attribute's type is its subject's.
    EXPECT_EQ(Kids(def.Kid("Constructor")), "ArgTypes Typ");
    const XmlNode& p = def.Kid("Pattern");
    EXPECT_EQ(p.Attr("kind"), "V");
    EXPECT_EQ(p.Attr("constrnr"), "2");
    // An attribute has its subject as its one visible argument here, locus 1.
    ASSERT_EQ(p.Kid("Visible").kids.size(), 1U);
    EXPECT_EQ(p.Kid("Visible").kids[0].Attr("x"), "1");
    // "x is full" is written as a Pred with kind V, so searching for Pred finds attributes as well
    // as predicates.
    const XmlNode& pred = FindElem(article.Kid("JustifiedTheorem"), "Pred");
    EXPECT_EQ(pred.Attr("kind"), "V");
    EXPECT_EQ(pred.Attr("nr"), "2");
}

/// The kind and nr attributes of the elements, blank-separated ("V2 L1 ...").
std::string KindsAndNrs(const XmlNode& parent, const std::string& name) {
    std::string s;
    for (const XmlNode& k : parent.kids)
        if (k.name == name)
            s += (s.empty() ? "" : " ") + k.Attr("kind") + k.Attr("nr");
    return s;
}

TEST(StructureDefinitionTest, AStructureGetsItsModeAggregateSelectorsAndStrictAttribute) {
    auto run =
        RunAn2Article(Article("definition struct S (# sa, sb -> set #); end;\n"
                              "theorem for s being S holds the sa of s = the sb of s;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.Attr("kind"), "G");
    // One struct definition makes five constructors in a fixed order: the strict attribute, the
    // structure mode, the aggregate, then a selector per field. The attribute is V2 since "empty"
    // is V1. The index arguments of Kid("Constructor", i) here and in later tests depend on this
    // order.
    EXPECT_EQ(KindsAndNrs(def, "Constructor"), "V2 L1 G1 U1 U2");
    // Pattern numbers start at 1 for each kind within the article, which is why the strict
    // attribute has pattern V1 although its constructor is V2.
    EXPECT_EQ(KindsAndNrs(def, "Pattern"), "L1 G1 J1 U1 U2 V1");
    const std::string order = def.KidNames();
    // Searching the last Constructor and the first Registration proves that all constructors
    // precede the registration, not just one of them.
    EXPECT_LT(order.rfind("Constructor"), order.find("Registration"));
    EXPECT_LT(order.find("Registration"), order.find("Pattern"));

    const XmlNode& strict = def.Kid("Constructor", 0);
    EXPECT_EQ(strict.Kid("Properties").KidNames(), "Abstractness");
    const XmlNode& mode = def.Kid("Constructor", 1);
    // The structure mode names its aggregate by number, and both list the same two selectors as
    // their fields.
    EXPECT_EQ(mode.Attr("structmodeaggrnr"), "1");
    EXPECT_TRUE(mode.Kid("ArgTypes").kids.empty());
    EXPECT_EQ(KindsAndNrs(mode.Kid("Fields"), "Field"), "<none>1 <none>2");
    const XmlNode& aggr = def.Kid("Constructor", 2);
    EXPECT_EQ(aggr.Attr("aggregbase"), "0");
    EXPECT_EQ(KindsAndNrs(aggr.Kid("Fields"), "Field"), "<none>1 <none>2");
    // The aggregate's values are strict.
    EXPECT_EQ(aggr.Kid("Typ").Kid("Cluster").Kid("Adjective").Attr("nr"), "2");
    // The registered cluster carries adjective 2, the structure's own strict attribute, the same
    // one found on the aggregate's type.
    const XmlNode& cluster = def.Kid("Registration").Kid("RCluster");
    EXPECT_EQ(cluster.Kid("Cluster").Kid("Adjective").Attr("nr"), "2");

    // The selectors of the new structure are found on a variable of its type.
    const XmlNode& eq = FindElem(article.Kid("JustifiedTheorem"), "Pred");
    // The two sides of the equation are selector applications, stored as Func elements of kind U
    // in the order written.
    EXPECT_EQ(KindsAndNrs(eq, "Func"), "U1 U2");
}

TEST(StructureDefinitionTest, AFieldThatAPrefixHasReusesThePrefixsSelector) {
    struct Case {
        const char* name;
        const char* lines;
        int error;              ///< 0: none
        const char* selectors;  ///< the selector constructors of the whole article
        const char* fields;     ///< the fields of the second structure
    };

    // In the first case S makes selector U1 for sa; T takes over U1 and makes only U2 for its new
    // field sb, so the article has two selectors and T's fields are "1 2". In the two error cases
    // T still ends up with the prefix's selector 1 and adds none.
    const Case cases[] = {
        {"a prefix field and a new one",
         "definition struct S (# sa -> set #); end;\n"
         "definition struct (S) T (# sa -> set, sb -> set #); end;",
         0,
         "U1 U2",
         "1 2"},
        // The prefix's sb is taken up by no field.
        {"a prefix field left out",
         "definition struct S (# sa, sb -> set #); end;\n"
         "definition struct (S) T (# sa -> set #); end;",
         93,
         "U1 U2",
         "1"},
        // sa of S is a set; here it would be an S.
        {"a field of another type",
         "definition struct S (# sa -> set #); end;\n"
         "definition struct (S) T (# sa -> S #); end;",
         92,
         "U1",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vocabulary knows the structure symbol S only, so T is added as a second one. The
        // parse-file edit and the environment's name are passed just to reach that last parameter.
        auto run = RunAn2Article(Article(c.lines), {}, "an2", "word G 2 T 0\n");
        const std::string err = run->File("an1.err");
        if (c.error == 0) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(LineCount(err), 1) << err;
            EXPECT_EQ(err.rfind("6 ", 0), 0U) << err;
            EXPECT_NE(err.find(" " + std::to_string(c.error) + "\n"), std::string::npos) << err;
        }
        const XmlNode article = ParseXml(run->File("an1.xml"));
        std::string selectors;
        // Selectors are collected over both blocks, because reuse shows in what is missing: a
        // field taken from the prefix has no U constructor in the second block.
        for (int b = 0; b < 2; ++b)
            for (const XmlNode& k : article.Kid("DefinitionBlock", b).Kid("Definition").kids)
                if (k.name == "Constructor" && k.Attr("kind") == "U")
                    selectors += (selectors.empty() ? "U" : " U") + k.Attr("nr");
        EXPECT_EQ(selectors, c.selectors);
        const XmlNode& second = article.Kid("DefinitionBlock", 1).Kid("Definition");
        // Constructor 0 is the strict attribute, so the structure mode is at index 1; the kind
        // check guards this assumption.
        const XmlNode& mode = second.Kid("Constructor", 1);
        EXPECT_EQ(mode.Attr("kind"), "L");
        std::string fields;
        for (const XmlNode& f : mode.Kid("Fields").kids)
            fields += (fields.empty() ? "" : " ") + f.Attr("nr");
        EXPECT_EQ(fields, c.fields);
    }
}

TEST(StructureDefinitionTest, TwoPrefixesWithDifferentSelectorsOfOneFieldAreError91) {
    auto run = RunAn2Article(Article("definition struct S (# sa -> set #); end;\n"
                                     "definition struct T (# sa -> set #); end;\n"
                                     "definition struct (S, T) W (# sa -> set #); end;"),
                             {},
                             "an2",
                             "word G 2 T 0\nword G 3 W 0\n");
    const std::string err = run->File("an1.err");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_EQ(err.rfind("7 ", 0), 0U) << err;
    EXPECT_NE(err.find(" 91\n"), std::string::npos) << err;
}

TEST(StructureDefinitionTest, APrefixWithAdjectivesIsError90AndStillUsed) {
    struct Case {
        const char* name;
        const char* prefix;
        int error;  ///< 0: none
    };

    // The two cases differ only in the adjective before S, so error 90 can be put down to it
    // alone. Writing "strict" needs the environment "an2s", whose vocabulary has that word.
    const Case cases[] = {
        {"a bare prefix", "S", 0},
        {"a strict prefix", "strict S", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = RunAn2Article(Article(std::string("definition struct S (# sa, sb -> set #); end;\n"
                                                     "definition struct (") +
                                         c.prefix + ") T (# sa, sb -> set #); end;"),
                                 {},
                                 "an2s",
                                 "word G 2 T 0\n");
        const std::string err = run->File("an1.err");
        if (c.error == 0) {
            EXPECT_EQ(err, "");
        } else {
            ExpectOneErrorOf(err, c.error);
            EXPECT_EQ(err.rfind("6 ", 0), 0U) << err;
        }
        // The prefix still counts: T's fields are S's selectors, no new ones.
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& second = article.Kid("DefinitionBlock", 1).Kid("Definition");
        // No U constructor appears, so both fields come from the prefix. The attribute is V3
        // because "empty" is 1 and the strict attribute of S is 2.
        EXPECT_EQ(KindsAndNrs(second, "Constructor"), "V3 L2 G2");
        const XmlNode& mode = second.Kid("Constructor", 1);
        ASSERT_EQ(mode.Kid("Fields").kids.size(), 2U);
        EXPECT_EQ(mode.Kid("Fields").kids[0].Attr("nr"), "1");
        EXPECT_EQ(mode.Kid("Fields").kids[1].Attr("nr"), "2");
    }
}

TEST(StructureDefinitionTest, APrefixThatIsNoStructureIsDropped) {
    auto run = RunAn2Article(
        Article("definition struct (set) T (# sa -> set #); end;"), {}, "an2", "word G 2 T 0\n");
    // The article is one line long, and the mode set is no structure; the definition goes on as if
    // the parentheses were empty.
    const std::string err = run->File("an1.err");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find(" 94\n"), std::string::npos) << err;
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& mode = article.Kid("DefinitionBlock").Kid("Definition").Kid("Constructor", 1);
    EXPECT_EQ(mode.Attr("kind"), "L");
    // No prefix, and no parameters: the structure mode's arguments are not the selectors'.
    EXPECT_EQ(mode.KidNames(), "ArgTypes Fields");
    EXPECT_TRUE(mode.Kid("ArgTypes").kids.empty());
}

/// A notation block, the pattern it writes, a theorem that uses the new notation and the
/// element of the theorem that shows which constructor it stands for.
struct NotationCase {
    const char* name;
    const char* lines;
    const char* kind;
    const char* nr;
    const char* constrnr;
    const char* redefnr;
    bool antonymic;
    const char* usedElem;  ///< found depth-first in the theorem
    const char* usedKind;
    const char* usedNr;
};

TEST(NotationBlockTest, ANewNotationStandsForTheConstructorOfTheOneItNames) {
    const std::string plus = std::string(kFunctorByEquals) + "\n";
    // The case table stores plain pointers, so this string must be a named object that lives as
    // long as the loop; a temporary would leave its c_str() dangling.
    const std::string functorLines = plus +
                                     "notation let x, y be set; synonym x * y for x + y; end;\n"
                                     "theorem for x, y holds x * y = x;";
    // The constructor number and the redefined pattern's number can differ: "in" is constructor 2
    // but predicate pattern 3, so "x inn y" expects "2" and "3". For the functor synonym the
    // defining block has used functor pattern 1, so the new pattern is 2 and refers back to 1.
    const NotationCase cases[] = {
        {"predicate synonym",
         "notation let x, y be set; synonym x inn y for x in y; end;\n"
         "theorem for x, y holds x inn y;",
         "R",
         "1",
         "2",
         "3",
         false,
         "Pred",
         "R",
         "2"},
        // An antonym of an attribute: the new notation is the negated attribute.
        {"attribute antonym",
         "notation let x be set; antonym x is full for x is empty; end;\n"
         "theorem for x holds x is full;",
         "V",
         "1",
         "1",
         "1",
         true,
         "Not",
         "",
         ""},
        {"mode synonym",
         "notation synonym Any for set; end;\n"
         "theorem for x being Any holds x = x;",
         "M",
         "1",
         "1",
         "1",
         false,
         "Typ",
         "M",
         "1"},
        // The block's own functor pattern is accepted at its end and can be named.
        {"functor synonym", functorLines.c_str(), "K", "2", "1", "1", false, "Func", "K", "1"},
        // A predicate pattern standing for the attribute of its second argument.
        {"predicate for an attribute",
         "notation let x, y be set; synonym x inn y for y is empty; end;\n"
         "theorem for x, y holds x inn y;",
         "R",
         "1",
         "1",
         "1",
         false,
         "Pred",
         "V",
         "1"},
    };
    for (const NotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = RunAn2Article(Article(c.lines));
        // A notation owes no correctness condition, so these articles pass without any
        // justification item in the notation block.
        EXPECT_EQ(run->ExitCode(), 0);
        EXPECT_EQ(run->File("an1.err"), "");
        const XmlNode article = ParseXml(run->File("an1.xml"));
        const XmlNode& block = article.Kid("NotationBlock");
        const XmlNode& p = block.Kid("Pattern");
        // The end position closes the block's children, so the new pattern has been written before
        // it.
        EXPECT_EQ(block.kids.back().name, "EndPosition");
        EXPECT_EQ(p.Attr("kind"), c.kind);
        EXPECT_EQ(p.Attr("nr"), c.nr);
        // The constructor is of the pattern's kind, but for the predicate standing for an
        // attribute.
        EXPECT_EQ(p.Attr("constrkind"), c.usedKind[0] == 'V' ? "V" : c.kind);
        EXPECT_EQ(p.Attr("constrnr"), c.constrnr);
        EXPECT_EQ(p.Attr("redefnr"), c.redefnr);
        // The attribute is written only for antonyms; for synonyms it must be missing, not
        // "false".
        EXPECT_EQ(p.Attr("antonymic"), c.antonymic ? "true" : "<none>");
        const XmlNode& th = article.Kid("JustifiedTheorem").Kid("Proposition");
        const XmlNode& used = FindElem(th, c.usedElem);
        // A fatal check, because on the empty node that marks a miss the attribute checks below
        // would only add misleading failures.
        ASSERT_EQ(used.name, c.usedElem);
        // A Not element has no kind or number of its own; the constructor is on the Pred it
        // negates. "x is full" thus reads as not "x is empty", with attribute 1.
        if (c.antonymic) {
            EXPECT_EQ(used.Kid("Pred").Attr("kind"), "V");
            EXPECT_EQ(used.Kid("Pred").Attr("nr"), "1");
        } else {
            EXPECT_EQ(used.Attr("kind"), c.usedKind);
            EXPECT_EQ(used.Attr("nr"), c.usedNr);
        }
    }
}

TEST(NotationBlockTest, ANotationOfNoKnownNotionIsReportedAndNotWritten) {
    auto run =
        RunAn2Article(Article("notation let x, y be set; synonym x inn y for y c= x; end;\n"
                              "theorem x = x;"));
    // The environment has the symbol "c=" but no predicate pattern for it, so the right side of
    // the synonym names nothing.
    const std::string err = run->File("an1.err");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find(" 112\n"), std::string::npos) << err;
    EXPECT_EQ(run->ExitCode(), 1);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // The failed notation leaves no Pattern behind, and the theorem after the block is still
    // analysed.
    EXPECT_EQ(article.Kid("NotationBlock").KidNames(), "Let EndPosition");
    EXPECT_EQ(article.KidNames(), "Reservation NotationBlock JustifiedTheorem");
}

// The limit depends on the block: 11 loci end a definition block, while a registration block takes
// 20 and ends at 21. Exit code 97 and error 479 mark a run that was stopped, in contrast to exit
// code 1 for an article with ordinary errors.
TEST(DefinitionBlockTest, LociBeyondTheBlocksLimitEndTheRun) {
    const std::string ten = "let v1, v2, v3, v4, v5, v6, v7, v8, v9, v10";
    {
        auto run = RunAn2Article(Article("definition " + ten + ", v11 be set; end;"));
        EXPECT_EQ(run->ExitCode(), 97);
        const std::string err = run->File("an1.err");
        // Starting at size minus 2 skips the final newline, so the search finds the one before the
        // last line. For "a\nb\n" it starts at 2, finds position 1 and leaves "b\n"; with a single
        // line there is no earlier newline and the text is taken from 0.
        const size_t last = err.rfind('\n', err.size() - 2);
        const std::string line = err.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_EQ(line.rfind("5 ", 0), 0U) << err;
        EXPECT_NE(line.find(" 479\n"), std::string::npos) << err;
    }
    // Built on the ten names above, with a line break after the tenth; the list is left open so
    // that each run below can end it or add one more name.
    const std::string twenty =
        "registration\n" + ten + ",\n v11, v12, v13, v14, v15, v16, v17, v18, v19, v20";
    {
        auto run = RunAn2Article(Article(twenty + " be set; end;"));
        // Twenty loci is the last accepted number, so this run must finish without any error.
        EXPECT_EQ(run->ExitCode(), 0);
        EXPECT_EQ(run->File("an1.err"), "");
    }
    {
        auto run = RunAn2Article(Article(twenty + ", v21 be set; end;"));
        EXPECT_EQ(run->ExitCode(), 97);
        EXPECT_NE(run->File("an1.err").find(" 479\n"), std::string::npos);
    }
}

TEST(DefinitionBlockTest, ACorrectnessItemJustifiesTheConjunctionOfTheOwedConditions) {
    auto run =
        RunAn2Article(Article("definition let x, y be set;\n"
                              "func x + y -> set means x in it; correctness; end;"));
    EXPECT_EQ(run->ExitCode(), 0);
    EXPECT_EQ(run->File("an1.err"), "");
    const XmlNode article = ParseXml(run->File("an1.xml"));
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    // The single item takes the place of the separate conditions: one Correctness element stands
    // where Existence and Uniqueness would be.
    EXPECT_EQ(def.KidNames(), "Correctness Constructor Pattern");
    const XmlNode& c = def.Kid("Correctness");
    // The owed conditions are listed first; the proposition after them is their conjunction, and
    // the one justification covers it whole.
    EXPECT_EQ(c.KidNames(), "Existence Uniqueness Proposition By");
    // existence & uniqueness, in that order.
    const XmlNode& both = c.Kid("Proposition").Kid("And");
    // Existence is a negated universal and so shows as Not, uniqueness starts with its quantifier
    // and shows as For; the two names therefore also prove the order.
    EXPECT_EQ(both.KidNames(), "Not For");
}

TEST(DefinitionBlockTest, AConditionWithoutFormulaIsJustifiedAsAnIncorrectFormula) {
    // The local constant z is no locus: error 69 empties the definiens, and the conditions
    // the functor owes are incorrect formulas; the block goes on to its end.
    auto run =
        RunAn2Article(Article("definition let x, y be set; consider z being set such that z in x;\n"
                              "func x + y -> set means z in it;\n"
                              "existence; uniqueness;\n"
                              "end;\n"
                              "theorem x = x;"));
    const std::string err = run->File("an1.err");
    // The condition items cause no errors of their own: the count stays at one although two
    // conditions lack a usable formula.
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find(" 69\n"), std::string::npos) << err;
    EXPECT_EQ(run->ExitCode(), 1);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // Compared with a correct definition, Definiens is missing from the list while DefTheorem
    // stays. The theorem at the end shows that analysis went on after the block.
    EXPECT_EQ(article.KidNames(), "Reservation DefinitionBlock DefTheorem JustifiedTheorem");
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    EXPECT_EQ(def.Kid("Existence").Kid("Proposition").KidNames(), "ErrorFrm");
    EXPECT_EQ(def.Kid("Uniqueness").Kid("Proposition").KidNames(), "ErrorFrm");
    // No definiens object for it, but its definitional theorem, incorrect.
    EXPECT_EQ(article.Kid("DefTheorem").Kid("Proposition").KidNames(), "ErrorFrm");
}

TEST(DefinitionBlockTest, AConditionThatIsNotOwedIsJustifiedAsAnIncorrectFormula) {
    // A predicate owes no existence: the Parser reports it, the Analyzer goes on.
    auto run =
        RunAn2Article(Article("definition let x, y be set;\n"
                              "pred x c= y means x in y; existence;\n"
                              "end;\n"
                              "theorem x c= y implies x c= y;"));
    const std::string err = run->File("an1.err");
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_EQ(run->ExitCode(), 1);
    const XmlNode article = ParseXml(run->File("an1.xml"));
    // The definition itself is sound, so its Definiens and DefTheorem are both present and the
    // theorem can use the predicate, unlike in the case of a rejected definiens.
    EXPECT_EQ(article.KidNames(),
              "Reservation DefinitionBlock Definiens DefTheorem JustifiedTheorem");
    const XmlNode& def = article.Kid("DefinitionBlock").Kid("Definition");
    // The item that is not owed keeps its place ahead of the constructor under a name of its own,
    // with an incorrect formula as its proposition.
    EXPECT_EQ(def.KidNames(), "UnknownCorrCond Constructor Pattern");
    EXPECT_EQ(def.Kid("UnknownCorrCond").Kid("Proposition").KidNames(), "ErrorFrm");
}

}  // namespace
}  // namespace analyzer_test
