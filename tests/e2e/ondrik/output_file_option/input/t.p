fof(o, axiom, q(b)).
