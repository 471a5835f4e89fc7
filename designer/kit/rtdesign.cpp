#include "kit/rtdesign.h"

#include <algorithm>
#include <set>

#include "ui/forms.h"        // platform/ui
#include "design/compedit.h" // platform/design
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "qxfw/qxfiles.h"
#include "qxfw/rtiform.h"
#include "kit/vclipbrd.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TRTCustomDesigner, "RTDesign")
QX_IMPLEMENT_CLASS(TRTDesigner, "RTDesign")

namespace {

std::vector<TRTCustomDesigner*>& Live() {
  static std::vector<TRTCustomDesigner*> live;
  return live;
}

std::vector<TDesignerCopyHook>& CopyHooks() {
  static std::vector<TDesignerCopyHook> hooks;
  return hooks;
}

TPaletteClassHook& PaletteHook() {
  static TPaletteClassHook hook;
  return hook;
}

std::set<TClass>& PaletteClasses() {
  static std::set<TClass> classes;
  return classes;
}

bool IsForm(const TObject* C) { return C && C->InheritsFrom(TCustomForm::StaticClass()); }

// Handles, marks and containers' labels belong to the designer, not the form.
bool IsKitControl(const TControl* C) {
  return C->InheritsFrom(THotspot::StaticClass()) || C->InheritsFrom(Tspot::StaticClass());
}

TShiftState MessageShift(const TMessage& M) { return KeysToShiftState(UINT(M.WParam)); }

} // namespace

TDesignerCreatedHook& KitDesignerCreatedHook() {
  static TDesignerCreatedHook hook;
  return hook;
}

void RegisterDesignerCopyHook(TDesignerCopyHook Hook) { CopyHooks().push_back(Hook); }
void UnRegisterDesignerCopyHook(TDesignerCopyHook Hook) {
  auto& h = CopyHooks();
  auto it = std::find(h.rbegin(), h.rend(), Hook);
  if (it != h.rend()) h.erase(std::next(it).base());
}
const std::vector<TDesignerCopyHook>& DesignerCopyHooks() { return CopyHooks(); }
void SetPaletteClassHook(TPaletteClassHook Hook) { PaletteHook() = std::move(Hook); }
bool PaletteClassHookSet() { return bool(PaletteHook()); }
TClass PaletteClass() { return PaletteHook() ? PaletteHook()() : nullptr; }
const std::vector<TRTCustomDesigner*>& LiveDesigners() { return Live(); }
void AddPaletteClass(TClass Class) {
  if (Class) PaletteClasses().insert(Class);
}

bool IsDesignableClass(TClass Class) {
  if (!Class || !Class->InheritsFrom(TComponent::StaticClass())) return false;
  if (Class->InheritsFrom(TCustomForm::StaticClass()) || Class->InheritsFrom(TRTContainer::StaticClass()) ||
      Class->InheritsFrom(TContainerLabel::StaticClass()) || Class->InheritsFrom(THotspot::StaticClass()) ||
      Class->InheritsFrom(Tspot::StaticClass()))
    return false;
  if (Class->InheritsFrom(TControl::StaticClass())) return true;
  if (FindRegisteredBaseClass(Class)) return true;
  return PaletteClasses().count(Class) > 0;
}

// ---- Construction ----

TRTCustomDesigner::TRTCustomDesigner() {
  Live().push_back(this);
  NewSelectionList();
  GridX = 8;
  GridY = 8;
  FGroup = new Tgroup(this);
  FGroup->OnSelectQuery = TGroupQueryEvent::Bind<&TRTCustomDesigner::GroupSelectQuery>(this);
  FGroup->OnModifyQuery = TGroupQueryEvent::Bind<&TRTCustomDesigner::GroupModifyQuery>(this);
  FGroup->OnAddDone = TGroupAddDoneEvent::Bind<&TRTCustomDesigner::GroupAddDone>(this);
  FGroup->OnSelectDone = TGroupSelectDoneEvent::Bind<&TRTCustomDesigner::GroupSelectDone>(this);
  FGroup->OnCurrentChanging = TGroupControlEvent::Bind<&TRTCustomDesigner::GroupCurrentChanging>(this);
  FGroup->OnCurrentChanged = TGroupControlEvent::Bind<&TRTCustomDesigner::GroupCurrentChanged>(this);
  FGroup->OnCountChange = TEntriesChangedEvent::Bind<&TRTCustomDesigner::GroupCountChange>(this);
  FGroup->OnBeginMove = TControlPointEvent::Bind<&TRTCustomDesigner::GroupBeginMove>(this);
  FGroup->OnMoving = TControlPointEvent::Bind<&TRTCustomDesigner::GroupMoving>(this);
  FGroup->OnEndMove = TGroupControlEvent::Bind<&TRTCustomDesigner::GroupEndMove>(this);
  FGroup->OnBeginSize = TControlPointEvent::Bind<&TRTCustomDesigner::GroupBeginSize>(this);
  FGroup->OnSizing = TControlPointEvent::Bind<&TRTCustomDesigner::GroupSizing>(this);
  FGroup->OnEndSize = TControlPointEvent::Bind<&TRTCustomDesigner::GroupEndSize>(this);
}

