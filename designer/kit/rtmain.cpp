#include "kit/rtmain.h"

#include <algorithm>

#include "ui/forms.h" // platform/ui
#include "rtl/typinfo.h"
#include "ui/dialogs.h" // platform/ui
#include "ui/menus.h"   // platform/ui
#include "objinsp/objinsp.h"
#include "qxfw/qxdialogform.h"
#include "kit/kitstart.h"
#include "kit/level.h"
#include "kit/rtdesign.h"
#include "kit/rtsystem.h"
#include "kit/smalldialogs.h"
#include "kit/sysmenus.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TFrozenForm, "RTMain")
QX_IMPLEMENT_CLASS(TFramix, "RTMain")

// ---- Frozen forms ----

void THookProc::HookMessage(TControl*, TMessage& Message, const std::function<void(TMessage&)>& Next) {
  if (Message.Msg == WM_KEYDOWN || (Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MBUTTONDBLCLK)) {
    Message.Result = 0;
    return;
  }
  Next(Message);
}

TFrozenForm::TFrozenForm(TCustomForm* Form) : TComponent(nullptr), FForm(Form) {
  Form->FreeNotification(this);
  FreezeWindowTree(Form);
  SaveEvents(Form);
}

TFrozenForm::~TFrozenForm() { Unfreeze(); }

void TFrozenForm::FreezeWindowTree(TWinControl* Window) {
  auto* hook = new THookProc(Window);
  Window->AddHook(hook);
  Window->FreeNotification(this);
  FHooks.push_back(hook);
  for (int i = 0; i < Window->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Window->Controls(i));
    // A form inside this one keeps its own state.
    if (!child || child->InheritsFrom(TCustomForm::StaticClass())) continue;
    FreezeWindowTree(child);
  }
}

void TFrozenForm::SaveEvents(TComponent* Instance) {
  Instance->FreeNotification(this);
  for (PPropInfo p : GetPropList(Instance->ClassType(), tkMethods)) {
    TMethod m = GetMethodProp(Instance, p);
    if (!m.Code) continue;
    FEvents.push_back({Instance, p, m});
    SetMethodProp(Instance, p, TMethod{});
  }
  for (int i = 0; i < Instance->ComponentCount(); ++i) SaveEvents(Instance->Components(i));
}

void TFrozenForm::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Freed while frozen: its hook and its events are dropped, the others stay.
  for (auto it = FHooks.begin(); it != FHooks.end();) {
    if ((*it)->Window == AComponent) {
      delete *it;
      it = FHooks.erase(it);
    } else {
      ++it;
    }
  }
  FEvents.erase(
      std::remove_if(FEvents.begin(), FEvents.end(), [&](const TSaveprop& s) { return s.Instance == AComponent; }),
      FEvents.end());
  if (AComponent == FForm) FForm = nullptr;
}

void TFrozenForm::Unfreeze() {
  if (FUnfrozen) return;
  FUnfrozen = true;
  for (THookProc* h : FHooks) {
    h->Window->RemoveHook(h);
    h->Window->RemoveFreeNotification(this);
    delete h;
  }
  FHooks.clear();
  for (const TSaveprop& s : FEvents) SetMethodProp(s.Instance, s.Prop, s.Method);
  FEvents.clear();
}

// ---- TFramix ----

namespace {
int& BuilderInstanceCount() {
  static int count = 0;
  return count;
}
} // namespace

TFramix::TFramix(TComponent* AOwner) : TRTIBuilder(AOwner) {
  // A second builder is still made; the first stays the current one.
  if (BuilderInstanceCount() > 0) ShowMessage("Only one FramixSupport in all system.");
  ++BuilderInstanceCount();
  // The program's dialog forms are the kit's own windows: never designed, never frozen.
  if (CurrentBuilder() == this) SetDialogMadeProc([this](TComponent* Dialog) { AddRootComponent(Dialog); });
  DefGridX = 8;
  DefGridY = 8;
  DefSnap = true;
  DefShowGrid = true;
  DefShowComponentCaption = true;
  DefDesignOperation = TDesignOperation{doAdd, doDelete, doPaste, doPopUpMenu, doGroup};
  ShowWaitDialog = true;
  ShowObjInspector = true;
}

TFramix::~TFramix() { --BuilderInstanceCount(); }

// Before the owned controller goes: the windows that follow it are freed first.
void TFramix::BeforeDestruction() {
  if (CurrentBuilder() == this) SetDialogMadeProc(nullptr);
  UnhookApplication();
  TNotifyEvent activeFormChange = Screen ? Screen->OnActiveFormChange : TNotifyEvent();
  if (Screen) Screen->OnActiveFormChange = nullptr;
  if (FSystem) {
    TRTSystem* system = FSystem;
    FSystem = nullptr;
    system->Free();
  }
  if (FInspector) {
    qxinsp::TRTObjInspector* inspector = FInspector;
    FInspector = nullptr;
    inspector->Free();
  }
  if (Screen) Screen->OnActiveFormChange = activeFormChange;
  if (FLevelBar) FLevelBar->Free();
  FLevelBar = nullptr;
  for (TFrozenForm* f : FFrozen) f->Free();
  FFrozen.clear();
  TRTIBuilder::BeforeDestruction();
}

