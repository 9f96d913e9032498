' Recursion without end inside a RETURN value stops with a full control stack like any other, at the same
' depth, and the error names the RETURN line.
DECLARE Count(n:INT)
DECLARE R(n:INT)
DEF deepest:INT
PRINT Count(1)
PRINT "a RETURN value recursion of the same depth:"
PRINT R(1)
END

SUB Count(n:INT)
    deepest = n
    IF n < 2046 THEN RETURN Count(n + 1)
    RETURN n

SUB R(n:INT)
    RETURN R(n + 1) + 1
