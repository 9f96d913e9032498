' Positions and lengths past 2 GB read as the largest INT; a negative position is refused with status 208.
' The 3 GB file is sparse: one byte written past its end, then deleted.
DEF b:BFILE
DEF c:CHAR
PRINT "open:", OPENFILE(b, "sparse.bin", "W")
c = "x"
WRITE b, c
SEEK b, -1
PRINT "negative position:", FILESTATUS, "still at:", SEEK(b)
SEEK b, 0
PRINT "back at the start:", FILESTATUS, SEEK(b)
SEEK b, 2147483647
PRINT "the largest INT:", FILESTATUS, SEEK(b)
SEEK b, 3000000000
PRINT "3 GB:", FILESTATUS, SEEK(b)
WRITE b, c
PRINT "after a byte there:", SEEK(b), "length:", LEN(b)
SEEK b, 0
PRINT "the first byte again:", READ(b, c), c, " now at ", SEEK(b)
CLOSEFILE b
PRINT "deleted:", DELETEFILE("sparse.bin") <> 0
