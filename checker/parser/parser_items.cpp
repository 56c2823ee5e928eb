// The parser of the text proper: the main loop, the items of the top level and of definition,
// notation and registration blocks, statements, justifications, references, proofs, case
// reasoning and schemes.
#include "checker/parser/parser.h"
#include "checker/parser/syntax_errors.h"
#include "checker/parser/syntax_objects.h"

namespace checker::parser {

using enum TokenKind;

namespace {

ItemObj& Item() {
    return *gItemPtr;
}

BlockObj& Block() {
    return *gBlockPtr;
}

/// Tokens at which a reasoning ends.
constexpr TokenSet kReasoningEnd = {
    syEnd,
    EOT,
    syRegistration,
    syDefinition,
    syNotation,
    syBegin,
    sySuppose,
    syReserve,
    syPer,
    syScheme,
    syCase,
    syTheorem,
};

/// Tokens at which a definition, notation or registration block, a case reasoning and a
/// skipped proof end before their "end" (the case reasoning also ends at "end").
constexpr TokenSet kBlockEnd = {
    EOT,
    syRegistration,
    syDefinition,
    syNotation,
    syBegin,
    syReserve,
    syScheme,
    syTheorem,
};

/// Tokens that open a statement's formula (or its proof) in a regular statement.
constexpr TokenSet kFormulaStart = {
    syThesis,
    syContradiction,
    syLeftParent,
    syProof,
    syNow,
    syEquality,
    syAtProof,
    StructureSymbol,
    Identifier,
    LeftFunctorBracketSymbol,
    Numeral,
    FunctorSymbol,
    syDollarSign,
    syLeftBracket,
    syLeftBrace,
    syThe,
    syIt,
    PredicateSymbol,
    syEx,
    syFor,
    syNot,
};

bool IsCaseToken(TokenKind k) {
    return k == syCase || k == sySuppose;
}

/// An item loop's guard against an item that reads nothing: a token that no branch of the
/// loop takes (such as "hereby" outside a reasoning) is skipped, so that the loop goes on.
class ItemProgress {
public:
    ItemProgress() : m_start(TokensRead()) {}

