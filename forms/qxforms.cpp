// The designed form: construction and destruction, the first show, the close
// query, the state switch messages, MDI children, work areas and the list of
// open designed forms, and the unit's registrations and hooks.
#include "forms/qxforms.h"

#include <algorithm>

#include "forms/naddprop.h"
#include "forms/nvirprop.h"
#include "forms/qxhtkey.h"
#include "forms/qxmenus.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxformkinds.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "qxfw/rtintf.h"
#include "rtl/contnrs.h"
#include "rtl/filer.h"
#include "ui/menus.h"
#include "rtl/sysutils.h"

namespace qxforms {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TQXFormDataSetList, "QXForms")
QX_IMPLEMENT_CLASS(TQXActiveFormList, "QXForms")

QX_BEGIN_CLASS(TQXCustomForm, "QXForms")
b.Property("TrayMode", &TQXCustomForm::TrayMode, &TQXCustomForm::SetTrayMode).Default(trayWhenVisible);
b.Property("Position", &TQXCustomForm::OwnPosition, &TQXCustomForm::SetOwnPosition).Default(poDesigned);
QX_END_CLASS(TQXCustomForm)

QX_BEGIN_CLASS(TQXForm, "QXForms")
b.Property("Fixed", &TQXForm::Fixed, &TQXForm::SetFixed).Default(false);
QX_END_CLASS(TQXForm)

QX_IMPLEMENT_CLASS(TQXSystemForm, "QXForms")

namespace {

IFormProcedures*& Procedures() {
  static IFormProcedures* p = nullptr;
  return p;
}

TQXActiveFormList*& TheActiveFormList() {
  static TQXActiveFormList* list = nullptr;
  return list;
}

bool IsContainerComponent(TComponent* C) { return C && C->InheritsFrom(TRTContainer::StaticClass()); }

bool StartsHidden(const std::string& ClassName) {
  std::string names = GetPopupControlClassNames();
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    std::string line = Trim(names.substr(start, end - start));
    if (!line.empty() && SameText(line, ClassName)) return true;
    start = end + 1;
  }
  return false;
}

bool IsMainForm(const TCustomForm* Form) { return Application && Application->MainForm() == Form; }

} // namespace

void SetFormProcedures(IFormProcedures* P) { Procedures() = P; }
IFormProcedures* GetFormProcedures() { return Procedures(); }

TFormSwitches& FormSwitches() {
  static TFormSwitches s;
  return s;
}

// ---- TQXFormDataSetList -----------------------------------------------------------------------

void TQXFormDataSetList::AddDataSet(TQXDataset* DataSet) {
  if (!DataSet || IndexOf(DataSet) >= 0) return;
  WorkAreasChanged();
  Add(DataSet);
  if (Count() == 1 && DataSet->GetArea() > 0) CurrentArea = DataSet->GetArea();
}

void TQXFormDataSetList::RemoveDataSet(TQXDataset* DataSet) {
  WorkAreasChanged();
  Remove(DataSet);
  if (AliasDataSet == DataSet) AliasDataSet = nullptr;
}

TQXDataset* TQXFormDataSetList::FindByName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(DataSet(i)->Name(), Name)) return DataSet(i);
  return nullptr;
}

TQXDataset* TQXFormDataSetList::FindByArea(int Area) const {
  if (Area <= 0) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (DataSet(i)->GetArea() == Area) return DataSet(i);
  return nullptr;
}

TQXDataset* TQXFormDataSetList::CurrentDataSet() const {
  return CurrentArea == 0 ? AliasDataSet : FindByArea(CurrentArea);
}

int TQXFormDataSetList::LowestFreeArea(int Start) const {
  std::vector<int> areas;
  for (int i = 0; i < Count(); ++i) areas.push_back(DataSet(i)->GetArea());
  std::sort(areas.begin(), areas.end());
  int j = std::max(Start, 1);
  for (int a : areas) {
    if (a > j) break;
    if (a == j) ++j;
  }
  return j;
}

// ---- TQXActiveFormList ------------------------------------------------------------------------

TQXActiveFormList::~TQXActiveFormList() {
  if (TheActiveFormList() == this) TheActiveFormList() = nullptr;
}

