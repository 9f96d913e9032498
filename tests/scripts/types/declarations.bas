' Every name of a line gets the type of the last one; lower-case type names work.
DEF a, b, c:int
a = 1
b = 2
c = 3
PRINT a + b + c
DEF f:FLOAT
DEF d:DOUBLE
DEF big:INT64
DEF w:WORD
DEF u:UINT
DEF short[5]:ISTRING
f = 1.25
d = 2.5
big = 5000000000
w = 65535
u = 4294967295
short = "abcdefgh"
PRINT f, d, big, w, " ", u, short
DEF grid[2, 3]:INT
grid[1, 2] = 7
PRINT grid[1, 2]
