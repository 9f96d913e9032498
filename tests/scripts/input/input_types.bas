' INPUT converts by the target's type.
DEF n:INT
DEF h:INT
DEF name:STRING
DEF ch:CHAR
DEF r:DOUBLE
DEF big:INT64
INPUT "Your name? ", name
INPUT n
INPUT h
INPUT ch
INPUT r
INPUT big
PRINT "Hello ", name
PRINT n, h, ch, " ", r, big
INPUT name