void TFramix::MakeLevelBar() {
  if (FLevelBar) return;
  FLevelBar = new TLevelForm(nullptr);
  AddRootComponent(FLevelBar);
  FLevelBar->FreeNotification(this);
}

void TFramix::SetShowLevelForm(bool Value) {
  FShowLevelForm = Value;
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csReading)) return;
  if (Value) {
    MakeLevelBar();
    FLevelBar->Show();
  } else if (FLevelBar) {
    FLevelBar->Free();
  }
}

void TFramix::Loaded() {
  TRTIBuilder::Loaded();
  if (CurrentBuilder() == this) SetKitActive(true);
}

void TFramix::SetKitActive(bool On) {
  if (On == FKitActive || ComponentState().Contains(csDesigning)) {
    FKitActive = On;
    return;
  }
  if (On && !FController) {
    FController = new TRTController(this);
    FController->AddFormDesignNotify(TFormDesignNotifyEvent::Bind<&TFramix::AssignDesigner>(this));
    FController->AddDesignPermission(TDesignPermissionEvent::Bind<&TFramix::QueryDesigner>(this));
    FController->AddStateNotify(TStateNotifyEvent::Bind<&TFramix::BuilderStateNotify>(this));
    FController->AddStateChanging(TStateChangingProc::Bind<&TRTIBuilder::DoStateChanging>(this));
  }
  if (On) CreatePackMenuItems();
  if (On) {
    MakeLevelBar();
    if (!ComponentState().Contains(csReading)) {
      if (FShowLevelForm)
        FLevelBar->Show();
      else
        FLevelBar->Hide();
    }
  } else if (FLevelBar) {
    FLevelBar->Free();
  }
  FKitActive = On;
}

void TFramix::SaveForm(TCustomForm* Form) {
  if (KitHooks().SaveForm) KitHooks().SaveForm(Form);
}

TStateChangeType TFramix::GetState() { return FController ? FController->State() : 0; }

void TFramix::SetState(TStateChangeType State) {
  if (FController) FController->SetState(State);
}

void TFramix::AddRootComponent(TComponent* Component) {
  if (!Component || IsRootComponent(Component)) return;
  FRootComponents.push_back(Component);
  Component->FreeNotification(this);
}

bool TFramix::IsRootComponent(TComponent* Component) const {
  return std::find(FRootComponents.begin(), FRootComponents.end(), Component) != FRootComponents.end();
}

void TFramix::Notification(TComponent* AComponent, TOperation Operation) {
  TRTIBuilder::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  FRootComponents.erase(std::remove(FRootComponents.begin(), FRootComponents.end(), AComponent), FRootComponents.end());
  if (AComponent == FController) FController = nullptr;
  if (AComponent == FLevelBar) FLevelBar = nullptr;
  if (AComponent == FSystem) FSystem = nullptr;
  if (AComponent == FInspector) FInspector = nullptr;
}

TRTIObjInspector* TFramix::GetObjInspector() { return FInspector; }

void TFramix::EnsureInspector() {
  if (FInspector) return;
  FInspector = new qxinsp::TRTObjInspector(nullptr);
  FInspector->FreeNotification(this);
  AddRootComponent(FInspector->GetInspectorForm());
  if (OnObjInspectorCreate) OnObjInspectorCreate(FInspector);
}

void TFramix::SetShowObjInspector(bool Value) {
  ShowObjInspector = Value;
  if (FSystem && GetState() == 1) FSystem->SetActive(Value);
}

TRTISystem* TFramix::GetSystem() { return FSystem; }

void TFramix::SetShowSystemForm(bool Value) {
  FShowSystemForm = Value;
  if (FSystem && GetState() == 1) FSystem->SetShowForm(Value);
}

void TFramix::EnsureSystem() {
  if (!FSystem) {
    FSystem = new TRTSystem(nullptr);
    FSystem->FreeNotification(this);
    FSystem->OnActivate = TNotifyEvent::Bind<&TFramix::ShareInspector>(this);
    BindSystemCommands();
    if (OnRTSystemCreate) OnRTSystemCreate(FSystem);
    TRTWaitform* wait = nullptr;
    if (ShowWaitDialog) {
      wait = new TRTWaitform(this);
      AddRootComponent(wait);
      wait->Show();
      Application->ProcessMessages();
    }
    try {
      FillPalette(FSystem, PendingRegistrations());
    } catch (...) {
      if (wait) wait->Free();
      throw;
    }
    if (wait) wait->Free();
  }
  FSystem->SetShowForm(FShowSystemForm);
  if (FSystem->Window()) AddRootComponent(FSystem->Window());
}

void TFramix::ShareInspector(TObject*) {
  TRTIObjInspector* inspector = GetObjInspector();
  ForEachForm([&](TCustomForm* Form, bool&) {
    if (TRTIDesigner* d = DesignerOf(Form)) d->ObjInspector = inspector;
    return false;
  });
}

