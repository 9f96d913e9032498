' A numeric function with two arguments is error 1.
PRINT SQRT(4)
PRINT SQRT(4, 9)
