' The first program: ./run.sh with no argument runs it.
PRINT "Hello from Basalt"
