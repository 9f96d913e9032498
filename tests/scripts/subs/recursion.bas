' Recursion: each call has its own locals.
DECLARE Factorial(n:INT)
DECLARE Hanoi(n:INT, from:INT, to:INT, via:INT)
PRINT "5! =", Factorial(5)
moves = 0
Hanoi(4, 1, 3, 2)
PRINT "moves:", moves
END

SUB Factorial(n:INT)
    IF n <= 1 THEN RETURN 1
    RETURN n * Factorial(n - 1)

SUB Hanoi(n:INT, from:INT, to:INT, via:INT)
    IF n = 0 THEN RETURN
    Hanoi(n - 1, from, via, to)
    moves = moves + 1
    Hanoi(n - 1, via, to, from)
END SUB
