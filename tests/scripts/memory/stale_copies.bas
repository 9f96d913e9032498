' Once a block is freed, a copy of its word names no block: not even the block of the same size allocated
' next, which the heap would gladly put in the same place.
DEF a, stale, b:MEMORY
DEF v:INT
MEMALLOC a, 4, 4
stale = a
MEMFREE a
PRINT "a new block of the same size:", MEMALLOC(b, 4, 4)
v = 42
MEMPUT b, 1, v
PRINT "LEN of the stale copy:", LEN(stale)
v = 0
MEMGET stale, 1, v                        ' reads nothing
PRINT "MEMGET through it:", v
v = 7
MEMPUT stale, 1, v                        ' writes nothing
MEMFREE stale                             ' frees nothing
MEMGET b, 1, v
PRINT "the new block keeps its record:", v, "and its size:", LEN(b)
PRINT "as texts: [", LEFT$(stale, 4), "] [", LEFT$(b, 4), "]"
