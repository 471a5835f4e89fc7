#include "grids/qxbatchmove.h"

#include <algorithm>
#include <memory>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "host/qxkernel.h"
#include "host/qxmethods.h"
#include "qxfw/qxdatestamp.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"

namespace qxgrids {

namespace {

void Rows(const qxfw::TAddMessageRow& add) {
  add(kCapRec, "capREC", "Record:");
  add(kErrSrcTblNotAss, "errSRCTBLNOTASS", "Source Table not Assigned!");
  add(kErrDstTblNotAss, "errDSTTBLNOTASS", "Desitination Table not Assigned!");
  add(kErrKeyError, "errKeyError", "Key Error");
  add(kErrDstNotIndex, "errDstNotIndex", "Destination Table does't exist Index");
  add(kErrWrgWithFld, "errWrgWithFld", "something wrong with the fields");
  add(6, "capSourceTable", "Source Table");
  add(7, "capDestTable", "Destination Table");
  add(8, "capStruTable", "Structure Table");
  add(9, "capNewTableMode", "New");
  add(10, "capName", "Name");
  add(11, "capIndexName", "IndexName");
  add(12, "capRange", "Range");
  add(13, "capDatabase", "Database");
  add(14, "capNewTableName", "NewTableName");
  add(15, "capNewIndexName", "NewIndexName");
  add(16, "capMacro", "Macro");
  add(17, "capRangeFrom", "RangeFrom");
  add(18, "capRangeTo", "RangeTo");
  add(19, "capWhenMacro", "WhenMacro");
  add(20, "capKeyMacro", "KeyMacro");
  add(21, "capAfterPost", "AfterPost");
  add(22, "capBeforepost", "BeforePost");
  add(23, "capAppend", "Append");
  add(24, "capSetDefault", "Set Default");
  add(25, "capClear", "Clear");
  add(26, "capOK", "OK");
  add(27, "capCancel", "Cancel");
  add(28, "capFieldName", "Field Name");
  add(29, "capFieldType", "Field Type");
  add(30, "capReplaceWith", "Replace With");
  add(31, "capMode", "Mode");
  add(32, "capCondition", "Condition");
  add(kCapReplNormal, "capReplNormal", "Replace");
  add(kCapReplInc, "capReplInc", "Inc");
  add(kCapReplAppend, "capReplAppend", "Append");
}
const qxfw::TMessageSectionRegistrar regBatchMove("QXBatchMove", kBatchMoveSection, Rows);

std::string Msg(int Id) { return qxfw::MsgText(kBatchMoveSection, Id); }

// The station code of the language's system variable (at most five characters).
std::string StationCode() {
  TEngineContext* ctx = qxhost::EngineContext();
  if (!ctx || !ctx->Station[0]) return TQXDataset::StationText();
  return std::string(ctx->Station, strnlen(ctx->Station, sizeof ctx->Station)).substr(0, 5);
}

int ModeOf(const std::string& Line) {
  int Mode = 0;
  return TryStrToInt(Trim(Line), Mode) ? Mode : kModeReplace;
}

// A result of type 'L' whose text is "T".
bool IsTrue(const qxhost::TQXMacroObject* M) { return M->ResultType == 'L' && M->ResultText == "T"; }

} // namespace

void AssignFieldText(TField* Field, const std::string& Text, char Letter) {
  if (!Field) return;
  switch (Letter) {
    case 'L': Field->SetAsBoolean(Text == "T"); break;
    case 'N': Field->SetAsFloat(StrToFloat(Trim(Text))); break;
    case 'C': Field->SetAsString(Text); break;
    case 'D':
      switch (Field->DataType()) {
        case ftDate: Field->SetAsDateTime(qxfw::StampToDate(Text)); break;
        case ftTime: Field->SetAsDateTime(qxfw::StampToTime(Text)); break;
        case ftDateTime: Field->SetAsDateTime(qxfw::StampToDateTime(Text)); break;
        default: Field->SetAsFloat(double(qxfw::StampToDateTime(Text))); break;
      }
      break;
    default: break;
  }
}

TQXBatchMove::TQXBatchMove(TComponent* AOwner) : TWinControl(AOwner) {
  FFrame = new TNewBevel(this);
  FFrame->SetShape(bsFrame);
  FFrame->SetStyle(bsRaised);
  FFrame->SetParent(this);
  ForwardMouse(FFrame);
  FGauge = new TNewGauge(this);
  FGauge->SetGaugeColor(clLime);
  FGauge->SetParent(this);
  ForwardMouse(FGauge);
  FLabel = new TLabel(this);
  FLabel->SetParent(this);
  FLabel->SetCaption(Msg(kCapRec) + "0");
  ForwardMouse(FLabel);
  FWhen = new qxhost::TQXMacroObject(this);
  FKeyMacro = new qxhost::TQXMacroObject(this);
  FBeforeMacro = new qxhost::TQXMacroObject(this);
  FAfterMacro = new qxhost::TQXMacroObject(this);
  FAppendMacro = new qxhost::TQXMacroObject(this);
  FRangeFrom = new qxhost::TQXMacroObject(this);
  FRangeTo = new qxhost::TQXMacroObject(this);
  FModeMacros = new TStringList();
  FWhenMacros = new TStringList();
  FReplaceMacros = new TStringList();
  SetBounds(Left(), Top(), 150, 50);
  SetParentColor(false);
  SetColor(clBtnFace);
  LayoutChildren();
}

TQXBatchMove::~TQXBatchMove() {
  delete FWhen;
  delete FKeyMacro;
  delete FBeforeMacro;
  delete FAfterMacro;
  delete FAppendMacro;
  delete FRangeFrom;
  delete FRangeTo;
  delete FModeMacros;
  delete FWhenMacros;
  delete FReplaceMacros;
}

void TQXBatchMove::ForwardMouse(TControl* Child) {
  Child->OnClick = TNotifyEvent::Bind<&TQXBatchMove::ChildClick>(this);
  Child->OnDblClick = TNotifyEvent::Bind<&TQXBatchMove::ChildDblClick>(this);
  Child->OnMouseDown = TMouseEvent::Bind<&TQXBatchMove::ChildMouseDown>(this);
  Child->OnMouseMove = TMouseMoveEvent::Bind<&TQXBatchMove::ChildMouseMove>(this);
  Child->OnMouseUp = TMouseEvent::Bind<&TQXBatchMove::ChildMouseUp>(this);
}

void TQXBatchMove::ChildClick(TObject*) {
  if (OnClick) OnClick(this);
}
void TQXBatchMove::ChildDblClick(TObject*) {
  if (OnDblClick) OnDblClick(this);
}
void TQXBatchMove::ChildMouseDown(TObject*, TMouseButton B, TShiftState S, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, B, S, X, Y);
}
void TQXBatchMove::ChildMouseMove(TObject*, TShiftState S, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, S, X, Y);
}
void TQXBatchMove::ChildMouseUp(TObject*, TMouseButton B, TShiftState S, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, B, S, X, Y);
}

