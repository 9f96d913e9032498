' Block and one-line IF; one-line IFs inside a false block do not open blocks.
x = 5
IF x > 3 THEN
    PRINT "big"
ELSE
    PRINT "small"
ENDIF
IF x > 10
    PRINT "never"
    IF x THEN PRINT "never either"
    IF 1
        PRINT "nested never"
    END IF
ELSE
    PRINT "else part"
END IF
IF x = 5 THEN PRINT "five" ELSE PRINT "not five"
IF x = 6 THEN PRINT "six" ELSE PRINT "not six"
IF x = 6 THEN PRINT "silent"
IF x = 5 THEN y = 42
PRINT "y=", y
IF 0
    PRINT "no"
ENDIF
PRINT "done"
