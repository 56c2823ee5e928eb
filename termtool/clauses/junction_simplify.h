// The simplification of a conjunction or disjunction by its truth constants, shared by the
// pointer and the term-encoded normal forms: the neutral constant gives the other operand, the
// absorbing one itself, equal operands the first; the first operand is tested before the
// second in each test.
#pragma once

namespace termtool::clauses {

template <class Node, class Neutral, class Absorbing, class Equal>
Node* SimplifyJunction(
    Node* node, Node* a, Node* b, Neutral neutral, Absorbing absorbing, Equal equal) {
    if (neutral(a)) {
        return b;
    }
    if (neutral(b)) {
        return a;
    }
    if (absorbing(a)) {
        return a;
    }
    if (absorbing(b)) {
        return b;
    }
    return equal(a, b) ? a : node;
}

}  // namespace termtool::clauses
