// Round trips of every element form through the writers and readers: writing, reading and
// writing again gives the same bytes (after the first pass, which may normalise), and the
// element forms the format fixes are pinned by golden files.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/formats.h"
#include "checker/base/string_list.h"
#include "checker/base/vocabularies.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/services.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/loci_table.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_repr/xml_test_util.h"

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

// The helpers take a reader and a writer as callables, so one routine serves terms, types,
// formulas, justifications and library elements. A reader must return an owning pointer that is
// not null, because the result is dereferenced without a test; a form that reads as null needs a
// test of its own.
class RoundTripTest : public XmlTest {
protected:
    /// text -> object -> text through the analysed-article reader and writer.
    template <class Read, class Write>
    std::string Again(const std::string& text, Read read, Write write) {
        InVRFFileObj in(XmlFile(text));
        auto obj = read(in);
        return Written([&](OutVRFFileObj& w) { write(w, *obj); });
    }

    /// The same through the environment reader and writer.
    template <class Read, class Write>
    std::string AgainEnv(const std::string& text, Read read, Write write) {
        InEnvFileObj in(XmlFile(text));
        auto obj = read(in);
        // The environment writer numbers constructors through AvailConstr, so this scope has to be
        // alive while the write callable runs. Reading comes before it and does not depend on it
        // here.
        tests::fixtures::ScopedAvailConstr avail(20);
        OutEnvFileObj w;
        // The environment writer is passed on as an OutVRFFileObj, so the write callables made for
        // the analysed article can be used unchanged.
        return WrittenBy(w, [&](OutVRFFileObj& out) { write(out, *obj); });
    }

    /// Asserts the fixed point: written once, read and written again, read and written a
    /// third time; the second and third texts agree, and with `exact` the first too.
    template <class Read, class Write>
    void ExpectFixedPoint(const std::string& first, Read read, Write write, bool exact) {
        // The first pass may still normalise the text, for instance by dropping a label's vid, so
        // the demand on every input is that the second and third texts agree. Callers whose first
        // text came from the writer and loses nothing pass exact, which also compares the first
        // text with the second.
        std::string second = Again(first, read, write);
        std::string third = Again(second, read, write);
        EXPECT_EQ(second, third);
        if (exact) {
            EXPECT_EQ(first, second);
        }
    }
};

// These pairs have the shape Again expects: the reader returns an owning pointer, and the writer
// takes the writing object and a reference to what was read.
const auto kReadTerm = [](InVRFFileObj& in) { return in.ReadTerm(); };
const auto kWriteTerm = [](OutVRFFileObj& w, const TrmObj& t) { w.WriteTerm(t); };
const auto kReadTyp = [](InVRFFileObj& in) { return in.ReadTyp(); };
const auto kWriteTyp = [](OutVRFFileObj& w, const TypObj& t) { w.WriteType(t); };
const auto kReadFrm = [](InVRFFileObj& in) { return in.ReadFormula(); };
const auto kWriteFrm = [](OutVRFFileObj& w, const FrmObj& f) { w.WriteFormula(f); };

// The name goes into the failure trace, and the text is in the short notation that Trm, Typ and
// Frm parse.
struct TextCase {
    const char* name;
    const char* text;
};

TEST_F(RoundTripTest, TermsTypesAndFormulasAreFixedPoints) {
    // Each row is one element form; a wrong element name, a lost attribute or child, or a
    // reader that builds another kind breaks the equality of the texts.
    const TextCase terms[] = {
        {"locus as LambdaVar", "A1"},
        {"bound variable", "B2"},
        {"numeral", "N7"},
        {"free variable", "X3"},
        {"lambda variable as LocusVar", "Z1"},
        {"functor with arguments", "K3(A1,N2)"},
        {"functor without arguments", "K2"},
        {"selector", "U1(A1,A2)"},
        {"aggregate", "G1(A1)"},
        {"scheme functor", "F1(A1)"},
        {"it", "it"},
        {"incorrect term", "?"},
        {"Fraenkel term", "Fr(M1;V1 M1|K1(B1,B2)|R1(B1,B2))"},
    };
    for (const TextCase& c : terms) {
        SCOPED_TRACE(c.name);
        OwnedTrm t = Trm(c.text);
        std::string first = Written([&](OutVRFFileObj& w) { w.WriteTerm(*t); });
        // Exact, because the first text is the writer's own output for an object in normal form,
        // so even the first pass may change nothing.
        ExpectFixedPoint(first, kReadTerm, kWriteTerm, true);
    }
    const TextCase types[] = {
        {"mode without adjectives", "M1"},
        {"adjectives and arguments", "V1 -V2 V3(A1) M2(A1)"},
        {"structure", "G1(A1)"},
        {"incorrect type", "?T"},
    };
    for (const TextCase& c : types) {
        SCOPED_TRACE(c.name);
        OwnedTyp t = Typ(c.text);
        std::string first = Written([&](OutVRFFileObj& w) { w.WriteType(*t); });
        ExpectFixedPoint(first, kReadTyp, kWriteTyp, true);
    }
    const TextCase formulas[] = {
        {"verum", "%"},
        {"incorrect formula", "?"},
        {"predicate", "R1(A1,A2)"},
        {"attribute", "V1(A1)"},
        {"scheme predicate", "P1(A1)"},
        {"negation", "~R1(A1,A2)"},
        {"conjunction", "&(R1(A1,A1),V1(A1),P1(A2))"},
        {"universal", "all(M1;R1(B1,B1))"},
        {"qualifying", "is(A1;V1 M1)"},
        {"nested binders", "all(M1;all(V1 M1;~R2(B1,B2)))"},
    };
    for (const TextCase& c : formulas) {
        SCOPED_TRACE(c.name);
        OwnedFrm f = Frm(c.text);
        std::string first = Written([&](OutVRFFileObj& w) { w.WriteFormula(*f); });
        ExpectFixedPoint(first, kReadFrm, kWriteFrm, true);
    }
}

