' Releasing variables and libraries: DELETE, DISPOSE, FREELIB.
DEF a:INT
DEF f, g:FILE
DEF p, q:POINTER
DEF line:STRING
a = 5
DELETE a
a = "a text now"
PRINT a
' A file variable that is deleted closes its file: what it wrote is there at once.
OPENFILE f, "log.txt", "W"
WRITE f, "written before DELETE"
DELETE f
PRINT "read back:", OPENFILE(g, "log.txt", "R"), READ(g, line), line
CLOSEFILE g
' A pointer's target is deleted once, whichever copy of the pointer disposes it.
p = NEW(DOUBLE, 1)
#p = 2.5
q = p
PRINT "through the copy:", #q
DISPOSE p
DISPOSE q
DISPOSE q
FREELIB "not-a-loaded-library"
PRINT "still running"
DEF x, y:INT
DELETE x, SYSTEM_INT0, y
