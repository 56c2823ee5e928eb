include('b.p', []).
fof(y, axiom, r).
