' END stops the run: the unknown word after it never runs.
END
Frobnicate
