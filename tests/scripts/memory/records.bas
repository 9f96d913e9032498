' A record in a block takes the sum of its members' sizes, without padding.
TYPE Pair
    DEF tag:CHAR
    DEF amount:INT
ENDTYPE
DEF p, q:Pair
DEF m:MEMORY
DEF s:STRING
DEF b:CHAR
MEMALLOC m, 2, 5
p.tag = 65
p.amount = 1000
MEMPUT m, 1, p
p.tag = 66
p.amount = 2000
MEMPUT m, 2, p
MEMGET m, 6, b
PRINT "record 2 starts at byte 5:", b
MEMGET m, 1, q
PRINT "record 1:", q.tag, q.amount
MEMGET m, 2, q
PRINT "record 2:", q.tag, q.amount
' A text travels as its whole storage; what comes back always ends inside it.
MEMALLOC m, 1, 255
s = "in a block"
MEMPUT m, 1, s
s = ""
MEMGET m, 1, s
PRINT "text back:", s
PRINT "the block as a text:", LEFT$(m, 4)
