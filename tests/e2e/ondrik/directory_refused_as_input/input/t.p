fof(a, axiom, q).
include('sub').