    void SkipWhenStuck() const {
        if (TokensRead() == m_start && CurTok() != EOT)
            NextToken();
    }

private:
    int64_t m_start;
};

void ParseJustification();
void ParseProof();
void ParseReasoning();
void ParseCaseReasoning();

void ParseSimpleJustification();

/// A list of references after "by" or "(": local labels and library references.
void ParseReferences() {
    Item().StartReferences();
    do {
        Accept();  // the opening token or the comma
        if (CurTok() == QAXIdentifier) {
            Item().StartLibraryReferences();
            Accept();
            if (CurTok() == syColon) {
                do {
                    Accept();  // the colon or the comma
                    Item().StartLibraryReferenceNumber();
                    if (CurTok() == syReferenceKind) {
                        if (CurTokNr() != 1)
                            SemanticError(312);
                        Accept();
                    }
                    Item().ProcessReferenceNumber();
                    Expect(Numeral, 307);
                } while (CurTok() == syComma && AheadTok() != Identifier &&
                         AheadTok() != QAXIdentifier);
            } else {
                ErrorAfterPrevious(384);
            }
            Item().FinishLibraryReferences();
        } else if (CurTok() == Identifier) {
            Item().ProcessLocalReference();
            Accept();
        } else {
            SyntaxError(308);
        }
    } while (CurTok() == syComma);
    Item().FinishReferences();
}

/// "from" and a scheme, local or of a library article, with its optional references.
void ParseSchemeReference() {
    Item().StartSchemeReference();
    Accept();
    if (CurTok() == QAXIdentifier) {
        Item().StartSchemeLibraryReference();
        Accept();
        if (CurTok() == syColon) {
            Accept();
            Item().StartSchemeReferenceNumber();
            if (CurTok() == syReferenceKind && CurTokNr() == 2) {
                Accept();
            } else {
                SemanticError(313);
                if (CurTok() == syReferenceKind)
                    Accept();
            }
            Item().ProcessSchemeNumber();
            Expect(Numeral, 307);
        } else {
            ErrorAfterPrevious(384);
        }
        Item().FinishSchemeLibraryReference();
    } else if (CurTok() == Identifier) {
        Item().ProcessLocalSchemeReference();
        Accept();
    } else {
        SyntaxError(308);
    }
    if (CurTok() == syLeftParent) {
        ParseReferences();
        Expect(syRightParent, 370);
    }
    Item().FinishSchemeReference();
}

void ParseSimpleJustification() {
    Item().StartSimpleJustification();
    switch (CurTok()) {
    case syFrom:
        ParseSchemeReference();
        break;
    case syBy:
        ParseReferences();
        break;
    case sySemiColon:
    case syIterativeEquality:
        break;
    default:
        SyntaxError(395);
        break;
    }
    Item().FinishSimpleJustification();
}

/// "@proof" and everything up to its matching "end", unparsed. A top-level keyword before the
/// matching "end" ends it with 214/215.
void ParseSkippedProof() {
    Block().StartSkippedProof();
    base::Position start = base::CurPos;
    NextToken();
    int depth = 1;
    while (depth > 0) {
        switch (CurTok()) {
        case syProof:
        case syNow:
        case syAtProof:
        case syHereby:
        case sySuppose:
        case syCase:
            ++depth;
            break;
        case syEnd:
            --depth;
            break;
        default:
            if (kBlockEnd.Contains(CurTok())) {
                ExpectEnd(start);
                return;
            }
            break;
        }
        NextToken();
    }
    Block().FinishSkippedProof();
}

void ParseJustification() {
    if (CurTok() == syProof)
        ParseProof();
    else if (CurTok() == syAtProof)
        ParseSkippedProof();
    else
        ParseSimpleJustification();
}

/// Label, proposition and justification of a statement, with the steps of an iterative
/// equality; "now" makes it a diffuse statement.
void ParseJustifiedStatement() {
    ParseLabel();
    Item().StartStatement();
    if (CurTok() == syNow) {
        ParseProof();
        return;
    }
    ParseProposition();
    if (CurTok() == syProof) {
        ParseProof();
    } else if (CurTok() == syAtProof) {
        ParseSkippedProof();
    } else {
        ParseSimpleJustification();
        while (CurTok() == syIterativeEquality) {
            Item().StartIterativeStep();
            Accept();
            ParseTermExpression();
            Item().FinishIterativeStepTerm();
            ParseSimpleJustification();
        }
    }
}

/// Propositions joined by "and", each with its label.
void ParseConjoinedPropositions() {
    do {
        ParseLabel();
        ParseProposition();
        Item().FinishAssumedProposition();
    } while (Occurs(syAnd));
}

/// The propositions of "assume" or of a case head.
void ParseAssumption() {
    if (Occurs(syThat)) {
        ParseConjoinedPropositions();
    } else {
        ParseLabel();
        ParseProposition();
        Item().FinishAssumedProposition();
    }
    Item().FinishAssumption();
}

/// The variable segments of let, consider and given; with conditions, the "such that" part of
/// consider and given.
void ParseFixedVariables(bool withConditions) {
    Item().StartFixedVariables();
    do {
        Item().StartFixedSegment();
        for (;;) {
            Item().ProcessFixedVariable();
            Expect(Identifier, 300);
            if (!Occurs(syComma))
                break;
        }
        Item().StartFixedSegmentType();
        if (Occurs(syBe) || Occurs(syBeing))
            ParseTypeExpression();
        Item().FinishFixedSegment();
    } while (Occurs(syComma));
    Item().FinishFixedVariables();
    if (!withConditions)
        return;
    if (Occurs(sySuch)) {
        Expect(syThat, 350);
        do {
            Item().StartSuchThatCondition();
            ParseLabel();
            ParseProposition();
            Item().FinishSuchThatCondition();
        } while (Occurs(syAnd));
    }
    Item().FinishChoiceConditions();
}

/// "let" with its variables and, where allowed, its "such that" assumption.
void ParseGeneralization(bool withAssumption) {
    gBlockPtr->CreateItem(itGeneralization);
    Accept();
    ParseFixedVariables(false);
    if (withAssumption && CurTok() == sySuch) {
        Item().StartLetAssumption();
        Accept();
        Expect(syThat, 350);
        ParseConjoinedPropositions();
        Item().FinishAssumption();
    }
}

/// Argument types of a private definition or a scheme parameter, up to the closing bracket.
void ParseArgumentTypes() {
    if (CurTok() == syRightParent || CurTok() == syRigthBracket)
        return;
    do {
        ParseTypeExpression();
        Item().ProcessArgumentType();
    } while (Occurs(syComma));
}

void ParseRegularStatement() {
    Block().ProcessLinkage();
    Occurs(syThen);
    if (kFormulaStart.Contains(CurTok())) {
        gBlockPtr->CreateItem(itRegularStatement);
        ParseJustifiedStatement();
        return;
    }
    switch (CurTok()) {
    case syConsider:
        gBlockPtr->CreateItem(itChoice);
        Accept();
        ParseFixedVariables(true);
        ParseSimpleJustification();
        break;
    case sySet:
        gBlockPtr->CreateItem(itConstantDefinition);
        Accept();
        do {
            Item().StartConstantDefinition();
            Expect(Identifier, 300);
            Expect(syEquality, 380);
            ParseTermExpression();
            Item().FinishEquatedTerm();
        } while (Occurs(syComma));
        break;
    case syReconsider:
        gBlockPtr->CreateItem(itReconsider);
        Accept();
        do {
            Item().StartReconsideredVariable();
            Expect(Identifier, 300);
            if (Occurs(syEquality)) {
                ParseTermExpression();
                Item().FinishReconsideredTerm();
            } else {
                Item().FinishReconsideredIdentifier();
            }
        } while (Occurs(syComma));
        Item().StartReconsiderType();
        Expect(syAs, 388);
        ParseTypeExpression();
        Item().FinishReconsidering();
        ParseSimpleJustification();
        break;
    case syDeffunc:
        gBlockPtr->CreateItem(itPrivFuncDefinition);
        Accept();
        Item().StartPrivateDefinition();
        Expect(Identifier, 300);
        Expect(syLeftParent, 360);
        ParseArgumentTypes();
        Item().FinishPrivateDefinitionArguments();
        Expect(syRightParent, 370);
        Expect(syEquality, 380);
        ParseTermExpression();
        break;
    case syDefpred:
        gBlockPtr->CreateItem(itPrivPredDefinition);
        Accept();
        Item().StartPrivateDefinition();
        Expect(Identifier, 300);
        Expect(syLeftBracket, 361);
        ParseArgumentTypes();
        Item().FinishPrivateDefinitionArguments();
        Expect(syRigthBracket, 371);
        Expect(syMeans, 386);
        ParseFormulaExpression();
        break;
    default:
        gBlockPtr->CreateItem(itIncorrItem);
        SyntaxError(391);
        break;
    }
}

/// "case", "suppose" or "per" where no case reasoning may stand, and the items out of their
/// place in a notation block.
void ParseCaseOutsideProof() {
    switch (CurTok()) {
    case sySuppose:
    case syCase:
        SemanticError(391);
        Accept();
        Occurs(syThat);
        ParseRegularStatement();
        break;
    case syPer:
        gBlockPtr->CreateItem(itIncorrItem);
        SemanticError(391);
        Accept();
        if (Occurs(syCases)) {
            ParseLabel();
            Item().StartStatement();
            // The proposition of a misplaced "per cases" is only an incorrect formula.
            Item().StartProposition();
            Item().CreateExpression(exFormula);
            gExpPtr->CreateSubexpression();
            gSubexpPtr->InsertIncorrectFormula();
            KillSubexpression();
            KillExpression();
            Item().FinishProposition();
            ParseSimpleJustification();
        }
        break;
    default:
        SemanticError(392);
        Synchronised = true;
        ParseRegularStatement();
        break;
    }
}

void ParseReasoningItem() {
    switch (CurTok()) {
    case syHence:
        Block().ProcessLinkage();
        Accept();
        gBlockPtr->CreateItem(itConclusion);
        ParseJustifiedStatement();
        break;
    case syHereby:
        gBlockPtr->CreateItem(itConclusion);
        ParseProof();
        break;
    case syLet:
        ParseGeneralization(true);
        break;
    case syTake:
        gBlockPtr->CreateItem(itExemplification);
        Accept();
        do {
            if (CurTok() == Identifier && AheadTok() == syEquality) {
                Item().StartExemplificationWithEquality();
                Accept();
                Accept();
                ParseTermExpression();
                Item().FinishEquatedTerm();
            } else {
                Item().StartExemplification();
                ParseTermExpression();
                Item().FinishExemplification();
            }
        } while (Occurs(syComma));
        break;
    case syAssume:
        gBlockPtr->CreateItem(itAssumption);
        Accept();
        ParseAssumption();
        break;
    case syThus:
        Accept();
        Block().ProcessLinkage();
        Occurs(syThen);
        gBlockPtr->CreateItem(itConclusion);
        ParseJustifiedStatement();
        break;
    case syGiven:
        gBlockPtr->CreateItem(itExistentialAssumption);
        Accept();
        ParseFixedVariables(true);
        break;
    default:
        ParseRegularStatement();
        break;
    }
}

/// The items of a proof up to its case reasoning or its "end".
void ParseReasoning() {
    for (;;) {
        Synchronised = true;
        if (kReasoningEnd.Contains(CurTok()))
            return;
        ItemProgress progress;
        ParseReasoningItem();
        FinishItem();
        progress.SkipWhenStuck();
    }
}

/// One "case" or "suppose" block of a case reasoning.
void ParseCase(TokenKind first) {
    bool isCase = CurTok() == syCase;
    base::Position start = base::CurPos;
    gBlockPtr->CreateItem(itCaseBlock);
    gBlockPtr->CreateBlock(isCase ? blCase : blSuppose);
    gBlockPtr->CreateItem(isCase ? itCaseHead : itSupposeHead);
    Synchronised = true;
    if (CurTok() != first)
        SemanticError(58);
    Accept();
    ParseAssumption();
    FinishItem();
    ParseReasoning();
    if (CurTok() == syPer)
        ParseCaseReasoning();
    KillBlock();
    ExpectEnd(start);
    FinishItem();
}

/// "per cases" with its justification, then the case or suppose blocks, all of the kind of
/// the first.
void ParseCaseReasoning() {
    if (CurTok() != sySuppose && CurTok() != syPer && CurTok() != syCase)
        return;
    NestingGuard guard;
    Synchronised = true;
    gBlockPtr->CreateItem(itPerCases);
    Expect(syPer, 231);
    Expect(syCases, 351);
    ParseSimpleJustification();
    FinishItem();
    TokenKind first = syCase;
    if (CurTok() == sySuppose) {
        first = sySuppose;
    } else if (CurTok() != syCase) {
        ErrorAfterPrevious(232);
        first = sySuppose;
    }
    for (;;) {
        if (IsCaseToken(CurTok())) {
            ParseCase(first);
        } else if (CurTok() == syEnd || kBlockEnd.Contains(CurTok())) {
            return;
        } else {
            // Other items among the cases: reported, then read as a further reasoning.
            ErrorAfterPrevious(232);
            ParseReasoning();
            if (CurTok() == syPer)
                ParseCaseReasoning();
        }
    }
}

void ParseProof() {
    NestingGuard guard;
    base::Position start = base::CurPos;
    switch (CurTok()) {
    case syProof:
        gBlockPtr->CreateBlock(blProof);
        NextToken();
        break;
    case syNow:
        gBlockPtr->CreateBlock(blDiffuse);
        NextToken();
        break;
    case syHereby:
        gBlockPtr->CreateBlock(blHereby);
        NextToken();
        break;
    default:
        gBlockPtr->CreateBlock(blProof);
        SyntaxError(389);
        break;
    }
    ParseReasoning();
    ParseCaseReasoning();
    KillBlock();
    ExpectEnd(start);
}

// Patterns of definitions and notations.

/// One locus identifier.
void ParseLocus() {
    Item().ProcessLocus();
    Expect(Identifier, 300);
}

/// Loci separated by commas; gives their number.
int32_t ParseLoci() {
    int32_t count = 0;
    do {
        ParseLocus();
        ++count;
    } while (Occurs(syComma));
    return count;
}

void ParseModePattern() {
    Item().StartModePattern();
    if (CurTok() == ModeSymbol) {
        int32_t nr = CurTokNr();
        Accept();
        int32_t count = Occurs(syOf) ? ParseLoci() : 0;
        RaisePrfArgCount(ModeArgCounts.get(), nr, count);
    } else if (CurTok() == sySet) {
        Accept();
    } else {
        SyntaxError(303);
    }
    Item().FinishModePattern();
}

void ParsePredicatePattern() {
    Item().StartPredicatePattern();
    if (CurTok() == Identifier)
        ParseLoci();
    Item().FinishPredicateLeftLoci();
    if (CurTok() == syEquality || CurTok() == PredicateSymbol) {
        int32_t entry = CurTok() == syEquality ? 1 : CurTokNr();
        Accept();
        int32_t count = CurTok() == Identifier ? ParseLoci() : 0;
        RaisePrfArgCount(PredArgCounts.get(), entry, count);
    } else {
        SyntaxError(301);
    }
    Item().FinishPredicatePattern();
}

/// The loci on one side of an infix functor: a parenthesised list or one identifier.
void ParseFunctorSideLoci() {
    if (Occurs(syLeftParent)) {
        ParseLoci();
        Expect(syRightParent, 370);
    } else if (CurTok() == Identifier) {
        ParseLocus();
    }
}

void ParseFunctorPattern() {
    Item().StartFunctorPattern();
    switch (CurTok()) {
    case syLeftParent:
    case Identifier:
    case FunctorSymbol:
        ParseFunctorSideLoci();
        Item().FinishFunctorLeftLoci();
        Expect(FunctorSymbol, 302);
        ParseFunctorSideLoci();
        Item().FinishFunctorPattern();
        break;
    case LeftFunctorBracketSymbol:
    case syLeftBracket:
    case syLeftBrace:
        Accept();
        if (CurTok() == Identifier)
            ParseLoci();
        if (CurTok() == RightFunctorBracketSymbol || CurTok() == syRigthBracket ||
            CurTok() == syRightBrace || CurTok() == syRightParent)
            Accept();
        else
            ErrorAfterPrevious(310);
        Item().FinishFunctorPattern();
        break;
    default:
        SyntaxError(399);
        break;
    }
}

/// Locus, "is" and attribute symbol of an attribute definition, synonym or antonym.
void ParseAttributePattern() {
    Item().StartAttributeItemPattern();
    ParseLocus();
    Expect(syIs, 383);
    Item().ProcessAttributeSymbolOfPattern();
    Expect(AttributeSymbol, 306);
}

void ParseSpecification() {
    Item().StartSpecification();
    if (Occurs(syArrow))
        ParseTypeExpression();
    Item().FinishSpecification();
}

void ParseStructureDefinition() {
    gBlockPtr->CreateItem(itDefStruct);
    Accept();
    if (CurTok() == syLeftParent) {
        do {
            Item().StartStructureAncestor();
            Accept();  // the parenthesis or the comma
            ParseTypeExpression();
            Item().FinishStructureAncestor();
        } while (CurTok() == syComma);
        Expect(syRightParent, 370);
    }
    Item().StartStructurePattern();
    int32_t nr = CurTok() == StructureSymbol ? CurTokNr() : -1;
    Expect(StructureSymbol, 304);
    int32_t count = Occurs(syOver) ? ParseLoci() : 0;
    Item().FinishStructurePattern();
    RaisePrfArgCount(StructArgCounts.get(), nr, count);
    Expect(syStructLeftBracket, 363);
    do {
        Item().StartFieldSegment();
        for (;;) {
            Item().ProcessFieldSelector();
            Expect(SelectorSymbol, 305);
            if (!Occurs(syComma))
                break;
        }
        Item().StartResultType();
        Expect(syArrow, 385);
        ParseTypeExpression();
        Item().FinishResultType();
        Item().FinishFieldSegment();
    } while (Occurs(syComma));
    Item().FinishFields();
    Expect(syStructRightBracket, 373);
}

/// A term expression of an "equals" definiens, its subexpression bracketed by
/// StartDefiniensTerm and FinishDefiniensTerm.
void ParseDefiniensTermExpression() {
    Item().CreateExpression(exTerm);
    gExpPtr->CreateSubexpression();
    gSubexpPtr->StartDefiniensTerm();
    ParseTerm();
    gSubexpPtr->FinishDefiniensTerm();
    KillSubexpression();
    KillExpression();
}

/// The definiens after "means" (formulas) or "equals" (terms): label, value, cases with their
/// guards, and "otherwise".
void ParseDefiniens(bool means) {
    auto value = means ? ParseFormulaExpression : ParseDefiniensTermExpression;
    if (means)
        Item().StartMeansDefiniens();
    else
        Item().StartEqualsDefiniens();
    Accept();
    Item().ProcessDefiniensLabel();
    if (CurTok() == syColon) {
        Accept();
        Expect(Identifier, 300);
        Expect(syColon, 384);
    }
    if (means)
        Item().StartMeansFormula();
    else
        Item().StartEqualsTerm();
    value();
    if (CurTok() == syIf) {
        Item().StartGuard();
        Accept();
        ParseFormulaExpression();
        Item().FinishGuard();
        while (Occurs(syComma)) {
            value();
            Item().StartGuard();
            Expect(syIf, 381);
            ParseFormulaExpression();
            Item().FinishGuard();
        }
        if (CurTok() == syOtherwise) {
            Item().StartOtherwise();
            Accept();
            value();
            Item().FinishOtherwise();
        }
    } else {
        Item().FinishOtherwise();
    }
    Item().FinishDefiniens();
}

/// Correctness conditions and "correctness" after a definition, cluster or identification.
void ParseCorrectnessConditions() {
    while (CurTok() == syCorrectnessCondition) {
        gBlockPtr->CreateItem(itCorrCond);
        Synchronised = true;
        Accept();
        ParseJustification();
        FinishItem();
    }
    Item().FinishCorrectnessConditions();
    if (CurTok() == syCorrectness) {
        gBlockPtr->CreateItem(itCorrectness);
        Synchronised = true;
        Accept();
        ParseJustification();
        FinishItem();
    }
}

/// A definition of a mode, attribute, functor, predicate or structure with its definiens,
/// correctness conditions and properties; it finishes its own item.
void ParseDefinition() {
    TokenKind keyword = CurTok();
    bool expandable = false;
    switch (keyword) {
    case syMode:
        gBlockPtr->CreateItem(itDefMode);
        Accept();
        ParseModePattern();
        if (CurTok() == syIs) {
            Item().StartExpandableMode();
            Accept();
            ParseTypeExpression();
            expandable = true;
        } else {
            ParseSpecification();
        }
        break;
    case syAttr:
        gBlockPtr->CreateItem(itDefPred);
        Accept();
        ParseAttributePattern();
        break;
    case syFunc:
        gBlockPtr->CreateItem(itDefFunc);
        Accept();
        ParseFunctorPattern();
        ParseSpecification();
        break;
    case syPred:
        gBlockPtr->CreateItem(itDefPred);
        Accept();
        Item().StartPredicateItemPattern();
        ParsePredicatePattern();
        break;
    default:
        ParseStructureDefinition();
        break;
    }
    // An expandable mode ends with its type: it has no definiens.
    if (!expandable) {
        if (CurTok() == syMeans)
            ParseDefiniens(true);
        else if (CurTok() == syEquals && keyword == syFunc)
            ParseDefiniens(false);
        else if (CurTok() == syEquals)
            SyntaxError(185);
    }
    FinishItem();
    ParseCorrectnessConditions();
    while (CurTok() == syProperty) {
        gBlockPtr->CreateItem(itProperty);
        Synchronised = true;
        Accept();
        ParseJustification();
        FinishItem();
    }
    Block().FinishDefinition();
}

/// The kinds of notation a synonym or antonym may introduce, told by its first two tokens.
enum class NotationKind { Mode, Structure, Attribute, Functor, Predicate, Selector, Forgetful, None };

NotationKind CurrentNotationKind() {
    TokenKind cur = CurTok();
    TokenKind ahead = AheadTok();
    switch (cur) {
    case ModeSymbol:
        return NotationKind::Mode;
    case StructureSymbol:
        return NotationKind::Structure;
    case syLeftParent:
    case LeftFunctorBracketSymbol:
    case FunctorSymbol:
    case syLeftBracket:
    case syLeftBrace:
        return NotationKind::Functor;
    case PredicateSymbol:
    case syEquality:
        return NotationKind::Predicate;
    case Identifier:
        if (ahead == syIs)
            return NotationKind::Attribute;
        if (ahead == FunctorSymbol)
            return NotationKind::Functor;
        if (ahead == syComma || ahead == syEquality || ahead == PredicateSymbol)
            return NotationKind::Predicate;
        return NotationKind::None;
    case syThe:
        if (ahead == SelectorSymbol)
            return NotationKind::Selector;
        if (ahead == StructureSymbol)
            return NotationKind::Forgetful;
        return NotationKind::None;
    default:
        return NotationKind::None;
    }
}

/// The original of a predicate synonym or antonym: an attribute pattern or a predicate
/// pattern.
void ParsePredicateOriginal(bool antonym) {
    if (CurrentNotationKind() == NotationKind::Attribute) {
        if (antonym)
            Item().StartAntonymAttributeOriginal();
        else
            Item().StartSynonymAttributeOriginal();
        ParseAttributePattern();
    } else {
        ParsePredicatePattern();
    }
}

/// "synonym" or "antonym" with the new pattern, "for" and the original pattern.
void ParseNotation(bool antonym) {
    Accept();
    NotationKind kind = CurrentNotationKind();
    if (kind == NotationKind::Predicate) {
        gBlockPtr->CreateItem(itPredNotation);
        Item().StartPredicateItemPattern();
        ParsePredicatePattern();
        if (antonym)
            Item().ProcessPredicateAntonymFor();
        else
            Item().ProcessPredicateSynonymFor();
        Expect(syFor, 382);
        ParsePredicateOriginal(antonym);
    } else if (kind == NotationKind::Attribute) {
        gBlockPtr->CreateItem(antonym ? itAttrAntonym : itAttrSynonym);
        ParseAttributePattern();
        if (antonym)
            Item().ProcessAttributeAntonymFor();
        else
            Item().ProcessAttributeSynonymFor();
        Expect(syFor, 382);
        ParseAttributePattern();
    } else if (!antonym && kind == NotationKind::Mode) {
        gBlockPtr->CreateItem(itModeNotation);
        ParseModePattern();
        Item().ProcessModeSynonymFor();
        Expect(syFor, 382);
        ParseModePattern();
    } else if (!antonym && kind == NotationKind::Functor) {
        gBlockPtr->CreateItem(itFuncNotation);
        ParseFunctorPattern();
        Item().ProcessFunctorSynonymFor();
        Expect(syFor, 382);
        ParseFunctorPattern();
    } else {
        gBlockPtr->CreateItem(itIncorrItem);
        SyntaxError(314);
    }
}

/// The attributes of a cluster registration, each with its optional "non".
void ParseClusterAttributes() {
    Item().StartClusterAttributes();
    while (CurTok() == AttributeSymbol || (CurTok() == syNon && AheadTok() == AttributeSymbol)) {
        Item().ProcessClusterAttribute();
        Occurs(syNon);
        Accept();
    }
}

/// An existential, conditional or functorial cluster; it finishes its own item.
void ParseCluster() {
    gBlockPtr->CreateItem(itCluster);
    Accept();
    if (CurTok() == AttributeSymbol || CurTok() == syNon || CurTok() == syArrow) {
        ParseClusterAttributes();
        if (CurTok() == syArrow) {
            Item().ProcessClusterArrow();
            Accept();
            ParseClusterAttributes();
        }
        Item().StartClusterType();
        ParseTypeExpression();
    } else {
        if (CurTok() == Identifier && AheadTok() == syArrow)
            SemanticError(302);
        ParseTermExpression();
        Item().FinishClusterTerm();
        Expect(syArrow, 385);
        ParseClusterAttributes();
        Item().StartClusterType();
        if (kTypeStartSet.Contains(CurTok()))
            ParseTypeExpression();
    }
    FinishItem();
    ParseCorrectnessConditions();
}

/// An identification of two functor patterns with its loci equations; it finishes its own
/// item.
void ParseIdentify() {
    gBlockPtr->CreateItem(itIdentify);
    Accept();
    Item().StartIdentifyPatterns();
    ParseFunctorPattern();
    Item().FinishFirstIdentifyPattern();
    Expect(syWith, 390);
    ParseFunctorPattern();
    Item().FinishIdentifyPatterns();
    if (Occurs(syWhen)) {
        do {
            Item().StartLociEquality();
            Expect(Identifier, 300);
            Expect(syEquality, 380);
            Item().ProcessLociEqualityRight();
            Expect(Identifier, 300);
        } while (Occurs(syComma));
    }
    FinishItem();
    ParseCorrectnessConditions();
}

void ParseCanceled() {
    gBlockPtr->CreateItem(itCanceled);
    Accept();
    Occurs(Numeral);
    Item().FinishTheorem();
}

/// One item of a definition block; true when the item finished itself.
bool ParseDefinitionBlockItem() {
    while (CurTok() == syRedefine) {
        // "redefine" creates no item: the definition after it belongs to the same round.
        Block().ProcessRedefine();
        Accept();
    }
    switch (CurTok()) {
    case syAttr:
    case syStruct:
    case syMode:
    case syFunc:
    case syPred:
        ParseDefinition();
        return true;
    case syCanceled:
        ParseCanceled();
        break;
    case syLet:
        ParseGeneralization(true);
        break;
    case syAssume:
        gBlockPtr->CreateItem(itAssumption);
        Accept();
        ParseAssumption();
        break;
    case syGiven:
        gBlockPtr->CreateItem(itExistentialAssumption);
        Accept();
        ParseFixedVariables(true);
        break;
    case sySuppose:
    case syCase:
    case syPer:
        ParseCaseOutsideProof();
        break;
    case syReconsider:
        SemanticError(228);
        ParseRegularStatement();
        break;
    default:
        ParseRegularStatement();
        break;
    }
    return false;
}

/// One item of a notation block; such items never finish themselves.
bool ParseNotationBlockItem() {
    switch (CurTok()) {
    case sySynonym:
        ParseNotation(false);
        break;
    case syAntonym:
        ParseNotation(true);
        break;
    case syLet:
        ParseGeneralization(false);
        break;
    default:
        ParseCaseOutsideProof();
        break;
    }
    return false;
}

/// One item of a registration block; true when the item finished itself.
bool ParseRegistrationBlockItem() {
    switch (CurTok()) {
    case syIdentify:
        ParseIdentify();
        return true;
    case syCluster:
        ParseCluster();
        return true;
    case syCanceled:
        ParseCanceled();
        break;
    case syLet:
        ParseGeneralization(false);
        break;
    case sySuppose:
    case syCase:
    case syPer:
        ParseCaseOutsideProof();
        break;
    default:
        ParseRegularStatement();
        break;
    }
    return false;
}

/// A definition, notation or registration block up to its "end".
void ParseBlock(BlockKind kind, bool (*parseItem)()) {
    gBlockPtr->CreateItem(itDefinition);
    gBlockPtr->CreateBlock(kind);
    base::Position start = base::CurPos;
    Accept();
    for (;;) {
        Synchronised = true;
        if (CurTok() == syEnd || kBlockEnd.Contains(CurTok()))
            break;
        ItemProgress progress;
        if (!parseItem())
            FinishItem();
        progress.SkipWhenStuck();
    }
    KillBlock();
    ExpectEnd(start);
}

void ParseReservation() {
    gBlockPtr->CreateItem(itReservation);
    Accept();
    do {
        Item().StartReservationSegment();
        for (;;) {
            Item().ProcessReservedIdentifier();
            Expect(Identifier, 300);
            if (!Occurs(syComma))
                break;
        }
        Expect(syFor, 382);
        Item().CreateExpression(exResType);
        ParseType();
        KillExpression();
        Item().FinishReservationSegment();
    } while (Occurs(syComma));
    Item().FinishReservation();
}

void ParseTheorem() {
    gBlockPtr->CreateItem(itTheorem);
    Accept();
    ParseLabel();
    Item().StartTheoremProposition();
    ParseProposition();
    Item().FinishTheoremProposition();
    ParseJustification();
    Item().FinishTheorem();
}

void ParseScheme() {
    gBlockPtr->CreateItem(itSchemeBlock);
    gBlockPtr->CreateBlock(blPublicScheme);
    Accept();
    gBlockPtr->CreateItem(itSchemeHead);
    Item().StartSchemeHead();
    Occurs(Identifier);
    Expect(syLeftBrace, 362);
    do {
        Item().StartSchemeSegment();
        for (;;) {
            Item().ProcessSchemeParameter();
            Expect(Identifier, 300);
            if (!Occurs(syComma))
                break;
        }
        Item().FinishSchemeParameters();
        if (CurTok() == syLeftParent) {
            Accept();
            ParseArgumentTypes();
            Item().FinishSchemeArgumentTypes();
            Expect(syRightParent, 370);
            Item().StartResultType();
            Expect(syArrow, 385);
            ParseTypeExpression();
            Item().FinishResultType();
        } else if (CurTok() == syLeftBracket) {
            Accept();
            ParseArgumentTypes();
            Item().FinishSchemeArgumentTypes();
            Expect(syRigthBracket, 371);
        } else {
            SyntaxError(364);
        }
        Item().FinishSchemeSegment();
    } while (Occurs(syComma));
    Expect(syRightBrace, 372);
    Item().StartSchemeConclusion();
    Expect(syColon, 384);
    ParseFormulaExpression();
    Item().FinishSchemeConclusion();
    if (CurTok() == syProvided) {
        do {
            Item().StartSchemePremise();
            Accept();  // "provided" or "and"
            ParseLabel();
            ParseProposition();
        } while (CurTok() == syAnd);
    }
    Item().FinishSchemePremises();
    KillItem();
    Item().StartSchemeJustification();
    if (CurTok() == syAtProof)
        ParseSkippedProof();
    else
        ParseProof();
    Item().FinishSchemeJustification();
    KillBlock();
}

/// One item of the text proper.
void ParseTopLevelItem() {
    switch (CurTok()) {
    case syRegistration:
        ParseBlock(blRegistration, ParseRegistrationBlockItem);
        break;
    case syDefinition:
        ParseBlock(blDefinition, ParseDefinitionBlockItem);
        break;
    case syNotation:
        ParseBlock(blNotation, ParseNotationBlockItem);
        break;
    case syCanceled:
        ParseCanceled();
        break;
    case sySuppose:
    case syPer:
    case syCase:
        ParseCaseOutsideProof();
        break;
    case syReserve:
        ParseReservation();
        break;
    case syScheme:
        ParseScheme();
        break;
    case syTheorem:
        ParseTheorem();
        break;
    default:
        ParseRegularStatement();
        break;
    }
}

}  // namespace

void FinishItem() {
    KillItem();
    if (CurTok() == sySemiColon)
        NextToken();
    else
        ErrorAfterPrevious(330);
}

void ExpectEnd(base::Position blockStart) {
    if (CurTok() == syEnd) {
        NextToken();
        return;
    }
    if (Synchronised)
        base::ReportError(blockStart, 215);
    ErrorAfterPrevious(214);
}

void ParseTermExpression() {
    Item().CreateExpression(exTerm);
    ParseTerm();
    KillExpression();
}

void ParseTypeExpression() {
    Item().CreateExpression(exType);
    ParseType();
    KillExpression();
}

void ParseFormulaExpression() {
    Item().CreateExpression(exFormula);
    ParseFormula();
    KillExpression();
}

void ParseLabel() {
    Item().ProcessLabel();
    if (CurTok() == Identifier && AheadTok() == syColon) {
        Accept();
        Accept();
    }
}

void ParseProposition() {
    Item().StartProposition();
    ParseFormulaExpression();
    Item().FinishProposition();
}

void ParseText() {
    while (CurTok() != syBegin && CurTok() != EOT)
        NextToken();
    if (CurTok() == EOT)
        base::ErrorAtCurPos(213);
    while (CurTok() == syBegin) {
        Block().ProcessBegin();
        NextToken();
        for (;;) {
            Synchronised = true;
            while (CurTok() == syEnd) {
                base::ErrorAtCurPos(216);
                NextToken();
                if (CurTok() == sySemiColon)
                    NextToken();
            }
            if (CurTok() == syBegin || CurTok() == EOT)
                break;
            ItemProgress progress;
            ParseTopLevelItem();
            FinishItem();
            progress.SkipWhenStuck();
        }
    }
    KillBlock();
}

}  // namespace checker::parser