void TQXActiveFormList::AddForm(TQXCustomForm* Form) {
  if (!Form || std::find(FForms.begin(), FForms.end(), Form) != FForms.end()) return;
  FForms.push_back(Form);
  WorkAreasChanged();
  Form->FreeNotification(this);
}

void TQXActiveFormList::RemoveForm(TQXCustomForm* Form) {
  auto it = std::find(FForms.begin(), FForms.end(), Form);
  if (it != FForms.end()) FForms.erase(it);
  WorkAreasChanged();
}

TQXCustomForm* TQXActiveFormList::FindForm(const std::string& Name) const {
  for (TQXCustomForm* f : FForms)
    if (SameText(f->StoreName(), Name)) return f;
  return nullptr;
}

TQXCustomForm* TQXActiveFormList::GetForm(int Index) const {
  return Index >= 0 && Index < GetCount() ? FForms[size_t(Index)] : nullptr;
}

void TQXActiveFormList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove)
    if (auto* f = dynamic_cast<TQXCustomForm*>(AComponent)) RemoveForm(f);
}

TQXActiveFormList* ActiveFormList() { return TheActiveFormList(); }

TQXCustomForm* FindScreenForm(const std::string& StoreName, char Kind) {
  if (!Screen) return nullptr;
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    if (auto* f = dynamic_cast<TQXCustomForm*>(Screen->CustomForms(i)))
      if (SameText(f->StoreName(), StoreName) && toupper(f->Kind()) == toupper(Kind)) return f;
  return nullptr;
}

// ---- TQXCustomForm: life cycle ----------------------------------------------------------------

TQXCustomForm::TQXCustomForm(TComponent* AOwner) : TNewRootForm(AOwner) {
  FDataSetOrder = new TList;
  FOleListeners = new TList;
  FWorkAreas = new TQXFormDataSetList;
  if (!TheActiveFormList()) {
    TheActiveFormList() = new TQXActiveFormList(Application);
    TheActiveFormList()->SetName("QXActiveFormList");
  }
  TheActiveFormList()->AddForm(this);
  FFormStyle = fsNormal;
  FSystemState = 0;
  RegisterStateChangeControl(this);
  FFirstAttach = true;
}

// The kind is the most derived class's answer: asked once the object is
// whole (after construction, or at the first show of a form the framework made).
void TQXCustomForm::AfterConstruction() {
  TNewRootForm::AfterConstruction();
  AddToWindowMenu();
}

void TQXCustomForm::AddToWindowMenu() {
  if (FInWindowMenu || GetFormKind() == 2) return;
  FInWindowMenu = true;
  AddFormToWindowMenu(this);
}

TQXCustomForm::~TQXCustomForm() {
  delete FWorkAreas;
  FWorkAreas = nullptr;
  if (TheActiveFormList()) TheActiveFormList()->RemoveForm(this);
  if (Procedures()) Procedures()->DeleteProcedure(StoreName(), Kind(), "");
  delete FOleListeners;
  delete FDataSetOrder;
}

