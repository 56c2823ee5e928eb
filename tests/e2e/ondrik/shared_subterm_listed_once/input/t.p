fof(a, axiom, p(f(a), f(a)) & q(f(a))).
fof(b, axiom, q(f(a))).
