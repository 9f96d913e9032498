' Gauss-Jordan inversion of a 3 x 3 matrix with partial pivoting: rows are swapped element by element in one
' 2-D array, then the product with the original is printed (the identity).
DEF a[3, 6]:DOUBLE
DEF orig[3, 3]:DOUBLE
DEF t:DOUBLE
DEF f:DOUBLE
DEF best:INT
DEF r:INT
orig[0, 0] = 0
orig[0, 1] = 2
orig[0, 2] = 1
orig[1, 0] = 1
orig[1, 1] = 1
orig[1, 2] = 0
orig[2, 0] = 3
orig[2, 1] = 0
orig[2, 2] = 1
FOR r = 0 TO 2
    FOR c = 0 TO 2
        a[r, c] = orig[r, c]
        a[r, c + 3] = 0
    NEXT c
    a[r, r + 3] = 1
NEXT r
FOR col = 0 TO 2
    best = col
    r = col + 1
    WHILE r < 3
        IF ABS(a[r, col]) > ABS(a[best, col]) THEN best = r
        r = r + 1
    WEND
    IF best <> col THEN
        FOR c = 0 TO 5
            t = a[col, c]
            a[col, c] = a[best, c]
            a[best, c] = t
        NEXT c
    ENDIF
    f = a[col, col]
    FOR c = 0 TO 5
        a[col, c] = a[col, c] / f
    NEXT c
    FOR r = 0 TO 2
        IF r <> col THEN
            f = a[r, col]
            FOR c = 0 TO 5
                a[r, c] = a[r, c] - f * a[col, c]
            NEXT c
        ENDIF
    NEXT r
NEXT col
DEF s:DOUBLE
FOR r = 0 TO 2
    FOR c = 0 TO 2
        s = 0
        FOR k = 0 TO 2
            s = s + orig[r, k] * a[k, c + 3]
        NEXT k
        PRINT INT(s * 1000 + 0.5) / 1000, " ",
    NEXT c
    PRINT
NEXT r
