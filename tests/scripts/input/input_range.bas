' INPUT of a whole number beyond the variable's range stores the nearest end of the range. An unsigned
' variable takes its whole range, and a negative number gives it the bits of the same signed number (-1 is
' the largest value). WORD keeps the low 16 bits, as an assignment does.
DEF big:INT64
DEF ubig:UINT64
DEF n:INT
DEF u:UINT
DEF w:WORD
DEF k:INT
FOR k = 1 TO 5
    INPUT big
    PRINT big
NEXT
FOR k = 1 TO 5
    INPUT ubig
    PRINT ubig
NEXT
FOR k = 1 TO 2
    INPUT n
    PRINT n
NEXT
FOR k = 1 TO 4
    INPUT u
    PRINT u
NEXT
FOR k = 1 TO 2
    INPUT w
    PRINT w
NEXT
' A number literal assigned to a variable is read the same way.
big = 99999999999999999999
ubig = 99999999999999999999
PRINT big, ubig
ubig = 18446744073709551615
PRINT ubig
