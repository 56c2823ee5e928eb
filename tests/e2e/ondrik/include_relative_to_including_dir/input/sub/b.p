fof(b, axiom, q).
