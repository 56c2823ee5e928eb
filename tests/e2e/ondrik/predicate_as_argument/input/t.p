fof(a, axiom, p(a)).
fof(b, axiom, q(p(a))).
