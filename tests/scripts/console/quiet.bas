' Console control writes nothing when standard output is not a terminal: only what the script prints is
' there. A message box without a desktop goes to standard error.
CLS
LOCATE 1, 1
LOCATE 0, 0
COLOR 14
COLOR 15, 1
COLOR , 1
PRINT "key state:", KEYSTATE(65)
PLAYSOUND "", 0
PLAYSOUND "missing.wav", 1
PRINT "shell open of a missing file:", SHELLOPEN("no-such-file.txt")
PRINT "message box:", MESSAGEBOX(0, "Saved", "Notice")
PRINT "with a style:", MESSAGEBOX(0, "Second", "Question", 36)
