// The parser of definition, notation and registration blocks: their items, the patterns of
// definitions and notations, definientia, correctness conditions and properties, structures,
// clusters and identifications.
#include "checker/parser/parser.h"
#include "checker/parser/syntax_errors.h"
#include "checker/parser/syntax_objects.h"

namespace checker::parser {

using enum TokenKind;

namespace {

// Patterns of definitions and notations.

/// One locus identifier.
void ParseLocus() {
    // The hook comes before Expect, while the identifier is still the current token; after Expect
    // the parser would already stand on the next one.
    CurrentItemObj().ProcessLocus();
    Expect(Identifier, 300);
}

/// Loci separated by commas; gives their number.
int32_t ParseLoci() {
    return ParseCommaList(gItemPtr, &ItemObj::ProcessLocus, Identifier, 300);
}

// Reads a mode symbol with its optional "of" loci, or the word "set". The start and finish hooks
// are called in every case, even after error 303.
void ParseModePattern() {
    CurrentItemObj().StartModePattern();
    if (CurTok() == ModeSymbol) {
        // The symbol number has to be taken before Accept, which moves on to the next token.
        int32_t nr = CurTokNr();
        Accept();
        int32_t count = Occurs(syOf) ? ParseLoci() : 0;
        // With an entry of 255 and two loci after "of" the entry becomes 2; an entry of 3 would
        // stay 3. Without "of" the count is 0, which still replaces 255.
        RaisePrfArgCount(ModeArgCounts.get(), nr, count);
    } else if (CurTok() == sySet) {
        // "set" is a word of its own and not a mode symbol, so it has no number and no table entry
        // to raise.
        Accept();
    } else {
        SyntaxError(303);
    }
    CurrentItemObj().FinishModePattern();
}

// Reads optional left loci, the symbol and optional right loci. It serves new patterns and the
// originals of synonyms and antonyms alike, so anything that holds only for the new pattern is
// left to the callers.
void ParsePredicatePattern() {
    CurrentItemObj().StartPredicatePattern();
    if (CurTok() == Identifier)
        ParseLoci();
    CurrentItemObj().FinishPredicateLeftLoci();
    if (CurTok() == syEquality || CurTok() == PredicateSymbol) {
        // "=" has no vocabulary number here and uses entry 1 of the table; other predicates use
        // the number of their symbol.
        int32_t entry = CurTok() == syEquality ? 1 : CurTokNr();
        Accept();
        // Only the loci to the right of the symbol are counted: "x, y R z" raises the entry of R
        // to 1, not 3.
        int32_t count = CurTok() == Identifier ? ParseLoci() : 0;
        RaisePrfArgCount(PredArgCounts.get(), entry, count);
    } else {
        SyntaxError(301);
    }
    CurrentItemObj().FinishPredicatePattern();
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

// Tells infix from bracket functors by the first token. An infix pattern has loci on either side
// of its symbol, and either side may be empty; a bracket pattern has all its loci between the
// brackets, so FinishFunctorLeftLoci is called for the infix form alone.
void ParseFunctorPattern() {
    CurrentItemObj().StartFunctorPattern();
    switch (CurTok()) {
        case syLeftParent:
        case Identifier:
        case FunctorSymbol:
            // When the pattern opens with the functor symbol itself, this call reads nothing and
            // the left side is empty.
            ParseFunctorSideLoci();
            CurrentItemObj().FinishFunctorLeftLoci();
            Expect(FunctorSymbol, 302);
            ParseFunctorSideLoci();
            CurrentItemObj().FinishFunctorPattern();
            break;
        case LeftFunctorBracketSymbol:
        case syLeftBracket:
        case syLeftBrace:
            Accept();
            // The brackets may be empty, so loci are read only when an identifier follows.
            if (CurTok() == Identifier)
                ParseLoci();
            if (CurTok() == RightFunctorBracketSymbol || CurTok() == syRigthBracket ||
                CurTok() == syRightBrace || CurTok() == syRightParent)
                Accept();
            else
                ErrorAfterPrevious(310);
            CurrentItemObj().FinishFunctorPattern();
            break;
        default:
            SyntaxError(399);
            break;
    }
}

/// Locus, "is" and attribute symbol of an attribute definition, synonym or antonym.
void ParseAttributePattern() {
    CurrentItemObj().StartAttributeItemPattern();
    ParseLocus();
    Expect(syIs, 383);
    // Called while the attribute symbol is still the current token, before Expect passes it.
    CurrentItemObj().ProcessAttributeSymbolOfPattern();
    Expect(AttributeSymbol, 306);
}

void ParseSpecification() {
    CurrentItemObj().StartSpecification();
    if (Occurs(syArrow))
        ParseTypeExpression();
    // Both specification hooks run even when there is no arrow, so an absent type still gives a
    // complete pair of calls.
    CurrentItemObj().FinishSpecification();
}

void ParseStructureDefinition() {
    gBlockPtr->CreateItem(itDefStruct);
    Accept();
    // The ancestor list is optional. For "(A, B)" the first round accepts "(" and reads A, the
    // second accepts "," and reads B; the loop condition therefore only looks at the comma and
    // leaves it to the next round.
    if (CurTok() == syLeftParent) {
        do {
            CurrentItemObj().StartStructureAncestor();
            Accept();  // the parenthesis or the comma
            ParseTypeExpression();
            CurrentItemObj().FinishStructureAncestor();
        } while (CurTok() == syComma);
        Expect(syRightParent, 370);
    }
    CurrentItemObj().StartStructurePattern();
    // Taken before Expect moves past the symbol. When another token stands here, -1 marks that
    // there is no symbol whose entry could be raised, and Expect reports 304.
    int32_t nr = CurTok() == StructureSymbol ? CurTokNr() : -1;
    Expect(StructureSymbol, 304);
    int32_t count = Occurs(syOver) ? ParseLoci() : 0;
    CurrentItemObj().FinishStructurePattern();
    RaisePrfArgCount(StructArgCounts.get(), nr, count);
    Expect(syStructLeftBracket, 363);
    // One round reads a segment of selectors that share a type. In "a, b -> T, c -> S" the comma
    // after a is taken by ParseCommaList, while the comma after T ends up at the loop condition
    // and opens the second segment.
    do {
        CurrentItemObj().StartFieldSegment();
        ParseCommaList(gItemPtr, &ItemObj::ProcessFieldSelector, SelectorSymbol, 305);
        CurrentItemObj().StartResultType();
        Expect(syArrow, 385);
        ParseTypeExpression();
        CurrentItemObj().FinishResultType();
        CurrentItemObj().FinishFieldSegment();
    } while (Occurs(syComma));
    CurrentItemObj().FinishFields();
    Expect(syStructRightBracket, 373);
}

/// A term expression of an "equals" definiens, its subexpression bracketed by
/// StartDefiniensTerm and FinishDefiniensTerm.
void ParseDefiniensTermExpression() {
    // The objects nest: the subexpression is made on the new expression, and ParseTerm then makes
    // one of its own for the term. They are killed in reverse order, the subexpression before the
    // expression.
    CurrentItemObj().CreateExpression(exTerm);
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
    // The function that reads one value is chosen once, so the code for guards and "otherwise"
    // below serves formulas and terms alike.
    auto value = means ? ParseFormulaExpression : ParseDefiniensTermExpression;
    if (means)
        CurrentItemObj().StartMeansDefiniens();
    else
        CurrentItemObj().StartEqualsDefiniens();
    Accept();
    // The hook runs with or without a label, while the current token is still the colon if there
    // is one. A label is written between two colons, as in ":L:".
    CurrentItemObj().ProcessDefiniensLabel();
    if (CurTok() == syColon) {
        Accept();
        Expect(Identifier, 300);
        Expect(syColon, 384);
    }
    if (means)
        CurrentItemObj().StartMeansFormula();
    else
        CurrentItemObj().StartEqualsTerm();
    value();
    // For "A if P, B if Q otherwise C" the value A has just been read; this branch reads guard P,
    // the loop reads B with guard Q, and the last part reads C.
    if (CurTok() == syIf) {
        CurrentItemObj().StartGuard();
        Accept();
        ParseFormulaExpression();
        CurrentItemObj().FinishGuard();
        while (Occurs(syComma)) {
            value();
            // Every value after a comma needs its own "if"; when it is missing, 381 is reported
            // and the guard is still parsed.
            CurrentItemObj().StartGuard();
            Expect(syIf, 381);
            ParseFormulaExpression();
            CurrentItemObj().FinishGuard();
        }
        // "otherwise" may be left out after guarded values, in which case neither of its two hooks
        // is called.
        if (CurTok() == syOtherwise) {
            CurrentItemObj().StartOtherwise();
            Accept();
            value();
            CurrentItemObj().FinishOtherwise();
        }
    } else {
        // A single value without guards is closed through the same hook as an "otherwise" value,
        // but StartOtherwise is not called for it.
        CurrentItemObj().FinishOtherwise();
    }
    CurrentItemObj().FinishDefiniens();
}

/// Correctness conditions and "correctness" after a definition, cluster or identification.
void ParseCorrectnessConditions() {
    while (CurTok() == syCorrectnessCondition) {
        // Each condition is an item of its own with its own justification and ";". The callers
        // have finished the item of the definition, cluster or identification before coming here.
        gBlockPtr->CreateItem(itCorrCond);
        // ParseBlock sets this at the top of each round; items created inside a round, like this
        // one, have to set it themselves.
        Synchronised = true;
        Accept();
        ParseJustification();
        FinishItem();
    }
    // Runs once whether or not any condition was found, and before a general "correctness" is
    // looked for.
    CurrentItemObj().FinishCorrectnessConditions();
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
    // The keyword is kept because the token has moved on by the time the definiens is reached,
    // where "equals" depends on it.
    TokenKind keyword = CurTok();
    bool expandable = false;
    switch (keyword) {
        case syMode:
            gBlockPtr->CreateItem(itDefMode);
            Accept();
            ParseModePattern();
            if (CurTok() == syIs) {
                CurrentItemObj().StartExpandableMode();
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
            // This hook marks the pattern of the item itself. ParsePredicatePattern cannot call
            // it, as it also reads the original pattern after "for".
            CurrentItemObj().StartPredicateItemPattern();
            ParsePredicatePattern();
            break;
        default:
            // ParseDefinitionBlockItem calls this function for five keywords only, so "struct" is
            // the one left for the default. ParseStructureDefinition creates the item and accepts
            // the keyword itself.
            ParseStructureDefinition();
            break;
    }
    // An expandable mode ends with its type: it has no definiens.
    if (!expandable) {
        // "equals" gives a term and is taken only after "func"; in a definition of another kind it
        // is reported as 185.
        if (CurTok() == syMeans)
            ParseDefiniens(true);
        else if (CurTok() == syEquals && keyword == syFunc)
            ParseDefiniens(false);
        else if (CurTok() == syEquals)
            SyntaxError(185);
    }
    // The item ends here and not in ParseBlock, because the correctness conditions and properties
    // that follow the ";" are separate items.
    FinishItem();
    ParseCorrectnessConditions();
    while (CurTok() == syProperty) {
        gBlockPtr->CreateItem(itProperty);
        Synchronised = true;
        Accept();
        ParseJustification();
        FinishItem();
    }
    // Called on the block once the definition is complete, after its last condition and property.
    CurrentBlockObj().FinishDefinition();
}

/// The kinds of notation a synonym or antonym may introduce, told by its first two tokens.
enum class NotationKind {
    Mode,
    Structure,
    Attribute,
    Functor,
    Predicate,
    Selector,
    Forgetful,
    None
};

// Decides from the current token and the one after it and consumes neither, so the pattern parser
// chosen by the result still starts at the first token.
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
            // A comma after a bare identifier means a predicate, since a functor with several left
            // loci needs parentheses: "x, y R z" against "(x, y) + z".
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
    // The original is classified afresh, so a predicate synonym may stand for an attribute pattern
    // such as "x is A". The hook that announces this has to precede the pattern.
    if (CurrentNotationKind() == NotationKind::Attribute) {
        if (antonym)
            CurrentItemObj().StartAntonymAttributeOriginal();
        else
            CurrentItemObj().StartSynonymAttributeOriginal();
        ParseAttributePattern();
    } else {
        ParsePredicatePattern();
    }
}

/// "synonym" or "antonym" with the new pattern, "for" and the original pattern.
void ParseNotation(bool antonym) {
    // The keyword is passed first, since the kind is told by the two tokens that follow it. The
    // item can be created only after that, because its kind depends on the result.
    Accept();
    NotationKind kind = CurrentNotationKind();
    if (kind == NotationKind::Predicate) {
        gBlockPtr->CreateItem(itPredNotation);
        CurrentItemObj().StartPredicateItemPattern();
        ParsePredicatePattern();
        // The hook that separates the two patterns runs before "for" is expected, hence also when
        // "for" is missing and 382 is reported.
        if (antonym)
            CurrentItemObj().ProcessPredicateAntonymFor();
        else
            CurrentItemObj().ProcessPredicateSynonymFor();
        Expect(syFor, 382);
        ParsePredicateOriginal(antonym);
    } else if (kind == NotationKind::Attribute) {
        gBlockPtr->CreateItem(antonym ? itAttrAntonym : itAttrSynonym);
        ParseAttributePattern();
        if (antonym)
            CurrentItemObj().ProcessAttributeAntonymFor();
        else
            CurrentItemObj().ProcessAttributeSynonymFor();
        Expect(syFor, 382);
        ParseAttributePattern();
    } else if (!antonym && kind == NotationKind::Mode) {
        gBlockPtr->CreateItem(itModeNotation);
        ParseModePattern();
        CurrentItemObj().ProcessModeSynonymFor();
        Expect(syFor, 382);
        ParseModePattern();
    } else if (!antonym && kind == NotationKind::Functor) {
        gBlockPtr->CreateItem(itFuncNotation);
        ParseFunctorPattern();
        CurrentItemObj().ProcessFunctorSynonymFor();
        Expect(syFor, 382);
        ParseFunctorPattern();
    } else {
        // Structure, selector and forgetful notations end up here, as do antonyms of modes and
        // functors. An item is created all the same, because ParseBlock calls FinishItem after
        // every notation and that needs an item to kill.
        gBlockPtr->CreateItem(itIncorrItem);
        SyntaxError(314);
    }
}

/// The attributes of a cluster registration, each with its optional "non".
void ParseClusterAttributes() {
    CurrentItemObj().StartClusterAttributes();
    // "non" counts only when an attribute symbol follows it, so the Accept at the end of a round
    // always passes an attribute. "non A B" takes two rounds, the first for "non A" and the second
    // for "B".
    while (CurTok() == AttributeSymbol || (CurTok() == syNon && AheadTok() == AttributeSymbol)) {
        CurrentItemObj().ProcessClusterAttribute();
        Occurs(syNon);
        Accept();
    }
}

/// An existential, conditional or functorial cluster; it finishes its own item.
void ParseCluster() {
    gBlockPtr->CreateItem(itCluster);
    Accept();
    // Attributes, "non" or an arrow open an existential or conditional cluster; anything else is
    // read as the term of a functorial one. "-> A T" is a conditional cluster whose first
    // attribute list is empty.
    if (CurTok() == AttributeSymbol || CurTok() == syNon || CurTok() == syArrow) {
        ParseClusterAttributes();
        if (CurTok() == syArrow) {
            CurrentItemObj().ProcessClusterArrow();
            Accept();
            ParseClusterAttributes();
        }
        CurrentItemObj().StartClusterType();
        ParseTypeExpression();
    } else {
        // A lone identifier before the arrow is reported as 302, yet it is still parsed as a term
        // so that the rest of the cluster is read normally.
        if (CurTok() == Identifier && AheadTok() == syArrow)
            SemanticError(302);
        ParseTermExpression();
        CurrentItemObj().FinishClusterTerm();
        Expect(syArrow, 385);
        ParseClusterAttributes();
        CurrentItemObj().StartClusterType();
        // The type after a functorial cluster is optional, whereas the other clusters require one.
        // StartClusterType is called either way.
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
    CurrentItemObj().StartIdentifyPatterns();
    ParseFunctorPattern();
    CurrentItemObj().FinishFirstIdentifyPattern();
    Expect(syWith, 390);
    ParseFunctorPattern();
    CurrentItemObj().FinishIdentifyPatterns();
    // The equations after "when" are optional and separated by commas, each a pair "x = y" with
    // one hook before the left identifier and one before the right.
    if (Occurs(syWhen)) {
        do {
            CurrentItemObj().StartLociEquality();
            Expect(Identifier, 300);
            Expect(syEquality, 380);
            CurrentItemObj().ProcessLociEqualityRight();
            Expect(Identifier, 300);
        } while (Occurs(syComma));
    }
    FinishItem();
    ParseCorrectnessConditions();
}

/// One item of a definition block; true when the item finished itself.
bool ParseDefinitionBlockItem() {
    while (CurTok() == syRedefine) {
        // "redefine" creates no item: the definition after it belongs to the same round.
        CurrentBlockObj().ProcessRedefine();
        Accept();
    }
    switch (CurTok()) {
        case syAttr:
        case syStruct:
        case syMode:
        case syFunc:
        case syPred:
            // ParseDefinition has finished the item already. Returning true keeps ParseBlock from
            // calling FinishItem again, which would kill a different item and expect a second ";".
            ParseDefinition();
            return true;
        case syCanceled:
            ParseCanceled();
            break;
        case syLet:
            ParseGeneralization(true);
            break;
        case syAssume:
            ParseAssume();
            break;
        case syGiven:
            ParseGiven();
            break;
        case sySuppose:
        case syCase:
        case syPer:
            ParseCaseOutsideProof();
            break;
        case syReconsider:
            // The error is reported first, but the statement is then parsed as usual, so the
            // tokens after it stay in step.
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
            // With false no "such that" assumption is allowed after the variables; only definition
            // blocks pass true.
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
    // All three block kinds are wrapped in an item of this one kind; the block made on it carries
    // the difference.
    gBlockPtr->CreateItem(itDefinition);
    gBlockPtr->CreateBlock(kind);
    // Kept before the opening keyword is passed, so that ExpectEnd can report a missing "end" at
    // the start of the block.
    base::Position start = base::CurPos;
    Accept();
    for (;;) {
        Synchronised = true;
        // Besides "end", a token that opens the next part of the text stops the loop. A block
        // without its "end" therefore does not swallow the theorem or definition after it, and the
        // end of the text stops it too.
        if (CurTok() == syEnd || kBlockEnd.Contains(CurTok()))
            break;
        // Created before the item is parsed so that it can tell afterwards whether the parser has
        // moved. Without the check an item that consumes nothing would leave the loop on the same
        // token for ever.
        ItemProgress progress;
        if (!parseItem())
            FinishItem();
        progress.SkipWhenStuck();
    }
    // The block is killed before "end" is passed. The item created around it is not finished here.
    KillBlock();
    ExpectEnd(start);
}

}  // namespace

void ParseDefinitionBlock() {
    ParseBlock(blDefinition, ParseDefinitionBlockItem);
}

void ParseNotationBlock() {
    ParseBlock(blNotation, ParseNotationBlockItem);
}

void ParseRegistrationBlock() {
    ParseBlock(blRegistration, ParseRegistrationBlockItem);
}

}  // namespace checker::parser
