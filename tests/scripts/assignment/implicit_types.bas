' Undeclared names take their type from the first value.
x = 1.5
n = 3
t$ = "text"
s$ = t$
k = n
e = n / 2
PRINT x, n, t$, " ", s$, " ", k, e
