' Two elements of one array each count a loop of their own.
DEF a[2]:INT
FOR a[0] = 1 TO 2
    FOR a[1] = 1 TO 3
        PRINT a[0], a[1], " ",
    NEXT a[1]
NEXT a[0]
PRINT
' A loop left by a jump: an enclosing WHILE still finds its own frame, and the FOR starts afresh next time.
DEF n:INT
WHILE n < 2
    n = n + 1
    FOR k = 1 TO 10
        IF k = 2 THEN GOTO leave
    NEXT k
    LABEL leave
    PRINT n, k, " ",
WEND
PRINT
' A sub that returns from inside its own loop leaves no loop behind; the caller's loop goes on.
DECLARE Find(limit:INT)
FOR i = 1 TO 3
    PRINT Find(i),
NEXT i
PRINT
END

SUB Find(limit:INT)
    FOR j = 1 TO 10
        IF j = limit THEN RETURN j * 10
    NEXT j
    RETURN 0
