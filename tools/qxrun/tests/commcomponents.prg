* The mail and serial port components made by a program: their published
* properties, a refused baud rate that leaves the port as it was.
m = NEWOBJ('TQXMail', 'MAIL1', 'MAIN')
m.Subject = 'Hello'
m.SmtpServer = 'localhost'
? TYPE('m'), m.Name, m.Subject, m.SmtpServer
p = NEWOBJ('TQXComPort', 'COM1', 'MAIN')
p.BaudRate = 19200
? TYPE('p'), p.Name, p.BaudRate, p.DataLen
TRY
  p.BaudRate = 12345
ERROR
  ? _ERR_CODE
ENDTRY
? p.BaudRate
? DELOBJ(p), DELOBJ(m)