// Feeds text by hand to the reader, since a round trip that starts from the writer cannot show
// what the reader does with forms outside the normal one.
TEST_F(RoundTripTest, FirstPassNormalisesConjunctionsAndAdjectives) {
    // Hand-written forms the writers never produce: the reader flattens the nested And and
    // drops the Verum, and sorts the adjectives; the second pass is then a fixed point.
    const std::string nestedAnd =
        "<And>\n<Pred kind=\"R\" nr=\"1\"/>\n<And>\n<Verum/>\n<Pred kind=\"R\" nr=\"2\"/>\n"
        "<Pred kind=\"V\" nr=\"1\"/>\n</And>\n</And>\n";
    // The outer And holds predicate 1 and an inner And of Verum, predicate 2 and attribute 1;
    // three conjuncts at one level remain, in the order of the text.
    std::string flat = Again(nestedAnd, kReadFrm, kWriteFrm);
    EXPECT_EQ(flat,
              "<And>\n<Pred kind=\"R\" nr=\"1\"/>\n<Pred kind=\"R\" nr=\"2\"/>\n"
              "<Pred kind=\"V\" nr=\"1\"/>\n</And>\n");
    EXPECT_EQ(Again(flat, kReadFrm, kWriteFrm), flat);

    // One conjunct besides verum reads as that conjunct.
    EXPECT_EQ(Again("<And>\n<Verum/>\n<Pred kind=\"R\" nr=\"2\"/>\n</And>\n", kReadFrm, kWriteFrm),
              "<Pred kind=\"R\" nr=\"2\"/>\n");

    const std::string unsorted =
        "<Typ kind=\"M\" nr=\"1\">\n<Cluster>\n<Adjective nr=\"3\"/>\n<Adjective nr=\"1\"/>\n"
        "</Cluster>\n<Cluster/>\n</Typ>\n";
    // Adjectives 3, 1 come back as 1, 3. The empty second Cluster has to stay empty: this reader
    // takes both from the text and, unlike the environment reader, does not copy one into the
    // other.
    std::string sorted = Again(unsorted, kReadTyp, kWriteTyp);
    EXPECT_EQ(sorted,
              "<Typ kind=\"M\" nr=\"1\">\n<Cluster>\n<Adjective nr=\"1\"/>\n<Adjective nr=\"3\"/>\n"
              "</Cluster>\n<Cluster/>\n</Typ>\n");
    EXPECT_EQ(Again(sorted, kReadTyp, kWriteTyp), sorted);
}

TEST_F(RoundTripTest, QuaTermReadsAsItsInnerTerm) {
    // The qua only fixed the type the Analyzer chose; the reader gives the inner term.
    std::string text = Again(
        "<QuaTrm>\n<Func kind=\"K\" nr=\"2\"/>\n<Typ kind=\"M\" nr=\"1\">\n<Cluster/>\n"
        "<Cluster/>\n</Typ>\n</QuaTrm>\n",
        kReadTerm,
        kWriteTerm);
    // The type inside the qua is read past and leaves no trace, so this form is not a fixed point
    // on the first pass.
    EXPECT_EQ(text, "<Func kind=\"K\" nr=\"2\"/>\n");
}

TEST_F(RoundTripTest, StructureKindLReadsAsG) {
    std::string text =
        Again("<Typ kind=\"L\" nr=\"2\">\n<Cluster/>\n<Cluster/>\n</Typ>\n", kReadTyp, kWriteTyp);
    // The letter L is accepted on input and G is written, so a text with L changes once and is
    // stable from then on.
    EXPECT_EQ(text, "<Typ kind=\"G\" nr=\"2\">\n<Cluster/>\n<Cluster/>\n</Typ>\n");
}

TEST_F(RoundTripTest, LibraryFormHasOneClusterAndReadsBack) {
    // The environment writer writes one Cluster; the environment reader reads it back with the
    // upper adjectives a copy of the lower ones, so the library form is a fixed point too.
    OwnedTyp t = Typ("V1 -V2 M2(A1)");
    // Adjectives 1 and 2 and mode 2 keep their numbers under this scope and under the scope of 20
    // that AgainEnv opens, which is what makes the two texts comparable.
    tests::fixtures::ScopedAvailConstr avail(5);
    OutEnvFileObj w;
    std::string first = WrittenBy(w, [&](OutVRFFileObj& out) { out.WriteType(*t); });
    EXPECT_EQ(first,
              "<Typ kind=\"M\" nr=\"2\">\n<Cluster>\n<Adjective nr=\"1\"/>\n"
              "<Adjective nr=\"2\" value=\"false\"/>\n</Cluster>\n<LambdaVar nr=\"1\"/>\n</Typ>\n");
    EXPECT_EQ(AgainEnv(first, kReadTyp, kWriteTyp), first);
}

