#include "qxfw/qxsystem.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "qxfw/qxfiles.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxutils.h"
#include "ui/forms.h" // platform/ui
#include "ui/menus.h" // platform/ui
#include "rtl/sysutils.h"

namespace qxfw {

// An entry of the Windows menu for one open designed form.
class TNewMenuItem : public TMenuItem {
  QX_CLASS(TNewMenuItem, TMenuItem)
  explicit TNewMenuItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  TForm* Form() const { return FForm; }
  void SetForm(TForm* F);
  void Click() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TForm* FForm = nullptr;
};

QX_IMPLEMENT_CLASS(TNewMenuItem, "QXSystem")

namespace {

struct TRegMenuItemObj : TObject {
  std::string itemName, caption;
  TMenuCommandProc handler = nullptr;
  void Click(TObject* Sender) {
    if (handler) handler(Sender);
  }
};

// Drops registered state-change controls that are destroyed.
class TQXStateChangeRootComp : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<TComponent*> controls;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
      controls.erase(std::remove(controls.begin(), controls.end(), AComponent), controls.end());
  }
};

struct Hub {
  uint8_t state = ssRun;
  uint8_t entering = ssRun;
  bool testRun = false;
  int stateLock = 0;
  int mainFormCloseLock = 0; // a print job keeps the main form open
  int refreshLock = 0;
  TClass rootFormClass = nullptr;
  bool copying = false;
  std::vector<TStartUpProc> startUp, designer;
  std::vector<std::unique_ptr<TRegMenuItemObj>> menus; // owned: freed also when the program ends
  std::vector<TStateChangeProc> stateProcs;
  TQXStateChangeRootComp* stateRoot = nullptr;
  std::vector<std::pair<TClass, TClass>> designerClasses;
  std::vector<TClass> excluded, inspectorHidden, designerHidden, windowMenuExcluded;
  std::vector<TPhaseProc> login, logout;
  std::vector<TStartUpProc> projectChange;
  std::vector<TStartUpProc> lockChange;
  TSystemHooks hooks;
};

Hub& H() {
  static Hub h;
  return h;
}

