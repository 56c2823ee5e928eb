#include "checker/checker/inference_check.h"

#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/ground_terms.h"
#include "checker/repr/term_types.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

std::unique_ptr<cb::NatSet> gInferenceErrors;
LiteralList gLiteralList;

void ReportCheckerError(int code) {
    if (!gInferenceErrors)
        cb::InvariantFailed("an inference error outside an inference", __FILE__, __LINE__);
    gInferenceErrors->InsertElem(code);
}

namespace {

cb::NatFunc SingleDisjunct(int32_t literal, int32_t value) {
    cb::NatFunc d(1, 4);
    d.Assign(literal, value);
    return d;
}

/// The alternatives under which t lacks lower adjective a of its type: t has the complement of
/// a, together with the adjectives that a's constructor gives its subject's type.
void AddAdjectiveAlternative(InstCollection& alternatives,
                             const cr::TrmObj& t,
                             const cr::TypObj& radix,
                             const cr::AttrObj& a) {
    const cr::ConstrTypObj& constr = *cr::ConstrTyp(cb::coAttribute, a.nr);
    cr::OwnedAttrColl attrs = constr.type && constr.type->upper
                                  ? cr::InstAttrColl(*constr.type->upper, a.args.get())
                                  : cr::NewEmptyAttrColl();
    attrs->InsertAttr(a.nr, static_cast<uint8_t>(1 - a.value), cr::CopyTrmList(a.args.get()));
    cr::OwnedAttrColl upper = cr::CopyAttrColl(*attrs);
    cr::OwnedTyp typ = cr::NewTyp(radix.kind, std::move(attrs), std::move(upper), radix.nr,
                                  cr::CopyTrmList(radix.args.get()));
    const int32_t index = LiteralIndex(cr::NewQualFrm(cr::CopyTrm(t), std::move(typ)));
    AddDisjunct(alternatives, SingleDisjunct(index, 1));
}

/// A selector term of the field on a copy of t, with the parameters of the structure type.
cr::OwnedTrm SelectorOn(int32_t selector, const cr::TypObj& structure, const cr::TrmObj& t) {
    return cr::NewFuncTrmOfKind(
        'U', selector, cr::AppendTrm(cr::CopyTrmList(structure.args.get()), cr::CopyTrm(t)));
}

/// For a structure type T that t's own type widens to: the alternatives under which t is not
/// of T although its type widens to T's structure, one per field whose selector on t is not of
/// the field's type in T. Empty when t's type does not widen to T.
InstCollection FieldAlternatives(const cr::TrmObj& t, const cr::TypObj& structure) {
    InstCollection fields;
    fields.SetLimit(4, 4);
    const cr::AggrConstrObj& aggregate = *cr::AggrConstr(cr::StructConstr(structure.nr)->aggrNr);
    for (int32_t k = 0; k < aggregate.fields.count; ++k) {
        cr::OwnedTyp widened = cr::WidenTypTo(structure, cr::RawTrmTyp(t));
        if (!widened)
            continue;
        const int32_t selector = static_cast<const cb::TIntItem*>(aggregate.fields.items[k])->value;
        cr::OwnedTrm s1 = SelectorOn(selector, *widened, t);
        cr::OwnedTrm s2 = SelectorOn(selector, structure, t);
        const int32_t index = LiteralIndex(cr::NewQualFrm(std::move(s1), cr::RawTrmTyp(*s2)));
        AddDisjunct(fields, SingleDisjunct(index, 0));
    }
    return fields;
}

}  // namespace

void ExpandQualifyingLiterals(InstCollection& form) {
    if (form.IsTop())
        return;
    int32_t toVisit = form.Count();
    int32_t i = 0;
    while (i < toVisit) {
        cb::NatFunc rest(form.At(i));
        std::vector<int32_t> denied;
        for (int32_t k = 0; k < rest.count; ++k) {
            const cb::IntPair& e = rest.items[k];
            if (e.y == 0 && (*gCurLiteralList)[static_cast<size_t>(e.x)]->kind == cr::kFrmQual)
                denied.push_back(e.x);
        }
        if (denied.empty()) {
            ++i;
            continue;
        }
        for (int32_t k : denied)
            rest.DeleteElem(k);
        InstCollection replacement = InstCollection::InitSingleCopy(std::move(rest));
        for (int32_t k : denied) {
            // The literal list may grow below: hold the formula by its owner's address, which
            // moving the owners does not change.
            const auto& q = static_cast<const cr::QualFrmObj&>(*(*gCurLiteralList)[static_cast<size_t>(k)]);
            const cr::TypObj& type = *q.type;
            cr::OwnedTyp radix = cr::NewTyp(type.kind, cr::NewEmptyAttrColl(), cr::NewEmptyAttrColl(),
                                            type.nr, cr::CopyTrmList(type.args.get()));
            const int32_t radixIndex = LiteralIndex(cr::NewQualFrm(cr::CopyTrm(*q.term), cr::CopyTyp(*radix)));
            InstCollection alternatives;
            alternatives.SetLimit(4, 4);
            if (type.lower) {
                for (int32_t a = 0; a < type.lower->count; ++a)
                    AddAdjectiveAlternative(alternatives, *q.term, *radix, *type.lower->AttrAt(a));
            }
            InstCollection notRadix = InstCollection::InitSingleCopy(SingleDisjunct(radixIndex, 0));
            if (type.kind == 'G' && cr::WidenTypTo(type, cr::RawTrmTyp(*q.term)))
                notRadix.ProductWith(FieldAlternatives(*q.term, type));
            alternatives.UnionWith(std::move(notRadix));
            replacement.ProductWith(std::move(alternatives));
        }
        form.RemoveAt(i);
        --toVisit;
        if (!replacement.IsTop()) {
            for (int32_t r = 0; r < replacement.Count(); ++r)
                form.Append(replacement.ItemAt(r));
        }
    }
}

