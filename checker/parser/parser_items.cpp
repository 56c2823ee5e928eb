// The parser of statements and proofs and the main loop: statements, justifications and
// references, proofs and skipped proofs, reasoning and case reasoning, reservations, theorems,
// schemes, and the items of the text proper.
#include "checker/parser/parser.h"
#include "checker/parser/syntax_errors.h"
#include "checker/parser/syntax_objects.h"

namespace checker::parser {

using enum TokenKind;

namespace {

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

/// Tokens that open a statement's formula (or its proof) in a regular statement.
constexpr TokenSet kFormulaStart = {
    syThesis,     syContradiction,
    syLeftParent, syProof,
    syNow,        syEquality,
    syAtProof,    StructureSymbol,
    Identifier,   LeftFunctorBracketSymbol,
    Numeral,      FunctorSymbol,
    syDollarSign, syLeftBracket,
    syLeftBrace,  syThe,
    syIt,         PredicateSymbol,
    syEx,         syFor,
    syNot,
};

// "per" is left out on purpose: it opens a whole case reasoning, while these two tokens open one
// block inside it.
bool IsCaseToken(TokenKind k) {
    return k == syCase || k == sySuppose;
}

}  // namespace

/// A list of references after "by" or "(": local labels and library references.
void ParseReferences() {
    // The start call comes before the loop's Accept, so the opening token is still current when
    // the item object is told of the list.
    CurrentItemObj().StartReferences();
    do {
        Accept();  // the opening token or the comma
        if (CurTok() == QAXIdentifier) {
            CurrentItemObj().StartLibraryReferences();
            Accept();
            if (CurTok() == syColon) {
                // A comma continues the numbers of this article unless a name follows it. With X a
                // library article and L a label, "by X:1,2,L" reads 1 and 2 here. The loop stops
                // at the second comma because L is ahead, and the outer loop takes that comma as
                // its own separator and reads L as a local reference.
                do {
                    Accept();  // the colon or the comma
                    CurrentItemObj().StartLibraryReferenceNumber();
                    // The kind word is optional in this list, so a bare numeral passes. A kind
                    // whose number is not 1 is reported but still consumed, which lets the numeral
                    // after it be read as usual.
                    if (CurTok() == syReferenceKind) {
                        if (CurTokNr() != 1)
                            SemanticError(312);
                        Accept();
                    }
                    // The number is handed over before Expect moves past it. At this point the
                    // token has not been checked, so it may be something other than a numeral.
                    CurrentItemObj().ProcessReferenceNumber();
                    Expect(Numeral, 307);
                } while (CurTok() == syComma && AheadTok() != Identifier &&
                         AheadTok() != QAXIdentifier);
            } else {
                ErrorAfterPrevious(384);
            }
            // Reached with or without the colon, so the library reference opened above is closed
            // on both paths.
            CurrentItemObj().FinishLibraryReferences();
        } else if (CurTok() == Identifier) {
            CurrentItemObj().ProcessLocalReference();
            Accept();
        } else {
            SyntaxError(308);
        }
    } while (CurTok() == syComma);
    CurrentItemObj().FinishReferences();
}

/// "from" and a scheme, local or of a library article, with its optional references.
void ParseSchemeReference() {
    CurrentItemObj().StartSchemeReference();
    Accept();
    if (CurTok() == QAXIdentifier) {
        CurrentItemObj().StartSchemeLibraryReference();
        Accept();
        if (CurTok() == syColon) {
            Accept();
            CurrentItemObj().StartSchemeReferenceNumber();
            // Stricter than ParseReferences: here the kind word must be present and have number 2.
            // A wrong kind is consumed after the error, while an absent one leaves the token in
            // place for the numeral check.
            if (CurTok() == syReferenceKind && CurTokNr() == 2) {
                Accept();
            } else {
                SemanticError(313);
                if (CurTok() == syReferenceKind)
                    Accept();
            }
            CurrentItemObj().ProcessSchemeNumber();
            Expect(Numeral, 307);
        } else {
            ErrorAfterPrevious(384);
        }
        CurrentItemObj().FinishSchemeLibraryReference();
    } else if (CurTok() == Identifier) {
        CurrentItemObj().ProcessLocalSchemeReference();
        Accept();
    } else {
        SyntaxError(308);
    }
    // ParseReferences consumes its opening token itself, whether "by" or "(", so the parenthesis
    // must still be current when it is called.
    if (CurTok() == syLeftParent) {
        ParseReferences();
        Expect(syRightParent, 370);
    }
    CurrentItemObj().FinishSchemeReference();
}

// Reads a justification that is not a proof. The start and finish calls enclose all branches, so
// the item object is also told of an empty justification.
void ParseSimpleJustification() {
    CurrentItemObj().StartSimpleJustification();
    switch (CurTok()) {
        case syFrom:
            ParseSchemeReference();
            break;
        case syBy:
            ParseReferences();
            break;
        // An empty justification. Neither token is consumed: the semicolon is left for FinishItem
        // and the iterative equality for the loop in ParseJustifiedStatement.
        case sySemiColon:
        case syIterativeEquality:
            break;
        default:
            SyntaxError(395);
            break;
    }
    CurrentItemObj().FinishSimpleJustification();
}

/// "@proof" and everything up to its matching "end", unparsed. A top-level keyword before the
/// matching "end" ends it with 214/215.
void ParseSkippedProof() {
    CurrentBlockObj().StartSkippedProof();
    // Taken before the opener is consumed, because ExpectEnd reports 215 at this position when the
    // closing "end" is not found.
    base::Position start = base::CurPos;
    NextToken();
    // Counts the open blocks, starting with the skipped proof itself. For "@proof now end; end" it
    // goes 1, 2, 1, 0. A token that opens a block with its own "end" has to be in the list below,
    // or the skipping would stop at an inner "end".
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
                    // The current token cannot be "end" here, since that case is handled above, so
                    // this call serves to report the error. The token stays unread for the
                    // enclosing parser.
                    ExpectEnd(start);
                    return;
                }
                break;
        }
        // Also runs after the depth has dropped to 0, so the matching "end" is consumed and the
        // token after it is current on return.
        NextToken();
    }
    CurrentBlockObj().FinishSkippedProof();
}

