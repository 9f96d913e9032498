' A pointer's target on the right of "=": a list of records made with NEW, walked link by link.
TYPE Node
    DEF value:INT
    DEF title:STRING
    DEF link:POINTER
END TYPE
DEF head, p, node:POINTER
FOR i = 1 TO 3
    node = NEW(Node, 1)
    #node.value = i * 10
    #node.title = CONCAT$("node ", STR$(i))
    #node.link = head
    head = node
NEXT i

DEF v:INT
DEF s:STRING
p = head
WHILE p <> 0
    v = #p.value
    s = #p.title
    PRINT s, ":", v
    p = #p.link
WEND

' The whole target, and an element of an array behind a pointer.
DEF n:INT
n = 7
p = n
v = #p
PRINT v
p = NEW(INT, 3)
#p[2] = 42
v = #p[2]
PRINT v

' Take the list apart again, one node after the other.
p = head
WHILE p <> 0
    node = p
    p = #p.link
    DISPOSE node
WEND
PRINT "freed"
