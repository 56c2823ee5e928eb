// Environment loading.
#include "checker/repr/environment.h"

#include "checker/base/article_names.h"
#include "checker/base/file_checks.h"
#include "checker/base/qov_streams.h"
#include "checker/base/requirements.h"
#include "checker/base/utilities.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/term_types.h"
#include "checker/repr/vrf_reader.h"

namespace checker::repr {

namespace {

/// Reads the children of the root element `root` of the environment file, handing each
/// start event to `readOne`, which reads its element.
template <class ReadOne>
void ReadEnvFile(const std::string& fileName, base::TXMLElemKind root, ReadOne&& readOne) {
    InEnvFileObj in(fileName);
    in.ExpectStart(root);
    in.NextElementState();
    while (in.AtStart())
        readOne(in);
    in.CloseElement();
}

OwnedAttrColl SingleAdjective(int32_t nr, bool positive) {
    auto attrs = NewEmptyAttrColl();
    attrs->InsertAttr(nr, positive ? 1 : 0, nullptr);
    return attrs;
}

/// The numeral types before the constructors are known: the element mode of the omega
/// functor when the environment has both, else the root mode.
OwnedTyp FirstNumeralTyp() {
    int32_t element = base::ReqValue[base::rqElement];
    int32_t omega = base::ReqValue[base::rqOmega];
    if (element != 0 && omega != 0)
        return NewTyp('M',
                      NewEmptyAttrColl(),
                      NewEmptyAttrColl(),
                      element,
                      NewTrmList(NewFuncTrm(omega, nullptr), nullptr));
    return NewTyp(
        'M', NewEmptyAttrColl(), NewEmptyAttrColl(), base::ReqValue[base::rqAny], nullptr);
}

/// When the environment has omega: the last functor whose redefinitions go back to omega (omega
/// itself or a redefinition of it) and whose result is an element ends the scan; when it is an
/// element of a power set, numerals get the type of the subset domain's elements.
void RefineNumeralTypsByOmega() {
    int32_t omega = base::ReqValue[base::rqOmega];
    if (omega == 0)
        return;
    const base::MCollection& functors = *ConstrTable[base::coFunctor];
    for (int32_t nr = functors.count - 1; nr >= 1; --nr) {
        const auto& f = *static_cast<const ConstrTypObj*>(functors.At(nr));
        if (OriginalConstrNr(base::coFunctor, nr) != omega || !f.type || f.type->kind != 'M' ||
            f.type->nr != base::ReqValue[base::rqElement])
            continue;
        const TrmObj* first = f.type->args ? f.type->args->term.get() : nullptr;
        if (first && first->kind == 'K' &&
            static_cast<const FuncTrmObj*>(first)->nr == base::ReqValue[base::rqPowerSet]) {
            const TrmList powerArgs = static_cast<const FuncTrmObj*>(first)->args.get();
            for (OwnedTyp* numeral : {&ZeroNumeralTyp, &NumeralTyp}) {
                OwnedTrmList args = NewTrmList(CopyTrm(*powerArgs->term),
                                               NewTrmList(NewFuncTrm(nr, nullptr), nullptr));
                *numeral = NewTyp('M',
                                  NewEmptyAttrColl(),
                                  NewEmptyAttrColl(),
                                  base::ReqValue[base::rqSubDomElem],
                                  std::move(args));
            }
        }
        return;
    }
}

/// The upper adjectives of the numeral types: 0 is empty, the others are not (and positive
/// when the environment has the positive numbers), each rounded up.
void RoundUpNumeralTyps() {
    int32_t empty = base::ReqValue[base::rqEmpty];
    int32_t positive = base::ReqValue[base::rqPositive];
    TypObj& zero = *ZeroNumeralTyp;
    zero.upper = empty != 0 ? SingleAdjective(empty, true) : NewEmptyAttrColl();
    RoundUpAttrColl(*zero.upper, zero);
    TypObj& other = *NumeralTyp;
    other.upper = empty != 0 ? SingleAdjective(empty, false) : NewEmptyAttrColl();
    if (base::ReqValue[base::rqElement] > 0 && base::ReqValue[base::rqOmega] > 0 && positive > 0)
        other.upper->InsertAttr(positive, 1, nullptr);
    RoundUpAttrColl(*other.upper, other);
}

void ReadClusters(InEnvFileObj& in) {
    switch (in.ElemKind()) {
        case base::elRCluster:
            if (std::unique_ptr<ClusterObj> c = in.ReadRCluster())
                RegClusters->Insert(std::move(c));
            return;
        case base::elFCluster:
            if (std::unique_ptr<ClusterObj> c = in.ReadFCluster())
                FuncClusters->Insert(std::move(c));
            return;
        case base::elCCluster:
            if (std::unique_ptr<ClusterObj> c = in.ReadCCluster())
                CondClusters->Insert(std::move(c));
            return;
        default:
            base::XMLAssert(false);
    }
}

}  // namespace

void ReadRequirements(const std::string& fileName) {
    base::QovInStream in(fileName);
    for (int32_t& v : base::ReqValue)
        in.ReadNumber(v);
    base::BuildConstrReqTable();
}

void PrepareConstructorTables() {
    gEnvRoundUp = false;
    AttrSharing = true;
    CreateTrmTypCache(40, 40);
    InitCorrel();
}

void CompleteConstructorEnvironment() {
    ZeroNumeralTyp = FirstNumeralTyp();
    NumeralTyp = CopyTyp(*ZeroNumeralTyp);
    RefineNumeralTypsByOmega();
    RoundUpNumeralTyps();

    // Modes first, then functors, then selectors, each from number 1 up: a functor's result
    // type may use the adjectives rounded into its mode.
    ClearTrmTypCache();
    for (base::ConstructorsKind kind : {base::coMode, base::coFunctor, base::coSelector}) {
        base::MCollection& coll = *ConstrTable[kind];
        for (int32_t nr = 1; nr < coll.count; ++nr) {
            RoundUpConstrTyp(*static_cast<ConstrTypObj*>(coll.At(nr)));
            ClearTrmTypCache();
        }
    }
    // The cache is emptied, not disposed of: the definientia, the identifications and the
    // Analyzer use it afterwards; ReleaseEnvironment disposes of it.
    ClearTrmTypCache();
    gEnvRoundUp = true;
}

void LoadConstructorEnvironment() {
    const std::string ere = base::EnvName + ".ere";
    const std::string atr = base::EnvName + ".atr";
    const std::string ecl = base::EnvName + ".ecl";
    base::CheckFileCanOpen(ere);
    base::CheckFileCanOpen(atr);
    base::CheckFileCanOpen(ecl);

    PrepareConstructorTables();
    ReadRequirements(ere);
    ReadEnvFile(atr, base::elConstructors, [](InEnvFileObj& in) {
        std::unique_ptr<ConstrObj> c = in.ReadConstructor();
        base::ConstructorsKind kind = c->kind;
        ConstrTable[kind]->Insert(std::move(c));
    });
    ReadEnvFile(ecl, base::elRegistrations, ReadClusters);
    CompleteConstructorEnvironment();
}

void LoadDefinientia() {
    gDefinientia = std::make_unique<base::MList>(20);
    const std::string dfs = base::EnvName + ".dfs";
    if (!base::FileExists(dfs))
        return;
    ReadEnvFile(dfs, base::elDefinientia, [](InEnvFileObj& in) {
        gDefinientia->Insert(in.ReadDefiniens());
        ClearTrmTypCache();
    });
}

void LoadEidFile() {
    gIdentifyRegs = std::make_unique<base::MList>(0);
    const std::string eid = base::EnvName + ".eid";
    if (!base::FileExists(eid))
        return;
    ReadEnvFile(eid, base::elIdentifyRegistrations, [](InEnvFileObj& in) {
        if (std::unique_ptr<ExpConstrDefObj> id = in.ReadIdentifyWithExp())
            gIdentifyRegs->Insert(std::move(id));
        ClearTrmTypCache();
    });
}

void ReleaseEnvironment() {
    gDefinientia.reset();
    gIdentifyRegs.reset();
    DisposeTrmTypCache();
    DoneCorrel();
    // The collections that held shared adjectives are gone with the tables.
    DisposeSharedAttrs();
    AttrSharing = false;
    gEnvRoundUp = false;
}

}  // namespace checker::repr
