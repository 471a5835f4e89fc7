// TQXDataset: COPY TO and COPY STRUCTURE into a new table.
#include <algorithm>

#include "data/qxdb.h"
#include "data/qxdbmsg.h"

namespace {

std::string gStation = "01";

// The table a copy appends its short runs through: a data set of the new table,
// opened under the same rights as every other table.
class TQXCopyTable : public TQXDataset {
 public:
  explicit TQXCopyTable(TComponent* AOwner) : TQXDataset(AOwner) {}
  int GetDriverKind() const override { return 1; }
  void ApplyOpenMode() override {}
  std::string GetTableName() const override { return FTable; }
  void SetTableName(const std::string& Value) override {
    FTable = Value;
    if (auto* T = dynamic_cast<IQXDBTable*>(GetDriver())) QXCheck(T->SetTableName(Value));
  }

 private:
  std::string FTable;
};

std::string BaseName(const std::string& Path) {
  std::string N = ExtractFileName(Path);
  size_t P = N.find('.');
  return P == std::string::npos ? N : N.substr(0, P);
}

bool StartsWithTemp(const std::string& S) { return S.size() >= 4 && SameText(S.substr(0, 4), "TEMP"); }

// The name a table is known by in its database, for comparing targets.
std::string TableKey(const std::string& Name, bool SQL) {
  if (SQL) return UpperCase(Trim(Name));
  std::string N = ExtractFileName(Trim(Name));
  if (N.find('.') == std::string::npos) N += ".DBF";
  return UpperCase(N);
}

} // namespace

void TQXDataset::SetStationText(const std::string& Value) { gStation = Value.substr(0, 5); }
std::string TQXDataset::StationText() { return gStation.substr(0, 5); }

void TQXDataset::ResolveTargetName(const std::string& ServerName, const std::string& DatabaseName, std::string& Target,
                                   bool KeepName, const std::string& FileName) {
  Target = FileName;
  TQXDBDatabaseServer* S = GetDatabaseServer();
  if (!ServerName.empty() && !SameText(ServerName, FDataSetType)) S = GetDatabaseManager()->GetServer(ServerName);
  TQXBool16 SQL = 0;
  QXCheck(S->IsSQLBased(DatabaseName, SQL));
  if (SQL) {
    if (KeepName) {
      Target = BaseName(FileName);
      return;
    }
    std::string Owner, Table;
    size_t P = FileName.find('.');
    if (P == std::string::npos) {
      Table = FileName;
    } else {
      Owner = FileName.substr(0, P);
      Table = FileName.substr(P + 1);
    }
    Table = TrimRight(Table);
    if (StartsWithTemp(Table)) Table += StationText();
    Target = Owner.empty() ? Table : Owner + "." + Table;
    return;
  }
  if (KeepName) return;
  std::string Base = BaseName(FileName);
  if (StartsWithTemp(Base)) Base += StationText();
  std::string Name = ExtractFileName(FileName);
  size_t Dot = Name.rfind('.');
  std::string Ext = Dot == std::string::npos ? std::string() : Name.substr(Dot);
  if (Ext.empty() || Ext == ".") Ext = ".DBF";
  Target = Base + Ext;
}

// A copy never replaces its own source or a table that is open.
void TQXDataset::CheckTargetName(TQXDBDatabaseServer* Server, const std::string& DatabaseName,
                                 const std::string& Target) {
  TQXBool16 SQL = 0;
  QXCheck(Server->IsSQLBased(DatabaseName, SQL));
  const std::string Key = TableKey(Target, SQL != 0);
  auto Same = [&](TQXDataset* D) {
    std::string T = D->GetTableName();
    if (T.empty()) return false;
    std::string DServer;
    if (D->FServer) QXCheck(D->FServer->GetName(DServer));
    std::string Mine;
    QXCheck(Server->GetName(Mine));
    return SameText(DServer, Mine) && SameText(D->DatabaseName(), DatabaseName) && TableKey(T, SQL != 0) == Key;
  };
  if (Same(this)) throw Exception(Format("Cannot copy a table onto itself: %s", {Target}));
  for (TQXDataset* D : TQXDataset::AllDataSets())
    if (D != this && D->Active() && Same(D)) throw Exception(Format("Cannot replace an open table: %s", {Target}));
}

