fof(a, axiom, p(*7:f(b), *7)).
fof(b, axiom, q(*8/0:g(c), *7)).
