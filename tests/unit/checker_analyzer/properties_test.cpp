// Property obligations and definitional-theorem cores built from hand-made definientia over
// the constants of a definition block; formulas are compared in a short text form in which
// the derived connectives show only when their marks are right.
#include "checker/analyzer/properties.h"

#include <gtest/gtest.h>

#include <string>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definitional_theorems.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/unit/checker_repr/repr_fixture.h"

namespace {

using namespace checker;
using namespace checker::repr;
using analyzer::PropertyArgs;
using analyzer::PropertyItem;
using analyzer::PropertyStatus;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

// ShowArgs and ShowTrm call each other, so ShowTrm has to be declared before either body.
std::string ShowTrm(const TrmObj& t);
std::string ShowFrm(const FrmObj& f);

// Walks the linked argument list and joins the terms with commas. A null list gives "()", so a
// functor without arguments prints as, say, "K1()".
std::string ShowArgs(TrmList list) {
    std::string s;
    for (TrmList e = list; e != nullptr; e = e->next.get())
        s += (s.empty() ? "" : ",") + ShowTrm(*e->term);
    return "(" + s + ")";
}

// Gives the letter and number for loci (A), bound variables (B) and constants (C), which makes a
// wrong substitution visible as a changed letter or digit. A term kind with no case here prints as
// "?".
std::string ShowTrm(const TrmObj& t) {
    switch (t.kind) {
        case 'A':
        case 'B':
        case 'C':
            return std::string(1, t.kind) + std::to_string(VarNrOf(t));
        case 'K': {
            const auto& f = static_cast<const FuncTrmObj&>(t);
            return "K" + std::to_string(f.nr) + ShowArgs(f.args.get());
        }
        case kTrmIt:
            return "it";
        default:
            return "?";
    }
}

// Puts the attributes of the lower cluster before the type, a negated one with a minus: a type
// with V1 negated over M1 reads "-V1 M1". Argument parentheses appear when the type has an
// argument list, so plain M1 stays "M1".
std::string ShowTyp(const TypObj& t) {
    std::string s;
    for (int32_t i = 0; i < t.lower->count; ++i) {
        const AttrObj& a = *t.lower->AttrAt(i);
        s += std::string(a.value == 0 ? "-" : "") + "V" + std::to_string(a.nr) + " ";
    }
    if (t.kind == '?')
        return s + "?T";
    return s + t.kind + std::to_string(t.nr) + (t.args ? ShowArgs(t.args.get()) : "");
}

/// Implication: not (a & not b) marked -4, -5 (and -6 unless not b collapsed); equivalence: a
/// conjunction marked -7 of two implications; anything unmarked shows as it is built.
std::string ShowFrm(const FrmObj& f) {
    // Both the kind and the labels that are named constants are cast to unsigned char, so they
    // compare alike whether plain char is signed or not. The letters 'R' and 'V' need no cast,
    // being in the ASCII range.
    switch (static_cast<unsigned char>(f.kind)) {
        case static_cast<unsigned char>(kFrmVerum):
            return "%";
        case static_cast<unsigned char>(kFrmNeg): {
            const auto& n = static_cast<const NegFrmObj&>(f);
            // All the marks must be in place for the arrow to appear. With the right structure but
            // a wrong mark the text falls back to "~&(...)", so a test comparing with "->" fails
            // on the marks too.
            if (n.pid == -4 && n.arg->kind == kFrmConj && n.arg->pid == -5) {
                const auto& c = static_cast<const ConjFrmObj&>(*n.arg);
                std::string ante;
                for (int32_t i = 0; i + 1 < c.Count(); ++i)
                    ante += (ante.empty() ? "" : " & ") + ShowFrm(*c.At(i));
                // The last conjunct is the negated consequent; those before it are the
                // antecedents. For a -> b it is "not b" marked -6, and b is printed. For a -> ~b
                // the double negation has collapsed to b without the mark, so a "~" is put back in
                // front.
                const FrmObj& last = *c.At(c.Count() - 1);
                const std::string cons = last.kind == kFrmNeg && last.pid == -6
                                             ? ShowFrm(*static_cast<const NegFrmObj&>(last).arg)
                                             : "~" + ShowFrm(last);
                return "(" + ante + " -> " + cons + ")";
            }
            return "~" + ShowFrm(*n.arg);
        }
        case static_cast<unsigned char>(kFrmConj): {
            const auto& c = static_cast<const ConjFrmObj&>(f);
            if (c.pid == -7 && c.Count() == 2) {
                // (a -> b) & (b -> a): shown from the first implication.
                std::string first = ShowFrm(*c.At(0));
                // The first arrow in the text is the one replaced, so the left side of an
                // equivalence must not print an arrow of its own. The means theorem keeps to this
                // by having the notion, such as R9(B1,B2), on the left.
                first.replace(first.find(" -> "), 4, " <-> ");
                return first;
            }
            std::string s;
            for (int32_t i = 0; i < c.Count(); ++i)
                s += (s.empty() ? "" : ",") + ShowFrm(*c.At(i));
            return "&(" + s + ")";
        }
        case static_cast<unsigned char>(kFrmUniv): {
            const auto& u = static_cast<const UnivFrmObj&>(f);
            // An identifier of 0 prints no "v" prefix, which lets the expected texts tell a
            // quantifier made from a locus ("v11:") from one with no identifier, such as the one
            // over the result type.
            const std::string var = u.vid != 0 ? "v" + std::to_string(u.vid) + ":" : "";
            return "all(" + var + ShowTyp(*u.type) + ";" + ShowFrm(*u.scope) + ")";
        }
        case 'R':
        case 'V': {
            const auto& p = static_cast<const PredFrmObj&>(f);
            return std::string(1, f.kind) + std::to_string(p.nr) + ShowArgs(p.args.get());
        }
        // The incorrect formula has no case of its own and lands here; the tests that expect "?"
        // rely on that.
        default:
            return "?";
    }
}

// P[a, b] below is the definiens all(M1; R3(K1(B1, a), b)): its own bound variable shows the
// shift, and its two constants sit in different places so an exchange shows.
constexpr const char* kMeans = "all(M1;R3(K1(B1,C1),C2))";

/// A definition block with the loci x (C1, identifier 11) and y (C2, identifier 12), both of
/// type M1 unless the test says otherwise, and the item's pattern with both visible.
class PropertyTest : public ::testing::Test {
protected:
    // Also called by hand inside the table loops to start a case afresh. It empties the global
    // fixed variables and counters, so constants and loci number from 1 again, and replaces the
    // pattern. The environment, the definiens and the result type survive such a call, so a loop
    // has to set the latter two itself.
    void SetUp() override {
        analyzer::InstallAnalyzerServices();
        analyzer::gFixedVars.clear();
        analyzer::gCounters = analyzer::BlockCounters{};
        m_pattern = std::make_unique<PatternObj>(base::noPredicate, 1, "TEST");
    }