TEST_F(RoundTripTest, EnvironmentElementsAreFixedPoints) {
    // Every constructor, cluster, pattern, definiens and identification of the fixtures, in
    // the library form through the environment reader and writer.
    for (const std::string& name : tests::fixtures::EnvFixtureNames()) {
        SCOPED_TRACE(name);
        tests::fixtures::EnvFixture env = tests::fixtures::NamedEnvFixture(name);
        // AgainEnv opens a second scope while this one is still alive. Both are given 20, so that
        // the numbers in the first text and in the text written again agree.
        tests::fixtures::ScopedAvailConstr avail(20);
        OutEnvFileObj w;
        for (const auto& c : env.constructors) {
            std::string first = WrittenBy(w, [&](OutVRFFileObj& out) { out.WriteConstructor(*c); });
            EXPECT_EQ(AgainEnv(
                          first,
                          [](InVRFFileObj& in) { return in.ReadConstructor(); },
                          [](OutVRFFileObj& out, const ConstrObj& x) { out.WriteConstructor(x); }),
                      first);
        }
        for (const auto& e : env.clusters) {
            // An entry without a cluster has nothing to write; the reading of erroneous
            // registrations is covered by ErrorClusterReadsAsNoCluster.
            if (!e.cluster)
                continue;
            std::string first =
                WrittenBy(w, [&](OutVRFFileObj& out) { out.WriteAnyCluster(*e.cluster); });
            EXPECT_EQ(AgainEnv(
                          first,
                          [](InVRFFileObj& in) { return in.ReadAnyCluster(); },
                          [](OutVRFFileObj& out, const ClusterObj& x) { out.WriteAnyCluster(x); }),
                      first);
        }
        for (const auto& p : env.patterns) {
            std::string first = WrittenBy(w, [&](OutVRFFileObj& out) { out.WritePattern(*p); });
            EXPECT_EQ(AgainEnv(
                          first,
                          [](InVRFFileObj& in) { return in.ReadPattern(); },
                          [](OutVRFFileObj& out, const PatternObj& x) { out.WritePattern(x); }),
                      first);
        }
        for (const auto& d : env.definientia) {
            std::string first = WrittenBy(w, [&](OutVRFFileObj& out) { out.WriteDefiniens(*d); });
            EXPECT_EQ(AgainEnv(
                          first,
                          [](InVRFFileObj& in) { return in.ReadDefiniens(); },
                          [](OutVRFFileObj& out, const DefiniensObj& x) { out.WriteDefiniens(x); }),
                      first);
        }
        for (const auto& id : env.identifications) {
            std::string first =
                WrittenBy(w, [&](OutVRFFileObj& out) { out.WriteIdentifyWithExp(*id); });
            EXPECT_EQ(AgainEnv(
                          first,
                          [](InVRFFileObj& in) { return in.ReadIdentifyWithExp(); },
                          [](OutVRFFileObj& out, const ExpConstrDefObj& x) {
                              out.WriteIdentifyWithExp(x);
                          }),
                      first);
        }
    }
}

TEST_F(RoundTripTest, ErrorClusterReadsAsNoCluster) {
    for (base::ClusterKind kind : {base::clRegistered, base::clConditional, base::clFunctor}) {
        std::string text = Written([&](OutVRFFileObj& w) { w.WriteErrorCluster(kind); });
        // The Verum appended here gives the reader an element to stand on afterwards, so that
        // reading too little or too much of the erroneous registration would show.
        InVRFFileObj in(XmlFile(text + "<Verum/>\n"));
        // A null result is the reason this case calls the reader directly: Again would dereference
        // it.
        EXPECT_EQ(in.ReadAnyCluster(), nullptr);
        // The reader stands on the element after the erroneous registration.
        EXPECT_TRUE(in.AtStart() && in.ElemKind() == base::elVerum);
    }
}

TEST_F(RoundTripTest, JustificationsAndPropositionsAreFixedPoints) {
    auto by = std::make_unique<InferenceObj>();
    by->kind = '\'';
    by->linked = true;
    by->pos = {3, 4};
    by->references.Insert(std::make_unique<TPrivateReference>(2, 7, base::Position{3, 9}));
    by->references.Insert(std::make_unique<TTheoremReference>(5, 11, base::Position{3, 12}));
    by->references.Insert(std::make_unique<TDefinitionReference>(5, 2, base::Position{3, 20}));
    // The private reference is built with label 2 and vid 7, and the writer puts both into this
    // first text. Reading it loses the 7, so this text and the next one differ and the result is
    // compared with a literal instead.
    std::string byText = Written([&](OutVRFFileObj& w) { w.WriteInference(*by); });
    const auto readInf = [](InVRFFileObj& in) { return in.ReadInference(); };
    const auto writeInf = [](OutVRFFileObj& w, const InferenceObj& i) { w.WriteInference(i); };
    // The reader does not take the label's vid: the first pass drops it.
    std::string again = Again(byText, readInf, writeInf);
    EXPECT_EQ(again,
              "<By linked=\"true\" line=\"3\" col=\"4\">\n<Ref nr=\"2\" line=\"3\" col=\"9\"/>\n"
              "<Ref nr=\"11\" articlenr=\"5\" kind=\"T\" line=\"3\" col=\"12\"/>\n"
              "<Ref nr=\"2\" articlenr=\"5\" kind=\"D\" line=\"3\" col=\"20\"/>\n</By>\n");
    // With the vid gone there is nothing more to lose, so from here the text is a fixed point.
    EXPECT_EQ(Again(again, readInf, writeInf), again);

    auto from = std::make_unique<InferenceObj>();
    from->kind = '"';
    from->schemeArticleNr = 4;
    from->schemeNr = 1;
    from->pos = {8, 1};
    std::string fromText = Written([&](OutVRFFileObj& w) { w.WriteInference(*from); });
    // A scheme justification without references has no label that could lose its vid, so the very
    // first pass must reproduce the text.
    EXPECT_EQ(Again(fromText, readInf, writeInf), fromText);

    auto error = std::make_unique<InferenceObj>();
    error->kind = '?';
    std::string errorText = Written([&](OutVRFFileObj& w) { w.WriteInference(*error); });
    EXPECT_EQ(errorText, "<ErrorInf/>\n");
    EXPECT_EQ(Again(errorText, readInf, writeInf), errorText);

    // The step takes over the contents of the scheme justification, so from must not be used after
    // this line. Its own round trip has been checked above for that reason.
    auto step = std::make_unique<IterStepObj>(std::move(*from), Trm("K1(A1)"));
    std::string stepText = Written([&](OutVRFFileObj& w) { w.WriteIterStep(*step); });
    EXPECT_EQ(Again(
                  stepText,
                  [](InVRFFileObj& in) { return in.ReadIterStep(); },
                  [](OutVRFFileObj& w, const IterStepObj& s) { w.WriteIterStep(s); }),
              stepText);
}