// Chooses by the current token without consuming it, since each of the three readers deals with
// its own opener.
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
    CurrentItemObj().StartStatement();
    // A diffuse statement has no proposition of its own, so ParseProof follows the label directly
    // and no iterative steps are looked for.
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
        // Steps may follow only a simple justification, not a proof. In "a = b by A .= c by B" the
        // first justification ends at ".=", then one round reads the term c and its own "by B". A
        // step without references works too, as ParseSimpleJustification accepts ".=" as an empty
        // justification.
        while (CurTok() == syIterativeEquality) {
            CurrentItemObj().StartIterativeStep();
            Accept();
            ParseTermExpression();
            CurrentItemObj().FinishIterativeStepTerm();
            ParseSimpleJustification();
        }
    }
}

namespace {

/// Propositions joined by "and", each with its label.
void ParseConjoinedPropositions() {
    do {
        ParseLabel();
        ParseProposition();
        CurrentItemObj().FinishAssumedProposition();
    } while (Occurs(syAnd));
}

}  // namespace

/// The propositions of "assume" or of a case head.
void ParseAssumption() {
    // Only after "that" may several propositions be joined by "and". Without it one proposition is
    // read and a following "and" is left unread. FinishAssumption runs once in both forms, after
    // the last proposition.
    if (Occurs(syThat)) {
        ParseConjoinedPropositions();
    } else {
        ParseLabel();
        ParseProposition();
        CurrentItemObj().FinishAssumedProposition();
    }
    CurrentItemObj().FinishAssumption();
}

/// The variable segments of let, consider and given; with conditions, the "such that" part of
/// consider and given.
void ParseFixedVariables(bool withConditions) {
    CurrentItemObj().StartFixedVariables();
    do {
        CurrentItemObj().StartFixedSegment();
        ParseCommaList(gItemPtr, &ItemObj::ProcessFixedVariable, Identifier, 300);
        CurrentItemObj().StartFixedSegmentType();
        // The type is optional, and the second test is tried only if "be" was not there. Without
        // either word the segment is finished with no type read.
        if (Occurs(syBe) || Occurs(syBeing))
            ParseTypeExpression();
        CurrentItemObj().FinishFixedSegment();
    } while (Occurs(syComma));
    CurrentItemObj().FinishFixedVariables();
    // Leaves a following "such" unread, so ParseGeneralization can read it as an assumption
    // instead of as conditions of a choice.
    if (!withConditions)
        return;
    if (Occurs(sySuch)) {
        Expect(syThat, 350);
        do {
            CurrentItemObj().StartSuchThatCondition();
            ParseLabel();
            ParseProposition();
            CurrentItemObj().FinishSuchThatCondition();
        } while (Occurs(syAnd));
    }
    // Runs even when there was no "such that", so the item object learns in both cases that the
    // conditions are over.
    CurrentItemObj().FinishChoiceConditions();
}

