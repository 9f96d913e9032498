PRINT "before"
PRINT 1 / 0
PRINT "never"
