// The recursive-descent parser of Qovar articles. It reads the scanner's tokens with one token
// of look-ahead and builds nothing itself: at every construct it calls a hook of the current
// subexpression, expression, item or block (syntax_objects.h), and it creates and kills those
// objects in pairs within each parse operation. Syntax errors go through syntax_errors.h.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"

namespace checker::parser {

/// The entry of symbol nr in one of the ".prf" tables; 0 for a symbol the table does not
/// reach (a table shorter than the vocabulary it came with) and when the table is absent.
int32_t PrfArgCount(const base::IntSequence* table, int32_t nr);
/// A pattern that declares symbol nr with count arguments: the entry becomes the count when it
/// is below it or is 255 (not yet known). Entries the table does not reach stay as they are.
void RaisePrfArgCount(base::IntSequence* table, int32_t nr, int32_t count);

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
/// The whole text: everything before "begin" is skipped, then the items of the text proper up
/// to its end; at the end the current (main) block is killed.
void ParseText();

}  // namespace checker::parser
