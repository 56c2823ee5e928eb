// The XML writer of the representation: terms, types, adjectives and formulas (this file's
// first half) and constructors, clusters, patterns, definientia, identifications, propositions
// and justifications (the second half), one element per object. Every constructor number that
// goes into an attribute passes through the virtual ConstrNr, which the library writers
// override to renumber.
#pragma once

#include <cstdint>
#include <string>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/requirements.h"
#include "checker/base/xml_streams.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/inference_obj.h"
#include "checker/repr/pattern_obj.h"
#include "checker/repr/proposition_obj.h"
#include "checker/repr/reference_obj.h"

namespace checker::repr {

class ConstrDefObj;
class DefiniensObj;
class ExpConstrDefObj;
class IdentifyObj;

/// Writer of the analysed article and of every other file that holds representation objects.
class OutVRFFileObj : public base::ReqEvalWriter {
public:
    /// While set (as created), an inferred constant is written as the term it stands for.
    bool expandInferredConsts = true;

    /// A closed writer; Init or InitWithStylesheet opens it.
    OutVRFFileObj() = default;

    /// Init(fileName).
    explicit OutVRFFileObj(const std::string& fileName) { Init(fileName); }

    ~OutVRFFileObj() override;

    /// The number under which constructor nr of the kind is written: nr unchanged here.
    int32_t ConstrNr(base::ConstructorsKind kind, int32_t nr) override;
    /// The attributes line and col of the position.
    void WritePosition(base::Position pos) override;

    // Terms, types, adjectives, formulas.
    virtual void WriteTermList(TrmList list);
    virtual void WriteAdjective(const AttrObj& attr);
    virtual void WriteCluster(const MAttrCollection& attrs);
    /// WriteTyp(type, 0).
    virtual void WriteType(const TypObj& type);
    /// A Typ element; `vid` is written when not 0. Another kind than 'M', 'G', '?': internal
    /// error 2039.
    virtual void WriteTyp(const TypObj& type, int32_t vid);
    /// The types of a list of TypObj, in order.
    virtual void WriteTypeList(const base::MList& types);
    /// The types of a list, the i-th with the i-th identifier as vid.
    virtual void WriteTypesWithVids(const base::MList& types, const base::IntSequence& vids);
    /// An ArgTypes element holding the types.
    virtual void WriteArgTypes(const base::MList& types);
    virtual void WriteFormulaList(const base::MList& formulas);
    virtual void WriteIs(const QualFrmObj& f);
    virtual void WriteFor(const UnivFrmObj& f);
    virtual void WriteAnd(const ConjFrmObj& f);
    virtual void WriteNot(const NegFrmObj& f);
    virtual void WritePred(const PredFrmObj& f);
    virtual void WritePrivPred(const LocPredFrmObj& f);
    virtual void WriteVerum(const FrmObj& f);
    /// By the formula's kind; a kind without an element ends the run with internal error 2042.
    virtual void WriteFormula(const FrmObj& f);
    virtual void WriteVarTerm(const VarTrmObj& t);
    virtual void WriteFunc(const FuncTrmObj& t);
    virtual void WritePrivFunc(const LocFuncTrmObj& t);
    virtual void WriteFraenkel(const FraenkelTrmObj& t);
    virtual void WriteQuaTrm(const QuaTrmObj& t);
    virtual void WriteErrorTrm(const TrmObj& t);
    /// By the term's kind; another kind ends the run with internal error 2041.
    virtual void WriteTerm(const TrmObj& t);
    virtual void WriteProposition(const PropositionObj& p);

    // Constructors, clusters, patterns, definitions, inferences.
    /// A Constructor element; `relnr` is written when not 0.
    virtual void WriteConstructor(const ConstrObj& c, int32_t relnr = 0);
    virtual void WriteProperties(const PropertiesRec& props);
    virtual void WriteRCluster(const RClusterObj& c);
    virtual void WriteCCluster(const CClusterObj& c);
    virtual void WriteFCluster(const FClusterObj& c);
    /// By the cluster's kind.
    virtual void WriteAnyCluster(const ClusterObj& c);
    /// The element of an erroneous registration of the kind: RCluster, CCluster or FCluster
    /// holding an ErrorCluster.
    virtual void WriteErrorCluster(base::ClusterKind kind);
    /// A Pattern element, nothing for format number 0; `relnr` is written when not 0.
    virtual void WritePattern(const PatternObj& p, int32_t relnr = 0);
    /// An element (Visible, Essentials) with one Int per entry.
    virtual void WriteIntSequence(base::TXMLElemKind elem, const base::IntSequence& seq);
    /// An element (EqArgs) with one Pair per pair.
    virtual void WritePairs(base::TXMLElemKind elem, const base::IntPairSeq& pairs);
    /// StructLoci: one Pair per entry, y renumbered as a structure mode.
    virtual void WriteStructLoci(const base::IntPairSeq& pairs);
    virtual void WriteEndPosition(base::Position pos);
    /// A Definiens element; `relnr` is written when not 0.
    virtual void WriteDefiniens(const DefiniensObj& d, int32_t relnr = 0);
    virtual void WriteConstrDef(const ConstrDefObj& d);
    virtual void WriteIdentify(const IdentifyObj& id);
    virtual void WriteIdentifyWithExp(const ExpConstrDefObj& id);
    /// By, From or ErrorInf with the references.
    virtual void WriteInference(const InferenceObj& inf);
    /// A Ref element; a kind other than 'l', 't', 'd' ends the run with internal error 8001.
    virtual void WriteReference(const TReference& ref);
    virtual void WriteIterStep(const IterStepObj& step);

protected:
    /// The body of a Typ element after its start tag: kind, nr, pid, vid, then the two
    /// adjective collections and the arguments. The library writers write one Cluster.
    virtual void WriteTypAdjectives(const TypObj& type);
    /// The children of a Pattern after its start tag (ArgTypes, Visible, the optional
    /// Expansion) and its end tag.
    void WritePatternBody(const PatternObj& p);
    /// A term or a formula held as an MObject by the definition objects, by its kind.
    void WriteTermOrFormula(char defKind, const base::MObject& obj, int errorCode);
};

/// The writer of the requirement-evaluation records (".bex", root ByExplanations).
class OutRQInfObj : public OutVRFFileObj {
public:
    OutRQInfObj() = default;
    ~OutRQInfObj() override;
};

/// The explanations writer of the Checker pass, which opens and closes it.
extern OutRQInfObj gBexWriter;

/// Makes gBexWriter the target of the arithmetic's evaluation records (base::gReqEvalWriter);
/// the program calls it once the modules are initialised.
void InstallBexWriter();

}  // namespace checker::repr
