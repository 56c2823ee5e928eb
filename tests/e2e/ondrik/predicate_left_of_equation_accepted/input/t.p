fof(a, axiom, p(c)).
fof(b, axiom, p(c) = d).
