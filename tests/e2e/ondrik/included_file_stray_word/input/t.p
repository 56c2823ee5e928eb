fof(before, axiom, p).
include('inc.p').
