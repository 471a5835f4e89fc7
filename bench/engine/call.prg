i = 0
n = 0
DO WHILE i < 1000000
   i = i + 1
   n = TWICE(i)
ENDDO
? n
:TWICE
PARAMETERS v
RETURN v + v
