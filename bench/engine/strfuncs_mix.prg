i = 0
d = DATE()
DO WHILE i < 1000000
  i = i + 1
  s = ALLTRIM(STR(i)) + SUBSTR("abcdefgh", 2, 3) + DTOC(d)
ENDDO
? s
