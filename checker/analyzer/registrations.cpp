// Registration blocks: existential, conditional and functor clusters and identifications,
// with their correctness conditions. The loci limit of the block is 20; a cluster's attributes
// are identified on its type.
#include "checker/analyzer/registrations.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definientia.h"
#include "checker/analyzer/definition_patterns.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/connectives.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"
#include "checker/repr/walks.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

namespace {

constexpr int kInconsistent = 95;
constexpr int kLociOnOneSide = 98;
constexpr int kLocusOnNeitherSide = 99;
constexpr int kInaccessible = 100;
constexpr int kIdentifyNotFound = 113;
constexpr int kAttrNotFound = 115;
constexpr int kLociTypesDiffer = 139;
constexpr int kLociDoNotFit = 189;

constexpr uint8_t kExistential = 171;
constexpr uint8_t kConditional = 173;
constexpr uint8_t kLet = 200;

uint8_t Cur() {
    return static_cast<uint8_t>(InFile.Kind);
}

/// The adjectives of an adjective list identified on the type, into `attrs`; an adjective not
/// found is error 115 and ends the list. Returns false after an error.
bool IdentifyAdjectives(const std::vector<parser::AttrNode>& nodes,
                        const TypObj& type,
                        MAttrCollection& attrs) {
    for (const parser::AttrNode& a : nodes) {
        const PatternObj* p = FindAttributePattern(a.Nr, type);
        if (p == nullptr || p->constrNr == 0) {
            base::ReportError(a.Pos, kAttrNotFound);
            return false;
        }
        attrs.InsertAttr(p->constrNr, p->antonymic != a.Negated ? 0 : 1, nullptr);
    }
    return true;
}

/// The conjunction of the adjectives applied to the term.
OwnedFrm AdjectivesOf(const MAttrCollection& attrs, const TrmObj& subject) {
    OwnedFrm r = NewVerumFrm();
    for (int32_t i = 0; i < attrs.count; ++i) {
        const auto& a = *static_cast<const AttrObj*>(attrs.At(i));
        OwnedTrmList args = CopyTrmList(a.args.get());
        args = AppendTrm(std::move(args), CopyTrm(subject));
        OwnedFrm f = NewPredFrm('V', a.nr, std::move(args));
        if (a.value == 0)
            f = NewNegFrm(std::move(f));
        r = ConjoinFrm(std::move(r), std::move(f));
    }
    return r;
}

base::MCollection LociTypesCopy() {
    base::MCollection c(0, 4);
    for (const OwnedTyp& t : gLoci.argTypes)
        c.Insert(CopyTyp(*t));
    return c;
}

// ---------------------------------------------------------------------------------------------
// Accessibility of the loci

std::vector<bool>* gSeen = nullptr;

void SeeLocusSlot(OwnedTrm& slot) {
    if (slot->kind != 'A')
        return;
    const auto nr = static_cast<size_t>(static_cast<VarTrmObj&>(*slot).nr);
    if (nr >= 1 && nr < gSeen->size())
        (*gSeen)[nr] = true;
}

/// Every locus of the block must occur in the object (its loci marked in `seen`) or in the type
/// of a locus that does; error 100 at `pos` otherwise.
bool LociAccessible(std::vector<bool>& seen, base::Position pos) {
    const auto n = static_cast<int32_t>(gLoci.argTypes.size());
    for (int32_t i = n; i >= 1; --i) {
        if (!seen[static_cast<size_t>(i)])
            continue;
        OwnedTyp t = CopyTyp(*gLoci.argTypes[static_cast<size_t>(i - 1)]);
        gSeen = &seen;
        WithinTyp(*t, SeeLocusSlot);
        gSeen = nullptr;
    }
    for (int32_t i = 1; i <= n; ++i)
        if (!seen[static_cast<size_t>(i)]) {
            base::ReportError(pos, kInaccessible);
            return false;
        }
    return true;
}

std::vector<bool> LociOfTyp(const TypObj& t) {
    std::vector<bool> seen(gLoci.argTypes.size() + 1, false);
    OwnedTyp copy = CopyTyp(t);
    BlockConstCount = gCounters.blockLevel;
    WithinTyp(*copy, ConstToLocus);
    gSeen = &seen;
    WithinTyp(*copy, SeeLocusSlot);
    gSeen = nullptr;
    return seen;
}

std::vector<bool> LociOfTrm(const TrmObj& t) {
    std::vector<bool> seen(gLoci.argTypes.size() + 1, false);
    OwnedTrm copy = CopyTrm(t);
    BlockConstCount = gCounters.blockLevel;
    WithinTrm(copy, ConstToLocus);
    gSeen = &seen;
    WithinTrm(copy, SeeLocusSlot);
    gSeen = nullptr;
    return seen;
}

/// Existential (171) and conditional (173) clusters.
void AnalyzeCluster(bool conditional) {
    base::Position pos;
    InFile.ReadPos(pos);
    std::vector<parser::AttrNode> antecedentNodes;
    if (conditional)
        parser::ReadAttributes(antecedentNodes);
    std::vector<parser::AttrNode> nodes;
    parser::ReadAttributes(nodes);
    OwnedTyp type = ReadAnalyzedType();
    InFile.ReadSymbol();
    base::CurPos = pos;
    gOut.WriteElemOpen(base::elRegistration);
    const base::ClusterKind kind = conditional ? base::clConditional : base::clRegistered;
    bool ok = type->kind != '?';
    OwnedAttrColl antecedent = NewEmptyAttrColl();
    OwnedAttrColl attrs = NewEmptyAttrColl();
    if (ok && conditional)
        ok = IdentifyAdjectives(antecedentNodes, *type, *antecedent);
    if (ok)
        ok = IdentifyAdjectives(nodes, *type, *attrs);
    if (ok && !conditional && type->upper) {
        OwnedAttrColl all = CopyAttrColl(*attrs);
        all->EnlargeBy(*type->upper);
        if (!all->consistent) {
            base::ReportError(pos, kInconsistent);
            ok = false;
        }
    }
    if (ok && !attrs->consistent) {
        base::ReportError(pos, kInconsistent);
        ok = false;
    }
    if (ok) {
        std::vector<bool> seen = LociOfTyp(*type);
        ok = LociAccessible(seen, pos);
    }
    if (!ok) {
        gOut.WriteErrorCluster(kind);
        gCorrectness[conditional ? base::syCoherence : base::syExistence] = NewInCorFrm();
    } else if (conditional) {
        std::unique_ptr<CClusterObj> c =
            CClusterObj::InitChecked(*antecedent, *attrs, LociTypesCopy(), *type);
        gOut.WriteCCluster(*c);
        const OwnedTrm x = NewVarTrm('B', 1);
        gCorrectness[base::syCoherence] = NewUnivFrm(
            CopyTyp(*type), NewImplFrm(AdjectivesOf(*antecedent, *x), AdjectivesOf(*attrs, *x)));
        CondClusters->InsertExt(std::move(c));
    } else {
        std::unique_ptr<RClusterObj> c = RClusterObj::InitChecked(*attrs, LociTypesCopy(), *type);
        gOut.WriteRCluster(*c);
        const OwnedTrm x = NewVarTrm('B', 1);
        // There is an object of the type with the adjectives: not every object of the type
        // lacks them.
        gCorrectness[base::syExistence] =
            NewNegFrm(NewUnivFrm(CopyTyp(*type), NewNegFrm(AdjectivesOf(*attrs, *x))));
        RegClusters->InsertExt(std::move(c));
    }
    AnalyzeCorrectnessConditions();
    gOut.WriteElemEnd(base::elRegistration);
}

// ---------------------------------------------------------------------------------------------
// Functor clusters

/// Every pending functor cluster is tried on the terms of the other functor clusters, so that
/// their consequents include what it adds: a term of a later cluster carries the adjectives of
/// an earlier one that fits it, and the other way round.
void FitPendingFunctorClusters() {
    const int32_t all = FuncClusters->count + FuncClusters->extCount;
    TypObj* saved[kMaxLociCount + 1];
    std::copy(std::begin(LociTypes), std::end(LociTypes), saved);
    for (int32_t p = FuncClusters->count; p < all; ++p) {
        const auto& pending = *static_cast<const FClusterObj*>(FuncClusters->items[p]);
        for (int32_t r = 0; r < all; ++r) {
            auto& other = *static_cast<FClusterObj*>(FuncClusters->items[r]);
            if (r == p || other.term->kind == kTrmInCor)
                continue;
            // The other cluster's term is over its own loci.
            for (int32_t i = 1; i <= kMaxLociCount; ++i)
                LociTypes[i] = i <= other.lociTypes.count ? other.LociTypAt(i - 1) : nullptr;
            OwnedTyp type = other.type ? CopyTyp(*other.type) : RawTrmTyp(*other.term);
            CheckFuncClusterFit(pending, *other.term, *type, *other.consequent);
        }
    }
    std::copy(std::begin(saved), std::end(saved), std::begin(LociTypes));
}

/// Functor cluster (102): the term, the adjectives, and after "." a type.
void AnalyzeFunctorCluster() {
    base::Position pos;
    InFile.ReadPos(pos);
    OwnedTrm term = ReadAnalyzedTerm();
    std::vector<parser::AttrNode> nodes;
    parser::ReadAttributes(nodes);
    InFile.ReadSymbol();
    OwnedTyp type;
    if (InFile.Kind == '.') {
        type = ReadAnalyzedType();
        InFile.ReadSymbol();
    }
    base::CurPos = pos;
    gOut.WriteElemOpen(base::elRegistration);
    bool ok = term->kind != kTrmInCor && (!type || type->kind != '?');
    OwnedTyp subject;
    if (ok)
        subject = type ? CopyTyp(*type) : CachedTrmTyp(*term);
    OwnedAttrColl attrs = NewEmptyAttrColl();
    if (ok)
        ok = subject->kind != '?' && IdentifyAdjectives(nodes, *subject, *attrs);
    if (ok && !attrs->consistent) {
        base::ReportError(pos, kInconsistent);
        ok = false;
    }
    if (ok) {
        std::vector<bool> seen = LociOfTrm(*term);
        ok = LociAccessible(seen, pos);
    }
    if (!ok) {
        gOut.WriteErrorCluster(base::clFunctor);
        gCorrectness[base::syCoherence] = NewInCorFrm();
    } else {
        std::unique_ptr<FClusterObj> c =
            FClusterObj::InitChecked(*attrs, LociTypesCopy(), *term, type.get());
        gOut.WriteFCluster(*c);
        if (type) {
            OwnedTyp with = CopyTyp(*type);
            OwnedAttrColl all = CopyAttrColl(*attrs);
            if (with->lower)
                all->EnlargeBy(*with->lower);
            with->lower = std::move(all);
            gCorrectness[base::syCoherence] = NewQualFrm(CopyTrm(*term), std::move(with));
        } else {
            gCorrectness[base::syCoherence] = AdjectivesOf(*attrs, *term);
        }
        if (c->term->kind != kTrmInCor) {
            FuncClusters->InsertExt(std::move(c));
            FitPendingFunctorClusters();
        }
    }
    AnalyzeCorrectnessConditions();
    gOut.WriteElemEnd(base::elRegistration);
}

// ---------------------------------------------------------------------------------------------
// Identifications

/// One side of an identification: the pattern record matched against its list.
struct Side {
    bool found = false;
    char letter = ' ';
    int32_t nr = 0;
    std::unique_ptr<base::MObject> object;  ///< the term or formula over the block's constants
    std::vector<int32_t> fixed;             ///< the constants it names
};

Side ReadSide(base::NotationKind kind) {
    Side side;
    const PatternRecord rec = ReadPatternRecord();
    InFile.ReadSymbol();
    side.fixed = rec.fixed;
    OwnedTrmList args;
    for (int32_t f : rec.fixed) {
        if (f <= 0) {
            base::ReportError(rec.pos, kIdentifyNotFound);
            return side;
        }
        args = AppendTrm(std::move(args), NewVarTrm('C', f));
    }
    int32_t index = 0;
    OwnedTrmList loci;
    const PatternObj* p = FindPattern(kind, rec.format, args.get(), &index, &loci);
    if (p == nullptr || p->constrNr == 0 || rec.format == 0) {
        base::ReportError(rec.pos, kIdentifyNotFound);
        return side;
    }
    side.found = true;
    side.letter = p->constrKind;
    side.nr = p->constrNr;
    const ConstrObj* c = Constr(base::LetterToConstrKind(p->constrKind), p->constrNr);
    OwnedTrmList own = CopyTrmList(SkipCells(loci.get(), c->superfluous));
    if (kind == base::noFunctor) {
        side.object.reset(NewFuncTrm(p->constrNr, std::move(own)).release());
    } else {
        OwnedFrm f = NewPredFrm(p->constrKind, p->constrNr, std::move(own));
        if (p->antonymic)
            f = NewNegFrm(std::move(f));
        side.object = std::move(f);
    }
    return side;
}

bool Names(const Side& s, int32_t fixed) {
    return std::find(s.fixed.begin(), s.fixed.end(), fixed) != s.fixed.end();
}

/// The classes of loci that an identification's equations join, each with its representative:
/// the first locus of the class (in the block's order) that the left side names, else the
/// first of the class.
class LocusClasses {
public:
    LocusClasses(const std::vector<std::pair<int32_t, int32_t>>& pairs, const Side& left) {
        for (int32_t fixed : gLoci.argFixed)
            m_parent[fixed] = fixed;
        for (const auto& [a, b] : pairs)
            if (m_parent.count(a) != 0 && m_parent.count(b) != 0)
                m_parent[Root(a)] = Root(b);
        // The representative of each class: its first locus that the left side names.
        for (int32_t fixed : gLoci.argFixed) {
            const int32_t root = Root(fixed);
            auto it = m_rep.find(root);
            if (it == m_rep.end())
                m_rep[root] = fixed;
            else if (!Names(left, it->second) && Names(left, fixed))
                it->second = fixed;
        }
    }

