// Master/detail relations between tables: ranges by the master's key (one to
// many), seeks by it (many to one), cascade deletes and key pre-fill.
#include "data/qxtable.h"

// Keeps a detail table on the records that belong to its master's current record. A relation hands
// the master, the field names and the mode to the detail table, whose data link then listens to
// the master. When the master changes, the link calls SyncWithMaster, which asks the relation
// whether it matters, loads the master's key and sets a range (one to many) or seeks (many to
// one). The counter FMasterScroll marks a moving master and forces this even for an unchanged key.
// The same relations drive cascade deletes and the key of new detail records.
QX_BEGIN_CLASS(TRelDataLink, "QXTables")
QX_END_CLASS(TRelDataLink)

QX_BEGIN_CLASS(TQXRelation, "QXTables")
b.Property("SelfTable", &TQXRelation::SelfTable, &TQXRelation::SetSelfTable);
b.Property("RelTable", &TQXRelation::RelTable, &TQXRelation::SetRelTable);
b.Property("FieldExp", &TQXRelation::FieldExp, &TQXRelation::SetFieldExp);
b.Property("Relmode", &TQXRelation::Relmode, &TQXRelation::SetRelmode);
b.Property("IsDelRelRangeRecord", &TQXRelation::IsDelRelRangeRecord, &TQXRelation::SetIsDelRelRangeRecord)
    .Default(false);
b.Event("OnSlaveInDexChange", &TQXRelation::OnSlaveInDexChange);
QX_END_CLASS(TQXRelation)

namespace {

std::vector<std::string> SplitNames(const std::string& Text) {
  std::vector<std::string> R;
  size_t Start = 0;
  // An empty part is skipped: "ID; ;NAME" gives ID and NAME. The last part sets Start past the
  // end, which stops the loop.
  while (Start <= Text.size()) {
    size_t End = Text.find(';', Start);
    if (End == std::string::npos) End = Text.size();
    std::string N = Trim(Text.substr(Start, End - Start));
    if (!N.empty()) R.push_back(N);
    Start = End + 1;
  }
  return R;
}

} // namespace

// ---- TRelDataLink ----------------------------------------------------------------------------

void TRelDataLink::SetFieldNames(const std::string& Text) {
  if (Text == FFieldNames) return;
  FFieldNames = Text;
  // Binds the new names to fields and brings the detail table in line at once.
  ActiveChanged();
}

void TRelDataLink::SetMode(TRelMode Mode) {
  if (Mode == FMode) return;
  FMode = Mode;
  ActiveChanged();
}

void TRelDataLink::GetFieldNames(TStrings* List) const {
  List->Clear();
  for (const std::string& N : SplitNames(FFieldNames)) List->Add(N);
}

// Built from the bound fields, so it follows ActiveChanged. A master that is not a TQXDataset
// gives an empty key.
std::string TRelDataLink::GetMasterKey() {
  auto* Master = dynamic_cast<TQXDataset*>(DataSet());
  if (!Master) return "";
  std::string Names;
  for (TField* F : FFields) Names += (Names.empty() ? "" : ";") + F->FieldName();
  return Master->GetKeyText(Names, false);
}

void TRelDataLink::ActiveChanged() {
  FFields.clear();
  if (Active() && DataSet()) {
    try {
      for (const std::string& N : SplitNames(FFieldNames)) FFields.push_back(DataSet()->FieldByName(N));
    } catch (...) {
      // An unknown name raises; the fields bound so far are dropped so that no partial key is
      // used.
      FFields.clear();
      throw;
    }
  }
  // A detail table that is closed or being destroyed is left alone. Otherwise it is synchronized,
  // or loses its range when the master is closed or no field is bound.
  if (FTable && FTable->Active() && !FTable->ComponentState().Contains(csDestroying)) {
    if (Active() && !FFields.empty())
      FTable->SyncWithMaster();
    else
      FTable->ClearTableRange(true);
  }
}

void TRelDataLink::CheckBrowseMode() {
  if (FTable && FTable->Active()) FTable->CheckBrowseMode();
}

