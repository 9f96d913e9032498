' 2,000 nested calls fit in the control stack.
DECLARE Depth(n:INT)
PRINT Depth(2000)
END
SUB Depth(n:INT)
    IF n = 0 THEN RETURN 0
    RETURN 1 + Depth(n - 1)
END SUB
