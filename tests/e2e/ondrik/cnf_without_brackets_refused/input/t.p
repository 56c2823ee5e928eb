cnf(a, axiom, p | q).