void TQXCustomForm::BeforeDestruction() {
  // A form freed without a passed close query still hears its "End".
  if (!FCloseQueryPassed) {
    try {
      CloseQuery();
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
  }
  for (int i = 0; i < FOleListeners->Count(); ++i) {
    auto* listener = static_cast<TComponent*>(FOleListeners->Get(i));
    try {
      if (auto* c = dynamic_cast<TControl*>(listener))
        c->Perform(WM_QXFORMCLOSING, WPARAM(this), 0);
      else if (auto* l = dynamic_cast<IStateChangeListener*>(listener)) {
        TMessage m{WM_QXFORMCLOSING, WPARAM(this), 0, 0};
        l->StateChangeMessage(m);
      }
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
  }
  UnregisterShortCuts(this);
  OnResize = nullptr;
  OnActivate = nullptr;
  OnStateChange = nullptr;
  UnregisterStateChangeControl(this);
  TNewRootForm::BeforeDestruction();
}

// While the stored image is read, a stored Visible does not show the form.
void TQXCustomForm::SetVisible(bool V) {
  if (Creating()) return;
  TNewRootForm::SetVisible(V);
}

void TQXCustomForm::DefineProperties(TFiler* Filer) {
  TNewRootForm::DefineProperties(Filer);
  Filer->DefineProperty(
      "QXClientWidth", [this](TReader* r) { FStoredClientWidth = int32_t(r->ReadInteger()); },
      [this](TWriter* w) { w->WriteInteger(ClientWidth()); }, true);
  // Left, Right, Top, Bottom: the order the stored forms carry.
  Filer->DefineProperty(
      "SelfBoundsRect",
      [this](TReader* r) {
        r->ReadListBegin();
        FSavedBounds.Left = int(r->ReadInteger());
        FSavedBounds.Right = int(r->ReadInteger());
        FSavedBounds.Top = int(r->ReadInteger());
        FSavedBounds.Bottom = int(r->ReadInteger());
        r->ReadListEnd();
      },
      [this](TWriter* w) {
        w->WriteListBegin();
        w->WriteInteger(FSavedBounds.Left);
        w->WriteInteger(FSavedBounds.Right);
        w->WriteInteger(FSavedBounds.Top);
        w->WriteInteger(FSavedBounds.Bottom);
        w->WriteListEnd();
      },
      true);
}

void TQXCustomForm::Loaded() {
  // The data sets take their stored places: each stored position within the
  // list marks a place, applied in ascending order of place.
  std::vector<std::pair<int, TQXDataset*>> places;
  int count = FDataSetOrder->Count();
  for (int i = 0; i < count; ++i) {
    auto* ds = static_cast<TQXDataset*>(FDataSetOrder->Get(i));
    int place = ds->TakePendingActiveOrder();
    if (place >= 0 && place < count) places.emplace_back(place, ds);
  }
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [place, ds] : places) MoveDataSetOrder(ds, place);
  TNewRootForm::Loaded();
  if (FFormStyle == fsMDIChild && FSavedBounds.Right > FSavedBounds.Left)
    SetBounds(FSavedBounds.Left, FSavedBounds.Top, FSavedBounds.Width(), FSavedBounds.Height());
}

void TQXCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TNewRootForm::Notification(AComponent, Operation);
  if (auto* ds = dynamic_cast<TQXDataset*>(AComponent); ds && ds->Owner() == this) {
    if (Operation == opInsert) {
      if (FWorkAreas) FWorkAreas->AddDataSet(ds);
      if (FDataSetOrder && FDataSetOrder->IndexOf(ds) < 0) FDataSetOrder->Add(ds);
    } else {
      if (FWorkAreas) FWorkAreas->RemoveDataSet(ds);
      if (FDataSetOrder) FDataSetOrder->Remove(ds);
    }
  }
  if (Operation == opRemove) {
    if (AComponent == FSavedActiveControl) FSavedActiveControl = nullptr;
    if (AComponent == FContainerWindow) FContainerWindow = nullptr;
    if (FOleListeners) FOleListeners->Remove(AComponent);
  } else if (auto* popup = dynamic_cast<TPopupMenu*>(AComponent);
             popup && !ComponentState().Contains(csLoading) && !PopupMenu()) {
    SetPopupMenu(popup);
  }
}

void TQXCustomForm::AddOleListener(TComponent* Listener) {
  if (!Listener || FOleListeners->IndexOf(Listener) >= 0) return;
  FOleListeners->Add(Listener);
  Listener->FreeNotification(this);
}

// ---- First show and procedures ----------------------------------------------------------------

void TQXCustomForm::PrepareContents(bool IsNew, bool) {
  if (!IsNew) return;
  SetBounds(Left(), Top(), 550, 420);
  CenterOnScreen();
}