template <class T>
void AddOnce(std::vector<T>& list, T item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

bool IsRootForm(TObject* o) { return o && o->InheritsFrom(GetRootFormClass()); }

void RefreshLevelWindow() {
  if (H().hooks.LevelWindowUpdate) H().hooks.LevelWindowUpdate(H().state);
}

void Notify(uint8_t oldState, uint8_t newState, int phase) {
  TMessage m{};
  m.Msg = QXM_STATECHANGE;
  m.WParam = WPARAM(phase);
  m.LParam = LPARAM(uint32_t(oldState) | (uint32_t(newState) << 16));
  if (H().stateRoot) {
    // A control freed by an earlier one is skipped: each must still be registered.
    const std::vector<TComponent*> snapshot = H().stateRoot->controls;
    for (TComponent* c : snapshot) {
      const auto& now = H().stateRoot ? H().stateRoot->controls : snapshot;
      if (std::find(now.begin(), now.end(), c) == now.end()) continue;
      if (auto* control = dynamic_cast<TControl*>(c)) {
        control->Perform(m.Msg, m.WParam, m.LParam);
      } else if (auto* listener = dynamic_cast<IStateChangeListener*>(c)) {
        TMessage copy = m;
        listener->StateChangeMessage(copy);
      }
    }
  }
  for (TStateChangeProc p : std::vector<TStateChangeProc>(H().stateProcs)) p(oldState, newState, phase);
}

void MultiUserEnd(uint8_t target) {
  TSystemHooks& k = H().hooks;
  if (!k.MultiUserSwitch || !k.MultiUserSwitch()) return;
  if (k.ReloadMultiUser) k.ReloadMultiUser(true);
  bool v = k.MarkFormsMultiUser ? k.MarkFormsMultiUser(target == ssRun) : false;
  if (k.SaveMultiUser) k.SaveMultiUser(v);
}

void Switch(uint8_t target) {
  Hub& h = H();
  TSystemHooks& k = h.hooks;
  if (h.stateLock > 0) return;
  if (target == h.state) {
    RefreshLevelWindow();
    return;
  }
  if (!Application || !IsRootForm(Application->MainForm())) return;
  if (IsModalFormShowing()) throw Exception("System in ShowModal mode, can't change state now!");
  if (h.testRun) {
    if (h.state == ssDesign && target == ssRun) {
      if (k.EngineDebug) k.EngineDebug(1);
    } else if (h.state == ssRun && target == ssDesign) {
      if (k.EngineDebug) k.EngineDebug(0);
      h.testRun = false;
    } else {
      RefreshLevelWindow();
      return;
    }
  } else if (target == ssDesign && k.CheckDesignRight && !k.CheckDesignRight()) {
    RefreshLevelWindow();
    return;
  }
  if (k.EngineErrorClear) k.EngineErrorClear();
  if (h.state == ssDesign && k.CompileAll && !k.CompileAll(0)) {
    RefreshLevelWindow();
    return;
  }
  int answer = 0;
  if (target == ssRun) {
    if (k.QueryDesignedForms) k.QueryDesignedForms(answer, true);
    if (answer == 2) {
      RefreshLevelWindow();
      return;
    }
  }
  // Run: the state window alone; design: the system bar and the inspector;
  // move: designers for moving only, with the state window.
  const uint8_t controllerState = target == ssRun ? 0 : 1;
  const bool showLevel = target != ssDesign;
  const bool showTools = target == ssDesign;

  const uint8_t old = h.state;
  Notify(old, target, 0);
  if (target == ssRun && k.QueryDesignedForms) k.QueryDesignedForms(answer, false);

  auto callback = std::move(k.KitControllerCallback);
  k.KitControllerCallback = nullptr;
  h.entering = target;
  bool reached = k.ControllerState ? k.ControllerState(controllerState) : true;
  k.KitControllerCallback = std::move(callback);
  if (!reached) {
    RefreshLevelWindow();
    return;
  }
  h.state = target;
  if (k.SystemWindowVisible) k.SystemWindowVisible(showTools);
  if (showLevel) {
    if (k.LevelWindowShow) k.LevelWindowShow();
  } else if (k.LevelWindowClose) {
    k.LevelWindowClose();
  }
  if (k.InspectorRefresh) k.InspectorRefresh(true);
  if (k.InspectorVisible) k.InspectorVisible(showTools);
  Notify(old, target, 1);
  if (target != ssRun && k.MainFormState) k.MainFormState(target == ssMove ? 0 : 1);
  RefreshLevelWindow();
}

void RunMenuCommand(TObject*) { SetSystemState(ssRun); }
void DebugRunMenuCommand(TObject*) { StartTestRun(); }

// Registrations of the hub itself, made when the program starts.
struct HubInit {
  HubInit() {
    RegisterMenuCommand("menuRunRun", "", &RunMenuCommand);
    RegisterMenuCommand("menuRunDebugRun", "", &DebugRunMenuCommand);
    // A new designed form may not take a name in use.
    RegisterNameConflictProc([](const std::string&, char) { throw ENewFormException(MsgText(101, 156)); });
  }
} hubInit;

} // namespace

uint8_t GetSystemState() { return H().state; }
uint8_t GetEnteringState() { return H().entering; }

void SetSystemState(uint8_t Target) {
  H().entering = Target;
  struct End {
    uint8_t target;
    ~End() noexcept(false) {
      if (std::uncaught_exceptions() == 0) MultiUserEnd(target);
    }
  } end{Target};
  Switch(Target);
}

bool IsTestRun() { return H().testRun; }

void StartTestRun() {
  if (H().state != ssDesign || H().testRun) return;
  H().testRun = true;
  try {
    SetSystemState(ssRun);
  } catch (...) {
    if (H().state != ssRun) H().testRun = false;
    throw;
  }
  if (H().state != ssRun) H().testRun = false;
}