TQXTable* TQXBatchMove::GetTable(int Index) const { return Index >= 0 && Index < 3 ? FTables[Index] : nullptr; }

void TQXBatchMove::SetTable(int Index, TQXTable* Table) {
  if (Index < 0 || Index >= 3) return;
  FTables[Index] = Table;
  if (Table) Table->FreeNotification(this);
}

TQXTable* TQXBatchMove::GetStructureSource() const {
  if (!CreateNewTable) return DestinationTable();
  return StructureTable() ? StructureTable() : SourceTable();
}

void TQXBatchMove::SetDestIndexName(const std::string& V) {
  FDestIndexName = V;
  if (DestinationTable()) DestinationTable()->SetIndexName(V);
}

void TQXBatchMove::SetSrcIndexName(const std::string& V) {
  FSrcIndexName = V;
  if (SourceTable()) SourceTable()->SetIndexName(V);
}

void TQXBatchMove::SetStrIndexName(const std::string& V) {
  FStrIndexName = V;
  if (StructureTable()) StructureTable()->SetIndexName(V);
}

void TQXBatchMove::SetDstTableName(const std::string& V) {
  FDstTableName = V;
  FRunTableName = V;
}

void TQXBatchMove::CopyMacro(qxhost::TQXMacroObject* Mine, qxhost::TQXMacroObject* Value) {
  if (Value && Value != Mine) Mine->SetSource(Value->GetSource());
}

void TQXBatchMove::SetMacroList(int Index, TStrings* Value) {
  TStringList* L = Index == 1 ? FModeMacros : Index == 2 ? FWhenMacros : Index == 3 ? FReplaceMacros : nullptr;
  if (L && Value && Value != L) L->Assign(Value);
}

