// Fixed-width text copy and append of any family data set.
#include "data/qxtextcopy.h"

#include <cstdio>
#include <memory>

#include "data/qxdb.h"
#include "data/qxdbmsg.h"
#include "db/fields.h"
#include "qx/fileio.h"

namespace {

std::string FitColumn(const std::string& Text, int Width) {
  if (Width <= 0) return "";
  if (static_cast<int>(Text.size()) > Width) return std::string(static_cast<size_t>(Width), '*');
  return Text + std::string(static_cast<size_t>(Width) - Text.size(), ' ');
}

std::string RightAligned(const std::string& Text, int Width) {
  if (static_cast<int>(Text.size()) >= Width) return Text;
  return std::string(static_cast<size_t>(Width) - Text.size(), ' ') + Text;
}

// Digits of a column, from Pos, exactly Count of them.
bool ReadDigits(const std::string& S, size_t Pos, size_t Count, int& Value) {
  Value = 0;
  for (size_t I = Pos; I < Pos + Count; ++I) {
    if (I >= S.size() || S[I] < '0' || S[I] > '9') return false;
    Value = Value * 10 + (S[I] - '0');
  }
  return true;
}

// "yyyymmdd", "hhnnss" or "yyyymmddhhnnss", by the field's kind; anything else leaves the field alone.
void AssignDateStamp(TField* Field, const std::string& Column) {
  const TFieldType T = Field->DataType();
  const size_t Want = T == ftDate ? 8 : T == ftTime ? 6 : 14;
  if (Column.size() != Want) return;
  TDateTime Date = 0, Time = 0;
  size_t Pos = 0;
  if (Want != 6) {
    int Y, M, D;
    if (!ReadDigits(Column, 0, 4, Y) || !ReadDigits(Column, 4, 2, M) || !ReadDigits(Column, 6, 2, D)) return;
    if (!TryEncodeDate(Y, M, D, Date)) return;
    Pos = 8;
  }
  if (Want != 8) {
    int H, N, S;
    if (!ReadDigits(Column, Pos, 2, H) || !ReadDigits(Column, Pos + 2, 2, N) || !ReadDigits(Column, Pos + 4, 2, S))
      return;
    if (!TryEncodeTime(H, N, S, 0, Time)) return;
  }
  try {
    Field->SetAsDateTime(Date + Time);
  } catch (const Exception&) {}
}

bool IsFalseLetter(char C) { return C == '0' || C == 'F' || C == 'N' || C == 'f' || C == 'n'; }

void AssignColumn(TField* Field, const std::string& Column) {
  switch (Field->DataType()) {
    case ftString: Field->SetAsString(Column); break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
      std::string T = Trim(Column);
      int V = 0;
      if (!TryStrToInt(T, V)) V = 0;
      Field->SetAsInteger(V);
      break;
    }
    case ftBoolean: {
      // A blank column is no value: never read it as true.
      std::string T = TrimLeft(Column);
      if (T.empty())
        Field->Clear();
      else
        Field->SetAsBoolean(!IsFalseLetter(T[0]));
      break;
    }
    case ftFloat:
    case ftCurrency: Field->SetAsFloat(StrToFloatDef(Trim(Column), 0)); break;
    case ftBCD: try { Field->SetText(Column);
      } catch (const Exception&) {}
      break;
    case ftDate:
    case ftTime:
    case ftDateTime: AssignDateStamp(Field, Column); break;
    default: break;
  }
}

} // namespace

std::string TextFileColumn(TField* Field, int Width, int Decimals) {
  if (Field->IsNull()) return std::string(static_cast<size_t>(std::max(Width, 0)), ' ');
  std::string Text;
  switch (Field->DataType()) {
    case ftString: Text = Field->AsString(); break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: Text = RightAligned(IntToStr(Field->AsInteger()), Width); break;
    case ftBoolean: Text = Field->AsBoolean() ? "T" : "F"; break;
    case ftFloat:
    case ftCurrency: {
      const double V = Field->AsFloat();
      if (Decimals >= 1 && static_cast<int>(Field->AsString().size()) > Width)
        Text = FloatToStrF(V, ffGeneral, Decimals, 0);
      else
        Text = FloatToStrF(V, ffGeneral, 15, 0);
      Text = RightAligned(Text, Width);
      break;
    }
    case ftBCD: Text = RightAligned(Field->DisplayText(), Width); break;
    case ftDate: Text = FormatDateTime("yyyymmdd", Field->AsDateTime()); break;
    case ftTime: Text = FormatDateTime("hhnnss", Field->AsDateTime()); break;
    case ftDateTime: Text = FormatDateTime("yyyymmddhhnnss", Field->AsDateTime()); break;
    default: return ""; // memo, blob and the like have no column form
  }
  return FitColumn(Text, Width);
}

