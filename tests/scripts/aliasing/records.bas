' Records copied within one array, and a sort that swaps whole records.
TYPE Entry
    DEF key:INT
    DEF word:STRING
ENDTYPE
DEF recs[4]:Entry
recs[0].key = 3
recs[0].word = "three"
recs[1] = recs[0]
PRINT recs[1].key, " ", recs[1].word
recs[0].key = 4
recs[0].word = "four"
recs[2].key = 1
recs[2].word = "one"
recs[3].key = 2
recs[3].word = "two"
DEF tmp:Entry
FOR i = 0 TO 2
    FOR j = 0 TO 2 - i
        IF recs[j].key > recs[j + 1].key THEN
            tmp = recs[j]
            recs[j] = recs[j + 1]
            recs[j + 1] = tmp
        ENDIF
    NEXT j
NEXT i
FOR i = 0 TO 3
    PRINT recs[i].key, recs[i].word, " ",
NEXT i
PRINT
' A member of one element copied into a member of another.
recs[3].word = recs[0].word
PRINT recs[3].word
' A block record read into one element while an argument names another element.
TYPE Pair
    DEF n:INT
    DEF m:INT
ENDTYPE
DEF pairs[2]:Pair
DEF blk:MEMORY
MEMALLOC blk, 16, 1
pairs[1].n = 4
pairs[0].n = 5
pairs[0].m = 6
MEMPUT blk, 1, pairs[0]
pairs[0].n = 0
pairs[0].m = 0
MEMGET blk, 1, pairs[0], pairs[1].n - 4
PRINT pairs[0].n, pairs[0].m, pairs[1].n, pairs[1].m
MEMFREE blk
