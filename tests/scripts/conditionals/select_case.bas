' SELECT runs the first matching CASE body; consecutive CASE lines share a body; DEFAULT anywhere.
FOR n = 1 TO 5
    SELECT n
        DEFAULT
            PRINT n, "other"
        CASE 1
            PRINT n, "one"
        CASE 2
        CASE 3
            PRINT n, "two or three"
        CASE 4
            SELECT n * 2
                CASE 8
                    PRINT n, "nested eight"
            END SELECT
    END SELECT
NEXT n
name$ = "bob"
SELECT name$
    CASE "alice"
        PRINT "hi alice"
    CASE "bob"
        PRINT "hi bob"
END SELECT
SELECT 9
    CASE 1
        PRINT "never"
END SELECT
' A matching case with an empty body before DEFAULT (or CASE ELSE) runs nothing.
DEF words[3]:STRING
words[0] = "quit"
words[1] = "help"
words[2] = "go"
FOR w = 0 TO 2
    SELECT words[w]
        CASE "quit"
        DEFAULT
            PRINT words[w], " is other"
    END SELECT
    SELECT words[w]
        CASE "go"
        CASE "help"
        CASE ELSE
            PRINT words[w], " is not go or help"
    END SELECT
NEXT w
PRINT "end"
