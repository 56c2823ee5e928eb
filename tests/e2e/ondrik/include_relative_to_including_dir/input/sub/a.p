include('b.p').
fof(a, axiom, p).
