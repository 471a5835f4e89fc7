i = 0
DO WHILE i < 1000000
  i = i + 1
  s = TRANSFORM(i, "@E 999,999.99")
ENDDO
? s
