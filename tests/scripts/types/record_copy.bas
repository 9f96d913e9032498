' Copying a record copies every element of its array members: numbers, texts, declared-length texts and
' nested records, whether the record is a variable, an element of a record array or a sub's parameter.
TYPE Box
    DEF name:STRING
    DEF tags[3]:INT
    DEF notes[2]:STRING
    DEF code[4]:ISTRING
END TYPE
TYPE Shelf
    DEF boxes[2]:Box
    DEF weights[2]:DOUBLE
END TYPE
DECLARE Show(b:Box)
DECLARE Duplicate(b:Box)

DEF a, b:Box
a.name = "first"
a.tags[0] = 1
a.tags[1] = 2
a.tags[2] = 3
a.notes[0] = "red"
a.notes[1] = "blue"
a.code = "AB7"
b = a
Show(b)                                  ' first 1 2 3 red blue AB7

DEF row[3]:Box
row[1] = a
row[1].tags[2] = 30
b = row[1]
Show(b)                                  ' first 1 2 30 red blue AB7

DEF s, t:Shelf
s.boxes[1] = a
s.boxes[1].notes[1] = "green"
s.weights[1] = 2.5
t = s
Show(t.boxes[1])                         ' first 1 2 3 red green AB7
PRINT t.weights[1]

Duplicate(a)
a = a
Show(a)                                  ' unchanged by a copy onto itself
END

SUB Show(b:Box)
    PRINT b.name, b.tags[0], b.tags[1], b.tags[2], b.notes[0], " ", b.notes[1], " ", b.code
    RETURN

SUB Duplicate(b:Box)
    DEF copy:Box
    copy = b
    copy.tags[1] = 20
    Show(copy)                           ' first 1 20 3 red blue AB7
    RETURN
