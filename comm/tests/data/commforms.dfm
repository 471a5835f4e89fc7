object MailForm: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 200
  Caption = 'Mail and serial'
  object Mail1: TQXMail
    FromAddress = 'orders@example.test'
    ToAddress.Strings = (
      'a@example.test'
      'b@example.test')
    Subject = 'Order list'
    SmtpServer = 'smtp.example.test'
    Pop3Account = 'orders@pop.example.test'
    DisplayStatus = False
  end
  object Com1: TQXComPort
    ComPort = 2
    BaudRate = 19200
    Parity = 2
    DataLen = 8
    MaxSendTime = 3000
    ArriveObj.Source = 'ReadScale()'
    TimeOutObj.Source = 'ScaleSilent()'
  end
end