TRTCustomDesigner::~TRTCustomDesigner() {
  if (FForm && FForm->Designer() == this) FForm->SetDesigner(nullptr);
  if (FGroup) {
    FGroup->Free();
    FGroup = nullptr;
  }
  FComponentEditor.reset();
  if (FPopupMenu) FPopupMenu->Free();
  delete FCloseQueryHandlers;
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TRTDesigner::TRTDesigner() { AddFormQuery(TDesignerCloseQuery::Bind<&TRTDesigner::OwnCloseQuery>(this)); }

TRTDesigner::~TRTDesigner() {
  // The form no longer asks a designer that is going.
  if (FForm && FForm->Designer() == this) FForm->SetDesigner(nullptr);
  if (FGroup) {
    FGroup->Free();
    FGroup = nullptr;
  }
  LockedControls.clear();
}

void TRTDesigner::OwnCloseQuery(TCustomForm* Form, bool& CanClose) {
  if (OnFormCloseQuery) OnFormCloseQuery(Form, CanClose);
}

// ---- Helpers ----

TComponent* TRTCustomDesigner::ComponentOf(TComponent* C) {
  if (auto* container = dynamic_cast<TRTContainer*>(C))
    if (container->Component()) return container->Component();
  return C;
}

TComponent* TRTCustomDesigner::DesignedRoot() { return FForm ? GetDesignedRoot(FForm) : nullptr; }

TComponent* TRTCustomDesigner::GetRoot() { return DesignedRoot(); }

TControl* TRTCustomDesigner::DesignableControl(TControl* Control) {
  TComponent* root = DesignedRoot();
  for (TControl* c = Control; c; c = c->Parent())
    if (IsForm(c) || (root && c->Owner() == root) || c == root) return c;
  return Control;
}

bool TRTCustomDesigner::TakeQuery(TComponent* Component) {
  bool allow = true;
  if (OnCanSelect) OnCanSelect(ComponentOf(Component), allow);
  return allow;
}

void TRTCustomDesigner::InspectSingle(TControl* Control) {
  SetModified(true);
  if (!InspectorUpdates || !ObjInspector) return;
  NewSelectionList();
  FSelectionList->Add(Control ? ComponentOf(Control) : DesignedRoot());
  ObjInspector->SetSelection(FSelectionList);
}

// ---- Group events ----

void TRTCustomDesigner::GroupSelectQuery(Tgroup*, TControl* Control, bool& Allow) {
  if (OnCanSelect) OnCanSelect(ComponentOf(Control), Allow);
}

void TRTCustomDesigner::GroupModifyQuery(Tgroup*, TControl* Control, bool& Allow) {
  if (OnCanModify) OnCanModify(ComponentOf(Control), Allow);
}

void TRTCustomDesigner::GroupCurrentChanging(TControl* Control) { SetCurrentControlNotify(Control, true); }

void TRTCustomDesigner::GroupCurrentChanged(TControl* Control) { DoControlNotify(Control); }

void TRTCustomDesigner::GroupCountChange() {
  if (OnGroupChange) OnGroupChange(this);
}

namespace {
struct TMoveStart {
  TControl* Control;
  int Left, Top;
};
std::vector<TMoveStart>& MoveStarts() {
  static std::vector<TMoveStart> starts;
  return starts;
}
} // namespace

void TRTCustomDesigner::GroupBeginMove(TControl* Control, TPoint P) {
  MoveStartLeft = Control->Left();
  MoveStartTop = Control->Top();
  auto& starts = MoveStarts();
  starts.clear();
  std::vector<TControl*> controls;
  FGroup->GetControls(controls);
  for (TControl* c : controls) starts.push_back({c, c->Left(), c->Top()});
  if (OnBeginMove) OnBeginMove(ComponentOf(Control), P);
}

void TRTCustomDesigner::GroupMoving(TControl* Control, TPoint P) {
  if (OnMoving) OnMoving(ComponentOf(Control), P);
}

void TRTCustomDesigner::GroupEndMove(TControl* Control) {
  bool moved = false;
  for (const TMoveStart& s : MoveStarts())
    if (s.Control == Control) moved = s.Left != Control->Left() || s.Top != Control->Top();
  if (moved) SetModified(true);
  if (auto* container = dynamic_cast<TRTContainer*>(Control))
    if (container->Component())
      container->Component()->SetDesignInfo(PointToLong(TPoint{Control->Left(), Control->Top()}));
  if (moved && ObjInspector && InspectorUpdates) ObjInspector->SetSelection(FSelectionList);
  if (OnEndMove) OnEndMove(ComponentOf(Control));
}

void TRTCustomDesigner::GroupBeginSize(TControl* Control, TPoint P) {
  SizeStartWidth = Control->Width();
  SizeStartHeight = Control->Height();
  if (OnBeginSize) OnBeginSize(ComponentOf(Control), P);
}

void TRTCustomDesigner::GroupSizing(TControl* Control, TPoint P) {
  if (OnSizing) OnSizing(ComponentOf(Control), P);
}

void TRTCustomDesigner::GroupEndSize(TControl* Control, TPoint P) {
  SetModified(true);
  if (ObjInspector && InspectorUpdates) ObjInspector->UpdateValues();
  if (OnEndSize) OnEndSize(ComponentOf(Control), P);
}

// ---- The message filter ----

bool TRTCustomDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
  if (!FGroup || !Sender || IsKitControl(Sender)) return false;
  const UINT msg = Message.Msg;
  // A move or band in progress takes the mouse of the form.
  if (FGroup->Tracking() && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)) {
    TPoint screen = Sender->ClientToScreen(LParamToPoint(Message.LParam));
    if (msg == WM_MOUSEMOVE)
      FGroup->Overlay->MouseMove(screen);
    else
      FGroup->Overlay->MouseUp(screen);
    return true;
  }
  // On a designed form, mouse input of a graphic control arrives at its parent window.
  TControl* control = Sender;
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL)
    if (auto* w = dynamic_cast<TWinControl*>(Sender)) {
      TPoint p = LParamToPoint(Message.LParam);
      TControl* child = w->ControlAtPos(p, true, false);
      if (child && !dynamic_cast<TWinControl*>(child) && !IsKitControl(child)) {
        control = child;
        Message.LParam = PointToLParam(TPoint{p.X - child->Left(), p.Y - child->Top()});
      }
    }
  switch (msg) {
    case WM_LBUTTONDOWN: LeftPress(control, Message); return true;
    case WM_MOUSEMOVE: MouseMoveMsg(control, Message); return true;
    case WM_LBUTTONUP: LeftRelease(control, Message); return true;
    case WM_LBUTTONDBLCLK: DoubleClick(control, Message); return true;
    case WM_RBUTTONDOWN: RightPress(control, Message); return true;
    case WM_RBUTTONUP: RightRelease(control, Message); return true;
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return true;
    case WM_NCMOUSEMOVE:
      if (IsForm(control) || FGroup->Count() <= 1) return false;
      Message.Msg = WM_MOUSEMOVE;
      Message.LParam = PointToLParam(control->ScreenToClient(LParamToPoint(Message.LParam)));
      MouseMoveMsg(control, Message);
      return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      if (IsForm(control) || control->ClassName() == "TScrollBox" || FGroup->Count() <= 1) return false;
      Message.Msg = WM_LBUTTONDOWN;
      Message.WParam = MK_LBUTTON;
      Message.LParam = PointToLParam(control->ScreenToClient(LParamToPoint(Message.LParam)));
      LeftPress(control, Message);
      return true;
    case WM_KEYDOWN: KeyDown(control, Message); return true;
    case WM_ACTIVATE: Activate(control, Message); return false;
    case WM_PAINT: return false;
    case WM_CLOSE:
      if (auto* form = dynamic_cast<TCustomForm*>(control)) {
        HandleFormClose(Message, form);
        return true;
      }
      return false;
    case WM_WINDOWPOSCHANGED:
      control->Dispatch(Message);
      if (FGroup->IndexOfControl(control) >= 0) {
        FGroup->ControlMoved(DesignableControl(control));
        FGroup->ControlShown(DesignableControl(control));
      }
      return true;
    case WM_COMMAND:
      if (FForm && HIWORD(Message.WParam) == 0)
        if (auto* menu = dynamic_cast<TMainMenu*>(FForm->Menu()))
          if (TMenuItem* item = menu->FindItem(LOWORD(Message.WParam), fkCommand)) {
            UpdateSelection(item);
            return true;
          }
      return FForm && dynamic_cast<TMainMenu*>(FForm->Menu()) && HIWORD(Message.WParam) == 0;
    case CM_MOUSEENTER:
      if (Message.WParam == 1) control->Perform(WM_LBUTTONUP, 1, Message.LParam);
      return true;
    case CM_SHOWINGCHANGED:
      if (State & (dsAdding | dsPasting | dsInserting)) return true;
      control->Dispatch(Message);
      FGroup->ControlShown(DesignableControl(control));
      return true;
    default: return false;
  }
}

