x = UPER() + SUBSTR("abc", 2)
? x
