' Records, record arrays, nested types and constants.
TYPE Point
    DEF x, y:INT
ENDTYPE
TYPE Line
    DEF a:Point
    DEF b:Point
    DEF title:STRING
END TYPE
DEF p:Point
p.x = 3
p.y = 4
PRINT p.x, p.y
DEF ln:Line
ln.a.x = 1
ln.b.y = 2
ln.title = "diagonal"
PRINT ln.a.x, ln.b.y, ln.title
DEF pts[3]:Point
pts[2].x = 20
pts[1].x = 10
PRINT pts[1].x, pts[2].x, pts[0].x
DEF q:Point
q = p
PRINT q.x, q.y
CONST LIMIT = 5, NEXTLIMIT = LIMIT + 1
PRINT LIMIT, NEXTLIMIT
LIMIT = 6
