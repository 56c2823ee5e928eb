cnf(c, axiom, (q($qall(X, b)))).
