// Registration blocks: existential and conditional clusters with their correctness conditions.
// The loci limit of the block is 20; a cluster's attributes are identified on its type.
#include "checker/analyzer/registrations.h"

#include <memory>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definientia.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/definition_patterns.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/connectives.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

namespace {

constexpr int kAttrNotFound = 115;
constexpr int kInconsistent = 95;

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

}  // namespace

void AnalyzeRegistrationBlock() {
    base::Position pos;
    InFile.ReadPos(pos);
    BlockStateGuard saved;
    gLoci.limit = kRegistrationLoci;
    StartBlock();
    gOut.WriteElemStart(base::elRegistrationBlock);
    gOut.WritePosition(pos);
    gOut.WriteAttrsEnd();
    while (InFile.Kind != '>') {
        ClearDefinitionItem();
        switch (Cur()) {
            case kExistential:
                AnalyzeCluster(false);
                break;
            case kConditional:
                AnalyzeCluster(true);
                break;
            case kLet:
                AnalyzeLociLet();
                break;
            default:
                AnalyzeRegularStatement();
                break;
        }
    }
    base::Position end;
    InFile.ReadPos(end);
    gOut.WriteEndPosition(end);
    gOut.WriteElemEnd(base::elRegistrationBlock);
    EndBlock();
    gLoci.limit = kDefinitionLoci;
    InFile.ReadSymbol();
}

}  // namespace checker::analyzer