void TQXBatchMove::AssignSettings(TQXBatchMove* Other) {
  if (!Other || Other == this) return;
  for (int I = 0; I < 3; ++I) SetTable(I, Other->GetTable(I));
  DstDatasetType = Other->DstDatasetType;
  DstDataBaseName = Other->DstDataBaseName;
  SetDstTableName(Other->DstTableName());
  SetDestIndexName(Other->DestIndexName());
  SetSrcIndexName(Other->SrcIndexName());
  SetStrIndexName(Other->StrIndexName());
  DstIndexName = Other->DstIndexName;
  CreateNewTable = Other->CreateNewTable;
  FRangeFrom->SetSource(Other->FRangeFrom->GetSource());
  FRangeTo->SetSource(Other->FRangeTo->GetSource());
  FKeyMacro->SetSource(Other->FKeyMacro->GetSource());
  FWhen->SetSource(Other->FWhen->GetSource());
  FBeforeMacro->SetSource(Other->FBeforeMacro->GetSource());
  FAfterMacro->SetSource(Other->FAfterMacro->GetSource());
  FAppendMacro->SetSource(Other->FAppendMacro->GetSource());
  FModeMacros->Clear();
  FModeMacros->AddStrings(Other->FModeMacros);
  FWhenMacros->Clear();
  FWhenMacros->AddStrings(Other->FWhenMacros);
  FReplaceMacros->Clear();
  FReplaceMacros->AddStrings(Other->FReplaceMacros);
}

void TQXBatchMove::Loaded() {
  TWinControl::Loaded();
  if (StructureTable()) StructureTable()->SetIndexName(FStrIndexName);
  if (SourceTable()) SourceTable()->SetIndexName(FSrcIndexName);
  if (DestinationTable()) DestinationTable()->SetIndexName(FDestIndexName);
}

void TQXBatchMove::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  for (TQXTable*& T : FTables)
    if (T == AComponent) T = nullptr;
}

TRect TQXBatchMove::GaugeRect() const {
  const int W = std::max(0, ClientWidth() - 10), H = std::max(0, (ClientHeight() - 10) / 2);
  return TRect(5, 5, 5 + W, 5 + H);
}

void TQXBatchMove::LayoutChildren() {
  FFrame->SetBounds(0, 0, ClientWidth(), ClientHeight());
  const TRect G = GaugeRect();
  FGauge->SetBounds(G.Left, G.Top, G.Width(), G.Height());
  const int LabelTop = (ClientHeight() - G.Height() - FLabel->Height() - 10) / 2 + G.Top + G.Height();
  FLabel->SetBounds((ClientWidth() - FLabel->Width()) / 2, LabelTop, FLabel->Width(), FLabel->Height());
}

void TQXBatchMove::Resize() {
  TWinControl::Resize();
  LayoutChildren();
}

void TQXBatchMove::ShowProgress(const std::string& Prefix) {
  FLabel->SetCaption(Prefix + IntToStr(FGauge->Progress()));
  LayoutChildren();
}

// Every destination field needs its line in the three lists: a list found short raises the
// list's own index error here, before any record is posted.
void TQXBatchMove::CheckFieldLines(TQXTable* Destination) const {
  const int N = Destination->FieldCount();
  if (N == 0) return;
  for (TStringList* L : {FWhenMacros, FReplaceMacros, FModeMacros}) (void)L->Strings(N - 1);
}

void TQXBatchMove::MergeRecord(TQXTable* Source, TQXTable* Dest, qxhost::TQXMacroObject* Cond,
                               qxhost::TQXMacroObject* Repl) {
  const bool HasKey = !FKeyMacro->GetSource().empty();
  if (HasKey) {
    FKeyMacro->ExecuteWith(Source);
    if (FKeyMacro->ResultType == 'U' || FKeyMacro->ResultType == 'E') throw Exception(Msg(kErrKeyError));
    if (Dest->IndexName().empty()) throw Exception(Msg(kErrDstNotIndex));
  }
  bool Appended = false;
  if (HasKey && Dest->SeekKey(FKeyMacro->ResultText)) {
    Dest->Edit();
  } else {
    Dest->AppendForced();
    FAppendMacro->Execute();
    Appended = true;
  }
  for (int I = 0; I < Dest->FieldCount(); ++I) {
    Cond->SetSource(FWhenMacros->Strings(I));
    if (!Cond->GetSource().empty()) {
      Cond->ExecuteWith(Source);
      if (!IsTrue(Cond)) continue;
    }
    Repl->SetSource(FReplaceMacros->Strings(I));
    if (Repl->GetSource().empty()) continue;
    Repl->ExecuteWith(Source);
    TField* F = Dest->Fields()->Fields(I);
    const char Letter = char(Repl->ResultType);
    if (Appended) {
      AssignFieldText(F, Repl->ResultText, Letter);
      continue;
    }
    switch (ModeOf(FModeMacros->Strings(I))) {
      case kModeReplace: AssignFieldText(F, Repl->ResultText, Letter); break;
      case kModeInc:
        if (Letter == 'N')
          F->SetAsFloat(F->AsFloat() + StrToFloat(Trim(Repl->ResultText)));
        else
          AssignFieldText(F, Repl->ResultText, Letter);
        break;
      default: break;
    }
  }
  FBeforeMacro->Execute();
  Dest->Post();
  FAfterMacro->Execute();
}