std::unique_ptr<cb::NatSet> gUsedInferredConstants;

namespace {

/// The numbers entered into gUsedInferredConstants, in the order they were entered, so that
/// each one's dependencies are walked once even when a smaller number joins the set later.
std::vector<int32_t> gUsedQueue;

void EnterUsedConst(int32_t nr) {
    gUsedInferredConstants->InsertElem(nr);
    gUsedQueue.push_back(nr);
}

void WalkTypeOfInferredConst(int32_t nr) {
    cr::ConstDefObj& c = InferredConstAt(nr);
    if (c.Typ)
        cr::WithinTyp(*c.Typ, NoteInferredConst);
}

}  // namespace

void NoteInferredConst(cr::OwnedTrm& slot) {
    if (!slot || slot->kind != 'D')
        return;
    const int32_t nr = cr::VarNrOf(*slot);
    if (gUsedInferredConstants->HasElem(nr))
        return;
    WalkTypeOfInferredConst(nr);
    if (!gUsedInferredConstants->HasElem(nr))
        EnterUsedConst(nr);
}

void CollectInferredConstants() {
    constexpr int32_t kMaxUsedConstants = 4000;
    gUsedInferredConstants = std::make_unique<cb::NatSet>(0, 16);
    gUsedQueue.clear();
    for (const cr::OwnedFrm& literal : gLiteralList)
        cr::WithinFrm(*literal, NoteInferredConst);
    for (size_t i = 0; i < gUsedQueue.size(); ++i) {
        const int32_t c = gUsedQueue[i];
        cr::ConstDefObj& def = InferredConstAt(c);
        for (int32_t e = 0; e < def.EqualConsts.count; ++e) {
            const int32_t k = def.EqualConsts.items[e].x;
            if (gUsedInferredConstants->HasElem(k))
                continue;
            WalkTypeOfInferredConst(k);
            if (!gUsedInferredConstants->HasElem(k))
                EnterUsedConst(k);
        }
        if (def.Term)
            cr::WithinTrm(def.Term, NoteInferredConst);
    }
    gUsedQueue.clear();
    if (gUsedInferredConstants->count >= kMaxUsedConstants)
        gUsedInferredConstants.reset();
}

void CheckInference(const cr::FrmObj* const* premises, int32_t count, int32_t constBase) {
    // 1-2: the state of a fresh inference.
    std::vector<const cr::FrmObj*> own(premises + 1, premises + 1 + count);
    const int32_t inferredMark = InferredConstCount();
    cr::gCalcLociTypes = true;
    cr::BoundLevel = 0;
    gConstOverflow = false;
    gInstOverflow = false;
    gConstNbr = constBase;
    gConstBase = constBase;

    // 3: the conjunction of the split premises.
    cr::OwnedFrm conjunction = cr::NewVerumFrm();
    for (const cr::FrmObj* p : own)
        conjunction = cr::ConjoinFrm(std::move(conjunction), SplitConjuncts(*p));

    // 4: asserted universals stay, the other quantifiers become constants.
    InstallConstHandlers();
    NormalizeNegation(conjunction);
    cr::BoundLevel = 0;

    bool nothingToRefute = false;
    // A refused constant leaves bound variables turned into constants beyond the table: the
    // inference stops here, before anything reads their entries.
    if (!gConstOverflow) {
        // 5: ground terms become inferred constants.
        cr::InferConstInFormula(*conjunction);
        gConstBase = gConstNbr;

        // 6-7: the disjunctive normal form over the literal list of this inference.
        gLiteralList.clear();
        gCurLiteralList = &gLiteralList;
        InstCollection form = DisjunctiveForm(*conjunction);
        conjunction.reset();
        cr::BoundLevel = 0;

        // 8-10.
        if (form.IsTop()) {
            nothingToRefute = true;
        } else {
            ExpandQualifyingLiterals(form);
            if (!gInstOverflow) {
                for (int32_t i = 0; i < form.Count(); ++i)
                    EqualizeDisjunct(form.At(i));
            }
        }
        // 11.
        form = InstCollection();
        gLiteralList.clear();
    }
    conjunction.reset();
    gFixedVars->DisposeRange(constBase + 1, gConstNbr);
    gInferredConsts->FreeFrom(inferredMark);
    cr::BoundLevel = 0;

    // 12.
    if (nothingToRefute)
        ReportCheckerError(kNothingToRefuteError);
    if (gInstOverflow)
        ReportCheckerError(kInstOverflowError);
    if (gConstOverflow)
        ReportCheckerError(kConstOverflowError);
}

}  // namespace checker::checker
