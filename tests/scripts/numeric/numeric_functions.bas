' Numeric functions, INT truncating to 32 bits and the bitwise complement.
PRINT SQRT(16), ABS(-2.5), CEIL(1.2), FLOOR(-1.2)
PRINT INT(-2.7), INT(3.9), INT(4294967301)
PRINT SGN(0), SGN(-0.001), SGN(7)
PRINT BITNOT(0), BITNOT(-1)
PRINT SIN(0), COS(0), EXP(0), LOG10(1000), LOG(1)
PRINT RND(0), RND(1) < 1, RND(1) >= 0
