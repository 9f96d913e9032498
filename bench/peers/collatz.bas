DEF n, m, steps:INT
FOR n = 1 TO 10000
    m = n
    WHILE m <> 1
        IF m % 2 = 0 THEN
            m = INT(m / 2)
        ELSE
            m = 3 * m + 1
        ENDIF
        steps = steps + 1
    WEND
NEXT n
PRINT LTRIM$(STR$(steps))
