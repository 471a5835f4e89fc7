// Locked controls of a designed form.
#include "product/locks.h"

#include <algorithm>

#include "ui/menus.h" // platform/ui
#include "rtl/typinfo.h"
#include "rtl/variants.h"
#include "forms/naddprop.h"
#include "forms/nvirprop.h"
#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "product/qxdesigner.h"

namespace qxproduct {

using namespace qxforms;

namespace {

// Used both to register the command and to find its menu item, so the two must agree.
constexpr const char* kLockItem = "menuEditLockControl";

// Works only for controls owned directly by a product form; others give null, and locking them
// does nothing.
TQXCustomDesigner* DesignerOfControl(TControl* Control) {
  if (!Control) return nullptr;
  auto* form = dynamic_cast<TQXCustomForm*>(Control->Owner());
  return form ? ProductDesignerOf(form) : nullptr;
}

bool InList(TQXCustomDesigner* D, TComponent* C) {
  return std::find(D->LockedControls.begin(), D->LockedControls.end(), C) != D->LockedControls.end();
}

void RefreshInspector(TQXCustomDesigner* D) {
  if (D->ObjInspector) D->ObjInspector->UpdateValues();
}

void ShowLockCaption(bool Locked) {
  // Without the lookup hook or the item there is nothing to update, and locking works all the
  // same.
  if (!qxfw::SystemHooks().FindMenuItem) return;
  TMenuItem* item = qxfw::SystemHooks().FindMenuItem(kLockItem);
  if (!item) return;
  item->SetCaption(qxfw::MsgText(101, Locked ? 28 : 27));
  item->SetChecked(Locked);
}

void LockSelectHook(TComponent* Component) {
  TQXCustomDesigner* d = GetActiveProductDesigner();
  if (!d) return;
  std::vector<TComponent*> sel = SelectedComponents(d);
  // The first selected component decides the caption. With nothing selected, the component passed
  // in is used if it is a control.
  TComponent* reference = sel.empty() ? (dynamic_cast<TControl*>(Component) ? Component : nullptr) : sel.front();
  if (reference) UpdateLockMenuItem(d, reference);
}

// Uses the first control in the selection, passing over components that aren't controls.
void LockChanged() {
  TQXCustomDesigner* d = GetActiveProductDesigner();
  if (!d) return;
  for (TComponent* c : SelectedComponents(d))
    if (dynamic_cast<TControl*>(c)) {
      UpdateLockMenuItem(d, c);
      return;
    }
}

// Reports the stored lock of the first component only, also for a multiple selection. Without a
// component or an owning product form the value is false.
void LockedGetter(const std::vector<TComponent*>& Components, const std::string&, const std::string&, Variant& Value) {
  bool locked = false;
  if (!Components.empty())
    if (auto* form = dynamic_cast<TQXCustomForm*>(Components.front()->Owner())) {
      Variant v;
      ReadAdditionalPropertyDef(form->StoreName(), form->Kind(), Components.front()->Name(), "QxLocked", "", varBoolean,
                                Variant(false), v);
      locked = v.AsBoolean();
    }
  Value = Variant(locked);
}

void LockedSetter(const std::vector<TComponent*>& Components, const std::string&, const std::string&,
                  const Variant& Value) {
  const bool locked = Value.AsBoolean();
  for (TComponent* c : Components) {
    auto* form = dynamic_cast<TQXCustomForm*>(c->Owner());
    // The name is part of the key under which the lock is stored, so unnamed components are
    // skipped.
    if (!form || c->Name().empty()) continue;
    WriteAdditionalPropertyDef(form->StoreName(), form->Kind(), c->Name(), "QxLocked", "", varBoolean, Variant(locked),
                               Variant(false));
    if (auto* control = dynamic_cast<TControl*>(c)) SetControlLockedWhenDesigning(control, locked);
    // Runs after both the stored value and the designer's list were updated, because LockChanged
    // reads the list for the menu caption.
    qxfw::RunLockChangeProcs();
  }
}

} // namespace

// Reads the stored value, not the designer's list. A missing form, component or name counts as
// unlocked.
bool ReadComponentLock(TQXCustomDesigner* Designer, TComponent* Component) {
  TQXCustomForm* f = Designer ? Designer->DesignedForm : nullptr;
  if (!f || !Component || Component->Name().empty()) return false;
  Variant v;
  ReadAdditionalPropertyDef(f->StoreName(), f->Kind(), Component->Name(), "QxLocked", "", varBoolean, Variant(false),
                            v);
  return v.AsBoolean();
}

// Changes the stored value only; the caller must bring LockedControls up to date.
void WriteComponentLock(TQXCustomDesigner* Designer, TComponent* Component, bool Locked) {
  TQXCustomForm* f = Designer ? Designer->DesignedForm : nullptr;
  if (!f || !Component || Component->Name().empty()) return;
  WriteAdditionalPropertyDef(f->StoreName(), f->Kind(), Component->Name(), "QxLocked", "", varBoolean, Variant(Locked),
                             Variant(false));
}

// A control counts as moveable unless it has a Moveable property of enumeration or integer type
// with value 0. Boolean properties are of enumeration kind.
bool GetMoveable(TControl* Control) {
  if (!Control) return true;
  PPropInfo p = GetPropInfo(Control, "Moveable");
  if (!p || (p->Kind() != tkEnumeration && p->Kind() != tkInteger)) return true;
  return GetOrdProp(Control, p) != 0;
}

// Adds locks and never removes any. Move mode takes them from the Moveable property, other modes
// from the stored values.
void ApplyFormLocks(TQXCustomForm* Form, TLockMode Mode) {
  TQXCustomDesigner* d = ProductDesignerOf(Form);
  if (!d) return;
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(Form->Components(i));
    if (!c || dynamic_cast<qxfw::TRTContainer*>(c)) continue;
    const bool locked = Mode == TLockMode::Move ? !GetMoveable(c) : ReadComponentLock(d, c);
    // The check prevents duplicates, so the method can run again on the same form.
    if (locked && !InList(d, c)) d->LockedControls.push_back(c);
  }
}