void TRTCustomDesigner::LeftPress(TControl* Control, TMessage& Message) {
  LeftPending = false;
  if (Message.Msg != WM_LBUTTONDOWN) return;
  LeftPending = true;
  ClickedControl = Control;
  TPoint p = LParamToPoint(Message.LParam);
  if (OnDesignMouseDown) {
    bool allow = LeftPending;
    OnDesignMouseDown(ComponentOf(Control), 0, MessageShift(Message), p.X, p.Y, allow);
    LeftPending = allow;
  }
  if (!LeftPending) return;
  Anchor = Control->ClientToScreen(p);
  InsertClass = PaletteClass();
  if (InsertClass) {
    State |= dsAdding;
    FGroup->Clear();
    FGroup->BeginAddDrag(Anchor);
    return;
  }
  if ((Message.WParam & MK_SHIFT) && IsForm(Control)) {
    LeftPending = false;
    return;
  }
  State &= uint8_t(~dsAdding);
  TControl* d = DesignableControl(Control);
  if (d != Control) Message.LParam = PointToLParam(d->ScreenToClient(Anchor));
  FGroup->MouseDown(Message, d);
}

void TRTCustomDesigner::MouseMoveMsg(TControl* Control, TMessage& Message) {
  TPoint p = LParamToPoint(Message.LParam);
  if (OnDesignMouseMove) OnDesignMouseMove(ComponentOf(Control), MessageShift(Message), p.X, p.Y);
  UINT keys = UINT(Message.WParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
  if (keys == MK_LBUTTON && !(State & dsAdding) && LeftPending) {
    FGroup->StartDrag(Message, Control);
    LeftPending = false;
    // The move that starts the drag counts too: a busy program may see press, one move and
    // release together, and the control must still arrive where the mouse let go.
    if (FGroup->Tracking()) FGroup->Overlay->MouseMove(Control->ClientToScreen(p));
  }
}

void TRTCustomDesigner::LeftRelease(TControl* Control, TMessage& Message) {
  TPoint p = LParamToPoint(Message.LParam);
  if (OnDesignMouseUp) OnDesignMouseUp(ComponentOf(Control), 0, MessageShift(Message), p.X, p.Y);
  if (!LeftPending) return;
  LeftPending = false;
  if (Message.Msg != WM_LBUTTONUP) return;
  if (Control->ClassName() == "Tscroller") Control->Dispatch(Message);
  if (FGroup->Count() > 0) FGroup->UpdateMarks();
  UpdateSelection(Control);
}

void TRTCustomDesigner::MakeComponentEditor(TComponent* Component) {
  if (FComponentEditor && FEditorComponent == Component) return;
  FComponentEditor.reset();
  FEditorComponent = nullptr;
  if (!Component) return;
  TComponentEditorPtr editor = GetComponentEditor(Component, this);
  if (!editor || dynamic_cast<TDefaultEditor*>(editor.get())) return;
  FComponentEditor = std::move(editor);
  FEditorComponent = Component;
}

void TRTCustomDesigner::DoubleClick(TControl* Control, TMessage& Message) {
  LeftPending = true;
  TPoint p = LParamToPoint(Message.LParam);
  if (OnDesignMouseDown) {
    bool allow = LeftPending;
    TShiftState shift = MessageShift(Message);
    shift.Include(ssDouble);
    OnDesignMouseDown(ComponentOf(Control), 0, shift, p.X, p.Y, allow);
    LeftPending = allow;
  }
  if (!LeftPending) return;
  LeftPending = false;
  if (Message.WParam & MK_SHIFT) return;
  TControl* d = DesignableControl(Control);
  FComponentEditor.reset();
  FEditorComponent = nullptr;
  MakeComponentEditor(ComponentOf(d));
  if (FComponentEditor) FComponentEditor->Edit();
  FGroup->SelectOnly(d);
}

void TRTCustomDesigner::RightPress(TControl* Control, TMessage& Message) {
  RightPending = true;
  TPoint p = LParamToPoint(Message.LParam);
  if (OnDesignMouseDown) {
    bool allow = RightPending;
    OnDesignMouseDown(ComponentOf(Control), 1, MessageShift(Message), p.X, p.Y, allow);
    RightPending = allow;
  }
  if (!RightPending) return;
  TMessage saved = Message;
  Message.Msg = WM_LBUTTONDOWN;
  Message.WParam = (Message.WParam & ~WPARAM(MK_RBUTTON)) | MK_LBUTTON;
  TDesignMouseDownEvent event = OnDesignMouseDown;
  OnDesignMouseDown = nullptr;
  LeftPress(Control, Message);
  Message.Msg = WM_LBUTTONUP;
  LeftRelease(Control, Message);
  OnDesignMouseDown = event;
  Message = saved;
  // The control's own right-press handling, without its mouse-down event.
  TMouseEvent handler = Control->OnMouseDown;
  Control->OnMouseDown = nullptr;
  try {
    Control->Dispatch(Message);
  } catch (...) {
    Control->OnMouseDown = handler;
    throw;
  }
  Control->OnMouseDown = handler;
  if (Message.Result != 0) RightPending = false;
}

void TRTCustomDesigner::RightRelease(TControl* Control, TMessage& Message) {
  TPoint p = LParamToPoint(Message.LParam);
  if (OnDesignMouseUp) OnDesignMouseUp(ComponentOf(Control), 1, MessageShift(Message), p.X, p.Y);
  if (!DesignOperations.Contains(doPopUpMenu) || !RightPending) return;
  RightPending = false;
  TControl* d = DesignableControl(Control);
  if (FPopupMenu) FPopupMenu->Free();
  FPopupMenu = new TPopupMenu(nullptr);
  FPopupMenu->SetAutoPopup(false);
  MakeComponentEditor(ComponentOf(d));
  if (FComponentEditor)
    for (int i = 0; i < FComponentEditor->GetVerbCount(); ++i) {
      auto* item = new TMenuItem(FPopupMenu);
      item->SetCaption(FComponentEditor->GetVerb(i));
      item->SetName("M" + std::to_string(i));
      item->OnClick = TNotifyEvent::Bind<&TRTCustomDesigner::VerbClick>(this);
      FPopupMenu->Items()->Add(item);
    }
  TPoint screen = Control->ClientToScreen(p);
  if (OnPopupMenu) OnPopupMenu(FPopupMenu);
  FPopupMenu->Popup(screen.X, screen.Y);
}

void TRTCustomDesigner::VerbClick(TObject* Sender) {
  auto* item = dynamic_cast<TComponent*>(Sender);
  if (!item || !FComponentEditor || item->Name().size() < 2) return;
  int index = StrToIntDef(item->Name().substr(1), -1);
  if (index >= 0 && index < FComponentEditor->GetVerbCount()) FComponentEditor->ExecuteVerb(index);
}

void TRTCustomDesigner::KeyDown(TControl* Control, TMessage& Message) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const WPARAM key = Message.WParam;
  const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
  if (key == VK_DELETE) {
    DeleteSelection(false);
  } else if (ctrl && key == 'X') {
    DeleteSelection(true);
  } else if (ctrl && key == 'V') {
    PasteComponents();
  } else if (ctrl && key == 'C') {
    CopySelection();
  } else if (arrow && (ctrl || shift)) {
    if (!ctrl && IsForm(FGroup->Current)) return;
    std::vector<TControl*> controls;
    FGroup->GetControls(controls);
    for (TControl* c : controls) {
      int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
      if (ctrl) {
        l += key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
        t += key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
      } else if (key == VK_LEFT || key == VK_RIGHT) {
        int d = key == VK_LEFT ? -1 : 1;
        if (c->Align() == alRight) {
          l += d;
          w -= d;
        } else {
          w += d;
        }
      } else {
        int d = key == VK_UP ? -1 : 1;
        if (c->Align() == alBottom) {
          t += d;
          h -= d;
        } else {
          h += d;
        }
      }
      c->SetBounds(l, t, w, h);
    }
    if (!controls.empty()) {
      for (TControl* c : controls) FGroup->ControlMoved(c);
      SetModified(true);
    }
  } else if (key == VK_F1) {
    TControl* current = FGroup->Current;
    std::string topic = current ? ComponentOf(current)->ClassName() : "TForm";
    if (Application) Application->HelpKeyword(topic);
  }
}

