fof(m, axiom, q).
include('inc.p').
