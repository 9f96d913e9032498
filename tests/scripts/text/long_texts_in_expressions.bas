' A text longer than one argument passes whole from one function to the next inside an expression.
DEF a[1500]:ISTRING
a = STRING$(300, "x") + "y"
PRINT LEN(a), LEN(CONCAT$(a, a)), RIGHT$(LEFT$(CONCAT$(a, "z"), 302), 2)
