fof(x, axiom, q).
foo.
