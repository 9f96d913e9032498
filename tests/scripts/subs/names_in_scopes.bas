' Names through declarations, deletions and calls: a local hides a global of the same name in any letter
' case until it is deleted, a global deleted inside a sub stays gone and can be declared anew, and each level
' of a recursion has locals of its own.
DECLARE Shadow(n:INT)
DECLARE Drop()
DECLARE Depth(level:INT)
DEF total:INT
DEF gone:INT
total = 5
gone = 1
Shadow(3)
PRINT "after Shadow:", total
Drop()
DEF GONE:STRING
GONE = "declared again"
PRINT gone
Depth(3)
PRINT "levels:", total
END

SUB Shadow(n:INT)
    DEF TOTAL:INT
    TOTAL = n * 100
    PRINT "local:", total
    DELETE Total
    PRINT "global:", total
END SUB

SUB Drop()
    DELETE gone
END SUB

SUB Depth(level:INT)
    DEF mine:INT
    mine = level
    IF level > 0 THEN Depth(level - 1)
    total = total + mine
    PRINT "level", mine
END SUB
