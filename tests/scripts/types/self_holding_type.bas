' A record type that holds a record of its own type would nest without end: declaring one is refused.
TYPE Node
    DEF value:INT
    DEF child:Node
ENDTYPE
PRINT "before"
DEF n:Node
PRINT "not reached"
