// Short builders of expression trees and the structural comparison the parser tests check
// trees with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "checker/parser/expression_trees.h"

namespace parser_test {

using checker::base::Position;
using namespace checker::parser;

inline Position P(int32_t line, int32_t col) {
    return Position{line, col};
}

inline ExprList Args() {
    return {};
}

template <class... T>
ExprList Args(ExprPtr first, T... rest) {
    ExprList list;
    list.push_back(std::move(first));
    (list.push_back(std::move(rest)), ...);
    return list;
}

inline ExprPtr Var(char kind, int32_t nr, Position pos = {}) {
    return std::make_unique<SimpleTerm>(kind, nr, pos);
}

inline ExprPtr Func(char kind, int32_t nr, ExprList args, Position pos = {}) {
    return std::make_unique<FunctorTerm>(kind, nr, std::move(args), pos);
}

inline ExprPtr Mode(int32_t nr, ExprList args = {}, Position pos = {}) {
    return std::make_unique<TypeExp>('M', nr, std::move(args), pos);
}

inline ExprPtr Pred(int32_t nr, ExprList args, Position pos = {}) {
    return std::make_unique<PredicateFormula>('R', nr, std::move(args), pos);
}

/// Whether the reader keeps the node's own position: term records without a position and the
/// nodes that take the last position read inside them do not.
inline bool KeepsPosition(const Expression& e) {
    return !(dynamic_cast<const SimpleTerm*>(&e) || dynamic_cast<const NumeralTerm*>(&e) ||
             typeid(e) == typeid(ItTerm) || typeid(e) == typeid(InCorrTerm) ||
             dynamic_cast<const AttributedExpression*>(&e) ||
             dynamic_cast<const QualifyingFormula*>(&e));
}

/// Empty when the trees are equal (with the positions that the records carry when
/// `positions`), else a description of the first difference.
std::string TreeDiff(const Expression& a, const Expression& b, bool positions = true);

/// A readable form of a tree for failure messages and expectations: kinds as letters or
/// numbers, numbers after the kind, arguments in brackets.
std::string Show(const Expression& e);

}  // namespace parser_test
