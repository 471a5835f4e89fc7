#include "qxfw/rtintf.h"

#include <algorithm>
#include <map>

#include "ui/graphics.h" // platform/ui
#include "qxfw/qxdialogs.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstrlist.h"
#include "rtl/contnrs.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"

namespace qxfw {

namespace {
std::function<void()>& InspectorUpdate() {
  static std::function<void()> hook;
  return hook;
}
} // namespace

void InspectorUpdateHook() {
  if (InspectorUpdate()) InspectorUpdate()();
}

void SetInspectorUpdateHook(std::function<void()> Hook) { InspectorUpdate() = std::move(Hook); }

QX_IMPLEMENT_CLASS(TRTIController, "RTIntf")
QX_IMPLEMENT_CLASS(TRTIDesigner, "RTIntf")
QX_IMPLEMENT_CLASS(TRTIObjInspector, "RTIntf")
QX_IMPLEMENT_CLASS(TRTISystem, "RTIntf")
QX_IMPLEMENT_CLASS(TRTIBuilder, "RTIntf")
QX_IMPLEMENT_CLASS(TRTIDataModuleForm, "RTIntf")

namespace {

TRTIBuilder*& Builder() {
  static TRTIBuilder* b = nullptr;
  return b;
}

// Calls every handler of a pair list in the order given; a raising handler is
// skipped.
template <class E, class... A>
void CallPairs(TList* list, bool backwards, A&&... args) {
  if (!list) return;
  std::vector<TMethod> handlers;
  for (int i = 0; i + 1 < list->Count(); i += 2) handlers.push_back(TMethod{list->Get(i + 1), list->Get(i)});
  if (backwards) std::reverse(handlers.begin(), handlers.end());
  for (const TMethod& m : handlers) {
    try {
      const E handler(m);
      handler(args...);
    } catch (...) {}
  }
}

template <class E>
bool AddPair(TList*& list, const E& handler) {
  return AddMethodPair(list, handler.Method.Data, handler.Method.Code);
}
template <class E>
bool RemovePair(TList*& list, const E& handler) {
  return RemoveMethodPair(list, handler.Method.Data, handler.Method.Code);
}

bool IsDataModuleForm(const TObject* o) { return o && o->InheritsFrom(TRTIDataModuleForm::StaticClass()); }

std::vector<TCustomForm*> ScreenForms() {
  std::vector<TCustomForm*> forms;
  if (!Screen) return forms;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) forms.push_back(Screen->CustomForms(i));
  return forms;
}

bool StillOpen(TCustomForm* f) {
  auto forms = ScreenForms();
  return std::find(forms.begin(), forms.end(), f) != forms.end();
}

TRTList*& DesignClasses() {
  static TRTList* list = nullptr;
  return list;
}

std::map<std::string, TBitmap*>& GlyphResources() {
  static std::map<std::string, TBitmap*> r;
  return r;
}

} // namespace

// ---- Handler pairs ----

bool AddMethodPair(TList*& List, void* Data, void* Code) {
  if (!List) List = new TList;
  if (!Data || !Code) return false;
  for (int i = 0; i + 1 < List->Count(); i += 2)
    if (List->Get(i) == Data && List->Get(i + 1) == Code) return false;
  List->Add(Data);
  List->Add(Code);
  return true;
}

bool RemoveMethodPair(TList*& List, void* Data, void* Code) {
  if (!List || !Data || !Code) return false;
  for (int i = (List->Count() & ~1) - 2; i >= 0; i -= 2)
    if (List->Get(i) == Data && List->Get(i + 1) == Code) {
      List->Delete(i + 1);
      List->Delete(i);
      return true;
    }
  return false;
}

// ---- Controller ----

TRTIController::TRTIController(TComponent* AOwner) : TComponent(AOwner), FFormsToDesign(new TList) {}

TRTIController::~TRTIController() {
  delete FFormDesignNotifiers;
  delete FDesignPermissions;
  delete FStateNotifiers;
  delete FFormsToDesign;
}

