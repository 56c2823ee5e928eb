fof(top, axiom, r).