TEST_F(RoundTripTest, GoldenElementForms) {
    // The forms the analysed article fixes: two empty Clusters for a type without
    // adjectives; For carrying pid 0 beside vid 5; a By without references is an empty
    // element with its position; a constructor without redefinition has no redefnr and no
    // superfluous; a pattern with format number 0 is not written.
    OwnedTyp type = Typ("M1");
    // The variable identifier 5 is given and no pid is set, so the element has to show both
    // numbers side by side.
    auto univ = NewUnivFrmWithVar(5, Typ("M1"), Frm("R1(B1,B1)"));
    auto by = std::make_unique<InferenceObj>();
    by->kind = '\'';
    by->pos = {12, 5};
    tests::fixtures::EnvFixture modes = tests::fixtures::NamedEnvFixture("modes");
    // formatNr is left at 0, so this pattern contributes nothing to the text. If it did appear,
    // the comparison with the golden file would fail.
    auto pattern = std::make_unique<PatternObj>(base::noMode, 1, "X");
    pattern->constrKind = 'M';
    pattern->constrNr = 1;
    // The five calls write into a single text, so the golden file depends on their order as well
    // as on the forms themselves.
    std::string text = Written([&](OutVRFFileObj& w) {
        w.WriteType(*type);
        w.WriteFormula(*univ);
        w.WriteInference(*by);
        w.WriteConstructor(*modes.constructors.back());
        w.WritePattern(*pattern);
    });
    EXPECT_EQ(text, Golden("element_forms.xml", text));
}

}  // namespace
}  // namespace repr_test

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

class PrivateAndIdentifyTest : public XmlTest {};

TEST_F(PrivateAndIdentifyTest, PrivateSymbolsIdentifyAndPatternsAreFixedPoints) {
    // A private functor's value comes before its arguments, a private predicate's after them;
    // a reader that swaps them reads the value as an argument.
    OwnedTrm priv = NewLocFuncTrm(2, AppendTrm(nullptr, Trm("N1")), Trm("K1(N1)"));
    OwnedFrm privPred = NewLocPredFrm(3, AppendTrm(nullptr, Trm("A1")), Frm("V1(A1)"));
    // Both elements go into one text, so the reading below also shows that ReadTerm stops exactly
    // at the end of the private functor: ReadFormula begins wherever it left off.
    std::string text = Written([&](OutVRFFileObj& w) {
        w.WriteTerm(*priv);
        w.WriteFormula(*privPred);
    });
    EXPECT_EQ(text,
              "<PrivFunc nr=\"2\">\n<Func kind=\"K\" nr=\"1\">\n<Num nr=\"1\"/>\n</Func>\n"
              "<Num nr=\"1\"/>\n</PrivFunc>\n<PrivPred nr=\"3\">\n<LambdaVar nr=\"1\"/>\n"
              "<Pred kind=\"V\" nr=\"1\">\n<LambdaVar nr=\"1\"/>\n</Pred>\n</PrivPred>\n");
    InVRFFileObj in(XmlFile(text));
    OwnedTrm t = in.ReadTerm();
    OwnedFrm f = in.ReadFormula();
    EXPECT_EQ(Written([&](OutVRFFileObj& w) {
                  w.WriteTerm(*t);
                  w.WriteFormula(*f);
              }),
              text);

    // Identify: two ConstrDef and the equated loci.
    base::MCollection leftLoci(10, 8);
    AppendOwned(leftLoci, Typ("M1"));
    // The definition holds its term as a base::MObject, so the owned term is released and wrapped
    // anew in the same expression, and ownership passes straight from one pointer to the other.
    auto left = std::make_unique<ConstrDefObj>(
        'K', 1, std::move(leftLoci), std::unique_ptr<base::MObject>(Trm("K1(A1)").release()));
    base::MCollection rightLoci(10, 8);
    AppendOwned(rightLoci, Typ("M1"));
    auto right = std::make_unique<ConstrDefObj>(
        'K', 2, std::move(rightLoci), std::unique_ptr<base::MObject>(Trm("K2(A1)").release()));
    IdentifyObj id(std::move(left), std::move(right));
    // Equates locus 1 of the left side with locus 1 of the right side.
    id.eqArgs.Insert(base::IntPair{1, 1});
    std::string idText = Written([&](OutVRFFileObj& w) { w.WriteIdentify(id); });
    InVRFFileObj idIn(XmlFile(idText));
    std::unique_ptr<IdentifyObj> read = idIn.ReadIdentify();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Written([&](OutVRFFileObj& w) { w.WriteIdentify(*read); }), idText);
    // The round trip alone would also succeed if the writer and the reader both left out the
    // equated loci, so their element is looked for in the text as well.
    EXPECT_NE(idText.find("<EqArgs>\n<Pair x=\"1\" y=\"1\"/>\n</EqArgs>"), std::string::npos);

    // A mode pattern with its expansion, antonymic and a redefinition.
    PatternObj p(base::noMode, 4, "ART");
    // Any number but 0 serves here: a pattern with format number 0 is not written, and there would
    // be nothing to read back.
    p.formatNr = 7;
    p.constrKind = 'M';
    p.constrNr = 2;
    p.redefNr = 1;
    p.antonymic = true;
    AppendOwned(p.lociTypes, Typ("M1"));
    p.visible.Insert(1);
    p.expansion = Typ("V1 M2(A1)");
    std::string pText = Written([&](OutVRFFileObj& w) { w.WritePattern(p); });
    InVRFFileObj pIn(XmlFile(pText));
    std::unique_ptr<PatternObj> pRead = pIn.ReadPattern();
    EXPECT_EQ(Written([&](OutVRFFileObj& w) { w.WritePattern(*pRead); }), pText);
    // These two fields are checked on the object itself, because a field dropped by both the
    // writer and the reader leaves the two texts equal.
    EXPECT_TRUE(pRead->antonymic);
    EXPECT_EQ(pRead->redefNr, 1);
}