void TQXCustomForm::FormOpened(bool IsNew, bool Design) {
  TNewRootForm::FormOpened(IsNew, Design);
  AddToWindowMenu();
  if (!Design) SetPosition(FOwnPosition);
  if (IFormProcedures* p = Procedures()) {
    for (const char* proc : {"Init", "End"})
      if (!p->FindProcedure(StoreName(), Kind(), proc)) p->AddProcedure(StoreName(), Kind(), proc);
  }
  if (IsNew) {
    Perform(WM_QXFORMINIT, WPARAM(-1), Design ? LPARAM(-1) : 0);
    WriteAdditionalProperty(StoreName(), Kind(), kSelfComponent, "Caption", "", varString, Variant(Name()));
    return;
  }
  if (AdditionalPropertyExists(StoreName(), Kind(), kSelfComponent, "Caption", "", varString)) {
    Variant caption;
    ReadAdditionalProperty(StoreName(), Kind(), kSelfComponent, "Caption", "", varString, caption);
    SetCaption(caption.AsString());
  } else {
    WriteAdditionalProperty(StoreName(), Kind(), kSelfComponent, "Caption", "", varString, Variant(Caption()));
  }
  ApplyFirstShowVisibility(this);
  if (FormSwitches().RunInit) RunSource("Init(" + Parameter() + ")");
  Perform(WM_QXFORMINIT, 0, Design ? LPARAM(-1) : 0);
}

// All controls of one parent first, then each windowed child's.
void TQXCustomForm::ApplyFirstShowVisibility(TWinControl* Parent) {
  std::vector<TWinControl*> children;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (IsContainerComponent(c)) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c)) children.push_back(w);
    if (c->Name().empty()) continue;
    if (StartsHidden(c->ClassName())) {
      c->SetVisible(false);
      continue;
    }
    // A control never given a Visible entry starts hidden (and gets one).
    Variant v;
    ReadAdditionalPropertyDef(StoreName(), Kind(), c->Name(), "Visible", "", varBoolean, Variant(false), v);
    c->SetVisible(v.AsBoolean());
  }
  for (TWinControl* w : children) ApplyFirstShowVisibility(w);
}

bool TQXCustomForm::RunSource(const std::string& Text) {
  // Without a started engine (a tool that never loads it) there is nothing to run.
  if (GetSystemState() != ssRun || !qxhost::EngineStarted()) {
    FInitRan = true;
    return true;
  }
  bool answer = true;
  auto* macro = new qxhost::TQXMacroObject(StoreName(), this);
  try {
    macro->SetSource(Text);
    macro->RunMode(qxhost::rmMacro, nullptr);
    answer = !(macro->ResultType == 'L' && macro->ResultText == "F");
  } catch (...) {
    if (Application) Application->HandleException(this);
    answer = true;
  }
  delete macro;
  FInitRan = true;
  return answer;
}

void TQXCustomForm::SetContainerWindow(TForm* Window) {
  if (Window == FContainerWindow) return;
  if (FContainerWindow) FContainerWindow->RemoveFreeNotification(this);
  FContainerWindow = Window;
  if (FContainerWindow) FContainerWindow->FreeNotification(this);
}

void TQXCustomForm::BringContainersToFront() {
  if (!Designer()) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TRTContainer*>(Components(i))) c->BringToFront();
}

// A designed form whose size changes counts as changed.
void TQXCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FLastWidth = Width();
  FLastHeight = Height();
  TNewRootForm::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (Designer() && !ComponentState().Contains(csLoading) && (Width() != FLastWidth || Height() != FLastHeight))
    Designer()->Modified();
}

void TQXCustomForm::SetFocus() {
  if (FInitRan) TNewRootForm::SetFocus();
}

// ---- Closing ---------------------------------------------------------------------------------

bool TQXCustomForm::CloseQuery() {
  if (Destroying()) return true;
  bool can = true;
  if (IsMainForm(this) && FormSwitches().ReportIdle && !FormSwitches().ReportIdle()) {
    can = false;
  } else {
    can = TNewRootForm::CloseQuery();
    bool endAnswer = RunSource("End()");
    can = endAnswer && can;
  }
  FCloseQueryPassed = can;
  return can;
}

void TQXCustomForm::DoClose(TCloseAction& Action) {
  Action = caFree;
  TNewRootForm::DoClose(Action);
  if (Action == caFree && InheritsFrom(TQXForm::StaticClass())) SendFormFree(this);
}

// Children before their parent, the form last.
void TQXCustomForm::SendFormFree(TWinControl* Control) {
  for (int i = 0; i < Control->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(Control->Controls(i))) SendFormFree(w);
  Control->Perform(WM_QXFORMFREE, 0, LPARAM(this));
}

