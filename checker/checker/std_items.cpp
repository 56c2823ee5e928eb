// The checker's item type.
#include "checker/checker/std_items.h"

#include <memory>

#include "checker/base/errors.h"
#include "checker/base/qov_streams.h"
#include "checker/base/scoped_value.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/prop_list.h"
#include "checker/repr/any_typ.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/ground_terms.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/schemes.h"
#include "checker/repr/term_types.h"

namespace checker::checker {

namespace {

// Moves what the parser has just read out of its Last slots into the lists that the checker works
// from. The hooks depend on reading order: ProcessLabel fixes the number that FinishProposition
// checks, a type hook enters a fixed variable before a term hook gives it a definiens, and the
// scheme hooks copy the proposition entered last. The hooks for definientia, identifications and
// conditional or functor clusters also go back over the inferred constants that already exist,
// adding equalities or adjectives to them.
MPrepParser& Parser() {
    return *gPrepParser;
}

/// The inferred constant that the term (taken over) becomes, at binding level 0.
int32_t InferredConstOf(repr::OwnedTrm t) {
    // The level is 0 only for this call; the scoped value puts the former level back on return.
    base::ScopedValue<int32_t> level(repr::BoundLevel, 0);
    // The call rewrites the slot itself, so the number is read afterwards from the 'D' term that
    // now stands there.
    repr::InferConstInTerm(t);
    base::InternalAssert(4369, t->kind == 'D');
    return repr::VarNrOf(*t);
}

}  // namespace

std::unique_ptr<PrepItemObj> StdBlockObj::NewItem(ItemKind kind) {
    return std::make_unique<StdItemObj>(kind, this);
}

void StdItemObj::AddFixedVar(repr::OwnedTyp typ) {
    StdBlockObj& b = StdBlock();
    // The count goes up first because fixed variables are numbered from 1: with 3 in scope the new
    // one is entered as 4, and FixedVarCount then names the newest variable.
    ++b.FixedVarCount;
    gFixedVars->Enter(b.FixedVarCount, std::move(typ));
}

// Must run after AddFixedVar for the same variable, since it writes to whichever variable is
// newest. The parser's LastTerm is left empty.
void StdItemObj::SetFixedVarDefiniens() {
    gFixedVars->At(StdBlock().FixedVarCount).Definiens = std::move(Parser().LastTerm);
}

void StdItemObj::ProcessLabel() {
    Label = base::gSymbolNr;
    // Label 0 means the item has no label, so there is nothing to check.
    if (Label == 0)
        return;
    base::InternalAssert(2529, Label <= 800);
    // Labels are dense: with 5 labels in the list only 6 is accepted. The list itself grows later,
    // when the proposition is added.
    base::InternalAssert(2530, Label == gPropList->LabelCount() + 1);
}

void StdItemObj::FinishProposition(PropositionKind) {
    std::unique_ptr<PrepProposObj> p = std::move(Parser().LastProposition);
    // Both labels must agree even when they are 0, so a labelled proposition cannot slip into an
    // unlabelled item.
    base::InternalAssert(7005, p != nullptr && p->Label == Label);
    if (Label != 0)
        gPropList->AddLabelled(std::move(p));
    else
        gPropList->Add(std::move(p));
}

// An obligation is entered without a label, whatever the item's Label holds.
void StdItemObj::FinishObligation(PropositionKind) {
    gPropList->Add(std::move(Parser().LastProposition));
}

void StdItemObj::FinishListTyp() {
    AddFixedVar(std::move(Parser().LastTyp));
}

// Copies the type, so LastTyp stays with the parser, whereas FinishListTyp moves it out.
void StdItemObj::ProcessReconsiderTyp() {
    AddFixedVar(repr::CopyTyp(*Parser().LastTyp));
}

void StdItemObj::ProcessTakeAsVarTyp() {
    AddFixedVar(repr::CopyTyp(*Parser().LastTyp));
}

void StdItemObj::ProcessReconsiderTerm() {
    SetFixedVarDefiniens();
}

void StdItemObj::ProcessTakeAsVarTerm() {
    SetFixedVarDefiniens();
}

void StdItemObj::FinishConstantDefinition() {
    AddFixedVar(std::move(Parser().LastTyp));
}

void StdItemObj::FinishPrivFuncDefinition() {
    MPrepParser& p = Parser();
    // The types are moved out of the parser's list before the reset below drops the emptied list.
    base::MCollection types = base::MCollection::MoveInitList(std::move(*p.LastTypList));
    p.LastTypList.reset();
    repr::LocFuncDefs->Insert(std::make_unique<repr::FuncDefObj>(
        0, std::move(types), std::move(p.LastTerm), std::move(p.LastTyp)));
}

// Parks the leftmost term on the block until FinishIterEquality, because it becomes the left side
// of the final equation.
void StdItemObj::StartIterEquality() {
    StdBlock().FirstTerm = std::move(Parser().LastTerm);
}

void StdItemObj::FinishIterEquality() {
    StdBlockObj& b = StdBlock();
    base::MCollection& steps = *Parser().LastIterSteps;
    // Needs at least one step. For a = b .= c .= d the last step holds d, so the proposition
    // entered is a = d, at the position of that step.
    auto& last = *static_cast<repr::IterStepObj*>(steps.items[steps.count - 1]);
    auto p = std::make_unique<PrepProposObj>(
        Label,
        repr::NewEqFrm(std::move(b.FirstTerm), repr::CopyTrm(*last.stepTerm)),
        last.pos,
        propIterResult);
    if (Label != 0)
        gPropList->AddLabelled(std::move(p));
    else
        gPropList->Add(std::move(p));
}

// The article's own schemes.

void StdItemObj::StartSchemeTypes() {
    // Slot 0 is a null filler, so the first functor declared lands at index 1.
    repr::SchemeFuncTypes.assign(1, nullptr);
}

void StdItemObj::ProcessSchemeFuncDecl() {
    // The term types of the scheme's functors read their types from here while the block runs.
    repr::SchemeFuncTypes.push_back(Parser().LastTyp.get());
    // The raw pointer was stored above, before this move empties LastTyp; the scheme's item then
    // owns the type.
    if (repr::SchRefItem* r = StdBlock().SchemeItem())
        repr::AppendOwned(r->types, std::move(Parser().LastTyp));
    else
        Parser().LastTyp.reset();
}

// Must be called after the proposition was added to gPropList, since it reads the last entry. An
// incorrect sentence is still copied, so the scheme's item keeps one formula for each premise.
repr::OwnedFrm StdItemObj::SchemeFormula() const {
    const repr::FrmObj& s = *gPropList->LastProp().Sentence;
    if (s.kind == repr::kFrmInCor)
        StdBlock().SchemeError = true;
    return s.CopyFrm();
}

void StdItemObj::FinishSchemePremise() {
    repr::OwnedFrm f = SchemeFormula();
    if (repr::SchRefItem* r = StdBlock().SchemeItem())
        repr::AppendOwned(r->formulas, std::move(f));
}

void StdItemObj::ProcessSchemeThesis() {
    repr::OwnedFrm f = SchemeFormula();
    // The thesis goes in front of the premises collected so far: premises p1, p2 and thesis t give
    // t, p1, p2.
    if (repr::SchRefItem* r = StdBlock().SchemeItem())
        r->formulas.AtInsert(0, std::unique_ptr<base::MObject>(f.release()));
}

// The article's additions to the environment.

void StdItemObj::FinishDefiniens() {
    std::unique_ptr<repr::DefiniensObj> d = std::move(Parser().LastDefiniens);
    if (!d)
        return;
    // The reference is taken before the move, because d is null once the list owns the definiens.
    repr::DefiniensObj& def = *d;
    repr::gDefinientia->Insert(std::move(d));
    std::unique_ptr<repr::EqualsDefObj> e = def.EqualsExpansion();
    // Without a usable expansion the definiens stays registered, but no constant gains an
    // equality.
    if (!e || e->ExpansionTrm().kind == repr::kTrmInCor)
        return;
    base::NatSet functors(0, 4);
    CollectTrmFunctors(e->ExpansionTrm(), functors);
    // An expansion that contains the defined functor itself is neither applied nor recorded, as
    // unfolding it would bring the same functor back.
    if (functors.HasElem(def.nr))
        return;
    // Only the constants there before the definiens, as for an identification.
    const int32_t count = InferredConstCount();
    for (int32_t i = 0; i < count; ++i) {
        repr::ConstDefObj& c = InferredConstAt(i);
        // Only 'K' terms can be instances of the defined functor. Numbers are compared after
        // adjustment, so a redefined functor is matched through its base.
        if (c.Term->kind != 'K')
            continue;
        int32_t nr = 0;
        repr::TrmList args = nullptr;
        repr::AdjustFuncTrm(static_cast<const repr::FuncTrmObj&>(*c.Term), nr, args);
        if (nr != def.nr)
            continue;
        // The expansion is instantiated with the base arguments: a redefinition's superfluous
        // leading arguments are no loci of the definiens.
        if (repr::OwnedTrm t = repr::InstantiateEqualsDef(*e, args))
            InferredConstAt(i).EqualConsts.InsertElem(InferredConstOf(std::move(t)));
    }
    // The expansion is handed over last because the loop above still instantiates it.
    gEqualsExpansions->InsertObject(def.kind, def.nr, std::move(e));
}

void StdItemObj::FinishIdentify() {
    std::unique_ptr<repr::ExpConstrDefObj> r = std::move(Parser().LastIdentify);
    if (!r)
        return;
    repr::ExpConstrDefObj& id = *r;
    repr::gIdentifyRegs->Insert(std::move(r));
    // Identifications of other kinds are only stored; the inferred constants and
    // gFuncIdentifications concern functors.
    if (id.kind != 'K')
        return;
    const auto& left = static_cast<const repr::TrmObj&>(*id.linked);
    const auto& right = static_cast<const repr::TrmObj&>(*id.expansion);
    // Only the constants there before the registration: a right side over the left side's
    // functor makes new constants that would match again without end.
    const int32_t count = InferredConstCount();
    for (int32_t i = 0; i < count; ++i) {
        if (InferredConstAt(i).Term->kind != 'K')
            continue;
        // The loci table is shared state. It is emptied before the match so that no earlier
        // binding counts, and again afterwards so that none is left behind.
        repr::DisposeLociTable();
        // The order matters: the match binds the loci to the constant's arguments, and the type
        // check then reads those bindings.
        if (repr::MatchTrmWithPattern(left, *InferredConstAt(i).Term) &&
            repr::CheckLociTypes(id.lociTypes)) {
            // The right side is copied with the loci replaced by what the left side matched, and
            // the constant made from it becomes equal to constant i.
            int32_t nr = InferredConstOf(repr::CopyTrmWithLociTable(right));
            InferredConstAt(i).EqualConsts.InsertElem(nr);
        }
        repr::DisposeLociTable();
    }
    // The table only borrows the registration, which gIdentifyRegs owns.
    gFuncIdentifications->InsertObject(
        'K', repr::OriginalConstrNr(base::coFunctor, id.nr), std::unique_ptr<base::MObject>(&id));
}

// An existential cluster gives no constant a new adjective, so storing it is enough.
void StdItemObj::FinishExistentialCluster() {
    if (std::unique_ptr<repr::ClusterObj> c = std::move(Parser().LastCluster))
        repr::RegClusters->Insert(std::move(c));
}

namespace {

/// The inferred constants whose types a new cluster changed, with the first of them.
struct ChangedConsts {
    base::NatSet numbers{0, 8};
    int32_t first = -1;

