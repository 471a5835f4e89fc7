// TQXDataset: calculated fields, totals and blob streams.
#include <cstring>

#include "data/qxdb.h"
#include "data/qxdbmsg.h"
#include "rtl/typinfo.h"

QX_BEGIN_CLASS(TQXCalcField, "QXDB")
QX_END_CLASS(TQXCalcField)

QX_BEGIN_CLASS(TQXBlobStream, "QXDB")
QX_END_CLASS(TQXBlobStream)

namespace {
const std::string kCalcSeparator = "######";

void SplitCalcLine(const std::string& Line, std::string& Expr, std::string& Name) {
  size_t P = Line.find(kCalcSeparator);
  if (P == std::string::npos) {
    Expr = Line;
    Name.clear();
    return;
  }
  Expr = Line.substr(0, P);
  Name = Line.substr(P + kCalcSeparator.size());
}
} // namespace

// ---- TQXCalcField ------------------------------------------------------------------------

TQXCalcField::TQXCalcField(TComponent* AOwner) : TField(AOwner) {
  SetDataType(ftString);
  FSize = 50;
  SetFieldKind(fkCalculated);
}

void TQXCalcField::SetSource(const std::string& Text) {
  if (Trim(Text) != FSource.Source()) FSource.SetSource(Text);
  FFailed = false;
}

std::string TQXCalcField::AsString() const {
  char Slot[QXCalcSlotSize] = {};
  if (!GetData(Slot)) return "";
  Slot[QXCalcSlotSize - 1] = 0;
  return std::string(Slot, strnlen(Slot, QXCalcSlotSize - 1));
}

double TQXCalcField::AsFloat() const { return StrToFloatDef(Trim(AsString()), 0); }

// ---- Definitions -----------------------------------------------------------------------------

namespace {
void Reopen(TQXDataset* DS) {
  bool Was = DS->Active();
  DS->DisableControls();
  try {
    DS->Close();
    DS->SetActive(Was);
  } catch (...) {
    DS->EnableControls();
    throw;
  }
  DS->EnableControls();
}
} // namespace

std::string TQXDataset::NewCalcFieldName() const {
  int N = FieldDefs()->Count();
  const int Limit = FCalcDefs->Count() + FieldDefs()->Count();
  for (;;) {
    bool Hit = false;
    for (int I = 0; I < FCalcDefs->Count(); ++I) {
      std::string Expr, Name;
      SplitCalcLine(FCalcDefs->Get(I), Expr, Name);
      int Number = 0;
      if (Name.size() > 9 && TryStrToInt(Name.substr(9), Number) && Number == N) {
        ++N;
        Hit = true;
        break;
      }
    }
    if (!Hit || N == Limit) break;
  }
  return "CalcField" + IntToStr(N);
}

std::string TQXDataset::AddCalcField(const std::string& Expression) {
  std::string Name = NewCalcFieldName();
  FCalcDefs->Add(Expression + kCalcSeparator + Name);
  Reopen(this);
  return Name;
}

void TQXDataset::ChangeCalcField(const std::string& Name, const std::string& Expression) {
  for (int I = 0; I < FCalcDefs->Count(); ++I) {
    std::string E, N;
    SplitCalcLine(FCalcDefs->Get(I), E, N);
    if (N == Name) {
      FCalcDefs->Put(I, Expression + kCalcSeparator + Name);
      break;
    }
  }
  Reopen(this);
}

void TQXDataset::RemoveCalcField(const std::string& Name) {
  for (int I = 0; I < FCalcDefs->Count(); ++I) {
    std::string E, N;
    SplitCalcLine(FCalcDefs->Get(I), E, N);
    if (N == Name) {
      FCalcDefs->Delete(I);
      break;
    }
  }
  Reopen(this);
}

void TQXDataset::BuildCalcFields() {
  for (TQXCalcField* F : FCalcFields) F->Free();
  FCalcFields.clear();
  FDefs.ClearCalcDefs();
  for (int I = 0; I < FCalcDefs->Count(); ++I) {
    std::string Expr, Name;
    SplitCalcLine(FCalcDefs->Get(I), Expr, Name);
    if (Name.empty() || FindField(Name)) continue;
    auto* F = NewObject<TQXCalcField>(this);
    F->SetFieldName(Name);
    F->FSource.SetSource(Expr);
    F->FFailed = false;
    F->SetDataSet(this);
    FCalcFields.push_back(F);
    FDefs.AddCalcDef(Name);
  }
}