// A label number of 0 marks a proposition without a label; nr and vid are then both left out,
// while the position is written in either case.
TEST_F(PrivateAndIdentifyTest, PropositionCarriesItsLabelOnlyWhenLabelled) {
    PropositionObj labelled(3, 9, base::Position{4, 2}, Frm("%"));
    PropositionObj plain(0, 0, base::Position{5, 1}, Frm("%"));
    EXPECT_EQ(Written([&](OutVRFFileObj& w) {
                  w.WriteProposition(labelled);
                  w.WriteProposition(plain);
              }),
              "<Proposition line=\"4\" col=\"2\" nr=\"3\" vid=\"9\">\n<Verum/>\n</Proposition>\n"
              "<Proposition line=\"5\" col=\"1\">\n<Verum/>\n</Proposition>\n");
}

/// `depth` copies of open, then inner, then `depth` copies of close.
std::string Nested(const std::string& open,
                   const std::string& inner,
                   const std::string& close,
                   int depth) {
    // The openings come first, then the inner text once, then the closings, so the result is well
    // formed when close matches open. A depth of 0 gives the inner text alone.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// The levels add up as 1 for the predicate, 4998 for the functors and 1 for the numeral. Predicate
// and terms share one count of 5000, so changing the limit in the reader means changing the 4998
// here and the 5001 in the fatal cases.
TEST_F(PrivateAndIdentifyTest, TermsNestedUpToTheReadingDepthAreRead) {
    // The predicate, 4998 functor terms and the numeral inside: exactly the deepest nesting
    // read, 5000 levels.
    InVRFFileObj in(XmlFile("<Pred kind=\"R\" nr=\"1\">\n" +
                            Nested("<Func kind=\"K\" nr=\"1\">\n",
                                   "<Num nr=\"1\"/>\n",
                                   "</Func>\n",
                                   4998) +
                            "</Pred>\n"));
    OwnedFrm f = in.ReadFormula();
    ASSERT_EQ(f->kind, 'R');
    int depth = 0;
    // Follows the first argument down in a loop, so the check itself needs no deep recursion. Only
    // functor levels are counted; the walk ends at the numeral.
    const TrmObj* t = static_cast<const PredFrmObj&>(*f).args->term.get();
    while (t->kind == 'K') {
        ++depth;
        t = static_cast<const FuncTrmObj*>(t)->args->term.get();
    }
    EXPECT_EQ(depth, 4998);
    EXPECT_EQ(t->kind, 'N');
}

// The body receives the fixture so that it can use XmlFile and Written. It is expected not to
// return: the faulty call inside it should end the process with exitCode and leave errLine in the
// error file. errLine is given without its line end.
struct FatalCase {
    const char* name;
    std::function<void(XmlTest&)> body;
    int exitCode;
    const char* errLine;
};

TEST_F(PrivateAndIdentifyTest, MalformedInputAndUnknownKindsEndTheRun) {
    // A complete type element, captured by value in the cases that need one, either as an argument
    // type or as an element in the wrong place.
    const std::string typ = "<Typ kind=\"M\" nr=\"1\">\n<Cluster/>\n<Cluster/>\n</Typ>\n";
    const FatalCase cases[] = {
        // Writing a formula kind that has no element must not write nothing silently.
        {"thesis formula written",
         [](XmlTest& t) {
             // The thesis formula can be ordered and compared, but it has no element form, so
             // writing it ends the run with 2042.
             UniqFrmObj thesis(kFrmThesis);
             t.Written([&](OutVRFFileObj& w) { w.WriteFormula(thesis); });
         },
         99,
         "1 1 2042"},
        {"shared term written",
         [](XmlTest& t) {
             VarTrmObj shared('E', 1);
             t.Written([&](OutVRFFileObj& w) { w.WriteTerm(shared); });
         },
         99,
         "1 1 2041"},
        {"formula where a term belongs",
         [](XmlTest& t) {
             // This case and the next are mirror images: the element is well formed but belongs to
             // the other reader. Each reader has its own number, 2038 for terms and 2037 for
             // formulas.
             InVRFFileObj in(t.XmlFile("<Verum/>\n"));
             in.ReadTerm();
         },
         99,
         "1 1 2038"},
        {"term where a formula belongs",
         [](XmlTest& t) {
             InVRFFileObj in(t.XmlFile("<Num nr=\"1\"/>\n"));
             in.ReadFormula();
         },
         99,
         "1 1 2037"},
        // A Pred of a private-predicate kind became a formula read as one with a value formula.
        {"predicate element of a private predicate kind",
         [](XmlTest& t) {
             // The element name and the argument are as in any predicate; the letter S alone
             // causes the refusal.
             InVRFFileObj in(t.XmlFile("<Pred kind=\"S\" nr=\"1\">\n<Num nr=\"1\"/>\n</Pred>\n"));
             in.ReadFormula();
         },
         99,
         "1 1 2037"},
        {"predicate element of a conjunction kind",
         [](XmlTest& t) {
             // The ampersand must be escaped in XML, so the kind that arrives at the reader is the
             // single character for a conjunction.
             InVRFFileObj in(t.XmlFile("<Pred kind=\"&amp;\" nr=\"1\"/>\n"));
             in.ReadFormula();
         },
         99,
         "1 1 2037"},
        // A Func of the private functor kind became a term read as one with a value term.
        {"functor element of a private functor kind",
         [](XmlTest& t) {
             // The letter H belongs to the private functor, whose element is PrivFunc with its
             // value first. A Func element has no place for a value, so the kind is refused.
             InVRFFileObj in(t.XmlFile("<Func kind=\"H\" nr=\"1\"/>\n"));
             in.ReadTerm();
         },
         99,
         "1 1 2038"},
        {"functor element of a variable kind",
         [](XmlTest& t) {
             // Constants have an element of their own, Const, so their letter is not accepted as
             // the kind of a Func.
             InVRFFileObj in(t.XmlFile("<Func kind=\"C\" nr=\"1\"/>\n"));
             in.ReadTerm();
         },
         99,
         "1 1 2038"},
        // A hand-made file nested this deep overflowed the stack of the recursive reader.
        {"formulas nested beyond the reading depth",
         [](XmlTest& t) {
             // The 5001 negations exceed the 5000 levels by themselves, before the Verum inside is
             // reached. The exit code is 97 here, unlike the 99 and 98 of the other cases.
             InVRFFileObj in(t.XmlFile(Nested("<Not>\n", "<Verum/>\n", "</Not>\n", 5001)));
             in.ReadFormula();
         },
         97,
         "1 1 970"},
        {"terms nested beyond the reading depth",
         [](XmlTest& t) {
             // The same excess built from terms, so that the limit is shown to hold in the term
             // reader when no formula surrounds it.
             InVRFFileObj in(t.XmlFile(Nested(
                 "<Func kind=\"K\" nr=\"1\">\n", "<Num nr=\"1\"/>\n", "</Func>\n", 5001)));
             in.ReadTerm();
         },
         97,
         "1 1 970"},
        // Property arguments outside the argument list left the checker without the
        // arguments of a symmetric predicate (a null term in its order rules).
        {"property argument before the argument list",
         [typ](XmlTest& t) {
             // The constructor has two argument types, so 1 is a good position and -1 lies before
             // the first one. One bad position out of two is enough to end the run.
             InVRFFileObj in(t.XmlFile(
                 "<Constructor kind=\"R\" nr=\"1\" aid=\"A\">\n"
                 "<Properties propertyarg1=\"1\" propertyarg2=\"-1\">\n<Symmetry/>\n"
                 "</Properties>\n<ArgTypes>\n" +
                 typ + typ + "</ArgTypes>\n</Constructor>\n"));
             in.ReadConstructor();
         },
         99,
         "1 1 804"},
        {"property argument beyond the argument list",
         [typ](XmlTest& t) {
             // The other end of the range: with two argument types, 3 is one past the last, while
             // 2 is still within the list.
             InVRFFileObj in(t.XmlFile(
                 "<Constructor kind=\"R\" nr=\"1\" aid=\"A\">\n"
                 "<Properties propertyarg1=\"3\" propertyarg2=\"2\">\n<Symmetry/>\n"
                 "</Properties>\n<ArgTypes>\n" +
                 typ + typ + "</ArgTypes>\n</Constructor>\n"));
             in.ReadConstructor();
         },
         99,
         "1 1 804"},
        {"type of an unknown kind",
         [](XmlTest& t) {
             InVRFFileObj in(t.XmlFile("<Typ kind=\"Q\" nr=\"1\">\n</Typ>\n"));
             in.ReadTyp();
         },
         99,
         "1 1 2036"},
        {"no cluster element",
         [](XmlTest& t) {
             InVRFFileObj in(t.XmlFile("<Verum/>\n"));
             in.ReadAnyCluster();
         },
         99,
         "1 1 3333"},
        {"missing end tag",
         [typ](XmlTest& t) {
             // After the two Clusters and the argument, a Verum stands where another argument or
             // the end of the Typ must follow, and the reader reports the end tag it did not find.
             InVRFFileObj in(
                 t.XmlFile("<Typ kind=\"M\" nr=\"1\">\n<Cluster/>\n<Cluster/>\n"
                           "<Num nr=\"1\"/>\n<Verum/>\n</Typ>\n"));
             in.ReadTyp();
         },
         98,
         "1 1 7500"},
        {"wrong justification element",
         [typ](XmlTest& t) {
             InVRFFileObj in(t.XmlFile(typ));
             in.ReadInference();
         },
         98,
         "1 1 7503"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errName = m_tmp->Path("fatal");
        // Each case runs in a child process because the error ends the process it happens in; run
        // directly, the first case would take the whole test program with it.
        tests::support::ChildRun run([&] {
            // Set up in the child before the body runs, so that the error report goes to the file
            // under errName, where the parent looks for it.
            base::InstallTestRunContext(errName);
            c.body(*this);
            // Reached when the body returns, that is, when the input was accepted. No case expects
            // exit code 0, so this shows up as a failure of the case.
            base::Halt(0);
        });
        EXPECT_EQ(run.ExitCode(), c.exitCode);
        // Compares the whole file, line end included, so a second error line would fail as well as
        // a wrong number.
        EXPECT_EQ(tests::support::ReadFile(errName + ".err"), std::string(c.errLine) + "\n");
    }
}

}  // namespace
}  // namespace repr_test

