#include "kit/sysmenus.h"

#include "ui/dialogs.h" // platform/ui
#include "rtl/contnrs.h"
#include "kit/ctrlcore.h"
#include "kit/fixdfm.h"
#include "kit/frmtopas.h"
#include "kit/kitstart.h"
#include "kit/rtdesign.h"
#include "kit/rtsystem.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TPackMenuItems, "SysMenus")

namespace {

TPackMenuItems*& Instance() {
  static TPackMenuItems* instance = nullptr;
  return instance;
}

// The hook on the main form's window while design lasts: its close goes through Exit.
class TMainFormHook : public TControlHook {
 public:
  explicit TMainFormHook(TPackMenuItems* Owner) : FOwner(Owner) {}
  void HookMessage(TControl*, TMessage& Message, const std::function<void(TMessage&)>& Next) override {
    if (Message.Msg == WM_CLOSE && FOwner->Intercepts()) {
      FOwner->ExitBuilder();
      if (!Application->Terminated()) return;
    }
    Next(Message);
  }

 private:
  TPackMenuItems* FOwner;
};

TMainFormHook*& HookInstance() {
  static TMainFormHook* hook = nullptr;
  return hook;
}

std::vector<TControl*> SelectedControls(TRTIDesigner* Designer) {
  TComponentList list(false);
  Designer->GetSelections(&list);
  std::vector<TControl*> controls;
  for (int i = 0; i < list.Count(); ++i)
    if (auto* c = dynamic_cast<TControl*>(list.Items(i))) controls.push_back(c);
  return controls;
}

} // namespace

TPackMenuItems::TPackMenuItems(TComponent* AOwner) : TComponent(AOwner) {}

TPackMenuItems::~TPackMenuItems() {
  UnhookMainForm();
  if (Controller && CurrentBuilder() && CurrentBuilder()->GetController() == Controller)
    Controller->RemoveStateNotify(TStateNotifyEvent::Bind<&TPackMenuItems::StateNotify>(this));
  if (Instance() == this) Instance() = nullptr;
}

bool TPackMenuItems::Intercepts() const {
  return !ComponentState().Contains(csDestroying) && !FClosingMain && Application->MainForm() && Controller &&
         Controller->State() == 1;
}

void TPackMenuItems::RegisterStateNotify() {
  TRTIBuilder* builder = CurrentBuilder();
  if (!builder || !builder->GetController() || Controller == builder->GetController()) return;
  Controller = builder->GetController();
  Controller->AddStateNotify(TStateNotifyEvent::Bind<&TPackMenuItems::StateNotify>(this));
}

bool TPackMenuItems::BindCommand(const std::string& Name, TNotifyEvent Handler) {
  if (!System) return false;
  TMenuItem* item = FindSystemMenuItem(System, Name);
  if (!item) return false;
  item->OnClick = Handler;
  return true;
}

