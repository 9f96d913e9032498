' Lines of standard input may end in CR LF: INPUT and READ take them as if they ended in LF.
DEF name, line:STRING
DEF n:INT
INPUT name
INPUT n
PRINT "[", name, "]", n + 1
PRINT "read:", READ(SYSTEM_STDIN0, line), "[", line, "]"
PRINT "read:", READ(SYSTEM_STDIN0, line), "[", line, "]"
