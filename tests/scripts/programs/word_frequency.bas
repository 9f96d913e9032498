' A word-frequency table: split a text into words, count them in parallel arrays, sort by count (then by
' word) with element swaps, and print the table.
DECLARE Find(word:STRING)
DEF words[50]:STRING
DEF counts[50]:INT
DEF used:INT
DEF text:STRING
DEF word:STRING
DEF at:INT
DEF c:STRING
text = "the cat and the dog and the bird saw the cat"
word = ""
FOR i = 1 TO LEN(text) + 1
    c = MID$(text, i, 1)
    IF (c = " ") | (c = "") THEN
        IF LEN(word) > 0 THEN
            at = Find(word)
            IF at < 0 THEN
                words[used] = word
                counts[used] = 1
                used = used + 1
            ELSE
                counts[at] = counts[at] + 1
            ENDIF
        ENDIF
        word = ""
    ELSE
        word = word + c
    ENDIF
NEXT i

DEF n:INT
DEF w:STRING
FOR i = 0 TO used - 2
    FOR j = 0 TO used - 2 - i
        IF (counts[j] < counts[j + 1]) | ((counts[j] = counts[j + 1]) & (words[j] > words[j + 1])) THEN
            n = counts[j]
            counts[j] = counts[j + 1]
            counts[j + 1] = n
            w = words[j]
            words[j] = words[j + 1]
            words[j + 1] = w
        ENDIF
    NEXT j
NEXT i
FOR i = 0 TO used - 1
    PRINT words[i], ": ", counts[i]
NEXT i
END

SUB Find(word:STRING)
    FOR k = 0 TO used - 1
        IF words[k] = word THEN RETURN k
    NEXT k
    RETURN -1
