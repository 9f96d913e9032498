DEF i, j, c:INT
FOR i = 1 TO 1500
    FOR j = 1 TO 1500
        IF (i * j) % 7 = 3 THEN c = c + 1
    NEXT j
NEXT i
PRINT LTRIM$(STR$(c))
