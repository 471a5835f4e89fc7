A[1,2] = &("x").y
B.C.D = 5
:LABEL
PARAMETERS a;
, b
EVENT e