    int32_t Representative(int32_t fixed) {
        return m_parent.count(fixed) == 0 ? fixed : m_rep[Root(fixed)];
    }

    /// Per old locus number (from 1; entry 0 unused): its number among the representatives, a
    /// replaced locus taking its representative's.
    std::vector<int32_t> RenumberedLoci() {
        std::vector<int32_t> oldToNew(gLoci.argFixed.size() + 1, 0);
        int32_t next = 0;
        std::map<int32_t, int32_t> newOfRep;
        for (int32_t fixed : gLoci.argFixed)
            if (Representative(fixed) == fixed)
                newOfRep[fixed] = ++next;
        for (int32_t fixed : gLoci.argFixed) {
            const FixedVariable& v = gFixedVars[static_cast<size_t>(fixed - 1)];
            const auto old = static_cast<size_t>(v.rec.LocusNr);
            if (old >= 1 && old < oldToNew.size())
                oldToNew[old] = newOfRep[Representative(fixed)];
        }
        return oldToNew;
    }

private:
    int32_t Root(int32_t x) {
        while (m_parent[x] != x)
            x = m_parent[x] = m_parent[m_parent[x]];
        return x;
    }

    std::map<int32_t, int32_t> m_parent;
    std::map<int32_t, int32_t> m_rep;  ///< per class root
};

/// The locus renumbering while an identification is written (null otherwise).
const std::vector<int32_t>* gRenumberedLoci = nullptr;

void RenumberLocusSlot(OwnedTrm& slot) {
    if (slot->kind != 'A')
        return;
    const auto nr = static_cast<size_t>(static_cast<VarTrmObj&>(*slot).nr);
    if (nr >= 1 && nr < gRenumberedLoci->size() && (*gRenumberedLoci)[nr] != 0)
        slot = NewVarTrm('A', (*gRenumberedLoci)[nr]);
}

/// The constant being replaced and its replacement, while SubstituteBoth walks.
int32_t gReplacedConst = 0;
int32_t gReplacementConst = 0;

void ReplaceConstSlot(OwnedTrm& slot) {
    if (slot->kind == 'C' && static_cast<VarTrmObj&>(*slot).nr == gReplacedConst)
        slot = NewVarTrm('C', gReplacementConst);
}

/// Replaces the constant `from` by `to` in both sides, and in what each side names.
void SubstituteBoth(Side& left, Side& right, int32_t from, int32_t to, base::NotationKind kind) {
    gReplacedConst = from;
    gReplacementConst = to;
    for (Side* s : {&left, &right}) {
        if (!s->object)
            continue;
        if (kind == base::noFunctor) {
            OwnedTrm t(static_cast<TrmObj*>(s->object.release()));
            WithinTrm(t, ReplaceConstSlot);
            s->object.reset(t.release());
        } else {
            WithinFrm(static_cast<FrmObj&>(*s->object), ReplaceConstSlot);
        }
        std::replace(s->fixed.begin(), s->fixed.end(), from, to);
    }
}

/// Identification of functors ('k'), predicates ('r') or attributes ('v').
void AnalyzeIdentification(base::NotationKind kind) {
    base::Position pos;
    InFile.ReadPos(pos);
    InFile.ReadSymbol();
    Side left = ReadSide(kind);
    Side right = ReadSide(kind);
    bool ok = left.found && right.found;
    if (ok)
        for (int32_t fixed : gLoci.argFixed)
            if (!Names(left, fixed) && !Names(right, fixed)) {
                base::ReportError(pos, kInaccessible);
                ok = false;
            }
    // The equated loci: pairs of a locus of one side and a locus of the other.
    OwnedFrm equated = NewVerumFrm();
    std::vector<std::pair<int32_t, int32_t>> pairs;
    while (InFile.Kind == 'A') {
        const int32_t a = InFile.Nr;
        base::Position aPos;
        InFile.ReadPos(aPos);
        InFile.ReadSymbol();
        if (InFile.Kind != 'A')
            break;
        const int32_t b = InFile.Nr;
        base::Position bPos;
        InFile.ReadPos(bPos);
        InFile.ReadSymbol();
        if (!ok)
            continue;
        const bool aLeft = Names(left, a);
        const bool aRight = Names(right, a);
        const bool bLeft = Names(left, b);
        const bool bRight = Names(right, b);
        if ((!aLeft && !aRight) || (!bLeft && !bRight)) {
            base::ReportError(bPos, kLocusOnNeitherSide);
            ok = false;
        } else if (!((aLeft && bRight) || (aRight && bLeft))) {
            base::ReportError(bPos, kLociOnOneSide);
            ok = false;
        } else if (!EqTyp(*gFixedVars[static_cast<size_t>(a - 1)].rec.Typ,
                          *gFixedVars[static_cast<size_t>(b - 1)].rec.Typ)) {
            base::ReportError(bPos, kLociTypesDiffer);
            ok = false;
        } else {
            equated =
                ConjoinFrm(std::move(equated), NewEqFrm(NewVarTrm('C', a), NewVarTrm('C', b)));
            pairs.emplace_back(a, b);
        }
    }
    InFile.ReadSymbol();
    // Equated loci stand for one argument: each is replaced by one locus of its class that the
    // left side names, so that the identification, applied by matching its left side, holds
    // only where the equations do (a left side naming two equated loci then matches only equal
    // arguments).
    LocusClasses classes(pairs, left);
    // The identification is used by matching its left side against a term and instantiating
    // the right side from the loci that match fills in; its loci are the representatives, in
    // the block's order. So the loci must fit the left side: every locus of the block must be
    // an argument of the left side, or equated with one. Any other locus named only by the
    // right side would be left without a value when the identification is applied.
    if (ok)
        for (int32_t fixed : gLoci.argFixed)
            if (!Names(left, classes.Representative(fixed))) {
                base::ReportError(pos, kLociDoNotFit);
                ok = false;
                break;
            }
    gOut.WriteElemOpen(base::elIdentifyRegistration);
    if (!ok) {
        gOut.WriteElemOpen(base::elIdentifyWithExp);
        gOut.WriteEmptyElem(base::elErrorIdentify);
        gOut.WriteElemEnd(base::elIdentifyWithExp);
        gCorrectness[base::syCompatibility] = NewInCorFrm();
    } else {
        OwnedFrm same;
        if (kind == base::noFunctor)
            same = NewEqFrm(CopyTrm(static_cast<const TrmObj&>(*left.object)),
                            CopyTrm(static_cast<const TrmObj&>(*right.object)));
        else
            same = NewEquivFrm(CopyFrm(static_cast<const FrmObj&>(*left.object)),
                               CopyFrm(static_cast<const FrmObj&>(*right.object)));
        gCorrectness[base::syCompatibility] = equated->kind == kFrmVerum
                                                  ? std::move(same)
                                                  : NewImplFrm(std::move(equated), std::move(same));
        // The sides over the block's loci, without the replaced ones.
        for (int32_t fixed : gLoci.argFixed)
            if (classes.Representative(fixed) != fixed)
                SubstituteBoth(left, right, fixed, classes.Representative(fixed), kind);
        BlockConstCount = gCounters.blockLevel;
        const std::vector<int32_t> renumbered = classes.RenumberedLoci();
        gRenumberedLoci = &renumbered;
        auto toLoci = [&](Side& s) -> std::unique_ptr<base::MObject> {
            if (kind == base::noFunctor) {
                OwnedTrm t = CopyTrm(static_cast<const TrmObj&>(*s.object));
                WithinTrm(t, ConstToLocus);
                WithinTrm(t, RenumberLocusSlot);
                return std::unique_ptr<base::MObject>(t.release());
            }
            OwnedFrm f = CopyFrm(static_cast<const FrmObj&>(*s.object));
            WithinFrm(*f, ConstToLocus);
            WithinFrm(*f, RenumberLocusSlot);
            return f;
        };
        base::MCollection lociTypes(0, 4);
        for (size_t i = 0; i < gLoci.argFixed.size(); ++i)
            if (classes.Representative(gLoci.argFixed[i]) == gLoci.argFixed[i]) {
                OwnedTyp t = CopyTyp(*gLoci.argTypes[i]);
                WithinTyp(*t, RenumberLocusSlot);
                lociTypes.Insert(std::move(t));
            }
        auto id = std::make_unique<ExpConstrDefObj>(
            left.letter, left.nr, std::move(lociTypes), toLoci(left), toLoci(right));
        gRenumberedLoci = nullptr;
        gOut.WriteIdentifyWithExp(*id);
        gIdentifications.push_back(std::move(id));
    }
    AnalyzeCorrectnessConditions();
    gOut.WriteElemEnd(base::elIdentifyRegistration);
}

}  // namespace

void AnalyzeRegistrationBlock() {
    BlockStateGuard saved;
    gLoci.limit = kRegistrationLoci;
    OpenBlock(base::elRegistrationBlock);
    while (InFile.Kind != '>') {
        ClearDefinitionItem();
        switch (Cur()) {
            case kExistential:
                AnalyzeCluster(false);
                break;
            case kConditional:
                AnalyzeCluster(true);
                break;
            case 'f':
                AnalyzeFunctorCluster();
                break;
            case 'k':
                AnalyzeIdentification(base::noFunctor);
                break;
            case 'r':
                AnalyzeIdentification(base::noPredicate);
                break;
            case 'v':
                AnalyzeIdentification(base::noAttribute);
                break;
            case kLet:
                AnalyzeLociLet();
                break;
            default:
                AnalyzeRegularStatement();
                break;
        }
    }
    CloseBlockElement(base::elRegistrationBlock);
    EndBlock();
    gLoci.limit = kDefinitionLoci;
    InFile.ReadSymbol();
}

}  // namespace checker::analyzer
