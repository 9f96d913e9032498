' Text files: write, read back line by line, append, numbers, the end of the file.
DEF f:FILE
DEF line:STRING
DEF n, m:INT
DEF d:DOUBLE
DEF count:INT
PRINT "open for writing:", OPENFILE(f, "notes.txt", "W")
WRITE f, "first line"
WRITE f, "total: ", 42
CLOSEFILE f
PRINT "append:", OPENFILE(f, "notes.txt", "append")
WRITE f, "appended"
CLOSEFILE f
IF OPENFILE(f, "notes.txt", "r") = 0 THEN
    PRINT "end before reading:", EOF(f)
    READ f, line
    WHILE FILESTATUS = 0
        count = count + 1
        PRINT count, "[", line, "]"
        READ f, line
    WEND
    PRINT "status at the end:", FILESTATUS, "end:", EOF(f), "line kept:", line
    CLOSEFILE f
ENDIF
' Numbers come back in the notation WRITE gave them.
OPENFILE f, "numbers.txt", "W"
WRITE f, 12, -3
WRITE f, 2.5
WRITE f, "words"
CLOSEFILE f
OPENFILE f, "numbers.txt", "R"
PRINT "read:", READ(f, n, m, d), n, m, d
PRINT "a word is no number:", READ(f, n), n
CLOSEFILE f
' Closing twice, or a file that failed to open, does nothing.
CLOSEFILE f
PRINT "missing:", OPENFILE(f, "missing.txt", "R")
CLOSEFILE f
