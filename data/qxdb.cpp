// TQXDataset: construction, driver binding, opening and closing, record
// buffers and record access, navigation, filters and work areas.
#include "data/qxdb.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "data/qxdbmsg.h"
#include "data/qxdbrights.h"
#include "host/qxmacobj.h"
#include "qxfw/qxlistbox.h"
#include "qxfw/qxstreams.h"
#include "rtl/filer.h"

QX_BEGIN_CLASS(TQXDataSource, "QXDB")
QX_END_CLASS(TQXDataSource)

QX_BEGIN_CLASS(TQXDataLink, "QXDB")
QX_END_CLASS(TQXDataLink)

QX_BEGIN_CLASS(TNewDataLink, "QXDB")
QX_END_CLASS(TNewDataLink)

QX_BEGIN_CLASS(TQXFieldDataLink, "QXDB")
QX_END_CLASS(TQXFieldDataLink)

QX_BEGIN_CLASS(TQXDataset, "QXDB")
b.Property("DataSetType", &TQXDataset::DataSetType, &TQXDataset::SetDataSetType);
b.Property("DatabaseName", &TQXDataset::DatabaseName, &TQXDataset::SetDatabaseName);
// The inspector edits the filter; a form never keeps it.
b.Property("Filter", &TQXDataset::Filter, &TQXDataset::SetFilter).Stored(false);
b.Property("ActiveOrder", &TQXDataset::GetActiveOrder, &TQXDataset::SetActiveOrder).Default(-1);
b.Property("Default", &TQXDataset::DefaultFlag, &TQXDataset::SetDefaultFlag);
// Older forms' flags: read into the data set, never written back nor shown.
b.Property("RepeatCheck", &TQXDataset::LegacyRepeatCheck, &TQXDataset::SetLegacyRepeatCheck).Stored(false);
R->OwnProps.back()->HasGetter = false;
R->OwnProps.back()->GetOrd = nullptr;
b.Property("AutoNum", &TQXDataset::LegacyAutoNum, &TQXDataset::SetLegacyAutoNum).Stored(false);
R->OwnProps.back()->HasGetter = false;
R->OwnProps.back()->GetOrd = nullptr;
b.Property("Valid", &TQXDataset::Valid, &TQXDataset::SetValid);
b.Property("SystemDefault", &TQXDataset::SystemDefault, &TQXDataset::SetSystemDefault);
b.Property("AutoActive", &TQXDataset::AutoActive, &TQXDataset::SetAutoActive).Default(false);
b.Property("AutoLocate", &TQXDataset::AutoLocate, &TQXDataset::SetAutoLocate).Default(false);
b.Property("AutoLocateFields", &TQXDataset::AutoLocateFields, &TQXDataset::SetAutoLocateFields);
b.Property("AutoEdit", &TQXDataset::AutoEdit, &TQXDataset::SetAutoEdit).Default(false);
QX_END_CLASS(TQXDataset)

namespace {

std::vector<TQXDataset*>& LiveDataSets() {
  static std::vector<TQXDataset*> List;
  return List;
}

IQXWorkAreaOwner* AreaOwnerOf(const TComponent* C) { return C ? dynamic_cast<IQXWorkAreaOwner*>(C->Owner()) : nullptr; }

// Set by the run-time creation of a table on a designed form once a free work area was
// found; the next data set made takes the lowest free area.
bool gAreaRequest = false;

Variant BookmarkVariant(const TBookmark& B) {
  Variant V;
  if (!B.empty()) BytesToVarArray(B.data(), static_cast<int>(B.size()), V);
  return V;
}

// The field list boxes of the database windows hand over their selected fields by name.
const bool kListBoxFields = [] {
  qxfw::ListBoxFieldByName = [](TComponent* DataSet, const std::string& FieldName) -> TObject* {
    auto* D = dynamic_cast<TQXDataset*>(DataSet);
    return D ? D->FieldByNameChecked(FieldName) : nullptr;
  };
  return true;
}();

} // namespace

// ---- TQXDataSource, TQXDataLink, TQXDatasetEvent -------------------------------------

TQXDataset* TQXDataSource::GetDataSet() const { return dynamic_cast<TQXDataset*>(DataSet()); }

void TQXDataSource::EditIfAutoEdit() {
  if (AutoEdit() && State() == dsBrowse)
    if (TQXDataset* D = GetDataSet()) D->EditOrAppend();
}

namespace {
template <class L>
bool EditThroughSource(L* Link) {
  if (!Link->ReadOnly())
    if (auto* S = dynamic_cast<TQXDataSource*>(Link->DataSource())) S->EditIfAutoEdit();
  return Link->Editing();
}
} // namespace

TQXDataset* TNewDataLink::GetDataSet() const {
  return DataSource() ? dynamic_cast<TQXDataset*>(DataSource()->DataSet()) : nullptr;
}
bool TNewDataLink::Edit() { return EditThroughSource(this); }
TQXDataset* TQXFieldDataLink::GetDataSet() const {
  return DataSource() ? dynamic_cast<TQXDataset*>(DataSource()->DataSet()) : nullptr;
}
bool TQXFieldDataLink::Edit() { return EditThroughSource(this); }

TQXDataLink::~TQXDataLink() { SetDataSet(nullptr); }

void TQXDataLink::SetDataSet(TQXDataset* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->RemoveDataLink(this);
  FDataSet = nullptr;
  if (Value) Value->AddDataLink(this);
}

