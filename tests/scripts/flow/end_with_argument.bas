' END takes no argument: with one it stops the run with error 1.
END 5
