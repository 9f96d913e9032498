' The end of a text file ends every READ loop: nothing converted is status 999, whatever the target's type.
DEF f:FILE
DEF n, count:INT
DEF w:WORD
DEF big:INT64
DEF d:DOUBLE
DEF c:CHAR
OPENFILE f, "numbers.txt", "W"
WRITE f, 3, 1
WRITE f, 4
CLOSEFILE f
OPENFILE f, "numbers.txt", "R"
' The bound only keeps a broken READ from looping for ever.
WHILE READ(f, n) = 0 & count < 10
    count = count + 1
    PRINT "number ", count, ": ", n
WEND
PRINT "after the last:", FILESTATUS, "kept:", n, "end:", EOF(f)
PRINT "and again:", READ(f, n), n
CLOSEFILE f

' Every type meets the end the same way; the variable keeps its value.
OPENFILE f, "one.txt", "W"
WRITE f, "7"
CLOSEFILE f
OPENFILE f, "one.txt", "R"
PRINT "WORD: ", READ(f, w), "value ", w, " then ", READ(f, w), "value ", w
CLOSEFILE f
OPENFILE f, "one.txt", "R"
PRINT "INT64: ", READ(f, big), "value ", big, "then ", READ(f, big), "value ", big
CLOSEFILE f
OPENFILE f, "one.txt", "R"
PRINT "DOUBLE: ", READ(f, d), "value ", d, "then ", READ(f, d), "value ", d
CLOSEFILE f
' A CHAR takes the line end too.
OPENFILE f, "one.txt", "R"
PRINT "CHAR: ", READ(f, c), c, " then ", READ(f, c),
n = c
PRINT "code ", n, "then ", READ(f, c),
n = c
PRINT "code ", n
CLOSEFILE f
' A value read before the end stays read; the status says the statement did not finish.
OPENFILE f, "one.txt", "R"
n = 0
PRINT "two targets, one value:", READ(f, n, big), n
CLOSEFILE f
