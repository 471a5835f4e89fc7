// TQXTable: the table data set with index, range, seek, lock and exclusive work.
#include "data/qxtable.h"

#include "data/qxautonum.h"

#include "data/qxdbenv.h"
#include "data/qxdbmsg.h"
#include "data/qxtrans.h"
#include "host/qxmacobj.h"
#include "rtl/filer.h"
#include "qxfw/qxdialogs.h"
#include "rtl/codepage.h"
#include "ui/forms.h"

QX_BEGIN_CLASS(TQXTable, "QXTables")
b.Property("TableName", &TQXTable::GetTableName, &TQXTable::SetTableName);
b.Property("IndexName", &TQXTable::IndexName, &TQXTable::SetIndexName);
b.Property("Exclusive", &TQXTable::ExclusiveValue, &TQXTable::SetExclusive);
PublishEventTexts(b);
b.Property("Area", &TQXTable::GetArea, &TQXTable::SetArea);
b.Property("ReadOnly", &TQXTable::ReadOnly, &TQXTable::SetReadOnly).Default(false);
b.Property("OpenMode", &TQXTable::OpenMode, &TQXTable::SetOpenMode).Default(omAllAuto);
b.Property("QXRepeatCheck", &TQXTable::GetQXRepeatCheck, &TQXTable::SetQXRepeatCheckObject).Stored(false);
b.Property("QXDuplicateCheck", &TQXTable::GetQXRepeatCheck, &TQXTable::SetQXRepeatCheckObject);
b.Property("QXAutoNumber", &TQXTable::GetQXAutoNumber, &TQXTable::SetQXAutoNumberObject);
// Older forms: sets the index name without SetIndexName's work; never written nor shown.
b.Property("QXIndexName", &TQXTable::IndexName, &TQXTable::SetQXIndexName).Stored(false);
R->OwnProps.back()->HasGetter = false;
R->OwnProps.back()->GetStr = nullptr;
b.Property("WhileChar", &TQXTable::WhileChar, &TQXTable::SetWhileChar);
b.Property("UseSysWhileChar", &TQXTable::UseSysWhileChar, &TQXTable::SetUseSysWhileChar).Default(true);
QX_END_CLASS(TQXTable)

TQXTable::TQXTable(TComponent* AOwner) : TQXDataset(AOwner) {
  FOpenMode = omAllAuto;
  FIndexDefs = new TIndexDefs(this);
  FStructure = new TStringList;
  FRelLink = new TRelDataLink(this);
}

TQXTable::~TQXTable() {
  FDestroying = true;
  if (FRelation) {
    FRelation->FRelTable = nullptr;
    FRelation = nullptr;
  }
  for (TQXRelation* R : std::vector<TQXRelation*>(FRelations)) R->FSelfTable = nullptr;
  FRelations.clear();
  try {
    Close();
  } catch (const Exception&) {}
  FRelLink->SetDataSource(nullptr);
  delete FIndexDefs;
  delete FStructure;
  delete FRelLink;
}

// ---- Binding and opening ---------------------------------------------------------------------

IQXDBTable* TQXTable::TableIntf() {
  IQXDBDataSet* D = nullptr;
  try {
    D = GetDriver();
  } catch (const Exception&) { D = nullptr; }
  if (D != FTableIntfOf) {
    FTableIntfOf = D;
    FTableIntf = dynamic_cast<IQXDBTable*>(D);
  }
  return FTableIntf;
}

void TQXTable::SetTableName(const std::string& AValue) {
  std::string Value = Trim(AValue);
  if (SameText(Value, FTableName)) return;
  Close();
  if (IQXDBTable* T = TableIntf()) QXCheck(T->SetTableName(Value));
  FTableName = Value;
  DataEvent(dePropertyChange, 0);
  ApplyOpenMode();
}

void TQXTable::SetDatabaseName(const std::string& Value) { TQXDataset::SetDatabaseName(Value); }

void TQXTable::RebindDatabase() {
  TQXDataset::RebindDatabase();
  if (TableIntf()) {
    std::string Name = FTableName;
    FTableName.clear();
    SetTableName(Name);
  } else {
    FTableName.clear();
  }
}