void TRTIController::SetState(TStateChangeType NewState) {
  if (NewState == FState) return;
  bool canChange = true;
  StateChanging(FState, NewState, canChange);
  if (!canChange) return;
  if (FState == 0 && NewState == 1) EnteringDesign();
  if (FState == 1 && NewState == 0) EnteringRun();
  const TStateChangeType old = FState;
  FState = NewState;
  if (old == 0 && NewState == 1) EnterDesign();
  if (old == 1 && NewState == 0) EnterRun();
  StateChanged(old, NewState);
}

void TRTIController::NotifyState(TStateChangeType OldState, TStateChangeType NewState, bool After) {
  if (OldState == 0 && NewState == 1)
    CallPairs<TStateNotifyEvent>(FStateNotifiers, false, OldState, NewState, After);
  else if (OldState == 1 && NewState == 0)
    CallPairs<TStateNotifyEvent>(FStateNotifiers, true, OldState, NewState, After);
}

void TRTIController::EnteringDesign() {
  NotifyState(0, 1, false);
  FFormsToDesign->Clear();
  ForEachForm([this](TCustomForm* f, bool&) {
    if (!IsDataModuleForm(f) && CanDesignForm(f) && FFormsToDesign->IndexOf(f) < 0) FFormsToDesign->Add(f);
    return false;
  });
  auto wrap = [this](TComponent* c) {
    TRTIDataModuleForm* surface = CreateDataModuleForm(c);
    if (surface && CanDesignForm(surface)) {
      if (FFormsToDesign->IndexOf(surface) < 0) FFormsToDesign->Add(surface);
    } else if (surface) {
      surface->Free();
    }
  };
  ForEachDataModule([&](TDataModule* m, bool&) {
    wrap(m);
    return false;
  });
  // Other roots the application owns are designed on a surface too, when
  // their class has a stored image.
  if (!Application) return;
  std::vector<TComponent*> roots;
  for (int i = 0; i < Application->ComponentCount(); ++i) {
    TComponent* c = Application->Components(i);
    std::string image;
    if (!dynamic_cast<TForm*>(c) && !dynamic_cast<TDataModule*>(c) && FindFormImage(c->ClassName(), image))
      roots.push_back(c);
  }
  for (TComponent* c : roots) wrap(c);
}

void TRTIController::EnterDesign() { NotifyState(0, 1, true); }

void TRTIController::EnteringRun() {
  NotifyState(1, 0, false);
  FFormsToDesign->Clear();
  for (TCustomForm* f : ScreenForms())
    if (DesignerOf(f)) FFormsToDesign->Add(f);
  for (int i = FFormsToDesign->Count() - 1; i >= 0; --i) {
    auto* f = static_cast<TCustomForm*>(FFormsToDesign->Get(i));
    try {
      EndFormDesign(f);
    } catch (...) { FFormsToDesign->Remove(f); }
  }
}

void TRTIController::EnterRun() { NotifyState(1, 0, true); }

bool TRTIController::CanDesignForm(TCustomForm* Form) {
  bool canDesign = true;
  TComponent* root = nullptr;
  try {
    root = GetDesignedRoot(Form);
  } catch (...) {}
  CallPairs<TDesignPermissionEvent>(FDesignPermissions, true, root, canDesign);
  if (SameText(Form->ClassName(), "TPageForm")) canDesign = false;
  if (canDesign) {
    PrepareFormDesign(Form);
    CallPairs<TFormDesignNotifyEvent>(FFormDesignNotifiers, false, Form);
  }
  return canDesign;
}

