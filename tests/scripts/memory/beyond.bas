' A record that would end past the block is refused, the offset counted.
DEF m:MEMORY
DEF v:INT
MEMALLOC m, 2, 4
MEMPUT m, 2, v
PRINT "record 2 fits"
MEMPUT m, 2, v, 1
PRINT "not reached"
