i = 0
DO WHILE i < 1000000
  i = i + 1
  d = CTOD("12/31/99")
ENDDO
? d