    // The fixed variables and counters are globals of the analyzer; left filled, they would shift
    // the constant and locus numbers of whatever runs next in the process.
    void TearDown() override {
        analyzer::gFixedVars.clear();
        analyzer::gCounters = analyzer::BlockCounters{};
    }

    // Adds the fixed variable first and then marks the last entry as a locus, so the two steps
    // must stay together. The pattern's own list gets a plain M1 whatever `type` is: a case that
    // varies the type varies the fixed variable alone.
    int32_t AddLocus(OwnedTyp type, int32_t vid) {
        const int32_t nr = analyzer::AddFixedVar(std::move(type), vid, 2520);
        analyzer::gFixedVars.back().rec.LocusNr = ++analyzer::gCounters.lociCount;
        AppendOwned(m_pattern->lociTypes, Typ("M1"));
        return nr;
    }

    /// Loci x, y of the types; the pattern shows the given loci.
    void TwoLoci(const char* tx = "M1", const char* ty = "M1") {
        AddLocus(Typ(tx), 11);
        AddLocus(Typ(ty), 12);
        // The visible entries are locus numbers, so 1 and 2 mean x and y when no locus was added
        // before. A test that adds one first has to clear the list and insert the shifted numbers.
        m_pattern->visible.Insert(1);
        m_pattern->visible.Insert(2);
    }

    /// A definiens of the kind without cases whose otherwise part is `text`.
    void Otherwise(char kind, const char* text) {
        std::unique_ptr<base::MObject> o;
        // An equals definiens ('e') holds a term as its value, the other kinds a formula; both are
        // stored through the common base pointer. Giving text of the wrong sort for the kind would
        // fail in the parse or in whoever reads the value.
        if (kind == 'e')
            o.reset(Trm(text).release());
        else
            o = Frm(text);
        m_def = std::make_unique<DefObj>(kind, base::MCollection(0, 4), std::move(o));
    }

