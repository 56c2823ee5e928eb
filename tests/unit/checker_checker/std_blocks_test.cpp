// The checker's block type driven hook by hook as the replay drives it: a proof takes its
// proposition out and puts its conclusion back, a labelled "now" reserves its label, the marks
// of the enclosing block follow an open child, a scheme block ends with its status, and a
// definition block keeps, renumbered, the inferred constants that do not depend on it.
#include "checker/checker/std_blocks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/exit_report.h"
#include "checker/base/qov_streams.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/services.h"
#include "checker/checker/std_items.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/environment.h"
#include "checker/repr/equality.h"
#include "checker/repr/identify.h"
#include "checker/repr/lexem_list.h"
#include "checker/repr/orders.h"
#include "checker/repr/schemes.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_checker/checker_run.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

namespace {

class StdBlocks : public ::testing::Test {
public:
    void SetUp() override {
        tests::fixtures::InstallEnvFixture(Environment());
        CreateInferredConsts();
        CreateFixedVars();
        CreatePropList();
        cr::gSchemes = std::make_unique<cb::IntPairKeyCollection>(0, 16);
        cr::gSchemes->InsertOrFree(std::make_unique<cr::SchRefItem>());
        InstallCheckerTables();
        std::string xml = m_dir.Dir() + "/empty.xml";
        std::ofstream(xml) << "<?xml version=\"1.0\"?>\n<Article>\n</Article>\n";
        m_parser = std::make_unique<MPrepParser>(xml);
        gPrepParser = m_parser.get();
        InstallTopBlock(std::make_unique<StdBlockObj>(blMain));
        m_top = static_cast<StdBlockObj*>(gPrepBlockPtr);
    }

    void TearDown() override {
        DisposeBlockStack();
        gPrepParser = nullptr;
        m_parser.reset();
        UninstallCheckerTables();
        cr::gSchemes.reset();
        DisposePropList();
        DisposeFixedVars();
        DisposeInferredConsts();
        cr::ReleaseEnvironment();
    }

    /// Opens a child block of the kind with the label, as the replay's block start does.
    StdBlockObj& Open(BlockKind kind, int32_t label = 0) {
        gPrepBlockPtr->CreateBlock(kind);
        auto& b = static_cast<StdBlockObj&>(*gPrepBlockPtr);
        cb::CurPos = {7, 3};
        b.ProcessPosition();
        cb::gSymbolKind = 'E';
        cb::gSymbolNr = label;
        b.ProcessLabel();
        return b;
    }

    static std::unique_ptr<PrepProposObj> Prop(int32_t label, const char* f, PropositionKind k) {
        return std::make_unique<PrepProposObj>(label, Frm(f), cb::Position{2, 1}, k);
    }

protected:
    virtual tests::fixtures::EnvFixture Environment() {
        return tests::fixtures::NamedEnvFixture("chk");
    }

