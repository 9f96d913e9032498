' Declaring a function of a shared library checks that the library exists.
DECLARE "libc.so.6", abs(n:INT), INT
PRINT "declared"
DECLARE "no-such-library", nothing(n:INT)
PRINT "never"
