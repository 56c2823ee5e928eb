fof(a1, axiom, p).
include('b.p').
