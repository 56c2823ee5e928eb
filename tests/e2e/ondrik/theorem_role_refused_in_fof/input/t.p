fof(a, theorem, p).
