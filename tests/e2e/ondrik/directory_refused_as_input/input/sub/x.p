fof(x, axiom, p).
