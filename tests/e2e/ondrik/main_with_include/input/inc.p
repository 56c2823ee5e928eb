fof(i1, hypothesis, r(a, 42, "str")).