void TRTCustomDesigner::Activate(TControl* Control, TMessage& Message) {
  if (Control != FForm) return;
  bool active = LOWORD(Message.WParam) != WA_INACTIVE;
  if (active) {
    for (TRTCustomDesigner* d : Live())
      if (d != this && d->FGroup) d->FGroup->Handles->SetFormActive(false);
    FGroup->Handles->SetFormActive(true);
    UpdateSelection(nullptr);
    return;
  }
  // A window without a designer (the inspector, the palette) keeps the handles black.
  TWinControl* other = FindControl(HWND(Message.LParam));
  auto* otherForm = dynamic_cast<TCustomForm*>(other);
  if (otherForm && !otherForm->Designer()) return;
  FGroup->Handles->SetFormActive(false);
}

// ---- Interface operations ----

void TRTCustomDesigner::Modified() {
  if (FGroup && FGroup->Current) FGroup->Current->Repaint();
  if (ObjInspector) ObjInspector->UpdateValues();
  SetModified(true);
  TRTIDesigner::Modified();
}

void TRTCustomDesigner::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opInsert) {
    if (auto* inspector = dynamic_cast<TRTIObjInspector*>(AComponent)) ObjInspector = inspector;
    return;
  }
  if (AComponent == ObjInspector) ObjInspector = nullptr;
  if (FGroup) {
    if (auto* c = dynamic_cast<TControl*>(AComponent)) {
      int i = FGroup->Entries->IndexOfControl(c);
      if (i >= 0) FGroup->RemoveAt(i);
      if (FGroup->Current == c) FGroup->Current = nullptr;
      if (FGroup->Pressed == c) FGroup->Pressed = nullptr;
      if (ClickedControl == c) ClickedControl = nullptr;
    }
  }
  if (FEditorComponent == AComponent) {
    FComponentEditor.reset();
    FEditorComponent = nullptr;
  }
  LockedControls.erase(std::remove(LockedControls.begin(), LockedControls.end(), AComponent), LockedControls.end());
  if (AComponent->Owner() == FForm && !dynamic_cast<TRTContainer*>(AComponent) && OnComponentDeleted)
    OnComponentDeleted(AComponent);
}

