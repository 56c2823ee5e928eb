fof(a, axiom, p(a)).
fof(b, axiom, b = p(a)).
