// The recursive-descent parser of Qovar articles. It reads the scanner's tokens with one token
// of look-ahead and builds nothing itself: at every construct it calls a hook of the current
// subexpression, expression, item or block (syntax_objects.h), and it creates and kills those
// objects in pairs within each parse operation. Syntax errors go through syntax_errors.h.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/parser/syntax_errors.h"
#include "checker/parser/token_codes.h"

namespace checker::parser {

/// The entry of symbol nr in one of the ".prf" tables; 0 for a symbol the table does not
/// reach (a table shorter than the vocabulary it came with) and when the table is absent.
int32_t PrfArgCount(const base::IntSequence* table, int32_t nr);
/// A pattern that declares symbol nr with count arguments: the entry becomes the count when it
/// is below it or is 255 (not yet known). Entries the table does not reach stay as they are.
void RaisePrfArgCount(base::IntSequence* table, int32_t nr, int32_t count);

/// Tokens of one kind separated by commas (identifiers of a segment, loci, selectors), the hook
/// called on the current object before each is expected; gives their number.
template <class Obj>
int32_t ParseCommaList(Obj* const& current, void (Obj::*hook)(), TokenKind kind, int error) {
    int32_t count = 0;
    do {
        (current->*hook)();
        Expect(kind, error);
        ++count;
    } while (Occurs(TokenKind::syComma));
    return count;
}

// Terms, types and formulas. Each works on the current expression: a type, a term and a
// primary formula create their own subexpression on it.

/// A type: adjective cluster and radix, in a subexpression of its own.
void ParseType();
/// A term with its leading parentheses, infix functors and "qua" types, in a subexpression of
/// its own.
void ParseTerm();
/// A simple term on the current subexpression; the current token is in the term-start set
/// without "(" and the functor symbols (internal error 2133 otherwise).
void ParseSimpleTerm();
/// Up to n terms separated by commas (nothing when n is 0 or less), FinishArgument after each.
void ParseTermList(int n);
/// Up to n further terms, each after a comma.
void ParseMoreTerms(int n);
/// The adjective cluster on the current subexpression.
void ParseAdjectiveCluster();
/// The segments of quantified variables, from the quantifier on.
void ParseQualifiedSegment();
/// A primary formula in a new subexpression, which it leaves current for the connectives that
/// follow; the caller kills it.
void ParsePrimaryFormula();
/// The connectives after a primary formula: conjunction binds tightest, then disjunction, then
/// implication and equivalence, which do not associate (a second one at one level: 336).
void ParseConjunction();
void ParseDisjunction();
void ParseImplication();
/// A whole formula in its own subexpression.
void ParseFormula();

// Statements, proofs and items.

/// Kills the current item and reads past the ";" that ends it (330 after the previous token
/// when it is missing).
void FinishItem();
/// Reads past "end", or reports 215 at the block's start and 214 after the previous token.
void ExpectEnd(base::Position blockStart);
/// A term, type or formula in an expression of its own on the current item.
void ParseTermExpression();
void ParseTypeExpression();
void ParseFormulaExpression();
/// An optional label "identifier :".
void ParseLabel();
/// A proposition: its formula between StartProposition and FinishProposition.
void ParseProposition();
/// Statements, justifications and proofs.
void ParseRegularStatement();
/// Label, proposition and justification; "now" makes it a diffuse statement.
void ParseJustifiedStatement();
/// A proof, a skipped proof or a simple justification.
void ParseJustification();
/// "by" references, "from" a scheme reference, or nothing before ";" and ".=".
void ParseSimpleJustification();
/// A list of references after "by" or "(".
void ParseReferences();
/// "from" and a scheme, with its optional references.
void ParseSchemeReference();
/// A proof block ("proof", "now", "hereby") with its reasoning and case reasoning, to "end".
void ParseProof();
/// "@proof" and everything to its matching "end", unparsed.
void ParseSkippedProof();
/// The items of a proof up to its case reasoning or its "end".
void ParseReasoning();
/// "per cases" and its case or suppose blocks, when the current token opens them.
void ParseCaseReasoning();
/// The propositions of "assume" or of a case head.
void ParseAssumption();
/// The variable segments of let, consider and given; with conditions, "such that" ones.
void ParseFixedVariables(bool withConditions);
/// "let" with its variables and, where allowed, its "such that" assumption.
void ParseGeneralization(bool withAssumption);
/// "assume" and "given" items.
void ParseAssume();
void ParseGiven();
/// Argument types of a private definition or a scheme parameter, up to the closing bracket.
void ParseArgumentTypes();
/// "case", "suppose" or "per" where no case reasoning may stand, and items out of their place
/// in a notation block (392).
void ParseCaseOutsideProof();

// Items of the text proper.

/// "canceled" with its optional count.
void ParseCanceled();
void ParseReservation();
void ParseTheorem();
/// A scheme with its parameters, conclusion, premises and proof.
void ParseScheme();
/// The blocks of definitions, notations and registrations, up to their "end".
void ParseDefinitionBlock();
void ParseNotationBlock();
void ParseRegistrationBlock();

/// Tokens at which a definition, notation or registration block, a case reasoning and a
/// skipped proof end before their "end".
inline constexpr TokenSet kBlockEnd = {
    TokenKind::EOT,
    TokenKind::syRegistration,
    TokenKind::syDefinition,
    TokenKind::syNotation,
    TokenKind::syBegin,
    TokenKind::syReserve,
    TokenKind::syScheme,
    TokenKind::syTheorem,
};

/// The whole text: everything before "begin" is skipped, then the items of the text proper up
/// to its end; at the end the current (main) block is killed.
void ParseText();

}  // namespace checker::parser