void TRTCustomDesigner::PaintGrid() {
  if (!FForm || !ShowGrid) return;
  if (auto* kitForm = dynamic_cast<TRTIForm*>(FForm))
    if (!kitForm->ShowGrid) return;
  TCanvas* canvas = FForm->Canvas();
  if (!canvas || GridX <= 0 || GridY <= 0) return;
  const int w = FForm->ClientWidth(), h = FForm->ClientHeight();
  for (int x = 1; x < w; x += GridX)
    for (int y = 1; y < h; y += GridY) canvas->SetPixel(x, y, clBlack);
}

void TRTCustomDesigner::UpdateDesign() {
  TRTIDesigner::UpdateDesign();
  if (OnUpdateDesign) OnUpdateDesign(this);
}

void* TRTCustomDesigner::CreateMethod(const std::string& Name) {
  if (!MethodExists(Name)) return nullptr;
  TComponent* root = DesignedRoot();
  return root ? root->MethodAddress(Name) : nullptr;
}

std::string TRTCustomDesigner::GetMethodName(const TMethod& Method) {
  if (!Method.Data) return {};
  TComponent* root = DesignedRoot();
  return root ? root->MethodName(Method.Code) : std::string();
}

void TRTCustomDesigner::GetMethods(const std::function<void(const std::string&)>& Proc) {
  TComponent* root = DesignedRoot();
  if (!root || dynamic_cast<TRTIForm*>(root)) return;
  for (const TPublishedMethod& m : root->ClassType()->Methods) Proc(m.Name);
}

