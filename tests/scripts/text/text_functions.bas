' Text functions used inside expressions: substrings, joins, codes, trimming, searching, case.
PRINT MID$("hello", 2, 3)
PRINT MID$("abcdef", 3), "|", MID$("abcdef", 7), "|", MID$("abcdef", 2, 0), "|"
PRINT LEFT$("abc", 2), " ", RIGHT$("abc", 5), " ", RIGHT$("abc", 0), "|"
PRINT CONCAT$("ab", "cd", "ef")
PRINT LEN("hello"), LEN("")
PRINT ASC("A"), ASC("")
PRINT CHR$(72), CHR$(105), CHR$(321)
PRINT VAL("  3.5abc") + 1
PRINT "[", LTRIM$("   x "), "]", "[", RTRIM$(" y   "), "]"
PRINT INSTR("hello", "l"), INSTR(4, "hello", "l"), INSTR(6, "hello", "l")
PRINT UCASE$("Hello, World"), " ", LCASE$("Hello, World")
PRINT "[", STRING$(3, "xy"), STRING$(2, 65), SPACE$(2), "]"
PRINT UCASE$(MID$("abcdef", 2, 2)), LEN(CONCAT$("ab", "cd"))
