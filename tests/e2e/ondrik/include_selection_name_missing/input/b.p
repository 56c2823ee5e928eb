fof(f1, axiom, p).
cnf(c1, axiom, (q)).