TQXStatus TQXDatasetEvent::GetUpdateSQL(int32_t Kind, std::string& Text) {
  Text.clear();
  return QXSafeCall(IID_IQXDBDataSetEvent, [&] {
    bool Save = FDataSet->FInUpdateSQL;
    FDataSet->FInUpdateSQL = true;
    try {
      Text = FDataSet->GetUpdateSQL(Kind);
    } catch (...) {
      FDataSet->FInUpdateSQL = Save;
      throw;
    }
    FDataSet->FInUpdateSQL = Save;
  });
}

// ---- Construction ---------------------------------------------------------------------

TQXDataset::TQXDataset(TComponent* AOwner) : TDataSet(AOwner) {
  const bool AreaRequested = std::exchange(gAreaRequest, false);
  FDataSource = new TQXDataSource(nullptr);
  FDataSource->SetDataSet(this);
  FDataSource->OnDataChange = TDataChangeEvent::Bind<&TQXDataset::QXDataChange>(this);
  FFilterRecord = new TQXRecordData;
  FTotals = new TQXTotalData;
  FCalcDefs = new TStringList;
  FSecond = new TQXRecordData;
  FSDFields = new TStringList;
  FSDExps = new TStringList;
  FSDModes = new TStringList;
  FCopyFields = new TStringList;
  FSavedCopyFields = new TStringList;
  FAutoLocateFields = new TStringList;
  for (auto*& Obj : FEventObjs) {
    Obj = new qxhost::TQXMacroObject(static_cast<TPersistent*>(this));
    Obj->OnChange = TNotifyEvent::Bind<&TQXDataset::EventObjectChanged>(this);
  }
  if (AreaRequested) SetArea(0);
  LiveDataSets().push_back(this);
}

void DataSetCreateHandler(TComponent* Form, const std::string& ClassName, TComponent* Parent, uint8_t& Answer) {
  gAreaRequest = false;
  if (SameText(ClassName, "TQXTable")) {
    // No free area fails the creation here, with the form's error.
    if (auto* Owner = dynamic_cast<IQXWorkAreaOwner*>(Form); Owner && Parent) {
      Owner->GetFreeArea(false);
      gAreaRequest = true;
    }
    Answer = 2;
  } else if (SameText(ClassName, "TQXSQL")) {
    Answer = 2;
  }
}

void TQXDataset::BeforeDestruction() {
  FDestroying = true;
  auto& L = LiveDataSets();
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
  SetAutoActive(false);
  try {
    if (Active()) Close();
  } catch (...) {}
  TDataSet::BeforeDestruction();
}

TQXDataset::~TQXDataset() {
  FDestroying = true;
  auto& L = LiveDataSets();
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
  SetAutoActive(false);
  if (FDataSource) {
    FDataSource->SetDataSet(nullptr);
    delete FDataSource;
    FDataSource = nullptr;
  }
  RemoveAllDataLinks();
  delete FTotals;
  delete FFilterRecord;
  delete FSecond;
  delete FCalcDefs;
  delete FSDFields;
  delete FSDExps;
  delete FSDModes;
  delete FCopyFields;
  delete FSavedCopyFields;
  delete FAutoLocateFields;
  for (auto*& Obj : FEventObjs) {
    Obj->OnChange = nullptr;
    delete Obj;
    Obj = nullptr;
  }
  FDriver.reset();
  FSource = nullptr;
  FEventSink.reset();
}

int TQXDataset::GetDriverKind() const { AbstractError(); }
void TQXDataset::ApplyOpenMode() { AbstractError(); }

// ---- Binding ----------------------------------------------------------------------------

TQXDBDatabaseManager* TQXDataset::GetDatabaseManager() {
  if (!FManager) {
    FServer = nullptr;
    FDriver.reset();
    FSource = nullptr;
  }
  if (!FManager && !(FBindingFlags & 1)) {
    FBindingFlags |= 1;
    TQXDBDatabaseManager* M = ::GetDatabaseManager(FComputerName);
    if (!M) throw Exception(Format("No Any QX Database Server installed on Computer %s!", {FComputerName}));
    FManager = M;
    FBindingFlags &= ~1;
    TQXBool16 Registered = 0;
    M->IsServerClassRegistered(FDataSetType, Registered);
    if (!Registered) {
      TQXDBDatabaseServer* S = M->GetDefaultServer();
      std::string N;
      QXCheck(S->GetName(N));
      FDataSetType = N;
    }
  }
  return FManager;
}

TQXDBDatabaseServer* TQXDataset::GetDatabaseServer() {
  if (FServer) {
    std::string N;
    QXCheck(FServer->GetName(N));
    if (!SameText(N, FDataSetType)) {
      FServer = nullptr;
      FBindingFlags &= ~2;
    }
  }
  if (!FServer) {
    FDriver.reset();
    FSource = nullptr;
  }
  if (!FServer && !(FBindingFlags & 2)) {
    FBindingFlags |= 2;
    TQXDBDatabaseManager* M = GetDatabaseManager();
    TQXDBDatabaseServer* S = nullptr;
    if (M) {
      try {
        S = M->GetServer(FDataSetType);
      } catch (const Exception&) { S = nullptr; }
    }
    if (!S)
      throw Exception(
          Format("No Such a QX Database Driver installed on Computer %s: %s!", {FComputerName, FDataSetType}));
    FServer = S;
    QXCheck(S->GetName(FDataSetType));
    FBindingFlags &= ~2;
  }
  return FServer;
}

