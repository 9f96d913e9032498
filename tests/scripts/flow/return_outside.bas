PRINT "before"

RETURN