int TQXCustomForm::ShowModal() {
  if (IsMainForm(this)) throw Exception("Can't ShowModal at Main Form!");
  Hide();
  FModal = true;
  int result;
  try {
    result = TNewRootForm::ShowModal();
  } catch (...) {
    FModal = false;
    throw;
  }
  FModal = false;
  if (HandleAllocated()) PostMessage(Handle(), WM_CLOSE, 0, 0);
  return result;
}

// ---- Messages and state --------------------------------------------------------------------------

void TQXCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_QXFORMINIT: PrepareContents(Message.WParam != 0, Message.LParam != 0); return;
    case WM_QXSTATECHANGE:
      StateChanged(uint16_t(Message.WParam), uint8_t(Message.LParamLo()), uint8_t(Message.LParamHi()));
      return;
    case WM_QXGETSTATE: Message.Result = FSystemState; return;
    case WM_CLOSE:
      if (FormSwitches().ClosingProject && IsMainForm(this)) {
        TCloseAction action = caHide;
        if (OnClose) OnClose(this, action);
        return;
      }
      break;
    case WM_SIZE:
      FOwnWindowState = Message.WParam == 2 ? wsMaximized : Message.WParam == 1 ? wsMinimized : wsNormal;
      break;
    default: break;
  }
  TNewRootForm::WndProc(Message);
}

void TQXCustomForm::DoShow() {
  TNewRootForm::DoShow();
  if (auto* menu = dynamic_cast<TQXMainMenu*>(Menu())) menu->RefreshMainMenu();
}

void TQXCustomForm::StateChanged(uint16_t Phase, uint8_t OldState, uint8_t NewState) {
  if (Phase == 1) FSystemState = NewState;
  if (NewState == ssRun && FFormStyle == fsMDIChild) {
    if (Phase == 0) {
      TRect r = BoundsRect();
      FSavedBounds = r;
    }
    if (HandleAllocated()) RecreateWnd();
  }
  if (OldState == ssRun && NewState != ssRun && FFormStyle == fsMDIChild && Phase == 1) {
    // Designed again: an ordinary window once more.
    if (HandleAllocated() && FMadeMDIChild) RecreateWnd();
    SetBounds(FSavedBounds.Left, FSavedBounds.Top, FSavedBounds.Width(), FSavedBounds.Height());
  }
  if (OnStateChange) OnStateChange(Phase, OldState, NewState);
}

// An MDI child is a real one only at run time; designed, it is an ordinary window.
void TQXCustomForm::CreateWindowHandle() {
  TNewRootForm::CreateWindowHandle();
  FMadeMDIChild = FFormStyle == fsMDIChild && !ComponentState().Contains(csDesigning);
}

void TQXCustomForm::StartDesign() {
  if (GetSystemState() == ssRun) return;
  SetFormState(this, GetSystemState());
  if (TRTIObjInspector* inspector = GetObjInspector()) {
    TComponentList list(false);
    list.Add(this);
    inspector->SetSelection(&list);
  }
}

void TQXCustomForm::SetFormStyle(TFormStyle V) {
  if (V == fsMDIChild && (!Application || !Application->MainForm() || IsMainForm(this))) return;
  TNewRootForm::SetFormStyle(V);
}

void TQXCustomForm::SetWindowState(TWindowState V) {
  FOwnWindowState = V;
  TNewRootForm::SetWindowState(V);
}

TWinControl* TQXCustomForm::GetActiveControl() const {
  bool keeping = ComponentState().Contains(csLoading) || ComponentState().Contains(csReading) || Designer();
  TWinControl* start = keeping ? FSavedActiveControl : ActiveControl();
  for (TWinControl* c = start; c; c = c->Parent())
    if (c->Owner() == this) return c;
  return start;
}

void TQXCustomForm::SetActiveControlChecked(TWinControl* Control) {
  if (Control && Control->Owner() != this) throw Exception("Can't set this control as active control!");
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading) || Designer())
    FSavedActiveControl = Control;
  SetActiveControl(Control);
}

