// The form designer's Edit commands.
#include "product/editcommands.h"

#include "ui/controls.h" // platform/ui
#include "rtl/contnrs.h"
#include "rtl/variants.h"
#include "forms/naddprop.h"
#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "objinsp/objdef.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "product/locks.h"
#include "product/qxdesigner.h"

namespace qxproduct {

namespace {

// The control a selected component stands on: itself, or the container of a
// non-visual component.
TControl* ControlOf(TQXCustomDesigner* D, TComponent* C) {
  if (auto* control = dynamic_cast<TControl*>(C)) return control;
  // May be null when the component has no container; the callers test for it.
  return D->FindContainer(C);
}

} // namespace

bool& Pasting() { return qxforms::DesignerPasting(); }

// The same switch as Pasting(): setting either one sets both.
bool& ApplyingObjectDefaults() { return qxforms::DesignerPasting(); }

bool ApplyObjectDefaults(TComponent* Component) { return qxinsp::ApplyObjectDefaults(Component); }

// Rounds to the nearest multiple of Step, and an exact half goes toward zero. With Step 8, 13 has
// remainder 5 and 10 > 8 gives 16, while 12 gives 8; -13 has remainder -5 and gives -16, while -12
// gives -8. Step 0 returns V as it is, which also avoids dividing by zero.
int SnapToStep(int V, int Step) {
  if (Step == 0) return V;
  const int r = V % Step;
  // Below zero the remainder is negative: the nearest multiple may lie below.
  if (2 * r < -Step) return V - r - Step;
  return V - r + (2 * r > Step ? Step : 0);
}

// Like the other commands here, acts on the active designer and does nothing when there is none.
void EditCopy(TObject*) {
  if (TQXCustomDesigner* d = GetActiveProductDesigner()) d->CopySelection();
}

void EditCut(TObject*) {
  if (TQXCustomDesigner* d = GetActiveProductDesigner()) d->DeleteSelection(true);
}

void EditPaste(TObject*) {
  // The designer's paste turns the paste switch on for its length.
  if (TQXCustomDesigner* d = GetActiveProductDesigner()) d->PasteFromClipboard();
}

void EditDelete(TObject*) {
  if (TQXCustomDesigner* d = GetActiveProductDesigner()) d->DeleteSelection(false);
}

void EditSelectAll(TObject*) {
  if (TQXCustomDesigner* d = GetActiveProductDesigner()) d->SelectAllComponents();
}

void EditAlignToGrid(TObject*) {
  TQXCustomDesigner* d = GetActiveProductDesigner();
  if (!d) return;
  for (TComponent* c : SelectedComponents(d)) {
    TControl* control = ControlOf(d, c);
    if (!control) continue;
    // Only the position is snapped, the size stays. For a non-visual component it is the container
    // that moves.
    control->SetBounds(SnapToStep(control->Left(), d->GridX), SnapToStep(control->Top(), d->GridY), control->Width(),
                       control->Height());
  }
  d->Modified();
}

void EditBringToFront(TObject*) {
  TQXCustomDesigner* d = GetActiveProductDesigner();
  if (!d) return;
  for (TComponent* c : SelectedComponents(d))
    if (TControl* control = ControlOf(d, c)) control->BringToFront();
  TComponent* root = d->DesignedRoot();
  // The containers are raised after the selected controls, so they end up above them instead of
  // being covered. Form and root may be the same object; the break below then stops a second pass.
  for (TComponent* owner : {static_cast<TComponent*>(d->Form()), root}) {
    for (int i = 0; owner && i < owner->ComponentCount(); ++i)
      if (auto* k = dynamic_cast<qxfw::TRTContainer*>(owner->Components(i))) k->BringToFront();
    if (owner == root) break;
  }
}

void EditSendToBack(TObject*) {
  TQXCustomDesigner* d = GetActiveProductDesigner();
  if (!d) return;
  for (TComponent* c : SelectedComponents(d))
    if (TControl* control = ControlOf(d, c)) control->SendToBack();
}

void EditModifyToObjectDefault(TObject*) {
  TQXCustomDesigner* d = GetActiveProductDesigner();
  if (!d || !qxinsp::IsObjectDefaultEnabled()) return;
  std::vector<TComponent*> sel = SelectedComponents(d);
  auto reselect = [&] {
    if (sel.empty()) return;
    // Selecting the form in between means the first component is selected anew, even if it was
    // selected before.
    d->SelectComponent(d->Form());
    d->SelectComponent(sel.front());
  };
  try {
    for (TComponent* c : sel) {
      const bool named = !c->Name().empty();
      // Layer and lock are read before the defaults are applied and written back after, so the
      // command leaves both as they were. An unnamed component has neither looked up.
      const int layer = named ? d->ComponentLayer(c) : 0;
      const bool locked = named && ReadComponentLock(d, c);
      ApplyObjectDefaults(c);
      if (named) {
        d->WriteComponentLayer(c, layer);
        WriteComponentLock(d, c, locked);
      }
    }
  } catch (...) {
    // The selection is restored on failure too, and the exception then goes on to the caller.
    reselect();
    throw;
  }
  reselect();
}

void ViewDatabaseModule(TObject*) {
  if (TQXCustomDesigner* d = GetActiveProductDesigner()) d->ShowDatabaseModule();
}

void RegisterEditCommands() {
  using qxfw::RegisterMenuCommand;
  RegisterMenuCommand("menuEditCopy", "", &EditCopy);
  RegisterMenuCommand("menuEditCut", "", &EditCut);
  RegisterMenuCommand("menuEditPaste", "", &EditPaste);
  RegisterMenuCommand("menuEditDelete", "", &EditDelete);
  RegisterMenuCommand("menuEditSelectAll", "", &EditSelectAll);
  RegisterMenuCommand("menuEditAlignToGrid", "", &EditAlignToGrid);
  RegisterMenuCommand("menuEditBringToFront", "", &EditBringToFront);
  RegisterMenuCommand("menuEditSendToBack", "", &EditSendToBack);
  RegisterMenuCommand("menuEditModifyToObjDef", "", &EditModifyToObjectDefault);
  RegisterMenuCommand("menuViewDbModule", "", &ViewDatabaseModule);
}

} // namespace qxproduct