namespace repr_test {
namespace {

using namespace checker::repr;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

// Adds the tables of inferred constants and of constants to XmlTest, because the elements for
// these two kinds of terms depend on what the tables hold.
class CheckerTablesXmlTest : public XmlTest {
protected:
    // Both tables are created before they are installed, and TearDown undoes the steps in reverse,
    // so the tables are not disposed of while they are still installed.
    void SetUp() override {
        XmlTest::SetUp();
        checker::checker::CreateInferredConsts();
        checker::checker::CreateFixedVars();
        checker::checker::InstallCheckerTables();
    }

    void TearDown() override {
        checker::checker::UninstallCheckerTables();
        checker::checker::DisposeFixedVars();
        checker::checker::DisposeInferredConsts();
        XmlTest::TearDown();
    }
};

TEST_F(CheckerTablesXmlTest, InferredConstantsAreWrittenAsTheirTermsAndConstantsWithTheirNames) {
    // The number returned is used throughout instead of a literal; as the table is new, it is 0,
    // the number seen in the InfConst text below.
    int32_t d = checker::checker::InsertInferredConst(
        std::make_unique<ConstDefObj>(Trm("K1(N2)"), Typ("M1")));
    checker::checker::gFixedVars->Enter(1, Typ("M1"));
    // Enter must come first, as it makes the entry that At(1) refers to. The 7 comes back as the
    // vid of the Const element.
    checker::checker::gFixedVars->At(1).Vid = 7;
    OwnedTrm inferred = NewVarTrm('D', d);
    OwnedTrm constant = NewVarTrm('C', 1);
    // The system's own writers never write InfConst: the term the constant stands for.
    std::string text = Written([&](OutVRFFileObj& w) {
        w.WriteTerm(*inferred);
        w.WriteTerm(*constant);
    });
    EXPECT_EQ(
        text,
        "<Func kind=\"K\" nr=\"1\">\n<Num nr=\"2\"/>\n</Func>\n<Const nr=\"1\" vid=\"7\"/>\n");
    std::string unexpanded = Written([&](OutVRFFileObj& w) {
        // Expansion is on unless it is switched off, as the first text shows. The flag belongs to
        // this one writer, so other writers are not affected.
        w.expandInferredConsts = false;
        w.WriteTerm(*inferred);
    });
    EXPECT_EQ(unexpanded, "<InfConst nr=\"0\"/>\n");
    // Read back: the InfConst element is the inferred constant again.
    InVRFFileObj in(XmlFile(unexpanded));
    // The constant is still in the table at this point, so the number read refers to the same
    // definition that was inserted above.
    OwnedTrm back = in.ReadTerm();
    EXPECT_EQ(back->kind, 'D');
    EXPECT_EQ(static_cast<const VarTrmObj&>(*back).nr, d);
}

}  // namespace
}  // namespace repr_test

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;
using tests::fixtures::Typ;

