' A number for a declared STRING parameter is refused before the function is called.
DECLARE "libc.so.6", Length|:strlen(s:STRING), INT
PRINT "fine:", Length("abc")
PRINT "never:", Length(3) + 1
' skip-win32: calls functions of Linux libraries (libc.so.6, libm.so.6, a test library built as .so)
