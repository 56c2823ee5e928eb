fof(x, axiom, q).
