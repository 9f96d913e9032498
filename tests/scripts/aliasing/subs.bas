' Elements passed to subs: a text element is shared, a number element is copied, an array is shared.
DECLARE Shout(s:STRING)
DECLARE Twice(n:INT)
DECLARE Total(values[]:INT, count:INT)
DECLARE Keep(s:STRING)
DEF names[4]:STRING
names[0] = "ann"
names[3] = "bob"
Shout(names[3])
PRINT names[0], " ", names[3]
DEF a[3]:INT
a[2] = 21
PRINT Twice(a[2]), " ", a[2]
a[0] = 1
a[1] = 2
PRINT Total(a, 3)
' An argument that reads another element of the array the sub writes.
Shout(names[0])
PRINT names[0], " ", names[3]
' A function's value passed without parentheses is a value of the sub's own, not the shared result text.
Keep(INKEY$)
END

SUB Shout(s:STRING)
    s = s + "!"
    RETURN

SUB Twice(n:INT)
    n = n * 2
    RETURN n

SUB Total(values[]:INT, count:INT)
    DEF sum:INT
    FOR k = 0 TO count - 1
        sum = sum + values[k]
    NEXT k
    values[0] = sum
    RETURN sum

SUB Keep(s:STRING)
    PRINT "[", s, "]",
    PRINT UCASE$("other"),
    PRINT "[", s, "]"
    RETURN