void TQXBatchMove::Execute() {
  const std::string Prefix = Msg(kCapRec);
  TQXTable* Source = SourceTable();
  if (!Source) throw Exception(Msg(kErrSrcTblNotAss));
  Source->Open();
  if (!CreateNewTable) {
    if (!DestinationTable()) throw Exception(Msg(kErrDstTblNotAss));
    DestinationTable()->Open();
  }
  bool SourceDisabled = false, DestDisabled = false, RangeSet = false;
  std::string KeptLow, KeptHigh;
  std::unique_ptr<qxhost::TQXMacroObject> Cond, Repl;
  TQXTable* Created = nullptr;
  TQXTable* Dest = nullptr;
  auto CleanUp = [&] {
    if (CreateNewTable) {
      delete Created;
    } else if (DestDisabled) {
      Dest->EnableControls();
    }
    if (RangeSet) Source->SetTableWhile(KeptLow, KeptHigh);
    if (SourceDisabled) Source->EnableControls();
  };
  try {
    Source->DisableControls();
    SourceDisabled = true;
    Cond = std::make_unique<qxhost::TQXMacroObject>(this);
    Repl = std::make_unique<qxhost::TQXMacroObject>(this);
    if (CreateNewTable) {
      if (!CreateDestTable()) {
        CleanUp();
        return;
      }
      Created = new TQXTable(Owner());
      Created->SetDatabaseName(DstDataBaseName);
      Created->SetTableName(FRunTableName);
      Created->SetIndexName(DstIndexName);
      Dest = Created;
    } else {
      Dest = DestinationTable();
      Dest->DisableControls();
      DestDisabled = true;
      Dest->SetIndexName(FDestIndexName);
    }
    if (!Source->IndexName().empty()) {
      KeptLow = Source->GetWhile(1);
      KeptHigh = Source->GetWhile(2);
      FRangeFrom->ExecuteWith(Source);
      FRangeTo->ExecuteWith(Source);
      Source->SetTableWhile(FRangeFrom->ResultText, FRangeTo->ResultText);
      RangeSet = true;
    }
    FGauge->SetProgress(0);
    const int Count = Source->RecordCount();
    FGauge->SetMaxValue(Count);
    ShowProgress(Prefix);
    if (Count <= 0) {
      FGauge->SetMaxValue(1);
      FGauge->SetProgress(1);
    } else {
      Dest->Open();
      CheckFieldLines(Dest);
      Source->First();
      while (!Source->Eof()) {
        if (!FWhen->GetSource().empty()) {
          FWhen->ExecuteWatchWith(Source);
          if (!IsTrue(FWhen)) {
            Source->Next();
            continue;
          }
        }
        Dest->Open();
        MergeRecord(Source, Dest, Cond.get(), Repl.get());
        FGauge->SetProgress(FGauge->Progress() + 1);
        ShowProgress(Prefix);
        Source->Next();
      }
      FGauge->SetProgress(FGauge->MaxValue());
    }
  } catch (...) {
    CleanUp();
    throw;
  }
  CleanUp();
}

