' FORMAT$ patterns, STR$, HEX$ and SETDECIMALS.
PRINT FORMAT$("###.##", 3.14159)
PRINT FORMAT$("#,###", 1234567)
PRINT FORMAT$("0###", 7)
PRINT FORMAT$("-###|", 5)
PRINT FORMAT$("Total: &", "ok")
PRINT FORMAT$("#-#", 1, 2), "|"
PRINT FORMAT$("[#,###.##] [&]", 1234.5, "x")
PRINT STR$(5), STR$(2.5), "|", HEX$(255), " ", HEX$(-1)
SETDECIMALS 3
PRINT STR$(2.5), " ", 1 / 4