IQXDBDataSet* TQXDataset::GetDriver() {
  if (FDriver) return FDriver.get();
  if (FBindingFlags & 4) return nullptr;
  FBindingFlags |= 4;
  TQXDBDatabaseServer* S = GetDatabaseServer();
  if (S) {
    std::shared_ptr<IQXDBDataSet> D;
    QXCheck(S->CreateDataSet(static_cast<int16_t>(GetDriverKind()), D));
    if (!D) throw Exception("QX Dataset driver initialize error, maybe no Database Server install!");
    FDriver = D;
    FSource = dynamic_cast<IQXDBRecordSource*>(D.get());
    // A name set before the driver existed (a form image being read) reaches it now.
    if (!FDatabaseName.empty()) QXCheck(FDriver->SetDatabaseName(FDatabaseName));
    if (!FEventSink) FEventSink = CreateEventSink();
    QXCheck(FDriver->SetEventSink(FEventSink));
  }
  FBindingFlags &= ~4;
  return FDriver.get();
}

std::shared_ptr<IQXDBDataSetEvent> TQXDataset::CreateEventSink() { return std::make_shared<TQXDatasetEvent>(this); }

void TQXDataset::SetDataSetType(const std::string& AValue) {
  std::string Value = Trim(AValue);
  if (SameText(Value, FDataSetType)) return;
  if (Active()) throw Exception(DBMsg(0));
  FDataSetType = Value;
  FServer = nullptr;
  FDriver.reset();
  FSource = nullptr;
  FBindingFlags &= ~6;
  RebindDatabase();
}

void TQXDataset::RebindDatabase() {
  bool HasDriver = false;
  try {
    HasDriver = GetDriver() != nullptr;
  } catch (const Exception&) { HasDriver = false; }
  std::string Name = HasDriver ? FDatabaseName : std::string();
  FDatabaseName.clear(); // so the assignment below is not skipped
  SetDatabaseName(Name);
}

void TQXDataset::SetDatabaseName(const std::string& AValue) {
  std::string Value = Trim(AValue);
  if (SameText(Value, FDatabaseName)) return;
  Close();
  if (FDriver) QXCheck(FDriver->SetDatabaseName(Value));
  FDatabaseName = Value;
  DataEvent(dePropertyChange, 0);
  if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) {
    try {
      ApplyOpenMode();
    } catch (const EAbstractError&) {}
  }
}

void TQXDataset::SetOpenMode(TQXOpenMode Value) {
  FOpenMode = Value;
  ApplyOpenMode();
}

void TQXDataset::SetCacheMode(int Value) {
  CheckQXInactive();
  FCacheMode = Value < 0 ? CacheNone : Value > 2 ? CacheManual : static_cast<TQXCacheMode>(Value);
}

void TQXDataset::SetExtendedCacheManual(bool Value) {
  CheckQXInactive();
  FExtendedCacheManual = Value;
}

void TQXDataset::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  if (!ComponentState().Contains(csLoading)) DataEvent(deDataSetChange, 0);
}

// ---- Opening and closing ----------------------------------------------------------------

void TQXDataset::SetActive(bool Value) {
  if (ComponentState().Contains(csReading)) {
    if (Value) FPendingOpen = true;
    return;
  }
  if (!GetDriver()) return;
  if (Value != Active()) {
    TDataSet::SetActive(Value);
    if (!Value) FDateField = FOwnerField = nullptr;
  }
  ClearTotals();
  std::string F = FFilter;
  if (!F.empty()) {
    FFilter.clear();
    FFilterMacro.SetSource("");
    SetFilterText(F);
  }
}

void TQXDataset::Loaded() {
  FLoadingFlag = true;
  TDataSet::Loaded();
  FLoadingFlag = false;
  try {
    if (FOpenMode == omClose)
      Close();
    else if (FPendingOpen)
      Open();
    else
      ApplyOpenMode();
  } catch (const EAbstractError&) {
  } catch (const Exception&) { InternalHandleException(); }
  FPendingOpen = false;
}

void TQXDataset::InternalOpen() {
  WorkAreasChanged();
  IQXDBDataSet* D = GetDriver();
  QXCheck(D->SetCachedUpdateMode(static_cast<int32_t>(FCacheMode)));
  QXCheck(D->SetGenerateUpdateSQL(ToBool16(FExtendedCacheManual)));
  QXCheck(D->SetActive(QXTrue));
  QXCheck(D->First());
  InternalInitFieldDefs();
  if (DefaultFields()) CreateFields();
  BuildCalcFields();
  BindFields(true);
  FFilterRecord->Setup(&FDefs);
  FSecond->Setup(&FDefs);
  // Rights hold before the first record is read: a table without the right to
  // open never opens, and no record of another owner reaches an event.
  if (!ComputeAccessRights()) {
    InternalClose();
    throw Exception(DBMsg(19));
  }
}

void TQXDataset::InternalInitFieldDefs() {
  Variant V;
  QXCheck(GetDriver()->GetFieldDefs(V));
  int32_t Bookmark = FDefs.BookmarkSize;
  FDefs.LoadFromVariant(V);
  if (V.IsEmpty()) FDefs.BookmarkSize = Bookmark;
  FDefs.AssignTo(FieldDefs());
  FieldDefs()->Updated = true;
}

void TQXDataset::InternalClose() {
  WorkAreasChanged();
  BindFields(false);
  for (TQXCalcField* F : FCalcFields) F->Free();
  FCalcFields.clear();
  if (DefaultFields()) DestroyFields();
  FDefs.ClearCalcDefs();
  if (FDriver) QXCheck(FDriver->SetActive(QXFalse));
  FFilterRecord->Release();
  FSecondPending = false;
  FSecond->Release();
}

bool TQXDataset::IsCursorOpen() const {
  if (!FDriver) return false;
  TQXBool16 A = 0;
  QXCheck(FDriver->GetActive(A));
  return A != 0;
}

// ---- Checks ----------------------------------------------------------------------------

bool TQXDataset::CheckOpen() const {
  if (State() != dsInactive) return true;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return false;
  throw Exception(DBMsg(14));
}

