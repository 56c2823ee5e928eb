fof(a, axiom, ![X, c] : p(X)).
