include('b.p').
