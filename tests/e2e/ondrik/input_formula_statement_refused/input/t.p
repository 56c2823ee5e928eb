input_formula(a, axiom, p).
