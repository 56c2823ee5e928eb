include('a.p').