bool TQXDataset::CheckNotEmpty() const {
  if (IsEmpty()) throw Exception(DBMsg(16));
  return true;
}

bool TQXDataset::CheckCanModify(bool Force) const {
  if (!CanModify(Force)) throw Exception(DBMsg(18));
  return true;
}

void TQXDataset::CheckEditState() const {
  if (State() != dsEdit && State() != dsInsert && State() != dsSetKey) throw Exception(DBMsg(17));
}

void TQXDataset::CheckQXInactive() {
  if (!Active()) return;
  if (ComponentState().Contains(csUpdating)) {
    Close();
    return;
  }
  throw Exception(DBMsg(15));
}

bool TQXDataset::CanModify(bool Force) const {
  if (!Active() || !FDriver) return false;
  if (!Force && IsAtEnd()) return false;
  if (FRightsReadOnly || FReadOnly) return false;
  TQXBool16 Can = 0;
  QXCheck(FDriver->GetCanModify(Can));
  return Can != 0;
}

// ---- Record buffers ----------------------------------------------------------------------

TRecordBuffer TQXDataset::AllocRecordBuffer() {
  auto* R = new TQXRecordData;
  R->Setup(&FDefs);
  return reinterpret_cast<TRecordBuffer>(R);
}

void TQXDataset::FreeRecordBuffer(TRecordBuffer& Buffer) {
  delete Rec(Buffer);
  Buffer = nullptr;
}

void TQXDataset::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const {
  TQXRecordData* R = Rec(Buffer);
  Data.assign(R->GetBookmark(), static_cast<size_t>(R->BookmarkSize()));
}

void TQXDataset::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) {
  TQXRecordData* R = Rec(Buffer);
  std::memset(R->GetBookmark(), 0, static_cast<size_t>(R->BookmarkSize()));
  std::memcpy(R->GetBookmark(), Data.data(), std::min(Data.size(), static_cast<size_t>(R->BookmarkSize())));
}

TBookmarkFlag TQXDataset::GetBookmarkFlag(TRecordBuffer Buffer) const {
  return static_cast<TBookmarkFlag>(Rec(Buffer)->BookmarkFlag);
}

void TQXDataset::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) {
  Rec(Buffer)->BookmarkFlag = static_cast<uint8_t>(Value);
}

void TQXDataset::InternalInitRecord(TRecordBuffer Buffer) { Rec(Buffer)->Clear(); }

void TQXDataset::InternalFirst() {
  if (IQXDBDataSet* D = GetDriver()) QXCheck(D->First());
}

void TQXDataset::InternalLast() {
  if (FPostingAppend) return;
  if (IQXDBDataSet* D = GetDriver()) QXCheck(D->Last());
}

void TQXDataset::InternalGotoBookmark(const TBookmark& Bookmark) {
  IQXDBDataSet* D = GetDriver();
  if (!D) return;
  if (FSource)
    QXCheck(FSource->GotoBookmarkBytes(Bookmark));
  else
    QXCheck(D->GotoBookmark(BookmarkVariant(Bookmark)));
}

void TQXDataset::InternalSetToRecord(TRecordBuffer Buffer) {
  TBookmark B;
  GetBookmarkData(Buffer, B);
  InternalGotoBookmark(B);
}

bool TQXDataset::BookmarkValid(const TBookmark& Bookmark) const {
  if (!FDriver) return false;
  TQXBool16 Valid = 0;
  QXCheck(FDriver->BookmarkValid(BookmarkVariant(Bookmark), Valid));
  return Valid != 0;
}

int TQXDataset::CompareBookmarks(const TBookmark& A, const TBookmark& B) const {
  if (!FDriver) return 0;
  int32_t Order = 0;
  QXCheck(FDriver->CompareBookmarks(BookmarkVariant(A), BookmarkVariant(B), Order));
  return Order < 0 ? -1 : Order > 0 ? 1 : 0;
}

bool TQXDataset::IsSequenced() const {
  if (!FDriver) return false;
  TQXBool16 S = 0;
  QXCheck(FDriver->IsSequenced(S));
  return S != 0;
}

void TQXDataset::LoadRecord(TQXRecordData* R, const Variant& V) {
  R->FreeBlobStreams();
  R->LoadFromVariant(V);
}

void TQXDataset::FetchInto(TQXRecordData* R, int16_t Direction, int16_t Mode) {
  Variant V;
  TQXStatus Status = 0;
  QXCheck(GetDriver()->GetRecord(Direction, V, Mode, QXFalse, Status));
  if (Status == 0) LoadRecord(R, V);
}

