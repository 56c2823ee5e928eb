fof(a, axiom, p(f(c))).
fof(b, axiom, f(c)).
