' Directories and file management; every failure is a result, never an error of the run.
DEF f:FILE
DEF h, count, dots, texts, others:INT
DEF entry:STRING
PRINT "mkdir:", MKDIR("box"), MKDIR("box"), MKDIR("no/such/parent")
OPENFILE f, "box/a.txt", "W"
WRITE f, "alpha"
CLOSEFILE f
PRINT "copy:", COPYFILE("box/a.txt", "box/b.TXT", 1)
PRINT "copy onto an existing file, kept:", COPYFILE("box/a.txt", "box/b.TXT", 1)
PRINT "copy onto an existing file, replaced:", COPYFILE("box/a.txt", "box/b.TXT", 0)
PRINT "copy of a missing file:", COPYFILE("box/none.txt", "box/c.txt", 0)
PRINT "copy to:", COPYFILE("box/a.txt", "box/c.dat", 1)
PRINT "mkdir inside:", MKDIR("box/inner")

' The listing comes in the system's order: count and recognise the names instead of printing them.
h = FINDFIRST("box/*.*")
PRINT "listing started:", h <> 0
entry = FINDNEXT(h)
WHILE entry <> ""
    count = count + 1
    IF entry = "." THEN dots = dots + 1
    IF entry = ".." THEN dots = dots + 1
    IF entry = "a.txt" THEN texts = texts + 1
    IF entry = "b.TXT" THEN texts = texts + 1
    IF entry = "c.dat" THEN others = others + 1
    IF entry = "inner" THEN others = others + 1
    entry = FINDNEXT(h)
WEND
PRINT "entries:", count, "dots:", dots, "texts:", texts, "others:", others
PRINT "after the end: [", FINDNEXT(h), "] [", FINDNEXT(h), "]"
FINDCLOSE h

' Letter case does not matter, and "?" stands for one character.
count = 0
h = FINDFIRST("box/?.TXT")
entry = FINDNEXT(h)
WHILE entry <> ""
    count = count + 1
    entry = FINDNEXT(h)
WEND
FINDCLOSE h
PRINT "one-letter texts:", count
h = FINDFIRST("box/c.*")
PRINT "exactly one: [", FINDNEXT(h), "] [", FINDNEXT(h), "]"
FINDCLOSE h
PRINT "no match:", FINDFIRST("box/*.zip"), FINDFIRST("nowhere/*")

' Removing: a directory that is not empty stays, a file is not a directory.
PRINT "rmdir box:", RMDIR("box")
PRINT "deletefile of a directory:", DELETEFILE("box/inner")
PRINT "rmdir inner:", RMDIR("box/inner"), RMDIR("box/inner")
PRINT "deletefile:", DELETEFILE("box/a.txt"), DELETEFILE("box/b.TXT"), DELETEFILE("box/c.dat")
PRINT "again:", DELETEFILE("box/a.txt")
PRINT "rmdir box:", RMDIR("box")
PRINT "box is gone:", FINDFIRST("box")
