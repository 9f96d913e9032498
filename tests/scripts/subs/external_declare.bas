' Declaring a function of a shared library checks that the library exists.
' skip-win32: declares from libc.so.6, a Linux library (external_declare_dll is its win32 twin)
DECLARE "libc.so.6", abs(n:INT), INT
PRINT "declared"
DECLARE "no-such-library", nothing(n:INT)
PRINT "never"
