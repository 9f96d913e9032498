' TYPEOF follows a pointer to its variable; ISARRAY is set for arrays and every STRING.
DEF n:INT
DEF s:STRING
DEF list[4]:DOUBLE
DEF p:POINTER
PRINT TYPEOF(p), ISARRAY(n), ISARRAY(s), ISARRAY(list)
p = n
PRINT TYPEOF(p), ISARRAY(p)
p = list
PRINT TYPEOF(p), ISARRAY(p)
PRINT TYPEOF(n)