std::string TRTCustomDesigner::GetPrivateDirectory() {
  std::string folder = ProgramFolder();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool TRTCustomDesigner::MethodExists(const std::string& Name) {
  TComponent* root = DesignedRoot();
  return root && root->MethodAddress(Name) != nullptr;
}

void TRTCustomDesigner::GetSelections(TComponentList* List) {
  std::vector<TControl*> controls;
  FGroup->GetControls(controls);
  for (TControl* c : controls) List->Add(ComponentOf(c));
}

bool TRTCustomDesigner::IsSelected(TControl* Control) { return FGroup->IndexOfControl(Control) >= 0; }

void TRTCustomDesigner::GetSelection(TStrings* Names) {
  std::vector<TControl*> controls;
  FGroup->GetControls(controls);
  for (TControl* c : controls) Names->AddObject(ComponentOf(c)->Name(), ComponentOf(c));
}

void TRTCustomDesigner::SelectComponent(TObject* Instance) {
  auto* component = dynamic_cast<TComponent*>(Instance);
  if (!component || !FindRegisteredBaseClass(component->ClassType())) FGroup->Clear();
  NewSelectionList();
  bool saved = InspectorUpdates;
  InspectorUpdates = false;
  if (component) {
    TComponent* shown = ComponentOf(component);
    if (auto* surface = dynamic_cast<TRTIDataModuleForm*>(component)) shown = surface->DesignedRoot();
    if (FSelectionList->IndexOf(shown) < 0) FSelectionList->Add(shown);
    if (!FindRegisteredBaseClass(component->ClassType())) {
      TControl* c = dynamic_cast<TControl*>(component);
      if (!c) c = FindContainer(component);
      if (c) {
        FGroup->AddControl(c);
        FGroup->UpdateMarks();
      }
    }
  }
  InspectorUpdates = saved;
  if (ObjInspector) ObjInspector->SetSelection(FSelectionList);
}

void TRTCustomDesigner::SetSelections(TComponentList* List) {
  FGroup->Clear();
  NewSelectionList();
  for (int i = 0; List && i < List->Count(); ++i) {
    TComponent* c = List->Items(i);
    if (!c) continue;
    TControl* control = dynamic_cast<TControl*>(c);
    if (!control) control = FindContainer(c);
    if (control) FGroup->AddControl(control);
    FSelectionList->Add(c);
  }
  FGroup->UpdateMarks();
  if (ObjInspector) ObjInspector->SetSelection(FSelectionList);
}

std::string TRTCustomDesigner::UniqueName(const std::string& BaseName) {
  std::string name;
  UniqueComponentName(DesignedRoot(), BaseName, name);
  return name;
}

void TRTCustomDesigner::GetComponentNames(TClass Class, const std::function<void(const std::string&)>& Proc) {
  auto list = [&](TComponent* root, const std::string& prefix) {
    if (!root) return;
    for (int i = 0; i < root->ComponentCount(); ++i) {
      TComponent* c = root->Components(i);
      if (dynamic_cast<TRTContainer*>(c) || (Class && !c->InheritsFrom(Class))) continue;
      Proc(prefix + c->Name());
    }
  };
  list(DesignedRoot(), "");
  for (int i = 0; i < LinkedFormCount(); ++i) {
    TCustomForm* f = GetLinkedForm(i);
    list(GetDesignedRoot(f), f->Name() + ".");
  }
}

TComponent* TRTCustomDesigner::GetComponent(const std::string& Name) {
  size_t dot = Name.find('.');
  if (dot == std::string::npos) {
    TComponent* root = DesignedRoot();
    return root ? root->FindComponent(Name) : nullptr;
  }
  std::string formName = Name.substr(0, dot), rest = Name.substr(dot + 1);
  TComponent* found = nullptr;
  for (int i = 0; i < LinkedFormCount(); ++i) {
    TCustomForm* f = GetLinkedForm(i);
    if (f && SameText(f->Name(), formName)) {
      TComponent* root = GetDesignedRoot(f);
      found = root ? root->FindComponent(rest) : nullptr;
    }
  }
  return found;
}

std::string TRTCustomDesigner::GetComponentName(TComponent* Component) {
  if (!Component) return {};
  TComponent* form = Component->Owner();
  while (form && !IsForm(form) && form->Owner()) form = form->Owner();
  std::string result;
  if (Component->Owner() && Component->Owner() != FForm && Component->Owner() != DesignedRoot())
    result = Component->Owner()->Name() + "." + Component->Name();
  else
    result = Component->Name();
  if (result.empty()) UniqueComponentName(form ? form : DesignedRoot(), Component->ClassName(), result);
  return result;
}

std::string TRTCustomDesigner::GetObjectName(TObject* Instance) {
  auto* c = dynamic_cast<TComponent*>(Instance);
  if (!c) return {};
  return c->Name().empty() ? UniqueName(c->ClassName()) : c->Name();
}

TComponent* TRTCustomDesigner::CreateComponent(TClass Class, TComponent* Parent, int X1, int Y1, int X2, int Y2) {
  TComponent* r = InsertComponent(Class, dynamic_cast<TControl*>(Parent), {X1, Y1}, {X2, Y2});
  return r ? ComponentOf(r) : nullptr;
}

void TRTCustomDesigner::UpdateSelection(TObject* Sender) {
  if (!InspectorUpdates) return;
  TRTIDesigner::UpdateSelection(Sender);
}

void TRTCustomDesigner::SetForm(TCustomForm* Form) {
  if (Form == FForm || (Form && Form->Designer() && Form->Designer() != this)) return;
  FGroup->Clear();
  SetCurrentControl(nullptr);
  FGroup->Overlay->Attach(Form);
  if (FForm && FForm->Designer() == this) FForm->SetDesigner(nullptr);
  if (Form) {
    Form->SetDesigner(this);
    FForm = Form;
    SetComponentDesigning(Form, true);
    if (auto* surface = dynamic_cast<TRTIDataModuleForm*>(Form))
      if (surface->DesignedRoot()) SetComponentDesigning(surface->DesignedRoot(), true);
    FGroup->AddControl(Form);
  }
  FForm = Form;
  SetModified(false);
}

void TRTCustomDesigner::SetShowComponentCaption(bool Value) {
  if (Value == ShowComponentCaption) return;
  TRTIDesigner::SetShowComponentCaption(Value);
  if (!FForm || !FForm->ComponentState().Contains(csDesigning)) return;
  TComponent* root = DesignedRoot();
  for (TComponent* owner : {static_cast<TComponent*>(FForm), root}) {
    if (!owner) continue;
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TRTContainer*>(owner->Components(i))) SetContainerCaption(c, Value);
    if (owner == root) break;
  }
}