void TQXDataset::CreateCopyTable(TQXDBDatabaseServer* Server, const std::string& DatabaseName,
                                 const std::string& Target, std::vector<int32_t>* FieldMap) {
  CheckTargetName(Server, DatabaseName, Target);
  TQXDataSetDefs Copy;
  Copy.Assign(&FDefs);
  if (FCopyFields->Count() > 0)
    for (int I = Copy.GetCount() - 1; I >= 0; --I)
      if (FCopyFields->IndexOf(Copy.GetItem(I)->Name) < 0) Copy.Delete(I);
  if (Copy.GetCount() == 0) throw Exception(DBMsg(24));
  if (FieldMap) {
    FieldMap->clear();
    for (int I = 0; I < Copy.GetCount(); ++I) FieldMap->push_back(FieldDefs()->IndexOf(Copy.GetItem(I)->Name) + 1);
  }
  Variant Defs, Indexes;
  Copy.SaveToVariant(Defs);
  std::shared_ptr<IQXDBTable> Table;
  QXCheck(Server->CreateTable(DatabaseName, Target, Defs, Indexes, 5, "", Table));
}

void TQXDataset::CopyStructureTo(const std::string& DatabaseName, const std::string& FileName) {
  CopyStructureToOfType("", DatabaseName, false, FileName);
}

void TQXDataset::CopyStructureToOfType(const std::string& ServerName, const std::string& DatabaseName, bool KeepName,
                                       const std::string& FileName) {
  CheckOpen();
  std::string Target;
  ResolveTargetName(ServerName, DatabaseName, Target, KeepName, FileName);
  TQXDBDatabaseServer* S = ServerName.empty() ? GetDatabaseServer() : GetDatabaseManager()->GetServer(ServerName);
  CreateCopyTable(S, DatabaseName, Target, nullptr);
}

void TQXDataset::CopyTo(int Count, const std::string& DatabaseName, const std::string& FileName) {
  CopyToOfType(Count, "", false, FileName, DatabaseName);
}

void TQXDataset::CopyToOfType(int Count, const std::string& ServerName, bool KeepName, const std::string& FileName,
                              const std::string& DatabaseName) {
  CheckOpen();
  std::string Target;
  ResolveTargetName(ServerName, DatabaseName, Target, KeepName, FileName);
  TQXDBDatabaseServer* S = ServerName.empty() ? GetDatabaseServer() : GetDatabaseManager()->GetServer(ServerName);
  std::vector<int32_t> Map;
  CreateCopyTable(S, DatabaseName, Target, &Map);
  std::string Name;
  QXCheck(S->GetName(Name));
  CopyRecords(Count, S, DatabaseName, Target, Map);
}

