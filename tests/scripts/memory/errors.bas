' Record 0 is refused.
DEF m:MEMORY
DEF v:INT
MEMALLOC m, 4, 4
MEMGET m, 0, v
PRINT "not reached"