TGetResult TQXDataset::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
  FPostedAsWritten = FPostKept = false;
  TQXRecordData* R = Rec(Buffer);
  IQXDBDataSet* D = GetDriver();
  TQXBool16 Empty = QXTrue;
  if (D) QXCheck(D->IsEmpty(Empty));
  if (!D || Empty) {
    R->FreeBlobStreams();
    FLastFetchStatus = QXStatusEOF;
    if (FGoingToEnd) {
      R->Clear();
      R->BookmarkFlag = bfEOF;
      return grOK;
    }
    return grError;
  }
  const int16_t Direction = GetMode == gmCurrent ? 1 : GetMode == gmNext ? 2 : 0;
  TQXStatus Status = 0;
  // Without a filter (no text runs before the record is taken) the fetch reuses
  // the byte array of the previous one.
  const bool Plain = FFilter.empty() && !RightsFilterActive();
  Variant Local;
  Variant& V = Plain ? FFetched : Local;
  // A driver of this process writes the record straight into the buffer (V
  // then stays empty unless the layouts differ).
  bool Taken = false;
  if (Plain && FSource && R->IsSetUp()) {
    QXCheck(FSource->GetRecordInto(Direction, *R, V, Status));
    Taken = Status == 0 && V.IsEmpty();
  } else if (Plain) {
    QXCheck(D->GetRecord(Direction, V, 0, QXFalse, Status));
  } else {
    for (;;) {
      QXCheck(D->GetRecord(Direction, V, 0, QXFalse, Status));
      if (Status != 0 || FDestroying) break;
      LoadRecord(FFilterRecord, V);
      FFilterRecord->BookmarkFlag = bfCurrent;
      FFilterInUse = true;
      bool Pass;
      try {
        Pass = EvaluateCondition(nullptr) && RecordVisible();
      } catch (...) {
        FFilterInUse = false;
        throw;
      }
      FFilterInUse = false;
      if (Pass) break;
      if (GetMode == gmCurrent) {
        Status = QXStatusRefused;
        break;
      }
    }
  }
  FLastFetchStatus = Status;
  TGetResult Result = Status == 0 ? grOK : Status == QXStatusBOF ? grBOF : Status == QXStatusEOF ? grEOF : grError;
  if (FGoingToEnd && Result == grEOF) {
    R->Clear();
    R->BookmarkFlag = bfEOF;
    return grOK;
  }
  if (Result == grOK) {
    if (!Taken) LoadRecord(R, V);
    R->BookmarkFlag = bfCurrent;
  } else if (Result == grError && DoCheck && Status != QXStatusRefused) {
    throw EDatabaseError(DBMsg(3));
  }
  return Result;
}

int TQXDataset::GetRecordCount() const {
  if (!FDriver) return 0;
  if (!CheckOpen()) return 0;
  int32_t Count = 0;
  QXCheck(FDriver->GetRecordCount(QXFalse, Count));
  return Count;
}

int TQXDataset::GetPhysicalRecordCount() {
  if (!GetDriver()) return 0;
  CheckOpen();
  int32_t Count = 0;
  QXCheck(FDriver->GetRecordCount(QXTrue, Count));
  return Count;
}

int TQXDataset::GetRecNo() const {
  if (!FDriver) return 0;
  if (!FCalcActive) CheckOpen();
  TQXRecordData* R =
      FCalcActive && FCalcRecord ? FCalcRecord : (ActiveBuffer() && Active() ? Rec(ActiveBuffer()) : nullptr);
  return R ? R->GetRecordNumber() : 0;
}

void TQXDataset::SetRecNo(int Value) {
  CheckBrowseMode();
  if (Value == RecNo()) return;
  DoBeforeScroll();
  TQXBool16 Moved = 0;
  QXCheck(GetDriver()->SetRecNo(Value, Moved));
  if (Moved) {
    Resync(TResyncMode{rmCenter});
    DoAfterScroll();
  }
}

void TQXDataset::InternalRefresh() {
  QXCheck(GetDriver()->Refresh());
  ClearTotals();
}

void TQXDataset::InternalCancel() {
  FSecondPending = false;
  QXCheck(GetDriver()->UnlockRecord(QXFalse));
  if (FTotals->IsSetUp()) FTotals->Restore();
}

// Edit locks the record; its values before the change (old values, totals,
// update texts) are read from the driver only when something asks for them
// (SecondRecord), while the lock still holds them as they were.
void TQXDataset::InternalEdit() {
  Variant V;
  TQXStatus Status = 0;
  // Another program may have changed the record since it was read: the edit
  // starts from the record as the lock finds it, so that a post writes back
  // no value the other program replaced. Nobody else writing, the buffer holds it.
  const bool Fresh = !(FSource && FSource->SoleWriter());
  TQXRecordData* R = ActiveBuffer() ? Rec(ActiveBuffer()) : nullptr;
  // A driver of this process locks the record and then writes it straight
  // into the buffer (V stays empty unless the layouts differ).
  const bool Into = Fresh && FSource && R && R->IsSetUp();
  QXCheck(GetDriver()->GetRecord(1, V, 3, Fresh && !Into ? QXFalse : QXTrue, Status));
  if (Fresh && Status == 0 && R) {
    const auto Flag = R->BookmarkFlag;
    if (Into) QXCheck(FSource->GetRecordInto(1, *R, V, Status));
    if (Status == 0 && !V.IsEmpty()) LoadRecord(R, V);
    R->BookmarkFlag = Flag;
  }
  FSecondPending = Status == 0;
}

TQXRecordData* TQXDataset::SecondRecord() const {
  if (FSecondPending) {
    FSecondPending = false;
    auto* Self = const_cast<TQXDataset*>(this);
    if (State() == dsEdit) Self->UpdateCursorPos();
    Self->FetchInto(FSecond, 1, 0);
  }
  return FSecond;
}

void TQXDataset::InternalDelete() {
  FSecondPending = false;
  FetchInto(FSecond, 1, 0);
  QXCheck(GetDriver()->DeleteRecord());
  if (FTotals->IsSetUp()) {
    ComputeCalcFieldsOf(FSecond);
    FTotals->Subtract(FSecond);
  }
}

Variant TQXDataset::GetStateFieldValue(TDataSetState State, TField* Field) {
  if (Field->FieldKind() != fkData && Field->FieldKind() != fkInternalCalc) return Field->AsVariant();
  if (State == dsOldValue) return TDataSet::GetStateFieldValue(State, Field);
  UpdateCursorPos();
  Variant V;
  QXCheck(GetDriver()->GetFieldValue(Field->FieldName(), static_cast<uint8_t>(State == dsNewValue ? 7 : 9), V));
  return V;
}

TRecordBuffer TQXDataset::GetOldValueBuffer() const {
  return FSecond->IsSetUp() && (State() == dsEdit || State() == dsOldValue)
             ? reinterpret_cast<TRecordBuffer>(SecondRecord())
             : nullptr;
}

