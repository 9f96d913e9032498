' NEW makes an anonymous variable; a POINTER refers to it and # reaches it.
DEF p:POINTER
DEF q:POINTER
p = NEW(DOUBLE, 1)
#p = 2.5
PRINT #p
q = NEW(INT, 4)
#q[3] = 42
PRINT #q[3], #q[0]
DEF target:INT
target = 7
p = target
PRINT #p