bool TRTIController::AddFormDesignNotify(TFormDesignNotifyEvent H) { return AddPair(FFormDesignNotifiers, H); }
bool TRTIController::RemoveFormDesignNotify(TFormDesignNotifyEvent H) { return RemovePair(FFormDesignNotifiers, H); }
bool TRTIController::AddDesignPermission(TDesignPermissionEvent H) { return AddPair(FDesignPermissions, H); }
bool TRTIController::RemoveDesignPermission(TDesignPermissionEvent H) { return RemovePair(FDesignPermissions, H); }
bool TRTIController::AddStateNotify(TStateNotifyEvent H) { return AddPair(FStateNotifiers, H); }
bool TRTIController::RemoveStateNotify(TStateNotifyEvent H) { return RemovePair(FStateNotifiers, H); }

// ---- Designer ----

TRTIDesigner::TRTIDesigner() : FLinkedForms(new TList) {}

TRTIDesigner::~TRTIDesigner() {
  // Listeners hear of the end first; one that unregisters itself meanwhile is fine.
  CallPairs<TDesignerDestroyEvent>(FDestroyNotifiers, false, this);
  delete FDestroyNotifiers;
  delete FModifiedNotifiers;
  delete FLinkedForms;
  delete FSelectionList;
  if (FForm && FForm->Designer() == this) FForm->SetDesigner(nullptr);
}

void TRTIDesigner::Modified() {
  if (OnModified) OnModified(this);
  CallPairs<TDesignerModifiedEvent>(FModifiedNotifiers, false);
}

bool TRTIDesigner::AddModifiedNotify(TDesignerModifiedEvent H) { return AddPair(FModifiedNotifiers, H); }
bool TRTIDesigner::RemoveModifiedNotify(TDesignerModifiedEvent H) { return RemovePair(FModifiedNotifiers, H); }
bool TRTIDesigner::AddDestroyNotify(TDesignerDestroyEvent H) { return AddPair(FDestroyNotifiers, H); }
bool TRTIDesigner::RemoveDestroyNotify(TDesignerDestroyEvent H) { return RemovePair(FDestroyNotifiers, H); }

void TRTIDesigner::UpdateDesign() {
  if (FForm) FForm->Invalidate();
  if (OnChange) OnChange(this);
}

void TRTIDesigner::SetGridX(int32_t V) {
  if (V == GridX) return;
  GridX = V;
  UpdateDesign();
}
void TRTIDesigner::SetGridY(int32_t V) {
  if (V == GridY) return;
  GridY = V;
  UpdateDesign();
}
void TRTIDesigner::SetSnapToGrid(bool V) {
  if (V == SnapToGrid) return;
  SnapToGrid = V;
  UpdateDesign();
}
void TRTIDesigner::SetShowGrid(bool V) {
  if (V == ShowGrid) return;
  ShowGrid = V;
  UpdateDesign();
}
void TRTIDesigner::SetShowComponentCaption(bool Value) {
  ShowComponentCaption = Value;
  UpdateDesign();
}

void TRTIDesigner::AlignToGrid(TPoint& P) const {
  if (!SnapToGrid) return;
  auto align = [](int v, int step) {
    if (step <= 0) return v + 1;
    int r = v % step; // the sign of v, as Pascal's rem
    v = r > step / 2 ? v + step - r : v - r;
    return v + 1;
  };
  P.X = align(P.X, GridX);
  P.Y = align(P.Y, GridY);
}

void TRTIDesigner::NewSelectionList() {
  delete FSelectionList;
  FSelectionList = new TComponentList(false);
}

void TRTIDesigner::UpdateSelection(TObject* Sender) {
  if (!ObjInspector) return;
  NewSelectionList();
  TComponent* root = FForm ? GetDesignedRoot(FForm) : nullptr;
  if (Sender == FForm)
    FSelectionList->Add(root);
  else
    GetSelections(FSelectionList);
  if (FSelectionList->Count() == 0 && root) FSelectionList->Add(root);
  ObjInspector->SetSelection(FSelectionList);
}

void TRTIDesigner::SetCurrentControlNotify(TControl* Control, bool Value) {
  FCurrentControl = Control ? Control : FForm;
  if (OnCurrentControlChange) OnCurrentControlChange(FCurrentControl, Value);
}

