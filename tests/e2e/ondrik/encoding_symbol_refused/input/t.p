fof(a, axiom, p(b)).
fof(b, axiom, p($not(b))).
