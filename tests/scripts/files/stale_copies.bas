' Once a file is closed, a copy of its word names no file: not even the file opened next, whose stream the
' C library may well put where the closed one was.
DEF f, stale, reader:FILE
DEF line:STRING
OPENFILE f, "first.txt", "W"
stale = f
WRITE stale, "through the copy"
CLOSEFILE f
OPENFILE f, "second.txt", "W"
CLOSEFILE stale                           ' closes nothing: the second file stays open
WRITE f, "through its own variable"
CLOSEFILE f
PRINT "first.txt: ", OPENFILE(reader, "first.txt", "R"), READ(reader, line), line
CLOSEFILE reader
PRINT "second.txt: ", OPENFILE(reader, "second.txt", "R"), READ(reader, line), line
CLOSEFILE reader
OPENFILE f, "third.txt", "W"
WRITE stale, "lost"                       ' error 52: the copy names no open file
PRINT "not reached"
