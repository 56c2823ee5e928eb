include('Axioms/A.ax').
fof(p1, conjecture, s(d)).
