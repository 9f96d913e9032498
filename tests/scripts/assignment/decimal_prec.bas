' DECIMAL_PREC sets the digits printed after the point, and reading it in an expression gives them back.
PRINT DECIMAL_PREC + 0                  ' 2 at start
DECIMAL_PREC = 3
PRINT 2.5
DECIMAL_PREC = 0
PRINT 2.75, 1 / 3
DECIMAL_PREC = 4
PRINT DECIMAL_PREC + 0
SETDECIMALS 1
PRINT DECIMAL_PREC + 0, DECIMAL_PREC * 10
SETDECIMALS DECIMAL_PREC + 2            ' computed from the current precision: 3
PRINT 1 / 3
IF DECIMAL_PREC = 3 THEN PRINT "three digits"
DEF digits:INT
digits = DECIMAL_PREC                   ' copied into a variable of its own
PRINT digits
