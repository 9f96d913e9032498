' By value and by reference: numbers are copied, STRING variables and arrays are shared.
DECLARE Change(n:INT, s:STRING)
DECLARE Fill(a[]:INT)
DEF count:INT
DEF name:STRING
DEF table[3]:INT
count = 7
name = "before"
Change(count, name)
PRINT count, name
Change(3.9, "literal")
Fill(table)
PRINT table[0], table[1], table[2]
GOSUB NoArgs
CALL Change(1, name)
PRINT name
END

SUB Change(n:INT, s:STRING)
    PRINT "got ", n, s
    n = 99
    s = "after"
    DEF inner:INT
    inner = 5
END SUB

SUB Fill(a[]:INT)
    a[0] = 1
    a[1] = 2
    a[2] = 3
END SUB

SUB NoArgs
    PRINT "no arguments"
END SUB
