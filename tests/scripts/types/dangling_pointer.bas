' A pointer whose target is gone refers to nothing: no crash, an unknown-name error.
DEF x:INT
DEF p:POINTER
DEF q:POINTER
x = 5
p = x
PRINT #p
q = NEW(INT, 1)
p = q
DISPOSE q
DISPOSE p
PRINT "disposed twice through copies"
p = x
DELETE x
PRINT #p
