DECLARE a[3, 2]
a[1, 1] = "x"
a[3, 2] = 5
AFILL(a, 0)
? a[3, 2], LEN(a)
b = ARRAY(4)
AINS(b, 2)
ADEL(b, 1)