// ---- Evaluation -------------------------------------------------------------------------------

void TQXDataset::ClearCalcFields(TRecordBuffer Buffer) {
  TQXRecordData* R = Rec(Buffer);
  for (int I = 0; I < R->CalcCount(); ++I) {
    char* Slot = R->GetCalcSlot(I);
    std::memset(Slot, ' ', QXCalcSlotSize - 1);
    Slot[0] = 0;
    Slot[QXCalcSlotSize - 1] = 0;
  }
}

void TQXDataset::CalculateFields(TRecordBuffer Buffer) {
  TQXRecordData* SaveRec = FCalcRecord;
  bool SaveActive = FCalcActive;
  FCalcRecord = Rec(Buffer);
  FCalcActive = true;
  try {
    TDataSet::CalculateFields(Buffer);
  } catch (...) {
    FCalcRecord = SaveRec;
    FCalcActive = SaveActive;
    throw;
  }
  FCalcRecord = SaveRec;
  FCalcActive = SaveActive;
}

void TQXDataset::ComputeCalcFieldsOf(TQXRecordData* R) {
  if (FCalcFields.empty() || !R->IsSetUp()) return;
  CalculateFields(reinterpret_cast<TRecordBuffer>(R));
}

void TQXDataset::DoOnCalcFields() {
  bool Save = FInCalcEvent;
  FInCalcEvent = true;
  try {
    TDataSet::DoOnCalcFields();
    if (!FDestroying)
      for (TQXCalcField* F : FCalcFields) {
        if (F->FFailed) continue;
        bool Ok = F->FSource.ExecuteWith(this);
        char L = F->FSource.ResultLetter();
        F->FFailed = !Ok || L == 'U' || L == 'E';
        F->FNumeric = L == 'N';
        int I = FDefs.IndexOfCalc(F->FieldName());
        if (I < 0 || !FCalcRecord || I >= FCalcRecord->CalcCount()) continue;
        char* Slot = FCalcRecord->GetCalcSlot(I);
        std::string T = F->FSource.ResultText().substr(0, QXCalcSlotSize - 1);
        std::memcpy(Slot, T.data(), T.size());
        Slot[T.size()] = 0;
      }
  } catch (...) {
    FInCalcEvent = Save;
    throw;
  }
  FInCalcEvent = Save;
}

QX_IMPLEMENT_CLASS(TQXTotalData, "QXDB")

// ---- Totals ----------------------------------------------------------------------------------------

namespace {
bool IsTotalType(TFieldType T) {
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftFloat || T == ftCurrency || T == ftAutoInc ||
         T == ftString;
}
bool IsIntegerTotal(TFieldType T) { return T == ftSmallint || T == ftInteger || T == ftWord || T == ftAutoInc; }
} // namespace

void TQXTotalData::Setup(TQXDataset* DataSet) {
  Clear();
  FDataSet = DataSet;
  const TQXDataSetDefs& D = DataSet->Defs();
  FDefIndex.clear();
  for (int I = 0; I < D.GetCount(); ++I)
    if (IsTotalType(D.GetItem(I)->DataType())) FDefIndex.push_back(I);
  FFieldCount = static_cast<int>(FDefIndex.size());
  FCalcCount = static_cast<int>(DataSet->FCalcFields.size());
  if (FFieldCount + FCalcCount <= 0) return;
  for (int I : FDefIndex) Current.push_back({D.GetItem(I)->Name, D.GetItem(I)->DataType(), 0, 0});
  for (TQXCalcField* F : DataSet->FCalcFields) Current.push_back({F->FieldName(), ftFloat, 0, 0});
  Committed = Current;
}

void TQXTotalData::Clear() {
  Current.clear();
  Committed.clear();
  FDefIndex.clear();
  FFieldCount = FCalcCount = -1;
  Computed = false;
}

void TQXTotalData::Restore() { Current = Committed; }