    void Note(int32_t i) {
        // Both callers note indices in ascending order, which makes the first one noted the
        // smallest.
        numbers.InsertElem(i);
        if (first < 0)
            first = i;
    }
};

/// The rounded-up copy of the adjectives replaces the type's upper ones; attributes that
/// contradict each other are error 5 and are kept all the same.
void ReplaceUpperAttrs(repr::TypObj& typ, repr::OwnedAttrColl attrs) {
    if (!attrs->consistent)
        base::ErrorAtCurPos(5);
    repr::RoundUpAttrColl(*attrs, typ);
    typ.upper = std::move(attrs);
}

/// After a cluster changed the types of some inferred constants: a functor-like constant with
/// a changed constant among its direct arguments gets its type computed anew, a numeral its
/// adjectives rounded up again. What changes here is not noted in turn.
void ReroundInferredConsts(const ChangedConsts& changed) {
    if (changed.first < 0)
        return;
    // The limit is read anew on each pass, so constants added while types are computed are visited
    // too.
    for (int32_t i = changed.first; i < InferredConstCount(); ++i) {
        repr::ConstDefObj& c = InferredConstAt(i);
        const repr::TrmObj& t = *c.Term;
        if (t.kind == 'N') {
            repr::RoundUpTypAttrs(*c.Typ);
            continue;
        }
        if (t.kind != 'F' && t.kind != 'G' && t.kind != 'K' && t.kind != 'U')
            continue;
        bool depends = false;
        // Only direct arguments count: if constant 3 changed, a term over constant 3 is
        // recomputed, but a term over that one is not unless it also has a changed argument.
        for (repr::TrmList a = static_cast<const repr::FuncTrmObj&>(t).args.get();
             a != nullptr && !depends;
             a = a->next.get())
            depends = a->term->kind == 'D' && changed.numbers.HasElem(repr::VarNrOf(*a->term));
        if (!depends)
            continue;
        // The type is built afresh from the term, which drops the old adjectives; the rounding up
        // below must follow to add those from clusters.
        c.Typ = repr::CalcTrmTyp(t);
        repr::RoundUpTypAttrs(*c.Typ);
    }
}

}  // namespace

void StdItemObj::FinishConditionalCluster() {
    std::unique_ptr<repr::ClusterObj> owned = std::move(Parser().LastCluster);
    if (!owned)
        return;
    const auto& k = static_cast<const repr::CClusterObj&>(*owned);
    repr::CondClusters->Insert(std::move(owned));
    ChangedConsts changed;
    for (int32_t i = 0; i < InferredConstCount(); ++i) {
        repr::TypObj& typ = *InferredConstAt(i).Typ;
        // The cluster is tried on a copy, so a constant it does not apply to keeps its type
        // untouched.
        repr::OwnedAttrColl attrs = repr::CopyAttrColl(*typ.upper);
        if (!repr::ApplyCondCluster(k, typ, *attrs))
            continue;
        ReplaceUpperAttrs(typ, std::move(attrs));
        changed.Note(i);
    }
    ReroundInferredConsts(changed);
    // These two types belong to no inferred constant, so the loops above do not reach them.
    repr::RoundUpTypAttrs(*repr::gAnyTyp);
    repr::RoundUpTypAttrs(*repr::gAnyTypCopy);
}

void StdItemObj::FinishFunctorCluster() {
    std::unique_ptr<repr::ClusterObj> owned = std::move(Parser().LastCluster);
    if (!owned)
        return;
    const auto& k = static_cast<const repr::FClusterObj&>(*owned);
    repr::FuncClusters->Insert(std::move(owned));
    ChangedConsts changed;
    for (int32_t i = 0; i < InferredConstCount(); ++i) {
        repr::ConstDefObj& c = InferredConstAt(i);
        // Only constants whose term compares equal in functor number to the cluster's term are
        // candidates.
        if (repr::CompareFuncTrmNr(*c.Term, *k.term) != 0)
            continue;
        repr::OwnedAttrColl attrs = repr::CopyAttrColl(*c.Typ->upper);
        repr::CheckFuncClusterFit(k, *c.Term, *c.Typ, *attrs);
        ReplaceUpperAttrs(*c.Typ, std::move(attrs));
        // Noted whether or not the cluster added an adjective, so the constants built over this
        // one are recomputed in both cases.
        changed.Note(i);
    }
    ReroundInferredConsts(changed);
}

}  // namespace checker::checker
