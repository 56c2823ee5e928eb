// Definitional theorems and the locus form of definientia.
#include "checker/analyzer/definitional_theorems.h"

#include <algorithm>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/article_names.h"
#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/scoped_value.h"
#include "checker/base/xml_names.h"
#include "checker/repr/connectives.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/proposition_obj.h"
#include "checker/repr/walks.h"

namespace checker::analyzer {

using namespace repr;

// Turns the stored definition nodes of a block into two results: definiens objects in locus form,
// added to the global definientia, and definitional theorems in bound form, written to the output.
// CollectDefinientia has to run before WriteDefinitionalTheorems, because the first copies the
// parts of a node's definiens while the second moves the definiens out of the node. Both set the
// shared loci count to the node's own for the time of the work, since the conversion of "it"
// depends on it. The recorded context supplies the assumptions for the definiens, and the
// quantifiers and premises for the theorem.
int32_t gDefTheoremCounter = 0;

namespace {

// These numbers go to InternalError and InternalAssert, so they mark broken program invariants and
// are not errors reported at a position in the article.
constexpr int kBadContextKind = 2010;
constexpr int kBadDefiniensPart = 2515;
constexpr int kBadDefiniensOtherwise = 2516;
constexpr int kMeansTheoremKind = 2597;
constexpr int kEqualsTheoremKind = 2598;

/// The defined side of one case: (f iff V) for "means", (t = V) for "equals".
using CaseSide = OwnedFrm (*)(const base::MObject& defined, std::unique_ptr<base::MObject> value);

// The defined formula is copied because every case needs its own, while the value is taken over.
// The casts are unchecked: the value must be a formula, which holds only for a definiens of kind
// "m".
OwnedFrm MeansSide(const base::MObject& defined, std::unique_ptr<base::MObject> value) {
    return NewEquivFrm(CopyFrm(static_cast<const FrmObj&>(defined)),
                       OwnedFrm(static_cast<FrmObj*>(value.release())));
}

OwnedFrm EqualsSide(const base::MObject& defined, std::unique_ptr<base::MObject> value) {
    return NewEqFrm(CopyTrm(static_cast<const TrmObj&>(defined)),
                    OwnedTrm(static_cast<TrmObj*>(value.release())));
}

/// The conjunction over the cases of (Gi implies side(Vi)) and, with an otherwise part, of
/// ((not G1 and ... not Gn) implies side(O)); takes over the definiens' parts; in bound form.
OwnedFrm TheoremCore(DefObj& d, const base::MObject& defined, CaseSide side) {
    // Both accumulators start as the true formula, so a definiens without cases needs no special
    // path. For cases (V1, G1), (V2, G2) and otherwise O the result is (G1 implies side(V1)) and
    // (G2 implies side(V2)) and ((not G1 and not G2) implies side(O)).
    OwnedFrm result = NewVerumFrm();
    OwnedFrm none = NewVerumFrm();
    for (int32_t i = 0; i < d.cases.count; ++i) {
        auto& part = *static_cast<PartDefObj*>(d.cases.At(i));
        // The guard must be copied here, before the next statement moves it into the implication.
        none = ConjoinFrm(std::move(none), NewNegFrm(CopyFrm(*part.guard)));
        result = ConjoinFrm(std::move(result),
                            NewImplFrm(std::move(part.guard), side(defined, std::move(part.part))));
    }
    if (d.otherwise != nullptr)
        result = ConjoinFrm(std::move(result),
                            NewImplFrm(std::move(none), side(defined, std::move(d.otherwise))));
    ToBoundForm(*result);
    return result;
}

/// A constant of the block that is a locus becomes that locus, "it" the last locus.
void ToLocusFormSlot(OwnedTrm& slot) {
    if (slot->kind == 'C') {
        const int32_t nr = VarNrOf(*slot);
        // Constants up to the block level belong to the surroundings and stay constants. With
        // block level 3 and 6 fixed variables, only numbers 4 to 6 are looked up; the upper bound
        // also keeps the index inside gFixedVars. A locus number of 0 marks a constant that is no
        // locus, and it stays too.
        if (nr > gCounters.blockLevel && nr <= static_cast<int32_t>(gFixedVars.size())) {
            const int32_t locus = gFixedVars[static_cast<size_t>(nr - 1)].rec.LocusNr;
            if (locus > 0)
                slot = NewVarTrm('A', locus);
        }
    } else if (slot->kind == kTrmIt) {
        // The caller must have set the loci count for the definition at hand: with two arguments
        // and "it" as a further locus the count is 3, and "it" becomes locus 3.
        slot = NewVarTrm('A', gCounters.lociCount);
    }
}

/// A copy of a definiens part (a formula for "m", a term for "e") in locus form; another kind
/// is the internal error given.
std::unique_ptr<base::MObject> LocusFormCopy(char kind, const base::MObject& part, int error) {
    // The kind alone decides the cast of the part, so it must be the kind of the definiens that
    // the part comes from.
    if (kind == 'm') {
        OwnedFrm f = CopyFrm(static_cast<const FrmObj&>(part));
        ToLocusForm(*f);
        return f;
    }
    if (kind != 'e')
        base::InternalError(error);
    OwnedTrm t = CopyTrm(static_cast<const TrmObj&>(part));
    ToLocusForm(t);
    return std::unique_ptr<base::MObject>(t.release());
}

/// The context entries that were recorded before the node was stored.
size_t NodeContextCount(const DefNode& node) {
    // The minimum keeps a backward walk from this count within the list even if the list has
    // become shorter since.
    return std::min(node.contextCount, ContextEntries().size());
}

/// The constants of the block's loci among the first `fixedCount` constants, in order.
OwnedTrmList LociConstants(int32_t fixedCount) {
    OwnedTrmList l;
    const int32_t top = std::min(fixedCount, static_cast<int32_t>(gFixedVars.size()));
    // The index counts from 0 and constant numbers from 1. With block level 2 and fixedCount 5 the
    // constants 3, 4 and 5 are examined; if 4 is no locus, the list is C3, C5.
    for (int32_t i = std::max(gCounters.blockLevel, 0); i < top; ++i)
        if (gFixedVars[static_cast<size_t>(i)].rec.LocusNr != 0)
            l = AppendTrm(std::move(l), NewVarTrm('C', i + 1));
    return l;
}

/// A copy of the type instantiated on the arguments, in bound form.
OwnedTyp BoundInstance(const TypObj* t, TrmList args) {
    if (t == nullptr)
        return NewInCorTyp();
    OwnedTyp r = InstTyp(*t, args);
    ToBoundForm(*r);
    return r;
}

/// The core of the node's theorem: the defined notion on the loci of the block against the
/// definiens (taken over), in bound form with the loci count of the node.
OwnedFrm TheoremCoreOf(DefNode& node) {
    // The node's definiens is null from here on, so the core can be built only once per node.
    std::unique_ptr<DefObj> d = std::move(node.definiens);
    if (d->kind == '?')
        return NewInCorFrm();
    OwnedTrmList loci = LociConstants(node.fixedCount);
    const int32_t nr = node.constrNr;
    switch (node.constrKind) {
        case 'R':
            return MeansTheoremFormula(std::move(d), NewPredFrm('R', nr, std::move(loci)));
        case 'V': {
            // An attribute is stated about the notion it redefines, on that notion's arguments.
            OwnedFrm f0 = NewPredFrm('V', nr, std::move(loci));
            // If the factory returned a formula of another kind, there is no attribute to adjust
            // and the formula is used as it is.
            if (f0->kind != 'V')
                return MeansTheoremFormula(std::move(d), std::move(f0));
            int32_t original = nr;
            TrmList args = nullptr;
            AdjustAttrFrm(static_cast<const PredFrmObj&>(*f0), original, args);
            // The arguments are a non-owning list, so the new formula gets a copy.
            return MeansTheoremFormula(std::move(d), NewPredFrm('V', original, CopyTrmList(args)));
        }
        case 'K': {
            const ConstrTypObj* functor = ConstrTyp(base::coFunctor, nr);
            // The result type has to be instantiated before the next line moves the loci into the
            // functor term.
            OwnedTyp result = BoundInstance(functor->type.get(), loci.get());
            OwnedTrm t = NewFuncTrm(nr, std::move(loci));
            if (d->kind == 'e') {
                // An "equals" theorem has no quantifier over "it", unlike the "means" form below,
                // so its core is built with one locus fewer: a count of 3 becomes 2. The old count
                // returns when this branch is left.
                const base::ScopedValue<int32_t> lowered(gCounters.lociCount,
                                                         gCounters.lociCount - 1);
                return EqualsTheoremFormula(std::move(d), std::move(t));
            }
            // Reads as: for every "it" of the result type, "it" equals the functor term iff the
            // value holds, case by case.
            return NewUnivFrm(
                std::move(result),
                MeansTheoremFormula(std::move(d), NewEqFrm(NewItTrm(), std::move(t))));
        }
        case 'M': {
            // A mode without a stored type still gives a theorem, with an empty upper cluster and
            // an incorrect type for "it". The loci are used three times here and therefore copied,
            // not moved.
            const TypObj* mother = ConstrTyp(base::coMode, nr)->type.get();
            OwnedAttrColl upper =
                mother != nullptr ? InstAttrColl(*mother->upper, loci.get()) : NewEmptyAttrColl();
            OwnedTyp mode =
                NewTyp('M', NewEmptyAttrColl(), std::move(upper), nr, CopyTrmList(loci.get()));
            OwnedTyp bound = BoundInstance(mother, loci.get());
            return NewUnivFrm(
                std::move(bound),
                MeansTheoremFormula(std::move(d), NewQualFrm(NewItTrm(), std::move(mode))));
        }
        default:
            return NewInCorFrm();
    }
}

}  // namespace

OwnedFrm MeansTheoremFormula(std::unique_ptr<DefObj>&& d, OwnedFrm f) {
    // Kind "?" must be sorted out before the assertion, which would otherwise fail on it.
    if (d == nullptr || d->kind == '?')
        return NewInCorFrm();
    base::InternalAssert(kMeansTheoremKind, d->kind == 'm');
    return TheoremCore(*d, *f, MeansSide);
}

OwnedFrm EqualsTheoremFormula(std::unique_ptr<DefObj>&& d, OwnedTrm t) {
    if (d == nullptr || d->kind == '?')
        return NewInCorFrm();
    base::InternalAssert(kEqualsTheoremKind, d->kind == 'e');
    return TheoremCore(*d, *t, EqualsSide);
}

void CreateDefiniens(DefNode& node) {
    // A node with neither a definiens nor the cancelled mark leaves the counter alone, and
    // WriteDefinitionalTheorem skips the same nodes, so each number matches one written theorem.
    if (node.definiens == nullptr) {
        if (node.constrKind == ':')
            ++gDefTheoremCounter;
        return;
    }
    ++gDefTheoremCounter;
    const DefObj& d = *node.definiens;
    // A definiens left erroneous keeps its number but gives no object to expand.
    if (d.kind == '?')
        return;
    const base::ScopedValue<int32_t> loci(gCounters.lociCount, node.lociCount);
    int32_t nr = node.constrNr;
    // Number 0 means that no constructor was found, so there is nothing to look up. Only the local
    // number changes: the theorem is still written with node.constrNr.
    if (nr > 0 && (node.constrKind == 'K' || node.constrKind == 'M' || node.constrKind == 'R' ||
                   node.constrKind == 'V'))
        nr = OriginalConstrNr(base::LetterToConstrKind(node.constrKind), nr);

    OwnedFrm assumptions = NewVerumFrm();
    const std::vector<ContextEntry>& context = ContextEntries();
    // Going backwards and putting each formula in front keeps the order of the block: for A1, A2
    // the second is added first, then A1 before it. Segments of kind "D" add nothing here, as
    // their constants turn into loci.
    for (size_t i = NodeContextCount(node); i-- > 0;)
        if (context[i].kind == 'A')
            assumptions = ConjoinFrm(CopyFrm(*context[i].constForm), std::move(assumptions));
    ToLocusForm(*assumptions);

    // The parts are copied because the theorem written later still needs the originals in constant
    // form.
    base::MCollection parts(d.cases.count, 4);
    for (int32_t i = 0; i < d.cases.count; ++i) {
        const auto& part = *static_cast<const PartDefObj*>(d.cases.At(i));
        OwnedFrm guard = CopyFrm(*part.guard);
        ToLocusForm(*guard);
        AppendOwned(parts,
                    std::make_unique<PartDefObj>(
                        LocusFormCopy(d.kind, *part.part, kBadDefiniensPart), std::move(guard)));
    }
    std::unique_ptr<base::MObject> otherwise;
    if (d.otherwise != nullptr)
        otherwise = LocusFormCopy(d.kind, *d.otherwise, kBadDefiniensOtherwise);

    DefiniensRec rec;
    rec.defNr = gDefTheoremCounter;
    rec.labelNr = node.labelId;
    rec.aid = base::ArticleID;
    rec.loci.AppendAll(node.lociTypes);
    rec.essentials = node.essentials;
    rec.assumptions = std::move(assumptions);
    rec.body = std::make_unique<DefObj>(d.kind, std::move(parts), std::move(otherwise));
    if (gDefinientia == nullptr)
        gDefinientia = std::make_unique<base::MList>(100);
    AppendOwned(*gDefinientia, std::make_unique<DefiniensObj>(node.constrKind, nr, std::move(rec)));
}

void CollectDefinientia(std::vector<std::unique_ptr<DefNode>>& nodes) {
    // The list must exist before its count is read below.
    if (gDefinientia == nullptr)
        gDefinientia = std::make_unique<base::MList>(100);
    const int32_t before = gDefinientia->count;
    for (const std::unique_ptr<DefNode>& node : nodes)
        CreateDefiniens(*node);
    // Only entries added by this call are written. If the list held 5 and two were added, they get
    // the numbers 6 and 7.
    for (int32_t i = before; i < gDefinientia->count; ++i) {
        const auto& d = *static_cast<const DefiniensObj*>(gDefinientia->At(i));
        if (d.body != nullptr)
            gOut.WriteDefiniens(d, i + 1);
    }
}

void WriteDefinitionalTheorem(DefNode& node) {
    const bool cancelled = node.constrKind == ':';
    if (node.definiens == nullptr && !cancelled)
        return;
    OwnedFrm f;
    if (cancelled) {
        f = NewVerumFrm();
    } else {
        const base::ScopedValue<int32_t> loci(gCounters.lociCount, node.lociCount);
        f = TheoremCoreOf(node);
        const std::vector<ContextEntry>& context = ContextEntries();
        // The formula is wrapped from the inside out, so the latest entry ends up innermost. For a
        // segment x, an assumption P and a segment y the result is: for x, P implies (for y,
        // core).
        for (size_t i = NodeContextCount(node); i-- > 0;) {
            const ContextEntry& e = context[i];
            if (e.kind == 'A')
                f = NewImplFrm(CopyFrm(*e.boundForm), std::move(f));
            else if (e.kind == 'D')
                f = QuantifyBoundSegment(e, std::move(f));
            else
                base::InternalError(kBadContextKind);
        }
    }
    // A cancelled definition still yields an element, with the true formula and no label, so that
    // it keeps its place in the numbering.
    const PropositionObj prop(
        cancelled ? 0 : node.labelNr, cancelled ? 0 : node.labelId, base::CurPos, std::move(f));
    gOut.WriteElemStart(base::elDefTheorem);
    if (!cancelled) {
        const char letter[] = {node.constrKind, '\0'};
        gOut.WriteAttr(base::atConstrkind, letter);
        gOut.WriteIntAttr(base::atConstrnr,
                          gOut.ConstrNr(base::LetterToConstrKind(node.constrKind), node.constrNr));
    }
    gOut.WriteAttrsEnd();
    gOut.WriteProposition(prop);
    gOut.WriteElemEnd(base::elDefTheorem);
}

void WriteDefinitionalTheorems(std::vector<std::unique_ptr<DefNode>>& nodes) {
    for (const std::unique_ptr<DefNode>& node : nodes)
        WriteDefinitionalTheorem(*node);
    nodes.clear();
}

void ToLocusForm(FrmObj& f) {
    WithinFrm(f, ToLocusFormSlot);
}

// A term is passed by its owning pointer because the whole term may be replaced, as when it is
// just "it"; a formula is only changed inside.
void ToLocusForm(OwnedTrm& t) {
    WithinTrm(t, ToLocusFormSlot);
}

}  // namespace checker::analyzer