// ---- Field data ----------------------------------------------------------------------------

TQXRecordData* TQXDataset::CurrentRecordData() const {
  if (FCalcActive && FCalcRecord) return FCalcRecord;
  if (FFilterInUse) return FFilterRecord;
  if (State() == dsOldValue) return FSecond->IsSetUp() ? SecondRecord() : nullptr;
  if (FOldForDates && (State() == dsEdit || State() == dsInsert)) return SecondRecord();
  if (FOldValues && FOldAvailable) return SecondRecord();
  if (State() == dsInactive || !ActiveBuffer()) return nullptr;
  if (State() == dsBrowse && IsEmpty()) return nullptr;
  return Rec(ActiveBuffer());
}

bool TQXDataset::GetFieldData(TField* Field, void* Buffer) const {
  TQXRecordData* R = CurrentRecordData();
  if (!R || !R->IsSetUp()) return false;
  if (Field->FieldKind() == fkCalculated) {
    int I = FDefs.IndexOfCalc(Field->FieldName());
    if (I < 0 || I >= R->CalcCount()) return false;
    const char* Slot = R->GetCalcSlot(I);
    if (Buffer) std::memcpy(Buffer, Slot, static_cast<size_t>(std::min(Field->GetDataSize(), QXCalcSlotSize)));
    return Slot[0] != 0;
  }
  int I = FDefs.IndexOfField(Field->FieldName(), Field->FieldNo());
  if (I < 0 || I >= R->FieldCount()) return false;
  if (!R->IsNotNull(I)) return false;
  if (Buffer && !R->IsBlobField(I))
    std::memcpy(Buffer, R->GetFieldSlot(I),
                static_cast<size_t>(QXFieldDataSize(FDefs.GetItem(I)->DataType(), FDefs.GetItem(I)->Size)));
  return true;
}

void TQXDataset::SetFieldData(TField* Field, const void* Buffer) {
  if (IsAtEnd()) return;
  TDataSetState S = State();
  if (S != dsEdit && S != dsInsert && S != dsSetKey && S != dsCalcFields && S != dsFilter && S != dsNewValue) {
    if (!FAutoEdit) throw Exception(DBMsg(4));
    EditOrAppend();
    S = State();
    if (S != dsEdit && S != dsInsert) return;
  }
  CheckFieldWrite(Field, Buffer);
  TQXRecordData* R = CurrentRecordData();
  int I = FDefs.IndexOfField(Field->FieldName(), Field->FieldNo());
  if (FWalker && S == dsNewValue) FWalkAssignedField = FWalkAssigned++ == 0 ? I : -1;
  if (R && I >= 0 && (!IsEmpty() || S == dsInsert)) {
    int Size = QXFieldDataSize(FDefs.GetItem(I)->DataType(), FDefs.GetItem(I)->Size);
    if (Buffer) {
      std::memcpy(R->GetFieldSlot(I), Buffer, static_cast<size_t>(Size));
      R->SetNullFlag(I, true);
    } else {
      if (!R->IsBlobField(I)) std::memset(R->GetFieldSlot(I), 0, static_cast<size_t>(Size));
      R->SetNullFlag(I, false);
    }
  }
  if (S != dsCalcFields && S != dsFilter && S != dsNewValue) {
    FieldWritten(Field);
    if (!FCalcFields.empty() && ActiveBuffer()) {
      CalculateFields(ActiveBuffer());
      for (TQXCalcField* F : FCalcFields) DataEvent(deFieldChange, reinterpret_cast<intptr_t>(F));
    }
  }
}

TField* TQXDataset::FieldByNameChecked(const std::string& Name) const {
  TField* F = FindField(Trim(Name));
  if (!F) throw Exception(DBMsg(8) + Name);
  return F;
}

void TQXDataset::GetDataFieldNames(TStrings* List) const {
  List->Clear();
  for (TField* F : *Fields())
    if (F->FieldKind() != fkCalculated) List->Add(F->FieldName());
}

int TQXDataset::IndexOfField(TField* Field) const { return Field ? FieldDefs()->IndexOf(Field->FieldName()) : -1; }

// ---- Navigation ----------------------------------------------------------------------------

void TQXDataset::Resync(TResyncMode Mode) {
  FAtEnd = false;
  if (std::exchange(FPostedAsWritten, false) && Mode.Empty() && State() == dsBrowse && BufferCount() == 1 &&
      ActiveBuffer() && Rec(ActiveBuffer())->BookmarkFlag == bfCurrent) {
    FLastFetchStatus = 0;
    KeepActiveRecord();
    FPostKept = true;
    return;
  }
  TDataSet::Resync(Mode);
}

void TQXDataset::ClearBuffers() {
  FAtEnd = false;
  TDataSet::ClearBuffers();
}

bool TQXDataset::FindRecord(bool Restart, bool GoForward) {
  CheckBrowseMode();
  DoBeforeScroll();
  UpdateCursorPos();
  CursorPosChanged();
  IQXDBDataSet* D = GetDriver();
  Variant V;
  TQXStatus Status = 0;
  if (GoForward) {
    if (Restart) QXCheck(D->First());
    QXCheck(D->GetRecord(2, V, 0, QXTrue, Status));
  } else {
    if (Restart) QXCheck(D->Last());
    QXCheck(D->GetRecord(0, V, 0, QXTrue, Status));
  }
  bool Found = Status == 0;
  if (Found) {
    Resync(TResyncMode{rmExact, rmCenter});
    DoAfterScroll();
  }
  return Found;
}