/// "let" with its variables and, where allowed, its "such that" assumption.
void ParseGeneralization(bool withAssumption) {
    gBlockPtr->CreateItem(itGeneralization);
    Accept();
    ParseFixedVariables(false);
    // When the caller allows no assumption, "such" stays current and the caller has to deal with
    // it.
    if (withAssumption && CurTok() == sySuch) {
        CurrentItemObj().StartLetAssumption();
        Accept();
        Expect(syThat, 350);
        ParseConjoinedPropositions();
        CurrentItemObj().FinishAssumption();
    }
}

/// Argument types of a private definition or a scheme parameter, up to the closing bracket.
void ParseArgumentTypes() {
    // An empty list such as "()" or "[]" is valid and yields no ProcessArgumentType call. The
    // closing bracket is only looked at here; the caller checks that it matches the opening one.
    if (CurTok() == syRightParent || CurTok() == syRigthBracket)
        return;
    do {
        ParseTypeExpression();
        CurrentItemObj().ProcessArgumentType();
    } while (Occurs(syComma));
}

namespace {

/// The tokens that tell a private functor definition from a private predicate definition.
struct PrivateDefinitionForm {
    // The two constants below fill this struct by position, so reordering the fields means
    // reordering both of them. Each error number is the one reported when the token named just
    // before it is not found.
    ItemKind kind;
    TokenKind open;  ///< before the argument types
    int openError;
    TokenKind close;  ///< after them
    int closeError;
    TokenKind link;  ///< before the definiens
    int linkError;
    // Reads what follows the link token: a term for a functor, a formula for a predicate. It
    // creates and closes its own expression.
    void (*definiens)();
};

// Describes the form "deffunc F(T) = term".
constexpr PrivateDefinitionForm kPrivateFunctor = {itPrivFuncDefinition,
                                                   syLeftParent,
                                                   360,
                                                   syRightParent,
                                                   370,
                                                   syEquality,
                                                   380,
                                                   ParseTermExpression};
// Describes the form "defpred P[T] means formula".
constexpr PrivateDefinitionForm kPrivatePredicate = {itPrivPredDefinition,
                                                     syLeftBracket,
                                                     361,
                                                     syRigthBracket,
                                                     371,
                                                     syMeans,
                                                     386,
                                                     ParseFormulaExpression};

/// "deffunc" or "defpred": identifier, argument types in brackets, definiens.
void ParsePrivateDefinition(const PrivateDefinitionForm& form) {
    // The item is created while the keyword is still current, and only then is the keyword
    // consumed. The other item parsers of the text keep mostly to this order too.
    gBlockPtr->CreateItem(form.kind);
    Accept();
    CurrentItemObj().StartPrivateDefinition();
    Expect(Identifier, 300);
    Expect(form.open, form.openError);
    ParseArgumentTypes();
    CurrentItemObj().FinishPrivateDefinitionArguments();
    Expect(form.close, form.closeError);
    Expect(form.link, form.linkError);
    form.definiens();
}

}  // namespace