void TRelDataLink::RecordChanged(TField* Field) {
  // In dsSetKey the master's buffer holds search values, not a record to follow.
  if (!DataSet() || DataSet()->State() == dsSetKey) return;
  if (!FTable || !FTable->Active() || FFields.empty()) return;
  // A null Field stands for the whole record. A single field matters only when it is part of the
  // master key.
  bool Ours = !Field;
  for (TField* F : FFields) Ours = Ours || F == Field;
  if (Ours) FTable->SyncWithMaster();
}

void TRelDataLink::DataSetScrolled(int Distance) {
  auto* Master = dynamic_cast<TQXTable*>(DataSet());
  // A counter and not a flag, because scrolls can nest; it has to come down on the exception path
  // too.
  if (Master) ++Master->FMasterScroll;
  try {
    TDataLink::DataSetScrolled(Distance);
  } catch (...) {
    if (Master) --Master->FMasterScroll;
    throw;
  }
  if (Master) --Master->FMasterScroll;
}

// ---- TQXRelation ---------------------------------------------------------------------------

TQXRelation::TQXRelation(TComponent* AOwner) : TComponent(AOwner) {}

TQXRelation::~TQXRelation() {
  if (FRelTable) {
    // The range is not cleared while the owner is being destroyed. Otherwise a failure to clear it
    // is swallowed, since the destructor must go on to detach the table.
    if (!(Owner() && Owner()->ComponentState().Contains(csDestroying)) && FRelTable->Active()) {
      try {
        FRelTable->ClearTableRange(true);
      } catch (const Exception&) {}
    }
    // Cleared before the steps below, so events they cause find no relation in SyncWithMaster and
    // do nothing.
    FRelTable->FRelation = nullptr;
    FRelTable->FRelLink->SetDataSource(nullptr);
    FRelTable->SetMasterFieldExp("");
    FRelTable->SetMasterTable(nullptr);
    FRelTable->SetRelMode(relDisable);
  }
  if (FSelfTable) FSelfTable->RemoveRelation(this);
}

void TQXRelation::Loaded() {
  TComponent::Loaded();
  // Setters called during loading could not link, as Relink returns while csLoading is set; the
  // linking is done here.
  Relink();
}

void TQXRelation::Changed() { Relink(); }

void TQXRelation::SetSelfTable(TQXTable* Value) {
  if (Value == FSelfTable) return;
  if (FSelfTable) FSelfTable->RemoveRelation(this);
  if (FRelTable) FRelTable->ClearTableRange(true);
  FSelfTable = Value;
  if (FSelfTable) {
    FSelfTable->AddRelation(this);
    // Makes the table report its destruction, so Notification can clear the pointer.
    FSelfTable->FreeNotification(this);
  }
  Changed();
}

void TQXRelation::SetRelTable(TQXTable* Value) {
  if (Value == FRelTable) return;
  if (FRelTable) {
    // The former detail table is detached from the master and freed of its range before the new
    // one is linked.
    FRelTable->FRelLink->SetDataSource(nullptr);
    FRelTable->FRelLink->SetMode(relDisable);
    FRelTable->ClearTableRange(true);
    FRelTable->FRelation = nullptr;
  }
  FRelTable = Value;
  if (FRelTable) {
    FRelTable->FreeNotification(this);
    Changed();
    // Set here as well because Relink returns early without a master table or during loading.
    FRelTable->FRelation = this;
  }
}

void TQXRelation::SetFieldExp(const std::string& Value) {
  if (Value == FFieldExp) return;
  FFieldExp = Value;
  Changed();
}

void TQXRelation::SetRelmode(TRelMode Value) {
  if (Value == FRelmode) return;
  FRelmode = Value;
  // Cascade deletes exist only for one to many, so another mode switches them off.
  if (FRelmode != rel1toM) FDelRange = false;
  Changed();
}

void TQXRelation::SetIsDelRelRangeRecord(bool Value) {
  // True is accepted only while the mode is rel1toM, so the mode has to be set first.
  bool V = FRelmode == rel1toM && Value;
  if (V == FDelRange) return;
  FDelRange = V;
  if (FRelTable) FRelTable->FDelRange = V;
  Changed();
}

void TQXRelation::Relink() {
  // Both tables are needed. The setters below return at once for an unchanged value, so a repeated
  // call disturbs little.
  if (!FSelfTable || !FRelTable || ComponentState().Contains(csLoading)) return;
  FRelTable->FDelRange = FRelmode == rel1toM && FDelRange;
  FRelTable->SetMasterTable(FSelfTable);
  FRelTable->SetMasterFieldExp(FFieldExp);
  FRelTable->SetRelMode(FRelmode);
  FRelTable->FRelation = this;
}

