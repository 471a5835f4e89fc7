// The table-level work-area operations: index lists and order, pack, zap and
// indexes under exclusive use, the key search in a private copy, the structure
// text, appending from another table, switching to a copy, and totals.
#include <memory>

#include "data/qxdbmsg.h"
#include "data/qxdbrights.h"
#include "data/qxtable.h"
#include "db/fields.h"

// ---- Rights and exclusive use ----------------------------------------------------------------

// Zap, pack and index changes touch every record: a read-only table, a user who
// may only read it or may change only own records is refused before anything happens.
void TQXTable::CheckTableRights() {
  if (ReadOnly()) throw Exception(DBMsg(18));
  IQXUserManager* UM = GetDataUserManager();
  std::string Code = UM ? Trim(UM->CurrentUserCode()) : std::string();
  if (Code.empty()) return;
  int32_t Level = UM->AccessLevel(Code, {}, 32, RightsTableText(), DatabaseName());
  if (Level >= 2 && Level <= 5) throw Exception(DBMsg(18));
}

// Closes, takes the table exclusively, runs Step, and puts Exclusive and Active
// back whatever happens.
void TQXTable::RunExclusive(bool RestoreOnlyWhenChanged, const std::function<void()>& Step) {
  const bool WasActive = Active();
  const bool WasExclusive = GetExclusive();
  DisableControls();
  auto Restore = [&] {
    if (RestoreOnlyWhenChanged && Active() == WasActive && GetExclusive() == WasExclusive) return;
    Close();
    SetExclusive(WasExclusive);
    SetActive(WasActive);
  };
  try {
    Close();
    SetExclusive(true);
    Step();
  } catch (...) {
    try {
      Restore();
    } catch (...) {}
    EnableControls();
    throw;
  }
  try {
    Restore();
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}

void TQXTable::Pack() {
  IQXDBTable* T = TableIntf();
  if (!T || IsSQLBased()) return;
  CheckTableRights();
  RunExclusive(false, [&] {
    Open(); // proves exclusive access
    Close();
    QXCheck(T->Pack());
  });
}

void TQXTable::Zap() {
  IQXDBTable* T = TableIntf();
  if (!T) return;
  CheckTableRights();
  RunExclusive(false, [&] {
    Open();
    Close();
    QXCheck(T->Zap());
  });
}

void TQXTable::AddIndex(const std::string& Name, const std::string& Key, bool Expression, bool Unique,
                        bool Descending) {
  IQXDBTable* T = TableIntf();
  if (!T) return;
  CheckTableRights();
  RunExclusive(false, [&] {
    Open();
    QXCheck(T->AddIndex(Name, Key, ToBool16(Descending), ToBool16(Unique), ToBool16(Expression)));
    FIndexDefs->Updated = false;
    SetIndexName(Name);
  });
}

void TQXTable::DeleteIndex(const std::string& Name) {
  IQXDBTable* T = TableIntf();
  if (!T) return;
  CheckTableRights();
  RunExclusive(true, [&] {
    if (Name == FIndexName) SetIndexName("");
    QXCheck(T->DeleteIndex(Name));
    FIndexDefs->Updated = false;
  });
}

bool TQXTable::CheckProductionIndex(bool Repair) {
  IQXDBTable* T = TableIntf();
  if (!T) return false;
  if (Repair) {
    CheckTableRights();
    Close();
  }
  TQXBool16 Missing = 0;
  QXCheck(T->CheckProductionIndex(ToBool16(Repair), Missing));
  return Missing != 0;
}

bool TQXTable::RemoveProductionIndex() {
  IQXDBTable* T = TableIntf();
  if (!T) return false;
  CheckTableRights();
  Close();
  TQXBool16 Done = 0;
  QXCheck(T->RemoveProductionIndex(Done));
  return Done != 0;
}

// ---- Index lists -----------------------------------------------------------------------------

void GetTableIndexNames(TQXTable* Table, TStrings* List) {
  Table->UpdateIndexDefs();
  List->BeginUpdate();
  List->Clear();
  for (int I = 0; I < Table->IndexDefs()->Count(); ++I)
    if (!Table->IndexDefs()->Items(I)->Name().empty()) List->Add(Table->IndexDefs()->Items(I)->Name());
  List->EndUpdate();
}

std::string GetIndexTag(TQXTable* Table, int N) {
  if (N == 0) return Table->IndexName();
  if (N >= 1 && N <= Table->IndexDefs()->Count()) return Table->IndexDefs()->Items(N - 1)->Name();
  return "";
}

// ---- The key search in a private copy -------------------------------------------------------

bool TQXTable::LocateInCopy(int, const std::string& Key, char& TypeLetter, std::string& Text,
                            const std::string& Expression) {
  Text.clear();
  TypeLetter = 'U';
  // Made whole before its form hears of it, so that the form takes it into its work areas and the
  // expression's field names find it as the current data set; freed the same way, so the form lets go.
  auto FreeCopy = [](TQXTable* T) { T->Free(); };
  std::unique_ptr<TQXTable, decltype(FreeCopy)> Copy(NewObject<TQXTable>(Owner()), FreeCopy);
  Copy->FCopyOf = this;
  Copy->SetAreaMode(true);
  Copy->SetDataSetType(DataSetType());
  Copy->SetDatabaseName(DatabaseName());
  Copy->SetTableName(FTableName);
  Copy->SetIndexName(FIndexName);
  Copy->SetTableWhile(FRangeLow, FRangeHigh);
  bool Found = Copy->FindKey(Key);
  if (!Expression.empty()) Copy->EvaluateText(Expression, Text, TypeLetter);
  return Found;
}

// ---- Structure text and expressions ---------------------------------------------------------

char FieldDefTypeLetter(const TQXFieldDef* Def) {
  switch (Def->DataType()) {
    case ftString:
    case ftFmtMemo: return 'C';
    case ftDate:
    case ftTime:
    case ftDateTime: return 'D';
    case ftBoolean: return 'L';
    case ftMemo: return 'M';
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD: return 'N';
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: return 'B';
    default: return 'E';
  }
}

std::string GetStructureText(TQXTable* Table) {
  std::string R;
  const TQXDataSetDefs& D = Table->Defs();
  for (int I = 0; I < D.GetCount(); ++I) {
    const TQXFieldDef* F = D.GetItem(I);
    std::string Line =
        F->Name + "," + std::string(1, FieldDefTypeLetter(F)) + "," + IntToStr(F->Width) + "," + IntToStr(F->Decimals);
    Table->StructureLines()->Add(Line);
    R += Line + "\r\n";
  }
  return R;
}

std::string EvalExpressionText(TQXDataset* DataSet, const std::string& Expression) {
  std::string Text;
  char Letter = 'U';
  DataSet->EvaluateText(Expression, Text, Letter);
  return Letter == 'U' ? std::string() : Text;
}

// ---- Switching to a copy ---------------------------------------------------------------------

void TQXTable::CopyAndReopenAsOfType(const std::string& DataSetType, const std::string& DatabaseName, bool KeepName,
                                     const std::string& IndexName, const std::string& TableName) {
  if (this->DatabaseName().empty() || FTableName.empty()) return;
  std::string Target;
  ResolveTargetName(DataSetType, DatabaseName, Target, KeepName, TableName);
  if (FHome[1].empty()) FHome[1] = this->DatabaseName();
  if (FHome[2].empty()) FHome[2] = FTableName;
  if (FHome[3].empty()) FHome[3] = FIndexName;
  FSwitching = true;
  DisableControls();
  try {
    Close();
    SetDatabaseName("");
    SetTableName("");
    SetIndexName("");
    SetDatabaseName(DatabaseName);
    SetTableName(Target);
    SetIndexName(IndexName);
    EnableControls();
    if (!Active()) Open();
  } catch (...) {
    if (ControlsDisabled()) EnableControls();
    FSwitching = false;
    try {
      Close();
      SetDatabaseName(FHome[1]);
      SetTableName(FHome[2]);
      SetIndexName(FHome[3]);
    } catch (...) {}
    throw;
  }
  FSwitching = false;
}

void TQXTable::CopyAndReopenAs(const std::string& DatabaseName, const std::string& TableName, bool KeepName,
                               const std::string& IndexName) {
  CopyAndReopenAsOfType(DataSetType(), DatabaseName, KeepName, IndexName, TableName);
}

// ---- Appending from another table ------------------------------------------------------------

namespace {

// The work area of a designed form made current while a condition runs, put back afterwards.
class TCurrentAreaSwap {
 public:
  TCurrentAreaSwap(TComponent* Owner, TQXDataset* Current) : FOwner(dynamic_cast<IQXWorkAreaOwner*>(Owner)) {
    if (FOwner) FPrevious = FOwner->SwapCurrentDataSet(Current);
  }
  ~TCurrentAreaSwap() {
    if (FOwner) FOwner->SwapCurrentDataSet(FPrevious);
  }

 private:
  IQXWorkAreaOwner* FOwner;
  TQXDataset* FPrevious = nullptr;
};

} // namespace

void AppendFromTable(TQXDataset* Target, const std::string& DataSetType, const std::string& DatabaseName, bool KeepName,
                     const std::string& ForExpression, const std::string& TableName) {
  std::string SourceName;
  Target->ResolveTargetName(DataSetType, DatabaseName, SourceName, KeepName, TableName);
  // Made whole before its form hears of it, so that the form takes it into its work areas and the
  // condition's field names find it as the current data set; freed the same way.
  auto FreeSource = [](TQXTable* T) { T->Free(); };
  std::unique_ptr<TQXTable, decltype(FreeSource)> Source(NewObject<TQXTable>(Target->Owner()), FreeSource);
  Source->SetOpenMode(omManual);
  Source->SetAreaMode(true);
  Source->SetDataSetType(DataSetType.empty() ? Target->DataSetType() : DataSetType);
  Source->SetDatabaseName(DatabaseName);
  Source->SetTableName(SourceName);
  Source->Open();

  std::vector<int32_t> Map;
  const TQXDataSetDefs& TD = Target->Defs();
  const TQXDataSetDefs& SD = Source->Defs();
  for (int I = 0; I < TD.GetCount(); ++I) {
    int S = SD.IndexOf(TD.GetItem(I)->Name);
    Map.push_back(S >= 0 && SD.GetItem(S)->Type == TD.GetItem(I)->Type ? S + 1 : 0);
  }
  Variant MapV;
  ListToVarArray(Map, MapV);
  auto* TargetTable = dynamic_cast<TQXTable*>(Target);
  const std::string TargetName = TargetTable ? TargetTable->GetTableName() : Target->GetTableName();

  TQXDataMacro Condition;
  Condition.SetSource(ForExpression);
  TCurrentAreaSwap Swap(Target->Owner(), Source.get());
  Source->First();
  bool Batched = false;
  auto Batch = [&](int Count) {
    Batched = true;
    Source->UpdateCursorPos();
    TQXBool16 Done = 0;
    QXCheck(Source->GetDriver()->BatchCopy(TargetName, Target->DatabaseName(), 0, Count, MapV, QXTrue, Done));
  };
  if (Condition.IsEmpty()) {
    if (!Source->IsEmpty()) Batch(0);
  } else {
    while (!Source->Eof()) {
      while (!Source->Eof() && !Source->EvaluateCondition(&Condition)) Source->Next();
      if (Source->Eof()) break;
      int Run = 0;
      while (!Source->Eof() && Source->EvaluateCondition(&Condition)) {
        ++Run;
        Source->Next();
      }
      Source->MoveBy(Source->Eof() ? 1 - Run : -Run);
      if (Run > 5) {
        Batch(Run);
        Source->CursorPosChanged();
        Source->Resync(TResyncMode{});
        Source->MoveBy(Run);
        continue;
      }
      for (int K = 0; K < Run; ++K) {
        Target->DoAppend(false);
        for (int I = 0; I < TD.GetCount(); ++I) {
          if (!Map[static_cast<size_t>(I)]) continue;
          TField* TF = Target->FindField(TD.GetItem(I)->Name);
          TField* SF = Source->FindField(SD.GetItem(Map[static_cast<size_t>(I)] - 1)->Name);
          if (TF && SF) TQXDataset::CopyFieldValue(SF, TF);
        }
        Source->Next();
        Target->DoPost(false);
      }
    }
  }
  // Records the driver copied reached the file behind the target's back.
  if (Batched && Target->State() == dsBrowse) Target->Refresh();
  Target->CursorPosChanged();
  Target->Last();
}

void AppendFromTableOfType(TQXDataset* Target, const std::string& DatabaseName, const std::string& TableName,
                           bool KeepName, const std::string& ForExpression) {
  AppendFromTable(Target, Target->DataSetType(), DatabaseName, KeepName, ForExpression, TableName);
}

void AppendFromTableDefault(TQXDataset* Target, const std::string& DatabaseName, const std::string& TableName,
                            bool KeepName) {
  AppendFromTable(Target, Target->DataSetType(), DatabaseName, KeepName, "", TableName);
}

// ---- Totals ----------------------------------------------------------------------------------

void TotalToTable(TQXDataset* DataSet, int Count, const std::string& DatabaseName, bool KeepName,
                  const std::string& KeyExpression, const std::string& TableName) {
  if (!DataSet || !DataSet->Active()) return;
  TQXDataSetDefs Defs;
  Defs.Assign(&DataSet->Defs());
  std::string Target;
  DataSet->ResolveTargetName("", DatabaseName, Target, KeepName, TableName);
  Variant DefsV, NoIndexes;
  Defs.SaveToVariant(DefsV);
  auto* Table = dynamic_cast<TQXTable*>(DataSet);
  std::shared_ptr<IQXDBTable> Made;
  QXCheck(DataSet->GetDatabaseServer()->CreateTable(DatabaseName, Target, DefsV, NoIndexes,
                                                    Table ? Table->GetTableLevel() : 0,
                                                    Table ? Table->GetTableTypeName() : std::string(), Made));
  Made.reset();
  if (DataSet->GetRecordCount() == 0 || DataSet->IsEmpty()) return;
  DataSet->DisableControls();
  TBookmark Mark = DataSet->GetBookmark();
  auto Finish = [&] {
    try {
      if (!Mark.empty()) DataSet->GotoBookmark(Mark);
    } catch (const Exception&) {}
    DataSet->EnableControls();
  };
  try {
    std::unique_ptr<TQXTable> Out(new TQXTable(DataSet->Owner()));
    Out->SetOpenMode(omManual);
    Out->SetAreaMode(true);
    Out->SetDataSetType(DataSet->DataSetType());
    Out->SetDatabaseName(DatabaseName);
    Out->SetTableName(Target);
    Out->Open();
    TQXDataMacro Condition;
    Condition.SetSource(DataSet->CopyCondition());
    TStringList* Only = DataSet->CopyFieldList();
    auto Summed = [&](TField* F) {
      if (!dynamic_cast<TNumericField*>(F)) return false;
      if (!Only || Only->Count() == 0) return true;
      for (int J = 0; J < Only->Count(); ++J)
        if (SameText(Trim(Only->Strings(J)), F->FieldName())) return true;
      return false;
    };
    if (Count < 0) DataSet->First();
    bool Open = false;
    std::string LastKey;
    while (Count != 0 && !DataSet->Eof()) {
      if (Count > 0) --Count;
      if (!Condition.IsEmpty() && !DataSet->EvaluateCondition(&Condition)) {
        DataSet->Next();
        continue;
      }
      std::string Key = EvalExpressionText(DataSet, KeyExpression);
      if (!Open || Key != LastKey) {
        if (Open) Out->DoPost(false);
        Out->DoAppend(false);
        for (int I = 0; I < DataSet->FieldCount() && I < Out->FieldCount(); ++I)
          Out->Fields()->Fields(I)->SetAsVariant(DataSet->Fields()->Fields(I)->AsVariant());
        Open = true;
        LastKey = Key;
      } else {
        for (int I = 0; I < DataSet->FieldCount() && I < Out->FieldCount(); ++I) {
          TField* S = DataSet->Fields()->Fields(I);
          TField* T = Out->Fields()->Fields(I);
          if (!Summed(S)) continue;
          auto Safe = [](auto Read) {
            try {
              return Read();
            } catch (const Exception&) { return decltype(Read())(0); }
          };
          if (S->DataType() == ftInteger || S->DataType() == ftSmallint || S->DataType() == ftWord)
            T->SetAsInteger(Safe([&] { return T->AsInteger(); }) + Safe([&] { return S->AsInteger(); }));
          else
            T->SetAsFloat(Safe([&] { return T->AsFloat(); }) + Safe([&] { return S->AsFloat(); }));
        }
      }
      DataSet->Next();
    }
    if (Open) Out->DoPost(false);
    Out->Close();
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}
