// The system menu commands that open the kit's dialogs: System Files, Delete
// Project Modified Data, Align, Tab Order, Folder, Lock, View Form,
// Environment and Use Unit.
#include <algorithm>
#include <memory>

#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "qxfw/rtcontainer.h"
#include "kit/align.h"
#include "kit/ctrlcore.h"
#include "kit/folder.h"
#include "kit/rtdesign.h"
#include "kit/rtsystem.h"
#include "kit/smalldialogs.h"
#include "kit/sysmenus.h"
#include "kit/taborder.h"
#include "kit/viewform.h"

namespace qxkit {

using namespace qxfw;

namespace {

std::vector<std::string> Lines(TStrings* List) {
  std::vector<std::string> lines;
  for (int i = 0; i < List->Count(); ++i) lines.push_back(List->Strings(i));
  return lines;
}

} // namespace

TComponent* FindFormOrModule(const std::string& Name) {
  if (TCustomForm* form = ForEachForm([&](TCustomForm* f, bool&) {
        TComponent* named = f;
        if (auto* surface = dynamic_cast<TRTIDataModuleForm*>(f); surface && surface->DesignedRoot())
          named = surface->DesignedRoot();
        return SameText(named->Name(), Name);
      }))
    return form;
  return ForEachDataModule([&](TDataModule* m, bool&) { return SameText(m->Name(), Name); });
}

void TPackMenuItems::MSYSTEMFILEClick(TObject*) {
  TGuard guard(Running, rgSystemFile);
  if (guard.Entered()) SystemFileCopyTool();
}

void TPackMenuItems::MDELETEPROJECTClick(TObject*) {
  TGuard guard(Running, rgDeleteProject);
  if (guard.Entered() && System) ShowDeleteDataDialog(GetSetStoreFile(""));
}

void TPackMenuItems::MALIGNClick(TObject*) {
  TRTIDesigner* d = ActiveDesigner();
  if (!d) return;
  // The dialog frees itself when it closes.
  auto* dialog = new TFrmAlignment(this);
  dialog->Designer = d;
  dialog->ShowModal();
}

void TPackMenuItems::MTABORDERClick(TObject*) {
  TRTIDesigner* d = ActiveDesigner();
  if (!d || !d->Form()) return;
  TCustomForm* form = d->Form();
  TStringList list;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    if (dynamic_cast<TWinControl*>(c) && !dynamic_cast<TRTContainer*>(c)) list.AddObject(c->Name(), c);
  }
  TTabOrder run;
  run.RunTabOrderEditor(this, &list);
  if (run.Changed) d->Modified();
}

void TPackMenuItems::MFOLDERClick(TObject*) {
  TRTIDesigner* d = ActiveDesigner();
  if (!d || !d->Form()) return;
  TComponent* root = GetDesignedRoot(d->Form());
  if (!root) return;
  std::vector<std::string> folded;
  GetFolderNames(root, folded);
  TStringList shown, hidden;
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    if (!dynamic_cast<TWinControl*>(c) || dynamic_cast<TRTContainer*>(c)) continue;
    bool isFolded =
        std::any_of(folded.begin(), folded.end(), [&](const std::string& n) { return SameText(n, c->Name()); });
    (isFolded ? hidden : shown).Add(c->Name());
  }
  TTwoSelects run("Folder", tsAccept, tsAccept, &hidden, &shown, "Hide", "Show", "");
  if (!run.Accepted) return;
  // Folded, not made invisible: what is saved of the controls stays.
  for (int i = 0; i < shown.Count(); ++i)
    if (auto* c = dynamic_cast<TWinControl*>(root->FindComponent(shown.Strings(i)))) c->SetFolded(false);
  for (int i = 0; i < hidden.Count(); ++i)
    if (auto* c = dynamic_cast<TWinControl*>(root->FindComponent(hidden.Strings(i)))) c->SetFolded(true);
  SetGroupNames(qxkit::DesignInfo()->FolderList(), root->Name(), Lines(&hidden));
  d->Modified();
}

