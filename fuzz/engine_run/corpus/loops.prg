n = 0
s = 0
DO WHILE n < 10
   n = n + 1
   IF n = 5
      LOOP
   ENDIF
   s = s + n
ENDDO
? s
? "done"
