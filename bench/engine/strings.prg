i = 0
s = ""
DO WHILE i < 1000000
   i = i + 1
   s = SUBSTR(s + "x", 1, 10)
ENDDO
? s
