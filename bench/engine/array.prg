PUBLIC arr
ARRAY("arr", 10)
i = 0
DO WHILE i < 1000000
   i = i + 1
   arr[3] = i
   n = arr[3]
ENDDO
? n
