' Records, a sub with parameters and number formatting: a small price list.
TYPE Item
    DEF name:STRING
    DEF qty:INT
    DEF price:DOUBLE
END TYPE
DECLARE Show(name:STRING, qty:INT, price:DOUBLE)

DEF stock[3]:Item
stock[0].name = "apples"
stock[0].qty = 12
stock[0].price = 0.45
stock[1].name = "pears"
stock[1].qty = 0
stock[1].price = 0.6
stock[2].name = "plums"
stock[2].qty = 30
stock[2].price = 0.25

DEF total:DOUBLE
FOR i = 0 TO 2
    Show(stock[i].name, stock[i].qty, stock[i].price)
    total = total + stock[i].qty * stock[i].price
NEXT i
PRINT "total value:", FORMAT$("#####.##", total)
END

SUB Show(name:STRING, qty:INT, price:DOUBLE)
    IF qty = 0 THEN
        PRINT UCASE$(name), " sold out"
    ELSE
        PRINT LEFT$(name + SPACE$(10), 10), FORMAT$("###", qty), " at", FORMAT$("##.##", price)
    ENDIF
END SUB
