// The set-up of the Checker pass.
#include "checker/checker/checker_setup.h"

#include <string>

#include "checker/base/article_names.h"
#include "checker/base/errors.h"
#include "checker/base/file_checks.h"
#include "checker/base/library_environment.h"
#include "checker/base/qov_streams.h"
#include "checker/base/xml_parser.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/theorem_tables.h"
#include "checker/repr/any_typ.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/environment.h"
#include "checker/repr/ground_terms.h"
#include "checker/repr/identify.h"
#include "checker/repr/reference_obj.h"
#include "checker/repr/schemes.h"
#include "checker/repr/term_types.h"
#include "checker/repr/vrf_reader.h"
#include "checker/repr/vrf_writer.h"

namespace checker::checker {

std::unique_ptr<base::BinIntFunc> gSchemeRefCounts;
std::unique_ptr<base::BinIntFunc> gTheoremRefCounts;
std::unique_ptr<base::BinIntFunc> gDefTheoremRefCounts;
std::unique_ptr<repr::MLexemAndListList> gEqualsExpansions;
std::unique_ptr<repr::MLexemAndListList> gFuncIdentifications;
std::unique_ptr<base::IntSet> gNoExpandFuncs;

namespace {

// The letter half of the lookup key in gFuncIdentifications. It matches the kind letter of functor
// terms, so a term and its identifications are found under the same pair.
constexpr int32_t kFunctorKey = 'K';

void ForgetFuncIdentifications();

std::unique_ptr<base::BinIntFunc> ReadCounts() {
    auto table = std::make_unique<base::BinIntFunc>();
    repr::ReadRefTriples(*table);
    return table;
}

/// Skips tags until the current element is `elem` again (its end tag).
void SkipTo(repr::InVRFFileObj& in, base::TXMLElemKind elem) {
    // The step comes before the test because a caller may still stand on the start tag of `elem`,
    // as the scheme loop does; testing first would stop there and skip nothing. The loop ends at
    // the first `elem` tag after that.
    do
        in.SkipElementState();
    while (in.ElemKind() != elem);
}

/// Step 8: the equality expansions of the definientia that do not mention their own functor.
void CollectEqualsExpansions() {
    gEqualsExpansions = std::make_unique<repr::MLexemAndListList>(16);
    for (int32_t i = 0; i < repr::gDefinientia->count; ++i) {
        auto& d = static_cast<repr::DefiniensObj&>(*repr::gDefinientia->items[i]);
        // Null means that this definiens gives no equality expansion. Otherwise the new object is
        // owned here until it moves into the table.
        std::unique_ptr<repr::EqualsDefObj> e = d.EqualsExpansion();
        if (!e)
            continue;
        base::NatSet functors(0, 4);
        CollectTrmFunctors(e->ExpansionTrm(), functors);
        // Expanding such a term would bring the same functor back, so it could be expanded again
        // without end. If functor 7 expands to a term that uses 7, the set holds 7 and the entry
        // is dropped with `e`.
        if (functors.HasElem(d.nr))
            continue;  // a definition by "equals" that mentions its own functor never expands
        gEqualsExpansions->InsertObject(d.kind, d.nr, std::move(e));
    }
}

/// Step 9: the functor identifications under their base numbers.
void CollectFuncIdentifications() {
    // An old table must be emptied of its borrowed entries first. Assigning over it would destroy
    // registrations that gIdentifyRegs still holds.
    ForgetFuncIdentifications();
    gFuncIdentifications = std::make_unique<repr::MLexemAndListList>(16);
    for (int32_t i = 0; i < repr::gIdentifyRegs->count; ++i) {
        auto* r = static_cast<repr::ExpConstrDefObj*>(repr::gIdentifyRegs->items[i]);
        // A slot may be null, and registrations of other kinds have no place in a table of
        // functors.
        if (r == nullptr || r->kind != 'K')
            continue;
        // The entry lists only borrow the registrations: ForgetFuncIdentifications empties
        // them before the table goes.
        gFuncIdentifications->InsertObject(kFunctorKey,
                                           repr::OriginalConstrNr(base::coFunctor, r->nr),
                                           std::unique_ptr<base::MObject>(r));
    }
}

/// Disposes of the functor identification table without its borrowed registrations.
void ForgetFuncIdentifications() {
    if (!gFuncIdentifications)
        return;
    // The lists let go of their pointers before the reset destroys the entries. Without this loop,
    // the reset would free the registrations along with the lists.
    for (int32_t i = 0; i < gFuncIdentifications->count; ++i)
        static_cast<repr::MLexemAndList*>(gFuncIdentifications->items[i])->list.DeleteAll();
    gFuncIdentifications.reset();
}

}  // namespace

void OpenExplanations(repr::OutVRFFileObj& writer,
                      const std::string& extension,
                      base::TXMLElemKind root) {
    writer.InitWithStylesheet(base::ArticleName + extension, base::LibDir);
    writer.WriteElemStart(root);
    writer.WriteAttr(base::atAid, base::ArticleID);
    writer.WriteEncodedAttr(base::atQovfiles, base::LibDir);
    // This ends only the start tag. The root element stays open so that the explanations can be
    // written inside it.
    writer.WriteAttrsEnd();
}

void PrepareCheckerPass() {
    // The three tables are consecutive parts of one file, so the order of the reads is part of the
    // format. Swapping two calls would file the counts under the wrong kind of item without any
    // error here.
    base::InFile.Init(base::ArticleName + ".ref");
    gSchemeRefCounts = ReadCounts();
    gTheoremRefCounts = ReadCounts();
    gDefTheoremRefCounts = ReadCounts();
    base::InFile.Done();
    LoadCheckerEnvironment(false);
}

void LoadCheckerEnvironment(bool skipSchemes) {
    repr::gCalcLociTypes = true;
    OpenExplanations(repr::gBexWriter, ".bex", base::elByExplanations);
    // The constants must exist before InferConstInEnvironment and LoadTheoremsAndSchemes, since
    // both replace ground terms by them.
    CreateInferredConsts();
    gNoExpandFuncs = std::make_unique<base::IntSet>(0);
    repr::LoadConstructorEnvironment();
    repr::CreateAnyTyps();
    repr::LoadDefinientia();
    repr::LoadEidFile();
    // Both collectors scan lists of the environment, gDefinientia and gIdentifyRegs, so they come
    // after the loads above.
    CollectEqualsExpansions();
    CollectFuncIdentifications();
    InferConstInEnvironment();
    CreatePropList();
    repr::LocFuncDefs->FreeFrom(0);
    CreateFixedVars();
    // This comes last because each theorem read has its ground terms replaced as it arrives, and
    // that relies on the inferred constants already set up.
    LoadTheoremsAndSchemes(skipSchemes);
}

void LoadTheoremsAndSchemes(bool skipSchemes) {
    CreateTheoremTables();
    repr::gSchemes = std::make_unique<base::IntPairKeyCollection>(0, 16);
    repr::gSchemes->InsertOrFree(std::make_unique<repr::SchRefItem>());

    std::string eth = base::EnvName + ".eth";
    base::CheckFileCanOpen(eth);
    {
        // The enclosing block ends the reader's life before the scheme file is opened.
        repr::InEnvFileObj in(eth);
        base::XMLAssert(in.ElemKind() == base::elTheorems && in.AtStart());
        for (;;) {
            in.NextElementState();
            // After a theorem is read or skipped, the reader stands on its end tag. The next tag
            // is then either another start tag or the end of the whole list, which stops the loop.
            if (!in.AtStart())
                break;
            base::XMLAssert(in.ElemKind() == base::elTheorem);
            // The attributes belong to the current start tag, so all three are taken before the
            // reader moves on to the formula.
            int32_t articleNr = in.GetIntAttr(base::atArticlenr);
            int32_t nr = in.GetIntAttr(base::atNr);
            char kind = in.GetAttr(base::atKind)[0];
            in.NextElementState();
            // Each kind has its own numbering. A citation of theorem 5 of article 3 does not load
            // definitional theorem 5 of article 3, because kind 'D' is looked up only in its own
            // table.
            base::BinIntFunc* counts = kind == 'T'   ? gTheoremRefCounts.get()
                                       : kind == 'D' ? gDefTheoremRefCounts.get()
                                                     : nullptr;
            // Another kind skips nothing: the formula's tag is not the Theorem expected.
            base::XMLAssert(counts != nullptr);
            if (!counts->HasKey(articleNr, nr)) {
                SkipTo(in, base::elTheorem);
                continue;
            }
            repr::OwnedFrm f = in.ReadFormula();
            // The replacement is made before the formula is stored, so the tables hold it in the
            // same form as the rest of the environment.
            repr::InferConstInFormula(*f);
            InsertTheorem(kind == 'T' ? *gTheorems : *gDefTheorems, articleNr, nr, std::move(f));
            base::XMLAssert(in.ElemKind() == base::elTheorem && !in.AtStart());
        }
    }
    gTheoremRefCounts.reset();
    gDefTheoremRefCounts.reset();
    if (skipSchemes)
        return;

    std::string esh = base::EnvName + ".esh";
    base::CheckFileCanOpen(esh);
    repr::InEnvFileObj in(esh);
    base::XMLAssert(in.ElemKind() == base::elSchemes && in.AtStart());
    for (;;) {
        in.NextElementState();
        if (!in.AtStart())
            break;
        base::XMLAssert(in.ElemKind() == base::elScheme);
        int32_t articleNr = in.GetIntAttr(base::atArticlenr);
        int32_t nr = in.GetIntAttr(base::atNr);
        // Here the lookup comes while the reader is still on the start tag; SkipTo steps off it by
        // itself.
        if (!gSchemeRefCounts->HasKey(articleNr, nr)) {
            SkipTo(in, base::elScheme);
            continue;
        }
        in.NextElementState();
        base::MCollection argTypes(0, 4);
        in.ReadArgTypes(argTypes);
        base::MCollection formulas(0, 4);
        in.ReadFormulaColl(formulas);
        // A scheme without formulas is still stored, marked as missing constructors, so a citation
        // finds an entry with that state. The state is worked out before the call because
        // `formulas` is moved in the same argument list.
        repr::SchemeStateKind state =
            formulas.count > 0 ? repr::schStateQuotable : repr::schStateMissingConstrs;
        repr::gSchemes->InsertOrFree(std::make_unique<repr::SchRefItem>(
            articleNr, nr, std::move(argTypes), std::move(formulas), state));
        base::XMLAssert(in.ElemKind() == base::elScheme && !in.AtStart());
    }
}

void InferConstInEnvironment() {
    repr::InferConstInType(*repr::gAnyTyp);
    repr::InferConstInType(*repr::gAnyTypCopy);
    // The loop needs the constructor kinds from coMode to coAggregate to be consecutive, as they
    // also index ConstrTable. Kinds without a case below are passed over.
    for (int k = base::coMode; k <= base::coAggregate; ++k) {
        auto kind = static_cast<base::ConstructorsKind>(k);
        base::MCollection& table = *repr::ConstrTable[k];
        // Constructor numbers start at 1, so slot 0 is left untouched.
        for (int32_t nr = 1; nr < table.count; ++nr) {
            switch (kind) {
            case base::coMode:
            case base::coFunctor:
            case base::coSelector:
            case base::coAggregate: {
                repr::ConstrTypObj* c = repr::ConstrTyp(kind, nr);
                if (c->type)
                    repr::InferConstInType(*c->type);
                break;
            }
            case base::coStructMode:
                // A structure carries a list of prefix types instead of one result type.
                repr::InferConstInTypeList(repr::StructConstr(nr)->prefixes);
                break;
            default:
                break;
            }
        }
    }
    for (int32_t i = 0; i < repr::RegClusters->count; ++i)
        repr::InferConstInAttrs(static_cast<repr::ClusterObj*>(repr::RegClusters->items[i])->consequent);
    for (int32_t i = 0; i < repr::CondClusters->count; ++i)
        repr::InferConstInAttrs(static_cast<repr::ClusterObj*>(repr::CondClusters->items[i])->consequent);
    for (int32_t i = 0; i < repr::FuncClusters->count; ++i)
        repr::InferConstInAttrs(static_cast<repr::ClusterObj*>(repr::FuncClusters->items[i])->consequent);
}

void CollectTrmListFunctors(repr::TrmList list, base::NatSet& into) {
    // An empty list adds nothing to the set.
    for (; list != nullptr; list = list->next.get())
        CollectTrmFunctors(*list->term, into);
}

void CollectTrmFunctors(const repr::TrmObj& t, base::NatSet& into) {
    switch (t.kind) {
    case repr::kTrmInCor:
    case 'N':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'X':
    case 'Z':
    case 'E':
    case repr::kTrmFraenkel:
    case repr::kTrmIt:
        // These kinds add nothing and are not entered, so functors inside a Fraenkel term are not
        // collected.
        return;
    case 'F':
    case 'G':
    case 'U':
        // Only the arguments are searched; the term's own number is not added, since the set is
        // meant for numbers of 'K' terms.
        CollectTrmListFunctors(static_cast<const repr::FuncTrmObj&>(t).args.get(), into);
        return;
    case 'H': {
        auto& h = static_cast<const repr::LocFuncTrmObj&>(t);
        CollectTrmListFunctors(h.args.get(), into);
        if (h.value)
            CollectTrmFunctors(*h.value, into);
        return;
    }
    case 'K': {
        auto& k = static_cast<const repr::FuncTrmObj&>(t);
        CollectTrmListFunctors(k.args.get(), into);
        // Both numbers go in so that a test for either one succeeds. If functor 12 redefines 7,
        // the set gets 12 and 7, and a definiens of 7 that uses 12 counts as mentioning itself.
        into.InsertElem(k.nr);
        into.InsertElem(repr::ConstrNrOfTrm(t));
        return;
    }
    default:
        base::InternalError(2853);
    }
}

void DisposeCheckerPass() {
    // The block stack goes first and the environment last, so the tables that borrow from the
    // environment are gone before it is released. Resetting a pointer that is already null does
    // nothing, which covers the theorem counts freed after loading.
    DisposeBlockStack();
    gSchemeRefCounts.reset();
    gTheoremRefCounts.reset();
    gDefTheoremRefCounts.reset();
    gEqualsExpansions.reset();
    ForgetFuncIdentifications();
    gNoExpandFuncs.reset();
    DisposeTheoremTables();
    repr::gSchemes.reset();
    DisposePropList();
    DisposeFixedVars();
    DisposeInferredConsts();
    repr::DisposeAnyTyps();
    repr::ReleaseEnvironment();
}

}  // namespace checker::checker