void LockStateChange() { ++H().stateLock; }
void UnlockStateChange() {
  if (H().stateLock > 0) --H().stateLock;
}
bool StateChangeAllowed() { return H().stateLock <= 0; }
void LockRefresh() { ++H().refreshLock; }
void UnlockRefresh() {
  if (H().refreshLock > 0) --H().refreshLock;
}
bool RefreshAllowed() { return H().refreshLock <= 0; }
void LockMainFormClose() { ++H().mainFormCloseLock; }
void UnlockMainFormClose() {
  if (H().mainFormCloseLock > 0) --H().mainFormCloseLock;
}
bool MainFormCloseAllowed() { return H().mainFormCloseLock <= 0; }

uint8_t GetFormState(TComponent* Form) {
  if (!IsRootForm(Form)) return ssRun;
  return uint8_t(static_cast<TControl*>(static_cast<TForm*>(Form))->Perform(QXM_GETFORMSTATE, 0, 0));
}

void SetFormState(TComponent* Form, uint8_t State) {
  if (!IsRootForm(Form)) return;
  auto* control = static_cast<TControl*>(static_cast<TForm*>(Form));
  uint8_t old = GetFormState(Form);
  if (old == State) return;
  LPARAM l = LPARAM(uint32_t(old) | (uint32_t(State) << 16));
  control->Perform(QXM_STATECHANGE, 0, l);
  if (State != ssRun && H().hooks.FormEnteredDesign) H().hooks.FormEnteredDesign(Form);
  control->Perform(QXM_STATECHANGE, 1, l);
}

TClass GetRootFormClass() { return H().rootFormClass ? H().rootFormClass : TNewRootForm::StaticClass(); }
void SetRootFormClass(TClass C) { H().rootFormClass = C; }

void RegisterStartUpProc(TStartUpProc Proc) {
  if (Proc) AddOnce(H().startUp, Proc);
}
void RunStartUpProcs() {
  for (TStartUpProc p : std::vector<TStartUpProc>(H().startUp)) p();
}
void RegisterDesignerProc(TStartUpProc Proc) {
  if (Proc) H().designer.push_back(Proc);
}
void RunDesignerProcs() {
  for (TStartUpProc p : std::vector<TStartUpProc>(H().designer)) p();
}

void RegisterMenuCommand(const std::string& ItemName, const std::string& Caption, TMenuCommandProc Handler) {
  auto r = std::make_unique<TRegMenuItemObj>();
  r->itemName = Trim(ItemName);
  r->caption = Trim(Caption);
  r->handler = Handler;
  H().menus.push_back(std::move(r));
}

void BindMenuCommands() {
  if (!H().hooks.FindMenuItem) return;
  for (const auto& owned : H().menus) {
    TRegMenuItemObj* r = owned.get();
    TMenuItem* item = H().hooks.FindMenuItem(r->itemName);
    if (!item) continue;
    if (!r->caption.empty()) item->SetCaption(r->caption);
    item->OnClick = TNotifyEvent::Bind<&TRegMenuItemObj::Click>(r);
  }
}

void RegisterStateChangeProc(TStateChangeProc Proc) {
  if (Proc) H().stateProcs.push_back(Proc);
}

void RegisterStateChangeControl(TComponent* Control) {
  if (!Control) return;
  if (!H().stateRoot) H().stateRoot = new TQXStateChangeRootComp(nullptr);
  auto& list = H().stateRoot->controls;
  if (std::find(list.begin(), list.end(), Control) != list.end()) return;
  list.push_back(Control);
  Control->FreeNotification(H().stateRoot);
}

void UnregisterStateChangeControl(TComponent* Control) {
  if (!H().stateRoot || !Control) return;
  auto& list = H().stateRoot->controls;
  list.erase(std::remove(list.begin(), list.end(), Control), list.end());
  Control->RemoveFreeNotification(H().stateRoot);
}

void RegisterFormDesignerClass(TClass FormClass, TClass DesignerClass) {
  H().designerClasses.emplace_back(FormClass, DesignerClass);
}

TClass FindDesignerClass(TObject* Form) {
  if (!Form) return nullptr;
  for (TClass c = Form->ClassType(); c; c = c->Parent) {
    for (const auto& [form, designer] : H().designerClasses)
      if (form == c) return designer;
    if (c == TForm::StaticClass()) break;
  }
  return nullptr;
}

