// The replay of the analysed article: a recursive-descent reader over the tags of NAME.xml that
// turns the article into calls on the block and item stack and announces what it has just read
// through the hooks. It trusts its input: what does not fit ends the run with an internal error.
#pragma once

#include <memory>
#include <string>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prop_list.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/identify.h"
#include "checker/repr/inference_obj.h"
#include "checker/repr/vrf_reader.h"
#include "checker/repr/vrf_writer.h"

namespace checker::checker {

/// The reader of the analysed article for the replay. Every formula there is closed, so a
/// bound variable without a binder read around it is a malformed term (internal error 2038):
/// the inference check has no class for it.
class ArticleReader : public repr::InVRFFileObj {
public:
    explicit ArticleReader(const std::string& fileName) : repr::InVRFFileObj(fileName) {}

    repr::OwnedTrm ReadVarTerm() override;
};

/// The reader of the replay with the last object of each sort it read. Every field but the
/// constructor owns its object until a hook takes it over (and leaves the field null); reading
/// a new object of a sort disposes of what the field still holds.
class MPrepParser : public base::MObject {
public:
    ArticleReader Reader;
    std::unique_ptr<repr::InferenceObj> LastInference;
    std::unique_ptr<base::MCollection> LastIterSteps;  ///< IterStepObj
    std::unique_ptr<repr::DefiniensObj> LastDefiniens;
    std::unique_ptr<repr::ClusterObj> LastCluster;
    std::unique_ptr<repr::ExpConstrDefObj> LastIdentify;
    std::unique_ptr<PrepProposObj> LastProposition;
    repr::OwnedFrm LastFormula;
    repr::OwnedTrm LastTerm;
    repr::OwnedTyp LastTyp;
    std::unique_ptr<base::MList> LastTypList;
    repr::ConstrObj* LastConstructor = nullptr;  ///< belongs to ConstrTable
    std::unique_ptr<base::NatFunc> LastThesisExpansions;

    /// Opens the reader on the file.
    explicit MPrepParser(const std::string& fileName);
    ~MPrepParser() override;

    /// Replays the whole article.
    void Parse();
    /// One Proposition element of the kind.
    void ReadProposition(PropositionKind kind);

private:
    void Advance() { Reader.NextElementState(); }

    void Close() { Reader.CloseElementState(); }

    bool AtStartOf(base::TXMLElemKind elem) const {
        return Reader.AtStart() && Reader.ElemKind() == elem;
    }

    void Assert(base::TXMLElemKind elem) const;

    void TakeFormula();
    void TakeTerm();
    void TakeTyp();
    void TakeTypList();
    void TakeInference();
    void TakeIterSteps();
    void TakeDefiniens();
    void TakeThesisExpansions();
    void TakeCluster();

    void ReadRegularProposition(PropositionKind kind);
    void ReadObligation(PropositionKind kind);
    void ReadPropositionList(PropositionKind kind);
    void ReadTypes();
    void ReadItemLabel();
    void ReadBlockStart();
    void ReadBlockEnd();
    /// Creates the block of the kind, reads its start (position, label) and steps inside.
    void OpenBlock(BlockKind kind);
    /// Finishes the current block and steps past its element.
    void CloseBlock();
    /// The ArgTypes element of a private or scheme functor or predicate, into LastTypList.
    void TakeArgTypes();
    /// The justification of the current item, then finishes the item and steps past it.
    void FinishJustifiedItem();

    void ReadStatement();
    void ReadPrivateStatement();
    void ReadIterEquality();
    void ReadJustification();
    /// The skeleton step of the current element (Let, Assume, Given, Take, TakeAsVar,
    /// Conclusion, Thesis).
    void ReadSkeletonStep();
    void ReadThesisStep();
    void ReadReasoning(bool diffuse);
    void ReadProof();
    void ReadNow();
    void ReadBlockThesis();
    void ReadPerCasesReasoning(bool diffuse);
    void ReadCaseBlock(bool diffuse);

    void ReadDefinitionBlock();
    void ReadRegistrationBlock();
    void ReadNotationBlock();
    void ReadSchemeBlock();
    /// An empty Canceled element: an item of the kind (itCanceled at the article's level,
    /// itCanceledDef inside a definition or registration block), finished at once.
    void ReadCanceled(ItemKind kind);
    void ReadDefinition();
    void ReadConstructorElem();
    void ReadCorrConds();
    void ReadCorrectness();
    /// The correctness conditions of a definition or registration and its optional Correctness.
    void ReadCorrectnessConditions();
    void ReadProperty();
    void ReadRegistration();
    void ReadIdentifyRegistration();
    void ReadPatternAndDrop();
};

/// The parser of the running replay, null outside it.
extern MPrepParser* gPrepParser;

/// The scheme-explanation writer (".fex", root FromExplanations).
extern repr::OutVRFFileObj gFexWriter;

/// Opens ".fex", replays NAME.xml, then closes ".bex" and ".fex" with their roots.
void RunPreparation();

}  // namespace checker::checker
