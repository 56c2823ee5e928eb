// The checker's block type.
#include "checker/checker/std_blocks.h"

#include <vector>

#include "checker/base/qov_streams.h"
#include "checker/base/scoped_value.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prep_parser.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/ground_terms.h"
#include "checker/repr/schemes.h"
#include "checker/repr/walks.h"

namespace checker::checker {

namespace {

// The state of the walks below (a walk takes a plain procedure).
const base::NatFunc* gRenumbering = nullptr;
int32_t gDependencyBoundary = 0;
// Number of the first inferred constant that belongs to the ending block; lower ones survive
// unchanged.
int32_t gDependencyMark = 0;
// The walks only ever set this flag, so it must be cleared before each entry is tested.
bool gDepends = false;

void RenumberSlot(repr::OwnedTrm& slot) {
    if (slot->kind != 'D')
        return;
    auto& d = static_cast<repr::VarTrmObj&>(*slot);
    // A number without an entry in the map stays as it is; constants from before the block rely on
    // this.
    if (gRenumbering->HasElem(d.nr))
        d.nr = gRenumbering->Value(d.nr);
}

// Renumbers like RenumberSlot and notes a dependency on the ending block: a constant above the
// boundary, or an inferred constant of the block (from the mark on) that was not kept.
void RenumberAndTestSlot(repr::OwnedTrm& slot) {
    if (slot->kind == 'C' && repr::VarNrOf(*slot) > gDependencyBoundary) {
        gDepends = true;
        return;
    }
    if (slot->kind != 'D')
        return;
    auto& d = static_cast<repr::VarTrmObj&>(*slot);
    // Below the mark the entry outlives the block under its old number, so there is nothing to
    // map.
    if (d.nr < gDependencyMark)
        return;
    // The map has entries only for constants already kept. A reference to a dropped constant
    // therefore makes the referring one dependent too, and so on along the chain.
    if (gRenumbering->HasElem(d.nr))
        d.nr = gRenumbering->Value(d.nr);
    else
        gDepends = true;
}

}  // namespace

// The map is borrowed for this walk only; the previous pointer is put back on return, so nested
// uses do not disturb each other.
void RenumberInferredConsts(repr::OwnedTrm& slot, const base::NatFunc& renumbering) {
    base::ScopedValue<const base::NatFunc*> map(gRenumbering, &renumbering);
    repr::WithinTrm(slot, RenumberSlot);
}

void RenumberInferredConsts(repr::FrmObj& f, const base::NatFunc& renumbering) {
    base::ScopedValue<const base::NatFunc*> map(gRenumbering, &renumbering);
    repr::WithinFrm(f, RenumberSlot);
}

// Takes the block's entries out of the list and puts back those that do not depend on the block,
// closing the gaps. With mark 5, entries 5 to 8 and only 6 dependent, 5 stays 5, 7 becomes 6, 8
// becomes 7, and 6 gets no entry in the renumbering.
void CompactInferredConsts(int32_t boundary, int32_t mark, base::NatFunc& renumbering) {
    base::MSortedExtList& list = *gInferredConsts;
    const int32_t old = list.count;
    // Keep the index entries of the entries below the mark, in their order.
    int32_t kept = 0;
    // The index lists entry numbers in sorted order, so filtering it keeps that order. With mark
    // 4, the index 3 0 5 1 2 4 becomes 3 0 1 2.
    for (int32_t k = 0; k < old; ++k)
        if (list.index[k] < mark)
            list.index[kept++] = list.index[k];
    // Each number below the mark must occur in the index exactly once, which gives exactly mark
    // kept entries.
    base::InternalAssert(3287, kept == mark);
    std::vector<std::unique_ptr<repr::ConstDefObj>> ending;
    for (int32_t i = mark; i < old; ++i) {
        // Ownership passes to the local vector and the slot is cleared, so each entry has one
        // owner while the list is rebuilt.
        ending.emplace_back(static_cast<repr::ConstDefObj*>(list.items[i]));
        list.items[i] = nullptr;
    }
    // Lowering the count makes the reinsertion below start numbering at the mark.
    list.count = mark;

    base::ScopedValue<const base::NatFunc*> map(gRenumbering, &renumbering);
    base::ScopedValue<int32_t> bound(gDependencyBoundary, boundary);
    base::ScopedValue<int32_t> from(gDependencyMark, mark);
    // Ascending order matters: an entry may refer to earlier constants of the block, whose fate
    // must be known by then.
    for (int32_t i = mark; i < old; ++i) {
        std::unique_ptr<repr::ConstDefObj>& e = ending[static_cast<size_t>(i - mark)];
        gDepends = false;
        repr::WithinTrm(e->Term, RenumberAndTestSlot);
        // Once the term is found dependent the type need not be walked, since the entry is freed
        // whatever its type holds.
        if (!gDepends && e->Typ)
            repr::WithinTyp(*e->Typ, RenumberAndTestSlot);
        if (gDepends) {
            e.reset();
            continue;
        }
        // The new number is the count before the insertion, so it has to be recorded first.
        renumbering.Assign(i, list.count);
        InsertInferredConst(std::move(e));
    }
    // Equalities name constants by number: those with an entry of the block follow its new
    // number or, when it was dropped, go. Entries from before the block are included, since an
    // identification or definiens of the block can make them equal to the block's constants.
    for (int32_t i = 0; i < list.count; ++i) {
        repr::ConstDefObj& e = InferredConstAt(i);
        bool touched = false;
        for (int32_t k = 0; k < e.EqualConsts.count && !touched; ++k)
            touched = e.EqualConsts.items[k].x >= mark;
        if (!touched)
            continue;
        // A fresh set is built because old and new numbers overlap. With mark 5, 6 dropped and 7
        // renumbered to 6, the set 2 6 7 becomes 2 6; editing in place could confuse the old 6
        // with the new one.
        base::NatSet renumbered(0, 4);
        for (int32_t k = 0; k < e.EqualConsts.count; ++k) {
            const int32_t n = e.EqualConsts.items[k].x;
            if (n < mark)
                renumbered.InsertElem(n);
            else if (renumbering.HasElem(n))
                renumbered.InsertElem(renumbering.Value(n));
        }
        e.EqualConsts = std::move(renumbered);
    }
}

// Opening a block records in the enclosing block how far the shared tables had grown. Finish and
// the Finish hooks cut back to these marks, so they must run before the destructor resets them.
StdBlockObj::StdBlockObj(BlockKind aKind) : PrepBlockObj(aKind) {
    if (StdBlockObj* up = Enclosing()) {
        FixedVarCount = up->FixedVarCount;
        gInferredConsts->Mark(up->InferredConstMark);
        up->PrivFuncMark = repr::LocFuncDefs->count;
        up->PropMark = gPropList->count;
        up->LabelMark = gPropList->Labels.count;
    }
}

StdBlockObj::~StdBlockObj() {
    Registered.DeleteAll();
    if (StdBlockObj* up = Enclosing()) {
        // The value -1 means that no inner block is open; IsLabelInScope tests LabelMark for it.
        up->InferredConstMark = -1;
        up->PrivFuncMark = -1;
        up->PropMark = -1;
        up->LabelMark = -1;
    }
}

std::unique_ptr<PrepBlockObj> StdBlockObj::NewBlock(BlockKind kind) {
    return std::make_unique<StdBlockObj>(kind);
}

void StdBlockObj::Finish() {
    if (StdBlockObj* up = Enclosing()) {
        // The block started with the enclosing block's count, so its own variables are those above
        // it. With 3 outside and 5 here, 4 and 5 are disposed of; with equal counts the range is
        // empty.
        gFixedVars->DisposeRange(up->FixedVarCount + 1, FixedVarCount);
        gPropList->CutBack(up->PropMark, up->LabelMark);
        repr::LocFuncDefs->FreeFrom(up->PrivFuncMark);
    }
    PrepBlockObj::Finish();
}

// Hooks announcing what the replay read.

void StdBlockObj::ProcessPosition() {
    StartPos = base::CurPos;
}

// A proof takes the proposition it proves out of the list and keeps it as its thesis, so the
// proposition cannot be cited from the list while it is being proved. The label is then reserved
// again without a proposition.
void StdBlockObj::ProcessLabel() {
    Label = base::gSymbolNr;
    StdBlockObj* up = Enclosing();
    if (Kind == blProof) {
        std::unique_ptr<PrepProposObj> r = gPropList->RemoveLast();
        ThesisKind = r->Kind;
        Thesis = std::move(r->Sentence);
        // The mark was taken while the proposition was still in the list. After its removal a mark
        // of 8 must become 7, or the later cut would be one entry off.
        if (up != nullptr)
            --up->PropMark;
    }
    if (Label == 0)
        return;
    // The label went away with the proposition, so the label mark moves down as well; the label
    // reserved next then counts as the block's and is cut back at its end.
    if (Kind == blProof && up != nullptr)
        --up->LabelMark;
    gPropList->ReserveLabel();
    base::InternalAssert(2532, gPropList->LabelCount() == Label);
}

void StdBlockObj::ProcessBlockThesis() {
    MPrepParser& p = *gPrepParser;
    if (Thesis) {
        // A proof already has its thesis from ProcessLabel, so the formula just read only has to
        // agree with it. Other blocks take the formula over from the parser.
        base::InternalAssert(
            7005, Kind == blProof && p.LastFormula && repr::EqFrm(*Thesis, *p.LastFormula));
        return;
    }
    Thesis = std::move(p.LastFormula);
}

void StdBlockObj::ProcessSchemeNr() {
    base::InternalAssert(7007, Kind == blPublicScheme);
    SchemeNr = base::gSymbolNr;
    auto item = std::make_unique<repr::SchRefItem>(
        0, SchemeNr, base::MCollection(0, 4), base::MCollection(0, 4), repr::schStateBeingProved);
    // Scheme 0 would be the key of the table's sentinel: its block keeps its item itself.
    if (SchemeNr == 0)
        OwnScheme = std::move(item);
    else
        repr::gSchemes->InsertOrFree(std::move(item));
}

repr::SchRefItem* StdBlockObj::SchemeItem() const {
    // Must choose the same holder as ProcessSchemeNr: number 0 is never put in the table.
    return SchemeNr == 0 ? OwnScheme.get() : repr::GetSchRef(0, SchemeNr);
}

void StdBlockObj::ProcessProposition() {
    repr::InferConstInFormula(*gPrepParser->LastProposition->Sentence);
}

void StdBlockObj::ProcessFormula() {
    repr::InferConstInFormula(*gPrepParser->LastFormula);
}

void StdBlockObj::ProcessTerm() {
    repr::InferConstInTerm(gPrepParser->LastTerm);
}

void StdBlockObj::ProcessTyp() {
    repr::InferConstInType(*gPrepParser->LastTyp);
}

void StdBlockObj::ProcessTypList() {
    repr::InferConstInTypeList(*gPrepParser->LastTypList);
}

void StdBlockObj::ProcessIterSteps() {
    base::MCollection& steps = *gPrepParser->LastIterSteps;
    for (int32_t i = 0; i < steps.count; ++i)
        repr::InferConstInTerm(static_cast<repr::IterStepObj*>(steps.items[i])->stepTerm);
}

void StdBlockObj::ProcessCluster() {
    repr::ClusterObj* c = gPrepParser->LastCluster.get();
    if (c == nullptr)
        return;
    // The parser's LastCluster keeps its pointer, so Registered is only a second holder, used for
    // renumbering at the end of the block. The destructor empties it for this reason.
    Registered.Insert(std::unique_ptr<base::MObject>(c));
    repr::InferConstInAttrs(c->consequent);
}

void StdBlockObj::ProcessRCluster() {
    ProcessCluster();
}

void StdBlockObj::ProcessCCluster() {
    ProcessCluster();
}

void StdBlockObj::ProcessFCluster() {
    ProcessCluster();
}

void StdBlockObj::ProcessConstructor() {
    repr::ConstrObj* c = gPrepParser->LastConstructor;
    Registered.Insert(std::unique_ptr<base::MObject>(c));
    // A structure has a list of prefixes instead of a single result type, so it is handled apart.
    if (c->kind == base::coStructMode) {
        repr::InferConstInTypeList(static_cast<repr::StructConstrObj*>(c)->prefixes);
        return;
    }
    // An attribute's type is left as it is read, like the types of the environment's attributes.
    repr::TypObj* t = repr::ConstrResultTyp(*c);
    if (t != nullptr && c->kind != base::coAttribute)
        repr::InferConstInType(*t);
}

// The ends of the blocks.

void StdBlockObj::DropInferredConsts() {
    // The outermost block has no mark to cut back to and leaves the list as it is.
    if (StdBlockObj* up = Enclosing())
        gInferredConsts->FreeFrom(up->InferredConstMark);
}

void StdBlockObj::FinishMain() {
    DropInferredConsts();
}

void StdBlockObj::FinishNotation() {
    DropInferredConsts();
}

void StdBlockObj::FinishCase() {
    DropInferredConsts();
}

void StdBlockObj::FinishSuppose() {
    DropInferredConsts();
}

void StdBlockObj::FinishCaseList() {
    DropInferredConsts();
}

void StdBlockObj::FinishProof() {
    // The thesis was taken from a proposition that stood before the proof, so the constants of the
    // block can all go without any renumbering, unlike in FinishDiffuse.
    DropInferredConsts();
    AddBlockConclusion();
}

void StdBlockObj::KeepIndependentInferredConsts(base::NatFunc& renumbering) {
    // For the outermost block the map stays empty, and the renumbering walks that follow change
    // nothing.
    if (StdBlockObj* up = Enclosing())
        CompactInferredConsts(up->FixedVarCount, up->InferredConstMark, renumbering);
}

void StdBlockObj::FinishDiffuse() {
    base::NatFunc renumbering(0, 10);
    // The thesis is read inside the block and may name its inferred constants. They are compacted
    // first, then the thesis is renumbered, and only then does AddBlockConclusion copy it out.
    KeepIndependentInferredConsts(renumbering);
    if (Thesis)
        RenumberInferredConsts(*Thesis, renumbering);
    AddBlockConclusion();
}

// Renumbers the inferred constants in what the block registered, each object walked by its
// real type: clusters of every kind (existential, conditional, functor) as clusters, everything
// else as a constructor (its loci types and the type it carries, or a structure's prefixes).
void StdBlockObj::RenumberRegistered(const base::NatFunc& renumbering) {
    base::ScopedValue<const base::NatFunc*> map(gRenumbering, &renumbering);
    for (int32_t i = 0; i < Registered.count; ++i) {
        base::MObject* o = Registered.items[i];
        // The cluster test must come first, because whatever fails it is cast to a constructor
        // unchecked.
        if (auto* k = dynamic_cast<repr::ClusterObj*>(o)) {
            repr::WithinCluster(*k, RenumberSlot);
            continue;
        }
        auto& c = static_cast<repr::ConstrObj&>(*o);
        repr::WithinTypColl(c.argTypes, RenumberSlot);
        if (repr::TypObj* t = repr::ConstrResultTyp(c))
            repr::WithinTyp(*t, RenumberSlot);
        else if (c.kind == base::coStructMode)
            repr::WithinTypColl(static_cast<repr::StructConstrObj&>(c).prefixes, RenumberSlot);
    }
}

void StdBlockObj::FinishDefinition() {
    base::NatFunc renumbering(0, 10);
    // This call fills the map that RenumberRegistered reads, so the two cannot be swapped.
    KeepIndependentInferredConsts(renumbering);
    RenumberRegistered(renumbering);
}

void StdBlockObj::FinishRegistration() {
    base::NatFunc renumbering(0, 10);
    KeepIndependentInferredConsts(renumbering);
    RenumberRegistered(renumbering);
}

void StdBlockObj::FinishPublicScheme() {
    repr::SchRefItem* r = SchemeItem();
    base::InternalAssert(7007, r != nullptr);
    {
        // The scheme outlives the block's inferred constants, so they are replaced by their terms
        // in its types and formulas. This has to happen before DropInferredConsts frees the
        // entries being expanded.
        base::ScopedValue<bool> depth(repr::WalkCountsLevels, true);
        for (int32_t i = 0; i < r->types.count; ++i)
            repr::WithinTyp(*static_cast<repr::TypObj*>(r->types.items[i]),
                            repr::ExpandInferredConst);
        for (int32_t i = 0; i < r->formulas.count; ++i)
            repr::WithinFrm(*static_cast<repr::FrmObj*>(r->formulas.items[i]),
                            repr::ExpandInferredConst);
    }
    DropInferredConsts();
    repr::SchemeFuncTypes.assign(1, nullptr);
    // Number 0 is tested first: such a scheme ends as unquotable whether or not an error occurred.
    r->state = SchemeNr == 0 ? repr::schStateUnquotable
               : SchemeError ? repr::schStateErrorOccurred
                             : repr::schStateQuotable;
}

void StdBlockObj::AddBlockConclusion() {
    // Only a proof gets its kind from the proposition it proves; a diffuse block arrives here
    // without one.
    if (ThesisKind == propUnknown) {
        base::InternalAssert(7005, Kind == blDiffuse);
        ThesisKind = propDiffuseResult;
    }
    base::InternalAssert(7005, Thesis != nullptr);
    auto p = std::make_unique<PrepProposObj>(Label, repr::CopyFrm(*Thesis), StartPos, ThesisKind);
    if (Label != 0) {
        // ProcessLabel left the count equal to Label, so the reserved label and all later ones
        // must have been cut back by now. For Label 4 the count must be 3, and the conclusion
        // takes number 4 again.
        base::InternalAssert(2532, gPropList->LabelCount() + 1 == Label);
        gPropList->AddLabelled(std::move(p));
    } else {
        gPropList->Add(std::move(p));
    }
}

// Accepts only labels introduced directly in this block, not those of enclosing or inner blocks.
// If the enclosing mark and the block's own label are both 4 and 7 labels exist, 5 to 7 are in
// scope; with an inner block open at mark 6, only 5 is.
bool StdBlockObj::IsLabelInScope(int32_t n) const {
    // The block's own label can lie inside the range computed below, so it is refused first.
    if (n == Label)
        return false;
    StdBlockObj* up = Enclosing();
    int32_t lo = up != nullptr ? up->LabelMark : 1;
    int32_t hi = LabelMark == -1 ? gPropList->LabelCount() : LabelMark - 1;
    return lo <= n && n <= hi;
}

}  // namespace checker::checker
