' A variable declared in a sub is gone after the call; declaring it again in the next call works.
DECLARE Make(v:INT)
Make(1)
Make(2)
PRINT inner
SUB Make(v:INT)
    DEF inner:INT
    inner = v
    PRINT "inner=", inner
END SUB
