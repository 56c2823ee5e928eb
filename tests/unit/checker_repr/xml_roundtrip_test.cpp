// Round trips of every element form through the writers and readers: writing, reading and
// writing again gives the same bytes (after the first pass, which may normalise), and the
// element forms the format fixes are pinned by golden files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/library_writers.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/unit/checker_repr/xml_test_util.h"

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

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
        OutEnvFileObj w;
        for (auto& set : w.availConstr)
            for (int32_t nr = 1; nr <= 20; ++nr)
                set.Insert(nr);
        return WrittenBy(w, [&](OutVRFFileObj& out) { write(out, *obj); });
    }

    /// Asserts the fixed point: written once, read and written again, read and written a
    /// third time; the second and third texts agree, and with `exact` the first too.
    template <class Read, class Write>
    void ExpectFixedPoint(const std::string& first, Read read, Write write, bool exact) {
        std::string second = Again(first, read, write);
        std::string third = Again(second, read, write);
        EXPECT_EQ(second, third);
        if (exact) {
            EXPECT_EQ(first, second);
        }
    }
};

const auto kReadTerm = [](InVRFFileObj& in) { return in.ReadTerm(); };
const auto kWriteTerm = [](OutVRFFileObj& w, const TrmObj& t) { w.WriteTerm(t); };
const auto kReadTyp = [](InVRFFileObj& in) { return in.ReadTyp(); };
const auto kWriteTyp = [](OutVRFFileObj& w, const TypObj& t) { w.WriteType(t); };
const auto kReadFrm = [](InVRFFileObj& in) { return in.ReadFormula(); };
const auto kWriteFrm = [](OutVRFFileObj& w, const FrmObj& f) { w.WriteFormula(f); };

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

TEST_F(RoundTripTest, FirstPassNormalisesConjunctionsAndAdjectives) {
    // Hand-written forms the writers never produce: the reader flattens the nested And and
    // drops the Verum, and sorts the adjectives; the second pass is then a fixed point.
    const std::string nestedAnd =
        "<And>\n<Pred kind=\"R\" nr=\"1\"/>\n<And>\n<Verum/>\n<Pred kind=\"R\" nr=\"2\"/>\n"
        "<Pred kind=\"V\" nr=\"1\"/>\n</And>\n</And>\n";
    std::string flat = Again(nestedAnd, kReadFrm, kWriteFrm);
    EXPECT_EQ(flat,
              "<And>\n<Pred kind=\"R\" nr=\"1\"/>\n<Pred kind=\"R\" nr=\"2\"/>\n"
              "<Pred kind=\"V\" nr=\"1\"/>\n</And>\n");
    EXPECT_EQ(Again(flat, kReadFrm, kWriteFrm), flat);

    // One conjunct besides verum reads as that conjunct.
    EXPECT_EQ(Again("<And>\n<Verum/>\n<Pred kind=\"R\" nr=\"2\"/>\n</And>\n",
                            kReadFrm,
                            kWriteFrm),
              "<Pred kind=\"R\" nr=\"2\"/>\n");

    const std::string unsorted =
        "<Typ kind=\"M\" nr=\"1\">\n<Cluster>\n<Adjective nr=\"3\"/>\n<Adjective nr=\"1\"/>\n"
        "</Cluster>\n<Cluster/>\n</Typ>\n";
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
    EXPECT_EQ(text, "<Func kind=\"K\" nr=\"2\"/>\n");
}

TEST_F(RoundTripTest, StructureKindLReadsAsG) {
    std::string text = Again(
        "<Typ kind=\"L\" nr=\"2\">\n<Cluster/>\n<Cluster/>\n</Typ>\n", kReadTyp, kWriteTyp);
    EXPECT_EQ(text, "<Typ kind=\"G\" nr=\"2\">\n<Cluster/>\n<Cluster/>\n</Typ>\n");
}

TEST_F(RoundTripTest, LibraryFormHasOneClusterAndReadsBack) {
    // The environment writer writes one Cluster; the environment reader reads it back with the
    // upper adjectives a copy of the lower ones, so the library form is a fixed point too.
    OwnedTyp t = Typ("V1 -V2 M2(A1)");
    OutEnvFileObj w;
    for (auto& set : w.availConstr)
        for (int32_t nr = 1; nr <= 5; ++nr)
            set.Insert(nr);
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
        OutEnvFileObj w;
        for (auto& set : w.availConstr)
            for (int32_t nr = 1; nr <= 20; ++nr)
                set.Insert(nr);
        for (const auto& c : env.constructors) {
            std::string first = WrittenBy(w, [&](OutVRFFileObj& out) { out.WriteConstructor(*c); });
            EXPECT_EQ(AgainEnv(
                          first,
                          [](InVRFFileObj& in) { return in.ReadConstructor(); },
                          [](OutVRFFileObj& out, const ConstrObj& x) { out.WriteConstructor(x); }),
                      first);
        }
        for (const auto& e : env.clusters) {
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
        InVRFFileObj in(XmlFile(text + "<Verum/>\n"));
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
    std::string byText = Written([&](OutVRFFileObj& w) { w.WriteInference(*by); });
    const auto readInf = [](InVRFFileObj& in) { return in.ReadInference(); };
    const auto writeInf = [](OutVRFFileObj& w, const InferenceObj& i) { w.WriteInference(i); };
    // The reader does not take the label's vid: the first pass drops it.
    std::string again = Again(byText, readInf, writeInf);
    EXPECT_EQ(again,
              "<By linked=\"true\" line=\"3\" col=\"4\">\n<Ref nr=\"2\" line=\"3\" col=\"9\"/>\n"
              "<Ref nr=\"11\" articlenr=\"5\" kind=\"T\" line=\"3\" col=\"12\"/>\n"
              "<Ref nr=\"2\" articlenr=\"5\" kind=\"D\" line=\"3\" col=\"20\"/>\n</By>\n");
    EXPECT_EQ(Again(again, readInf, writeInf), again);

    auto from = std::make_unique<InferenceObj>();
    from->kind = '"';
    from->schemeArticleNr = 4;
    from->schemeNr = 1;
    from->pos = {8, 1};
    std::string fromText = Written([&](OutVRFFileObj& w) { w.WriteInference(*from); });
    EXPECT_EQ(Again(fromText, readInf, writeInf), fromText);

    auto error = std::make_unique<InferenceObj>();
    error->kind = '?';
    std::string errorText = Written([&](OutVRFFileObj& w) { w.WriteInference(*error); });
    EXPECT_EQ(errorText, "<ErrorInf/>\n");
    EXPECT_EQ(Again(errorText, readInf, writeInf), errorText);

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
    auto univ = NewUnivFrmWithVar(5, Typ("M1"), Frm("R1(B1,B1)"));
    auto by = std::make_unique<InferenceObj>();
    by->kind = '\'';
    by->pos = {12, 5};
    tests::fixtures::EnvFixture modes = tests::fixtures::NamedEnvFixture("modes");
    auto pattern = std::make_unique<PatternObj>(base::noMode, 1, "X");
    pattern->constrKind = 'M';
    pattern->constrNr = 1;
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
