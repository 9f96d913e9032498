' Functions of the C and math libraries, called as statements and inside expressions, under both conventions.
DECLARE "!libc.so.6", CAbs|:abs(n:INT), INT
DECLARE "libc.so.6", Length|:strlen(s:STRING), INT
DECLARE "!libc.so.6", Upper|:toupper(c:INT), INT
DECLARE "libc.so.6", ToNumber|:atoi(s:STRING), INT
DECLARE "!libc.so.6", LongAbs|:labs(n:INT64), INT64
DECLARE "!libc.so.6", Find|:strchr(s:STRING, c:INT), STRING
DECLARE "!libc.so.6", Where|:strchr(s:STRING, c:INT), POINTER
DECLARE "!libc.so.6", Format|:snprintf(buffer:STRING, size:INT, picture:STRING, value:INT), INT
DECLARE "libc.so.6", Swap16|:htons(v:WORD), WORD
DECLARE "libc.so.6", Swap32|:htonl(v:UINT), UINT
DECLARE "libm.so.6", Power|:pow(x:DOUBLE, y:DOUBLE), DOUBLE
DECLARE "!libm.so.6", Root|:sqrt(x:DOUBLE), DOUBLE
DECLARE "libm.so.6", Floor|:floor(x:DOUBLE), DOUBLE
DECLARE "libm.so.6", RootF|:sqrtf(x:FLOAT), FLOAT
DECLARE "libm.so.6", Split|:frexp(x:DOUBLE, exponent:POINTER), DOUBLE

' Integers and texts.
CAbs -42
PRINT "statement form:", SYSTEM_INT0
PRINT "abs in an expression:", CAbs(-7) * 2 + 1
DEF s:STRING
s = "basalt"
PRINT "lengths:", Length("hello"), Length(s), Length(s + " rock"), Length("")
PRINT "upper:", CHR$(Upper(ASC("q")))
PRINT "atoi plus one:", ToNumber("123") + 1
PRINT "labs:", LongAbs(-5000000000)
PRINT "two texts of expressions:", Length(s + "!"), " ", Length("ab" + "cd")

' A text result is copied into SYSTEM_STRING0; a pointer result is an address.
PRINT "strchr:", Find("hello world", ASC("w"))
s = "hello world"
PRINT "pointer difference:", Where(s, ASC("w")) - Where(s, ASC("h"))

' The callee writes into a STRING variable in place.
DEF line:STRING
PRINT "snprintf wrote:", Format(line, 255, "value=%d", 42)
PRINT line

' Narrow and unsigned integers.
PRINT "htons:", Swap16(1), " htonl:", Swap32(1)

' Reals: a FLOAT literal or an INT for a DOUBLE parameter arrives as that double.
PRINT "pow:", Power(2.5, 2), " ", Power(2, 10)
PRINT "sqrt:", Root(2)
PRINT "floor:", Floor(2.7), " ", Floor(-2.5)
PRINT "sqrtf of an INT:", RootF(16)

' An INT variable for a POINTER parameter passes the variable itself.
DEF e:INT
PRINT "frexp:", Split(8, e), " exponent:", e
' skip-win32: calls functions of Linux libraries (libc.so.6, libm.so.6, a test library built as .so)