// Edits a copy and hands it to the designer as a whole. Unlocking also removes entries whose name
// matches regardless of case. The stored value is not written here.
void SetControlLocked(TControl* Control, bool Lock) {
  TQXCustomDesigner* d = DesignerOfControl(Control);
  if (!d) return;
  std::vector<TComponent*> list = d->LockedControls;
  if (Lock) {
    if (std::find(list.begin(), list.end(), Control) == list.end()) list.push_back(Control);
  } else {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](TComponent* c) { return c == Control || SameText(c->Name(), Control->Name()); }),
               list.end());
  }
  d->SetLockedControls(list);
}

void SetControlLockedWhenDesigning(TControl* Control, bool Lock) {
  // Keeps controls of a running form from altering a designer's list.
  if (Control && Control->ComponentState().Contains(csDesigning)) SetControlLocked(Control, Lock);
}

void UpdateLockMenuItem(TQXCustomDesigner* Designer, TComponent* Reference) {
  if (!Designer || !Reference) return;
  ShowLockCaption(Designer->IsLocked(Reference));
}

// The first selected component sets the direction for all. If A is locked and B is not, A first
// means A is unlocked and B left as it is; B first means B is locked and A is already done.
void LockControlCommand(TObject*) {
  TQXCustomDesigner* d = GetActiveProductDesigner();
  if (!d) return;
  std::vector<TComponent*> sel = SelectedComponents(d);
  if (sel.empty() || !dynamic_cast<TControl*>(sel.front())) return;
  std::vector<TComponent*> list = d->LockedControls;
  if (d->IsLocked(sel.front())) {
    for (TComponent* c : sel) {
      auto it = std::find_if(list.begin(), list.end(), [&](TComponent* l) { return SameText(l->Name(), c->Name()); });
      if (it == list.end()) continue;
      list.erase(it);
      // Must precede the inspector update, since the displayed property is read from the stored
      // value.
      WriteComponentLock(d, c, false);
      RefreshInspector(d);
    }
    ShowLockCaption(false);
  } else {
    for (TComponent* c : sel) {
      // Components that aren't controls can't be locked, and those already in the list are left
      // alone.
      if (!dynamic_cast<TControl*>(c) || std::find(list.begin(), list.end(), c) != list.end()) continue;
      list.push_back(c);
      WriteComponentLock(d, c, true);
      RefreshInspector(d);
    }
    ShowLockCaption(true);
  }
  // The designer gets the finished list once, after the whole selection has been handled.
  d->SetLockedControls(list);
}

// Connects the menu command, the selection hook and the lock change procedure, so the caption
// follows both selection and lock changes.
void RegisterLockCommands() {
  qxfw::RegisterMenuCommand(kLockItem, "", &LockControlCommand);
  RegisterDesignerSelectHook(&LockSelectHook);
  qxfw::RegisterLockChangeProc(&LockChanged);
  RegisterVirtualProperty("QXLocked", vkBoolean, TControl::StaticClass(), nullptr, ".", true, LockedGetter,
                          LockedSetter);
  // Forms are controls too and would inherit the property from the registration above, so they are
  // taken out again.
  ExcludeVirtualProperty("QXLocked", vkBoolean, TQXCustomForm::StaticClass(), nullptr, ".");
}

} // namespace qxproduct