void TRTIDesigner::DoControlNotify(TControl* Control) {
  if (Control && OnControlNotify) OnControlNotify(Control);
}

void LinkDesignerForm(TRTIDesigner* Designer, TCustomForm* Form, bool Link) {
  if (!Designer || !Form || Form == Designer->FForm) return;
  if (Link) {
    if (Designer->FLinkedForms->IndexOf(Form) < 0) Designer->FLinkedForms->Add(Form);
  } else {
    Designer->FLinkedForms->Remove(Form);
  }
}

// ---- Builder ----

TRTIBuilder::TRTIBuilder(TComponent* AOwner) : TComponent(AOwner) {
  if (!Builder()) Builder() = this;
}

TRTIBuilder::~TRTIBuilder() {
  if (Builder() == this) Builder() = nullptr;
}

bool TRTIBuilder::IsFormModified(TCustomForm* Form) {
  auto modified = [](TCustomForm* f) {
    TRTIDesigner* d = DesignerOf(f);
    if (!d) return false;
    if (!f->Visible()) {
      d->SetModified(false);
      return false;
    }
    return d->GetModified();
  };
  if (Application && Form == Application->MainForm()) {
    bool any = false;
    for (TCustomForm* f : ScreenForms())
      if (!any && modified(f))
        any = true;
      else if (!f->Visible() && DesignerOf(f))
        DesignerOf(f)->SetModified(false);
    return any;
  }
  return modified(Form);
}

int TRTIBuilder::AskSaveForm(TCustomForm* Form, bool ForMain) {
  TDialogRequest r;
  r.mode = dmQuestion;
  r.iconKind = ikWarning;
  r.text = ForMain ? "Forms not save! Do you want save!" : FormatText("%s not save! Do you want save!", {Form->Name()});
  r.buttons = {dbYes, dbNo};
  return ShowDialogRequest(r).modalResult;
}

void TRTIBuilder::SaveQuery(TCustomForm* Form, bool& Allow) {
  TSaveOption option = soSave | soAsk;
  if (OnFormSaveQuery) OnFormSaveQuery(Form, option);
  Allow = (option & (soSave | soDiscard)) != 0;
  if (!(option & soSave)) return;
  if (option & soAsk) {
    int answer = AskSaveForm(Form, Application && Form == Application->MainForm());
    if (answer == qxfw::mrNo)
      option = soDiscard;
    else if (answer != qxfw::mrYes)
      option = soCancel;
  }
  if (option & soCancel) Allow = false;
  if (option & soSave) SaveForm(Form);
}

void TRTIBuilder::DoStateChanging(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange) {
  if (OnStateChanging) OnStateChanging(OldState, NewState, CanChange);
  if (CanChange && OldState == 1 && NewState == 0 && Application && Application->MainForm() &&
      IsFormModified(Application->MainForm()))
    SaveQuery(Application->MainForm(), CanChange);
}

void TRTIBuilder::DoFormClose(TCustomForm* Form, bool& CanClose) {
  if (!Form) return;
  if (OnFormClose) OnFormClose(Form, CanClose);
  if (CanClose && IsFormModified(Form)) SaveQuery(Form, CanClose);
}

// ---- Global state ----

TRTIBuilder* CurrentBuilder() { return Builder(); }

std::string GetSetStoreFile(const std::string& NewName) {
  if (StoreFolder().empty()) StoreFolder() = ProgramFolder();
  if (StoreFileName().empty()) StoreFileName() = "Framix.RBD";
  std::string result = StoreFolder() + StoreFileName();
  if (!NewName.empty()) StoreFileName() = NewName;
  return result;
}

std::string GetSetStoreFolder(const std::string& NewFolder) {
  if (StoreFolder().empty()) StoreFolder() = ProgramFolder();
  std::string result = StoreFolder();
  if (!NewFolder.empty()) {
    StoreFolder() = NewFolder;
    if (NewFolder.back() != '/' && NewFolder.back() != '\\') StoreFolder() += '/';
  }
  return result;
}

