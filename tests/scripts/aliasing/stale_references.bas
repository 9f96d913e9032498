' A pointer whose variable is gone names nothing, whatever takes the variable's place.
DEF a:INT
DEF p:POINTER
p = a
DELETE a
DEF b:DOUBLE
PRINT TYPEOF(p)
DISPOSE p
b = 2.5
PRINT b
' A copy of a pointer whose target was disposed through the other copy.
DEF q:POINTER
DEF r:POINTER
q = NEW(INT, 1)
r = q
DISPOSE q
PRINT TYPEOF(r)
DEF c:INT
DISPOSE r
c = 3
PRINT c
' Statements whose later argument deletes a variable an earlier argument named.
DECLARE KillFile()
DECLARE KillTarget()
DECLARE KillRecord()
DEF f:FILE
OPENFILE f, KillFile(), "W"
DEF f:FILE
OPENFILE f, "stale_references.txt", "W"
PRINT "f again: ", FILESTATUS
WRITE f, "kept"
CLOSEFILE f
DEF blk:MEMORY
MEMALLOC blk, 8, 1
DEF v:INT
MEMGET blk, 1, v, KillTarget()
DEF v:INT
PRINT "v again: ", v
MEMFREE blk
PRINT "done"
' Deleting a file variable closes its file: a WRITE whose value deletes it finds the file closed.
DEF tf:FILE
OPENFILE tf, "stale_references.txt", "W"
WRITE tf, "line ", KillRecord()
PRINT "not reached"
END

SUB KillFile()
    DELETE f
    RETURN "stale_references.tmp"

SUB KillTarget()
    DELETE v
    RETURN 0

SUB KillRecord()
    DELETE tf
    RETURN 0
