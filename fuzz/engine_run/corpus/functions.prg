x = UPPER(ALLTRIM(" a ")) + SUBSTR("abc", 2)
? x
