' LOCATE takes a row and a column.
LOCATE 1
