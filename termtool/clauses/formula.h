// Pointer formulas: a first-order formula as a tree of reference-counted nodes whose leaves are
// literals, the representation wrapped formulas use when FormulaTermEncoding is 0. The parsers,
// the printer and every walk keep their work on explicit stacks, so that nesting depth is
// bounded only by memory.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/eqn.h"

namespace termtool::lib {
struct PTreeCell;
}

namespace termtool::clauses {

/// Node kinds of pointer formulas.
using FormulaOp = uint32_t;
inline constexpr FormulaOp kFormulaLiteral = 0;
inline constexpr FormulaOp kFormulaNot = 1;
inline constexpr FormulaOp kFormulaExists = 2;
inline constexpr FormulaOp kFormulaForall = 3;
inline constexpr FormulaOp kFormulaAnd = 4;
inline constexpr FormulaOp kFormulaOr = 5;
inline constexpr FormulaOp kFormulaImplies = 6;
inline constexpr FormulaOp kFormulaEquiv = 7;
inline constexpr FormulaOp kFormulaNand = 8;
inline constexpr FormulaOp kFormulaNor = 9;
inline constexpr FormulaOp kFormulaImpliedBy = 10;
inline constexpr FormulaOp kFormulaXor = 11;

/// One node. A literal node owns its literal; a node holds one counted reference to each of its
/// operands; a quantifier node does not own its variable (a cell of the bank's VarBank).
/// Layout: op (4, padded) | literal or variable (8) | first (8) | second (8) | refcount (8).
struct Formula {
    FormulaOp op;

    union {
        Eqn* literal;   ///< kFormulaLiteral
        TermCell* var;  ///< quantifiers: the bound variable
    };

    Formula* first;   ///< negation operand, quantifier body, left operand
    Formula* second;  ///< right operand of a binary node
    /// Number of nodes and wrapped formulas holding this node; a node may be freed at 0.
    uint64_t refcount;
};

/// A blank node: everything empty, count 0; the caller sets `op`.
Formula* FormulaAlloc();
/// An operator node over `first` and `second` (either may be null); takes one reference to
/// each operand given.
Formula* FormulaOpAlloc(FormulaOp op, Formula* first, Formula* second);
/// A literal node that takes over `eqn`.
Formula* FormulaLitAlloc(Eqn* eqn);
/// The literal node $true = $true, positive (true) or negative (false).
Formula* FormulaPropConstantAlloc(TermBank* bank, bool positive);
/// A quantifier node (kFormulaExists or kFormulaForall) binding `var` in `body`; takes one
/// reference to the body.
Formula* FormulaQuantorAlloc(FormulaOp op, TermCell* var, Formula* body);

/// Frees `form` if its count is 0: its literal, or (dropping one reference each) the operands
/// whose count reaches 0, recursively. Variable cells are never freed. Null is ignored.
void FormulaFree(Formula* form);

/// Reads a formula in TPTP syntax (all binary operators of equal strength, right-nested).
/// The result has count 0; the caller takes its reference. Errors end the run (status 2).
Formula* FormulaTPTPParse(Scanner* in, TermBank* bank);
/// Reads a formula in TSTP syntax ("|" and "&" chains left-nested, other operators once).
Formula* FormulaTSTPParse(Scanner* in, TermBank* bank);

/// Prints the formula without blanks: "![X1]:", "~(...)", "(a|b)", literals by EqnFOFPrint.
void FormulaTPTPPrint(std::FILE* out, const Formula* form, bool fullterms, bool pcl);

/// Structural equality: same kinds, literals equal in sign and sides (either side order unless
/// both are oriented), the same bound variable cells, operands in order.
bool FormulaEqual(const Formula* a, const Formula* b);

/// Whether `var` occurs free in `form`.
bool FormulaVarIsFree(const Formula* form, TermCell* var);

/// A deep copy with the literals copied into `bank` (EqnCopy); the root has count 0. Null copies
/// to null.
Formula* FormulaCopy(const Formula* form, TermBank* bank);

/// Adds to `vars` every free variable of `form` that carries TPFreeVarMark.
void FormulaCollectFreeVars(const Formula* form, termtool::lib::PTreeCell*& vars);

/// The most negative variable code in the formula (bound variables included), 0 if none.
long FormulaFindMaxVarCode(const Formula* form);

}  // namespace termtool::clauses
