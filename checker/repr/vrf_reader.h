// The XML readers of the representation: InVRFFileObj reads the analysed article's form (a type
// carries two Cluster elements), InEnvFileObj and InQAXFileObj the library form of the
// environment and library files (one Cluster per type). An element reader is entered on the
// start event of its element and leaves the stream on the event after its end tag.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/errors.h"
#include "checker/base/formats.h"
#include "checker/base/int_containers.h"
#include "checker/base/string_list.h"
#include "checker/base/xml_streams.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/inference_obj.h"
#include "checker/repr/pattern_obj.h"

namespace checker::repr {

class ConstrDefObj;
class DefiniensObj;
class ExpConstrDefObj;
class IdentifyObj;

/// Reader of the analysed article and of the other files in its form.
class InVRFFileObj : public base::QovXInStream {
public:
    /// Opens the file and reads its first tag (the root's start event).
    explicit InVRFFileObj(const std::string& fileName);
    ~InVRFFileObj() override;

    /// The current event is the start of an element of that kind; 7503 otherwise.
    void ExpectStart(base::TXMLElemKind elem) const;

    /// Whether the current event is a start event.
    bool AtStart() const { return ElemState() == base::eStart; }

    /// Whether the current event starts a term element.
    bool AtTerm() const;
    /// Whether the current event starts a formula element.
    bool AtFormula() const;
    /// Steps past the end event of the current element: asserts an end event (7500) and
    /// reads the next tag.
    void CloseElement();

    // Terms, types, adjectives, formulas.
    virtual OwnedTrmList ReadTermList();
    virtual OwnedAttr ReadAdjective();
    virtual OwnedAttrColl ReadCluster();
    virtual OwnedTyp ReadTyp();
    virtual OwnedFrm ReadIs();
    virtual OwnedFrm ReadFor();
    virtual OwnedFrm ReadAnd();
    virtual OwnedFrm ReadNot();
    virtual OwnedFrm ReadPred();
    virtual OwnedFrm ReadPrivPred();
    virtual OwnedFrm ReadVerumOrError();
    /// By the element; another element ends the run with internal error 2037.
    virtual OwnedFrm ReadFormula();
    /// Consecutive formula elements into a collection (capacity 0, step 4).
    virtual void ReadFormulaColl(base::MCollection& into);
    /// Consecutive Typ elements into an owning collection (step 8), trimmed.
    virtual void ReadTypeCollection(base::MCollection& into);
    /// Consecutive Typ elements into a plain list, trimmed.
    virtual void ReadTypeList(base::MList& into);
    /// An ArgTypes element into a collection of types; each type is offered to
    /// RecordLocusType with its locus number as soon as it is read.
    virtual void ReadArgTypes(base::MCollection& into);
    /// An ArgTypes element into a plain list of types.
    virtual void ReadArgTypesList(base::MList& into);
    virtual OwnedTrm ReadVarTerm();
    virtual OwnedTrm ReadFunc();
    virtual OwnedTrm ReadPrivFunc();
    virtual OwnedTrm ReadFraenkel();
    virtual OwnedTrm ReadItOrError();
    /// By the element; a QuaTrm gives its inner term (the qua only fixed the type the Analyzer
    /// chose); another element ends the run with internal error 2038.
    virtual OwnedTrm ReadTerm();

    // Constructors, clusters, patterns, definitions, inferences.
    virtual std::unique_ptr<ConstrObj> ReadConstructor();
    /// An RCluster; null for an erroneous registration (ErrorCluster).
    virtual std::unique_ptr<ClusterObj> ReadRCluster();
    virtual std::unique_ptr<ClusterObj> ReadCCluster();
    virtual std::unique_ptr<ClusterObj> ReadFCluster();
    /// RCluster, CCluster or FCluster by the current element; another: internal error 3333.
    virtual std::unique_ptr<ClusterObj> ReadAnyCluster();
    virtual std::unique_ptr<PatternObj> ReadPattern();
    /// An element of Int children (Visible, Essentials) into the sequence.
    virtual void ReadIntSequence(base::TXMLElemKind elem, base::IntSequence& into);
    /// An element of Pair children (EqArgs) into the relation.
    virtual void ReadPairs(base::TXMLElemKind elem, base::IntRel& into);
    /// An element of Pair children (ThesisExpansions) into the function: x |-> y.
    virtual void ReadNatFunc(base::TXMLElemKind elem, base::NatFunc& into);
    virtual void ReadEndPosition(base::Position& pos);
    virtual std::unique_ptr<DefiniensObj> ReadDefiniens();
    virtual std::unique_ptr<ConstrDefObj> ReadConstrDef();
    /// An Identify; null for ErrorIdentify.
    virtual std::unique_ptr<IdentifyObj> ReadIdentify();
    /// An IdentifyWithExp; null for ErrorIdentify.
    virtual std::unique_ptr<ExpConstrDefObj> ReadIdentifyWithExp();
    /// By, From or ErrorInf with its references; 7503 for another element.
    virtual std::unique_ptr<InferenceObj> ReadInference();
    /// An IterStep: its term and its justification.
    virtual std::unique_ptr<IterStepObj> ReadIterStep();

protected:
    /// Whether the file is in the analysed article's form (true here).
    virtual bool AnalysedForm() const { return true; }

