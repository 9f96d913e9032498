' A reverse-Polish calculator: a stack in an array, the top element read and written through subs, each
' operator combining the two top elements of the same array.
DECLARE Push(v:DOUBLE)
DECLARE Apply(op:STRING)
DECLARE Evaluate(line:STRING)
DEF stack[20]:DOUBLE
DEF depth:INT
PRINT Evaluate("3 4 + 2 *")
PRINT Evaluate("5 1 2 + 4 * + 3 -")
PRINT Evaluate("2 3 4 * 5 + -")
PRINT Evaluate("10 4 / 1 -")
END

SUB Push(v:DOUBLE)
    stack[depth] = v
    depth = depth + 1
    RETURN

SUB Apply(op:STRING)
    depth = depth - 1
    SELECT op
        CASE "+"
            stack[depth - 1] = stack[depth - 1] + stack[depth]
        CASE "-"
            stack[depth - 1] = stack[depth - 1] - stack[depth]
        CASE "*"
            stack[depth - 1] = stack[depth - 1] * stack[depth]
        CASE "/"
            stack[depth - 1] = stack[depth - 1] / stack[depth]
    END SELECT
    RETURN

SUB Evaluate(line:STRING)
    DEF token:STRING
    DEF c:STRING
    depth = 0
    token = ""
    FOR i = 1 TO LEN(line) + 1
        c = MID$(line, i, 1)
        IF (c = " ") | (c = "") THEN
            IF INSTR("+-*/", token) > 0 THEN
                Apply(token)
            ELSE
                Push(VAL(token))
            ENDIF
            token = ""
        ELSE
            token = token + c
        ENDIF
    NEXT i
    RETURN stack[0]