void TQXTotalData::TakeSums(const TQXTotalData& Source) {
  if (&Source == this || !IsSetUp()) return;
  auto take = [&](std::vector<Entry>& Own, const std::vector<Entry>& From) {
    for (Entry& E : Own) {
      E.IntValue = 0;
      E.FloatValue = 0;
      for (const Entry& F : From)
        if (F.Type == E.Type && SameText(F.Name, E.Name)) {
          E.IntValue = F.IntValue;
          E.FloatValue = F.FloatValue;
          break;
        }
    }
  };
  take(Current, Source.Current);
  take(Committed, Source.Committed);
  Computed = Source.IsSetUp() && Source.Computed;
}

double TQXTotalData::ValueOf(TQXRecordData* R, size_t I) const {
  if (I < FDefIndex.size()) {
    int D = FDefIndex[I];
    if (!R->IsNotNull(D)) return 0;
    const char* P = R->GetFieldSlot(D);
    switch (Current[I].Type) {
      case ftSmallint: {
        int16_t V;
        std::memcpy(&V, P, 2);
        return V;
      }
      case ftWord: {
        uint16_t V;
        std::memcpy(&V, P, 2);
        return V;
      }
      case ftInteger:
      case ftAutoInc: {
        int32_t V;
        std::memcpy(&V, P, 4);
        return V;
      }
      case ftFloat:
      case ftCurrency: {
        double V;
        std::memcpy(&V, P, 8);
        return V;
      }
      default: return StrToFloatDef(Trim(std::string(P, strnlen(P, R->Defs()->GetItem(D)->Size + 1))), 0);
    }
  }
  size_t C = I - FDefIndex.size();
  if (static_cast<int>(C) >= R->CalcCount()) return 0;
  const char* Slot = R->GetCalcSlot(static_cast<int>(C));
  return StrToFloatDef(Trim(std::string(Slot, strnlen(Slot, QXCalcSlotSize - 1))), 0);
}

void TQXTotalData::Apply(TQXRecordData* R, size_t I, double Sign, bool) {
  double V = ValueOf(R, I) * Sign;
  if (IsIntegerTotal(Current[I].Type))
    Current[I].IntValue += static_cast<int64_t>(V);
  else
    Current[I].FloatValue += V;
}

void TQXTotalData::Replace(TQXRecordData* Old, TQXRecordData* New, bool Commit) {
  if (!IsSetUp()) return;
  Current = Committed;
  for (size_t I = 0; I < Current.size(); ++I) {
    Apply(Old, I, -1, true);
    Apply(New, I, 1, true);
  }
  if (Commit) Committed = Current;
}

void TQXTotalData::Add(TQXRecordData* R, bool Commit) {
  if (!IsSetUp()) return;
  Current = Committed;
  for (size_t I = 0; I < Current.size(); ++I) Apply(R, I, 1, true);
  if (Commit) Committed = Current;
}

void TQXTotalData::Subtract(TQXRecordData* R) {
  if (!IsSetUp()) return;
  Current = Committed;
  for (size_t I = 0; I < Current.size(); ++I) Apply(R, I, -1, true);
  Committed = Current;
}

void TQXDataset::ClearTotals() {
  if (FTotals && FTotals->IsSetUp()) FTotals->Clear();
}

void TQXDataset::SumAll() {
  if (FSumming) return;
  FSumming = true;
  DisableControls();
  TBookmark Here;
  try {
    Here = GetBookmark();
    First();
    while (!Eof()) {
      FTotals->Add(Rec(ActiveBuffer()), true);
      Next();
    }
  } catch (...) {
    EnableControls();
    FSumming = false;
    throw;
  }
  EnableControls();
  try {
    if (!Here.empty()) GotoBookmark(Here);
  } catch (const Exception&) {}
  FSumming = false;
  FTotals->Computed = true;
}

Variant TQXDataset::GetTotal(const std::string& FieldName) {
  bool Save = FCalcTotals;
  FCalcTotals = true;
  struct Restore {
    bool& Flag;
    bool Value;
    ~Restore() { Flag = Value; }
  } R{FCalcTotals, Save};
  if (!Active()) return Variant(0);
  if (!FTotals->IsSetUp()) FTotals->Setup(this);
  if (FTotals->FieldCount() <= 0) throw Exception(DBMsgFmt(1, {FieldName}));
  if (!FTotals->Computed) SumAll();
  for (size_t I = 0; I < FTotals->Current.size(); ++I) {
    const auto& E = FTotals->Current[I];
    if (!SameText(E.Name, FieldName)) continue;
    if (static_cast<int>(I) < FTotals->FieldCount() && IsIntegerTotal(E.Type))
      return Variant(static_cast<int>(E.IntValue));
    return Variant(E.FloatValue);
  }
  return Variant(0);
}