bool TPackMenuItems::BindCommands() {
  if (TRTIBuilder* builder = CurrentBuilder()) System = dynamic_cast<TRTSystem*>(builder->GetSystem());
  struct TRow {
    const char* Name;
    TNotifyEvent Handler;
  };
  const TRow rows[] = {
      {"MSAVE", TNotifyEvent::Bind<&TPackMenuItems::MSAVEClick>(this)},
      {"MSAVEDFM", TNotifyEvent::Bind<&TPackMenuItems::MSAVEDFMClick>(this)},
      {"MLOADDFM", TNotifyEvent::Bind<&TPackMenuItems::MLOADDFMClick>(this)},
      {"MCUT", TNotifyEvent::Bind<&TPackMenuItems::MCUTClick>(this)},
      {"MCOPY", TNotifyEvent::Bind<&TPackMenuItems::MCOPYClick>(this)},
      {"MPASTE", TNotifyEvent::Bind<&TPackMenuItems::MPASTEClick>(this)},
      {"MDELETE", TNotifyEvent::Bind<&TPackMenuItems::MDELETEClick>(this)},
      {"MSELECTALL", TNotifyEvent::Bind<&TPackMenuItems::MSELECTALLClick>(this)},
      {"MALIGNGRID", TNotifyEvent::Bind<&TPackMenuItems::MALIGNGRIDClick>(this)},
      {"MBRINGTOFRONT", TNotifyEvent::Bind<&TPackMenuItems::MBRINGTOFRONTClick>(this)},
      {"MSENDTOBACK", TNotifyEvent::Bind<&TPackMenuItems::MSENDTOBACKClick>(this)},
      {"MTOOLBAR", TNotifyEvent::Bind<&TPackMenuItems::MTOOLBARClick>(this)},
      {"MOBJECTINSPECTOR", TNotifyEvent::Bind<&TPackMenuItems::MOBJECTINSPECTORClick>(this)},
      {"MMAINMENU", TNotifyEvent::Bind<&TPackMenuItems::MMAINMENUClick>(this)},
      {"MAUTOHIDE", TNotifyEvent::Bind<&TPackMenuItems::MAUTOHIDEClick>(this)},
      {"MRUN", TNotifyEvent::Bind<&TPackMenuItems::MRUNClick>(this)},
      {"MEXIT", TNotifyEvent::Bind<&TPackMenuItems::MEXITClick>(this)},
      {"MFORMCLOSE", TNotifyEvent::Bind<&TPackMenuItems::MFORMCLOSEClick>(this)},
      {"MPASSWORD", TNotifyEvent::Bind<&TPackMenuItems::MPASSWORDClick>(this)},
      {"MSYSTEMFILE", TNotifyEvent::Bind<&TPackMenuItems::MSYSTEMFILEClick>(this)},
      {"MDELETEPROJECT", TNotifyEvent::Bind<&TPackMenuItems::MDELETEPROJECTClick>(this)},
      {"MALIGN", TNotifyEvent::Bind<&TPackMenuItems::MALIGNClick>(this)},
      {"MTABORDER", TNotifyEvent::Bind<&TPackMenuItems::MTABORDERClick>(this)},
      {"MFOLDER", TNotifyEvent::Bind<&TPackMenuItems::MFOLDERClick>(this)},
      {"MLOCK", TNotifyEvent::Bind<&TPackMenuItems::MLOCKClick>(this)},
      {"MVIEWFORM", TNotifyEvent::Bind<&TPackMenuItems::MVIEWFORMClick>(this)},
      {"MENVSYSTEM", TNotifyEvent::Bind<&TPackMenuItems::MENVSYSTEMClick>(this)},
      {"MUSEUNIT", TNotifyEvent::Bind<&TPackMenuItems::MUSEUNITClick>(this)},
  };
  bool result = false;
  for (const TRow& row : rows) result = BindCommand(row.Name, row.Handler);
  return result;
}

TRTIDesigner* TPackMenuItems::ActiveDesigner() { return GetActiveDesigner(); }

void TPackMenuItems::HookMainForm() {
  TForm* main = Application->MainForm();
  if (!main || FHookedForm == main) return;
  UnhookMainForm();
  if (!HookInstance()) HookInstance() = new TMainFormHook(this);
  main->AddHook(HookInstance());
  FHookedForm = main;
  main->FreeNotification(this);
}

void TPackMenuItems::UnhookMainForm() {
  if (!FHookedForm) return;
  if (HookInstance()) FHookedForm->RemoveHook(HookInstance());
  FHookedForm->RemoveFreeNotification(this);
  FHookedForm = nullptr;
}

void TPackMenuItems::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FHookedForm) FHookedForm = nullptr;
  if (AComponent == System) System = nullptr;
  if (AComponent == SavedMenu) SavedMenu = nullptr;
}

void TPackMenuItems::StateNotify(TStateChangeType OldState, TStateChangeType NewState, bool After) {
  if (!After) return;
  if (OldState == 0 && NewState == 1) HookMainForm();
  if (OldState == 1 && NewState == 0) UnhookMainForm();
}