void CopyToTextFile(TQXDataset* DataSet, int Count, const std::string& FileName) {
  if (!DataSet || !DataSet->Active()) return;
  const TQXDataSetDefs& Defs = DataSet->Defs();
  std::vector<bool> Marked(static_cast<size_t>(Defs.GetCount()), true);
  TStringList* Only = DataSet->CopyFieldList();
  if (Only && Only->Count() > 0)
    for (int I = 0; I < Defs.GetCount(); ++I) {
      bool In = false;
      for (int J = 0; J < Only->Count() && !In; ++J) In = SameText(Trim(Only->Strings(J)), Defs.GetItem(I)->Name);
      Marked[static_cast<size_t>(I)] = In;
    }
  DataSet->DisableControls();
  TBookmark Mark = DataSet->GetBookmark();
  auto Return = [&] {
    try {
      if (!Mark.empty()) DataSet->GotoBookmark(Mark);
    } catch (const Exception&) {}
    DataSet->EnableControls();
  };
  // The new text goes to a temporary file renamed over the old one when it is
  // complete: a full disk leaves the previous export as it was.
  bool Written = false;
  try {
    Written = qx::fileio::ReplaceFile(FileName, [&](qx::fileio::File& Out) {
      if (Count < 0) DataSet->First();
      std::string Line;
      while (Count != 0 && !DataSet->Eof()) {
        if (Count > 0) --Count;
        Line.clear();
        for (int I = 0; I < Defs.GetCount(); ++I) {
          if (!Marked[static_cast<size_t>(I)]) continue;
          const TQXFieldDef* D = Defs.GetItem(I);
          if (TField* F = DataSet->FindField(D->Name)) Line += TextFileColumn(F, D->Width, D->Decimals);
        }
        Line += "\r\n";
        if (!qx::fileio::Write(Out, Line.data(), Line.size())) return false;
        DataSet->Next();
      }
      return true;
    });
  } catch (...) {
    Return();
    throw;
  }
  Return();
  if (!Written) throw Exception(DBMsg(23) + FileName);
}

void AppendFromTextFile(TQXDataset* DataSet, const std::string& FileName) {
  if (!DataSet || !DataSet->Active()) return;
  std::string Text;
  try {
    TFileStream In(FileName, fmOpenRead | fmShareDenyNone);
    Text.resize(static_cast<size_t>(In.Size()));
    if (!Text.empty()) In.ReadBuffer(Text.data(), static_cast<int32_t>(Text.size()));
  } catch (const Exception&) { throw Exception(DBMsg(23) + FileName); }
  const TQXDataSetDefs& Defs = DataSet->Defs();
  DataSet->DisableControls();
  try {
    size_t Start = 0;
    while (Start < Text.size()) {
      size_t End = Text.find('\n', Start);
      if (End == std::string::npos) End = Text.size();
      std::string Line = Text.substr(Start, End - Start);
      Start = End + 1;
      if (!Line.empty() && Line.back() == '\r') Line.pop_back();
      if (Line.empty()) continue;
      DataSet->DoAppend(false);
      size_t Pos = 0;
      for (int I = 0; I < Defs.GetCount(); ++I) {
        const TQXFieldDef* D = Defs.GetItem(I);
        TField* F = DataSet->FindField(D->Name);
        if (!F || D->Width <= 0) continue;
        std::string Column = Pos < Line.size() ? Line.substr(Pos, static_cast<size_t>(D->Width)) : std::string();
        Pos += static_cast<size_t>(D->Width);
        if (!Column.empty()) AssignColumn(F, Column);
      }
      DataSet->DoPost(false);
    }
  } catch (...) {
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
}
