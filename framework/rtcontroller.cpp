#include "qxfw/rtcontroller.h"

#include <vector>

#include "qxfw/rtcontainer.h"
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TFormBackupData, "RTController")
QX_IMPLEMENT_CLASS(TRTController, "RTController")

namespace {

const TBorderIcons kNormalIcons{biSystemMenu, biMinimize, biMaximize};

std::vector<TCustomForm*> OpenForms() {
  std::vector<TCustomForm*> forms;
  if (Screen)
    for (int i = 0; i < Screen->CustomFormCount(); ++i) forms.push_back(Screen->CustomForms(i));
  return forms;
}

bool IsOpen(TComponent* c) {
  for (TCustomForm* f : OpenForms())
    if (f == c) return true;
  return false;
}

// Every windowed control a component owns, down the owners as the design state goes (forms
// apart: their windows show as they are shown).
template <typename Proc>
void ForEachWindowedControl(TComponent* Owner, const Proc& P) {
  for (int k = 0; k < Owner->ComponentCount(); ++k) {
    TComponent* c = Owner->Components(k);
    if (dynamic_cast<TCustomForm*>(c)) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c)) P(w);
    ForEachWindowedControl(c, P);
  }
}

} // namespace

TControllerHooks& ControllerHooks() {
  static TControllerHooks h;
  return h;
}

TFormBackupData::~TFormBackupData() { delete ControlStates; }

TRTController::TRTController(TComponent* AOwner)
    : TRTIController(AOwner), FFormBackups(new TRTStringList), FHiddenForms(new TList), FUndesignedForms(new TList) {
  AddFormDesignNotify(TFormDesignNotifyEvent::Bind<&TRTController::FormDesignNotify>(this));
  AddDesignPermission(TDesignPermissionEvent::Bind<&TRTController::DesignPermission>(this));
  AddStateNotify(TStateNotifyEvent::Bind<&TRTController::StateNotify>(this));
  AddStateChanging(TStateChangingProc::Bind<&TRTController::OwnStateChanging>(this));
}

TRTController::~TRTController() {
  RemoveFormDesignNotify(TFormDesignNotifyEvent::Bind<&TRTController::FormDesignNotify>(this));
  RemoveDesignPermission(TDesignPermissionEvent::Bind<&TRTController::DesignPermission>(this));
  RemoveStateNotify(TStateNotifyEvent::Bind<&TRTController::StateNotify>(this));
  RemoveStateChanging(TStateChangingProc::Bind<&TRTController::OwnStateChanging>(this));
  for (int i = 0; i < FFormBackups->Count(); ++i) delete FFormBackups->GetObject(i);
  delete FFormBackups;
  delete FHiddenForms;
  delete FUndesignedForms;
  delete FStateChangingHandlers;
}

TRTIDesigner* TRTController::CreateDesigner(TCustomForm* Form) {
  TRTIDesigner* d = ControllerHooks().DesignerFactory ? ControllerHooks().DesignerFactory(Form) : nullptr;
  if (d) d->NotifyCreated();
  return d;
}

TRTIDataModuleForm* TRTController::CreateDataModuleForm(TComponent* Component) {
  auto* surface = new TRTDataModuleForm(nullptr);
  surface->SetDesignedRoot(Component);
  try {
    surface->SetName(Component->Name());
  } catch (...) {}
  if (!dynamic_cast<TControl*>(Component)) {
    const auto info = uint32_t(Component->DesignInfo());
    TPoint size{surface->Width(), surface->Height()};
    if (auto* m = dynamic_cast<TDataModule*>(Component)) size = m->DesignSize;
    surface->SetBounds(int(info & 0xFFFF), int(info >> 16), size.X, size.Y);
  }
  return surface;
}

bool TRTController::AddStateChanging(TStateChangingProc H) {
  return AddMethodPair(FStateChangingHandlers, H.Method.Data, H.Method.Code);
}

bool TRTController::RemoveStateChanging(TStateChangingProc H) {
  return RemoveMethodPair(FStateChangingHandlers, H.Method.Data, H.Method.Code);
}

void TRTController::StateChanging(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange) {
  if (!FStateChangingHandlers) return;
  std::vector<TMethod> handlers;
  for (int i = 0; i + 1 < FStateChangingHandlers->Count(); i += 2)
    handlers.push_back(TMethod{FStateChangingHandlers->Get(i + 1), FStateChangingHandlers->Get(i)});
  for (const TMethod& m : handlers) {
    try {
      const TStateChangingProc handler(m);
      handler(OldState, NewState, CanChange);
    } catch (...) { continue; }
    if (!CanChange) return;
  }
}

