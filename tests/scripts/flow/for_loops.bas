' Counted loops: the body runs at least once, negative steps, the counter after the loop.
FOR i = 1 TO 3
    PRINT "i=", i
NEXT i
FOR j = 1 TO 0
    PRINT "once ", j
NEXT
PRINT "after: ", j
FOR k = 10 TO 1 STEP -3
    PRINT k,
NEXT k
PRINT
PRINT "after: ", k
FOR a = 1 TO 2
    FOR b = 1 TO 2
        PRINT a * 10 + b,
    NEXT b
NEXT a
PRINT
