* 100,000 calls of a method with four arguments through the method objects.
o = NEWOBJ('TButton', 'B1', 'MAIN')
n = 0
DO WHILE n < 100000
   n = n + 1
   o.SetBounds(n % 500, 5, 30, 20)
ENDDO
? o.Left
