i = 0
DO WHILE i < 1000000
  i = i + 1
  s = TRANSFORM("abcdefghij", "@R !!!-!!!-!!!!")
ENDDO
? s
