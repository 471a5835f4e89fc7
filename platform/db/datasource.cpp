// TDataSource, TDataLink, TFieldDataLink and TMasterDataLink.
#include "db/datasource.h"

#include <algorithm>

using namespace dbconsts;

QX_BEGIN_CLASS(TDataSource, "DB")
b.Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit).Default(true);
b.Property("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
b.Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
b.Event("OnStateChange", &TDataSource::OnStateChange);
b.Event("OnDataChange", &TDataSource::OnDataChange);
b.Event("OnUpdateData", &TDataSource::OnUpdateData);
QX_END_CLASS(TDataSource)
QX_IMPLEMENT_CLASS(TDataLink, "DB")
QX_IMPLEMENT_CLASS(TFieldDataLink, "DB")
QX_IMPLEMENT_CLASS(TMasterDataLink, "DB")

// ---- TDataSource -----------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() = default;

void TDataSource::BeforeDestruction() {
  for (TDataLink* L : std::vector<TDataLink*>(FDataLinks)) L->SetDataSource(nullptr);
  SetDataSet(nullptr);
  TComponent::BeforeDestruction();
}

void TDataSource::Edit() {
  if (FAutoEdit && FState == dsBrowse) FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* DataSet) const {
  return DataSet && DataSet->IsLinkedTo(const_cast<TDataSource*>(this));
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  // A data set whose master chain leads back here would follow itself.
  for (TDataSource* S = Value ? Value->GetDataSource() : nullptr; S;
       S = S->FDataSet ? S->FDataSet->GetDataSource() : nullptr)
    if (S == this) DatabaseError(SCircularDataLink, this);
  if (FDataSet) {
    FDataSet->RemoveDataSource(this);
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = Value;
  if (Value) {
    Value->FreeNotification(this);
    Value->AddDataSource(this);
  }
  UpdateState();
}

void TDataSource::SetEnabled(bool Value) {
  FEnabled = Value;
  UpdateState();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::SetState(TDataSetState Value) {
  if (Value == FState) return;
  TDataSetState Prior = FState;
  FState = Value;
  NotifyDataLinks(deUpdateState, 0);
  if (ComponentState().Contains(csDestroying)) return;
  if (OnStateChange.Assigned()) OnStateChange(this);
  if (Prior == dsInactive && OnDataChange.Assigned()) OnDataChange(this, nullptr);
}

void TDataSource::UpdateState() {
  if (FEnabled && FDataSet)
    SetState(FDataSet->State());
  else
    SetState(dsInactive);
}

void TDataSource::AddDataLink(TDataLink* DataLink) {
  FDataLinks.push_back(DataLink);
  DataLink->FDataSource = this;
  if (FDataSet) FDataSet->UpdateBufferCount();
  DataLink->UpdateRange();
}

void TDataSource::RemoveDataLink(TDataLink* DataLink) {
  std::erase(FDataLinks, DataLink);
  DataLink->FDataSource = nullptr;
  if (FDataSet && !FDataSet->ComponentState().Contains(csDestroying)) FDataSet->UpdateBufferCount();
}

void TDataSource::NotifyLinkTypes(TDataEvent Event, intptr_t Info, bool LinkType) {
  // Every link of the list as it was when the event began is told; with one
  // link or none no copy of the list is needed for that.
  if (FDataLinks.empty()) return;
  if (FDataLinks.size() == 1) {
    TDataLink* L = FDataLinks.front();
    if (L->VisualControl == LinkType) L->DataEvent(Event, Info);
    return;
  }
  for (TDataLink* L : std::vector<TDataLink*>(FDataLinks))
    if (L->VisualControl == LinkType) L->DataEvent(Event, Info);
}

void TDataSource::NotifyAllLinks(TDataEvent Event, intptr_t Info) {
  // Detail data sets (non-visual links) follow before the controls show the change.
  NotifyLinkTypes(Event, Info, false);
  NotifyLinkTypes(Event, Info, true);
}

void TDataSource::DataEvent(TDataEvent Event, intptr_t Info) {
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (FState == dsInactive) return;
  if (Event == deFocusControl) {
    NotifyDataLinks(Event, Info);
    return;
  }
  NotifyDataLinks(Event, Info);
  switch (Event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (OnDataChange.Assigned())
        OnDataChange(this, Event == deFieldChange ? reinterpret_cast<TField*>(Info) : nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData.Assigned()) OnUpdateData(this);
      break;
    default: break;
  }
}

// ---- TDataLink ------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  FActive = false;
  FEditing = false;
  FDataSourceFixed = false;
  if (FDataSource) FDataSource->RemoveDataLink(this);
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (FDataSourceFixed) DatabaseError(SDataSourceChange, Value);
  if (FDataSource) FDataSource->RemoveDataLink(this);
  if (Value) Value->AddDataLink(this);
  FDataSource = Value;
  UpdateRange();
  SetActive(FDataSource && FDataSource->State() != dsInactive);
  SetEditing(FDataSource && (FDataSource->State() == dsEdit || FDataSource->State() == dsInsert));
}

void TDataLink::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  CheckActiveAndEditing();
}

void TDataLink::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (Value)
    UpdateRange();
  else
    FFirstRecord = 0;
  ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
  if (Value == FEditing) return;
  FEditing = Value;
  EditingChanged();
}

