fof(a, axiom, p(X, Y)).
cnf(c, axiom, (q(Z))).
fof(b, axiom, p(Y, W)).
fof(d, axiom, p(X, Y)).