    // Hands out raw pointers to the objects the fixture owns. Set the definiens, pattern and
    // result type before calling this, and build a new item after replacing one of them. A
    // definiens never set is null here, which stands for an item without one.
    PropertyItem Item(char letter) {
        PropertyItem item;
        item.letter = letter;
        item.definiens = m_def.get();
        item.pattern = m_pattern.get();
        item.resultType = m_result.get();
        return item;
    }

    /// The obligation of p with the loci checked first (the check must let it through).
    std::string Obligation(base::PropertiesKind p, const PropertyItem& item) {
        // Numbers up to 9 get the two-argument check. Involutiveness and projectivity must lie
        // above 9: their tests show a single argument, for which the two-argument check answers
        // kArgCount. The status test does not stop the run, so the formula is built even after a
        // mismatch.
        const PropertyArgs a = analyzer::CheckPropertyArgs(item, p <= 9);
        EXPECT_EQ(a.status, PropertyStatus::kApplies);
        return ShowFrm(*analyzer::PropertyFormula(p, item, a));
    }

    repr_test::TestEnv m_env;
    // Owned here because PropertyItem keeps plain pointers; these must outlive each item made from
    // them.
    std::unique_ptr<PatternObj> m_pattern;
    std::unique_ptr<DefObj> m_def;
    OwnedTyp m_result;
};

// ---------------------------------------------------------------------------------------------
// Predicate properties

TEST_F(PropertyTest, PredicateObligationsQuantifyTheLociAndInstantiateTheDefiniens) {
    struct Case {
        base::PropertiesKind p;
        bool antonym;
        const char* expected;
    };

    // With x as B1 and y as B2 in front, the definiens' own variable moves from B1 to B3. In the
    // reflexive instance a single quantifier stands in front, so the own variable is B2 and both
    // arguments are B1.
    const std::string xy = "all(M1;R3(K1(B3,B1),B2))";
    const std::string yx = "all(M1;R3(K1(B3,B2),B1))";
    const std::string xx = "all(M1;R3(K1(B2,B1),B1))";
    const std::string both = "all(v11:M1;all(v12:M1;";
    // P is the definiens at (x, y), Q at (y, x) and D at (x, x). An antonym stands for the negated
    // definiens, so connectedness (~P -> Q) turns into (~~P -> ~Q), which is (P -> ~Q) once the
    // double negation is gone.
    const Case cases[] = {
        // A wrong direction or a lost shift of the definiens' own variable changes these.
        {base::sySymmetry, false, "(P -> Q)"},
        {base::sySymmetry, true, "(~P -> ~Q)"},
        {base::syReflexivity, false, "D"},
        {base::syReflexivity, true, "~D"},
        {base::syIrreflexivity, false, "~D"},
        {base::syIrreflexivity, true, "D"},
        {base::syConnectedness, false, "(~P -> Q)"},
        {base::syConnectedness, true, "(P -> ~Q)"},
        {base::syAntisymmetry, false, "(P -> ~Q)"},
        {base::syAntisymmetry, true, "(~P -> Q)"},
    };
    TwoLoci();
    Otherwise('m', kMeans);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + (c.antonym ? " antonym" : ""));
        PropertyItem item = Item('R');
        item.antonym = c.antonym;
        std::string expected = c.expected;
        // The placeholder letters do not occur in the texts put in for them, so after P is
        // replaced the search for Q still finds the placeholder. One-variable properties quantify
        // over x alone, hence the single "v11".
        if (expected.find('D') != std::string::npos) {
            expected.replace(expected.find('D'), 1, xx);
            expected = "all(v11:M1;" + expected + ")";
        } else {
            expected.replace(expected.find('P'), 1, xy);
            expected.replace(expected.find('Q'), 1, yx);
            expected = both + expected + "))";
        }
        EXPECT_EQ(Obligation(c.p, item), expected);
    }
}

