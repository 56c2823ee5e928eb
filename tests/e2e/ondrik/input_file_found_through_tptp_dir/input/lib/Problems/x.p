include('Axioms/y.ax').
fof(top, conjecture, t(k)).