bool StoreWriteStream(const std::string& Name, char Kind, TStream* Stream) {
  return StoreHooks().Write && StoreHooks().Write(Name, Kind, Stream);
}
bool StoreReadStream(const std::string& Name, char Kind, TStream* Stream) {
  return StoreHooks().Read && StoreHooks().Read(Name, Kind, Stream);
}
bool StoreRecordExists(const std::string& Name, char Kind) {
  return StoreHooks().Exists && StoreHooks().Exists(Name, Kind);
}
bool StoreDeleteRecord(const std::string& Name, char Kind) {
  return StoreHooks().Delete && StoreHooks().Delete(Name, Kind);
}

TKitHooks& KitHooks() {
  static TKitHooks h;
  return h;
}

TRTIObjInspector* GetObjInspector() { return Builder() ? Builder()->GetObjInspector() : nullptr; }
TRTISystem* GetRTSystem() { return Builder() ? Builder()->GetSystem() : nullptr; }

TRTIDesigner* DesignerOf(const TCustomForm* Form) {
  return Form ? dynamic_cast<TRTIDesigner*>(Form->Designer()) : nullptr;
}

TRTIDesigner* GetActiveDesigner() {
  for (TCustomForm* f : ScreenForms())
    if (DesignerOf(f) && f->Visible()) return DesignerOf(f);
  ShowInfo("No designed Form!");
  return nullptr;
}

TMenuItem* FindSystemMenuItem(TRTISystem* System, const std::string& Name) {
  TMainMenu* menu = System ? System->GetMenu() : nullptr;
  if (!menu) return nullptr;
  std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* item) -> TMenuItem* {
    for (int i = 0; i < item->Count(); ++i) {
      TMenuItem* c = item->Items(i);
      if (SameText(c->Name(), Name)) return c;
      if (TMenuItem* r = find(c)) return r;
    }
    return nullptr;
  };
  return find(menu->Items());
}

TCustomForm* DesignForm(TRTIController* Controller, TComponent* Component) {
  auto* form = dynamic_cast<TCustomForm*>(Component);
  if (!form) form = Controller->CreateDataModuleForm(Component);
  Controller->CanDesignForm(form);
  Controller->BeginFormDesign(form);
  if (TRTIDesigner* d = DesignerOf(form)) d->ObjInspector = GetObjInspector();
  return form;
}

TComponent* GetDesignedRoot(TComponent* X) {
  if (auto* s = dynamic_cast<TRTIDataModuleForm*>(X)) return s->DesignedRoot();
  return X;
}

// ---- Free routines ----

