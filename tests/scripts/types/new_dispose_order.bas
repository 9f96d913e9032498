' Anonymous variables made by NEW and disposed in any order: the newest, the oldest, one in the middle,
' and new ones made after each.
DEF a, b, c, d:POINTER
a = NEW(INT, 1)
b = NEW(INT, 2)
c = NEW(INT, 3)
#a = 1
#b[1] = 2
#c[2] = 3
DISPOSE c
d = NEW(INT, 1)
#d = 4
PRINT #a, #b[1], #d
DISPOSE a
c = NEW(INT, 1)
#c = 5
DISPOSE b
a = NEW(INT, 1)
#a = 6
PRINT #c, #d, #a
DISPOSE d
DISPOSE c
DISPOSE a
PRINT TYPEOF(a), TYPEOF(b)
