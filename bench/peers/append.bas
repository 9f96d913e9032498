DEF t[20000]:ISTRING
DEF i, n:INT
FOR i = 1 TO 20000
    t = t + CHR$(97 + (i - 1) % 26)
NEXT i
FOR i = 1 TO LEN(t)
    IF MID$(t, i, 1) = "e" THEN n = n + 1
NEXT i
PRINT LTRIM$(STR$(LEN(t)))
PRINT LTRIM$(STR$(n))
