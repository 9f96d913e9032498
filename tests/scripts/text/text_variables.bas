' Text functions on variables: in-place OVERWRITE, sizes by type, results assigned back.
DEF s:STRING
s = "abcdef"
OVERWRITE s, 5, 10, "XYZ"
PRINT s
OVERWRITE s, 0, 2, "??"
PRINT s
DEF n:INT
DEF d:DOUBLE
DEF scores[10]:INT
DEF buffer[2000]:ISTRING
TYPE Pair
    DEF tag:CHAR
    DEF value:INT
ENDTYPE
DEF p:Pair
PRINT LEN(s), LEN(n), LEN(d), LEN(scores), LEN(buffer), LEN(p)
buffer = STRING$(1500, "-")
PRINT LEN(buffer)
buffer = CONCAT$(buffer, "+", buffer)
PRINT LEN(buffer), MID$(buffer, 1499, 4)
s = UCASE$(MID$(s, 2, 3)) + LCASE$("!X")
PRINT s, INSTR(s, "!")
