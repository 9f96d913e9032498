' The standard streams are open files: SYSTEM_STDOUT0 and SYSTEM_STDIN0.
DEF line:STRING
DEF n:INT
WRITE SYSTEM_STDOUT0, "written like PRINT: ", 7, 2.5,
PRINT "read:", READ(SYSTEM_STDIN0, line), "[", line, "]"
PRINT "number:", READ(SYSTEM_STDIN0, n), n
PRINT "line after it:", READ(SYSTEM_STDIN0, line), "[", line, "]"
PRINT "at the end:", READ(SYSTEM_STDIN0, line), EOF(SYSTEM_STDIN0)
CLOSEFILE SYSTEM_STDOUT0
WRITE SYSTEM_STDOUT0, "standard output stays open"
