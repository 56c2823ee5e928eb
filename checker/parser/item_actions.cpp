// The item and block actions of the Parser pass and the references file.
#include "checker/parser/item_actions.h"

#include "checker/base/article_names.h"
#include "checker/base/constructor_kinds.h"
#include "checker/base/formats.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/expression_actions.h"
#include "checker/parser/identifier_tables.h"
#include "checker/parser/parse_file.h"
#include "checker/parser/reserved_variables.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_errors.h"

namespace checker::parser {

// Turns the parser's calls for blocks, items and justifications into records of the .par file, and
// at the end writes the .ref file of reference counts. Constructors of block and item objects
// write the opening of a record and save state, the Process and Finish methods write its contents
// as words are read, and destructors write the ending and restore what was saved. Expressions
// arrive through gExprState, whose current term, type or formula is moved out when it is written.
// Labels, links, owed conditions and the inference being read live in gItemActions, while
// variables and private symbols live in gIdents. InitParsing must run first, because it resets
// these shared tables and then opens the main block.
ItemActionsState gItemActions;

namespace {

using base::OutFile;

/// The highest label number given so far; entries up to it are searched.
int32_t gLabelHigh = 0;

void PutCode(uint8_t code) {
    OutFile.PutChar(static_cast<char>(code));
}

void PutCodePos(uint8_t code, base::Position pos) {
    PutCode(code);
    OutFile.PutPos(pos);
}

// Moves the expression out, so the slot is null afterwards and a later item cannot write the same
// tree again. An empty slot, left when no expression was built, gives an incorrect term at the
// current position, so callers need no null check.
ExprPtr TakeCurrent(ExprPtr& slot) {
    if (slot)
        return std::move(slot);
    return std::make_unique<InCorrTerm>(base::CurPos);
}

/// Writes one counter of the references file: every entry from `from` on, then ";".
void WriteCounter(const base::BinIntFunc& counter, int32_t from) {
    for (int32_t i = from; i < counter.count; ++i) {
        const base::IntTriple& t = counter.items[i];
        OutFile.PutChar('.');
        OutFile.PutInt(t.x);
        OutFile.PutInt(t.y);
        OutFile.PutInt(t.value);
        OutFile.NewLine();
    }
    OutFile.PutChar(';');
}

// Seeds the counter with one entry for the pair (0, 0). The main block's end writes the scheme
// counter from index 0, seed included, but the two theorem counters from index 1, past it.
std::unique_ptr<base::BinIntFunc> NewCounter() {
    auto c = std::make_unique<base::BinIntFunc>(10);
    c->Assign(0, 0, 0);
    return c;
}

/// The variables of a segment from `from` to the count: usable, and, without a type of their
/// own, given their reserved types. Returns the reserved types, one per variable (empty when
/// the segment has a type).
ExprList TypeSegment(int32_t from, bool hasType) {
    // With a type of its own the segment only needs its variables made usable, and the result
    // stays empty. Without one, each variable becomes usable only after its own type is resolved.
    // In "let x, y" the reserved type of y may therefore depend on x, while a type of x that
    // depends on an identifier x meets an entry not yet usable and gets error 160.
    ExprList types;
    for (int32_t i = from; i < gIdents.VarCount(); ++i) {
        VarEntry& v = gIdents.Variables[static_cast<size_t>(i)];
        if (!hasType) {
            const base::Position pos = v.Pos;
            int32_t resNr = 0;
            ExprList args;
            // The callback only checks that each resolved variable has a number. It gives no
            // number to a free variable, so one that is not visible here ends as an error at the
            // declared variable.
            ApplyReservation(v.Ident, pos, resNr, args, [pos](VarRef& ref, int32_t) {
                CheckResolvedVariable(ref, pos);
            });
            // The entry is fetched again by index after the call, because a reference into the
            // vector would not survive growth of the table.
            VarEntry& again = gIdents.Variables[static_cast<size_t>(i)];
            again.ResNr = resNr;
            again.ResArgs = std::move(args);
            // The arguments are cloned because the variable keeps its own copy in ResArgs while
            // the returned node is written and destroyed by the caller.
            types.push_back(std::make_unique<ResDesNode>(again.ResNr, CloneList(again.ResArgs),
                                                         again.Ident, again.Pos));
        }
        gIdents.Variables[static_cast<size_t>(i)].NotYetUsable = false;
    }
    return types;
}

/// The reserved variables that the proved sentence left free become the proof's first
/// generalizations: one record each and a constant of its reserved type.
void GeneralizeClosure() {
    // Takes the closure out of the shared state first, so a later proof cannot generalize the same
    // variables a second time.
    std::vector<ClosedVariable> closure = std::move(gExprState.LastClosure);
    gExprState.LastClosure.clear();
    std::vector<int32_t> constants;  // constant number of the k-th closed variable
    const char savedKind = gIdents.VarKind;
    gIdents.VarKind = 'C';
    for (ClosedVariable& v : closure) {
        for (ExprPtr& a : v.Args) {
            auto& s = static_cast<SimpleTerm&>(*a);
            // Arguments refer to earlier closed variables by bound number, and these have just
            // become constants. If the first closed variable became constant 4, an argument B 1 in
            // the second one's type is rewritten to C 4. Numbers beyond those already converted
            // are left alone, so the closure must list a variable after those its type uses.
            if (s.Kind == 'B' && s.VarNr >= 1 && s.VarNr <= static_cast<int32_t>(constants.size())) {
                s.Kind = 'C';
                s.VarNr = constants[static_cast<size_t>(s.VarNr - 1)];
            }
        }
        PutCodePos(200, v.Pos);
        OutFile.PutSymbol('Q', 1);
        OutFile.PutSymbol('I', v.Ident);
        // The type is written from a clone, since the original arguments move into the variable's
        // entry below.
        WriteType(ResDesNode(v.ResNr, CloneList(v.Args), v.Ident, v.Pos));
        RegisterVariable(v.Ident, v.Pos);
        VarEntry& e = gIdents.Variables.back();
        e.ResNr = v.ResNr;
        e.ResArgs = std::move(v.Args);
        // Usable at once, because its type is already resolved and the proof may refer to it from
        // its first item.
        e.NotYetUsable = false;
        e.Chosen = true;
        constants.push_back(e.Nr);
    }
    gIdents.VarKind = savedKind;
}

/// Gives the identifier the next label number, accessible from now on; the number.
int32_t EnterLabel(int32_t ident) {
    // Counts on a local copy, so LabelCount changes only after the limit check has passed. Numbers
    // start at 1, which leaves 0 free to mean "no label".
    int32_t nr = gItemActions.LabelCount;
    base::IncIndexChecked(nr, base::LabIndex);
    gItemActions.LabelCount = nr;
    if (nr > gLabelHigh)
        gLabelHigh = nr;
    // Sized by the highest number ever given, not by nr. After a block ends numbers are reused,
    // and resizing to a lower nr would cut off entries that ProcessLocalReference still searches.
    gItemActions.LabelIdents.resize(static_cast<size_t>(gLabelHigh) + 1, 0);
    gItemActions.Accessible.resize(static_cast<size_t>(gLabelHigh) + 1, false);
    gItemActions.LabelIdents[static_cast<size_t>(nr)] = ident;
    gItemActions.Accessible[static_cast<size_t>(nr)] = true;
    return nr;
}

/// The check of 73 for a cluster whose conditions were read since.
void CheckPendingOwed() {
    // The conditions of a cluster follow it as separate items, so the check waits until CreateItem
    // sees an item of another kind or the registration block closes. Clearing the flag first means
    // one cluster is reported once.
    if (!gItemActions.OwedCheckPending)
        return;
    gItemActions.OwedCheckPending = false;
    if (gItemActions.OwedConditions != 0 && !gItemActions.CorrectnessRead)
        base::ReportError(gItemActions.LastDefPos, kConditionsOwedError);
    gItemActions.OwedConditions = 0;
    gItemActions.CorrectnessRead = false;
}

}  // namespace

// The main block is created last: its constructor stores the new counters in gItemActions and
// saves the counts of the tables, so a reset after it would lose the counters.
void InitParsing() {
    ResetIdentifierTables();
    gReservedVars.Clear();
    ResetExpressionState();
    gExprState.Item = ItemContext{};
    gItemActions = ItemActionsState{};
    gLabelHigh = 0;
    MakeCurrentBlock(std::make_unique<QovBlockObj>(blMain));
}

// ---------------------------------------------------------------------------------------------
// Blocks.

QovBlockObj::QovBlockObj(BlockKind aKind)
    : BlockObj(aKind),
      m_pos(base::CurPos),
      m_savedLabelCount(gItemActions.LabelCount),
      m_savedLinkPending(gItemActions.LinkPending),
      m_savedLinkPos(gItemActions.LinkPos),
      m_savedLinkAllowed(gItemActions.LinkAllowed),
      m_savedAccessible(gItemActions.Accessible),
      m_savedVarCount(gIdents.VarCount()),
      m_savedSymbols(MarkPrivateSymbols()) {
    // The initializer list has already saved labels, link, variable count and private symbols, so
    // whatever a case below adds belongs to this block and is undone by the destructor.
    switch (aKind) {
        case blMain:
            gIdents.VarKind = 'C';
            gItemActions.SchemeRefs = NewCounter();
            gItemActions.TheoremRefs = NewCounter();
            gItemActions.DefTheoremRefs = NewCounter();
            base::GlobalFormats = base::FormatsList::InitFromFile(base::EnvName + ".frm");
            OutFile.Init(base::ArticleName + ".par");
            break;
        case blDiffuse:
            PutCodePos(60, m_pos);
            break;
        case blHereby:
            PutCodePos(188, m_pos);
            break;
        case blProof:
            ++gExprState.Item.ProofCount;
            PutCodePos(47, m_pos);
            // Runs after the proof's opening record, so the generalizations are written inside the
            // proof. Their constants lie above the saved variable count and vanish when the proof
            // ends.
            GeneralizeClosure();
            break;
        case blDefinition:
            PutCodePos('+', m_pos);
            // Labels of definientia are collected anew for each definition block; its destructor
            // hands them to the enclosing text.
            gItemActions.DefiniensLabels.clear();
            gItemActions.DefBlockLabelBase = gItemActions.LabelCount;
            gItemActions.Redefinition = false;
            break;
        case blNotation:
            PutCodePos('-', m_pos);
            break;
        case blRegistration:
            PutCodePos('*', m_pos);
            break;
        case blCase:
            PutCodePos(231, m_pos);
            break;
        case blSuppose:
            PutCodePos(205, m_pos);
            break;
        case blPublicScheme:
            break;
    }
    gItemActions.MayLink = false;
    // A pending link belongs to the item that contains this block. Hiding it here keeps inner
    // items from consuming or reporting it, and the destructor brings it back.
    gItemActions.LinkPending = false;
}

// Restores the tables before the closing record is written. The order matters for definitions,
// whose definiens labels must be numbered in the enclosing text, that is, after the label count
// has gone back.
QovBlockObj::~QovBlockObj() {
    // No further item will come to trigger the deferred check for the last cluster, so it is made
    // here.
    if (kind == blRegistration)
        CheckPendingOwed();
    // The labels of the block are no longer accessible; their entries stay for the lookup.
    gItemActions.LabelCount = m_savedLabelCount;
    // The saved copy may be shorter than the label table, so it is extended with false: labels
    // entered inside the block become inaccessible. With 2 labels before a proof and 2 inside it,
    // numbers 3 and 4 are closed here, and the next label outside takes number 3 again.
    gItemActions.Accessible = m_savedAccessible;
    gItemActions.Accessible.resize(gItemActions.LabelIdents.size(), false);
    TruncateVariables(m_savedVarCount);
    RestorePrivateSymbols(m_savedSymbols);
    switch (kind) {
        case blMain: {
            PutCode('!');
            // One output stream serves both files, so the .par file must be finished before the
            // .ref file is opened.
            OutFile.Done();
            OutFile.Init(base::ArticleName + ".ref");
            WriteCounter(*gItemActions.SchemeRefs, 0);
            WriteCounter(*gItemActions.TheoremRefs, 1);
            WriteCounter(*gItemActions.DefTheoremRefs, 1);
            OutFile.Done();
            gItemActions.SchemeRefs.reset();
            gItemActions.TheoremRefs.reset();
            gItemActions.DefTheoremRefs.reset();
            break;
        }
        case blProof:
            --gExprState.Item.ProofCount;
            PutCodePos('>', base::CurPos);
            break;
        // EnterLabel runs after the count and the accessibility were restored, so these labels
        // continue the outer numbering and stay accessible once the block is gone.
        case blDefinition:
            // The definiens labels become labels of the enclosing text.
            for (int32_t ident : gItemActions.DefiniensLabels)
                EnterLabel(ident);
            gItemActions.DefiniensLabels.clear();
            PutCodePos('>', base::CurPos);
            break;
        case blDiffuse:
        case blHereby:
        case blCase:
        case blSuppose:
        case blNotation:
        case blRegistration:
            PutCodePos('>', base::CurPos);
            break;
        case blPublicScheme:
            break;
    }
    // A block is a sentence the next item may be linked to.
    gItemActions.MayLink = kind == blDiffuse || kind == blHereby;
    // A link the item of the block was given is still its item's to consume.
    gItemActions.LinkPending = m_savedLinkPending;
    gItemActions.LinkPos = m_savedLinkPos;
    gItemActions.LinkAllowed = m_savedLinkAllowed;
}

void QovBlockObj::ProcessLinkage() {
    if (CurWord.Kind != TokenKind::syThen && CurWord.Kind != TokenKind::syHence)
        return;
    if (!gItemActions.MayLink)
        base::ErrorAtCurPos(kLinkNotAllowedError);
    // A link with nothing to link to is reported, yet still recorded as pending. LinkAllowed then
    // makes FinishSimpleJustification write the inference with kind 63.
    gItemActions.LinkAllowed = gItemActions.MayLink;
    gItemActions.LinkPending = true;
    gItemActions.LinkPos = base::CurPos;
}

void QovBlockObj::ProcessRedefine() {
    gItemActions.Redefinition = true;
}

// Unlike a cluster, a definition is checked at once, since its conditions have been read by the
// time this is called. Both fields are reset so that the next definition owes nothing from this
// one.
void QovBlockObj::FinishDefinition() {
    if (gItemActions.OwedConditions != 0 && !gItemActions.CorrectnessRead)
        base::ReportError(gItemActions.LastDefPos, kConditionsOwedError);
    gItemActions.OwedConditions = 0;
    gItemActions.CorrectnessRead = false;
}

void QovBlockObj::CreateItem(ItemKind aKind) {
    // Correctness items answer the conditions a cluster owes, so they must not trigger the check;
    // any other item shows that no more of them will follow.
    if (aKind != itCorrCond && aKind != itCorrectness)
        CheckPendingOwed();
    MakeCurrentItem(std::make_unique<QovItemObj>(aKind));
}

void QovBlockObj::CreateBlock(BlockKind aKind) {
    MakeCurrentBlock(std::make_unique<QovBlockObj>(aKind));
}

// ---------------------------------------------------------------------------------------------
// Items.

QovItemObj::QovItemObj(ItemKind aKind) : ItemObj(aKind), m_pos(base::CurPos) {
    // Only items whose opening does not depend on what follows are written here. Others wait: an
    // exemplification writes 207 or 201 once its form is known, and a "let" writes 200 for each
    // segment.
    switch (aKind) {
        case itTheorem:
            PutCode(236);
            break;
        case itChoice:
            PutCode(206);
            break;
        case itPerCases:
            PutCodePos(227, m_pos);
            break;
        case itConclusion:
            PutCodePos(203, m_pos);
            break;
        case itAssumption:
            PutCodePos(202, m_pos);
            break;
        case itExistentialAssumption:
            PutCodePos(204, m_pos);
            break;
        case itReconsider:
            PutCode(230);
            break;
        case itDefPred:
        case itDefFunc:
        case itDefMode:
        case itDefStruct:
        case itCluster:
        case itIdentify:
            StartDefinitionItem();
            break;
        case itProperty:
        case itCorrCond:
        case itCorrectness:
            StartConditionItem();
            break;
        case itPredNotation:
        case itFuncNotation:
        case itModeNotation:
        case itAttrSynonym:
        case itAttrAntonym:
            StartNotationItem();
            break;
        default:
            break;
    }
}

// Writes what is complete only at the end of the item, then settles the link state: first whether
// the item used its own link, then whether the next item may link to it.
QovItemObj::~QovItemObj() {
    switch (kind) {
        case itPrivFuncDefinition: {
            ExprPtr t = TakeCurrent(gExprState.CurTerm);
            WriteTerm(*t);
            // The arguments $1, $2, ... have meaning only inside the definiens, so they are closed
            // together with the item.
            gExprState.Item.LociOpen = false;
            break;
        }
        case itPrivPredDefinition: {
            ExprPtr f = gExprState.CurFormula ? std::move(gExprState.CurFormula)
                                              : std::make_unique<InCorrFormula>(base::CurPos);
            WriteFormula(*f);
            gExprState.Item.LociOpen = false;
            break;
        }
        case itDefPred:
        case itDefFunc:
        case itDefMode:
            FinishDefinitionItem();
            break;
        case itCluster:
            FinishCluster();
            break;
        case itDefStruct:
            FinishStructure();
            break;
        case itIdentify:
            FinishIdentify();
            break;
        case itFuncNotation:
            CompleteFunctorPatterns(2);
            break;
        case itCanceled:
            // Each cancelled theorem stands as a theorem of verum.
            for (int32_t i = 0; i < m_canceled; ++i) {
                PutCode(236);
                if (gBlockPtr && gBlockPtr->kind == blMain) {
                    OutFile.PutSymbol('E', 0);
                    OutFile.PutInt(0);
                    OutFile.PutPos(m_pos);
                    PutCode(229);
                    WriteFormula(VerumFormula(m_pos));
                }
            }
            break;
        default:
            break;
    }
    // A justification clears LinkPending when it consumes the link. One still pending here was
    // used by nothing, and the error goes to the linking word, not to the end of the item.
    if (gItemActions.LinkPending) {
        base::ReportError(gItemActions.LinkPos, kLinkUnusedError);
        gItemActions.LinkPending = false;
    }
    switch (kind) {
        case itRegularStatement:
        case itConclusion:
        case itChoice:
        case itTheorem:
        case itExemplification:
        case itConstantDefinition:
        // Assumptions are sentences too: "assume A; then B" uses A.
        case itAssumption:
        case itExistentialAssumption:
        case itCaseHead:
        case itSupposeHead:
            gItemActions.MayLink = true;
            break;
        case itGeneralization:
            gItemActions.MayLink = m_letAssumes;
            break;
        default:
            gItemActions.MayLink = false;
            break;
    }
}

void QovItemObj::CreateExpression(ExpKind expKind) {
    MakeCurrentExpression(std::make_unique<ComExpressionObj>(expKind));
}

// Looks one word ahead, because an identifier is a label only when a colon follows. Without a
// label the same fields are written with zeros, so the record keeps its shape.
void QovItemObj::ProcessLabel() {
    if (CurWord.Kind == TokenKind::Identifier && AheadWord.Kind == TokenKind::syColon) {
        OutFile.PutSymbol('E', EnterLabel(CurWord.Nr));
        OutFile.PutInt(CurWord.Nr);
    } else {
        OutFile.PutSymbol('E', 0);
        OutFile.PutInt(0);
    }
    OutFile.PutPos(base::CurPos);
}

void QovItemObj::FinishProposition() {
    PutCode(229);
    ExprPtr f = TakeCurrent(gExprState.CurFormula);
    WriteFormula(*f);
}

void QovItemObj::StartConstantDefinition() {
    // Identifier 0 stands for a missing name, so that the record can still be written after a
    // syntax error.
    m_ident = CurWord.Kind == TokenKind::Identifier ? CurWord.Nr : 0;
}

void QovItemObj::StartExemplificationWithEquality() {
    m_ident = CurWord.Nr;
    // The position is kept because the record is written only after the term has been read.
    m_pos = base::CurPos;
}

// The variable is entered after its term was parsed and written, so in "set x = t" an x inside t
// means an earlier x, not the new constant. The kind of new variables is put back, and only the
// newest entry is made usable.
void QovItemObj::FinishEquatedTerm() {
    ExprPtr t = TakeCurrent(gExprState.CurTerm);
    if (kind == itExemplification)
        PutCodePos(207, m_pos);
    else
        PutCode(224);
    OutFile.PutSymbol('I', m_ident);
    WriteTerm(*t);
    // Both take x = t and set x = t introduce the constant x, usable after its term; the
    // Analyzer numbers it as the next constant too.
    const char saved = gIdents.VarKind;
    gIdents.VarKind = 'C';
    RegisterVariable(m_ident, base::CurPos);
    gIdents.VarKind = saved;
    MakeVariablesUsable(gIdents.VarCount() - 1);
}

// An exemplification by a bare term introduces no constant, so nothing is entered in the variable
// table.
void QovItemObj::FinishExemplification() {
    ExprPtr t = TakeCurrent(gExprState.CurTerm);
    PutCodePos(201, m_pos);
    WriteTerm(*t);
}

void QovItemObj::StartFixedSegment() {
    m_segmentStart = gIdents.VarCount();
    // FinishFixedSegment tells a typed segment from an untyped one by whether CurType is set, so a
    // type left by an earlier expression must be dropped here.
    gExprState.CurType.reset();
}

void QovItemObj::ProcessFixedVariable() {
    if (CurWord.Kind != TokenKind::Identifier)
        return;
    if (kind != itGeneralization && kind != itChoice && kind != itExistentialAssumption)
        base::InternalError(2090);
    gIdents.VarKind = 'C';
    // The variable stays unusable until FinishFixedSegment has dealt with the type of the segment.
    RegisterVariable(CurWord.Nr, base::CurPos);
    // A chosen variable is not one a definition may take as a locus.
    if (kind == itChoice)
        gIdents.Variables.back().Chosen = true;
}

void QovItemObj::FinishFixedSegment() {
    const bool generalization = kind == itGeneralization;
    // Counts segments that have a type or at least one variable. FinishFixedVariables uses the
    // count to decide whether a "let" gets its closing mark.
    if (gExprState.CurType || m_segmentStart < gIdents.VarCount())
        ++m_segmentsWritten;
    // A typed segment is one record for all its variables: "let x, y be T" writes Q 2, both
    // identifiers and T once. They become usable only after the type is written.
    if (gExprState.CurType) {
        ExprPtr type = std::move(gExprState.CurType);
        if (generalization)
            PutCodePos(200, type->Pos);
        OutFile.PutSymbol('Q', gIdents.VarCount() - m_segmentStart);
        for (int32_t i = m_segmentStart; i < gIdents.VarCount(); ++i)
            OutFile.PutSymbol('I', gIdents.Variables[static_cast<size_t>(i)].Ident);
        WriteType(*type);
        TypeSegment(m_segmentStart, true);
        return;
    }
    // An untyped segment gives each variable a record with its own reserved type, so "let x, y"
    // writes Q 1 twice. The k-th type belongs to the variable at m_segmentStart + k, as
    // TypeSegment returns one type per variable in order.
    ExprList types = TypeSegment(m_segmentStart, false);
    for (size_t k = 0; k < types.size(); ++k) {
        const VarEntry& v = gIdents.Variables[static_cast<size_t>(m_segmentStart) + k];
        if (generalization)
            PutCodePos(200, v.Pos);
        OutFile.PutSymbol('Q', 1);
        OutFile.PutSymbol('I', v.Ident);
        WriteType(*types[k]);
    }
}

void QovItemObj::FinishFixedVariables() {
    // Each segment of a "let" begins with 200, which tells the reader what the item is: a
    // "let" whose segments were all lost to a syntax error writes nothing.
    if (kind == itGeneralization && m_segmentsWritten == 0)
        return;
    OutFile.PutChar(';');
}

void QovItemObj::StartReservationSegment() {
    m_reserved.clear();
}

void QovItemObj::ProcessReservedIdentifier() {
    if (CurWord.Kind == TokenKind::Identifier)
        m_reserved.push_back(CurWord.Nr);
}

void QovItemObj::FinishReservationSegment() {
    ExprPtr type = std::move(gExprState.CurType);
    if (!type)
        type = std::make_unique<InCorrType>(base::CurPos);
    // The free reserved variables of the type become the reservation's own variables, each
    // with its reserved type; they are numbered as bound variables of the reservation, a
    // variable after those its type uses.
    std::vector<ReservationFreeVar> freeVars;
    ExprList types;
    // Entries no longer used get no number, so the remaining ones are numbered 1, 2, ... without
    // gaps. The reservation of each is looked up before this segment enters its own identifiers,
    // so an identifier reserved here and used in its own type refers to its earlier reservation.
    for (ReservedVar& v : gReservedVars.Entries)
        if (v.UseCount > 0) {
            v.VarNr = static_cast<int32_t>(freeVars.size()) + 1;
            const int32_t resNr = ReservationOf(v.Ident);
            freeVars.push_back({v.Ident, resNr});
            if (resNr == 0)
                base::ReportError(v.Pos, kNoReservationError);
        }
    // A second pass, because the arguments need the numbers given in the first. If X has number 1
    // and A, reserved with a type that uses X, has number 2, the type of A gets the argument B 1.
    // A variable without reservation still gets a node, with reservation 0, so the list keeps one
    // type per free variable.
    for (const ReservationFreeVar& fv : freeVars) {
        ExprList args;
        if (fv.ResNr > 0)
            for (const ReservationFreeVar& inner : gIdents.Reservations[fv.ResNr - 1].FreeVars) {
                int32_t nr = gReservedVars.Find(inner.Ident);
                const int32_t bound = nr > 0 ? gReservedVars.At(nr).VarNr : 0;
                args.push_back(std::make_unique<SimpleTerm>('B', bound, base::CurPos));
            }
        types.push_back(std::make_unique<ResDesNode>(fv.ResNr, std::move(args), fv.Ident,
                                                     base::CurPos));
    }
    BoundRenumbering r;
    // Must be read before freeVars is moved into RegisterReservation below.
    r.FinalDepth = static_cast<int32_t>(freeVars.size());
    type->RenumberBoundVars(r);
    PutCode(215);
    WriteTypeList(types);
    WriteType(*type);
    // All identifiers of the segment share one reservation and therefore one number.
    const int32_t nr = RegisterReservation(std::move(freeVars));
    for (int32_t ident : m_reserved)
        RegisterReservedIdent(ident, nr);
    // The next segment or sentence must start with an empty table, or the variables counted here
    // would be taken for its own.
    gReservedVars.Clear();
}

void QovItemObj::StartIterativeStep() {
    PutCodePos(193, base::CurPos);
    // A link does not carry over into the steps of an iterative equality, so their justifications
    // are written as unlinked.
    gItemActions.LinkPending = false;
}

void QovItemObj::FinishIterativeStepTerm() {
    ExprPtr t = TakeCurrent(gExprState.CurTerm);
    WriteTerm(*t);
}

// Starts from a fresh inference, so no references or scheme numbers remain from the previous one.
// The link is copied now, while it is still pending; FinishSimpleJustification clears it.
void QovItemObj::StartSimpleJustification() {
    ParsedInference& inf = gItemActions.Inference;
    inf = ParsedInference{};
    inf.Pos = base::CurPos;
    inf.Linked = gItemActions.LinkPending;
}

void QovItemObj::StartSchemeReference() {
    gItemActions.Inference.Kind = 34;
}

// The whole list is scanned and the last match wins, so a later scheme hides an earlier one of the
// same identifier. Numbers are positions counted from 1, and uses are counted under article 0. An
// undeclared scheme leaves number 0, which later turns the inference into kind 63.
void QovItemObj::ProcessLocalSchemeReference() {
    const auto& schemes = gItemActions.Schemes;
    int32_t nr = 0;
    for (size_t i = 0; i < schemes.size(); ++i)
        if (schemes[i] == CurWord.Nr)
            nr = static_cast<int32_t>(i) + 1;
    if (nr == 0)
        base::ErrorAtCurPos(kSchemeNotDeclaredError);
    else
        gItemActions.SchemeRefs->Up(0, nr);
    gItemActions.Inference.SchemeNr = nr;
}

void QovItemObj::StartSchemeLibraryReference() {
    // Must be set before ProcessSchemeNumber, which counts the use under this article.
    gItemActions.Inference.SchemeArticle = CurWord.Nr;
}

void QovItemObj::ProcessSchemeNumber() {
    // A word that is not a numeral is treated as 0 and reported, and nothing is counted for it.
    const int32_t nr = CurWord.Kind == TokenKind::Numeral ? CurWord.Nr : 0;
    if (nr == 0) {
        base::ErrorAtCurPos(kZeroReferenceError);
    } else {
        gItemActions.SchemeRefs->Up(gItemActions.Inference.SchemeArticle, nr);
    }
    gItemActions.Inference.SchemeNr = nr;
}

void QovItemObj::ProcessLocalReference() {
    const int32_t ident = CurWord.Nr;
    int32_t found = 0;
    bool seen = false;
    // Searches from the highest number ever given, so the newest accessible label of the
    // identifier wins. Labels of closed blocks are met too, but only decide the error: an
    // identifier found just among them is reported as not accessible, one found nowhere as not
    // found.
    for (int32_t nr = gLabelHigh; nr >= 1; --nr) {
        if (gItemActions.LabelIdents[static_cast<size_t>(nr)] != ident)
            continue;
        if (gItemActions.Accessible[static_cast<size_t>(nr)]) {
            found = nr;
            break;
        }
        seen = true;
    }
    if (found == 0)
        base::ErrorAtCurPos(seen ? kLabelNotAccessibleError : kLabelNotFoundError);
    // The counter serves only to check the limit on references before one more is added. An
    // unresolved reference is still stored, with zeros for label and identifier.
    int count = static_cast<int>(gItemActions.Inference.Refs.size());
    base::IncIndexChecked(count, base::RefIndex);
    gItemActions.Inference.Refs.push_back({'l', found, found ? ident : 0, base::CurPos});
}

void QovItemObj::StartLibraryReferences() {
    // The article holds for all numbers that follow until the next library reference sets another.
    m_article = CurWord.Nr;
}

void QovItemObj::StartLibraryReferenceNumber() {
    // Must run before each number: the flag selects which counter ProcessReferenceNumber raises
    // and which letter, 'd' or 't', the reference gets.
    m_defReference = CurWord.Kind == TokenKind::syReferenceKind;
}

void QovItemObj::ProcessReferenceNumber() {
    const int32_t nr = CurWord.Kind == TokenKind::Numeral ? CurWord.Nr : 0;
    if (nr == 0) {
        base::ErrorAtCurPos(kZeroReferenceError);
    } else {
        (m_defReference ? gItemActions.DefTheoremRefs : gItemActions.TheoremRefs)
            ->Up(m_article, nr);
    }
    int count = static_cast<int>(gItemActions.Inference.Refs.size());
    base::IncIndexChecked(count, base::RefIndex);
    gItemActions.Inference.Refs.push_back(
        {m_defReference ? 'd' : 't', m_article, nr, base::CurPos});
}

void QovItemObj::StartPrivateDefinition() {
    m_ident = CurWord.Kind == TokenKind::Identifier ? CurWord.Nr : 0;
    m_argTypes.clear();
}

void QovItemObj::ProcessArgumentType() {
    ExprPtr type = std::move(gExprState.CurType);
    if (!type)
        type = std::make_unique<InCorrType>(base::CurPos);
    // An argument beyond the limit is reported and its type replaced by an incorrect one, but it
    // still takes its place, so the argument count matches what was written.
    if (static_cast<int32_t>(m_argTypes.size()) >= base::IndexLimit(base::ArgIndex)) {
        base::ErrorAtCurPos(kTooManyArgumentsError);
        type = std::make_unique<InCorrType>(base::CurPos);
    }
    m_argTypes.push_back(std::move(type));
}

// The count is taken before the types are cleared, since it serves both the symbol's entry and the
// number of loci. The loci stay open until the item's destructor has written the definiens.
void QovItemObj::FinishPrivateDefinitionArguments() {
    const auto argc = static_cast<int32_t>(m_argTypes.size());
    if (kind == itPrivFuncDefinition) {
        RegisterPrivateFunctor('H', m_ident, argc);
        PutCode(250);
        OutFile.PutSymbol('H', gIdents.Functors.back().Nr);
    } else {
        RegisterPrivatePredicate('S', m_ident, argc);
        PutCode(249);
        OutFile.PutSymbol('S', gIdents.Predicates.back().Nr);
    }
    WriteTypeList(m_argTypes);
    m_argTypes.clear();
    // The definiens speaks of its arguments as $1, $2, ...
    gExprState.Item.LociOpen = true;
    gExprState.Item.LociCount = argc;
}

void QovItemObj::StartReconsideredVariable() {
    m_ident = CurWord.Kind == TokenKind::Identifier ? CurWord.Nr : 0;
    m_pos = base::CurPos;
}

void QovItemObj::FinishReconsideredTerm() {
    ExprPtr t = TakeCurrent(gExprState.CurTerm);
    OutFile.PutSymbol('I', m_ident);
    OutFile.PutChar('.');
    WriteTerm(*t);
    // The identifier is only remembered here. Entering it now would make the following terms and
    // the type refer to the new constant instead of the old variable.
    m_reconsidered.push_back(m_ident);
}

void QovItemObj::FinishReconsideredIdentifier() {
    // The variable itself is the term.
    const VarRef ref = LookupVariable(m_ident, m_pos);
    ExprPtr t;
    if (ref.Kind == 'X') {
        t = std::make_unique<InCorrTerm>(m_pos);
    } else {
        t = std::make_unique<SimpleTerm>(static_cast<uint8_t>(ref.Kind), ref.Nr, m_pos);
    }
    OutFile.PutSymbol('I', m_ident);
    OutFile.PutChar('.');
    WriteTerm(*t);
    m_reconsidered.push_back(m_ident);
}

void QovItemObj::StartReconsiderType() {
    OutFile.PutChar(';');
}

void QovItemObj::FinishReconsidering() {
    ExprPtr type = std::move(gExprState.CurType);
    if (!type)
        type = std::make_unique<InCorrType>(base::CurPos);
    PutCode(212);
    WriteType(*type);
    // The reconsidered identifiers are new constants of the given type.
    const int32_t from = gIdents.VarCount();
    gIdents.VarKind = 'C';
    for (int32_t ident : m_reconsidered)
        RegisterVariable(ident, m_pos);
    MakeVariablesUsable(from);
}

/// The propositions of an assumption, a case or supposition head and a let ... such that end
/// with ";", so that the reader knows where they end: a labelled statement may follow them.
void QovItemObj::FinishAssumption() {
    OutFile.PutChar(';');
}

/// The conditions of a consider or a given end with ";" for the same reason.
void QovItemObj::FinishChoiceConditions() {
    OutFile.PutChar(';');
}

void QovItemObj::FinishTheorem() {
    // The number of cancelled theorems is the numeral just read, or 1 when there is none. The
    // destructor writes that many records.
    if (kind == itCanceled)
        m_canceled = PrevWord.Kind == TokenKind::Numeral ? PrevWord.Nr : 1;
}

void QovItemObj::FinishSimpleJustification() {
    ParsedInference& inf = gItemActions.Inference;
    const TokenKind next = CurWord.Kind;
    // Kind 63 replaces the inference's own kind when the parser lost its place, when the next word
    // cannot follow a justification, when a scheme was not resolved, or when the link was not
    // allowed. The remaining fields and the references are written all the same, so the record has
    // one layout for every kind.
    if (!Synchronised ||
        (next != TokenKind::sySemiColon && next != TokenKind::syIterativeEquality) ||
        (inf.Kind == 34 && inf.SchemeNr == 0) || (inf.Linked && !gItemActions.LinkAllowed))
        inf.Kind = 63;
    PutCode(34);
    PutCode(inf.Kind);
    OutFile.PutInt(inf.SchemeArticle);
    OutFile.PutInt(inf.SchemeNr);
    OutFile.PutBool(inf.Linked);
    for (const ParsedReference& r : inf.Refs) {
        OutFile.PutChar(r.Kind);
        OutFile.PutInt(r.First);
        OutFile.PutInt(r.Second);
        OutFile.PutPos(r.Pos);
    }
    OutFile.PutChar(';');
    OutFile.PutPos(inf.Pos);
    // Marks the link as consumed; otherwise the item's destructor would report it as unused.
    gItemActions.LinkPending = false;
}

}  // namespace checker::parser
