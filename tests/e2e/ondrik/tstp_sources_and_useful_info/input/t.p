fof(a, axiom, p, file('x.p', a), [x, y(z)]).
fof(b, plain, q, inference(r, [status(thm)], [a])).
cnf(c, negated_conjecture, (~p | ~q), inference(n, [], [a, b]), [u]).
fof(d, axiom-derived, r).
fof(e, derived, s).
