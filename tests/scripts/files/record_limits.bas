' A record beyond the largest file the file system allows is neither read nor written: GET gives 999, PUT 206,
' and the records already in the file stay as they are. Record 2,147,483,647 of 1 MB lies near 2 PB, past
' the limit of ext4 and NTFS, where the tests run.
DEF data:BFILE
DEF v, i:INT
DEF block[262144]:INT
OPENFILE data, "values.bin", "W"
FOR i = 1 TO 3
    v = i * 10
    PUT data, i, v
NEXT i
PRINT "get 1:", GET(data, 1, v), v, "at:", SEEK(data)
block[0] = 77
PRINT "put far:", PUT(data, 2147483647, block), FILESTATUS, "still at:", SEEK(data), "length:", LEN(data)
PRINT "get 1:", GET(data, 1, v), v
PRINT "get far:", GET(data, 2147483647, block), FILESTATUS, block[0], "still at:", SEEK(data)
FOR i = 1 TO 3
    PRINT "record ", i, "holds ", GET(data, i, v), v
NEXT i
' The file goes on working: the next record is written where it belongs.
PRINT "put 4:", PUT(data, 4, v), "length:", LEN(data)
CLOSEFILE data
