' Binary files: records by number, user-type records member by member, positions, raw texts.
TYPE Entry
    DEF title[9]:ISTRING
    DEF amount:INT
ENDTYPE
DEF data:BFILE
DEF i, v:INT
DEF e:Entry
DEF s:STRING
PRINT "open:", OPENFILE(data, "values.bin", "W")
FOR i = 1 TO 3
    v = i * 10
    PUT data, i, v
NEXT i
PRINT "get 2:", GET(data, 2, v), v
PRINT "position:", SEEK(data)
PRINT "get 4:", GET(data, 4, v), v
SEEK data, 8
PRINT "read at 8:", READ(data, v), v, "position:", SEEK(data)
CLOSEFILE data

' A record of a 10-byte text and an INT takes 14 bytes.
OPENFILE data, "entries.bin", "W"
e.title = "first"
e.amount = 100
PUT data, 1, e
e.title = "second"
e.amount = 200
PUT data, 2, e
PRINT "entries end at:", SEEK(data)
PRINT "get 1:", GET(data, 1, e), e.title, "|", e.amount
PRINT "position after a record:", SEEK(data)
PRINT "get 2:", GET(data, 2, e), e.title, "|", e.amount
PRINT "get 3:", GET(data, 3, e), e.title, "|", e.amount
CLOSEFILE data

' Mode A of a binary file keeps the file and writes where it stands.
OPENFILE data, "values.bin", "A"
v = 99
PUT data, 2, v
CLOSEFILE data
OPENFILE data, "values.bin", "R"
FOR i = 1 TO 3
    GET data, i, v
    PRINT "record ", i, "holds ", v
NEXT i
CLOSEFILE data

' A STRING travels as its whole capacity.
OPENFILE data, "text.bin", "W"
s = "hello"
WRITE data, s
PRINT "text record ends at:", SEEK(data)
s = ""
SEEK data, 0
READ data, s
PRINT "text back:", s
CLOSEFILE data