void TRTController::StateChanged(TStateChangeType OldState, TStateChangeType NewState) {
  if (OldState == 0 && NewState == 1)
    if (TRTIObjInspector* inspector = GetObjInspector()) inspector->AddToObjectList({TRTContainer::StaticClass()});
  if (OnStateChanged) OnStateChanged(this, OldState, NewState);
}

void TRTController::FormDesignNotify(TCustomForm* Form) {
  if (OnAssignDesigner) OnAssignDesigner(Form);
}

void TRTController::DesignPermission(TComponent* Root, bool& CanDesign) {
  if (FHiddenForms->IndexOf(Root) >= 0) {
    CanDesign = false;
    if (auto* w = dynamic_cast<TWinControl*>(Root); w && !SameText(w->ClassName(), "TPageForm")) w->Show();
  }
  if (OnAssignQueryDesigner) OnAssignQueryDesigner(Root, CanDesign);
}

void TRTController::StateNotify(TStateChangeType OldState, TStateChangeType NewState, bool After) {
  if (OldState == 0 && NewState == 1) {
    if (!After && OnEnteringDesign) OnEnteringDesign(this);
    if (After && OnEnterDesign) OnEnterDesign(this);
  } else if (OldState == 1 && NewState == 0) {
    if (!After) {
      HideNewWindows();
      if (OnEnteringRun) OnEnteringRun(this);
    } else if (OnEnterRun) {
      OnEnterRun(this);
    }
  }
}

void TRTController::OwnStateChanging(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange) {
  RegisterDesignClasses({TRTIBuilder::StaticClass()});
  if (OnStateChanging) OnStateChanging(OldState, NewState, CanChange);
}

// Forms opened during design without a designer stay out of sight in run
// state (MDI children excepted) and are refused at the next design.
void TRTController::HideNewWindows() {
  FHiddenForms->Clear();
  ForEachForm([this](TCustomForm* f, bool&) {
    if (DesignerOf(f) || FUndesignedForms->IndexOf(GetDesignedRoot(f)) >= 0) return false;
    if (f->FormStyle() != fsMDIChild) f->Hide();
    FHiddenForms->Add(GetDesignedRoot(f));
    return false;
  });
}

void TRTController::PrepareFormDesign(TCustomForm* Form) {
  int i = FFormBackups->IndexOf(Form->Name());
  if (i < 0) i = FFormBackups->AddObject(Form->Name(), new TFormBackupData);
  auto* b = static_cast<TFormBackupData*>(FFormBackups->GetObject(i));
  b->FormStyle = Form->FormStyle();
  b->BorderStyle = Form->BorderStyle();
  b->BorderIcons = Form->BorderIcons();
  b->WindowState = Form->WindowState();
  b->Parent = Form->Parent();
  b->Visible = Form->Visible();
  b->Enabled = Form->Enabled();
  delete b->ControlStates;
  b->ControlStates = new TList;
  for (int k = 0; k < Form->ComponentCount(); ++k)
    if (auto* c = dynamic_cast<TControl*>(Form->Components(k))) {
      b->ControlStates->Add(c);
      b->ControlStates->Add(reinterpret_cast<void*>(intptr_t(c->Enabled() ? 1 : 0)));
      c->SetEnabled(true);
    }
  Form->SetFormStyle(fsNormal);
  Form->SetWindowState(wsNormal);
  Form->SetBorderStyle(bsSizeable);
  Form->SetBorderIcons(kNormalIcons);
  Form->SetParent(nullptr);
  // A form not yet on the screen gets its window but stays hidden: begin
  // design gives it back its Visible at once, and a window mapped and
  // withdrawn again in one go can stay withdrawn under a window manager that
  // sees the withdrawal after the next map.
  if (b->Visible)
    Form->SetVisible(true);
  else
    Form->HandleNeeded();
  Form->SetEnabled(true);
  TRTIDesigner* d = CreateDesigner(Form);
  if (d) Form->SetDesigner(d);
  Form->Invalidate();
  if (FFormsToDesign->IndexOf(Form) < 0) FFormsToDesign->Add(Form);
}

void TRTController::EnterDesign() {
  FUndesignedForms->Clear();
  for (TCustomForm* f : OpenForms())
    if (!DesignerOf(f)) FUndesignedForms->Add(GetDesignedRoot(f));
  for (TCustomForm* f : OpenForms())
    if (FHiddenForms->IndexOf(GetDesignedRoot(f)) >= 0) f->Show();
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (main && FFormsToDesign->IndexOf(main) >= 0) BeginFormDesign(main);
  for (int i = FFormsToDesign->Count() - 1; i >= 0; --i) {
    auto* f = static_cast<TCustomForm*>(FFormsToDesign->Get(i));
    if (f != main) BeginFormDesign(f);
  }
  TRTIController::EnterDesign();
  FFormsToDesign->Clear();
}

