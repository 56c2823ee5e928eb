fof(a, axiom, c = $false).
fof(b, axiom, d != $true).
fof(c, axiom, $false | $true).
