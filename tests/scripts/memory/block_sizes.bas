' A block's recorded size belongs to the block: each element of an array keeps the size of its own block,
' and a copy of a word measures and reads the block it names.
DEF m[2]:MEMORY
DEF copy:MEMORY
DEF c:CHAR
MEMALLOC m[0], 10, 1
MEMALLOC m[1], 100, 1
PRINT "the elements:", LEN(m[0]), LEN(m[1])       ' 10 100
copy = m[1]
PRINT "a copy of the second:", LEN(copy)          ' 100
c = 65
MEMPUT m[1], 100, c
c = 0
MEMGET copy, 100, c                                ' the last byte, read through the copy
PRINT "its last byte:", c
MEMALLOC m[0], 20, 1
PRINT "the first resized:", LEN(m[0]), LEN(m[1])  ' 20 100
MEMFREE m[1]
PRINT "the second freed:", LEN(m[0]), LEN(m[1]), LEN(copy)