void TRTCustomDesigner::NotifyCreated() {
  if (KitDesignerCreatedHook()) KitDesignerCreatedHook()(this);
}

bool TRTCustomDesigner::IsLocked(TComponent* Component) {
  if (!Component) return false;
  TComponent* c = ComponentOf(Component);
  return std::find(LockedControls.begin(), LockedControls.end(), c) != LockedControls.end() ||
         std::find(LockedControls.begin(), LockedControls.end(), Component) != LockedControls.end();
}

bool TRTCustomDesigner::AddFormQuery(TDesignerCloseQuery Handler) {
  return AddMethodPair(FCloseQueryHandlers, Handler.Method.Data, Handler.Method.Code);
}

bool TRTCustomDesigner::RemoveFormQuery(TDesignerCloseQuery Handler) {
  return RemoveMethodPair(FCloseQueryHandlers, Handler.Method.Data, Handler.Method.Code);
}

void TRTCustomDesigner::SetLockedControls(const std::vector<TComponent*>& List) {
  LockedControls.clear();
  LockedControls.insert(LockedControls.end(), List.begin(), List.end());
}

void TRTCustomDesigner::GetLockedControls(TStrings* Names) {
  Names->Clear();
  for (TComponent* c : LockedControls) Names->AddObject(c->Name(), c);
}