void TQXCustomForm::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
  // A component that is being freed leaves under an empty name.
  if (AComponent && AComponent != this && AComponent->Owner() == this && !CurName.empty() && NewName.empty() &&
      !Destroying() && !AComponent->ComponentState().Contains(csDestroying))
    throw Exception("Component name can't be NULL!");
  TNewRootForm::ValidateRename(AComponent, CurName, NewName);
  if (CurName == NewName || SameText(CurName, NewName) || CurName.empty()) return;
  if (AComponent == this || SameText(CurName, StoreName())) return; // the form itself stays "#Self"
  if (AComponent && AComponent->Owner() == this) RenameAdditionalComponent(StoreName(), Kind(), CurName, NewName);
}

void TQXCustomForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  TNewRootForm::KeyDown(Key, Shift);
  if (Key && FormShortCutKeyDown(this, Key, Shift)) Key = 0;
}

void TQXCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  FChildProc = Proc;
  TNewRootForm::GetChildren([this](TComponent* C) { IsContainer(C); }, Root);
}

bool TQXCustomForm::IsContainer(TComponent* Component) {
  if (IsContainerComponent(Component)) return true;
  if (FChildProc) FChildProc(Component);
  return false;
}

// ---- Work areas --------------------------------------------------------------------------------

void TQXCustomForm::SetStoreName(const std::string& Name) {
  TNewRootForm::SetStoreName(Name);
  WorkAreasChanged();
}

bool TQXCustomForm::SelectArea(int Area) {
  if (Area == 0) Area = FWorkAreas->LowestFreeArea(1);
  TQXDataset* ds = FWorkAreas->FindByArea(Area);
  if (ds && !ds->PrivateArea() && Area > QXMaxArea) RaiseKernelError(123);
  WorkAreasChanged();
  FWorkAreas->CurrentArea = Area;
  FWorkAreas->AliasDataSet = nullptr;
  return ds != nullptr;
}

bool TQXCustomForm::SelectAlias(const std::string& Name) {
  std::string name = Trim(Name);
  if (name.empty()) return false;
  auto* ds = dynamic_cast<TQXDataset*>(FindComponent(name));
  if (!ds) throw Exception(Format("No such a table: %s", {name}));
  WorkAreasChanged();
  FWorkAreas->CurrentArea = ds->GetArea();
  FWorkAreas->AliasDataSet = ds;
  return true;
}

TQXDataset* TQXCustomForm::GetAreaDataset(int Area) const {
  return Area == 0 ? GetCurrentDataset() : FWorkAreas->FindByArea(Area);
}

TQXDataset* TQXCustomForm::GetDatasetByName(const std::string& Name) const {
  return Name.empty() ? GetCurrentDataset() : FWorkAreas->FindByName(Name);
}

int TQXCustomForm::GetFreeArea() const {
  int area = FWorkAreas->LowestFreeArea(1);
  if (area > QXMaxArea) RaiseKernelError(125);
  return area;
}

int TQXCustomForm::GetHighFreeArea() const { return FWorkAreas->LowestFreeArea(QXMaxArea + 10); }

void TQXCustomForm::SetCurrentDataset(TComponent* DataSet) {
  auto* ds = dynamic_cast<TQXDataset*>(DataSet);
  if (!ds || ds->Owner() != this) throw Exception("Internal Error: Set Current Dataset Error!");
  WorkAreasChanged();
  FWorkAreas->CurrentArea = ds->GetArea();
  FWorkAreas->AliasDataSet = ds;
}

TQXDataset* TQXCustomForm::SwapCurrentDataSet(TQXDataset* DataSet) {
  TQXDataset* previous = GetCurrentDataset();
  if (!DataSet) {
    WorkAreasChanged();
    FWorkAreas->CurrentArea = 1;
    FWorkAreas->AliasDataSet = nullptr;
  } else if (DataSet->Owner() == this) {
    SetCurrentDataset(DataSet);
  }
  return previous;
}

void TQXCustomForm::MoveDataSetOrder(TQXDataset* DataSet, int Index) {
  int from = FDataSetOrder->IndexOf(DataSet);
  if (from < 0) return;
  FDataSetOrder->Move(from, std::clamp(Index, 0, FDataSetOrder->Count() - 1));
}

// ---- TQXForm -----------------------------------------------------------------------------------

void TQXForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A fixed form keeps its place and size at run time.
  if (FFixed && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading) &&
      !ComponentState().Contains(csDesigning) && !Designer() && GetSystemState() == ssRun && Showing())
    return;
  TQXCustomForm::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// ---- Hooks --------------------------------------------------------------------------------------

namespace {

bool DesignerChanged(TQXCustomForm* Form) {
  TRTIDesigner* d = DesignerOf(Form);
  return d && d->GetModified();
}

std::vector<TQXCustomForm*> ScreenForms() {
  std::vector<TQXCustomForm*> forms;
  if (!Screen) return forms;
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    if (auto* f = dynamic_cast<TQXCustomForm*>(Screen->CustomForms(i))) forms.push_back(f);
  return forms;
}

} // namespace

void QueryChangedForms(int& Answer, bool Ask) {
  if (Ask) {
    Answer = 1;
    bool multiUser = GetProjectOptions() && GetProjectOptions()->EnableMultiUser;
    for (TQXCustomForm* f : ScreenForms()) {
      if (DesignerChanged(f)) {
        bool again = false;
        int r = ShowConfirmCancel("", MsgText(101, 151), 0, again, -1, -1);
        Answer = r == qxfw::mrCancel ? 2 : r == qxfw::mrYes ? 0 : 1;
        return;
      }
      if (multiUser && DesignerOf(f) && f->MultiUserMark && f->HandleAllocated())
        PostMessage(f->Handle(), WM_CLOSE, 0, 0);
    }
    return;
  }
  for (TQXCustomForm* f : ScreenForms()) {
    if (!DesignerChanged(f)) continue;
    if (Answer == 1)
      DesignerOf(f)->SetModified(false);
    else if (Answer == 0)
      f->SaveToStore();
  }
}

bool MarkFormsMultiUser(bool EnteringRun) {
  for (TQXCustomForm* f : ScreenForms()) {
    if (SameText(f->StoreName(), "Main")) {
      f->MultiUserMark = false;
      continue;
    }
    bool flag = GetFormMultiUser(f->StoreName(), f->Kind());
    if (!EnteringRun) {
      if (!flag || toupper(f->Kind()) == 'G') {
        f->MultiUserMark = true;
      } else {
        f->MultiUserMark = false;
        SetFormMultiUser(f->StoreName(), f->Kind(), false);
      }
    } else if (!flag && !f->MultiUserMark) {
      SetFormMultiUser(f->StoreName(), f->Kind(), true);
    }
  }
  SaveFormMultiUserSettings();
  return true;
}

namespace {

void FormNameGetter(const std::vector<TComponent*>& Components, const std::string&, const std::string&,
                    Variant& Value) {
  auto* f = Components.empty() ? nullptr : dynamic_cast<TQXCustomForm*>(Components.front());
  Value = Variant(f ? f->StoreName() : std::string());
}
void FormNameSetter(const std::vector<TComponent*>&, const std::string&, const std::string&, const Variant&) {}

} // namespace

void RegisterFormVirtualProperties() {
  TClass form = TQXCustomForm::StaticClass();
  ExcludeVirtualProperty("Layer", vkInteger, form, nullptr, ".");
  ExcludeVirtualProperty("Visible", vkBoolean, form, nullptr, ".");
  RegisterVirtualProperty("Name", vkString, form, nullptr, ".", false, FormNameGetter, FormNameSetter);
}

namespace {

// The data sets' run-time creation (a table takes its work area), through the forms' registry.
void DataSetCreate(TQXCustomForm* Form, const std::string& ClassName, TComponent* Parent, uint8_t& Answer, TPoint&) {
  DataSetCreateHandler(Form, ClassName, Parent, Answer);
}

struct TRegistrar {
  TRegistrar() {
    RegisterFormKind(TQXForm::StaticClass(), 'V');
    RegisterComponentCreateHandler(&DataSetCreate);
    RegisterFormVirtualProperties();
    SystemHooks().QueryDesignedForms = QueryChangedForms;
    SystemHooks().MarkFormsMultiUser = MarkFormsMultiUser;
  }
} registrar;

} // namespace

} // namespace qxforms
