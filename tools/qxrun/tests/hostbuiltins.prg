? ACTIVE('NOPE')
? ACTIVE('MAIN')
f = GETOBJ('MAIN')
? TYPE('f')
? STRTOCOLOR('clRed')
? LEN(STATION()) > 0
? LOGOUTDB('NODB')
? DELFORM('NOPE')
? "not reached"