    /// Records the type of locus nr (1 to 20) for the types read after it; nothing here.
    virtual void RecordLocusType(int32_t nr, TypObj* type);
    /// Forgets the loci types recorded for the previous element; nothing here.
    virtual void ClearLociTypes();
    /// The adjective collections of a Typ after its start tag: two Cluster elements here.
    virtual void ReadTypAdjectives(char kind, OwnedAttrColl& lower, OwnedAttrColl& upper);
    /// Completes a type just read (the environment reader rounds it up).
    virtual void CompleteTyp(TypObj& type);
    /// Inserts an adjective read into the collection (sorted here).
    virtual void InsertAdjective(MAttrCollection& attrs, OwnedAttr&& attr);
    /// The conjunction of the formulas read (flattened here).
    virtual OwnedFrm MakeConjunction(base::MCollection&& conjuncts, int32_t pid);
    /// Consecutive Typ elements appended to the list; with `loci` each is offered to
    /// RecordLocusType under its position (from 1).
    void ReadTypes(base::MList& into, bool loci);

    /// The kind letter, number, pid and arguments of a Func or Pred element, which is read.
    struct KindNrArgs {
        char kind = '\0';
        int32_t nr = 0;
        int32_t pid = 0;
        OwnedTrmList args;
    };

    KindNrArgs ReadKindNrArgs();
    /// Steps to the current element's first child; when it is `errorElem` (ErrorCluster,
    /// ErrorIdentify), steps past both end tags and gives true (no object); else false.
    bool SkipErrorChild(base::TXMLElemKind errorElem);
    /// A Pattern's attributes but formatnr into a new pattern (loci types cleared first).
    std::unique_ptr<PatternObj> ReadPatternHead();
    /// The children of a Pattern (ArgTypes, Visible, the optional Expansion), then past its
    /// end tag.
    void ReadPatternBody(PatternObj& p);
    /// A term or a formula by a definition kind ('e' a term, 'm' a formula).
    std::unique_ptr<base::MObject> ReadTermOrFormula(char defKind);
};

/// Reader of the library files (constructors, patterns with formats, schemes, signatures):
/// one Cluster per Typ whose upper adjectives are a copy of the lower, adjectives in file
/// order, conjunctions as written.
class InQAXFileObj : public InVRFFileObj {
public:
    explicit InQAXFileObj(const std::string& fileName) : InVRFFileObj(fileName) {}

    ~InQAXFileObj() override;

    /// A Signature element into the list (capacity 40): the name of every ArticleID.
    void ReadSignature(base::MStringList& into);
    /// A ConstrCounts element: counts[kind] := nr of every ConstrCount.
    void ReadConstrCounts(std::array<int32_t, 7>& counts);
    /// A Vocabularies element into the list (capacity 8): each Vocabulary's name with a new
    /// AbsVocabularyObj whose counts are the sums of its SymbolCount elements per kind.
    void ReadVocabularies(base::MStringList& into);
    /// The library form of a Pattern: the pattern, and its Format element into `format`.
    std::unique_ptr<PatternObj> ReadFormattedPattern(std::unique_ptr<base::FormatObj>& format);

protected:
    bool AnalysedForm() const override { return false; }

    void ReadTypAdjectives(char kind, OwnedAttrColl& lower, OwnedAttrColl& upper) override;
    void InsertAdjective(MAttrCollection& attrs, OwnedAttr&& attr) override;
    OwnedFrm MakeConjunction(base::MCollection&& conjuncts, int32_t pid) override;
};

/// Reader of the environment files: as InQAXFileObj for types, which it rounds up while the
/// environment's rounding switch is on; sorted adjectives and flattened conjunctions as in
/// the analysed article; every locus type read goes into LociTypes.
class InEnvFileObj : public InQAXFileObj {
public:
    explicit InEnvFileObj(const std::string& fileName) : InQAXFileObj(fileName) {}

    ~InEnvFileObj() override;

protected:
    void RecordLocusType(int32_t nr, TypObj* type) override;
    void ClearLociTypes() override;
    void CompleteTyp(TypObj& type) override;
    void InsertAdjective(MAttrCollection& attrs, OwnedAttr&& attr) override;
    OwnedFrm MakeConjunction(base::MCollection&& conjuncts, int32_t pid) override;
};

/// While set, InEnvFileObj completes the upper adjectives of every type it reads. Off while
/// the constructors and clusters are loaded, on afterwards.
extern bool gEnvRoundUp;

}  // namespace checker::repr