    tests::support::TempDir m_dir;
    std::unique_ptr<MPrepParser> m_parser;
    StdBlockObj* m_top = nullptr;
};

TEST_F(StdBlocks, AProofTakesItsPropositionOutAndPutsItsConclusionBack) {
    gPropList->Add(Prop(0, "R3(C1)", propNormalLemma));
    StdBlockObj& proof = Open(blProof);
    EXPECT_EQ(gPropList->count, 0);
    ASSERT_TRUE(proof.Thesis);
    EXPECT_EQ(proof.ThesisKind, propNormalLemma);
    // The enclosing marks describe the list without the proposition being proved.
    EXPECT_EQ(m_top->PropMark, 0);
    EXPECT_EQ(m_top->LabelMark, 1);

    gPropList->AddLabelled(Prop(1, "R4(C1)", propAssumption));
    FinishBlock();
    ASSERT_EQ(gPropList->count, 1);
    EXPECT_EQ(gPropList->LabelCount(), 0);  // the assumption's label went with the block
    EXPECT_EQ(gPropList->LastProp().Kind, propNormalLemma);
    EXPECT_TRUE(cr::EqFrm(*gPropList->LastProp().Sentence, *Frm("R3(C1)")));
    EXPECT_EQ(gPropList->LastProp().Pos.Line, 7);
    EXPECT_EQ(m_top->PropMark, -1);  // no child open any more
    EXPECT_EQ(m_top->LabelMark, -1);
}

TEST_F(StdBlocks, ALabelledProofKeepsItsLabelForTheConclusion) {
    gPropList->AddLabelled(Prop(1, "R3(C1)", propTheorem));
    Open(blProof, 1);
    EXPECT_EQ(gPropList->LabelCount(), 1);
    EXPECT_EQ(gPropList->Labels.Value(1), -1);  // reserved while the proof runs
    FinishBlock();
    EXPECT_EQ(gPropList->LabelledProp(1).Kind, propTheorem);
    EXPECT_EQ(gPropList->count, 1);
}

TEST_F(StdBlocks, ALabelledNowReservesItsLabelAndEndsWithItsDiffuseResult) {
    gPropList->Add(Prop(0, "R5(C1)", propNormalLemma));
    StdBlockObj& now = Open(blDiffuse, 1);
    EXPECT_EQ(gPropList->Labels.Value(1), -1);
    EXPECT_EQ(m_top->PropMark, 1);
    gPropList->AddLabelled(Prop(2, "R3(C2)", propNormalLemma));
    m_parser->LastFormula = Frm("all(M1;R3(B1))");
    now.ProcessBlockThesis();
    EXPECT_FALSE(m_parser->LastFormula);  // taken over
    FinishBlock();
    ASSERT_EQ(gPropList->count, 2);
    EXPECT_EQ(gPropList->LabelCount(), 1);
    EXPECT_EQ(gPropList->LabelledProp(1).Kind, propDiffuseResult);
    EXPECT_TRUE(cr::EqFrm(*gPropList->LabelledProp(1).Sentence, *Frm("all(M1;R3(B1))")));
}

TEST_F(StdBlocks, NestedBlocksSetAndClearTheMarksOfTheirParent) {
    gPropList->Add(Prop(0, "R3(C1)", propNormalLemma));
    StdBlockObj& outer = Open(blDiffuse);
    EXPECT_EQ(m_top->PropMark, 1);
    outer.FixedVarCount = 3;
    gPropList->Add(Prop(0, "R4(C1)", propNormalLemma));
    StdBlockObj& inner = Open(blCase);
    EXPECT_EQ(inner.FixedVarCount, 3);  // inherited
    EXPECT_EQ(outer.PropMark, 2);
    EXPECT_EQ(outer.InferredConstMark, 0);
    EXPECT_EQ(outer.PrivFuncMark, 0);
    FinishBlock();
    EXPECT_EQ(outer.PropMark, -1);
    EXPECT_EQ(outer.InferredConstMark, -1);
    EXPECT_EQ(m_top->PropMark, 1);  // the outer block is still open
}

// Notes the status that a scheme block numbered 0 leaves in its own item, which goes with it.
cr::SchemeStateKind gOwnSchemeState = cr::schStateQuotable;

class SchemeProbeBlock : public StdBlockObj {
public:
    using StdBlockObj::StdBlockObj;

