' Memory blocks: allocation, resizing that keeps the contents, records by number and offset, freeing.
DEF m:MEMORY
DEF v, w:INT
DEF c:CHAR
PRINT "alloc:", MEMALLOC(m, 10, 4), "len:", LEN(m)
MEMGET m, 10, v
PRINT "fresh block is zero:", v
v = 0x41424344
MEMPUT m, 3, v
MEMGET m, 9, c
PRINT "byte 8:", c
MEMGET m, 12, c
PRINT "byte 11:", c
v = 0x45464748
MEMPUT m, 3, v, 2
MEMGET m, 11, c
PRINT "byte 10 with offset 2:", c
MEMGET m, 9, c
PRINT "byte 8 still:", c
MEMGET m, 3, w, 2
PRINT "back with offset 2:", w
PRINT "grow:", MEMALLOC(m, 20, 4)
MEMGET m, 3, w, 2
PRINT "kept after growing:", w
MEMGET m, 20, w
PRINT "new bytes are zero:", w
PRINT "shrink:", MEMALLOC(m, 1, 4)
MEMFREE m
PRINT "freed, length:", LEN(m)
' Without a block MEMGET and MEMPUT do nothing, even with a record number that would be refused.
w = 5
MEMGET m, 0, w
MEMPUT m, 1, w
PRINT "untouched:", w
MEMFREE m
MEMFREE m, w
PRINT "negative size:", MEMALLOC(m, -1, 4)
PRINT "empty block:", MEMALLOC(m, 0, 4)