// Reads a statement that may stand both in a proof and at the top level; ParseReasoningItem and
// ParseTopLevelItem fall back to it. It leaves the item open and the semicolon unread for
// FinishItem.
void ParseRegularStatement() {
    // Must come before "then" is consumed, so that the linking word is still the current token.
    CurrentBlockObj().ProcessLinkage();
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
            // One item holds all the definitions: "set a = 1, b = 2" makes two rounds with a start
            // and a finish call each.
            do {
                CurrentItemObj().StartConstantDefinition();
                Expect(Identifier, 300);
                Expect(syEquality, 380);
                ParseTermExpression();
                CurrentItemObj().FinishEquatedTerm();
            } while (Occurs(syComma));
            break;
        case syReconsider:
            gBlockPtr->CreateItem(itReconsider);
            Accept();
            do {
                CurrentItemObj().StartReconsideredVariable();
                Expect(Identifier, 300);
                // Both forms may be mixed in one list. In "reconsider x, y = t as T" x ends as a
                // plain identifier and y with the term t; the type T is then read once, after the
                // whole list.
                if (Occurs(syEquality)) {
                    ParseTermExpression();
                    CurrentItemObj().FinishReconsideredTerm();
                } else {
                    CurrentItemObj().FinishReconsideredIdentifier();
                }
            } while (Occurs(syComma));
            CurrentItemObj().StartReconsiderType();
            Expect(syAs, 388);
            ParseTypeExpression();
            CurrentItemObj().FinishReconsidering();
            ParseSimpleJustification();
            break;
        case syDeffunc:
            ParsePrivateDefinition(kPrivateFunctor);
            break;
        case syDefpred:
            ParsePrivateDefinition(kPrivatePredicate);
            break;
        default:
            // An item is created even for an unusable token, because the caller goes on to
            // FinishItem, which closes the current item.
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
            // The keyword is reported and dropped together with an optional "that", and the rest
            // is read as a regular statement, which creates the item.
            SemanticError(391);
            Accept();
            Occurs(syThat);
            ParseRegularStatement();
            break;
        case syPer:
            gBlockPtr->CreateItem(itIncorrItem);
            SemanticError(391);
            Accept();
            // Reads the rest of the head so that its justification is not taken for a new item.
            // The case blocks after it come back here one by one through ParseTopLevelItem.
            if (Occurs(syCases)) {
                ParseLabel();
                CurrentItemObj().StartStatement();
                // The proposition of a misplaced "per cases" is only an incorrect formula.
                CurrentItemObj().StartProposition();
                CurrentItemObj().CreateExpression(exFormula);
                gExpPtr->CreateSubexpression();
                gSubexpPtr->InsertIncorrectFormula();
                KillSubexpression();
                KillExpression();
                CurrentItemObj().FinishProposition();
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

/// "assume" and its propositions.
void ParseAssume() {
    gBlockPtr->CreateItem(itAssumption);
    Accept();
    ParseAssumption();
}

/// "given" with its variables and conditions.
void ParseGiven() {
    gBlockPtr->CreateItem(itExistentialAssumption);
    Accept();
    // The same variables and conditions as for "consider", but no justification is read after
    // them.
    ParseFixedVariables(true);
}

namespace {

// Reads one item of a proof and leaves its semicolon to FinishItem. Only conclusions handle
// linkage here; the default branch leaves that to ParseRegularStatement.
void ParseReasoningItem() {
    switch (CurTok()) {
        case syHence:
            // "hence" is itself the linking word, so linkage is processed before it is consumed.
            // For "thus" below the order is reversed, because there the link is an optional "then"
            // after the keyword.
            CurrentBlockObj().ProcessLinkage();
            Accept();
            gBlockPtr->CreateItem(itConclusion);
            ParseJustifiedStatement();
            break;
        case syHereby:
            gBlockPtr->CreateItem(itConclusion);
            // No Accept before this call: ParseProof needs to see "hereby" to choose the kind of
            // block.
            ParseProof();
            break;
        case syLet:
            ParseGeneralization(true);
            break;
        case syTake:
            gBlockPtr->CreateItem(itExemplification);
            Accept();
            do {
                // One token of lookahead separates "take x = t", which names the term, from "take
                // x", where x is itself the term. The two Accept calls consume the identifier and
                // the equality sign.
                if (CurTok() == Identifier && AheadTok() == syEquality) {
                    CurrentItemObj().StartExemplificationWithEquality();
                    Accept();
                    Accept();
                    ParseTermExpression();
                    CurrentItemObj().FinishEquatedTerm();
                } else {
                    CurrentItemObj().StartExemplification();
                    ParseTermExpression();
                    CurrentItemObj().FinishExemplification();
                }
            } while (Occurs(syComma));
            break;
        case syAssume:
            ParseAssume();
            break;
        case syThus:
            Accept();
            CurrentBlockObj().ProcessLinkage();
            Occurs(syThen);
            gBlockPtr->CreateItem(itConclusion);
            ParseJustifiedStatement();
            break;
        case syGiven:
            ParseGiven();
            break;
        default:
            ParseRegularStatement();
            break;
    }
}

}  // namespace

/// The items of a proof up to its case reasoning or its "end".
void ParseReasoning() {
    for (;;) {
        // Set before the end test, so it also holds when the reasoning returns. ExpectEnd reads
        // this flag to decide whether to report 215.
        Synchronised = true;
        if (kReasoningEnd.Contains(CurTok()))
            return;
        // Has to be created before the item is read, as SkipWhenStuck judges the progress made
        // since then. Without it an item that consumes nothing would be tried again and again.
        ItemProgress progress;
        ParseReasoningItem();
        FinishItem();
        progress.SkipWhenStuck();
    }
}

namespace {

/// One "case" or "suppose" block of a case reasoning.
void ParseCase(TokenKind first) {
    // The block takes its kind from its own keyword, not from the first case. If the first was
    // "case" and this one is "suppose", a suppose block is built and 58 is reported below.
    bool isCase = CurTok() == syCase;
    base::Position start = base::CurPos;
    // Three levels are opened: the case item, the block in it and the head item in the block. They
    // are closed in reverse: FinishItem after the assumption ends the head, KillBlock the block,
    // and the last FinishItem the case item.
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
    // Tests for "per" alone, although ParseCaseReasoning would also enter on "case" or "suppose".
    // Those two belong to the surrounding case reasoning, whose loop reads them as its next block.
    if (CurTok() == syPer)
        ParseCaseReasoning();
    KillBlock();
    ExpectEnd(start);
    FinishItem();
}

/// Items among the cases that belong to no case: a block of the first case's kind with an
/// empty head holds them, so that only case and suppose blocks follow a "per cases".
void ParseItemsOutsideCases(TokenKind first) {
    const bool isCase = first == syCase;
    gBlockPtr->CreateItem(itCaseBlock);
    gBlockPtr->CreateBlock(isCase ? blCase : blSuppose);
    gBlockPtr->CreateItem(isCase ? itCaseHead : itSupposeHead);
    // The head has no propositions, but the assumption is still finished as it is for a real case.
    CurrentItemObj().FinishAssumption();
    KillItem();
    ParseReasoning();
    if (CurTok() == syPer)
        ParseCaseReasoning();
    // Nothing in the text opened this block, so neither an "end" nor a semicolon is expected, and
    // KillItem is used in place of FinishItem.
    KillBlock();
    KillItem();
}

}  // namespace

/// "per cases" with its justification, then the case or suppose blocks, all of the kind of
/// the first.
void ParseCaseReasoning() {
    // Does nothing when no case reasoning follows, so a proof can call this unconditionally. A
    // "case" or "suppose" without "per cases" does get in, and the two Expect calls below report
    // the absent words.
    if (CurTok() != sySuppose && CurTok() != syPer && CurTok() != syCase)
        return;
    // Case reasonings nest through ParseCase, so each level holds its own guard until it returns.
    NestingGuard guard;
    Synchronised = true;
    gBlockPtr->CreateItem(itPerCases);
    Expect(syPer, 231);
    Expect(syCases, 351);
    ParseSimpleJustification();
    FinishItem();
    TokenKind first = syCase;
    // Fixes the kind the later blocks are compared with. If neither keyword follows, 232 is
    // reported and "suppose" is assumed, so a "case" block found after that also gets 58.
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
            // The closing token is not consumed; the caller that opened the enclosing block checks
            // it with ExpectEnd.
            return;
        } else {
            // Other items among the cases: reported, then read as a further reasoning.
            ErrorAfterPrevious(232);
            ParseItemsOutsideCases(first);
        }
    }
}