class LibraryFormTest : public XmlTest {};

// One text holds four elements of different kinds, written by one writer and read by one reader.
// Each Read call must leave the reader on the next element, so the order of the reads has to
// follow the order of the writes.
TEST_F(LibraryFormTest, LibraryElementsReadBackAsWritten) {
    base::MStringList names;
    names.Add("HIDDEN");
    names.Add("TARSKI");
    // The braces set the seven counts to 0. Two are then filled in, and the other five must not
    // appear in the text.
    std::array<int32_t, 7> counts{};
    counts[base::coMode] = 2;
    counts[base::coFunctor] = 5;
    base::MStringList vocabularies;
    auto v = std::make_unique<base::AbsVocabularyObj>();
    v->CountRef('K') = 3;
    v->CountRef('R') = 1;
    // The list takes a raw pointer, so the vocabulary is released to it and v is empty afterwards.
    vocabularies.AddObject("BOOLE", v.release());
    PatternObj p(base::noMode, 2, "ART");
    p.constrKind = 'M';
    p.constrNr = 4;
    // Set to a value other than 0 on purpose: the absence of formatnr in the text and the 0 read
    // back then show that the library form leaves the number out, not that there was none to
    // write.
    p.formatNr = 9;
    AppendOwned(p.lociTypes, Typ("M1"));
    p.visible.Insert(1);
    base::PrefixFormatObj format('M', 6, 1);

    OutQAXFileObj w;
    std::string text = WrittenBy(w, [&](OutVRFFileObj& out) {
        // WrittenBy hands its writer over as the base type. The cast is valid because the object
        // is w, declared just above as an OutQAXFileObj.
        auto& qax = static_cast<OutQAXFileObj&>(out);
        qax.WriteSignature(names);
        qax.WriteConstrCounts(counts);
        qax.WriteVocabularies(vocabularies);
        qax.WriteFormattedPattern(p, format);
    });
    // Counts of 0 are not written; the library pattern has no formatnr.
    EXPECT_NE(text.find("<ConstrCounts>\n<ConstrCount kind=\"M\" nr=\"2\"/>\n"
                        "<ConstrCount kind=\"K\" nr=\"5\"/>\n</ConstrCounts>\n"),
              std::string::npos);
    EXPECT_EQ(text.find("formatnr"), std::string::npos);

    InQAXFileObj in(XmlFile(text));
    base::MStringList namesRead;
    in.ReadSignature(namesRead);
    ASSERT_EQ(namesRead.count, 2);
    EXPECT_EQ(namesRead.Get(0), "HIDDEN");
    EXPECT_EQ(namesRead.Get(1), "TARSKI");
    // Has to start at 0, because kinds with a count of 0 have no element and the reader gets
    // nothing for them. The comparison covers the whole array, so those five kinds are checked
    // too.
    std::array<int32_t, 7> countsRead{};
    in.ReadConstrCounts(countsRead);
    EXPECT_EQ(countsRead, counts);
    base::MStringList vocabulariesRead;
    in.ReadVocabularies(vocabulariesRead);
    ASSERT_EQ(vocabulariesRead.count, 1);
    EXPECT_EQ(vocabulariesRead.Get(0), "BOOLE");
    const auto* read = static_cast<const base::AbsVocabularyObj*>(vocabulariesRead.GetObject(0));
    EXPECT_EQ(read->Count('K'), 3);
    EXPECT_EQ(read->Count('R'), 1);
    // No count was set for G, so the vocabulary read back must answer 0 for it.
    EXPECT_EQ(read->Count('G'), 0);
    // Filled by ReadFormattedPattern: the format comes back through this parameter, and the
    // pattern as the result.
    std::unique_ptr<base::FormatObj> formatRead;
    std::unique_ptr<PatternObj> pRead = in.ReadFormattedPattern(formatRead);
    ASSERT_NE(formatRead, nullptr);
    EXPECT_EQ(formatRead->Kind, 'M');
    EXPECT_EQ(formatRead->SymbolNr, 6);
    EXPECT_EQ(pRead->constrNr, 4);
    EXPECT_EQ(pRead->formatNr, 0);
    EXPECT_EQ(pRead->lociTypes.count, 1);
}