    void FinishPublicScheme() override {
        StdBlockObj::FinishPublicScheme();
        if (SchemeNr == 0)
            gOwnSchemeState = SchemeItem()->state;
    }

protected:
    std::unique_ptr<PrepBlockObj> NewBlock(BlockKind kind) override {
        return std::make_unique<SchemeProbeBlock>(kind);
    }
};

TEST_F(StdBlocks, SchemeBlocksEndWithTheirStatus) {
    DisposeBlockStack();
    InstallTopBlock(std::make_unique<SchemeProbeBlock>(blMain));
    StdBlockObj& s = Open(blPublicScheme);
    cb::gSymbolNr = 5;
    s.ProcessSchemeNr();
    ASSERT_NE(cr::GetSchRef(0, 5), nullptr);
    EXPECT_EQ(cr::GetSchRef(0, 5)->state, cr::schStateBeingProved);
    s.SchemeError = true;
    FinishBlock();
    EXPECT_EQ(cr::GetSchRef(0, 5)->state, cr::schStateErrorOccurred);

    StdBlockObj& t = Open(blPublicScheme);
    cb::gSymbolNr = 6;
    t.ProcessSchemeNr();
    FinishBlock();
    EXPECT_EQ(cr::GetSchRef(0, 6)->state, cr::schStateQuotable);

    // Scheme 0 keeps its item to itself: the sentinel (0, 0) stays as it was.
    StdBlockObj& z = Open(blPublicScheme);
    cb::gSymbolNr = 0;
    z.ProcessSchemeNr();
    cr::SchRefItem* own = z.SchemeItem();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, cr::GetSchRef(0, 0));
    FinishBlock();
    EXPECT_EQ(gOwnSchemeState, cr::schStateUnquotable);
    EXPECT_EQ(cr::gSchemes->count, 3);
    EXPECT_EQ(cr::GetSchRef(0, 0)->state, cr::schStateErrorOccurred);
}

int32_t InsertConst(const char* term, std::initializer_list<int32_t> equal = {}) {
    auto e = std::make_unique<cr::ConstDefObj>(Trm(term), nullptr);
    for (int32_t n : equal)
        e->EqualConsts.InsertElem(n);
    return InsertInferredConst(std::move(e));
}

// Entries 1 to 5 are made inside a definition block whose own constant is c2: K1(c2) depends on
// it, K6(D2) on that dropped entry (it must not end up pointing at the entry that takes number
// 2), the others survive with new numbers, their references and equalities renumbered.
TEST_F(StdBlocks, ADefinitionBlockKeepsTheIndependentInferredConstantsRenumbered) {
    m_top->FixedVarCount = 1;
    InsertConst("K2");
    StdBlockObj& def = Open(blDefinition);
    def.FixedVarCount = 2;
    InsertConst("K1(C1)");          // 1 -> 1
    InsertConst("K1(C2)");          // 2, dropped
    InsertConst("K6(D1)");          // 3 -> 2
    InsertConst("K6(D2)");          // 4, dropped: it refers to entry 2
    InsertConst("K1(D3)", {3, 0});  // 5 -> 3, its equality 3 -> 2
    FinishBlock();
    ASSERT_EQ(InferredConstCount(), 4);
    EXPECT_EQ(cr::CompareTrm(*InferredConstAt(1).Term, *Trm("K1(C1)")), 0);
    EXPECT_EQ(cr::CompareTrm(*InferredConstAt(2).Term, *Trm("K6(D1)")), 0);
    EXPECT_EQ(cr::CompareTrm(*InferredConstAt(3).Term, *Trm("K1(D2)")), 0);
    EXPECT_TRUE(InferredConstAt(3).EqualConsts.HasElem(2));
    EXPECT_TRUE(InferredConstAt(3).EqualConsts.HasElem(0));
    EXPECT_FALSE(InferredConstAt(3).EqualConsts.HasElem(3));
    // The sorted index finds every kept entry under its new number.
    for (int32_t nr = 0; nr < 4; ++nr)
        EXPECT_EQ(SearchInferredConst(*InferredConstAt(nr).Term), nr);
}

// An identification or an "equals" definiens inside a registration or definition block makes
// constants equal to constants of the block, also constants from before it (entry 0 here). The
// equalities follow the block's renumbering, and one with a dropped entry goes with it: left
// behind, it would name whatever constant later takes that number.
TEST_F(StdBlocks, EqualitiesWithTheBlocksConstantsFollowItsRenumbering) {
    for (BlockKind kind : {blRegistration, blDefinition, blDiffuse}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TearDown();
        SetUp();
        m_top->FixedVarCount = 1;
        InsertConst("K2", {3, 2});  // 0: equal to the dropped 2 and to 3 (-> 2)
        StdBlockObj& b = Open(kind);
        b.FixedVarCount = 2;
        b.Thesis = Frm("R3(C1)");  // the conclusion of a "now"
        InsertConst("K1(C1)");       // 1 -> 1
        InsertConst("K1(C2)");       // 2, dropped
        InsertConst("K6(D1)", {2});  // 3 -> 2: only the dropped 2 is equal to it
        FinishBlock();
        ASSERT_EQ(InferredConstCount(), 3);
        const cb::NatSet& before = InferredConstAt(0).EqualConsts;
        EXPECT_EQ(before.count, 1);
        EXPECT_TRUE(before.HasElem(2));
        EXPECT_EQ(InferredConstAt(2).EqualConsts.count, 0);
    }
}