namespace {

/// A proof, or with `anyOpener` also a diffuse ("now") or hereby block, up to its "end". A
/// skipped proof is not read here.
void ParseProofOpenedBy(bool anyOpener) {
    NestingGuard guard;
    base::Position start = base::CurPos;
    // Without `anyOpener`, "now" and "hereby" are reported and read as if they were "proof",
    // so that the block ends at their "end".
    const TokenKind opener =
        anyOpener || (CurTok() != syNow && CurTok() != syHereby) ? CurTok() : syAtProof;
    // The first branch doubles as the one for openers not allowed here. For a scheme followed by
    // "now", `opener` becomes syAtProof, so 389 is reported, a plain proof block is made and "now"
    // is passed over.
    switch (opener) {
        case syAtProof:
            gBlockPtr->CreateBlock(blProof);
            SyntaxError(389);
            NextToken();
            break;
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
            // The token is no opener at all and may already begin the first item, so unlike the
            // other branches this one does not step past it.
            gBlockPtr->CreateBlock(blProof);
            SyntaxError(389);
            break;
    }
    ParseReasoning();
    // ParseReasoning has stopped at an unread token. If that is "per", "case" or "suppose" the
    // case reasoning is read; otherwise this returns at once and ExpectEnd checks the token.
    ParseCaseReasoning();
    KillBlock();
    ExpectEnd(start);
}

}  // namespace

