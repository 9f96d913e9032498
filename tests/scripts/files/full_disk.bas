' A write that does not reach the file is status 206. /dev/full takes no byte, like a full disk.
' Writes are buffered: a short line waits in the buffer and its loss shows at CLOSEFILE; enough lines fill
' the buffer, and the WRITE that must empty it fails, as does every WRITE after it.
TYPE Page
    DEF number:INT
    DEF words[4096]:INT
ENDTYPE
DEF f:FILE
DEF b:BFILE
DEF page:Page
DEF i, failed, v:INT
DEF block[4096]:INT
PRINT "open:", OPENFILE(f, "/dev/full", "W")
WRITE f, "waits in the buffer"
PRINT "a short line:", FILESTATUS
CLOSEFILE f
PRINT "close:", FILESTATUS
OPENFILE f, "/dev/full", "W"
FOR i = 1 TO 2000
    IF WRITE(f, "line ", i) <> 0 THEN failed = failed + 1
NEXT i
PRINT "some lines failed:", failed > 0, "the last:", FILESTATUS
CLOSEFILE f
PRINT "close:", FILESTATUS

' Binary records: one larger than the buffer fails at once (and so does every write after it), a small one
' at the close.
PRINT "open:", OPENFILE(b, "/dev/full", "W")
PRINT "a large typed record:", PUT(b, 1, page), FILESTATUS
PRINT "a large array:", PUT(b, 1, block), "two more:", WRITE(b, v, v)
CLOSEFILE b
PRINT "close:", FILESTATUS
OPENFILE b, "/dev/full", "W"
WRITE b, v
PRINT "a small record:", FILESTATUS
CLOSEFILE b
PRINT "close:", FILESTATUS

' A file that works reports 0 at every step.
OPENFILE f, "fine.txt", "W"
WRITE f, "kept"
PRINT "fine:", FILESTATUS,
CLOSEFILE f
PRINT FILESTATUS
' A file opened for reading takes no line.
OPENFILE f, "fine.txt", "R"
WRITE f, "not written"
PRINT "write to a file opened for reading:", FILESTATUS,
CLOSEFILE f
PRINT FILESTATUS
' A file still open when the run ends is closed then; its loss has no statement to report it.
OPENFILE f, "/dev/full", "W"
WRITE f, "lost at the end"
PRINT "end"
