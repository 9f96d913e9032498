' Whole numbers beyond 32 bits stay whole when an expression hands them to a function.
PRINT STR$(5000000000), STR$(2 ^ 40), " ", HEX$(2 ^ 40), " ", LEN(STR$(10000000000))