// Tells whether the detail table has to follow. During a change of the master that is not a
// scroll, it follows only if a linking field changed, so editing another field leaves the details
// where they are. A cascade relation always follows.
bool TQXRelation::NeedsResync() {
  if (FDelRange || !FSelfTable) return true;
  if (FSelfTable->FMasterScroll > 0 || FSelfTable->FChangeDepth == 0) return true;
  if (!FRelTable) return false;
  std::string Names;
  for (TField* F : FRelTable->FRelLink->MasterFields()) Names += (Names.empty() ? "" : ";") + F->FieldName();
  return !Names.empty() && FSelfTable->KeyChanged(Names);
}

void TQXRelation::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FRelTable) {
    FRelmode = relDisable;
    FRelTable = nullptr;
  }
  if (AComponent == FSelfTable) FSelfTable = nullptr;
}

// ---- Detail side -----------------------------------------------------------------------------

void TQXTable::SetMasterTable(TQXTable* Table) {
  if (Table == FRelTable) return;
  FRelTable = Table;
  FRelLink->SetDataSource(Table ? Table->RelDataSource() : nullptr);
  FRelLink->Refresh();
}

void TQXTable::SetMasterFieldExp(const std::string& Text) {
  if (Text == FRelFields) return;
  FRelFields = Text;
  FRelLink->SetFieldNames(Text);
}

void TQXTable::SetRelMode(TRelMode Mode) {
  if (Mode == FRelMode) return;
  // The old range is lifted before the mode changes, except when the relation is switched off
  // while the table is being destroyed.
  if (FRelMode == rel1toM && (Mode != relDisable || !ComponentState().Contains(csDestroying))) SetTableWhile("", "");
  FRelMode = Mode;
  FRelLink->SetMode(Mode);
}

void TQXTable::SyncWithMaster() {
  if (!FRelation || !FRelation->NeedsResync()) return;
  // A pending edit in the detail table is settled before its range or position changes.
  CheckBrowseMode();
  LoadMasterKeys();
  CheckMasterRange();
}

void TQXTable::LoadMasterKeys() {
  switch (FRelLink->Mode()) {
    case relDisable:
      RelSeekStr.clear();
      RelFromStr.clear();
      RelToStr.clear();
      break;
    case rel1toM: {
      RelSeekStr.clear();
      // Equal bounds select exactly the master's key: "0012" gives the range "0012" to "0012".
      RelFromStr = RelToStr = FRelLink->GetMasterKey();
      // No key equals this, so a master without key shows no details.
      if (TrimRight(RelFromStr).empty()) RelFromStr = RelToStr = std::string(1, '\x01');
      break;
    }
    case relMto1:
      RelSeekStr = FRelLink->GetMasterKey();
      RelFromStr.clear();
      RelToStr.clear();
      break;
  }
}

void TQXTable::CheckMasterRange() {
  CheckBrowseMode();
  ApplyMasterRange();
}

bool TQXTable::ApplyMasterRange() {
  switch (FRelLink->Mode()) {
    case relDisable: ClearTableRange(false); return true;
    case rel1toM:
      // An unchanged range is left alone, which keeps the detail table's position, unless the
      // master is scrolling.
      if (FRelTable && FRelTable->FMasterScroll < 1 && FRangeLow == RelFromStr && FRangeHigh == RelToStr) return true;
      SetTableWhile(RelFromStr, RelToStr);
      return true;
    case relMto1: return SeekKey(RelSeekStr);
  }
  return false;
}

// ---- Master side -----------------------------------------------------------------------------

void TQXTable::AddRelation(TQXRelation* Relation) {
  if (std::find(FRelations.begin(), FRelations.end(), Relation) == FRelations.end()) FRelations.push_back(Relation);
}

void TQXTable::RemoveRelation(TQXRelation* Relation) {
  auto It = std::find(FRelations.begin(), FRelations.end(), Relation);
  if (It != FRelations.end()) FRelations.erase(It);
}

