' Recursion without end stops with a full control stack, not a crash.
DECLARE Deep(n:INT)
Deep(1)
SUB Deep(n:INT)
    Deep(n + 1)
END SUB
