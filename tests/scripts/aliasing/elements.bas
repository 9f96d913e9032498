' One variable on both sides of a statement: each side names its own element.
DEF a[5]:INT
a[1] = 11
a[3] = a[1]
PRINT a[3]
DEF s$[3]:STRING
s$[0] = "zero"
s$[2] = s$[0]
PRINT s$[2]
DEF m[2, 2]:DOUBLE
m[1, 0] = 2.5
m[0, 1] = m[1, 0]
PRINT m[0, 1]
' An index that is itself an element of the same array.
a[0] = 2
a[a[0]] = 7
PRINT a[2]
' A bubble sort that swaps neighbours through a temporary.
DEF v[6]:INT
v[0] = 5
v[1] = 3
v[2] = 6
v[3] = 1
v[4] = 4
v[5] = 2
DEF t:INT
FOR i = 0 TO 4
    FOR j = 0 TO 4 - i
        IF v[j] > v[j + 1] THEN
            t = v[j]
            v[j] = v[j + 1]
            v[j + 1] = t
        ENDIF
    NEXT j
NEXT i
FOR i = 0 TO 5
    PRINT v[i],
NEXT i
PRINT
' One character of a text, copied from another character of the same text.
DEF w:STRING
w = "abc"
w[0] = w[2]
PRINT w
