' Types that hold each other nest without end too; a type holding other types is fine.
TYPE Point
    DEF x, y:INT
ENDTYPE
TYPE Segment
    DEF a, b:Point
ENDTYPE
TYPE Left
    DEF right:Right
ENDTYPE
TYPE Right
    DEF left:Left
ENDTYPE
DEF s:Segment
s.b.y = 4
PRINT s.b.y
DEF l:Left
PRINT "not reached"
