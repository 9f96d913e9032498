' Variables deleted while something still holds them: nothing is freed under the holder.
DECLARE DropFirst(n:INT, m:INT)
DECLARE DropGlobal(s:STRING)
DECLARE Kill()
DECLARE KillArray()
DECLARE DropThroughPointer(n:INT)
DECLARE DropSelf(k:INT)
DECLARE DropFile()

' A sub deletes its own parameter; the call still ends cleanly.
PRINT DropFirst(1, 2)

' A sub deletes the global it received by reference, then writes its parameter.
DEF g:STRING
g = "global"
DropGlobal(g)
DEF g:STRING
PRINT "g again: [", g, "]"

' The target of an assignment is deleted by the value.
DEF x:INT
x = Kill()
DEF x:DOUBLE
PRINT "x again: ", x

' An index expression deletes the array being indexed.
DEF arr[3]:INT
arr[KillArray()] = 9
DEF arr[2]:INT
PRINT "arr again: ", arr[1]

' DISPOSE through a pointer to a parameter.
PRINT DropThroughPointer(5)

' A sub deletes its own label while its arguments are bound.
DropSelf(DropFile())

' A sub disposes, through a pointer, the first variable of the calling sub; both chains stay whole.
DECLARE Outer()
DECLARE DisposeIt(q:POINTER)
Outer()
PRINT "done"
END

SUB Outer()
    DEF first:INT
    DEF second:INT
    DEF p:POINTER
    p = first
    DisposeIt(p)
    second = 2
    DEF third:INT
    third = 3
    PRINT second, third
    RETURN

SUB DisposeIt(q:POINTER)
    DEF mine:INT
    DISPOSE q
    mine = 1
    PRINT mine
    RETURN

SUB DropFirst(n:INT, m:INT)
    DELETE n
    RETURN m

SUB DropGlobal(s:STRING)
    DELETE g
    s = "written after delete"
    RETURN

SUB Kill()
    DELETE x
    RETURN 7

SUB KillArray()
    DELETE arr
    RETURN 1

SUB DropThroughPointer(n:INT)
    DEF p:POINTER
    p = n
    DISPOSE p
    RETURN 1

SUB DropFile()
    DELETE DropSelf
    RETURN 3

SUB DropSelf(k:INT)
    PRINT "k = ", k
    RETURN
