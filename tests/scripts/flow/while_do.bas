' WHILE tests first; DO ... UNTIL tests last. A false outer WHILE skips the inner one whole.
n = 0
WHILE n < 3
    n = n + 1
    PRINT "n=", n
WEND
WHILE 0
    WHILE 1
        PRINT "never"
    WEND
WEND
m = 5
DO
    PRINT "m=", m
    m = m - 2
UNTIL m < 0
DO
    PRINT "one pass"
UNTIL
