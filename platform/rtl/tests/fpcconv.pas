program fpcconv;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var
  I, O: TFileStream;
  Mode: string;
begin
  Mode := ParamStr(1);
  I := TFileStream.Create(ParamStr(2), fmOpenRead);
  O := TFileStream.Create(ParamStr(3), fmCreate);
  try
    if Mode = 'totext' then ObjectBinaryToText(I, O)
    else if Mode = 'tobinary' then ObjectTextToBinary(I, O)
    else if Mode = 'restotext' then ObjectResourceToText(I, O)
    else if Mode = 'texttores' then ObjectTextToResource(I, O)
    else Halt(2);
  finally
    I.Free;
    O.Free;
  end;
end.