void TQXTable::ApplyOpenMode() {
  if (Active() || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
  if (DatabaseName().empty() || FTableName.empty()) return;
  bool Open = false;
  switch (FOpenMode) {
    case omAllAuto: Open = true; break;
    case omStandardAuto: Open = !IsSQLBased(); break;
    case omCSAuto: Open = IsSQLBased(); break;
    default: break;
  }
  if (Open) SetActive(true);
}

void TQXTable::SetActive(bool Value) {
  bool Was = Active();
  TQXDataset::SetActive(Value);
  if (Value && !Was && Active()) {
    GetIndexFieldList(-1, nullptr);
    if (FRelTable) {
      TRelMode M = FRelMode;
      SetRelMode(relDisable);
      SetRelMode(M);
    }
  }
}

bool TQXTable::IsSQLBased() {
  IQXDBTable* T = TableIntf();
  if (!T) return false;
  TQXBool16 S = 0;
  if (Active())
    QXCheck(T->IsSQLBased(S));
  else
    QXCheck(GetDatabaseServer()->IsSQLBased(DatabaseName(), S));
  return S != 0;
}

std::string TQXTable::GetFullTableName() {
  TQXBool16 S = 0;
  QXCheck(GetDatabaseServer()->IsSQLBased(DatabaseName(), S));
  if (S) return FTableName;
  std::string Name = ExtractFileName(FTableName);
  size_t Dot = Name.find('.');
  return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

bool TQXTable::GetExclusive() {
  IQXDBTable* T = ComponentState().Contains(csLoading) ? nullptr : TableIntf();
  if (!T) return FExclusive;
  TQXBool16 E = 0;
  QXCheck(T->GetExclusive(E));
  FExclusive = E != 0;
  return FExclusive;
}

bool TQXTable::ExclusiveValue() const {
  if (!BoundDriver()) return FExclusive;
  return const_cast<TQXTable*>(this)->GetExclusive();
}

void TQXTable::SetExclusive(bool Value) {
  IQXDBTable* T = ComponentState().Contains(csLoading) ? nullptr : TableIntf();
  if (!T) {
    FExclusive = Value;
    return;
  }
  QXCheck(T->SetExclusive(ToBool16(Value)));
  FExclusive = Value;
}

int TQXTable::GetTableLevel() {
  int32_t L = 0;
  if (IQXDBTable* T = TableIntf()) QXCheck(T->GetTableLevel(L));
  return L;
}

std::string TQXTable::GetTableTypeName() {
  std::string N;
  if (IQXDBTable* T = TableIntf()) QXCheck(T->GetTableTypeName(N));
  return N;
}

void TQXTable::SetName(const std::string& Value) {
  std::string V = Value;
  const std::string Suffix = UpperCase(StationText());
  const std::string U = UpperCase(V);
  if (U.rfind("TEMP", 0) == 0 && !Suffix.empty() && U.size() > Suffix.size() + 4 &&
      U.compare(U.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
    V.resize(V.size() - Suffix.size());
  TQXDataset::SetName(V);
}

void TQXTable::DefineProperties(TFiler* Filer) {
  TQXDataset::DefineProperties(Filer);
  Filer->DefineProperty(
      "OrgValue",
      [this](TReader* R) {
        R->ReadListBegin();
        R->ReadInteger();
        for (std::string& H : FHome) H = R->ReadString();
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        W->WriteInteger(4);
        for (const std::string& H : FHome) W->WriteString(H);
        W->WriteListEnd();
      },
      true);
}

void TQXTable::WriteState(TWriter* Writer) {
  if (UpperCase(Name()).rfind("TEMP", 0) == 0) return;
  TQXDataset::WriteState(Writer);
}

void TQXTable::Loaded() {
  if (!FHome[1].empty()) SetDatabaseName(FHome[1]);
  if (!FHome[2].empty()) SetTableName(FHome[2]);
  if (!FHome[3].empty()) SetIndexName(FHome[3]);
  for (std::string& H : FHome) H.clear();
  bool Excl = FExclusive;
  TComponent::Loaded();
  ExcludeState(csLoading);
  SetExclusive(Excl);
  IncludeState(csLoading);
  TQXDataset::Loaded();
}

void TQXTable::DataEvent(TDataEvent Event, intptr_t Info) {
  if (Event == dePropertyChange) FIndexDefs->Updated = false;
  TQXDataset::DataEvent(Event, Info);
}

// ---- Indexes ---------------------------------------------------------------------------------

void TQXTable::UpdateIndexDefs() {
  FIndexDefs->Clear();
  FIndexFields.clear();
  IQXDBTable* T = TableIntf();
  if (!T || FTableName.empty()) return;
  Variant V;
  QXCheck(T->GetIndexDefs(V));
  IndexDefsFromVariant(V, FIndexDefs);
  FIndexDefs->Updated = true;
  GetIndexFieldList(-1, nullptr);
}

void TQXTable::InternalInitFieldDefs() {
  TQXDataset::InternalInitFieldDefs();
  UpdateIndexDefs();
}

void TQXTable::GetIndexFieldList(int Index, TStrings* List) {
  if (!Active() && State() == dsInactive && !IsCursorOpen()) return;
  if (List)
    List->Clear();
  else
    FIndexFields.clear();
  if (Index == -1) {
    if (FIndexName.empty()) return;
    Index = FIndexDefs->IndexOf(FIndexName);
  }
  if (Index < 0 || Index >= FIndexDefs->Count()) return;
  TIndexDef* D = FIndexDefs->Items(Index);
  std::string Text = Trim(D->Fields());
  if (Text.empty()) Text = Trim(D->Expression());
  size_t Start = 0;
  while (Start <= Text.size()) {
    size_t End = Text.find_first_of("+;,", Start);
    if (End == std::string::npos) End = Text.size();
    std::string Name = Trim(Text.substr(Start, End - Start));
    Start = End + 1;
    int I = Name.empty() ? -1 : Defs().IndexOf(Name);
    if (I < 0) continue;
    const TQXFieldDef* Def = Defs().GetItem(I);
    if (List)
      List->Add(Def->Name);
    else
      FIndexFields.emplace_back(Def->Name, Def);
  }
}

bool TQXTable::GetIsIndexField(TField* Field) const {
  if (!Field) return false;
  for (const auto& E : FIndexFields)
    if (SameText(E.first, Field->FieldName())) return true;
  return false;
}

void TQXTable::SetIndexName(const std::string& AValue) {
  std::string Value = Trim(AValue);
  if (Value != FIndexName) {
    if (Active()) CheckBrowseMode();
    if (IQXDBTable* T = TableIntf()) {
      if (Active()) UpdateCursorPos();
      QXCheck(T->SetIndexName(Value));
    }
    FIndexName = Value;
    if (Active()) {
      int Count = BufferCount();
      SetBufListSize(0);
      try {
        InternalInitFieldDefs();
        SetBufListSize(Count);
      } catch (...) {
        SetState(dsInactive);
        CloseCursor();
        throw;
      }
      Resync(TResyncMode{});
      SetTableWhile("", "");
    }
  }
  // Without an index the transactions that update this table can no longer seek it.
  for (TQXTransAction* T : std::vector<TQXTransAction*>(FTargetTrans)) {
    if (T->OnPassiveIndexChange) T->OnPassiveIndexChange(T);
    if (FIndexName.empty()) std::erase(FTargetTrans, T);
  }
  if (FRelation && FRelation->OnSlaveInDexChange) FRelation->OnSlaveInDexChange(FRelation);
  if (OnIndexChange) OnIndexChange(this);
}

int TQXTable::GetIndexOrder() {
  if (FIndexName.empty()) return 0;
  return FIndexDefs->IndexOf(FIndexName) + 1;
}

void TQXTable::SetIndexOrder(int N) {
  if (N == 0) {
    SetIndexName("");
    return;
  }
  if (N < 0 || N > FIndexDefs->Count()) {
    qxfw::ShowError("Invalid Index Order!");
    return;
  }
  SetIndexName(FIndexDefs->Items(N - 1)->Name());
}

std::string TQXTable::GetIndexKey(int N) {
  if (N < 0 || N > FIndexDefs->Count() || !Active()) return "";
  TStringList L;
  GetIndexFieldList(N == 0 ? -1 : N - 1, &L);
  std::string R;
  for (int I = 0; I < L.Count(); ++I) R += (I ? "+" : "") + L.Strings(I);
  return R;
}

// ---- Key ranges and seeks --------------------------------------------------------------------

namespace {

// Cuts Key into one piece per key field, each as wide as its field, until the key is used up.
Variant KeyPieces(const std::string& Key, const std::vector<std::pair<std::string, const TQXFieldDef*>>& Fields) {
  TStringList L;
  size_t Pos = 0;
  for (const auto& F : Fields) {
    if (Pos >= Key.size()) break;
    size_t W = static_cast<size_t>(std::max(F.second->Width, 1));
    L.Add(Key.substr(Pos, W));
    Pos += W;
  }
  Variant V;
  if (L.Count() > 0) StringsToVarArray(&L, V);
  return V;
}

Variant KeyNames(const std::vector<std::pair<std::string, const TQXFieldDef*>>& Fields) {
  if (Fields.empty()) return Variant();
  Variant V = VarArrayCreate(0, static_cast<int>(Fields.size()) - 1, varOleStr);
  for (size_t I = 0; I < Fields.size(); ++I) V.PutElement(static_cast<int>(I), Variant::FromOleStr(Fields[I].first));
  return V;
}

} // namespace

void TQXTable::SetTableWhileEx(const std::string& Low, const std::string& High, bool GoFirst) {
  IQXDBTable* T = TableIntf();
  if (!T || !Active()) return;
  if (FIndexName.empty()) {
    if (!Low.empty() || !High.empty()) throw Exception("IndexName of Table: " + Name() + " not yet setup!");
    return;
  }
  GetIndexFieldList(-1, nullptr);
  if (FIndexFields.empty()) {
    QXCheck(T->SetRange(Variant(), Variant(), Variant(), GetWhileCharText()));
    return;
  }
  CheckBrowseMode();
  QXCheck(T->SetRange(KeyNames(FIndexFields), KeyPieces(Low, FIndexFields), KeyPieces(High, FIndexFields),
                      GetWhileCharText()));
  FRangeLow = Low;
  FRangeHigh = High;
  ClearTotals();
  if (GoFirst)
    First();
  else
    Resync(TResyncMode{});
}

std::string TQXTable::GetWhile(int Which) const {
  return Which == 1 ? FRangeLow : Which == 2 ? FRangeHigh : std::string();
}

std::string TQXTable::GetWhileCharText() {
  int C = FUseSysWhileChar ? static_cast<unsigned char>(GetEnvWhileChar(IsSQLBased())) : FWhileChar;
  // Texts are UTF-8: character 255 is U+00FF, which the driver turns into the table's code page.
  std::string Text;
  AppendUtf8(Text, static_cast<uint32_t>(C));
  return Text;
}

void TQXTable::SetWhileChar(int Value) {
  if (Value < 0 || Value > 255) throw Exception("WhileChar must be between 0 and 255");
  FWhileChar = Value;
}

bool TQXTable::SeekKey(const std::string& Key) {
  IQXDBTable* T = TableIntf();
  if (!T || !Active()) return false;
  if (FIndexName.empty()) throw Exception("IndexName of Table: " + Name() + " not yet setup!");
  CheckBrowseMode();
  DisableControls();
  try {
    bool Found = false;
    if (!Key.empty()) {
      TQXBool16 F = 0;
      UpdateCursorPos();
      QXCheck(T->SoftSeek(KeyNames(FIndexFields), Variant(Key), QXTrue, F));
      Found = F != 0;
    }
    if (Found) {
      Resync(TResyncMode{rmCenter});
    } else if (!Key.empty()) {
      CursorPosChanged();
      GoToEnd();
    } else {
      First();
    }
    EnableControls();
    return Found;
  } catch (...) {
    EnableControls();
    throw;
  }
}

bool TQXTable::SoftSeekKey(const std::string& Key) {
  IQXDBTable* T = TableIntf();
  if (!T || !Active()) return false;
  if (FIndexName.empty()) throw Exception("IndexName of Table: " + Name() + " not yet setup!");
  CheckBrowseMode();
  DisableControls();
  try {
    UpdateIndexDefs();
    TQXBool16 F = 0;
    QXCheck(T->SoftSeek(KeyNames(FIndexFields), Variant(Key), QXFalse, F));
    if (F) {
      Resync(TResyncMode{rmCenter});
    } else {
      CursorPosChanged();
      GoToEnd();
    }
    EnableControls();
    return F != 0;
  } catch (...) {
    EnableControls();
    throw;
  }
}

bool TQXTable::FindKey(const std::string& Key) {
  IQXDBTable* T = TableIntf();
  if (!T || !Active()) return false;
  if (FIndexName.empty()) throw Exception("IndexName of Table: " + Name() + " not yet setup!");
  DisableControls();
  try {
    TQXBool16 F = 0;
    if (!Key.empty()) QXCheck(T->SeekKey(KeyNames(FIndexFields), Variant(Key), 0, F));
    if (F) {
      Resync(TResyncMode{rmCenter});
    } else {
      CursorPosChanged();
      GoToEnd();
    }
    EnableControls();
    return F != 0;
  } catch (...) {
    EnableControls();
    throw;
  }
}

void TQXTable::SaveFilterState() {
  TQXDataset::SaveFilterState();
  FSavedLow = FRangeLow;
  FSavedHigh = FRangeHigh;
}

void TQXTable::RestoreFilterState() {
  TQXDataset::RestoreFilterState();
  if (FRangeLow != FSavedLow || FRangeHigh != FSavedHigh) SetTableWhile(FSavedLow, FSavedHigh);
}

// ---- Locks -----------------------------------------------------------------------------------

// The driver retries until TimeOut seconds have passed (its waits keep the
// application's events running); the screen shows the hourglass meanwhile.
bool TQXTable::WaitForLock(const std::function<bool()>& Try) {
  TCursor Saved = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  try {
    bool Locked = Try();
    if (Screen) Screen->SetCursor(Saved);
    return Locked;
  } catch (...) {
    if (Screen) Screen->SetCursor(Saved);
    throw;
  }
}

bool TQXTable::LockTable(int TimeOut) {
  IQXDBTable* T = TableIntf();
  if (!T || !Active()) return false;
  return WaitForLock([&] {
    TQXBool16 L = 0;
    QXCheck(T->LockTable(TimeOut, L));
    return L != 0;
  });
}

bool TQXTable::LockRecord(int TimeOut) {
  IQXDBTable* T = TableIntf();
  if (!T || !Active()) return false;
  return WaitForLock([&] {
    UpdateCursorPos();
    TQXBool16 L = 0;
    QXCheck(T->LockRecord(TimeOut, L));
    return L != 0;
  });
}

void TQXTable::UnlockAll() {
  IQXDBTable* T = TableIntf();
  if (!T || !Active()) return;
  QXCheck(T->UnlockTable());
  UpdateCursorPos();
  QXCheck(T->UnlockRecord(QXTrue));
}

// ---- Changes ---------------------------------------------------------------------------------

template <class F>
void TQXTable::WithChangeDepth(F&& Op) {
  bool SaveOld = FOldAvailable;
  ++FChangeDepth;
  FOldAvailable = true;
  try {
    Op();
  } catch (...) {
    --FChangeDepth;
    FOldAvailable = SaveOld;
    throw;
  }
  --FChangeDepth;
  FOldAvailable = SaveOld;
}

void TQXTable::DoDelete(bool Force) {
  SnapshotTransActions(false);
  WithChangeDepth([&] { TQXDataset::DoDelete(Force); });
}

void TQXTable::DoPost(bool Force) {
  SnapshotTransActions(State() == dsEdit);
  try {
    WithChangeDepth([&] { TQXDataset::DoPost(Force); });
  } catch (...) {
    ReleaseKeyLock();
    throw;
  }
  ReleaseKeyLock();
}

void TQXTable::Cancel() {
  WithChangeDepth([&] { TDataSet::Cancel(); });
  ReleaseKeyLock();
}

bool TQXTable::HasPostActions() const { return TQXDataset::HasPostActions() || FRelTable != nullptr; }
