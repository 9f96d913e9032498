' A start position below 1 is error 46.
PRINT MID$("abc", 1, 1)
PRINT MID$("abc", 0)
PRINT "never"
