include('../d/s.p').
