' Resources bound into the executable, found by text name (in any case) or by number, loaded into a text,
' a memory block or neither.
DEF s:STRING
DEF m:MEMORY
DEF d:DOUBLE
PRINT "text:", LOADRESOURCE("GREETING", 10, s), " [", s, "]"
PRINT "name in any case:", LOADRESOURCE("greeting", 10, s)
PRINT "a long text is cut:", LOADRESOURCE("LONG", 10, s), LEN(s)
PRINT "block:", LOADRESOURCE(7, "DATA", m), "size:", LEN(m), "as text: ", LEFT$(m, 9)
PRINT "a new block replaces it:", LOADRESOURCE("GREETING", 10, m), "size:", LEN(m)
s = "kept"
PRINT "missing:", LOADRESOURCE("NOPE", 10, s), " [", s, "]"
PRINT "wrong type:", LOADRESOURCE("GREETING", 11, s)
PRINT "into a DOUBLE:", LOADRESOURCE("GREETING", 10, d)
LOADRESOURCE "GREETING", 10, "a literal"
PRINT "not reached"