void TQXDataset::DoAfterScroll() {
  TDataSet::DoAfterScroll();
  SyncDetails();
  if (!FCalcFields.empty() && ActiveBuffer() && !IsEmpty()) {
    CalculateFields(ActiveBuffer());
    for (TQXCalcField* F : FCalcFields) DataEvent(deFieldChange, reinterpret_cast<intptr_t>(F));
  }
  if (FAtEnd) Resync(TResyncMode{});
}

void TQXDataset::GoToEnd() {
  if (FAtEnd || IsEmpty()) return;
  FGoingToEnd = true;
  try {
    Last();
    ClearEofFlag();
    Next();
  } catch (...) {
    FGoingToEnd = false;
    throw;
  }
  FGoingToEnd = false;
  FAtEnd = true;
}

bool TQXDataset::IsAtEnd() const { return ActiveBuffer() && State() == dsBrowse && FAtEnd; }

bool TQXDataset::Locate(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  return LocateBy(KeyFields, KeyValues, Options, true);
}

bool TQXDataset::LocateNoEnd(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  return LocateBy(KeyFields, KeyValues, Options, false);
}

// A failed locate stands on the end-of-file position (or, for LocateNoEnd, the
// last record); Locate without key values goes to the first record.
bool TQXDataset::LocateBy(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options, bool ToEnd) {
  if (!FDriver || !Active()) return false;
  CheckBrowseMode();
  DoBeforeScroll();
  DisableControls();
  bool Found = false;
  try {
    if (ToEnd && (KeyValues.IsEmpty() || KeyValues.IsNull())) {
      First();
      Found = true;
    } else {
      TQXBool16 F = 0;
      QXCheck(FDriver->Locate(KeyFields, KeyValues,
                              LocateOptionsToInt(Options.Contains(loCaseInsensitive), Options.Contains(loPartialKey)),
                              F));
      Found = F != 0;
      if (Found) {
        Resync(TResyncMode{rmCenter});
        DoAfterScroll();
      } else {
        CursorPosChanged();
        if (ToEnd)
          GoToEnd();
        else
          Last();
      }
    }
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
  return Found;
}

bool TQXDataset::LocatePairs(bool CaseSensitive, const Variant& Pairs, bool Soft) {
  CheckOpen();
  if (!Pairs.IsArray() || VarArrayDimCount(Pairs) != 1 || Pairs.ArrayLowBound() != 0 || Pairs.ArrayHighBound() % 2 == 0)
    throw Exception("Parameter Format Error");
  std::string Names;
  std::vector<Variant> Values;
  for (int I = 0; I <= Pairs.ArrayHighBound(); I += 2) {
    const Variant& N = Pairs.GetElement(I);
    uint16_t T = N.VarType();
    if (T != varString && T != varOleStr) throw Exception("Parameter Format Error");
    TField* F = FieldByNameChecked(N.AsString());
    Variant V = Pairs.GetElement(I + 1);
    if (F->DataType() == ftString && !V.IsNull() && !V.IsEmpty()) {
      std::string S = V.AsString();
      if (static_cast<int>(S.size()) > F->Size()) S.resize(static_cast<size_t>(F->Size()));
      V = Variant(S);
    }
    if (!Names.empty()) Names += ";";
    Names += Trim(N.AsString());
    Values.push_back(V);
  }
  Variant KeyValues;
  if (Values.size() == 1) {
    KeyValues = Values[0];
  } else {
    KeyValues = VarArrayCreate(0, static_cast<int>(Values.size()) - 1, varVariant);
    for (size_t I = 0; I < Values.size(); ++I) KeyValues.PutElement(static_cast<int>(I), Values[I]);
  }
  TLocateOptions Options;
  if (!CaseSensitive) Options.Include(loCaseInsensitive);
  if (Soft) Options.Include(loPartialKey);
  return Locate(Names, KeyValues, Options);
}

void TQXDataset::SafeRefresh() {
  CheckBrowseMode();
  try {
    UpdateCursorPos();
  } catch (const Exception&) { CursorPosChanged(); }
  InternalRefresh();
  Resync(TResyncMode{});
}

// ---- Filter -----------------------------------------------------------------------------------

void TQXDataset::SetFilterText(const std::string& AValue) {
  if (FLoadingFlag || ComponentState().Contains(csReading)) return;
  std::string Value = Trim(AValue);
  if (!Value.empty() && Value[0] == '@') {
    FCopyCondition = Trim(Value.substr(1));
    return;
  }
  FCopyCondition.clear();
  if (Value == FFilter) return;
  FFilter = Value;
  FFilterMacro.SetSource(Value);
  if (Active()) {
    First();
    DataEvent(deDataSetChange, 0);
    ClearTotals();
  }
}

bool TQXDataset::EvaluateCondition(TQXDataMacro* Macro) {
  if (!Active() || FDestroying) return true;
  TQXDataMacro* M = Macro ? Macro : &FFilterMacro;
  if (M->IsEmpty()) return true;
  M->ExecuteWith(this);
  char L = M->ResultLetter();
  return L == 'U' || L == 'E' || M->ResultText() != "F";
}

void TQXDataset::SaveFilterState() {
  FSavedFilter = FFilter;
  FSavedCopyFields->Assign(FCopyFields);
}

void TQXDataset::RestoreFilterState() {
  FCopyCondition.clear();
  FCopyFields->Assign(FSavedCopyFields);
  if (FSavedFilter != FFilter) SetFilterText(FSavedFilter);
}

void TQXDataset::BeginFilterState() {
  SaveFilterState();
  FFilterStateSaved = true;
  FSavedAtBof = Active() && Bof();
  FSavedAtEof = Active() && (Eof() || FAtEnd);
  FSavedMark.clear();
  if (Active() && !FSavedAtBof && !FSavedAtEof && !IsEmpty()) FSavedMark = GetBookmark();
}

void TQXDataset::EndFilterState() {
  if (!FFilterStateSaved) return;
  FFilterStateSaved = false;
  TBookmark B = std::move(FSavedMark);
  FSavedMark.clear();
  // Back to where the state began: the saved record, else the first or the
  // last one; a record that left the view leaves the data set where it is.
  auto Return = [&] {
    if (!Active()) return;
    try {
      if (!B.empty()) {
        if (BookmarkValid(B)) GotoBookmark(B);
      } else if (FSavedAtBof) {
        First();
      } else if (FSavedAtEof) {
        Last();
      }
    } catch (const Exception&) {}
  };
  try {
    RestoreFilterState();
  } catch (...) {
    Return();
    throw;
  }
  Return();
}

// ---- Work areas --------------------------------------------------------------------------------

namespace {
uint32_t gWorkAreaVersion = 0;
} // namespace

const uint32_t* WorkAreaVersion() { return &gWorkAreaVersion; }
void WorkAreasChanged() { ++gWorkAreaVersion; }

void TQXDataset::SetArea(int Value) {
  WorkAreasChanged();
  IQXWorkAreaOwner* Form = AreaOwnerOf(this);
  if (!Form) return;
  if (Value > QXMaxArea || Value < 0) RaiseKernelError(123);
  if (Value == 0) {
    FArea = Form->GetFreeArea(false);
    return;
  }
  TQXDataset* Holder = Form->DataSetOfArea(Value);
  if (Holder && Holder != this) throw Exception(DBMsgFmt(12, {int64_t(Value)}));
  FArea = Value;
}

void TQXDataset::SetAreaMode(bool Private) {
  WorkAreasChanged();
  FPrivateArea = Private;
  if (IQXWorkAreaOwner* Form = AreaOwnerOf(this)) FArea = Form->GetFreeArea(Private);
}

TQXDataset* TQXDataset::MakeCurrent() {
  IQXWorkAreaOwner* Form = AreaOwnerOf(this);
  return Form ? Form->SwapCurrentDataSet(this) : nullptr;
}

int TQXDataset::GetActiveOrder() const {
  IQXWorkAreaOwner* Form = AreaOwnerOf(this);
  return Form ? Form->DataSetOrderIndex(const_cast<TQXDataset*>(this)) : -1;
}

void TQXDataset::SetActiveOrder(int Value) {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
    FPendingActiveOrder = Value;
    return;
  }
  IQXWorkAreaOwner* Form = AreaOwnerOf(this);
  if (!Form) return;
  int Count = Form->DataSetOrderCount();
  Form->MoveDataSetOrder(this, std::clamp(Value, 0, std::max(0, Count - 1)));
}

