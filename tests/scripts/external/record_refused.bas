' A record travels as a C structure of integers, texts and addresses; a real member cannot be packed.
TYPE Measure
    DEF count:INT
    DEF size:DOUBLE
ENDTYPE
DEF m:Measure
DECLARE "libc.so.6", Length|:strlen(r:Measure), INT
PRINT "declared"
Length m
PRINT "never"
' skip-win32: calls functions of Linux libraries (libc.so.6, libm.so.6, a test library built as .so)
