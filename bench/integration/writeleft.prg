* 100,000 writes of a published property: the yardstick of setbounds.prg.
o = NEWOBJ('TButton', 'B1', 'MAIN')
n = 0
DO WHILE n < 100000
   n = n + 1
   o.Left = n % 500
ENDDO
? o.Left
