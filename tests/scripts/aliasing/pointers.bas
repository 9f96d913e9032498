' Pointers name elements: each pointer keeps the element it was given.
DEF r[4]:INT
r[2] = 22
DEF p:POINTER
p = r[2]
PRINT #p
#p = 23
PRINT r[2], r[0]
DEF a:INT
DEF b:DOUBLE
a = 5
b = 1.5
DEF arr[3]:POINTER
arr[0] = a
arr[2] = b
p = arr[0]
PRINT #p + 0
PRINT TYPEOF(arr[1]), " ", TYPEOF(arr[2]), " ", TYPEOF(p)
' Pointers to the same element are equal; to different elements, not.
DEF q:POINTER
q = r[2]
p = r[2]
PRINT p = q, " ",
q = r[3]
PRINT p = q
' A pointer to a text element.
DEF words[3]:STRING
words[1] = "middle"
p = words[1]
PRINT #p