// The first argument of the type, an inferred constant.
int32_t FirstArgConst(const cr::TypObj& t) {
    return cr::VarNrOf(*t.args->term);
}

// What a definition block registers refers to its kept constants by their new numbers: each
// object is walked by its own type (a functor's loci and result types, a structure's prefixes,
// a conditional cluster's type).
TEST_F(StdBlocks, ADefinitionBlockRenumbersWhatItRegistered) {
    m_top->FixedVarCount = 1;
    InsertConst("K2");
    StdBlockObj& def = Open(blDefinition);
    def.FixedVarCount = 2;
    InsertConst("K1(C2)");  // 1, dropped
    InsertConst("K1(C1)");  // 2 -> 1

    cr::ConstrTypObj functor(cb::coFunctor, 1, "");
    cr::AppendOwned(functor.argTypes, Typ("M3(D2)"));
    functor.type = Typ("M3(D2)");
    cr::StructConstrObj structure(1, "");
    cr::AppendOwned(structure.prefixes, Typ("M3(D2)"));
    cr::CClusterObj cluster(tests::fixtures::Attrs("V1"), tests::fixtures::Attrs("V2"), cb::MCollection(0, 4), Typ("M3(D2)"));
    for (cb::MObject* o : std::initializer_list<cb::MObject*>{&functor, &structure, &cluster})
        def.Registered.Insert(std::unique_ptr<cb::MObject>(o));  // borrowed, as the block's are
    FinishBlock();
    EXPECT_EQ(FirstArgConst(*functor.ArgTypAt(0)), 1);
    EXPECT_EQ(FirstArgConst(*functor.type), 1);
    EXPECT_EQ(FirstArgConst(*static_cast<cr::TypObj*>(structure.prefixes.items[0])), 1);
    EXPECT_EQ(FirstArgConst(*cluster.type), 1);
}

TEST_F(StdBlocks, OtherBlocksDropTheirInferredConstants) {
    InsertConst("K2");
    Open(blCase);
    InsertConst("K1(C1)");
    FinishBlock();
    EXPECT_EQ(InferredConstCount(), 1);
}

// The article's "equals" definitions and identifications. K3 redefines K1 with one superfluous
// leading argument, so that the constant K3(c1,c2) stands for K1(c2); K4 and K5 are identified.
class ArticleEqualities : public StdBlocks {
protected:
    tests::fixtures::EnvFixture Environment() override {
        tests::fixtures::EnvBuilder b("redef");
        b.Mode({}, "M1");
        b.Functor({"M1"}, "M1");
        b.Functor({"M1"}, "M1");
        b.Functor({"M1", "M1"}, "M1", {}, 0, 0, 1, 1);
        b.Functor({"M1", "M1"}, "M1");
        b.Functor({"M1", "M1"}, "M1");
        return b.Take();
    }

    void SetUp() override {
        StdBlocks::SetUp();
        gEqualsExpansions = std::make_unique<cr::MLexemAndListList>(16);
        gFuncIdentifications = std::make_unique<cr::MLexemAndListList>(16);
        for (int32_t nr = 1; nr <= 2; ++nr)
            gFixedVars->Enter(nr, Typ("M1"));
        m_top->FixedVarCount = 2;
    }