bool TQXBatchMove::CreateDestTable() {
  TQXDataSetDefs Defs;
  TQXTable* Structure = GetStructureSource();
  if (!Structure) return false;
  Structure->Open();
  Defs.Assign(&Structure->Defs());
  const int Level = Structure->GetTableLevel();
  const std::string TypeName = Structure->GetTableTypeName();
  if (Defs.GetCount() == 0) throw Exception(Msg(kErrWrgWithFld));
  std::string Name = FDstTableName;
  TQXDBDatabaseServer* Server = GetDefaultDatabaseManager()->GetServer(DstDatasetType);
  TQXBool16 SQL = 0;
  QXCheck(Server->IsSQLBased(DstDataBaseName, SQL));
  if (!SQL && ExtractFileExt(Name).empty()) Name += ".dbf";
  if (UpperCase(Name).rfind("TEMP", 0) == 0) Name = qxfw::FileBaseName(Name) + StationCode() + ExtractFileExt(Name);
  FRunTableName = Name;
  Variant FieldDefs, NoIndexes;
  Defs.SaveToVariant(FieldDefs);
  std::shared_ptr<IQXDBTable> Table;
  QXCheck(Server->CreateTable(DstDataBaseName, Name, FieldDefs, NoIndexes, Level, TypeName, Table));
  Table.reset();
  if (!DstIndexName.empty()) {
    std::unique_ptr<TQXTable> Temp(new TQXTable(nullptr));
    Temp->SetDatabaseName(DstDataBaseName);
    Temp->SetTableName(Name);
    Temp->Open();
    Structure->UpdateIndexDefs();
    TIndexDefs* Indexes = Structure->IndexDefs();
    for (int I = 0; I < Indexes->Count(); ++I) {
      TIndexDef* D = Indexes->Items(I);
      if (!SameText(D->Name(), DstIndexName)) continue;
      const TIndexOptions O = D->Options();
      Temp->AddIndex(D->Name(), D->Fields(), O.Contains(ixExpression), O.Contains(ixUnique), O.Contains(ixDescending));
      break;
    }
  }
  return true;
}

QX_BEGIN_CLASS(TNewBevel, "QXBatchMove")
PublishControl(b, pubClick | pubDblClick | pubMouse);
QX_END_CLASS(TNewBevel)

QX_BEGIN_CLASS(TNewGauge, "QXBatchMove")
QX_END_CLASS(TNewGauge)

QX_BEGIN_CLASS(TQXBatchMove, "QXBatchMove")
b.Property("DestinationTable", &TQXBatchMove::DestinationTable, &TQXBatchMove::SetDestinationTable);
b.Property("DestIndexName", &TQXBatchMove::DestIndexName, &TQXBatchMove::SetDestIndexName);
b.Property("SourceTable", &TQXBatchMove::SourceTable, &TQXBatchMove::SetSourceTable);
b.Property("StructureTable", &TQXBatchMove::StructureTable, &TQXBatchMove::SetStructureTable);
b.Property("DstDatasetType", &TQXBatchMove::DstDatasetType);
b.Property("DstDataBaseName", &TQXBatchMove::DstDataBaseName);
b.Property("DstTableName", &TQXBatchMove::DstTableName, &TQXBatchMove::SetDstTableName);
b.Property("DstIndexName", &TQXBatchMove::DstIndexName);
b.Property("SrcIndexName", &TQXBatchMove::SrcIndexName, &TQXBatchMove::SetSrcIndexName);
b.Property("strIndexName", &TQXBatchMove::StrIndexName, &TQXBatchMove::SetStrIndexName);
b.Property("CreateNewTable", &TQXBatchMove::CreateNewTable).Default(false);
b.Property("RangeFrom", &TQXBatchMove::RangeFrom, &TQXBatchMove::SetRangeFrom);
b.Property("RangeTo", &TQXBatchMove::RangeTo, &TQXBatchMove::SetRangeTo);
b.Property("Moveable", &TQXBatchMove::Moveable).Default(true);
b.Property("KeyMacro", &TQXBatchMove::KeyMacro, &TQXBatchMove::SetKeyMacro);
b.Property("When", &TQXBatchMove::When, &TQXBatchMove::SetWhen);
b.Property("BeforeMacro", &TQXBatchMove::BeforeMacro, &TQXBatchMove::SetBeforeMacro);
b.Property("AfterMacro", &TQXBatchMove::AfterMacro, &TQXBatchMove::SetAfterMacro);
b.Property("AppendMacro", &TQXBatchMove::AppendMacro, &TQXBatchMove::SetAppendMacro);
b.Property("ModeMacros", &TQXBatchMove::ModeMacros, &TQXBatchMove::SetModeMacros);
b.Property("WhenMacros", &TQXBatchMove::WhenMacros, &TQXBatchMove::SetWhenMacros);
b.Property("ReplaceMacros", &TQXBatchMove::ReplaceMacros, &TQXBatchMove::SetReplaceMacros);
PublishControl(b, pubColor | pubClick | pubDblClick | pubMouse, {clWindow, false, false});
QX_END_CLASS(TQXBatchMove)

} // namespace qxgrids