// ---- Transactions and cached updates -------------------------------------------------------------

void TQXDataset::StartTransaction() {
  CheckOpen();
  QXCheck(GetDriver()->StartTransaction());
}
void TQXDataset::Commit() {
  CheckOpen();
  QXCheck(GetDriver()->Commit());
}
void TQXDataset::Rollback() {
  CheckOpen();
  QXCheck(GetDriver()->Rollback());
}
bool TQXDataset::InTransaction() {
  CheckOpen();
  TQXBool16 A = 0;
  QXCheck(GetDriver()->InTransaction(A));
  return A != 0;
}
void TQXDataset::ApplyUpdates() {
  CheckOpen();
  if (State() != dsBrowse) PostForced();
  UpdateCursorPos();
  QXCheck(GetDriver()->ApplyUpdates());
}
void TQXDataset::CommitUpdates() {
  CheckOpen();
  UpdateCursorPos();
  QXCheck(GetDriver()->CommitUpdates());
  Resync(TResyncMode{});
}
void TQXDataset::CancelUpdates() {
  CheckOpen();
  Cancel();
  UpdateCursorPos();
  QXCheck(GetDriver()->CancelUpdates());
  Resync(TResyncMode{});
}
bool TQXDataset::IsCached() {
  if (!Active()) return false;
  TQXBool16 P = 0;
  QXCheck(GetDriver()->UpdatesPending(P));
  return P != 0;
}

// ---- Streaming --------------------------------------------------------------------------------------

void TQXDataset::DefineProperties(TFiler* Filer) {
  TDataSet::DefineProperties(Filer);
  auto Strings = [&](const char* Name, TStringList* L) {
    Filer->DefineBinaryProperty(
        Name, [L](TStream* S) { qxfw::StreamReadStrings(S, L); }, [L](TStream* S) { qxfw::StreamWriteStrings(S, L); },
        true);
  };
  Strings("SDFields", FSDFields);
  Strings("SDExps", FSDExps);
  Strings("SDModes", FSDModes);
  const char* Names[4] = {"ListLeft", "ListTop", "ListWidth", "ListHeight"};
  for (int I = 0; I < 4; ++I) {
    int32_t* P = &ListRect[I];
    Filer->DefineBinaryProperty(
        Names[I], [P](TStream* S) { S->ReadBuffer(P, 4); }, [P](TStream* S) { S->WriteBuffer(P, 4); }, true);
  }
}

std::vector<TQXDataset*> TQXDataset::AllDataSets() { return LiveDataSets(); }

// ---- Access to every data set --------------------------------------------------------------------------

void TQXDataset::ApplyRightsToAll(bool Clear) {
  for (TQXDataset* D : std::vector<TQXDataset*>(LiveDataSets())) {
    if (!AreaOwnerOf(D)) continue;
    try {
      if (Clear)
        D->ClearAccessRights();
      else
        D->ApplyAccessRights();
    } catch (const Exception&) { D->InternalHandleException(); }
  }
}