void TRTController::BeginFormDesign(TCustomForm* Form) {
  int i = FFormBackups->IndexOf(Form->Name());
  if (i >= 0) {
    auto* b = static_cast<TFormBackupData*>(FFormBackups->GetObject(i));
    Form->SetFormStyle(b->FormStyle);
    Form->SetBorderStyle(b->BorderStyle);
    Form->SetBorderIcons(b->BorderIcons);
    Form->SetWindowState(b->WindowState);
    Form->SetParent(b->Parent);
    Form->SetVisible(b->Visible);
    Form->SetEnabled(b->Enabled);
    if (b->ControlStates) {
      for (int k = 0; k + 1 < b->ControlStates->Count(); k += 2) {
        auto* c = static_cast<TControl*>(b->ControlStates->Get(k));
        // Only controls the form still owns under the same name.
        for (int j = 0; j < Form->ComponentCount(); ++j)
          if (Form->Components(j) == c) c->SetEnabled(reinterpret_cast<intptr_t>(b->ControlStates->Get(k + 1)) != 0);
      }
      delete b->ControlStates;
      b->ControlStates = nullptr;
    }
  }
  TComponent* root = GetDesignedRoot(Form);
  TRTIDesigner* designer = DesignerOf(Form);
  if (Form->ComponentState().Contains(csDesigning) && root && ControllerHooks().ContainerPosQuery) {
    for (int k = root->ComponentCount() - 1; k >= 0; --k) {
      TComponent* c = root->Components(k);
      if (dynamic_cast<TControl*>(c) || FindRegisteredBaseClass(c->ClassType())) continue;
      int16_t x, y;
      TPoint pos;
      if (ControllerHooks().ContainerPosQuery(root->Name(), c->Name(), x, y)) {
        pos = TPoint{x, y};
      } else {
        const auto info = uint32_t(c->DesignInfo());
        pos = TPoint{int(info & 0xFFFF), int(info >> 16)};
      }
      TRTCompContainer* container =
          CreateCompContainer(Form, root, pos, designer ? designer->ShowComponentCaption : false);
      container->SetComponent(c);
    }
  }
  if (KitHooks().DesignHiddenNames && root) {
    TStringList names;
    KitHooks().DesignHiddenNames(Form, &names);
    for (int k = 0; k < root->ComponentCount(); ++k)
      if (auto* w = dynamic_cast<TWinControl*>(root->Components(k)); w && names.IndexOf(w->Name()) >= 0)
        w->SetFolded(true);
  }
  if (designer) designer->SetModified(false);
}

void TRTController::EndFormDesign(TCustomForm* Form) {
  TRTIDesigner* d = DesignerOf(Form);
  if (!d) return;
  Form->SetDesigning(false, true);
  if (auto* s = dynamic_cast<TRTIDataModuleForm*>(Form); s && s->DesignedRoot())
    s->DesignedRoot()->SetDesigning(false, true);
  // Controls folded away while designing, and hidden ones whose windows showed while designing,
  // show again as their Visible says.
  ForEachWindowedControl(Form, [](TWinControl* w) { w->SetFolded(false); });
  Form->SetDesigner(nullptr);
  d->Free();
  Form->Invalidate();
}

void TRTController::EnterRun() {
  for (int i = 0; i < FFormsToDesign->Count(); ++i) {
    TComponent* root = GetDesignedRoot(static_cast<TCustomForm*>(FFormsToDesign->Get(i)));
    if (!root) continue;
    for (int k = root->ComponentCount() - 1; k >= 0; --k) {
      if (k >= root->ComponentCount()) continue;
      auto* container = dynamic_cast<TRTContainer*>(root->Components(k));
      if (!container) continue;
      if (TComponent* c = container->Component()) {
        if (ControllerHooks().ContainerPosStore)
          ControllerHooks().ContainerPosStore(root->Name(), c->Name(), int16_t(container->Left()),
                                              int16_t(container->Top()));
        container->SetComponent(nullptr);
      }
      container->Free();
    }
  }
  const auto forms = OpenForms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (auto* s = dynamic_cast<TRTIDataModuleForm*>(*it)) {
      FFormsToDesign->Remove(s);
      s->Free();
    }
  TRTIController::EnterRun();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    TCustomForm* f = *it;
    if (!IsOpen(f) || FFormsToDesign->IndexOf(f) < 0) continue;
    if (f->FormStyle() == fsNormal && f->BorderStyle() == bsSizeable && f->BorderIcons() == kNormalIcons &&
        f->Visible() && f->Enabled())
      f->SetFocus();
  }
}

} // namespace qxfw