void UniqueComponentNameFrom(TComponent* Root, const std::string& BaseIn, int Start, std::string& Name) {
  // Trailing digits go, and every blank goes.
  std::string base = Trim(BaseIn);
  for (int i = int(base.size()); i >= 1; --i) {
    if (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
    if (size_t(i) <= base.size() && base[size_t(i) - 1] == ' ') base.erase(size_t(i) - 1, 1);
  }
  auto prefixRule = [](std::string n) {
    std::string u = UpperCase(n);
    if (u.rfind("TRPT", 0) == 0) return n.substr(4);
    if (u.rfind("TQXRPT", 0) == 0) return n.substr(6);
    if (u.rfind("TQX", 0) == 0) return n.substr(3);
    if (!n.empty() && (n[0] == 'T' || n[0] == 't')) return n.substr(1);
    return n;
  };
  int n = Start;
  Name = prefixRule(base + std::to_string(n));
  while (ComponentNameUsed(Root, Name)) Name = prefixRule(base + std::to_string(++n));
}

void UniqueComponentName(TComponent* Root, const std::string& Base, std::string& Name) {
  UniqueComponentNameFrom(Root, Base, 0, Name);
}

TComponent* CreateComponentOfClass(TComponent* Owner, const std::string& ClassName, TClass ComponentClass,
                                   TComponent* Owner2) {
  if (ComponentClass) return static_cast<TComponent*>(ComponentClass->Create(Owner));
  TClass found = nullptr;
  for (TClass c = Owner ? Owner->ClassType() : nullptr; c && !found && c != TPersistent::StaticClass(); c = c->Parent)
    for (const auto& p : c->OwnProps) {
      PTypeInfo t = p->TypeFn ? p->TypeFn() : nullptr;
      if (t && t->Kind == tkClass && t->ClassType && SameText(t->ClassType->Name, ClassName)) {
        found = t->ClassType;
        break;
      }
    }
  if (!found) found = FindClass(ClassName);
  return static_cast<TComponent*>(found->Create(Owner2));
}

TComponent* CreateDesignComponent(TClass ComponentClass, const std::string& Name, TComponent* Owner, TPoint P1,
                                  TPoint P2, TWinControl* Parent) {
  TComponent* c = CreateComponentOfClass(Owner, "", ComponentClass, Owner);
  c->SetName(Name);
  if (auto* control = dynamic_cast<TControl*>(c)) {
    control->SetParent(Parent);
    if (control->Visible()) control->Show();
    if (P2.X >= -100) {
      control->SetTop(P2.Y);
      control->SetLeft(P2.X);
      if (std::abs(P1.X - P2.X) > 5 && std::abs(P1.Y - P2.Y) > 5) {
        control->SetWidth(std::abs(P1.X - P2.X));
        control->SetHeight(std::abs(P1.Y - P2.Y));
      }
    }
  }
  return c;
}

void LongToPoint(int32_t V, TPoint& P) {
  P.X = int16_t(uint32_t(V) & 0xFFFF);
  P.Y = int16_t(uint32_t(V) >> 16);
}

int32_t PointToLong(const TPoint& P) { return int32_t((uint32_t(P.Y) << 16) | (uint32_t(P.X) & 0xFFFF)); }

bool AcceptsControls(TControl* Control) {
  return dynamic_cast<TWinControl*>(Control) && Control->ControlStyle.Contains(csAcceptsControls);
}

void SetComponentDesigning(TComponent* Component, bool Value) {
  if (Component) Component->SetDesigning(Value, true);
}

TCustomForm* ForEachForm(const TFormPredicate& Predicate) {
  TCustomForm* result = nullptr;
  bool go = true;
  for (TCustomForm* f : ScreenForms()) {
    if (!StillOpen(f)) continue;
    if (Predicate(f, go)) result = f;
    if (!go) break;
  }
  return result;
}

TDataModule* ForEachDataModule(const TModulePredicate& Predicate) {
  if (!Screen) return nullptr;
  std::vector<TDataModule*> modules;
  for (int i = 0; i < Screen->DataModuleCount(); ++i) modules.push_back(Screen->DataModules(i));
  TDataModule* result = nullptr;
  bool go = true;
  for (TDataModule* m : modules) {
    bool open = false;
    for (int i = 0; i < Screen->DataModuleCount(); ++i) open = open || Screen->DataModules(i) == m;
    if (!open) continue;
    if (Predicate(m, go)) result = m;
    if (!go) break;
  }
  return result;
}

namespace {
int ForEachIndex(int count, const TIndexPredicate& Predicate, bool Backwards) {
  int result = -1;
  bool go = true;
  for (int k = 0; k < count && go; ++k) {
    int i = Backwards ? count - 1 - k : k;
    if (Predicate(i, go)) result = i;
  }
  return result;
}
} // namespace

int ForEachStringsItem(TStrings* List, const TIndexPredicate& Predicate, bool Backwards) {
  return List ? ForEachIndex(List->Count(), Predicate, Backwards) : -1;
}

int ForEachListItem(TList* List, const TIndexPredicate& Predicate, bool Backwards) {
  return List ? ForEachIndex(List->Count(), Predicate, Backwards) : -1;
}

void FreeStringsObjects(TStrings* List) {
  if (!List) return;
  for (int i = 0; i < List->Count(); ++i)
    if (TObject* o = List->GetObject(i)) o->Free();
  List->Clear();
}

void FreeListObjects(TList* List) {
  if (!List) return;
  for (int i = List->Count() - 1; i >= 0; --i)
    if (auto* o = static_cast<TObject*>(List->Get(i))) o->Free();
  List->Clear();
}

TCustomForm* FindFormByClassName(const std::string& Name) {
  for (TCustomForm* f : ScreenForms())
    if (SameText(f->ClassName(), Name)) return f;
  return nullptr;
}

TClass FindComponentClass(const std::string& Name) {
  for (TCustomForm* f : ScreenForms())
    for (int i = 0; i < f->ComponentCount(); ++i)
      for (TClass c = f->Components(i)->ClassType(); c && c != TObject::StaticClass(); c = c->Parent)
        if (c->Name == Name) return c;
  return GetClass(Name);
}

void CutToken(std::string& S, const std::string& Delimiters, std::string& Token) {
  size_t start = S.find_first_not_of(' ');
  S = start == std::string::npos ? std::string() : S.substr(start);
  if (S.empty()) {
    Token.clear();
    return;
  }
  size_t at = S.find_first_of(Delimiters);
  if (at == std::string::npos) {
    Token = S;
    S.clear();
    return;
  }
  Token = S.substr(0, at);
  S = S.substr(at + 1);
}

void RegisterDesignClasses(std::initializer_list<TClass> Classes) {
  if (!DesignClasses()) DesignClasses() = new TRTList;
  for (TClass c : Classes) {
    auto* o = const_cast<TObject*>(reinterpret_cast<const TObject*>(c));
    if (c && DesignClasses()->IndexOfObject(o) < 0) DesignClasses()->AddObject(o);
  }
}

TClass FindRegisteredBaseClass(TClass ComponentClass) {
  if (!DesignClasses() || !ComponentClass) return nullptr;
  for (int i = 0; i < DesignClasses()->GetCount(); ++i) {
    auto c = reinterpret_cast<TClass>(DesignClasses()->GetObject(i));
    if (ComponentClass->InheritsFrom(c)) return c;
  }
  return nullptr;
}

void RegisterGlyphResource(const std::string& Name, const TBitmap& Bitmap) {
  auto& r = GlyphResources();
  auto key = UpperCase(Name);
  if (!r[key]) r[key] = new TBitmap;
  r[key]->Assign(&Bitmap);
}

bool LoadComponentGlyph(std::string& Name, const std::string& DefaultName, TBitmap* Bitmap) {
  if (!Bitmap) return false;
  const std::string folder = ProgramFolder();
  auto resource = [&](const std::string& n) {
    if (!Bitmap->GetEmpty()) return;
    auto it = GlyphResources().find(UpperCase(n));
    if (it != GlyphResources().end() && it->second) Bitmap->Assign(it->second);
  };
  auto file = [&](const std::string& path) {
    if (!Bitmap->GetEmpty() || !FileExists(path)) return;
    try {
      Bitmap->LoadFromFile(path);
    } catch (...) {}
  };
  if (!Name.empty()) {
    if (Name.size() >= 4 && UpperCase(Name.substr(Name.size() - 4)) == ".BMP") {
      file(ResolvePathCase(folder + Name));
      file(ResolvePathCase(folder + "T" + Name));
    } else {
      resource("$" + Name);
      resource(Name);
      resource("$T" + Name);
      file(ResolvePathCase(folder + Name + ".Bmp"));
      file(ResolvePathCase(folder + "T" + Name + ".BMP"));
    }
  }
  if (Bitmap->GetEmpty() && !DefaultName.empty()) {
    resource(DefaultName);
    resource("$" + DefaultName);
    file(ResolvePathCase(folder + DefaultName + ".BMP"));
  }
  return !Bitmap->GetEmpty();
}

} // namespace qxfw
