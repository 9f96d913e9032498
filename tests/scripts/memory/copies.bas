' A copied word shares the block until the block is freed through one of the variables; from then on the
' copy names no block: it is neither read nor freed again.
DEF a, b:MEMORY
DEF v:INT
MEMALLOC a, 4, 4
v = 0x2A2A
MEMPUT a, 1, v
b = a
PRINT "the copy reads the block: [", LEFT$(b, 8), "]"
MEMFREE a
PRINT "after the free it reads nothing: [", LEFT$(b, 8), "]"
MEMFREE b
PRINT "the copy is freed quietly; a new block:", MEMALLOC(b, 2, 2)