void TQXTable::FreeRelations() {
  // Walks over a copy, as RemoveRelation erases from the list. FSelfTable is cleared so the
  // relation's destructor does not call back into this table.
  for (TQXRelation* R : std::vector<TQXRelation*>(FRelations)) {
    RemoveRelation(R);
    R->FSelfTable = nullptr;
    R->Free();
  }
}

void TQXTable::RecordChanged() {
  // Raised so that NeedsResync answers true and the details follow even without a changed key.
  ++FMasterScroll;
  try {
    DataEvent(deRecordChange, 0);
  } catch (...) {
    --FMasterScroll;
    throw;
  }
  --FMasterScroll;
}

void TQXTable::DoAfterScroll() { TQXDataset::DoAfterScroll(); }

// Follows the masters upward from this table to Target. Returns -1 if it is not reached, 0 if a
// link on the way is disabled, 3 if the modes differ, otherwise the common mode. List gets only
// the tables between: from A over B to C it holds B, and for a direct master it is empty.
int TQXTable::FindMasterPath(TQXTable* Target, std::vector<TQXTable*>& List) {
  List.clear();
  if (!Target) return -1;
  bool Disabled = false, Mixed = false;
  TRelMode Common = relDisable;
  bool First = true;
  std::vector<TQXTable*> Seen{this};
  for (TQXTable* T = this; T->FRelTable; T = T->FRelTable) {
    TRelMode M = T->FRelMode;
    if (M == relDisable) Disabled = true;
    if (First) {
      Common = M;
      First = false;
    } else if (M != Common) {
      Mixed = true;
    }
    TQXTable* Up = T->FRelTable;
    if (Up == Target) return Disabled ? 0 : Mixed ? 3 : static_cast<int>(Common);
    // A chain that loops never reaches its target.
    if (std::find(Seen.begin(), Seen.end(), Up) != Seen.end()) break;
    Seen.push_back(Up);
    List.push_back(Up);
  }
  List.clear();
  return -1;
}

// Deletes the details of every cascade relation first, then the record itself. Moving through
// details can disturb the master's position, so the bookmark is restored before the own delete and
// also after a failure.
void TQXTable::InternalDelete() {
  if (!FRelations.empty()) {
    TBookmark Mark = GetBookmark();
    auto Restore = [&] {
      try {
        if (!Mark.empty()) InternalGotoBookmark(Mark);
      } catch (const Exception&) {}
      UpdateCursorPos();
    };
    try {
      for (TQXRelation* R : FRelations) {
        TQXTable* D = R->RelTable();
        if (!R->IsDelRelRangeRecord() || !D || !D->Active()) continue;
        D->First();
        // No Next is needed, since after a delete the following record takes the place. The count
        // is compared because a refusal may come without an exception, and the loop would then
        // never end.
        while (!D->IsEmpty() && !D->Eof()) {
          const int Before = D->GetRecordCount();
          D->DoDelete(false);
          // A refused detail delete keeps its record: the master record must stay too.
          if (D->GetRecordCount() == Before)
            throw Exception(Format("Record of %s refused the delete; %s keeps its record", {D->Name(), Name()}));
        }
      }
    } catch (...) {
      Restore();
      throw;
    }
    Restore();
  }
  TQXDataset::InternalDelete();
}

// Fills the index fields of a new record from the master's key, or from the low bound of the
// table's own range when it has no master. The inherited step runs afterwards and finds the key in
// place.
void TQXTable::DoAfterInsert() {
  std::string Key;
  if (FRelTable && FRelMode == rel1toM) {
    Key = FRelTable->GetKeyText(FRelFields, true);
  } else if (!FRelTable && !GetWhile(1).empty() && !GetWhile(2).empty()) {
    Key = GetWhile(1);
  }
  if (!Key.empty()) {
    for (const auto& E : FIndexFields) {
      if (Key.empty()) break;
      // The key is cut by field widths: widths 4 and 3 split "0012007" into "0012" and "007". A
      // missing field still uses up its part, so later ones stay aligned.
      size_t W = static_cast<size_t>(std::max(E.second->Width, 1));
      if (TField* F = FindField(E.first)) F->SetAsString(Key.substr(0, W));
      Key.erase(0, std::min(W, Key.size()));
    }
    DataEvent(deDataSetChange, 0);
  }
  TQXDataset::DoAfterInsert();
}
