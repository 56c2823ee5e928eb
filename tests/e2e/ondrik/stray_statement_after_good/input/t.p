fof(good, axiom, p(a)).
foo(bar).
