' Writes a text file, reads it back line by line, and cleans up.
DEF f:FILE
DEF line:STRING
DEF n:INT
OPENFILE(f, "notes.txt", "W")
FOR n = 1 TO 3
    WRITE f, "line ", n
NEXT n
CLOSEFILE f
OPENFILE(f, "notes.txt", "R")
' FILESTATUS is 0 after every read that delivered a line.
READ f, line
WHILE FILESTATUS = 0
    PRINT "read: ", line
    READ f, line
WEND
CLOSEFILE f
PRINT "deleted:", DELETEFILE("notes.txt")