// A forgetful functor's pattern holds the number of its structure mode under the letter "J",
// which names the aggregate kind elsewhere. The library writer, the environment writer and the
// usage counter all take the number as a structure mode's; the fixture gives the structure
// mode and the aggregate tables different images of 2 so that the aggregate's shows.
TEST_F(LibraryFormTest, ForgetfulFunctorPatternNumbersItsStructureMode) {
    PatternObj p(base::noForgetFunctor, 1, "ART");
    p.constrKind = 'J';
    p.constrNr = 2;
    p.formatNr = 3;
    AppendOwned(p.lociTypes, Typ("M1"));
    p.visible.Insert(1);

    // ConstrRenumber is global, so its seven tables are copied here and put back right after the
    // one call that needs the special contents, before any check is made.
    std::array<base::IntSequence, 7> savedRenumber = ConstrRenumber;
    for (base::IntSequence& table : ConstrRenumber)
        table.Clear();
    // The index is the old number and the value the new one, with entry 0 as a filler: 1 goes to 7
    // and 2 goes to 1.
    for (int32_t v : {0, 7, 1})  // aggregate 2 -> 1
        ConstrRenumber[base::coAggregate].Insert(v);
    // Read the same way, this table sends 1 to 9 and 2 to 6.
    for (int32_t v : {0, 9, 6})  // structure mode 2 -> 6
        ConstrRenumber[base::coStructMode].Insert(v);
    base::PrefixFormatObj format('J', 1, 1);
    OutQAXFileObj qax;
    std::string library = WrittenBy(qax, [&](OutVRFFileObj& out) {
        static_cast<OutQAXFileObj&>(out).WriteFormattedPattern(p, format);
    });
    ConstrRenumber = savedRenumber;
    // The 6 comes from the structure mode table. Had the writer followed the letter J to the
    // aggregates, the number would be 1.
    EXPECT_NE(library.find("constrkind=\"J\" constrnr=\"6\""), std::string::npos) << library;

    std::string environment;
    {
        tests::fixtures::ScopedAvailConstr avail(0);
        // The environment writer gives the position of a number among the available ones, so as an
        // aggregate 2 would be written as 1.
        AvailConstr[base::coAggregate].InsertElem(2);  // the only aggregate: index 1
        AvailConstr[base::coStructMode].InsertElem(1);
        AvailConstr[base::coStructMode].InsertElem(2);  // the second structure mode
        // The writer and the scope end with this block, while the text is declared outside it so
        // that it can be checked afterwards.
        OutEnvFileObj env;
        environment = WrittenBy(env, [&](OutVRFFileObj& out) { out.WritePattern(p); });
    }
    EXPECT_NE(environment.find("constrkind=\"J\" constrnr=\"2\""), std::string::npos)
        << environment;

    // The counter has to make the same choice as the two writers: the use of 2 is booked under the
    // structure modes, and the aggregates stay at 0.
    ConstrCounterObj counter;
    counter.CountPattern(p);
    EXPECT_EQ(counter.KindValue(base::coStructMode, 2), 1);
    EXPECT_EQ(counter.KindValue(base::coAggregate, 2), 0);
}

}  // namespace
}  // namespace repr_test