void TRTCustomDesigner::HandleFormClose(TMessage& Message, TCustomForm* Form) {
  bool canClose = true;
  if (FCloseQueryHandlers) {
    std::vector<TMethod> handlers;
    for (int i = 0; i + 1 < FCloseQueryHandlers->Count(); i += 2)
      handlers.push_back(TMethod{FCloseQueryHandlers->Get(i + 1), FCloseQueryHandlers->Get(i)});
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
      try {
        const TDesignerCloseQuery handler(*it);
        handler(Form, canClose);
      } catch (...) {}
    }
  }
  if (!canClose) {
    Message.Result = 1;
    return;
  }
  Form->Close();
  if (!ObjInspector) return;
  NewSelectionList();
  TComponent* other = nullptr;
  for (int i = 0; Screen && i < Screen->CustomFormCount() && !other; ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (f == Form || !f->Visible()) continue;
    if (auto* d = dynamic_cast<TRTIDesigner*>(f->Designer()))
      if (d != this) other = GetDesignedRoot(f);
  }
  if (other) {
    FSelectionList->Add(other);
    ObjInspector->SetSelection(FSelectionList);
  } else {
    ObjInspector->SetSelection(nullptr);
  }
}

void TRTCustomDesigner::SelectAll() {
  if (!FForm) return;
  bool saved = InspectorUpdates;
  InspectorUpdates = false;
  FGroup->Clear();
  TComponent* root = DesignedRoot();
  for (int i = 0; root && i < root->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(root->Components(i));
    if (!c || !c->Parent()) continue;
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w && !w->Showing()) continue;
    FGroup->AddControl(c);
  }
  FGroup->UpdateMarks();
  InspectorUpdates = saved;
  UpdateSelection(root);
}

void TRTCustomDesigner::DeleteComponentByName(const std::string& Name) {
  if (Name.empty() || !FForm) return;
  TComponent* root = DesignedRoot();
  TComponent* c = root ? root->FindComponent(Name) : nullptr;
  if (!c) return;
  FGroup->Clear();
  c->Free();
  NewSelectionList();
  FSelectionList->Add(root);
  if (ObjInspector) ObjInspector->SetSelection(FSelectionList);
}

TRTContainer* TRTCustomDesigner::FindContainer(TComponent* Component) {
  if (!FForm || !Component) return nullptr;
  std::function<TRTContainer*(TWinControl*)> walk = [&](TWinControl* w) -> TRTContainer* {
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      if (auto* container = dynamic_cast<TRTContainer*>(c))
        if (container->Component() == Component) return container;
      if (auto* cw = dynamic_cast<TWinControl*>(c))
        if (TRTContainer* found = walk(cw)) return found;
    }
    return nullptr;
  };
  return walk(FForm);
}

} // namespace qxkit
