' A print precision beyond what a double can show is honoured up to 1,074 decimals, the most an exact
' double needs, and is still read back as it was set.
SETDECIMALS 2000000000
PRINT LEN(STR$(0.5)), " ", MID$(STR$(0.5), 1, 8), " ", RIGHT$(STR$(0.5), 3)
PRINT DECIMAL_PREC + 0
DECIMAL_PREC = 2000000000
PRINT LEN(STR$(-0.25))
SETDECIMALS 3
PRINT 0.5