bool TPackMenuItems::ExitBuilder() {
  TGuard guard(Running, rgExit);
  if (!guard.Entered()) return false;
  bool goOn = false;
  TForm* main = Application->MainForm();
  if (main && DesignerOf(main)) {
    // Our own close request passes the hook (else it would come back here without end).
    FClosingMain = true;
    LRESULT answer = SendMessage(main->Handle(), WM_CLOSE, 0, 0);
    FClosingMain = false;
    goOn = answer != 1;
  } else {
    bool refused = false;
    for (int i = 0; i < Screen->CustomFormCount() && !refused; ++i) {
      TCustomForm* f = Screen->CustomForms(i);
      if (f && DesignerOf(f) && SendMessage(f->Handle(), WM_CLOSE, 0, 0) != 0) refused = true;
    }
    if (!refused) {
      Application->Terminate();
      goOn = true;
    }
  }
  if (goOn) {
    if (TRTIObjInspector* inspector = GetObjInspector()) inspector->SetSelection(nullptr);
    UnhookMainForm();
    Screen->OnActiveFormChange = nullptr;
  }
  return goOn;
}

bool TPackMenuItems::RouteClipboard(UINT Msg) {
  TRTIObjInspector* inspector = GetObjInspector();
  (void)inspector;
  TForm* active = Screen->ActiveForm();
  TCustomForm* inspectorWindow = nullptr;
  if (TRTIBuilder* builder = CurrentBuilder())
    if (auto* system = dynamic_cast<TRTSystem*>(builder->GetSystem()))
      inspectorWindow = dynamic_cast<TCustomForm*>(system->Inspector());
  if (inspectorWindow && active == inspectorWindow && active->ActiveControl()) {
    SendMessage(active->ActiveControl()->Handle(), Msg, 0, 0);
    return true;
  }
  TWinControl* focused = Screen->ActiveControl();
  // A designed form's own controls never take clipboard commands: the designer does.
  if (focused && !DesignerOf(GetParentForm(focused)))
    if (SendMessage(focused->Handle(), Msg, 0, 0) != 0) return true;
  return false;
}

void TPackMenuItems::MSAVEClick(TObject*) {
  if (TRTIDesigner* d = ActiveDesigner()) SaveDesignedForm(d->Form(), true);
}

void TPackMenuItems::MSAVEDFMClick(TObject*) {
  TGuard guard(Running, rgSaveDfm);
  if (!guard.Entered() || !System) return;
  TRTIDesigner* d = ActiveDesigner();
  if (!d) return;
  // The unit first, then the form file beside it.
  TComponent* root = d->Form();
  if (auto* surface = dynamic_cast<TRTIDataModuleForm*>(root)) root = surface->DesignedRoot();
  TFormToPas::WriteUnit(root, d);
  ExportFormToDfm(d->Form(), false);
}

void TPackMenuItems::MLOADDFMClick(TObject*) {
  TGuard guard(Running, rgLoadDfm);
  if (!guard.Entered()) return;
  TOpenDialog dialog(nullptr);
  dialog.Filter = "Delphi .DFM File|*.dfm";
  dialog.InitialDir = KitWorkFolder();
  if (!dialog.Execute() || dialog.FileName.empty()) return;
  TRTIBuilder* builder = CurrentBuilder();
  ImportDfm(dialog.FileName, builder ? builder->GetController() : nullptr);
}

void TPackMenuItems::MCUTClick(TObject*) {
  if (RouteClipboard(WM_CUT)) return;
  if (auto* d = dynamic_cast<TRTCustomDesigner*>(ActiveDesigner())) d->DeleteSelection(true);
}

void TPackMenuItems::MCOPYClick(TObject*) {
  if (RouteClipboard(WM_COPY)) return;
  if (TRTIDesigner* d = ActiveDesigner()) d->CopySelection();
}

void TPackMenuItems::MPASTEClick(TObject*) {
  if (RouteClipboard(WM_PASTE)) return;
  if (TRTIDesigner* d = ActiveDesigner()) d->PasteFromClipboard();
}

void TPackMenuItems::MDELETEClick(TObject*) {
  if (auto* d = dynamic_cast<TRTCustomDesigner*>(ActiveDesigner())) d->DeleteSelection(false);
}