TEST_F(PropertyTest, AntonymExchangesTheBitsOfOppositeProperties) {
    struct Case {
        base::PropertiesKind p;
        bool antonym;
        base::PropertiesKind bit;
    };

    // If the antonym holds at (x, x), the notion fails there, so reflexivity of the antonym is
    // irreflexivity of the notion. Likewise "one of the two orders holds" for the antonym says
    // that the notion does not hold in both, which exchanges connectedness and antisymmetry.
    const Case cases[] = {
        {base::syReflexivity, false, base::syReflexivity},
        {base::syReflexivity, true, base::syIrreflexivity},
        {base::syIrreflexivity, true, base::syReflexivity},
        {base::syConnectedness, true, base::syAntisymmetry},
        {base::syAntisymmetry, true, base::syConnectedness},
        // Symmetry is its own opposite; a functor property never exchanges.
        {base::sySymmetry, true, base::sySymmetry},
        {base::syCommutativity, true, base::syCommutativity},
    };
    TwoLoci();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p));
        PropertyItem item = Item('R');
        item.antonym = c.antonym;
        const PropertyArgs a = analyzer::CheckPropertyArgs(item, true);
        analyzer::RecordProperty(item, c.p, a);
        // Compares the whole set and not just one bit, so recording the requested property beside
        // its opposite would fail as well.
        EXPECT_EQ(item.properties.properties, 1U << c.bit);
        EXPECT_EQ(item.properties.arg1, 1);
        EXPECT_EQ(item.properties.arg2, 2);
    }
}

TEST_F(PropertyTest, NotProvablePropertiesReportSeventySevenAtTheCurrentPosition) {
    TwoLoci();
    Otherwise('m', kMeans);
    for (base::PropertiesKind p : {base::syTransitivity, base::syAssociativity}) {
        // A fresh recorder for each property, so that exactly one 77 is expected every time rather
        // than a growing list.
        repr_test::ErrorRecorder errors;
        const PropertyItem item = Item(p == base::syTransitivity ? 'R' : 'K');
        EXPECT_EQ(Obligation(p, item), "?");
        EXPECT_EQ(errors.codes, std::vector<int>{77});
    }
}

// ---------------------------------------------------------------------------------------------
// The definiens instance

TEST_F(PropertyTest, InstanceOfCasesGuardsEachValueAndTheOtherwisePart) {
    TwoLoci();
    base::MCollection parts(0, 4);
    // The first argument is the value and the second its guard. In the expected text they change
    // places: value R3(C1,C2) under guard R2(C1,C1) becomes R2(B2,B2) -> R3(B2,B1).
    AppendOwned(parts, std::make_unique<PartDefObj>(Frm("R3(C1,C2)"), Frm("R2(C1,C1)")));
    AppendOwned(parts, std::make_unique<PartDefObj>(Frm("R3(C2,C1)"), Frm("R2(C2,C2)")));
    m_def = std::make_unique<DefObj>('m', std::move(parts), Frm("R2(C1,C2)"));
    const PropertyItem item = Item('R');
    const PropertyArgs a = analyzer::CheckPropertyArgs(item, true);
    // The last two numbers are the bound variables for the first and second argument: C1 becomes
    // B2 and C2 becomes B1. The otherwise part is guarded by the negations of both guards joined
    // in one antecedent.
    EXPECT_EQ(ShowFrm(*analyzer::DefiniensInstance(item, a, 2, 0, 2, 1)),
              "&((R2(B2,B2) -> R3(B2,B1)),(R2(B1,B1) -> R3(B1,B2)),"
              "(~R2(B2,B2) & ~R2(B1,B1) -> R2(B2,B1)))");
}

