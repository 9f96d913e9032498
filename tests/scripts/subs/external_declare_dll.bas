' Declaring a function of a DLL checks that the DLL exists.
' skip-native: declares from msvcrt.dll, a Windows DLL (external_declare is its native twin)
DECLARE "msvcrt.dll", abs(n:INT), INT
PRINT "declared"
DECLARE "no-such-library", nothing(n:INT)
PRINT "never"
