DECLARE Fib(n:INT)
PRINT LTRIM$(STR$(Fib(24)))
END

SUB Fib(n:INT)
    IF n < 2 THEN RETURN n
    RETURN Fib(n - 1) + Fib(n - 2)
END SUB
