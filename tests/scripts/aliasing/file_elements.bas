' Files and records named by elements: each statement reaches the element it names, looked up once.
DEF fs[2]:FILE
DEF k:INT
OPENFILE fs[0], "first.txt", "W"
OPENFILE fs[1], "second.txt", "W"
k = 0
WRITE fs[k + 1], "to second"
WRITE fs[k], "to first"
CLOSEFILE fs[0]
CLOSEFILE fs[1]
DEF line:STRING
OPENFILE fs[1], "second.txt", "R"
READ fs[1], line
PRINT line
CLOSEFILE fs[1]
TYPE Item
    DEF id:INT
    DEF name:STRING
ENDTYPE
DEF items[3]:Item
items[1].id = 11
items[1].name = "eleven"
items[2].id = 12
DEF bf:BFILE
OPENFILE bf, "items.bin", "W"
PUT bf, 1, items[1]
PUT bf, 2, items[2]
CLOSEFILE bf
OPENFILE bf, "items.bin", "R"
GET bf, 2, items[0]
PRINT items[0].id,
GET bf, 1, items[0]
PRINT items[0].id, items[0].name
CLOSEFILE bf
