PARAMETERS n
x = IIF(TYPE("n") = "N", n, 0)
DO WHILE .T.
   x = x + 1
   y = P(x)
ENDDO
