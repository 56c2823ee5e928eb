fof(b, axiom, p).