void TPackMenuItems::MLOCKClick(TObject*) {
  TRTIDesigner* d = ActiveDesigner();
  if (!d || !d->Form()) return;
  TCustomForm* form = d->Form();
  TComponent* root = GetDesignedRoot(form);
  if (!root) return;
  std::vector<std::string> lockedNames;
  GetLockNames(form, lockedNames);
  TStringList unlocked, locked;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form->Components(i));
    if (!control) continue;
    std::string name = control->Name();
    if (auto* container = dynamic_cast<TRTContainer*>(control))
      name = container->Component() ? container->Component()->Name() : std::string();
    if (name.empty()) continue;
    bool isLocked =
        std::any_of(lockedNames.begin(), lockedNames.end(), [&](const std::string& n) { return SameText(n, name); });
    (isLocked ? locked : unlocked).Add(name);
  }
  TTwoSelects run("Lock", tsAccept, tsAccept, &locked, &unlocked, "Locked", "Unlock", "");
  if (!run.Accepted) return;
  SetLockNames(form, Lines(&locked));
  if (auto* kit = dynamic_cast<TRTCustomDesigner*>(d)) ApplyLockedControls(kit);
  TComponentList selection(false);
  for (int i = 0; i < locked.Count(); ++i)
    if (TComponent* c = root->FindComponent(locked.Strings(i))) selection.Add(c);
  d->SetSelection(&selection);
}

void TPackMenuItems::MVIEWFORMClick(TObject*) { ViewFormCommand(); }

void TPackMenuItems::MENVSYSTEMClick(TObject*) {
  if (!System) return;
  TRTIDesigner* d = ActiveDesigner();
  if (!d) return;
  std::unique_ptr<TFrmEnvSystem, void (*)(TFrmEnvSystem*)> dialog(new TFrmEnvSystem(this),
                                                                  [](TFrmEnvSystem* f) { f->Free(); });
  dialog->Designer = d;
  dialog->LoadEnvironmentValues();
  if (dialog->ShowModal() != mrOk) return;
  auto flag = [](TCheckBox* box) { return std::string(box->Checked() ? "T" : "F"); };
  SetEnvironmentItem(0, flag(dialog->CheckBoxSnap));
  SetEnvironmentItem(1, flag(dialog->CheckBoxShow));
  SetEnvironmentItem(2, Trim(dialog->EditGSX->Text()));
  SetEnvironmentItem(3, Trim(dialog->EditGSY->Text()));
  SetEnvironmentItem(4, flag(dialog->CheckBoxComponentCaption));
  ForEachForm([](TCustomForm* f, bool&) {
    if (TRTIDesigner* designer = DesignerOf(f)) ApplyDesignEnvironment(designer);
    return false;
  });
  TakeDesignerDefaults(d);
  d->Modified();
}

void TPackMenuItems::MUSEUNITClick(TObject* Sender) {
  TGuard guard(Running, rgUseUnit);
  if (!guard.Entered()) return;
  TRTIDesigner* d = ActiveDesigner();
  if (!d || !d->Form()) return;
  TCustomForm* form = d->Form();
  TStringList candidates;
  for (int i = 0; Application && i < Application->ComponentCount(); ++i) {
    TComponent* c = Application->Components(i);
    if ((dynamic_cast<TCustomForm*>(c) || dynamic_cast<TDataModule*>(c)) && !SameText(c->Name(), form->Name()) &&
        !c->Name().empty())
      candidates.Add(c->Name());
  }
  std::vector<std::string> names;
  GetUseUnitNames(form, names);
  TStringList linked;
  for (const std::string& n : names) {
    if (!FindFormOrModule(n)) continue;
    int at = candidates.IndexOf(n);
    if (at >= 0) candidates.Delete(at);
    linked.Add(n);
  }
  std::string title = "&Use Unit...";
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) title = item->Caption();
  if (size_t amp = title.find('&'); amp != std::string::npos) title.erase(amp, 1);
  if (!ShowAddRemoveDialog(title, &linked, &candidates)) return;
  SetUseUnitNames(form, Lines(&linked));
  for (int i = d->LinkedFormCount() - 1; i >= 0; --i) LinkDesignerForm(d, d->GetLinkedForm(i), false);
  for (int i = 0; i < linked.Count(); ++i)
    if (auto* f = dynamic_cast<TCustomForm*>(FindFormOrModule(linked.Strings(i)))) LinkDesignerForm(d, f, true);
  d->SetModified(true);
}

} // namespace qxkit
