' Jumps to colon labels, LABEL lines and through a text variable.
GOTO forward
PRINT "skipped"
forward:
PRINT "at forward"
target$ = "second"
GOTO $target$
PRINT "skipped too"
LABEL second
PRINT "at second"
count = 0
again:
count = count + 1
IF count < 3 THEN GOTO again
PRINT "count=", count
END
PRINT "after end"
