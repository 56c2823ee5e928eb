// The records of terms, types, formulas and adjective lists in the parse file: the writers append
// a tree to the Parser pass's writer (base::OutFile), the readers rebuild it from the Analyzer
// pass's reader (base::InFile). A type and a formula record begin with a position, a term record
// does not; codes and numbers are those of the nodes (expression_trees.h).
#pragma once

#include <vector>

#include "checker/parser/expression_trees.h"

namespace checker::parser {

/// Internal errors of a reader that meets a code it does not know.
inline constexpr int kBadTypeRecordError = 2401;
inline constexpr int kBadTermRecordError = 2402;
inline constexpr int kBadFormulaRecordError = 2403;

/// Appends the record of a term, type or formula, or of an adjective list, to base::OutFile.
/// The tree stays the caller's. A node that is not of the record's sort is written as the
/// incorrect one ("?").
void WriteTerm(const Expression& term);
void WriteType(const Expression& type);
void WriteFormula(const Expression& formula);
void WriteAttributes(const std::vector<AttrNode>& attrs);
/// An argument list: "." and the record of each term, then ";".
void WriteTermList(const ExprList& terms);
/// A type list: "." and the record of each type, then ";".
void WriteTypeList(const ExprList& types);

/// Read one record from base::InFile and return the rebuilt tree, the caller's. A node without a
/// position of its own in the record (a variable, a numeral, "it", an incorrect term), an
/// attributed type, an attributive and a qualifying formula take the last position read
/// (base::CurPos). An unknown code ends the run with internal error 2402 (terms), 2401 (types)
/// or 2403 (formulas).
ExprPtr ReadTerm();
ExprPtr ReadType();
ExprPtr ReadFormula();
/// Appends the adjectives of an adjective list to attrs; returns after its closing ";".
void ReadAttributes(std::vector<AttrNode>& attrs);
/// Reads an argument list (up to its closing ";").
ExprList ReadTermList();
/// Reads a type list (up to its closing ";").
ExprList ReadTypeList();

}  // namespace checker::parser