bool TFramix::AppWndProc(TMessage& Message) {
  if (Message.Msg != CM_APPKEYDOWN || !FSystem || !CanHandleSystemShortCut(Message)) return false;
  TMainMenu* menu = FSystem->GetMenu();
  if (!menu) return false;
  TShortCut key = ShortCut(uint16_t(Message.WParam), KeyDataToShiftState(int32_t(Message.LParam)));
  TMenuItem* item = menu->FindItem(key, fkShortCut);
  if (!item || !item->Enabled()) return false;
  Message.Result = 1;
  item->Click();
  return true;
}

void TFramix::HookApplication() {
  if (FAppHooked || !Application) return;
  Application->HookMainWindow([this](TMessage& Message) { return AppWndProc(Message); }, this);
  FAppHooked = true;
}

void TFramix::UnhookApplication() {
  if (!FAppHooked) return;
  if (Application) Application->UnhookMainWindow(this);
  FAppHooked = false;
}

void TFramix::AssignDesigner(TCustomForm* Form) {
  TRTIDesigner* d = DesignerOf(Form);
  if (d) {
    d->DesignOperations = DefDesignOperation;
    d->SetGridX(DefGridX);
    d->SetGridY(DefGridY);
    d->SetSnapToGrid(DefSnap);
    d->SetShowGrid(DefShowGrid);
    d->SetShowComponentCaption(DefShowComponentCaption);
    d->ObjInspector = FInspector;
    if (auto* kit = dynamic_cast<TRTCustomDesigner*>(d))
      kit->AddFormQuery(TDesignerCloseQuery::Bind<&TFramix::FormCloseQuery>(this));
  }
  if (OnAssignDesigner) OnAssignDesigner(Form);
}

// The inspector shows the selection of the first visible designed form, or
// the form's designed root when nothing is selected.
void TFramix::InspectActiveDesigner() {
  if (!FInspector) return;
  TRTIDesigner* designer = nullptr;
  ForEachForm([&](TCustomForm* Form, bool& Continue) {
    if (!DesignerOf(Form) || !Form->Visible()) return false;
    designer = DesignerOf(Form);
    Continue = false;
    return true;
  });
  if (!designer) return;
  TComponentList list(false);
  designer->GetSelections(&list);
  if (list.Count() == 0 && designer->Form()) list.Add(GetDesignedRoot(designer->Form()));
  FInspector->SetSelection(&list);
}

void TFramix::FormCloseQuery(TCustomForm* Form, bool& CanClose) { DoFormClose(Form, CanClose); }

void TFramix::QueryDesigner(TComponent* Root, bool& Accept) {
  auto* form = dynamic_cast<TCustomForm*>(Root);
  if (IsRootComponent(Root)) {
    Accept = false;
    return;
  }
  if (Accept && OnAssignQueryDesigner) OnAssignQueryDesigner(Root, Accept);
  if (!Accept && form) FreezeForm(form);
}

TFrozenForm* TFramix::FrozenRecord(TCustomForm* Form) const {
  for (TFrozenForm* f : FFrozen)
    if (f->Form() == Form) return f;
  return nullptr;
}

void TFramix::FreezeForm(TCustomForm* Form) {
  if (!Form || IsRootComponent(Form) || FrozenRecord(Form)) return;
  FFrozen.push_back(new TFrozenForm(Form));
}

void TFramix::UnfreezeForm(TCustomForm* Form) {
  TFrozenForm* record = FrozenRecord(Form);
  if (!record) return;
  FFrozen.erase(std::find(FFrozen.begin(), FFrozen.end(), record));
  record->Unfreeze();
  record->Free();
}

void TFramix::BuilderStateNotify(TStateChangeType OldState, TStateChangeType NewState, bool After) {
  if (OldState == 0 && NewState == 1) {
    if (!After) {
      // Records left from an earlier design period (forms freed while frozen).
      for (TFrozenForm* f : FFrozen) f->Free();
      FFrozen.clear();
      EnsureSystem();
      EnsureInspector();
      HookApplication();
      // Builders never appear in the inspector's component list.
      FInspector->AddToObjectList({TRTIBuilder::StaticClass()});
      if (OnEnteringDesign) OnEnteringDesign(this);
    } else {
      if (FFirstDesign && FSystem) {
        FSystem->SetInspector(FInspector);
        FSystem->SetUpToolBar();
      }
      InspectActiveDesigner();
      if (OnEnterDesign) OnEnterDesign(this);
    }
  } else if (OldState == 1 && NewState == 0) {
    if (!After) {
      if (OnEnteringRun) OnEnteringRun(this);
    } else {
      std::vector<TFrozenForm*> frozen;
      frozen.swap(FFrozen);
      for (TFrozenForm* f : frozen) f->Free();
      if (FInspector) FInspector->SetVisible(false);
      UnhookApplication();
      if (FSystem && FSystem->Window()) FSystem->Window()->Hide();
      FFirstDesign = false;
      if (OnEnterRun) OnEnterRun(this);
    }
  }
}

} // namespace qxkit
