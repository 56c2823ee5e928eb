// The replay of the analysed article.
#include "checker/checker/prep_parser.h"

#include "checker/base/article_names.h"
#include "checker/base/depth_guard.h"
#include "checker/base/errors.h"
#include "checker/base/library_environment.h"
#include "checker/base/property_kinds.h"
#include "checker/base/qov_streams.h"
#include "checker/base/xml_parser.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/prep_objects.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/pattern_obj.h"

namespace checker::checker {

// Set by RunPreparation before Parse and cleared before the parser is destroyed. It does not own
// the parser.
MPrepParser* gPrepParser = nullptr;
// RunPreparation opens this writer before the replay and closes it afterwards, so anything that
// writes to it has to do so while Parse is running.
repr::OutVRFFileObj gFexWriter;

namespace {

using base::TXMLElemKind;

// Looks up the current block at each call, so the same expression names the new block after
// OpenBlock and the enclosing one after CloseBlock. A top block must be installed before the
// replay starts.
PrepBlockObj& Block() {
    return *gPrepBlockPtr;
}

/// The current item of the current block; every item hook of the replay is called inside an
/// item, so a missing one is the internal error of an item without block.
PrepItemObj& Item() {
    PrepItemObj* item = gPrepBlockPtr->CurrentItem();
    base::InternalAssert(7006, item != nullptr);
    return *item;
}

// Closes the innermost open item of the current block. Each nested block has its own item stack,
// so a block opened inside an item must be closed before that item is finished. With no item on
// the stack, FinishItem raises 2142.
void FinishCurrentItem() {
    Block().FinishItem(Block().CurrentItem());
}

/// The label number of the current element ("nr", 0 when absent), announced through the
/// text reader's current symbol.
void SetLabelSymbol(const repr::InVRFFileObj& in) {
    std::string value;
    base::gSymbolKind = 'E';
    // For example, nr="12" gives 12 and a missing attribute gives 0, which ReadBlockStart takes to
    // mean that there is no label. The attribute belongs to the start tag, so this must run before
    // the reader advances.
    base::gSymbolNr = in.GetOptAttr(base::atNr, value) ? base::XMLDecimalValue(value) : 0;
}

void SetCurPos(const repr::InVRFFileObj& in) {
    in.GetPosAttrs(base::CurPos);
}

// Elements other than the five named conditions, elUnknownCorrCond among them, map to
// propCorrCondUnknown. ReadCorrConds therefore tests the element with IsCorrCondElem before
// calling this.
PropositionKind CorrCondKind(TXMLElemKind elem) {
    switch (elem) {
        case base::elCoherence:
            return propCorrCondCoherence;
        case base::elCompatibility:
            return propCorrCondCompatibility;
        case base::elConsistency:
            return propCorrCondConsistency;
        case base::elExistence:
            return propCorrCondCxistence;
        case base::elUniqueness:
            return propCorrCondUniqueness;
        default:
            return propCorrCondUnknown;
    }
}

// Decides where the loops over correctness conditions stop. It accepts the five conditions that
// CorrCondKind names and also elUnknownCorrCond, so an unknown condition is replayed and does not
// end the list.
bool IsCorrCondElem(TXMLElemKind elem) {
    return elem == base::elCoherence || elem == base::elCompatibility ||
           elem == base::elConsistency || elem == base::elExistence || elem == base::elUniqueness ||
           elem == base::elUnknownCorrCond;
}

/// Overflow number of blocks nested deeper than kMaxBlockDepth, the number the parser and the
/// analyzer give for nesting too deep.
constexpr int kNestingOverflow = 970;
/// Deepest nesting of reasoning blocks replayed. An article within the parser's nesting limit
/// stays far below it; a hand-made analysed article nested deeper would overflow the stack of
/// the recursive replay.
constexpr int kMaxBlockDepth = 2000;

/// The XML reader's number for a malformed term.
constexpr int kBadTermElem = 2038;

/// Reasoning blocks being replayed now.
int32_t gBlockDepth = 0;

}  // namespace

repr::OwnedTrm ArticleReader::ReadVarTerm() {
    repr::OwnedTrm t = repr::InVRFFileObj::ReadVarTerm();
    // One less than the number of entries in BoundVarTypes; the test for an empty list keeps the
    // unsigned subtraction from wrapping around. With four entries the accepted numbers are 1 to
    // 3, and with one entry or none every number is refused.
    const size_t levels = repr::BoundVarTypes.empty() ? 0 : repr::BoundVarTypes.size() - 1;
    if (t->kind == 'B') {
        // Checked as soon as the term is read, so a number with no matching level ends in error
        // 2038 and is not handed on as a term.
        const int32_t nr = repr::VarNrOf(*t);
        if (nr < 1 || static_cast<size_t>(nr) > levels)
            base::InternalError(kBadTermElem);
    }
    return t;
}

MPrepParser::MPrepParser(const std::string& fileName) : Reader(fileName) {}

MPrepParser::~MPrepParser() = default;

// Requires the start tag of the element; standing on its end tag fails too.
void MPrepParser::Assert(TXMLElemKind elem) const {
    base::XMLAssert(AtStartOf(elem));
}

// The readers that fill one field.

void MPrepParser::TakeFormula() {
    LastFormula.reset();
    LastFormula = Reader.ReadFormula();
    Block().ProcessFormula();
}

void MPrepParser::TakeTerm() {
    LastTerm.reset();
    LastTerm = Reader.ReadTerm();
    Block().ProcessTerm();
}

void MPrepParser::TakeTyp() {
    LastTyp.reset();
    LastTyp = Reader.ReadTyp();
    Block().ProcessTyp();
}

void MPrepParser::TakeTypList() {
    // A new list for each call, so the hook finds a list, possibly an empty one, and no types left
    // over from the previous element.
    LastTypList = std::make_unique<base::MList>(0);
    Reader.ReadTypeList(*LastTypList);
    Block().ProcessTypList();
}

// Calls no block hook of its own; ReadJustification announces the inference through the item's
// StartJustification and FinishJustification.
void MPrepParser::TakeInference() {
    LastInference.reset();
    LastInference = Reader.ReadInference();
}

void MPrepParser::TakeIterSteps() {
    LastIterSteps = std::make_unique<base::MCollection>(4, 4);
    // Each step begins with a start tag, so the loop ends on the end tag of the surrounding
    // element, which ReadIterEquality then steps over. An equality without steps gives an empty
    // collection.
    while (Reader.AtStart())
        LastIterSteps->Insert(Reader.ReadIterStep());
    Block().ProcessIterSteps();
}

void MPrepParser::TakeDefiniens() {
    LastDefiniens.reset();
    LastDefiniens = Reader.ReadDefiniens();
    Block().ProcessDefiniens();
}

// Has no hook of its own. ReadThesisStep calls it before it finishes the itThesis item, so that
// item's finish hook can already use the expansions.
void MPrepParser::TakeThesisExpansions() {
    LastThesisExpansions = std::make_unique<base::NatFunc>(0, 4);
    Reader.ReadNatFunc(base::elThesisExpansions, *LastThesisExpansions);
}

void MPrepParser::TakeCluster() {
    LastCluster.reset();
    switch (Reader.ElemKind()) {
        case base::elRCluster:
            LastCluster = Reader.ReadRCluster();
            Block().ProcessRCluster();
            return;
        case base::elCCluster:
            LastCluster = Reader.ReadCCluster();
            Block().ProcessCCluster();
            return;
        // Every element other than the first two is read as a functor cluster. ReadRegistration
        // has by then refused anything that is not one of the three cluster elements.
        default:
            LastCluster = Reader.ReadFCluster();
            Block().ProcessFCluster();
            return;
    }
}

// Propositions.

void MPrepParser::ReadProposition(PropositionKind kind) {
    LastProposition.reset();
    Assert(base::elProposition);
    SetLabelSymbol(Reader);
    // The label, and the position below, are copied into locals because gSymbolNr and CurPos are
    // globals that a hook or a later read may change before the proposition is built.
    int32_t label = base::gSymbolNr;
    Item().ProcessLabel();
    SetCurPos(Reader);
    base::Position pos = base::CurPos;
    Item().ProcessPosition();
    // Label and position come from the start tag's attributes, so both must be read before this
    // step into the content.
    Advance();
    repr::OwnedFrm f = Reader.ReadFormula();
    LastProposition = std::make_unique<PrepProposObj>(label, std::move(f), pos, kind);
    Block().ProcessProposition();
    Advance();
}

void MPrepParser::ReadRegularProposition(PropositionKind kind) {
    Item().StartProposition(kind);
    // Keeps the two families of hooks apart: a kind for which IsObligationKind holds must go
    // through ReadObligation, and any other kind through this method. A kind passed to the wrong
    // one raises 7009.
    base::InternalAssert(7009, !IsObligationKind(kind));
    ReadProposition(kind);
    Item().FinishProposition(kind);
}

void MPrepParser::ReadObligation(PropositionKind kind) {
    Item().StartObligation(kind);
    base::InternalAssert(7009, IsObligationKind(kind));
    ReadProposition(kind);
    Item().FinishObligation(kind);
}

// The list hooks run once each even when no proposition follows, so an item can rely on seeing
// both. Every proposition in the list gets the same kind and its own pair of start and finish
// hooks.
void MPrepParser::ReadPropositionList(PropositionKind kind) {
    Item().StartPropositionList(kind);
    while (AtStartOf(base::elProposition))
        ReadRegularProposition(kind);
    Item().FinishPropositionList(kind);
}

void MPrepParser::ReadTypes() {
    Item().StartTypList();
    // For each type the item gets StartListTyp, then the block gets ProcessTyp with the type in
    // LastTyp, then the item gets FinishListTyp. An empty list still produces the outer pair of
    // hooks.
    while (AtStartOf(base::elTyp)) {
        Item().StartListTyp();
        TakeTyp();
        Item().FinishListTyp();
    }
    Item().FinishTypList();
}

// Must be called on the element's start tag and after CreateItem, since it reads attributes and
// reports to the current item. Items get the label before the position; blocks, in ReadBlockStart,
// get them the other way round.
void MPrepParser::ReadItemLabel() {
    SetLabelSymbol(Reader);
    Item().ProcessLabel();
    SetCurPos(Reader);
    Item().ProcessPosition();
}

void MPrepParser::ReadBlockStart() {
    SetCurPos(Reader);
    Block().ProcessPosition();
    SetLabelSymbol(Reader);
    // Only blDiffuse and blProof may have a label. For any other kind a missing number or 0 is
    // accepted, while for example nr="3" on a case block raises 7005.
    if (!IsLabelledBlockKind(Block().Kind) && base::gSymbolNr != 0)
        repr::UnexpectedNumberError(7005, base::gSymbolNr);
    Block().ProcessLabel();
}

void MPrepParser::ReadBlockEnd() {
    Reader.ReadEndPosition(base::CurPos);
    Block().ProcessEndPosition();
}

// CreateBlock runs first so that position and label go to the new block, not to the enclosing one.
// The block's Start hook has therefore already run when these two arrive. The reader must still be
// on the element's start tag.
void MPrepParser::OpenBlock(BlockKind kind) {
    Block().CreateBlock(kind);
    ReadBlockStart();
    Advance();
}

// Expects ReadBlockEnd to have been called for this block, either directly or through
// ReadReasoning. Once FinishBlock returns, the enclosing block and its open item are current
// again.
void MPrepParser::CloseBlock() {
    FinishBlock();
    Advance();
}

// Stops on the end tag of the ArgTypes element. Callers step over it themselves, because what
// follows differs between functions and predicates.
void MPrepParser::TakeArgTypes() {
    Assert(base::elArgTypes);
    Advance();
    TakeTypList();
}

// For items whose justification is the last part of their element: the final Advance steps over
// the element's end tag.
void MPrepParser::FinishJustifiedItem() {
    ReadJustification();
    FinishCurrentItem();
    Advance();
}

// The article and its statements.

void MPrepParser::Parse() {
    Assert(base::elArticle);
    Advance();
    while (Reader.AtStart()) {
        switch (Reader.ElemKind()) {
            case base::elCanceled:
                ReadCanceled(itCanceled);
                break;
            case base::elDefTheorem: {
                // Set before CreateItem so that the item's start hook can see it. '?' stands when
                // the theorem names no constructor, and gSymbolNr is set here only when it does
                // name one. ReadRegularProposition overwrites both globals with the label, so they
                // must be used before that.
                base::gSymbolKind = '?';
                std::string value;
                if (Reader.GetOptAttr(base::atConstrkind, value)) {
                    base::gSymbolKind = value[0];
                    base::gSymbolNr = Reader.GetIntAttr(base::atConstrnr);
                }
                Block().CreateItem(itDefTheorem);
                Advance();
                ReadRegularProposition(propDefTheorem);
                Item().ProcessTheoremProposition();
                FinishCurrentItem();
                Advance();
                break;
            }
            case base::elDefiniens:
                // No Advance surrounds the read, because ReadDefiniens consumes the whole element
                // with both its tags.
                Block().CreateItem(itDefiniens);
                TakeDefiniens();
                FinishCurrentItem();
                break;
            case base::elDefinitionBlock:
                ReadDefinitionBlock();
                break;
            case base::elJustifiedTheorem:
                Block().CreateItem(itTheorem);
                Advance();
                ReadRegularProposition(propTheorem);
                // The theorem is announced once its proposition is complete but before its
                // justification is replayed.
                Item().ProcessTheoremProposition();
                FinishJustifiedItem();
                break;
            case base::elNotationBlock:
                ReadNotationBlock();
                break;
            case base::elRegistrationBlock:
                ReadRegistrationBlock();
                break;
            case base::elReservation:
                Block().CreateItem(itReservation);
                Advance();
                Item().StartReservedTyp();
                TakeTyp();
                Item().FinishReservedTyp();
                FinishCurrentItem();
                Advance();
                break;
            case base::elSchemeBlock:
                ReadSchemeBlock();
                break;
            default:
                // Anything not handled above must be a statement; ReadStatement raises 7005 for an
                // element it does not know, so nothing is skipped silently.
                ReadStatement();
                break;
        }
    }
}

// Replays one statement and leaves the reader just past it. The block readers use it as their
// default branch, so this is also where an element that does not belong in a block is refused.
void MPrepParser::ReadStatement() {
    switch (Reader.ElemKind()) {
        case base::elConsider:
            Block().CreateItem(itChoice);
            Advance();
            // The parts are replayed in the order they have in the file: the obligation, its
            // justification, the types, and then the resulting propositions. The hooks see them in
            // this order.
            ReadObligation(propChoiceJustification);
            ReadJustification();
            ReadTypes();
            ReadPropositionList(propChoiceResult);
            FinishCurrentItem();
            Advance();
            return;
        case base::elDefFunc:
            Block().CreateItem(itPrivFuncDefinition);
            Advance();
            TakeArgTypes();
            // Steps over the end tag that TakeArgTypes left the reader on. The term and the type
            // that follow are read by calls that consume their own tags.
            Advance();
            TakeTerm();
            TakeTyp();
            FinishCurrentItem();
            Advance();
            return;
        case base::elDefPred:
            Block().CreateItem(itPrivPredDefinition);
            Advance();
            TakeArgTypes();
            Advance();
            TakeFormula();
            FinishCurrentItem();
            Advance();
            return;
        case base::elIterEquality:
        case base::elNow:
        case base::elProposition:
            ReadPrivateStatement();
            return;
        case base::elReconsider:
            Block().CreateItem(itReconsider);
            Advance();
            // Types and terms come in pairs. Each hook runs right after its part is read, so
            // ProcessReconsiderTyp finds the type in LastTyp and ProcessReconsiderTerm finds the
            // term in LastTerm.
            while (AtStartOf(base::elTyp)) {
                TakeTyp();
                Item().ProcessReconsiderTyp();
                TakeTerm();
                Item().ProcessReconsiderTerm();
            }
            Item().FinishReconsidering();
            ReadObligation(propReconsideringJustification);
            FinishJustifiedItem();
            return;
        case base::elSet:
            Block().CreateItem(itConstantDefinition);
            Advance();
            TakeTerm();
            TakeTyp();
            FinishCurrentItem();
            Advance();
            return;
        default:
            base::UnexpectedElementError(Reader.ElemKind(),
                                         7005,
                                         {base::elConsider,
                                          base::elDefFunc,
                                          base::elDefPred,
                                          base::elIterEquality,
                                          base::elNow,
                                          base::elProposition,
                                          base::elReconsider,
                                          base::elSet});
    }
}

// Wraps an equality, a diffuse block or a justified proposition in an item. There is no final
// Advance, because each of the three readers already steps past its own element. Under a
// conclusion this item lies on top of itConclusion on the same stack, so it must be finished
// first.
void MPrepParser::ReadPrivateStatement() {
    Block().CreateItem(itPrivateStatement);
    // At an end tag the kind is replaced by elUnknown, so that, for example, the end of a now
    // element is not taken for the start of another. ReadJustification and ReadRegistration do the
    // same.
    switch (Reader.AtStart() ? Reader.ElemKind() : base::elUnknown) {
        case base::elIterEquality:
            ReadIterEquality();
            break;
        case base::elNow:
            ReadNow();
            break;
        case base::elProposition:
            ReadRegularProposition(propNormalLemma);
            ReadJustification();
            break;
        default:
            base::UnexpectedElementError(
                Reader.ElemKind(), 7005, {base::elIterEquality, base::elNow, base::elProposition});
    }
    FinishCurrentItem();
}

void MPrepParser::ReadIterEquality() {
    Assert(base::elIterEquality);
    ReadItemLabel();
    Advance();
    TakeTerm();
    // Runs when the first term is already in LastTerm and before any step is read, so the hook can
    // keep that term before later reads replace it.
    Item().StartIterEquality();
    TakeIterSteps();
    Item().FinishIterEquality();
    Advance();
}

// Replays a justification in one of its three forms and steps past it. The item being justified
// stays open throughout. A proof opens a block with its own item stack, and the justified item is
// current again once ReadProof has closed that block.
void MPrepParser::ReadJustification() {
    switch (Reader.AtStart() ? Reader.ElemKind() : base::elUnknown) {
        case base::elBy:
        case base::elFrom:
        case base::elErrorInf:
            Item().StartJustification();
            TakeInference();
            Item().FinishJustification();
            return;
        case base::elProof:
            ReadProof();
            return;
        case base::elSkippedProof:
            Item().ProcessSkippedProof();
            Close();
            Advance();
            return;
        default:
            base::UnexpectedElementError(
                Reader.ElemKind(),
                7000,
                {base::elBy, base::elErrorInf, base::elFrom, base::elProof, base::elSkippedProof});
    }
}

// Reasoning.

void MPrepParser::ReadSkeletonStep() {
    switch (Reader.ElemKind()) {
        case base::elLet:
            Block().CreateItem(itGeneralization);
            Advance();
            ReadTypes();
            break;
        case base::elAssume:
            Block().CreateItem(itAssumption);
            Advance();
            ReadPropositionList(propAssumption);
            break;
        case base::elGiven:
            Block().CreateItem(itExistentialAssumption);
            Advance();
            ReadObligation(propExistentialAssumption);
            ReadTypes();
            ReadPropositionList(propExistentialAssumptionResult);
            break;
        case base::elTake:
            Block().CreateItem(itSimpleExemplification);
            Advance();
            TakeTerm();
            break;
        case base::elTakeAsVar:
            Block().CreateItem(itExemplificationWithEquality);
            Advance();
            TakeTyp();
            // Called between the two reads, so the type is announced to the item before the term
            // arrives.
            Item().ProcessTakeAsVarTyp();
            TakeTerm();
            Item().ProcessTakeAsVarTerm();
            break;
        case base::elConclusion:
            Block().CreateItem(itConclusion);
            Advance();
            // Leaves two items stacked for a while, itConclusion with itPrivateStatement above it.
            // ReadPrivateStatement finishes the upper one, and the common end of this method
            // finishes the conclusion.
            ReadPrivateStatement();
            break;
        default:
            ReadThesisStep();
            // ReadThesisStep has already finished its item and stepped over its element, so the
            // common ending below must not run a second time.
            return;
    }
    FinishCurrentItem();
    Advance();
}

// The formula and its expansions are read while itThesis is the current item, so both are in
// LastFormula and LastThesisExpansions when the item's finish hook runs.
void MPrepParser::ReadThesisStep() {
    Assert(base::elThesis);
    Block().CreateItem(itThesis);
    Advance();
    TakeFormula();
    TakeThesisExpansions();
    FinishCurrentItem();
    Advance();
}

// Replays the steps of a block up to and including its EndPosition, but leaves closing the block
// to the caller. With diffuse set, the file holds no thesis after each step, and the caller reads
// the block's thesis at the end instead.
void MPrepParser::ReadReasoning(bool diffuse) {
    // Nested proofs, now blocks and cases all come back through this method, so guarding it alone
    // bounds the recursion. Nesting beyond 2000 levels is reported with number 970.
    base::DepthGuard depth(gBlockDepth, kMaxBlockDepth, kNestingOverflow);
    while (Reader.AtStart() && Reader.ElemKind() != base::elEndPosition) {
        switch (Reader.ElemKind()) {
            case base::elLet:
            case base::elConclusion:
            case base::elAssume:
            case base::elGiven:
            case base::elTake:
            case base::elTakeAsVar:
                ReadSkeletonStep();
                // In a proof each skeleton step is followed by the thesis that remains after it,
                // and it must be consumed here, since the loop itself does not handle a Thesis
                // element.
                if (!diffuse)
                    ReadThesisStep();
                break;
            case base::elPerCasesReasoning:
                ReadPerCasesReasoning(diffuse);
                break;
            default:
                ReadStatement();
                break;
        }
    }
    ReadBlockEnd();
}

// The thesis of a proof is known from the outset, so it is read before the steps. ReadNow reads it
// after them, because the statement of a diffuse block results from its steps.
void MPrepParser::ReadProof() {
    Assert(base::elProof);
    OpenBlock(blProof);
    ReadBlockThesis();
    ReadReasoning(false);
    CloseBlock();
}

void MPrepParser::ReadNow() {
    Assert(base::elNow);
    OpenBlock(blDiffuse);
    ReadReasoning(true);
    ReadBlockThesis();
    CloseBlock();
}

void MPrepParser::ReadBlockThesis() {
    Assert(base::elBlockThesis);
    Block().StartBlockThesis();
    Advance();
    // Thesis elements ahead of the formula are passed over without calling any hook. The inner
    // loop steps at least once, which takes it off the start tag, and runs until the reader is on
    // a Thesis element again, its end tag; the Advance then moves on to what follows.
    while (Reader.ElemKind() == base::elThesis) {
        do
            Reader.SkipElementState();
        while (Reader.ElemKind() != base::elThesis);
        Advance();
    }
    TakeFormula();
    Block().ProcessBlockThesis();
    Advance();
}

// Replays a split into cases as a blCaseList block: first the case blocks, then the itPerCases
// item with its justification. Where the block's thesis stands depends on diffuse: at the front in
// a proof, behind the end position otherwise.
void MPrepParser::ReadPerCasesReasoning(bool diffuse) {
    Assert(base::elPerCasesReasoning);
    OpenBlock(blCaseList);
    if (!diffuse)
        ReadBlockThesis();
    while (AtStartOf(base::elCaseBlock) || AtStartOf(base::elSupposeBlock))
        ReadCaseBlock(diffuse);
    // Reached once no further case or suppose block follows; any other element here fails the
    // assertion.
    Assert(base::elPerCases);
    Block().CreateItem(itPerCases);
    Advance();
    ReadObligation(propPerCasesJustification);
    FinishJustifiedItem();
    // Reads the thesis left after the itPerCases item, as after the skeleton steps of a proof.
    if (!diffuse)
        ReadThesisStep();
    ReadBlockEnd();
    if (diffuse)
        ReadBlockThesis();
    CloseBlock();
}

// Replays one case or suppose block, with the item that holds its assumptions in front of the
// reasoning. There is no ReadBlockEnd here, because ReadReasoning already consumes the
// EndPosition.
void MPrepParser::ReadCaseBlock(bool diffuse) {
    base::XMLAssert(AtStartOf(base::elCaseBlock) || AtStartOf(base::elSupposeBlock));
    bool isCase = Reader.ElemKind() == base::elCaseBlock;
    OpenBlock(isCase ? blCase : blSuppose);
    if (!diffuse)
        ReadBlockThesis();
    // Block kind, item kind and proposition kind must agree: a CaseBlock gives blCase, itCase and
    // propCase, a SupposeBlock gives blSuppose, itSuppose and propSuppose.
    Block().CreateItem(isCase ? itCase : itSuppose);
    Advance();
    ReadPropositionList(isCase ? propCase : propSuppose);
    FinishCurrentItem();
    Advance();
    if (!diffuse)
        ReadThesisStep();
    ReadReasoning(diffuse);
    if (diffuse)
        ReadBlockThesis();
    CloseBlock();
}

// Definitions, registrations, notations, schemes.

void MPrepParser::ReadDefinitionBlock() {
    Assert(base::elDefinitionBlock);
    OpenBlock(blDefinition);
    while (Reader.AtStart() && Reader.ElemKind() != base::elEndPosition) {
        switch (Reader.ElemKind()) {
            case base::elAssume:
            case base::elGiven:
            case base::elLet:
                // Let, assume and given are replayed without a thesis step after them, because a
                // definition block has no thesis to keep up to date.
                ReadSkeletonStep();
                break;
            case base::elCanceled:
                // The kind must be itCanceledDef here: itCanceled is accepted only in a blMain
                // block and would raise 7002.
                ReadCanceled(itCanceledDef);
                break;
            case base::elDefinition:
                ReadDefinition();
                break;
            default:
                ReadStatement();
                break;
        }
    }
    ReadBlockEnd();
    CloseBlock();
}

void MPrepParser::ReadRegistrationBlock() {
    Assert(base::elRegistrationBlock);
    OpenBlock(blRegistration);
    // No end-tag test here: the block's EndPosition ends the loop.
    while (Reader.ElemKind() != base::elEndPosition) {
        switch (Reader.ElemKind()) {
            case base::elCanceled:
                ReadCanceled(itCanceledDef);
                break;
            case base::elIdentifyRegistration:
                ReadIdentifyRegistration();
                break;
            case base::elLet:
                // Let is the only skeleton step accepted here; an assume or given element falls
                // through to ReadStatement, which refuses it.
                ReadSkeletonStep();
                break;
            case base::elRegistration:
                ReadRegistration();
                break;
            default:
                ReadStatement();
                break;
        }
    }
    ReadBlockEnd();
    CloseBlock();
}

void MPrepParser::ReadNotationBlock() {
    Assert(base::elNotationBlock);
    OpenBlock(blNotation);
    while (Reader.AtStart() && Reader.ElemKind() != base::elEndPosition) {
        switch (Reader.ElemKind()) {
            case base::elLet:
                ReadSkeletonStep();
                break;
            case base::elPattern:
                ReadPatternAndDrop();
                break;
            default:
                ReadStatement();
                break;
        }
    }
    ReadBlockEnd();
    CloseBlock();
}

void MPrepParser::ReadPatternAndDrop() {
    // Read only to move the reader past the element. No hook is called, and the pattern is
    // destroyed on return.
    std::unique_ptr<repr::PatternObj> pattern = Reader.ReadPattern();
}

void MPrepParser::ReadSchemeBlock() {
    Assert(base::elSchemeBlock);
    // Opened by hand and not through OpenBlock, because the scheme number is one more attribute of
    // the same start tag and has to be read before the Advance.
    Block().CreateBlock(blPublicScheme);
    ReadBlockStart();
    // Replaces the label number that ReadBlockStart left in gSymbolNr; for this block kind that
    // number can only be 0.
    base::gSymbolNr = Reader.GetIntAttr(base::atSchemenr);
    Block().ProcessSchemeNr();
    Advance();

    Block().CreateItem(itSchemeTypes);
    while (AtStartOf(base::elSchemeFuncDecl) || AtStartOf(base::elSchemePredDecl)) {
        bool func = Reader.ElemKind() == base::elSchemeFuncDecl;
        Advance();
        TakeArgTypes();
        // A function has a result type after its argument types and a predicate has none. Both
        // branches end on the declaration's end tag, which the Advance below steps over.
        if (func) {
            Advance();
            TakeTyp();
            Item().ProcessSchemeFuncDecl();
        } else {
            Item().ProcessSchemePredDecl();
            Close();
        }
        Advance();
    }
    // No Advance follows, because the scheme's types have no element around them in the file. The
    // same holds for the statement at the end, whereas the premises do have an element of their
    // own.
    FinishCurrentItem();

    Assert(base::elSchemePremises);
    Block().CreateItem(itSchemePremises);
    Advance();
    while (AtStartOf(base::elProposition)) {
        Item().StartSchemePremise();
        ReadRegularProposition(propSchemePremise);
        Item().FinishSchemePremise();
    }
    FinishCurrentItem();
    Advance();

    Block().CreateItem(itSchemeStatement);
    ReadObligation(propSchemeThesis);
    // Runs before the justification is replayed, so the item knows the scheme's thesis by the time
    // its proof begins.
    Item().ProcessSchemeThesis();
    ReadJustification();
    FinishCurrentItem();

    ReadBlockEnd();
    CloseBlock();
}

// Creates the item and finishes it at once with nothing in between, so only its start and finish
// hooks can react to a cancelled entry. The caller picks a kind that is allowed in the current
// block.
void MPrepParser::ReadCanceled(ItemKind kind) {
    Block().CreateItem(kind);
    FinishCurrentItem();
    Close();
    Advance();
}

void MPrepParser::ReadDefinition() {
    Assert(base::elDefinition);
    std::string value;
    // Only the exact text "true" switches a flag on; a missing attribute or any other text counts
    // as false.
    bool redefinition = Reader.GetOptAttr(base::atRedefinition, value) && value == "true";
    bool expandable = Reader.GetOptAttr(base::atExpandable, value) && value == "true";
    char letter = Reader.GetAttr(base::atKind)[0];
    ItemKind kind = itDefMode;
    // Tested first because an expandable definition has an item kind of its own, and only the
    // letter 'M' may have it. Otherwise letter and redefinition flag decide together: 'K' gives
    // itDefFunc, or itRedefFunc when the flag is set.
    if (expandable) {
        if (letter != 'M')
            base::InternalError(7005);
        kind = itDefExpandMode;
    } else {
        switch (letter) {
            case 'M':
                kind = redefinition ? itRedefMode : itDefMode;
                break;
            case 'V':
                kind = redefinition ? itRedefPrAttr : itDefPrAttr;
                break;
            case 'K':
                kind = redefinition ? itRedefFunc : itDefFunc;
                break;
            case 'R':
                kind = redefinition ? itRedefPred : itDefPred;
                break;
            case 'G':
                // Structures have no kind for a redefinition, so the combination is refused with
                // 7005.
                if (redefinition)
                    repr::UnexpectedSymbolError(7005);
                kind = itDefStruct;
                break;
            default:
                repr::UnexpectedSymbolError(7005);
        }
    }
    Block().CreateItem(kind);
    // Done after CreateItem, so that the hook reaches the definition's item, and before Advance,
    // while the attributes can still be read. Without a number the hook is not called.
    if (Reader.GetOptAttr(base::atNr, value)) {
        base::gSymbolNr = base::XMLDecimalValue(value);
        SetCurPos(Reader);
        Item().ProcessDefinitionLabel();
    }
    Advance();
    // A structure may bring several constructors and patterns and has a registration between them.
    // Any other definition puts its conditions and properties first and then has at most one
    // constructor and one pattern.
    if (kind == itDefStruct) {
        while (AtStartOf(base::elConstructor))
            ReadConstructorElem();
        ReadRegistration();
        ReadCorrectnessConditions();
        while (AtStartOf(base::elPattern))
            ReadPatternAndDrop();
    } else {
        ReadCorrectnessConditions();
        while (AtStartOf(base::elJustifiedProperty))
            ReadProperty();
        if (AtStartOf(base::elConstructor))
            ReadConstructorElem();
        if (AtStartOf(base::elPattern))
            ReadPatternAndDrop();
    }
    FinishCurrentItem();
    Advance();
}

void MPrepParser::ReadConstructorElem() {
    Block().CreateItem(itConstructor);
    std::unique_ptr<repr::ConstrObj> c = Reader.ReadConstructor();
    // Taken before the move, which leaves c empty. The constructor table owns the object from then
    // on, and LastConstructor merely points to it.
    LastConstructor = c.get();
    repr::ConstrTable[c->kind]->Insert(std::move(c));
    // The constructor is already in its table when this hook runs, so the hook can work with the
    // table as well as with LastConstructor.
    Block().ProcessConstructor();
    FinishCurrentItem();
}

// Replays any number of conditions, including none, each as an item of its own with an obligation
// and a justification. An elCoherence element, for example, gives an obligation of kind
// propCorrCondCoherence.
void MPrepParser::ReadCorrConds() {
    while (Reader.AtStart() && IsCorrCondElem(Reader.ElemKind())) {
        PropositionKind kind = CorrCondKind(Reader.ElemKind());
        Block().CreateItem(itCorrCond);
        Advance();
        ReadObligation(kind);
        Item().ProcessCorrCondProposition();
        FinishJustifiedItem();
    }
}

// Both parts are optional: single conditions with their own justifications, and then one
// Correctness element that justifies several together.
void MPrepParser::ReadCorrectnessConditions() {
    ReadCorrConds();
    if (AtStartOf(base::elCorrectness))
        ReadCorrectness();
}

void MPrepParser::ReadCorrectness() {
    Assert(base::elCorrectness);
    Block().CreateItem(itCorrectness);
    for (;;) {
        // The first pass steps into the Correctness element, and later passes step over the end
        // tag of the condition just read. The loop stops at the first element that is not a
        // condition, which must be the proposition of the whole conjunction.
        Advance();
        if (!Reader.AtStart() || !IsCorrCondElem(Reader.ElemKind()))
            break;
        // Tells the start hook which condition follows, since StartCorrCondFormula takes no
        // argument. The number has to be used there, because ReadObligation later puts a label
        // number in its place.
        base::gSymbolNr = base::XMLElemToCorrectness(Reader.ElemKind());
        Item().StartCorrCondFormula();
        Advance();
        TakeFormula();
        Item().FinishCorrCondFormula();
    }
    ReadObligation(propCorrectnessConjunction);
    Item().ProcessCorrectnessProposition();
    FinishJustifiedItem();
}

void MPrepParser::ReadProperty() {
    Assert(base::elJustifiedProperty);
    Advance();
    // The property is given by the name of the child element, not by an attribute. Close and
    // Advance then leave that child and reach the proposition.
    base::PropertiesKind p = base::XMLElemToProperty(Reader.ElemKind());
    Block().CreateItem(itProperty);
    Close();
    Advance();
    // The properties Symmetry to Projectivity map onto their proposition kinds in order; an
    // unexpected property and abstractness (which has no kind of its own) are unexpected.
    PropositionKind kind = p <= base::syProjectivity
                               ? static_cast<PropositionKind>(int{propUnexpectedProperty} + int{p})
                               : propUnexpectedProperty;
    ReadObligation(kind);
    Item().ProcessPropertyProposition();
    FinishJustifiedItem();
}

// Used for entries of a registration block and also inside a structure definition, where the
// cluster's item lies on top of itDefStruct until it is finished here.
void MPrepParser::ReadRegistration() {
    Assert(base::elRegistration);
    Advance();
    ItemKind kind = itExistentialCluster;
    switch (Reader.AtStart() ? Reader.ElemKind() : base::elUnknown) {
        case base::elRCluster:
            kind = itExistentialCluster;
            break;
        case base::elCCluster:
            kind = itConditionalCluster;
            break;
        case base::elFCluster:
            kind = itFunctorCluster;
            break;
        default:
            base::UnexpectedElementError(
                Reader.ElemKind(), 7005, {base::elCCluster, base::elFCluster, base::elRCluster});
    }
    Block().CreateItem(kind);
    // The item is created before the cluster is read, so the block's cluster hook runs with that
    // item current and the cluster in LastCluster.
    TakeCluster();
    ReadCorrectnessConditions();
    FinishCurrentItem();
    Advance();
}

void MPrepParser::ReadIdentifyRegistration() {
    Assert(base::elIdentifyRegistration);
    Advance();
    Block().CreateItem(itIdentify);
    LastIdentify.reset();
    LastIdentify = Reader.ReadIdentifyWithExp();
    // The identification is announced before its correctness conditions are replayed, so their
    // hooks can already rely on LastIdentify.
    Block().ProcessIdentify();
    ReadCorrectnessConditions();
    FinishCurrentItem();
    Advance();
}

// The pass's entry.

void RunPreparation() {
    auto parser = std::make_unique<MPrepParser>(base::ArticleName + ".xml");
    gPrepParser = parser.get();
    OpenExplanations(gFexWriter, ".fex", base::elFromExplanations);
    parser->Parse();
    // Cleared before the parser is destroyed, so the global does not point to a deleted object.
    gPrepParser = nullptr;
    parser.reset();
    // The closing tags can be written only now, because explanations may be added for as long as
    // the replay runs. Each writer needs its end tag before Done.
    repr::gBexWriter.WriteElemEnd(base::elByExplanations);
    repr::gBexWriter.Done();
    gFexWriter.WriteElemEnd(base::elFromExplanations);
    gFexWriter.Done();
}

}  // namespace checker::checker
