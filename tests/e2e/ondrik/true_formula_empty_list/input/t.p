fof(t, axiom, $true).
