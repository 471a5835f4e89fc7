// Insertion, rubber-band picking, delete, cut, copy and paste of the kit's designer.
#include <algorithm>

#include "ui/forms.h" // platform/ui
#include "rtl/sysutils.h"
#include "kit/rtdesign.h"
#include "kit/vclipbrd.h"

namespace qxkit {

using namespace qxfw;

namespace {

bool IsForm(const TObject* C) { return C && C->InheritsFrom(TCustomForm::StaticClass()); }

int Depth(const TControl* C) {
  int d = 0;
  for (const TControl* p = C->Parent(); p; p = p->Parent()) ++d;
  return d;
}

TRect Normalised(TPoint A, TPoint B) {
  return TRect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
}

// Inside a handler: the exception goes to the application's exception display.
void ShowError(TObject* Sender, const std::exception&) {
  if (Application) Application->HandleException(Sender);
}

// CM_SHOWINGCHANGED straight to the handlers: windowed descendants first.
void DeliverShowing(TControl* Control) {
  auto* w = dynamic_cast<TWinControl*>(Control);
  if (!w) return;
  for (int i = 0; i < w->ControlCount(); ++i) DeliverShowing(w->Controls(i));
  TMessage m{CM_SHOWINGCHANGED, 0, 0, 0};
  w->Dispatch(m);
}

} // namespace

// ---- Insertion ----

TComponent* TRTCustomDesigner::InsertComponent(TClass Class, TControl* Parent, TPoint A, TPoint B) {
  if (!DesignOperations.Contains(doAdd) || !Class || !FForm) return nullptr;
  bool allow = true;
  if (OnInsertQuery) OnInsertQuery(Parent ? ComponentOf(Parent) : nullptr, Class->ClassName(), allow);
  if (!allow) return nullptr;
  TComponent* root = DesignedRoot();
  State |= dsInserting;
  TComponent* result = nullptr;
  try {
    if (Class->InheritsFrom(TControl::StaticClass())) {
      std::string name;
      UniqueComponentName(root, Class->ClassName(), name);
      TControl* p = Parent ? Parent : FForm;
      while (p && !AcceptsControls(p) && !IsForm(p)) p = p->Parent();
      auto* parent = dynamic_cast<TWinControl*>(p ? p : FForm);
      TPoint a = parent->ScreenToClient(A), b = parent->ScreenToClient(B);
      AlignToGrid(a);
      AlignToGrid(b);
      try {
        // The framework routine places the control at its second point.
        result = CreateDesignComponent(Class, name, root, b, a, parent);
      } catch (const std::exception& e) {
        if (TComponent* partly = root->FindComponent(name)) partly->Free();
        ShowError(root, e);
        result = nullptr;
      }
    } else if (!FindRegisteredBaseClass(Class)) {
      TPoint pos = IsForm(ClickedControl) ? ClickedControl->ScreenToClient(A) : FForm->ScreenToClient(A);
      TComponent* component = nullptr;
      try {
        component = CreateComponentOfClass(root, Class->ClassName(), Class, root);
      } catch (const std::exception& e) { ShowError(root, e); }
      if (component) {
        std::string name;
        UniqueComponentName(root, Class->ClassName(), name);
        component->SetName(name);
        TRTCompContainer* container = CreateCompContainer(FForm, root, pos, ShowComponentCaption);
        container->TrackDesignPos = true;
        container->SetComponent(component);
        container->SetBounds(pos.X, pos.Y, container->Width(), container->Height());
        result = container;
      }
    }
    AfterInsert(result);
  } catch (...) {
    if (auto* w = dynamic_cast<TWinControl*>(result)) DeliverShowing(w);
    State &= uint8_t(~dsInserting);
    throw;
  }
  if (auto* w = dynamic_cast<TWinControl*>(result)) DeliverShowing(w);
  State &= uint8_t(~dsInserting);
  return result;
}

void TRTCustomDesigner::AfterInsert(TComponent* Object) {
  if (OnComponentInserted) OnComponentInserted(Object ? ComponentOf(Object) : nullptr);
  if (dynamic_cast<TWinControl*>(Object) && !dynamic_cast<TRTContainer*>(Object)) {
    TComponent* root = DesignedRoot();
    for (int i = 0; root && i < root->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TRTContainer*>(root->Components(i))) c->BringToFront();
  }
  if (Object) {
    SetModified(true);
    UpdateSelection(Object);
  }
}

void TRTCustomDesigner::GroupAddDone(TAddObject* Band) {
  TRect r = Normalised(Anchor, Band->Current);
  bool saved = InspectorUpdates;
  InspectorUpdates = false;
  TComponent* result = nullptr;
  try {
    result = InsertComponent(InsertClass, ClickedControl, {r.Left, r.Top}, {r.Right, r.Bottom});
  } catch (const std::exception& e) { ShowError(this, e); }
  InspectorUpdates = saved;
  if (auto* c = dynamic_cast<TControl*>(result)) {
    FGroup->AddControl(c);
    FGroup->UpdateMarks();
    UpdateSelection(result);
  }
  State &= uint8_t(~dsAdding);
}

void TRTCustomDesigner::GroupSelectDone(TselectObjectList* Band) {
  TRect r = Normalised(Anchor, Band->Current);
  bool saved = InspectorUpdates;
  InspectorUpdates = false;
  TComponent* root = DesignedRoot();
  TWinControl* container = nullptr;
  if (dynamic_cast<TWinControl*>(ClickedControl))
    container = dynamic_cast<TWinControl*>(DesignableControl(ClickedControl));
  if (!container) container = dynamic_cast<TWinControl*>(root);
  if (!container) container = FForm;
  if (auto* surface = dynamic_cast<TRTIDataModuleForm*>(container))
    if (surface->ControlCount() > 0)
      if (auto* first = dynamic_cast<TWinControl*>(surface->Controls(0))) container = first;
  bool cleared = false;
  for (int i = 0; container && i < container->ControlCount(); ++i) {
    TControl* c = container->Controls(i);
    if (!root || c->Owner() != root || !c->Parent() || !c->Showing()) continue;
    TPoint tl = c->Parent()->ClientToScreen({c->Left(), c->Top()});
    TRect s(tl.X, tl.Y, tl.X + c->Width(), tl.Y + c->Height());
    if (!(s.Left > r.Left && s.Top > r.Top && s.Right < r.Right && s.Bottom < r.Bottom)) continue;
    if (!cleared) {
      FGroup->Clear();
      cleared = true;
    }
    FGroup->AddControl(c);
  }
  InspectorUpdates = saved;
  if (TControl* last = FGroup->LastControl()) DoControlNotify(last);
  FGroup->UpdateMarks();
  UpdateSelection(nullptr);
}

// ---- Copy ----

void TRTCustomDesigner::CopyOne(TControl* Control, bool First) {
  TMemoryStream extra;
  TComponent* component = ComponentOf(Control);
  auto* container = dynamic_cast<TRTContainer*>(Control);
  int32_t savedInfo = component->DesignInfo();
  if (container && component != Control) component->SetDesignInfo(PointToLong(TPoint{Control->Left(), Control->Top()}));
  try {
    WriteComponentExtra(component, &extra);
    if (First)
      ComponentClipboard()->StartContent(component, &extra);
    else
      ComponentClipboard()->AddItem(component, &extra);
  } catch (...) {
    if (container) component->SetDesignInfo(savedInfo);
    throw;
  }
  if (container && component != Control) component->SetDesignInfo(savedInfo);
}

void TRTCustomDesigner::CopyWithHooks(TControl* Control, bool First) {
  CopyOne(Control, First);
  std::vector<TComponent*> list;
  for (TDesignerCopyHook hook : std::vector<TDesignerCopyHook>(DesignerCopyHooks())) {
    list.clear();
    hook(Control, list);
    CopiedExtras = !list.empty();
    for (TComponent* c : list)
      if (TRTContainer* container = FindContainer(c)) CopyOne(container, false);
  }
}

void TRTCustomDesigner::CopySelection() {
  if (IsForm(FGroup->Current) || !DesignOperations.Contains(doPaste)) return;
  FGroup->ReduceToOneLevel();
  std::vector<TControl*> level;
  FGroup->GetLevelControls(level);
  if (level.empty()) return;
  TPoint origin = FGroup->GetOrigin();
  TQXclipBoard* clip = ComponentClipboard();
  clip->OriginX = origin.X;
  clip->OriginY = origin.Y;
  CopyWithHooks(level[0], true);
  TWinControl* parent = level[0]->Parent();
  TPoint next{origin.X + 10, origin.Y + 10};
  Anchor = parent ? parent->ClientToScreen(next) : next;
  for (size_t i = 1; i < level.size(); ++i) CopyWithHooks(level[i], false);
  clip->Commit();
}

// ---- Delete and cut ----

void TRTCustomDesigner::DeleteSelection(bool Cut) {
  if (!DesignOperations.Contains(doDelete)) return;
  if (FGroup->Count() == 1) FGroup->Handles->HideHandles();
  FGroup->ReduceToOneLevel();
  std::vector<TControl*> controls;
  FGroup->GetControls(controls);
  std::stable_sort(controls.begin(), controls.end(), [](TControl* a, TControl* b) { return Depth(a) > Depth(b); });
  int count = 0;
  TControl* next = nullptr;
  TQXclipBoard* clip = ComponentClipboard();
  for (TControl* c : controls) {
    if (FGroup->Entries->IndexOfControl(c) < 0) continue;
    bool allow = true;
    if (OnCanDelete) OnCanDelete(ComponentOf(c), allow);
    if (!allow) continue;
    next = FGroup->NextAfterDelete(c);
    ++count;
    if (ObjInspector) ObjInspector->SetSelection(nullptr);
    if (Cut) {
      if (count == 1) {
        TPoint origin = FGroup->GetOrigin();
        clip->OriginX = origin.X;
        clip->OriginY = origin.Y;
        CopyWithHooks(c, true);
      } else {
        CopyWithHooks(c, false);
      }
    }
    TComponent* shown = nullptr;
    if (auto* container = dynamic_cast<TRTContainer*>(c)) shown = container->Component();
    FGroup->DeleteControl(c);
    if (shown) shown->Free();
    if (next == c) next = nullptr;
  }
  if (count > 0) clip->Commit();
  if (FGroup->Count() > 0) {
    InspectSingle(FGroup->LastControl());
  } else if (count > 0) {
    SetModified(true);
    TComponent* root = DesignedRoot();
    auto* rootControl = dynamic_cast<TControl*>(root);
    bool taken = next && next->Owner() && FGroup->AddControl(next);
    if (next && next == rootControl) taken = FGroup->AddControl(next);
    TControl* p = nullptr;
    while (!taken) {
      TControl* c = FGroup->NextSelectable(p);
      if (!c || c == rootControl || IsForm(c)) {
        FGroup->AddControl(c);
        break;
      }
      taken = FGroup->AddControl(c);
      p = c;
    }
    UpdateSelection(FGroup->Count() ? static_cast<TObject*>(FGroup->LastControl()) : FForm);
  }
  FGroup->UpdateMarks();
}

// ---- Paste ----

TWinControl* TRTCustomDesigner::PasteTarget(TControl* C, const std::string& ClassName) {
  if (!C) return nullptr;
  if (ClassName == "TQXField" || C->ClassName() == "TQXMultiPage" || C->ClassName() == "TQXPageControl")
    return dynamic_cast<TWinControl*>(C);
  for (TControl* p = C; p; p = p->Parent())
    if (AcceptsControls(p) || IsForm(p)) return dynamic_cast<TWinControl*>(p);
  return nullptr;
}

TComponent* TRTCustomDesigner::PasteComponents() {
  if (!DesignOperations.Contains(doPaste) || !FForm) return nullptr;
  TControl* C = FGroup->Current ? FGroup->Current : FForm;
  TQXclipBoard* clip = ComponentClipboard();
  clip->ClassFilter = IsDesignableClass;
  clip->Load();
  const int n = clip->Count();
  TComponent* root = DesignedRoot();
  InspectorUpdates = false;
  State |= dsPasting;
  std::vector<TComponent*> pasted;
  bool cleared = false;
  TControl* last = nullptr;
  TMemoryStream extra;
  auto finish = [&] {
    InspectorUpdates = true;
    State &= uint8_t(~dsPasting);
    Anchor = TPoint{Anchor.X + 10, Anchor.Y + 10};
  };
  // The origin travels as two signed 16-bit halves.
  const int ox = clip->OriginX, oy = clip->OriginY;
  try {
    for (int i = 0; i < n; ++i) {
      std::string className;
      try {
        className = clip->ClassNameAt(-1);
      } catch (const std::exception& e) {
        ShowError(root, e);
        clip->Skip();
        continue;
      }
      TWinControl* target = PasteTarget(C, className);
      if (!target) {
        clip->Skip();
        continue;
      }
      TPoint P = target->ScreenToClient(Anchor);
      bool allow = true;
      if (OnInsertQuery) OnInsertQuery(ComponentOf(target), className, allow);
      if (!allow) {
        clip->Skip();
        continue;
      }
      extra.Clear();
      TComponent* component = nullptr;
      int position = clip->ReadPosition;
      try {
        component = clip->ReadNext(root, target, &extra);
        if (component) {
          extra.SetPosition(0);
          ReadComponentExtra(component, &extra);
        }
      } catch (const std::exception& e) {
        if (component) component->Free();
        ShowError(root, e);
        if (clip->ReadPosition <= position) clip->ReadPosition = position + 1;
        continue;
      }
      if (!component) continue;
      if (!cleared) {
        FGroup->Clear();
        cleared = true;
      }
      pasted.push_back(component);
      if (auto* control = dynamic_cast<TControl*>(component)) {
        last = control;
        control->SetBounds(P.X + control->Left() - ox, P.Y + control->Top() - oy, control->Width(), control->Height());
        try {
          if (control->Parent() != target) control->SetParent(target);
        } catch (...) {}
        FGroup->AddPasted(control);
      } else if (FindRegisteredBaseClass(component->ClassType())) {
        last = C;
      } else {
        TPoint pos;
        LongToPoint(component->DesignInfo(), pos);
        TRTCompContainer* container = CreateCompContainer(FForm, root, pos, ShowComponentCaption);
        container->SetComponent(component);
        container->SetBounds(P.X + pos.X - ox, P.Y + pos.Y - oy, container->Width(), container->Height());
        container->TrackDesignPos = true;
        container->SetBounds(container->Left(), container->Top(), container->Width(), container->Height());
        if (component->ClassName() != "TQXField") FGroup->AddPasted(container);
        pasted.push_back(container);
        last = container;
      }
      AfterInsert(component);
    }
  } catch (...) {
    for (TComponent* c : pasted)
      if (auto* w = dynamic_cast<TWinControl*>(c)) DeliverShowing(w);
    finish();
    if (!pasted.empty()) {
      FGroup->Current = FGroup->LastControl();
      FGroup->UpdateMarks();
      UpdateSelection(FGroup->Current);
    }
    throw;
  }
  for (auto it = pasted.rbegin(); it != pasted.rend(); ++it) {
    auto* w = dynamic_cast<TWinControl*>(*it);
    if (!w) continue;
    if (auto* container = dynamic_cast<TRTContainer*>(w))
      if (container->Component() && container->Component()->ClassName() == "TQXField") continue;
    DeliverShowing(w);
  }
  finish();
  if (!pasted.empty() && last) {
    if (FGroup->Current != last) {
      GroupCurrentChanging(last);
      FGroup->Current = last;
      GroupCurrentChanged(last);
    }
    FGroup->UpdateMarks();
    UpdateSelection(last);
    SetModified(true);
  }
  return last ? ComponentOf(last) : nullptr;
}

} // namespace qxkit
