' RETURN from inside open loops and a SELECT drops their frames; the caller's loop goes on.
DECLARE FirstOver(limit:INT)
FOR round = 1 TO 3
    PRINT FirstOver(round * 10),
NEXT round
PRINT
END
SUB FirstOver(limit:INT)
    n = 0
    WHILE 1
        DO
            n = n + 7
            SELECT n > limit
                CASE 1
                    RETURN n
            END SELECT
        UNTIL 0
    WEND
END SUB