TQXTotalData* TQXDataset::Totals() {
  if (Active()) {
    if (!FTotals->IsSetUp()) FTotals->Setup(this);
    if (!FTotals->Computed && FTotals->FieldCount() + static_cast<int>(FCalcFields.size()) > 0) {
      bool Save = FCalcTotals;
      FCalcTotals = true;
      try {
        SumAll();
      } catch (...) {
        FCalcTotals = Save;
        throw;
      }
      FCalcTotals = Save;
    }
  }
  return FTotals;
}

void TQXDataset::TakeTotals(const TQXTotalData* Source) {
  if (!Source || Source == FTotals) return;
  if (Active() && !FTotals->IsSetUp()) FTotals->Setup(this);
  FTotals->TakeSums(*Source);
}

void TQXDataset::PreviewTotals() {
  if (!Active() || (State() != dsEdit && State() != dsInsert) || !FTotals->IsSetUp()) return;
  TQXRecordData* Active = Rec(ActiveBuffer());
  ComputeCalcFieldsOf(Active);
  if (State() == dsEdit) {
    TQXRecordData Stored;
    Stored.Setup(&FDefs);
    UpdateCursorPos();
    FetchInto(&Stored, 1, 0);
    ComputeCalcFieldsOf(&Stored);
    FTotals->Replace(&Stored, Active, false);
  } else {
    FTotals->Add(Active, false);
  }
}

// ---- Blob streams -----------------------------------------------------------------------------------------

TStream* TQXDataset::CreateBlobStream(TField* Field, TBlobStreamMode Mode) { return new TQXBlobStream(Field, Mode); }

TQXBlobStream::TQXBlobStream(TField* Field, TBlobStreamMode Mode) : FMode(Mode), FField(Field) {
  FDataSet = dynamic_cast<TQXDataset*>(Field->DataSet());
  if (!FDataSet) throw EInvalidCast("Invalid class typecast");
  FFieldIndex = FDataSet->FDefs.IndexOf(Field->FieldName());
  if (!FDataSet->IsEmpty() || FDataSet->State() == dsInsert) {
    if (FFieldIndex < 0) throw Exception(DBMsg(9));
    FSlot = FDataSet->CurrentRecordData();
  }
  if (Mode == bmWrite) {
    if (TMemoryStream* S = Cached()) S->Clear();
    FModified = true;
  }
  if (TMemoryStream* S = Cached()) S->SetPosition(0);
}

TQXBlobStream::~TQXBlobStream() {
  if (FModified) {
    if (auto* B = dynamic_cast<TBlobField*>(FField)) B->SetModified(true);
    if (FSlot && FFieldIndex >= 0) FSlot->SetNullFlag(FFieldIndex, true);
    try {
      FDataSet->DataEvent(deFieldChange, reinterpret_cast<intptr_t>(FField));
    } catch (const Exception&) {}
  }
  delete FPrivate;
}

TMemoryStream* TQXBlobStream::Cached() {
  if (!FSlot) {
    delete FPrivate;
    FPrivate = new TMemoryStream;
    return FPrivate;
  }
  TMemoryStream* S = FSlot->BlobStream(FFieldIndex);
  if (!S) {
    S = new TMemoryStream;
    FSlot->SetBlobStream(FFieldIndex, S);
    if (FSlot->IsNotNull(FFieldIndex) && FMode != bmWrite) {
      FDataSet->UpdateCursorPos();
      Variant V;
      QXCheck(FDataSet->GetDriver()->GetBlobValue(FFieldIndex, V));
      VarArrayToStream(V, S);
      S->SetPosition(0);
    }
  }
  return S;
}

int32_t TQXBlobStream::Read(void* Buffer, int32_t Count) {
  if (FMode == bmWrite) throw Exception(DBMsg(10));
  return Cached()->Read(Buffer, Count);
}

int32_t TQXBlobStream::Write(const void* Buffer, int32_t Count) {
  if (FMode == bmRead) throw Exception(DBMsg(11));
  FModified = true;
  return Cached()->Write(Buffer, Count);
}

int64_t TQXBlobStream::Seek(int64_t Offset, int Origin) { return Cached()->Seek(Offset, Origin); }
