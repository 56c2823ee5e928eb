include('b.p', [f1, h, c1, g]).
