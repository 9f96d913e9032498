' A word that is neither a statement, an assignment nor a sub stops the run with error 1.
' Comment and blank lines count, so the report names line 4.

Frobnicate
END
