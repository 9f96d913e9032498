' The primes below 100, found with a sieve held in an INT array.
DEF sieve[100]:INT
DEF count:INT
FOR n = 2 TO 99
    IF sieve[n] = 0 THEN
        PRINT n,
        count = count + 1
        ' A FOR body always runs once, so the first multiple is checked first.
        IF n * n <= 99 THEN
            FOR multiple = n * n TO 99 STEP n
                sieve[multiple] = 1
            NEXT multiple
        ENDIF
    ENDIF
NEXT n
PRINT
PRINT count, "primes below 100"
