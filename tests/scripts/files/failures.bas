' Failures of the file system are statuses; using a file that is not open is an error of the run.
DEF f, g:FILE
DEF b:BFILE
DEF s:STRING
PRINT "read a missing file:", OPENFILE(f, "missing.txt", "R"), FILESTATUS
PRINT "write into a missing directory:", OPENFILE(f, "no/such/file.txt", "W")
PRINT "append to a missing binary file:", OPENFILE(b, "missing.bin", "A")
PRINT "mode letters in any case:", OPENFILE(f, "made.txt", "write"), OPENFILE(g, "made.txt", "r")
WRITE f, "shared"
CLOSEFILE f
PRINT "read:", READ(g, s), s
' A copy of a handle names the same file; once it is closed, no copy reaches it.
f = g
CLOSEFILE g
CLOSEFILE f
PRINT "still running"
READ f, s
PRINT "not reached"
