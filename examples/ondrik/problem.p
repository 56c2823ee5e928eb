%------------------------------------------------------------------------------
% Example problem for ondrik: in a group where every element is its own inverse,
% multiplication commutes. The group axioms come from an included axiom file; the
% include is resolved against this file's directory first, then against $TPTP.
%------------------------------------------------------------------------------
include('Axioms/GRP_small.ax').
fof(squares_are_identity, hypothesis, ! [X] : mult(X, X) = e).
cnf(inverse_closed, axiom, (~ element(X) | element(inv(X)))).
fof(commutativity, conjecture,
    ! [X, Y] : (mult(X, Y) = mult(Y, X) & ~ (inv(X) != X))).