void TQXDataset::CopyRecords(int Count, TQXDBDatabaseServer* Server, const std::string& DatabaseName,
                             const std::string& Target, const std::vector<int32_t>& FieldMap) {
  std::string ServerName;
  QXCheck(Server->GetName(ServerName));
  std::unique_ptr<TQXCopyTable> Temp(new TQXCopyTable(Owner()));
  Temp->SetAreaMode(true);
  Temp->SetDataSetType(ServerName);
  Temp->SetDatabaseName(DatabaseName);
  Temp->SetTableName(Target);

  const std::string SavedFilter = FFilter, SavedCondition = FCopyCondition;
  SetFilterText("");
  FCopyCondition = SavedCondition;
  TBookmark Kept;
  if (!SavedFilter.empty() && Count > 0 && !IsEmpty()) Kept = GetBookmark();

  Variant Map;
  ListToVarArray(FieldMap, Map);
  TQXDataMacro ConditionMacro, FilterMacro;
  ConditionMacro.SetSource(SavedCondition);
  FilterMacro.SetSource(SavedFilter);
  // Rights that hide records are applied record by record: the driver's batch copy cannot see them.
  const bool RightsFilter = RightsFilterActive();

  auto BatchCopy = [&](int Records) {
    int32_t At = RecNo();
    UpdateCursorPos();
    TQXBool16 Done = 0;
    try {
      QXCheck(GetDriver()->BatchCopy(Target, DatabaseName, 0, Records, Map, QXTrue, Done));
    } catch (const EAbort&) { throw; } catch (const Exception& E) {
      throw Exception(Format("COPY TO failed at record %d: %s", {At, E.Message}));
    }
    if (!Done) throw Exception(Format("COPY TO failed at record %d", {At}));
  };
  auto CopyOne = [&] {
    int32_t At = RecNo();
    try {
      Temp->AppendForced();
      for (size_t I = 0; I < FieldMap.size(); ++I) {
        TField* Src = FindField(FieldDefs()->Items(FieldMap[I] - 1)->Name());
        TField* Dst = Temp->Fields()->Fields(static_cast<int>(I));
        if (Src && Dst) CopyFieldValue(Src, Dst);
      }
      Temp->PostForced();
      if (Temp->State() != dsBrowse) throw Exception("the record was refused");
    } catch (const EAbort&) {
      if (Temp->State() != dsBrowse) Temp->Cancel();
      throw;
    } catch (const Exception& E) {
      if (Temp->State() != dsBrowse) Temp->Cancel();
      throw Exception(Format("COPY TO failed at record %d: %s", {At, E.Message}));
    }
    Next();
  };

  DisableControls();
  try {
    Temp->Open();
    if (Count < 0)
      First();
    else if (!Kept.empty()) {
      try {
        GotoBookmark(Kept);
      } catch (const Exception&) {}
    }
    const bool Limited = Count > 0;
    int Visited = 0;
    auto LimitMet = [&] { return Limited && Visited >= Count; };
    if (!SavedCondition.empty() || !SavedFilter.empty() || RightsFilter) {
      auto PassesFilter = [&] { return EvaluateCondition(&FilterMacro); };
      auto PassesBoth = [&] { return PassesFilter() && EvaluateCondition(&ConditionMacro); };
      while (!Eof() && !IsAtEnd() && !LimitMet()) {
        while (!Eof() && !LimitMet() && !PassesBoth()) {
          if (PassesFilter()) ++Visited;
          Next();
        }
        if (Eof() || LimitMet()) break;
        TBookmark Start = GetBookmark();
        int Run = 0;
        while (!Eof() && !LimitMet() && PassesBoth()) {
          ++Run;
          ++Visited;
          Next();
        }
        GotoBookmark(Start);
        if (Run > 5 && !RightsFilter) {
          BatchCopy(Run);
          MoveBy(Run);
        } else {
          for (int I = 0; I < Run; ++I) CopyOne();
        }
      }
    } else {
      if (!IsEmpty() && !Eof()) BatchCopy(Count < 0 ? 0 : Count);
      if (Count <= 0) {
        Last();
        Next();
      } else {
        MoveBy(Count);
      }
    }
  } catch (...) {
    EnableControls();
    SetFilterText(SavedFilter);
    FCopyCondition = SavedCondition;
    throw;
  }
  EnableControls();
  Temp.reset();
  bool AtBof = Bof(), AtEof = Eof();
  TBookmark Back;
  if (!AtBof && !AtEof && !SavedFilter.empty() && !IsEmpty()) Back = GetBookmark();
  SetFilterText(SavedFilter);
  if (AtEof) Last();
  if (!Back.empty()) {
    try {
      GotoBookmark(Back);
    } catch (const Exception&) {}
  }
}

void TQXDataset::CopyFieldValue(TField* Source, TField* Target) {
  try {
    if (Source->IsNull()) {
      Target->Clear();
      return;
    }
    switch (Target->DataType()) {
      case ftString: Target->SetAsString(Source->AsString()); break;
      case ftSmallint:
      case ftInteger:
      case ftWord:
      case ftAutoInc: Target->SetAsInteger(Source->AsInteger()); break;
      case ftBoolean: Target->SetAsBoolean(Source->AsBoolean()); break;
      case ftFloat:
      case ftCurrency:
      case ftBCD: Target->SetAsFloat(Source->AsFloat()); break;
      case ftDate:
      case ftTime:
      case ftDateTime: Target->SetAsDateTime(Source->AsDateTime()); break;
      case ftBytes:
      case ftVarBytes:
      case ftBlob:
      case ftMemo:
      case ftGraphic:
        if (Source->DataType() == Target->DataType()) Target->Assign(Source);
        break;
      default: break;
    }
  } catch (const Exception&) {}
}