void RegisterDesignerExcludedClass(TClass C) {
  if (C) AddOnce(H().excluded, C);
}
bool IsDesignerExcludedClass(TClass C) {
  return std::find(H().excluded.begin(), H().excluded.end(), C) != H().excluded.end();
}
void RegisterInspectorHiddenClass(TClass C) {
  if (C) AddOnce(H().inspectorHidden, C);
}
bool IsInspectorHiddenClass(TClass C) {
  return std::find(H().inspectorHidden.begin(), H().inspectorHidden.end(), C) != H().inspectorHidden.end();
}
void RegisterDesignerHiddenClass(TClass C) {
  if (C) AddOnce(H().designerHidden, C);
}
TClass FindDesignerHiddenClass(TClass C) {
  if (!C) return nullptr;
  for (TClass h : H().designerHidden)
    if (C->InheritsFrom(h)) return h;
  return nullptr;
}
void RegisterWindowMenuExcludedClass(TClass C) {
  if (C) AddOnce(H().windowMenuExcluded, C);
}

void RegisterLoginProc(TPhaseProc Proc) {
  if (Proc) H().login.push_back(Proc);
}
void RunLoginProcs(int Phase) {
  for (TPhaseProc p : std::vector<TPhaseProc>(H().login)) p(Phase);
}
void RegisterLogoutProc(TPhaseProc Proc) {
  if (Proc) H().logout.push_back(Proc);
}
void RunLogoutProcs(int Phase) {
  for (TPhaseProc p : std::vector<TPhaseProc>(H().logout)) p(Phase);
}
void RegisterProjectChangeProc(TStartUpProc Proc) {
  auto& l = H().projectChange;
  if (Proc && std::find(l.begin(), l.end(), Proc) == l.end()) l.push_back(Proc);
}
void RunProjectChangeProcs() {
  for (TStartUpProc p : std::vector<TStartUpProc>(H().projectChange)) p();
}

void RegisterLockChangeProc(TStartUpProc Proc) {
  if (Proc) H().lockChange.push_back(Proc);
}
void RunLockChangeProcs() {
  for (TStartUpProc p : std::vector<TStartUpProc>(H().lockChange)) p();
}

std::string GetPopupControlClassNames() { return "TQXLookupList\nTQXCheckBox\nTQXEditorPanel\nTQXFileSel"; }

TSystemHooks& SystemHooks() { return H().hooks; }

TForm* FindOpenFormByName(const std::string& Name) {
  if (!Screen) return nullptr;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* f = Screen->Forms(i);
    if (IsRootForm(f) && SameText(f->Name(), Name)) return f;
  }
  return nullptr;
}

TForm* FindVisibleDesignedForm() {
  if (!Screen) return nullptr;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* f = Screen->Forms(i);
    if (IsRootForm(f) && f->Visible()) return f;
  }
  return nullptr;
}

bool IsModalFormShowing() {
  if (!Screen) return false;
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    if (Screen->CustomForms(i)->FormState().Contains(fsModal)) return true;
  return false;
}

void TNewMenuItem::SetForm(TForm* F) {
  if (FForm) FForm->RemoveFreeNotification(this);
  FForm = F;
  if (F) F->FreeNotification(this);
}

void TNewMenuItem::Click() {
  TMenuItem::Click();
  if (!FForm) return;
  FForm->Show();
  if (FForm->WindowState() == wsMinimized) FForm->SetWindowState(wsNormal);
  FForm->BringToFront();
}

void TNewMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TMenuItem::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FForm) {
    FForm = nullptr;
    Free();
  }
}

void AddFormToWindowMenu(TForm* Form) {
  if (!Form || !H().hooks.FindMenuItem) return;
  if (std::find(H().windowMenuExcluded.begin(), H().windowMenuExcluded.end(), Form->ClassType()) !=
      H().windowMenuExcluded.end())
    return;
  TMenuItem* windows = H().hooks.FindMenuItem("menuWindows");
  if (!windows) return;
  auto* item = new TNewMenuItem(windows->Owner());
  item->SetCaption(Form->Name());
  item->SetForm(Form);
  windows->Add(item);
}