    void TearDown() override {
        gEqualsExpansions.reset();
        for (int32_t i = 0; i < gFuncIdentifications->count; ++i)  // borrowed registrations
            static_cast<cr::MLexemAndList*>(gFuncIdentifications->items[i])->list.DeleteAll();
        gFuncIdentifications.reset();
        StdBlocks::TearDown();
    }

    /// The definiens of K1 (one M1 locus) by "equals" with the expansion, through the item's
    /// finish hook.
    void Define(const char* expansion) {
        cr::DefiniensRec rec;
        for (int32_t locus = 1; locus <= 2; ++locus) {  // the argument, then the result
            cr::AppendOwned(rec.loci, Typ("M1"));
            rec.essentials.Insert(locus);
        }
        rec.body = std::make_unique<cr::DefObj>(
            'e', cb::MCollection(0, 4), std::unique_ptr<cb::MObject>(Trm(expansion).release()));
        m_parser->LastDefiniens = std::make_unique<cr::DefiniensObj>('K', 1, std::move(rec));
        StdItemObj item(itDefiniens, m_top);
        item.FinishDefiniens();
    }

    /// K4(A1,A2) identified with the right side (K5(A2,A1) unless given; two M1 loci), through
    /// the item's finish hook.
    void Identify(const char* right = "K5(A2,A1)") {
        cb::MCollection loci(2, 4);
        cr::AppendOwned(loci, Typ("M1"));
        cr::AppendOwned(loci, Typ("M1"));
        m_parser->LastIdentify = std::make_unique<cr::ExpConstrDefObj>(
            'K',
            4,
            std::move(loci),
            std::unique_ptr<cb::MObject>(Trm("K4(A1,A2)").release()),
            std::unique_ptr<cb::MObject>(Trm(right).release()));
        StdItemObj item(itIdentify, m_top);
        item.FinishIdentify();
    }

    /// A term as text, inferred constants written as the terms they stand for.
    static std::string Text(const cr::TrmObj& t) {
        if (t.kind == 'D')
            return Text(*InferredConstAt(cr::VarNrOf(t)).Term);
        if (t.kind != 'K')
            return std::string(1, t.kind) + std::to_string(cr::VarNrOf(t));
        const auto& f = static_cast<const cr::FuncTrmObj&>(t);
        std::string s = "K" + std::to_string(f.nr) + "(";
        for (cr::TrmList a = f.args.get(); a != nullptr; a = a->next.get())
            s += Text(*a->term) + (a->next ? "," : "");
        return s + ")";
    }

    /// The terms the constant is known equal to.
    static std::vector<std::string> EqualTerms(int32_t nr) {
        std::vector<std::string> terms;
        const cb::NatSet& equal = InferredConstAt(nr).EqualConsts;
        for (int32_t k = 0; k < equal.count; ++k)
            terms.push_back(Text(*InferredConstAt(equal.items[k].x).Term));
        return terms;
    }
};

// Each constant of the defined functor, also one of a redefinition, becomes equal to the
// expansion instantiated with its base arguments.
TEST_F(ArticleEqualities, TheFunctorsConstantsBecomeEqualToTheirExpansion) {
    const int32_t plain = InsertConst("K1(C1)");
    const int32_t redefined = InsertConst("K3(C1,C2)");
    const int32_t other = InsertConst("K2(C1)");
    Define("K2(A1)");
    EXPECT_EQ(EqualTerms(plain), std::vector<std::string>{"K2(C1)"});
    EXPECT_EQ(EqualTerms(redefined), std::vector<std::string>{"K2(C2)"});
    EXPECT_EQ(InferredConstAt(other).EqualConsts.count, 0);
    EXPECT_NE(gEqualsExpansions->ListOf('K', 1), nullptr);
    EXPECT_EQ(cr::gDefinientia->count, 1);
}

