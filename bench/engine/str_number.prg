i = 0
s = ""
DO WHILE i < 1000000
   i = i + 1
   s = STR(i / 1000)
ENDDO
? s