void ParseProof() {
    ParseProofOpenedBy(true);
}

// Reads "canceled" with an optional numeral. It finishes as a theorem does, but with no
// proposition or justification.
void ParseCanceled() {
    gBlockPtr->CreateItem(itCanceled);
    Accept();
    Occurs(Numeral);
    CurrentItemObj().FinishTheorem();
}

// Reads segments of identifiers and a type: "reserve x,y for T, z for U" gives two segments, the
// first with two identifiers.
void ParseReservation() {
    gBlockPtr->CreateItem(itReservation);
    Accept();
    do {
        CurrentItemObj().StartReservationSegment();
        ParseCommaList(gItemPtr, &ItemObj::ProcessReservedIdentifier, Identifier, 300);
        Expect(syFor, 382);
        // ParseTypeExpression is not used here because the expression must be of kind exResType,
        // not exType.
        CurrentItemObj().CreateExpression(exResType);
        ParseType();
        KillExpression();
        CurrentItemObj().FinishReservationSegment();
    } while (Occurs(syComma));
    CurrentItemObj().FinishReservation();
}

// Reads the label, proposition and justification of a theorem. The justification may be a proof, a
// skipped proof or references, but iterative steps are not read here.
void ParseTheorem() {
    gBlockPtr->CreateItem(itTheorem);
    Accept();
    ParseLabel();
    CurrentItemObj().StartTheoremProposition();
    ParseProposition();
    CurrentItemObj().FinishTheoremProposition();
    ParseJustification();
    CurrentItemObj().FinishTheorem();
}

// Reads a scheme as an item that holds a block, with the head as an item inside that block. The
// head covers the parameters, conclusion and premises; the proof comes after it is closed.
void ParseScheme() {
    gBlockPtr->CreateItem(itSchemeBlock);
    gBlockPtr->CreateBlock(blPublicScheme);
    Accept();
    gBlockPtr->CreateItem(itSchemeHead);
    CurrentItemObj().StartSchemeHead();
    Occurs(Identifier);
    Expect(syLeftBrace, 362);
    do {
        CurrentItemObj().StartSchemeSegment();
        ParseCommaList(gItemPtr, &ItemObj::ProcessSchemeParameter, Identifier, 300);
        CurrentItemObj().FinishSchemeParameters();
        // The bracket tells the two kinds of parameter apart. "F,G(T) -> U" declares functors,
        // which need a result type, and "P[T]" a predicate, which has none. Identifiers listed
        // before one bracket share its argument types.
        if (CurTok() == syLeftParent) {
            Accept();
            ParseArgumentTypes();
            CurrentItemObj().FinishSchemeArgumentTypes();
            Expect(syRightParent, 370);
            CurrentItemObj().StartResultType();
            Expect(syArrow, 385);
            ParseTypeExpression();
            CurrentItemObj().FinishResultType();
        } else if (CurTok() == syLeftBracket) {
            Accept();
            ParseArgumentTypes();
            CurrentItemObj().FinishSchemeArgumentTypes();
            Expect(syRigthBracket, 371);
        } else {
            SyntaxError(364);
        }
        CurrentItemObj().FinishSchemeSegment();
    } while (Occurs(syComma));
    Expect(syRightBrace, 372);
    CurrentItemObj().StartSchemeConclusion();
    Expect(syColon, 384);
    ParseFormulaExpression();
    CurrentItemObj().FinishSchemeConclusion();
    // The loop is entered on "provided" and repeated on "and", and its Accept consumes either one.
    // A scheme without premises skips it, yet FinishSchemePremises still runs.
    if (CurTok() == syProvided) {
        do {
            CurrentItemObj().StartSchemePremise();
            Accept();  // "provided" or "and"
            ParseLabel();
            ParseProposition();
        } while (CurTok() == syAnd);
    }
    CurrentItemObj().FinishSchemePremises();
    // Closes only the head, and without expecting a semicolon. The outer itSchemeBlock item stays
    // open until ParseText calls FinishItem, after the KillBlock below.
    KillItem();
    CurrentItemObj().StartSchemeJustification();
    if (CurTok() == syAtProof) {
        ParseSkippedProof();
    } else {
        // "now" or "hereby" opens no proof of a scheme.
        ParseProofOpenedBy(false);
    }
    CurrentItemObj().FinishSchemeJustification();
    KillBlock();
}

