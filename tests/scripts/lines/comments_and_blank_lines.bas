' Comment lines in all three forms, blank lines and a trailing comment: none of them runs.
; a comment in the other style
REM and the third

   	
END   ' the program ends here without a word
