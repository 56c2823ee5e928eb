// The parser of types, terms and formulas. Infix functor chains are kept flat (the actions
// apply the priorities); the connectives bind, loosest last: implication and equivalence, "or",
// "&", and "not" binds to one primary formula.
#include "checker/parser/parser.h"
#include "checker/parser/syntax_errors.h"
#include "checker/parser/syntax_objects.h"

namespace checker::parser {

using enum TokenKind;

namespace {

/// Bracketed argument lists take at most this many terms.
constexpr int kMaxBracketArgs = 10;
/// The entry of a ".prf" table that means "count not yet known".
constexpr int32_t kUnknownArgCount = 255;

// The global pointer is read afresh at each call. Steps before and after CreateSubexpression or
// KillSubexpression may therefore reach different objects, so don't keep the reference across
// those calls.
SubexpObj& Sub() {
    return *gSubexpPtr;
}

/// Opening parentheses of a term or primary formula, counted in a loop (not nested).
int OpenParentheses() {
    // The count goes to the caller, which hands it by reference to the closing steps. "((a" gives
    // 2, and each parenthesis matched later lowers it by one.
    int open = 0;
    while (CurTok() == syLeftParent) {
        Sub().ProcessLeftParenthesis();
        Accept();
        ++open;
    }
    return open;
}

/// The closing step of a term: FinishArgument, then "qua" types and the closing parentheses
/// of the count as long as "qua" follows.
void CloseTerm(int& open) {
    // FinishArgument runs once, before the loop. In "(a qua T) qua U" with open at 1, the first
    // round reads "qua T" and the parenthesis, and the second reads "qua U". A right parenthesis
    // met with open at 0 belongs to an enclosing construct and stays unread.
    Sub().FinishArgument();
    do {
        while (CurTok() == syQua) {
            Sub().StartQualifiedTerm();
            Accept();
            ParseType();
            Sub().FinishQualifiedTerm();
        }
        while (CurTok() == syRightParent && open > 0) {
            --open;
            Sub().ProcessRightParenthesis();
            Accept();
        }
    } while (CurTok() == syQua);
}

/// The closing bracket of a circumfix term or set enumeration.
void CloseCircumfix() {
    // These three closing tokens have kinds of their own, so they are tested before Expect, which
    // asks for the general right-bracket kind.
    if (CurTok() == syRightParent || CurTok() == syRigthBracket || CurTok() == syRightBrace)
        Accept();
    else
        Expect(RightFunctorBracketSymbol, 310);
}

/// A chain of infix functors with their right arguments, then the closing step of the term.
void ParseInfixFunctors(int& open) {
    // A new round starts when CloseTerm has closed a parenthesis and a functor follows. In "(a +
    // b) * c" the inner loop reads "+ b", CloseTerm takes the parenthesis, and "*" then opens a
    // second infix term whose left side is the closed one.
    while (CurTok() == FunctorSymbol) {
        Sub().StartInfixTerm();
        do {
            Sub().ProcessInfixFunctor();
            Accept();
            // A functor takes a parenthesised list, one simple term or nothing on its right.
            // FunctorSymbol is excluded below because ParseSimpleTerm has no case for it and would
            // end in internal error 2133.
            if (CurTok() == syLeftParent) {
                Sub().ProcessLeftParenthesis();
                Accept();
                ParseTermList(kMaxBracketArgs);
                Sub().ProcessRightParenthesis();
                Expect(syRightParent, 370);
            } else if (kTermStartSet.Contains(CurTok()) && CurTok() != FunctorSymbol) {
                // Only a simple term is read here, not a full one. This keeps the chain flat: in
                // "a + b * c" the argument of "+" is b alone, and "*" is left for the next round
                // of this loop.
                gExpPtr->CreateSubexpression();
                ParseSimpleTerm();
                Sub().FinishArgument();
                KillSubexpression();
            }
            Sub().FinishInfixRightArguments();
        } while (CurTok() == FunctorSymbol);
        Sub().FinishInfixTerm();
        CloseTerm(open);
    }
}

/// The postqualifying segments and the sentence of a Fraenkel term, after its sample term.
void ParseFraenkelRest() {
    Sub().StartFraenkelTerm();
    if (CurTok() == syWhere) {
        do {
            Sub().StartPostqualifyingSegment();
            // Takes "where" in the first round and the separating comma in later ones. Commas
            // between variables are consumed by ParseCommaList, so a comma seen after a type
            // starts a new segment: "where x, y is T, z is U" gives two segments.
            Accept();
            ParseCommaList(gSubexpPtr, &SubexpObj::ProcessPostqualifiedVariable, Identifier, 300);
            Sub().StartPostqualificationType();
            Expect(syIs, 383);
            ParseType();
            Sub().FinishPostqualifyingSegment();
        } while (CurTok() == syComma);
    }
    Sub().StartFraenkelSentence();
    Expect(syColon, 384);
    ParseFormula();
    Sub().FinishFraenkelTerm();
    Expect(syRightBrace, 372);
}

/// The left arguments and the predicate, "=" or "is" of an atomic formula, sharing the
/// parenthesis count of the primary formula.
void ParsePredicativeFormula(int& open) {
    // Infix terms and further left arguments; a parenthesised argument list must be followed
    // by a functor, as in a term.
    do {
        // The first left argument, if there is one, has already been read by ParsePrimaryFormula.
        // In "(a, b) + c = d" this call finds no functor, the comma branch reads b and closes the
        // parenthesis, and the next round reads "+ c".
        ParseInfixFunctors(open);
        if (CurTok() == syComma) {
            ParseMoreTerms(kMaxBracketArgs - 1);
            if (open > 0 && CurTok() == syRightParent) {
                --open;
                Sub().ProcessRightParenthesis();
                Accept();
                if (CurTok() != FunctorSymbol)
                    ErrorAfterPrevious(302);
            }
        }
    } while (CurTok() == FunctorSymbol);
    Sub().FinishLeftArguments();
    switch (CurTok()) {
        case syEquality:
        case PredicateSymbol: {
            // "=" has entry 1 of the predicate table; other predicates use their symbol number.
            // The number must be taken before Accept moves to the next token.
            int32_t entry = CurTok() == syEquality ? 1 : CurTokNr();
            Accept();
            // Right arguments are optional. The table entry is an upper limit, so an unknown count
            // of 255 allows up to 255 terms.
            if (kTermStartSet.Contains(CurTok()))
                ParseTermList(PrfArgCount(PredArgCounts.get(), entry));
            Sub().FinishPredicativeFormula();
            break;
        }
        case syIs:
            Accept();
            if (CurTok() == syNot) {
                Sub().ProcessIsNot();
                Accept();
            }
            if (!kTypeStartSet.Contains(CurTok())) {
                Sub().InsertIncorrectFormula();
                SyntaxError(309);
                break;
            }
            // The adjectives are read before it is known whether a type follows. If one does,
            // ParseType runs its own cluster step, which finds no adjectives left because the
            // current token already starts the radix. Otherwise the adjectives alone make the
            // formula.
            ParseAdjectiveCluster();
            if (CurTok() == syLeftParent || CurTok() == StructureSymbol || CurTok() == ModeSymbol ||
                CurTok() == sySet) {
                ParseType();
                Sub().FinishQualifyingFormula();
            } else {
                Sub().FinishAttributiveFormula();
            }
            break;
        default:
            ErrorAfterPrevious(321);
            Sub().InsertIncorrectPredicate();
            break;
    }
}

/// The radix of a mode or structure type after its symbol: "of" or "over" and the arguments
/// its ".prf" entry allows.
void ParseTypeArguments(TokenKind keyword, const base::IntSequence* table, int error) {
    // Saved first, because after Accept the current token is no longer the type's symbol.
    int32_t nr = CurTokNr();
    Accept();
    if (CurTok() != keyword)
        return;
    int32_t count = PrfArgCount(table, nr);
    // PrfArgCount also gives zero for a missing table or a number outside it. With zero the
    // keyword itself is the error and is not accepted here.
    if (count != 0) {
        Accept();
        ParseTermList(count);
    } else {
        SyntaxError(error);
    }
}

bool IsImplicationToken(TokenKind k) {
    return k == syImplies || k == syIff;
}

}  // namespace

int32_t PrfArgCount(const base::IntSequence* table, int32_t nr) {
    // Zero means "takes no arguments", so callers need no check of their own for an absent table.
    if (table == nullptr || nr < 0 || nr >= table->count)
        return 0;
    return table->Value(nr);
}

void RaisePrfArgCount(base::IntSequence* table, int32_t nr, int32_t count) {
    if (table == nullptr || nr < 0 || nr >= table->count)
        return;
    int32_t old = table->Value(nr);
    // Known entries only grow: a stored 2 becomes 3 for count 3 and stays 2 for count 1. The
    // unknown marker 255 gives way to any count, so 255 with count 1 becomes 1.
    if (old < count || old == kUnknownArgCount)
        table->AtPut(nr, count);
}

void ParseTermList(int n) {
    // The limit is a maximum, not an exact number. When it is positive, though, at least one term
    // is required, and ParseTerm reports error 397 if none starts here.
    if (n <= 0)
        return;
    ParseTerm();
    Sub().FinishArgument();
    ParseMoreTerms(n - 1);
}

void ParseMoreTerms(int n) {
    // The limit is tested before the comma is consumed, so a comma beyond it stays for the caller.
    // If T takes one argument, "where x is T of a, y is U" leaves the second comma to the segment
    // loop.
    while (n > 0 && Occurs(syComma)) {
        Sub().StartNextArgument();
        ParseTerm();
        Sub().FinishArgument();
        --n;
    }
}

void ParseAdjectiveCluster() {
    Sub().StartAttributes();
    // "non" belongs to the cluster only when an attribute follows, hence the look at the next
    // token.
    while (CurTok() == AttributeSymbol || (CurTok() == syNon && AheadTok() == AttributeSymbol)) {
        // The action runs while "non", if present, is still the current token. Moving it after
        // Occurs would hide the negation from it.
        Sub().ProcessAttribute();
        Occurs(syNon);
        Accept();
    }
    Sub().FinishAttributes();
}

void ParseType() {
    // The guard lives until the call returns. ParseTerm and ParsePrimaryFormula hold one too, and
    // every recursion among these functions passes through at least one of the three; a new
    // recursive path should keep that so.
    NestingGuard guard;
    gExpPtr->CreateSubexpression();
    Sub().StartType();
    ParseAdjectiveCluster();
    Sub().StartRadixType();
    switch (CurTok()) {
        case syLeftParent:
            Sub().ProcessLeftParenthesis();
            Accept();
            ParseType();
            Sub().ProcessRightParenthesis();
            Expect(syRightParent, 370);
            break;
        case StructureSymbol:
            ParseTypeArguments(syOver, StructArgCounts.get(), 184);
            break;
        case ModeSymbol:
            ParseTypeArguments(syOf, ModeArgCounts.get(), 183);
            break;
        case sySet:
            Accept();
            break;
        default:
            ErrorAfterPrevious(398);
            Sub().InsertIncorrectType();
            break;
    }
    // Reached after an error as well, so each CreateSubexpression keeps its KillSubexpression.
    Sub().FinishType();
    KillSubexpression();
}

// Callers must have checked that the token starts a term and is not a functor, and must have
// created the subexpression that the actions fill. No closing step is done here: a following "qua"
// or parenthesis is left to CloseTerm.
void ParseSimpleTerm() {
    switch (CurTok()) {
        case StructureSymbol:
            Sub().StartAggregateTerm();
            Accept();
            Expect(syStructLeftBracket, 363);
            ParseTermList(kMaxBracketArgs);
            Sub().FinishAggregateTerm();
            Expect(syStructRightBracket, 373);
            break;
        case Identifier:
            // The next token tells a private functor from a plain identifier. The two Accepts take
            // the name and the parenthesis; unlike circumfix terms, this form may have an empty
            // argument list.
            if (AheadTok() == syLeftParent) {
                Sub().StartPrivateFunctorTerm();
                Accept();
                Accept();
                if (CurTok() != syRightParent)
                    ParseTermList(kMaxBracketArgs);
                Sub().FinishPrivateFunctorTerm();
                Expect(syRightParent, 370);
            } else {
                Sub().ProcessSimpleTerm();
                Accept();
            }
            break;
        case LeftFunctorBracketSymbol:
        case syLeftBracket:
            Sub().StartCircumfixTerm();
            Accept();
            ParseTermList(kMaxBracketArgs);
            Sub().FinishCircumfixTerm();
            CloseCircumfix();
            break;
        case Numeral:
            Sub().ProcessNumeral();
            Accept();
            break;
        case syDollarSign:
            Sub().ProcessPlaceholder();
            Accept();
            break;
        case syIt:
            Sub().ProcessItTerm();
            Accept();
            break;
        case syLeftBrace:
            Sub().StartCircumfixTerm();
            Accept();
            // Whether this is an enumeration or a Fraenkel term shows only after the first term,
            // so both begin as a circumfix term. FinishArgument waits for that decision and runs
            // only for the enumeration.
            ParseTerm();
            if (CurTok() == syColon || CurTok() == syWhere) {
                ParseFraenkelRest();
            } else {
                Sub().FinishArgument();
                ParseMoreTerms(kMaxBracketArgs - 1);
                Sub().FinishCircumfixTerm();
                CloseCircumfix();
            }
            break;
        case syThe:
            Sub().StartTheTerm();
            Accept();
            if (CurTok() == StructureSymbol) {
                Sub().StartSubAggregateTerm();
                Accept();
                Expect(syOf, 329);
                ParseTerm();
                Sub().FinishSubAggregateTerm();
            } else if (CurTok() == SelectorSymbol) {
                Sub().StartSelectorTerm();
                Accept();
                // "of" and its term are optional after a selector, but required after a structure
                // symbol above.
                if (Occurs(syOf))
                    ParseTerm();
                Sub().FinishSelectorTerm();
            } else {
                Sub().InsertIncorrectTerm();
                SyntaxError(320);
            }
            break;
        default:
            base::InternalError(2133);
    }
}

// Reads a complete term in its own subexpression and removes that subexpression again. What
// becomes of the result is up to the caller: the list functions follow with FinishArgument, while
// the "of" forms above do not.
void ParseTerm() {
    NestingGuard guard;
    gExpPtr->CreateSubexpression();
    int open = OpenParentheses();
    if (CurTok() == FunctorSymbol) {
        // A functor without left arguments: the infix chain below reads it.
    } else if (kTermStartSet.Contains(CurTok())) {
        ParseSimpleTerm();
        CloseTerm(open);
    } else {
        Sub().InsertIncorrectTerm();
        Sub().FinishArgument();
        SyntaxError(397);
    }
    ParseInfixFunctors(open);
    // What is still open is a parenthesised argument list of a functor.
    while (open > 0) {
        ParseMoreTerms(kMaxBracketArgs - 1);
        // Lowered even if the parenthesis turns out to be missing, so every round brings the loop
        // nearer its end. For "(a, b) + c" the single round reads b and the parenthesis, then "+
        // c".
        --open;
        Sub().ProcessRightParenthesis();
        Expect(syRightParent, 370);
        if (CurTok() != FunctorSymbol)
            ErrorAfterPrevious(302);
        ParseInfixFunctors(open);
    }
    Sub().FinishTerm();
    KillSubexpression();
}

void ParseQualifiedSegment() {
    do {
        Sub().StartQualifiedSegment();
        // Takes the quantifier word in the first round, since the callers leave it unread, and the
        // comma before each further segment after that.
        Accept();
        ParseCommaList(gSubexpPtr, &SubexpObj::ProcessQuantifiedVariable, Identifier, 300);
        Sub().FinishSegmentVariables();
        // The type is optional; without "be" or "being" the segment is finished with its variables
        // alone.
        if (Occurs(syBe) || Occurs(syBeing))
            ParseType();
        Sub().FinishQualifiedSegment();
    } while (CurTok() == syComma);
}

// Unlike ParseTerm, this returns with its subexpression still in place. The caller must call
// KillSubexpression, and may first read tighter-binding connectives into it, as ParseDisjunction
// does.
void ParsePrimaryFormula() {
    NestingGuard guard;
    gExpPtr->CreateSubexpression();
    // It is not yet known whether these parentheses enclose a term or a formula. In "(a + b) = c"
    // the term steps use up the count; in "(a = b & c)" it is still 1 after the atomic formula and
    // the final loop closes it.
    int open = OpenParentheses();
    switch (CurTok()) {
        case syThesis:
            Accept();
            Sub().ProcessThesis();
            break;
        case syContradiction:
            Accept();
            Sub().ProcessContradiction();
            break;
        case syEquality:
        case FunctorSymbol:
        case PredicateSymbol:
            Sub().StartAtomicFormula();
            ParsePredicativeFormula(open);
            break;
        case syEx:
            Sub().StartExistentialFormula();
            ParseQualifiedSegment();
            Sub().FinishQuantifiedVariables();
            Expect(sySt, 387);
            ParseFormula();
            Sub().FinishExistentialFormula();
            break;
        case syFor:
            Sub().StartUniversalFormula();
            ParseQualifiedSegment();
            Sub().FinishQuantifiedVariables();
            if (CurTok() == sySt) {
                Sub().StartRestriction();
                Accept();
                ParseFormula();
                Sub().FinishRestriction();
            }
            if (CurTok() == syHolds) {
                Sub().ProcessHolds();
                Accept();
            } else if (CurTok() != syEx && CurTok() != syFor) {
                // A nested quantifier is a scope of its own; anything else lacks "holds".
                Sub().InsertIncorrectFormula();
                ErrorAfterPrevious(340);
            }
            ParseFormula();
            Sub().FinishUniversalFormula();
            break;
        case syNot:
            Sub().StartNegatedFormula();
            Accept();
            ParsePrimaryFormula();
            KillSubexpression();
            Sub().FinishNegatedFormula();
            break;
        default:
            if (CurTok() == Identifier && AheadTok() == syLeftBracket) {
                Sub().StartPrivPredFormula();
                Accept();
                Accept();
                if (CurTok() != syRigthBracket)
                    ParseTermList(kMaxBracketArgs);
                Expect(syRigthBracket, 371);
                Sub().FinishPrivPredFormula();
            } else if (kTermStartSet.Contains(CurTok())) {
                Sub().StartAtomicFormula();
                ParseSimpleTerm();
                CloseTerm(open);
                ParsePredicativeFormula(open);
            } else {
                Sub().InsertIncorrectFormula();
                SyntaxError(396);
            }
            break;
    }
    // Parentheses still open here enclose formulas. In "((A) & B)" the first round finds no
    // connective and closes the inner one; the second reads "& B" and closes the outer one.
    while (open > 0) {
        ParseImplication();
        Sub().ProcessRightParenthesis();
        Expect(syRightParent, 370);
        --open;
        while (CurTok() == syRightParent && open > 0) {
            --open;
            Sub().ProcessRightParenthesis();
            Accept();
        }
    }
}

// The left operand has already been read, so without "&" this does nothing. Each round finishes
// its binary formula before looking further: in "A & B & C" the first two are joined before C is
// read.
void ParseConjunction() {
    while (CurTok() == syAmpersand) {
        Sub().ProcessBinaryConnective();
        Accept();
        ParsePrimaryFormula();
        KillSubexpression();
        Sub().FinishBinaryFormula();
    }
}

void ParseDisjunction() {
    ParseConjunction();
    while (CurTok() == syOr) {
        Sub().ProcessBinaryConnective();
        Accept();
        ParsePrimaryFormula();
        // The right operand takes its own "&" parts before its subexpression is removed, so "A or
        // B & C" joins B with C first.
        ParseConjunction();
        KillSubexpression();
        Sub().FinishBinaryFormula();
    }
}

void ParseImplication() {
    ParseDisjunction();
    if (!IsImplicationToken(CurTok()))
        return;
    Sub().ProcessBinaryConnective();
    Accept();
    ParsePrimaryFormula();
    ParseDisjunction();
    KillSubexpression();
    Sub().FinishBinaryFormula();
    // Implication and equivalence do not chain: "A implies B implies C" is an error at the second
    // "implies" unless parentheses group it.
    if (IsImplicationToken(CurTok()))
        SyntaxError(336);
}

void ParseFormula() {
    ParsePrimaryFormula();
    ParseImplication();
    // Removes the subexpression that ParsePrimaryFormula left in place, so a whole formula leaves
    // none behind.
    KillSubexpression();
}

}  // namespace checker::parser