namespace {

/// One item of the text proper.
void ParseTopLevelItem() {
    switch (CurTok()) {
        case syRegistration:
            ParseRegistrationBlock();
            break;
        case syDefinition:
            ParseDefinitionBlock();
            break;
        case syNotation:
            ParseNotationBlock();
            break;
        case syCanceled:
            ParseCanceled();
            break;
        case sySuppose:
        case syPer:
        case syCase:
            // No proof is open at this level, so a case reasoning cannot stand here and these
            // tokens go to the error reader.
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

// Closes the current item while its last or next token is still current, then takes the semicolon.
// If there is none, 330 is reported and the token is kept, so the next item can start with it.
void FinishItem() {
    KillItem();
    if (CurTok() == sySemiColon)
        NextToken();
    else
        ErrorAfterPrevious(330);
}

// Consumes the "end" of a block whose opener stood at `blockStart`. Otherwise 214 marks the place
// where "end" was expected, and the token is left unread for the enclosing parser.
void ExpectEnd(base::Position blockStart) {
    if (CurTok() == syEnd) {
        NextToken();
        return;
    }
    // The second message, at the block's opening, is given only while the parser is synchronised.
    if (Synchronised)
        base::ReportError(blockStart, 215);
    ErrorAfterPrevious(214);
}

// Needs an open item, since the expression is created through it. This and the two functions below
// pair the creation with KillExpression, so no expression is left open for the caller.
void ParseTermExpression() {
    CurrentItemObj().CreateExpression(exTerm);
    ParseTerm();
    KillExpression();
}

void ParseTypeExpression() {
    CurrentItemObj().CreateExpression(exType);
    ParseType();
    KillExpression();
}

void ParseFormulaExpression() {
    CurrentItemObj().CreateExpression(exFormula);
    ParseFormula();
    KillExpression();
}

void ParseLabel() {
    // Called whether or not a label follows, and before its tokens are consumed, so the item
    // object can look at them.
    CurrentItemObj().ProcessLabel();
    // The lookahead is needed because a formula may also begin with an identifier: "A: x = y" has
    // a label, "x = y" does not.
    if (CurTok() == Identifier && AheadTok() == syColon) {
        Accept();
        Accept();
    }
}

void ParseProposition() {
    CurrentItemObj().StartProposition();
    ParseFormulaExpression();
    CurrentItemObj().FinishProposition();
}

// Runs over the whole article. It creates no block itself, so the caller must have opened the one
// that is closed at the end.
void ParseText() {
    // Passes over whatever precedes the first "begin". If there is none, 213 is reported, the
    // section loop is not entered and the block is still closed.
    while (CurTok() != syBegin && CurTok() != EOT)
        NextToken();
    if (CurTok() == EOT)
        base::ErrorAtCurPos(213);
    while (CurTok() == syBegin) {
        CurrentBlockObj().ProcessBegin();
        NextToken();
        for (;;) {
            Synchronised = true;
            // Drops an "end" that closes nothing, along with its semicolon. This comes before the
            // test for "begin" and the end of the text, since either may follow directly.
            while (CurTok() == syEnd) {
                base::ErrorAtCurPos(216);
                NextToken();
                if (CurTok() == sySemiColon)
                    NextToken();
            }
            if (CurTok() == syBegin || CurTok() == EOT)
                break;
            // The same protection against standing still as in ParseReasoning, here for items of
            // the text proper.
            ItemProgress progress;
            ParseTopLevelItem();
            FinishItem();
            progress.SkipWhenStuck();
        }
    }
    KillBlock();
}

}  // namespace checker::parser