void TPackMenuItems::MSELECTALLClick(TObject*) {
  if (TRTIDesigner* d = ActiveDesigner()) d->SelectAll();
}

void TPackMenuItems::MALIGNGRIDClick(TObject*) {
  TRTIDesigner* d = ActiveDesigner();
  if (!d) return;
  for (TControl* c : SelectedControls(d)) {
    TPoint p{c->Left(), c->Top()};
    d->AlignToGrid(p);
    c->SetBounds(p.X, p.Y, c->Width(), c->Height());
  }
  d->Modified();
}

void TPackMenuItems::MBRINGTOFRONTClick(TObject*) {
  if (TRTIDesigner* d = ActiveDesigner())
    for (TControl* c : SelectedControls(d)) c->BringToFront();
}

void TPackMenuItems::MSENDTOBACKClick(TObject*) {
  if (TRTIDesigner* d = ActiveDesigner())
    for (TControl* c : SelectedControls(d)) c->SendToBack();
}

void TPackMenuItems::MTOOLBARClick(TObject* Sender) {
  if (!System) return;
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) item = FindSystemMenuItem(System, "MTOOLBAR");
  if (!item) return;
  System->ShowToolBar(!item->Checked());
  item->SetChecked(!item->Checked());
}

void TPackMenuItems::MOBJECTINSPECTORClick(TObject*) {
  if (System) System->SetActive(true);
}

void TPackMenuItems::MMAINMENUClick(TObject*) {
  if (!System) return;
  // The window manager's window menu takes no entries of a program: the menu comes back
  // through the system window's pop-up menu instead.
  if (TMainMenu* menu = System->GetMenu()) {
    SavedMenu = menu;
    menu->FreeNotification(this);
    System->SetMenu(nullptr);
    if (System->Window()) System->Window()->SetMenuRestoreEntry(true);
  } else if (SavedMenu) {
    System->SetMenu(SavedMenu);
    if (System->Window()) System->Window()->SetMenuRestoreEntry(false);
  }
}

void TPackMenuItems::MAUTOHIDEClick(TObject* Sender) {
  if (!System) return;
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) item = FindSystemMenuItem(System, "MAUTOHIDE");
  if (!item) return;
  item->SetChecked(!item->Checked());
  System->SetAutoScrHide(item->Checked());
}

void TPackMenuItems::MRUNClick(TObject*) {
  if (TRTIBuilder* builder = CurrentBuilder()) builder->SetState(0);
}

void TPackMenuItems::MEXITClick(TObject*) { ExitBuilder(); }

void TPackMenuItems::MFORMCLOSEClick(TObject*) {
  if (TRTIDesigner* d = ActiveDesigner())
    if (d->Form()) PostMessage(d->Form()->Handle(), WM_CLOSE, 0, 0);
}

void TPackMenuItems::MPASSWORDClick(TObject*) {}

// ---- The single instance ----

TPackMenuItems* PackMenuItems() { return Instance(); }

void CreatePackMenuItems() {
  if (!Instance()) Instance() = new TPackMenuItems(Application);
  Instance()->RegisterStateNotify();
}

bool BindSystemCommands() { return Instance() ? Instance()->BindCommands() : false; }

TClass SelectedClassProvider() {
  TRTIBuilder* builder = CurrentBuilder();
  auto* system = builder ? dynamic_cast<TRTSystem*>(builder->GetSystem()) : nullptr;
  TRTComponentPalette* palette = system ? system->GetPalette() : nullptr;
  return palette ? palette->GetSelectedClass() : nullptr;
}

void InstallClassProvider() {
  if (!KitHooks().SelectedPaletteClass) KitHooks().SelectedPaletteClass = SelectedClassProvider;
  if (!PaletteClassHookSet()) SetPaletteClassHook(SelectedClassProvider);
}

void FreeMainFormHook() {
  if (Instance()) Instance()->UnhookMainForm();
  delete HookInstance();
  HookInstance() = nullptr;
}

} // namespace qxkit
