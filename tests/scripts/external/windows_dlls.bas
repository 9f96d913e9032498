' Functions of the Windows system libraries, called as statements and inside expressions, under both conventions.
' skip-native: calls functions of Windows system libraries (msvcrt.dll, kernel32.dll)
DECLARE "!msvcrt.dll", CAbs|:abs(n:INT), INT
DECLARE "!msvcrt.dll", Length|:strlen(s:STRING), INT
DECLARE "!msvcrt.dll", Power|:pow(x:DOUBLE, y:DOUBLE), DOUBLE
DECLARE "!msvcrt.dll", Upper|:toupper(c:INT), INT
DECLARE "kernel32.dll", TextLength|:lstrlenA(s:STRING), INT
DECLARE "kernel32.dll", Multiply|:MulDiv(a:INT, b:INT, c:INT), INT
CAbs(-42)
PRINT "statement form:", SYSTEM_INT0
PRINT "abs in an expression:", CAbs(-7) + 8
PRINT "lengths:", Length("hello"), TextLength("hello world")
PRINT "pow:", Power(2.5, 2), Power(2, 10)
PRINT "upper:", CHR$(Upper(ASC("q")))
PRINT "muldiv:", Multiply(300, 7, 3)
