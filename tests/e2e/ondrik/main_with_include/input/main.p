% main problem
include('inc.p').
fof(ax1, axiom, p(f(X), a)).
fof(ax2, axiom, ![Y]: f(Y) = a).
cnf(c1, axiom, (q(Z) | ~ p(Z, b))).
fof(ax3, conjecture, ? [X] : (p(f(X), a) & ~ (g(X, X) != b))).
fof("ax 4", axiom, ~ $true | p(f(a), a)).
