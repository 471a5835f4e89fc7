x = "outer"
r = FACT(5)
? r
? x
? SQUARE(7)
DO CASE
CASE r = 1
   ? "one"
CASE r = 120
   ? "hundred twenty"
OTHERWISE
   ? "other"
ENDCASE
TRY
   y = undefinedname + 1
   ? "not here"
ERROR
   ? "caught"
   ? _ERR_CODE
ENDTRY
? "after"
y = nosuch
? "never"
:FACT
PARAMETERS n
x = "inner"
IF n <= 1
   RETURN 1
ENDIF
RETURN n * FACT(n - 1)
:SQUARE
PARAMETERS v
RETURN v * v