void AddOpenFormsToWindowMenu() {
  if (!Screen) return;
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (IsRootForm(Screen->Forms(i))) AddFormToWindowMenu(Screen->Forms(i));
}

std::string GetProjectFolder() {
  const TSystemHooks& k = H().hooks;
  if (k.ProjectFolderSwitch && k.ProjectFolderSwitch()) {
    std::string file = k.ProjectFileName ? k.ProjectFileName() : "";
    if (!file.empty()) return ExtractFilePath(file);
  }
  return ProgramFolder();
}

std::string GetFormLogFileName(bool Log) {
  std::string file = H().hooks.ProjectFileName ? H().hooks.ProjectFileName() : "";
  std::string folder = ExtractFilePath(file);
  std::string base = ExtractFileName(file);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + base + (Log ? "log.qxs" : "old.qxs");
}

std::string GetStoreRecordList(const std::string& StoreFile, char Kind) {
  if (Kind == 'F') Kind = 'V';
  if (Kind != 'V' && Kind != 'R' && Kind != 'G' && Kind != 'T') return "";
  if (!FileExists(StoreFile)) return "";
  TStringList names;
  TSysIO(StoreFile).GetNames(&names, std::string("*") + Kind);
  std::string result;
  for (int i = 0; i < names.Count(); ++i) {
    std::string key = names.Get(i);
    if (key.empty() || key.back() != Kind) continue;
    std::string name = key.substr(0, key.size() - 1);
    double when = 0;
    std::string stamp;
    if (H().hooks.RecordDate && H().hooks.RecordDate(StoreFile, name, Kind, when)) stamp = DateTimeToStr(when);
    result += name + "," + stamp + "\r\n";
  }
  return result;
}

std::string GetUserGroups(const std::string* User) {
  std::string user;
  if (!User) {
    if (H().hooks.ReadSystemVariable) H().hooks.ReadSystemVariable("_User_code", user);
  } else {
    user = *User;
  }
  if (Trim(user).empty()) return "";
  std::string groups;
  if (H().hooks.UserGroups) H().hooks.UserGroups(user, groups);
  return groups;
}

std::string GetLocalIPAddress() {
  std::string host = GetComputerName();
  if (host.empty()) return "";
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return "";
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  return ok ? text : "";
}

bool CopyingForm() { return H().copying; }

bool CopyFormFromStore(const std::string& StoreFile, const std::string& RecordName, const std::string& FormName,
                       char Kind) {
  if (!SysIORecordExists(StoreFile, UpperCase(RecordName), Kind)) return false;
  for (char k : {'T', 'P', 'V', 'R', 'G'})
    if (SysIORecordExists(StoreFile, UpperCase(FormName), k)) return false;
  std::string current = GetCurrentStoreFile();
  H().copying = true;
  struct Restore {
    std::string file;
    ~Restore() {
      H().copying = false;
      SetCurrentStoreFile(file);
    }
  } restore{current};
  SetCurrentStoreFile(StoreFile);
  TNewRootForm* form =
      OpenDesignedForm(FormName, Kind, true, RecordName, false, false, kKeepPosition, kKeepPosition, false, "");
  bool saved = false;
  try {
    saved = SaveDesignedForm(form);
  } catch (...) {
    form->Free();
    throw;
  }
  form->Free();
  return saved;
}

void FinalizeSystemHub() {
  Hub& h = H();
  h.menus.clear();
  if (h.stateRoot) {
    for (TComponent* c : h.stateRoot->controls) c->RemoveFreeNotification(h.stateRoot);
    h.stateRoot->controls.clear();
    h.stateRoot->Free();
    h.stateRoot = nullptr;
  }
  h.startUp.clear();
  h.designer.clear();
  h.stateProcs.clear();
  h.designerClasses.clear();
  h.excluded.clear();
  h.inspectorHidden.clear();
  h.designerHidden.clear();
  h.windowMenuExcluded.clear();
  h.login.clear();
  h.logout.clear();
}

} // namespace qxfw
