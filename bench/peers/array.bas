DEF a[100001]:INT
DEF i, r:INT
DEF s:INT64
FOR r = 1 TO 10
    FOR i = 1 TO 100000
        a[i] = i + r
    NEXT i
    FOR i = 1 TO 100000
        s = s + a[i]
    NEXT i
NEXT r
PRINT LTRIM$(STR$(s))