void TDataLink::CheckActiveAndEditing() {
  bool NowActive = FDataSource && FDataSource->State() != dsInactive;
  SetActive(NowActive);
  SetEditing(NowActive && !FReadOnly &&
             (FDataSource->State() == dsEdit || FDataSource->State() == dsInsert || FDataSource->State() == dsSetKey));
}

void TDataLink::UpdateRange() {
  TDataSet* DS = DataSet();
  if (!DS || !DS->Active()) return;
  int Min = std::max(DS->FActiveRecord - FBufferCount + 1, 0);
  int Max = std::min(std::max(DS->FBufferCount - FBufferCount, 0), DS->FActiveRecord);
  if (FFirstRecord < Min) FFirstRecord = Min;
  if (FFirstRecord > Max) FFirstRecord = Max;
}

int TDataLink::ActiveRecord() const {
  TDataSet* DS = DataSet();
  if (!DS || !DS->Active()) return 0;
  return DS->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(int Value) {
  TDataSet* DS = DataSet();
  if (!DS || !DS->Active()) return;
  DS->FActiveRecord = std::clamp(Value + FFirstRecord, 0, std::max(DS->FRecordCount - 1, 0));
}

void TDataLink::SetBufferCount(int Value) {
  if (Value < 1) Value = 1;
  if (Value == FBufferCount) return;
  FBufferCount = Value;
  if (TDataSet* DS = DataSet()) {
    DS->UpdateBufferCount();
    UpdateRange();
  }
}

int TDataLink::RecordCount() const {
  TDataSet* DS = DataSet();
  if (!DS || !DS->Active()) return 0;
  return std::min(std::max(DS->FRecordCount - FFirstRecord, 0), FBufferCount);
}

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return FEditing;
}

void TDataLink::UpdateRecord() {
  FUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

void TDataLink::DataEvent(TDataEvent Event, intptr_t Info) {
  if (Event == deUpdateState) {
    CheckActiveAndEditing();
    return;
  }
  if (!FActive) return;
  switch (Event) {
    case deFieldChange:
    case deRecordChange:
      if (!FUpdating) RecordChanged(Event == deFieldChange ? reinterpret_cast<TField*>(Info) : nullptr);
      break;
    case deDataSetChange:
      UpdateRange();
      DataSetChanged();
      break;
    case deDataSetScroll:
      FFirstRecord -= static_cast<int>(Info);
      UpdateRange();
      DataSetScrolled(static_cast<int>(Info));
      break;
    case deLayoutChange:
      UpdateRange();
      LayoutChanged();
      break;
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(reinterpret_cast<TField**>(Info)); break;
    default: break;
  }
}

// ---- TFieldDataLink -----------------------------------------------------------------------------

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return Editing();
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && FField && FField->CanModify(); }

void TFieldDataLink::Modified() { FModified = true; }

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::SetFieldName(const std::string& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  UpdateField();
}

void TFieldDataLink::SetField(TField* Value) {
  if (Value == FField) return;
  FField = Value;
  EditingChanged();
  RecordChanged(nullptr);
}

void TFieldDataLink::UpdateField() {
  TField* F = nullptr;
  if (Active() && !FFieldName.empty()) F = DataSet()->FieldByName(FFieldName);
  SetField(F);
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange.Assigned()) OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange.Assigned()) OnEditingChange(this);
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* Field) {
  if (Field && Field != FField) return;
  if (OnDataChange.Assigned()) OnDataChange(this);
  FModified = false;
}

void TFieldDataLink::UpdateData() {
  if (!FModified) return;
  if (FField && OnUpdateData.Assigned()) OnUpdateData(this);
  FModified = false;
}

// ---- TMasterDataLink ---------------------------------------------------------------------------

TMasterDataLink::TMasterDataLink(TDataSet* DetailDataSet) : FDetail(DetailDataSet) {}

void TMasterDataLink::SetFieldNames(const std::string& Value) {
  if (Value == FFieldNames) return;
  FFieldNames = Value;
  ActiveChanged();
}

void TMasterDataLink::ActiveChanged() {
  FFields.clear();
  if (Active() && DataSet()) {
    try {
      DataSet()->GetFieldList(FFields, FFieldNames);
    } catch (const EDatabaseError&) {
      FFields.clear();
      throw;
    }
  }
  if (FDetail->Active() && !FDetail->ComponentState().Contains(csDestroying)) {
    if (Active() && !FFields.empty()) {
      if (OnMasterChange.Assigned()) OnMasterChange(this);
    } else if (OnMasterDisable.Assigned()) {
      OnMasterDisable(this);
    }
  }
}

void TMasterDataLink::CheckBrowseMode() {
  if (FDetail->Active()) FDetail->CheckBrowseMode();
}

void TMasterDataLink::LayoutChanged() { ActiveChanged(); }

void TMasterDataLink::RecordChanged(TField* Field) {
  if (!DataSource() || DataSource()->State() == dsSetKey) return;
  if (!FDetail->Active() || FFields.empty()) return;
  if (Field && std::find(FFields.begin(), FFields.end(), Field) == FFields.end()) return;
  if (OnMasterChange.Assigned()) OnMasterChange(this);
}
