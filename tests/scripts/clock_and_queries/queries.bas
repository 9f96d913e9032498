' Date and time shapes, named values, RESERVED, and AUTODEFINE with a bad switch (error 15).
PRINT LEN(DATE$), LEN(TIME$), DATE$("'year' "), TIMER < 86400
SETNAMED "width", 640
PRINT @WIDTH / 2
PRINT RESERVED
AUTODEFINE "off"
AUTODEFINE "maybe"
