fof(i, axiom, p).
