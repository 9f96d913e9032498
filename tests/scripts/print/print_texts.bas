PRINT "Hello", " ", "world"
PRINT "no newline: ",
PRINT "joined"
PRINT "a" + "b" + "c", "ab" = "ab", "ab" < "b"
PRINT "commas, (parentheses) and [brackets] stay text"
?"question mark"
PRINT ,
PRINT "end"
