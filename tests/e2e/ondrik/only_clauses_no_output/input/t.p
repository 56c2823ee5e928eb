cnf(c1, axiom, (p(X) | ~q(X))).
cnf(c2, negated_conjecture, (~p(a))).