// An incorrect or self-referential expansion is no expansion, while the definiens still counts.
TEST_F(ArticleEqualities, AnIncorrectOrRecursiveExpansionIsNotUsed) {
    for (const char* expansion : {"?", "K2(K1(A1))"}) {
        SCOPED_TRACE(expansion);
        TearDown();
        SetUp();
        const int32_t plain = InsertConst("K1(C1)");
        Define(expansion);
        EXPECT_EQ(InferredConstAt(plain).EqualConsts.count, 0);
        EXPECT_EQ(gEqualsExpansions->ListOf('K', 1), nullptr);
        EXPECT_EQ(cr::gDefinientia->count, 1);
    }
}

// A constant that matches the identification's left side becomes equal to its right side.
TEST_F(ArticleEqualities, AnIdentificationMakesTheMatchingConstantsEqual) {
    const int32_t left = InsertConst("K4(C1,C2)");
    const int32_t right = InsertConst("K5(C1,C2)");
    Identify();
    EXPECT_EQ(EqualTerms(left), std::vector<std::string>{"K5(C2,C1)"});
    EXPECT_EQ(InferredConstAt(right).EqualConsts.count, 0);
    EXPECT_EQ(cr::gIdentifyRegs->count, 1);
    ASSERT_NE(gFuncIdentifications->ListOf('K', 4), nullptr);
    EXPECT_EQ(gFuncIdentifications->ListOf('K', 4)->list.count, 1);
}

// The constants are those of the article when the identification is registered: a right side
// over the left side's own functor makes new constants that match again, and following them
// would not end.
TEST_F(ArticleEqualities, AnIdentificationVisitsTheConstantsThereBeforeIt) {
    const int32_t left = InsertConst("K4(C1,C2)");
    Identify("K4(K4(A1,A2),A2)");
    EXPECT_EQ(EqualTerms(left), std::vector<std::string>{"K4(K4(C1,C2),C2)"});
    // c1, c2, K4(c1,c2) and the right side.
    EXPECT_EQ(InferredConstCount(), 5);
}

struct BlockFatal {
    const char* name;
    int number;
    void (*action)(StdBlocks& t);
};

void PrintTo(const BlockFatal& c, std::ostream* os) {
    *os << c.name;
}

class StdBlocksFatal : public StdBlocks, public ::testing::WithParamInterface<BlockFatal> {
public:
    using StdBlocks::Open;
};

TEST_P(StdBlocksFatal, EndsTheRunWithTheInternalAssertion) {
    const BlockFatal& c = GetParam();
    auto run = checker_test::RunFatal([this, &c] {
        cb::CurPos = {4, 2};
        c.action(*this);
    });
    EXPECT_EQ(run->ExitCode(), 98);
    EXPECT_EQ(run->File("abc.err"), "7 3 " + std::to_string(c.number) + "\n");
}

const BlockFatal kBlockFatal[] = {
    // Labels are numbered consecutively: a "now" labelled 3 after no label is out of sequence.
    {"LabelOutOfSequence",
     2532,
     [](StdBlocks& t) { static_cast<StdBlocksFatal&>(t).Open(blDiffuse, 3); }},
    {"SchemeNumberOutsideASchemeBlock",
     7007,
     [](StdBlocks& t) { static_cast<StdBlocksFatal&>(t).Open(blCase).ProcessSchemeNr(); }},
    // Only a "now" may end without the kind of the proposition it proves.
    {"ConclusionWithoutThesisKind",
     7005,
     [](StdBlocks& t) {
         StdBlockObj& b = static_cast<StdBlocksFatal&>(t).Open(blCase);
         b.Thesis = Frm("%");
         b.AddBlockConclusion();
     }},
    // A proof's block thesis differs from the proposition it proves.
    {"ProofThesisDiffersFromItsProposition",
     7005,
     [](StdBlocks& t) {
         gPropList->Add(std::make_unique<PrepProposObj>(
             0, Frm("R3(C1)"), cb::Position{2, 1}, propNormalLemma));
         StdBlockObj& b = static_cast<StdBlocksFatal&>(t).Open(blProof);
         gPrepParser->LastFormula = Frm("R4(C1)");
         b.ProcessBlockThesis();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         StdBlocksFatal,
                         ::testing::ValuesIn(kBlockFatal),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
