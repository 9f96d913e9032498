' END inside a sub ends the whole run normally, also when an expression called the sub.
DECLARE Finish(n:INT)
PRINT "start"
x = 1 + Finish(2)
PRINT "never"
END
SUB Finish(n:INT)
    PRINT "finishing ", n
    END
END SUB
