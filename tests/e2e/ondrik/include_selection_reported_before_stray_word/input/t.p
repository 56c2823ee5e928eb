include('inc.p', [x, y]).
