' A PRINT whose values run another PRINT (a sub that prints, WRITE used as a function): each builds its own
' line, the inner one first.
DECLARE Twice(n:INT)
PRINT "result is ", Twice(21)
PRINT "deeper: ", Twice(Twice(5)), " end"
DEF f:FILE
OPENFILE f, "nested.txt", "W"
PRINT "written: ", WRITE(f, "to the file ", Twice(1)), " status"
CLOSEFILE f
DEF line:STRING
OPENFILE f, "nested.txt", "R"
READ f, line
PRINT line
CLOSEFILE f
END

SUB Twice(n:INT)
    PRINT "doubling ", n
    RETURN n * 2