TEST_F(PropertyTest, InstanceWithoutCasesOrDefiniensIsWhatStandsForTheNotion) {
    TwoLoci();

    struct Case {
        const char* name;
        char kind;  ///< 0: no definiens
        const char* otherwise;
        bool redefinition;
        const char* expected;
    };

    const Case cases[] = {
        // No cases: the otherwise part itself, not "verum implies" it.
        {"means", 'm', "R3(C1,C2)", false, "R3(B2,B1)"},
        // An equals definiens is the equality of "it" with its value.
        {"equals", 'e', "C1", false, "R1(B5,B2)"},
        // Error 69 left the definiens erroneous: nothing to instantiate, no internal error.
        {"erroneous", '?', "?", false, "?"},
        // A redefinition without definiens is the redefined predicate on its loci.
        {"redefinition", 0, nullptr, true, "R7(B2,B1)"},
        {"new notion", 0, nullptr, false, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the definiens of the previous case, so that kind 0 really leaves the item without
        // one.
        m_def.reset();
        if (c.kind == '?')
            m_def = std::make_unique<DefObj>('?', base::MCollection(0, 4), NewInCorFrm());
        else if (c.kind != 0)
            Otherwise(c.kind, c.otherwise);
        PropertyItem item = Item('R');
        item.redefinition = c.redefinition;
        // Set in all cases, yet "new notion" still yields "?": the redefinition flag decides
        // whether the constructor stands in, not the presence of a number.
        item.constrNr = 7;
        const PropertyArgs a = analyzer::CheckPropertyArgs(item, true);
        // The 5 is the variable for "it", seen in the equals case: "it" = C1 comes out as
        // R1(B5,B2), with C1 mapped to B2.
        EXPECT_EQ(ShowFrm(*analyzer::DefiniensInstance(item, a, 2, 5, 2, 1)), c.expected);
    }
}

TEST_F(PropertyTest, RedefinitionInstanceDropsTheSuperfluousLoci) {
    AddLocus(Typ("M1"), 10);
    TwoLoci();  // loci 2 and 3 are visible
    m_pattern->visible.Clear();
    m_pattern->visible.Insert(2);
    m_pattern->visible.Insert(3);
    PropertyItem item = Item('R');
    item.redefinition = true;
    // One superfluous locus means that the redefined predicate starts at the second one. C2 and C3
    // become B1 and B2, giving R7(B1,B2); without the drop R7 would have a third argument for C1.
    item.superfluous = 1;
    item.constrNr = 7;
    const PropertyArgs a = analyzer::CheckPropertyArgs(item, true);
    ASSERT_EQ(a.status, PropertyStatus::kApplies);
    EXPECT_EQ(ShowFrm(*analyzer::DefiniensInstance(item, a, 2, 0, 1, 2)), "R7(B1,B2)");
}

// ---------------------------------------------------------------------------------------------
// The checks

TEST_F(PropertyTest, CheckRefusesPropertiesThatDoNotFitTheItem) {
    struct Case {
        const char* name;
        const char* typeY;
        int32_t visible;  ///< loci shown; 0 adds an argument that is no locus
        bool assumption;
        bool casesWithoutOtherwise;
        PropertyStatus expected;
    };

    const Case cases[] = {
        {"fits", "M1", 2, false, false, PropertyStatus::kApplies},
        {"one visible argument", "M1", 1, false, false, PropertyStatus::kArgCount},
        {"argument no locus", "M1", 0, false, false, PropertyStatus::kArgsNotLoci},
        {"types differ", "V1 M1", 2, false, false, PropertyStatus::kArgsNotLoci},
        {"assumption before", "M1", 2, true, false, PropertyStatus::kAssumptionMade},
        {"cases, no otherwise", "M1", 2, false, true, PropertyStatus::kAssumptionMade},
    };
    // Needed before the loop because "V1 M1" names this attribute. SetUp leaves the environment
    // alone, so one call serves all the cases.
    m_env.AddAttr(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddLocus(Typ("M1"), 11);
        AddLocus(Typ(c.typeY), 12);
        m_pattern->visible.Insert(1);
        if (c.visible == 2)
            m_pattern->visible.Insert(2);
        if (c.visible == 0)
            m_pattern->visible.Insert(0);
        if (c.casesWithoutOtherwise) {
            base::MCollection parts(0, 4);
            AppendOwned(parts, std::make_unique<PartDefObj>(Frm("R3(C1,C2)"), Frm("R2(C1,C1)")));
            // With no otherwise part the definition says nothing where no guard holds, so it gets
            // the same status as one made under an assumption.
            m_def = std::make_unique<DefObj>('m', std::move(parts), nullptr);
        } else {
            Otherwise('m', kMeans);
        }
        PropertyItem item = Item('R');
        item.noAssumption = !c.assumption;
        EXPECT_EQ(analyzer::CheckPropertyArgs(item, true).status, c.expected);
    }
}

TEST_F(PropertyTest, OneArgumentCheckTestsOnlyTheFirstArgument) {
    AddLocus(Typ("M1"), 11);
    m_pattern->visible.Insert(1);
    Otherwise('m', "R3(it,C1)");
    const PropertyArgs a = analyzer::CheckPropertyArgs(Item('K'), false);
    EXPECT_EQ(a.status, PropertyStatus::kApplies);
    EXPECT_EQ(a.arg2, 0);
    EXPECT_EQ(a.const2, 0);
    // The same pattern and definiens fail as soon as two arguments are asked for, which shows that
    // the flag and not the item made the first check pass.
    EXPECT_EQ(analyzer::CheckPropertyArgs(Item('K'), true).status, PropertyStatus::kArgCount);
}

// ---------------------------------------------------------------------------------------------
// Functor properties

TEST_F(PropertyTest, CommutativityQuantifiesItOverTheResultType) {
    TwoLoci();
    m_result = Typ("M1");
    Otherwise('m', "R3(C1,it)");
    repr_test::ErrorRecorder errors;
    // "it" is quantified outermost, over the result type and without an identifier, so it is B1
    // and the loci move to B2 and B3. Exchanging x and y changes R3(B2,B1) to R3(B3,B1) and leaves
    // "it" in place.
    EXPECT_EQ(Obligation(base::syCommutativity, Item('K')),
              "all(M1;all(v11:M1;all(v12:M1;(R3(B2,B1) -> R3(B3,B1)))))");
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(PropertyTest, CommutativityOfARedefinitionEquatesTheExchangedTerms) {
    TwoLoci();
    m_result = Typ("M1");
    PropertyItem item = Item('K');
    item.redefinition = true;
    item.constrNr = 4;
    EXPECT_EQ(Obligation(base::syCommutativity, item),
              "all(v11:M1;all(v12:M1;R1(K4(B1,B2),K4(B2,B1))))");
    // Without the flag there is neither a definiens nor an earlier functor to equate, so the same
    // item gives no formula.
    item.redefinition = false;
    EXPECT_EQ(Obligation(base::syCommutativity, item), "?");
}

TEST_F(PropertyTest, CommutativityReportsAResultTypeThatChangesWithTheArguments) {
    m_env.AddMode(Typ("M1"), 1);
    TwoLoci();
    // The result type mentions x, so exchanging the arguments turns M2 of x into M2 of y. One
    // quantifier over "it" in front of the loci cannot serve both, which is what 84 reports.
    m_result = Typ("M2(C1)");
    Otherwise('m', "R3(C1,it)");
    repr_test::ErrorRecorder errors;
    // The obligation is built all the same.
    EXPECT_NE(Obligation(base::syCommutativity, Item('K')), "?");
    EXPECT_EQ(errors.codes, std::vector<int>{84});
}

TEST_F(PropertyTest, IdempotenceSetsItAndBothArgumentsToOneVariable) {
    TwoLoci();
    m_result = Typ("M1");
    Otherwise('e', "C2");
    repr_test::ErrorRecorder errors;
    // The value is y, so the definiens reads "it" = y. With "it", x and y all set to B1 this is
    // R1(B1,B1) under a single quantifier.
    EXPECT_EQ(Obligation(base::syIdempotence, Item('K')), "all(v11:M1;R1(B1,B1))");
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(PropertyTest, OneArgumentFunctorObligations) {
    AddLocus(Typ("M1"), 11);
    m_pattern->visible.Insert(1);
    m_result = Typ("M1");
    Otherwise('e', "C1");

    struct Case {
        base::PropertiesKind p;
        const char* expected;
    };

    // In both, the premise has "it" as B1 and the argument as B2. Involutiveness then exchanges
    // them, so f(y) = x gives f(x) = y; projectivity puts B1 in both places, so f(y) = x gives
    // f(x) = x.
    const Case cases[] = {
        // D[x; y] is x = y: "it" and the argument must land on the right variables.
        {base::syInvolutiveness, "all(M1;all(M1;(R1(B1,B2) -> R1(B2,B1))))"},
        {base::syProjectivity, "all(M1;all(M1;(R1(B1,B2) -> R1(B1,B1))))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p));
        repr_test::ErrorRecorder errors;
        EXPECT_EQ(Obligation(c.p, Item('K')), c.expected);
        EXPECT_TRUE(errors.codes.empty());
    }
}

TEST_F(PropertyTest, FunctorPropertiesRefuseWrongTypesAndRedefinitions) {
    ASSERT_EQ(m_env.AddAttr(1), 1);
    ASSERT_EQ(m_env.AddMode(Typ("M1")), 2);  // a mode below "set"

    struct Case {
        const char* name;
        base::PropertiesKind p;
        const char* argType;
        const char* resultType;
        bool redefinition;
        int error;
    };

    // f(x, x) = x needs x to fit the result type, so a narrower result is refused. Involutiveness
    // wants the same type on both sides. Projectivity applies f to its own result, so a result
    // type wider than the argument type is refused.
    const Case cases[] = {
        {"idempotence, result narrower", base::syIdempotence, "M1", "V1 M1", false, 78},
        {"idempotence of a redefinition", base::syIdempotence, "M1", "M1", true, 89},
        {"involutiveness, types differ", base::syInvolutiveness, "V1 M1", "M1", false, 85},
        {"involutiveness of a redefinition", base::syInvolutiveness, "M1", "M1", true, 89},
        {"projectivity, result wider", base::syProjectivity, "M2", "M1", false, 85},
        {"projectivity of a redefinition", base::syProjectivity, "M1", "M1", true, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Must come after SetUp, which puts in a predicate pattern, and before the loci are added,
        // since they are appended to the current pattern.
        m_pattern = std::make_unique<PatternObj>(base::noFunctor, 1, "TEST");
        if (c.p == base::syIdempotence) {
            TwoLoci(c.argType, c.argType);
        } else {
            AddLocus(Typ(c.argType), 11);
            m_pattern->visible.Insert(1);
        }
        m_result = Typ(c.resultType);
        Otherwise('e', "C1");
        PropertyItem item = Item('K');
        item.redefinition = c.redefinition;
        repr_test::ErrorRecorder errors;
        // Obligation also expects kApplies, so the argument check has passed and the refusal comes
        // from building the formula.
        EXPECT_EQ(Obligation(c.p, item), "?");
        EXPECT_EQ(errors.codes, std::vector<int>{c.error});
    }
}

// ---------------------------------------------------------------------------------------------
// Definitional theorems

TEST_F(PropertyTest, MeansTheoremEquatesTheNotionWithEachCase) {
    TwoLoci();
    base::MCollection parts(0, 4);
    AppendOwned(parts, std::make_unique<PartDefObj>(Frm("all(M1;R3(B1,C2))"), Frm("R2(C1,C1)")));
    auto d = std::make_unique<DefObj>('m', std::move(parts), Frm("R3(C2,C1)"));
    // Loci become B1, B2; the definiens' own bound variable rises above them.
    EXPECT_EQ(ShowFrm(*analyzer::MeansTheoremFormula(std::move(d), Frm("R9(C1,C2)"))),
              "&((R2(B1,B1) -> (R9(B1,B2) <-> all(M1;R3(B3,B2)))),"
              "(~R2(B1,B1) -> (R9(B1,B2) <-> R3(B2,B1))))");
}

TEST_F(PropertyTest, EqualsTheoremEquatesTheTermWithTheValue) {
    TwoLoci();
    Otherwise('e', "C2");
    // The definiens is moved out of the fixture, so m_def is null afterwards and an item built
    // later would have none.
    EXPECT_EQ(ShowFrm(*analyzer::EqualsTheoremFormula(std::move(m_def), Trm("K1(C1,C2)"))),
              "R1(K1(B1,B2),B2)");
}

TEST_F(PropertyTest, TheoremOfAnErroneousDefiniensIsIncorrect) {
    TwoLoci();
    auto d = std::make_unique<DefObj>('?', base::MCollection(0, 4), NewInCorFrm());
    EXPECT_EQ(ShowFrm(*analyzer::MeansTheoremFormula(std::move(d), Frm("R9(C1,C2)"))), "?");
    // The first call took ownership of the definiens, so the second needs one of its own.
    d = std::make_unique<DefObj>('?', base::MCollection(0, 4), NewInCorFrm());
    EXPECT_EQ(ShowFrm(*analyzer::EqualsTheoremFormula(std::move(d), Trm("K1(C1,C2)"))), "?");
}

TEST_F(PropertyTest, LocusFormTurnsLociConstantsAndItIntoLoci) {
    AddLocus(Typ("M1"), 10);  // C1 belongs to the block below
    // Raising the block level between the two steps puts C1 in the outer block and C2 and C3 in
    // the current one. The locus count runs on across the change, which is why the latter are loci
    // 2 and 3.
    analyzer::gCounters.blockLevel = 1;
    TwoLoci();  // C2, C3: loci 2 and 3
    OwnedFrm f = Frm("&(R3(C1,C2),R3(C3,it),all(M1;R3(B1,C3)))");
    analyzer::ToLocusForm(*f);
    // C1 stays a constant because it belongs to the outer block, while "it" takes the number of
    // the last locus, 3. B1 keeps its number, as loci are not binders and nothing is added around
    // the formula.
    EXPECT_EQ(ShowFrm(*f), "&(R3(C1,A2),R3(A3,A3),all(M1;R3(B1,A3)))");
}

}  // namespace
