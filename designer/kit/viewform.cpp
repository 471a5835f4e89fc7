/*
 * Lists the forms, data modules and other components that can be designed, and opens the one that
 * is double-clicked. ViewFormCommand gathers the lines, ShowViewForm reuses or creates the list
 * window and fills it, and a double click goes through OpenEntry. Lines for live instances carry
 * the object itself; lines from the store file carry only a name, which OpenFromClass turns into a
 * new instance. The window asks for free notification on the components it lists, so a line goes
 * away together with its component.
 */
#include "kit/viewform.h"

#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "qxfw/qxstore.h"
#include "qxfw/rtarray.h"
#include "qxfw/rtintf.h"
#include "kit/kitstart.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TFrmViewForm, "ViewForm")

namespace {

void BringUp(TCustomForm* Form) {
  if (Form->WindowState() != wsNormal) Form->SetWindowState(wsNormal);
  Form->Show();
  Form->SetVisible(true);
  Form->BringToFront();
}

// The static_cast holds because the callback accepts a form only after the dynamic_cast to the
// same type succeeded.
TRTIDataModuleForm* SurfaceOf(TComponent* Component) {
  return static_cast<TRTIDataModuleForm*>(ForEachForm([&](TCustomForm* f, bool&) {
    auto* surface = dynamic_cast<TRTIDataModuleForm*>(f);
    return surface && surface->DesignedRoot() == Component;
  }));
}

} // namespace

TFrmViewForm::TFrmViewForm(TComponent* AOwner) : TRTForm(AOwner) {
  // No name: the window frees itself after its close message, so the next one may meet it.
  SetCaption("View Form");
  SetBorderStyle(bsDialog);
  SetClientWidth(206);
  SetClientHeight(297);
  ListBoxform = new TListBox(this);
  ListBoxform->SetName("ListBoxform");
  ListBoxform->SetParent(this);
  ListBoxform->SetAlign(alClient);
  ListBoxform->OnDblClick = TNotifyEvent::Bind<&TFrmViewForm::ListBoxformDblClick>(this);
}

void TFrmViewForm::DoClose(TCloseAction& Action) {
  TRTForm::DoClose(Action);
  Action = caFree;
}

void TFrmViewForm::Notification(TComponent* AComponent, TOperation Operation) {
  TRTForm::Notification(AComponent, Operation);
  if (Operation != opRemove || ComponentState().Contains(csDestroying) || !ListBoxform) return;
  TStrings* lines = ListBoxform->Items();
  // Runs backwards because Delete shifts the later lines down, and a forward loop would step over
  // the one that follows.
  for (int i = lines->Count() - 1; i >= 0; --i)
    if (lines->Objects(i) == AComponent) lines->Delete(i);
}

void TFrmViewForm::FillViewList(TStrings* Lines) {
  TStrings* lines = ListBoxform->Items();
  lines->Clear();
  lines->Assign(Lines);
  for (int i = 0; i < lines->Count(); ++i)
    if (auto* c = dynamic_cast<TComponent*>(lines->Objects(i))) c->FreeNotification(this);
}

void TFrmViewForm::ListBoxformDblClick(TObject*) {
  TStrings* lines = ListBoxform->Items();
  int index = ListBoxform->ItemIndex();
  if (index < 0 || index >= lines->Count()) return;
  // A copy, not a reference: opening an entry can change the list, and the text is compared again
  // afterwards.
  const std::string line = lines->Strings(index);
  std::string text = TrimLeft(line);
  // The name is what follows the first blank, so "File Main" gives "Main". Without a blank it is
  // empty, and OpenFromClass then opens nothing.
  size_t blank = text.find(' ');
  std::string name = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  TComponent* opened = OpenEntry(dynamic_cast<TComponent*>(lines->Objects(index)), name);
  // The entry may have been freed meanwhile (its line went with it).
  if (index >= lines->Count() || lines->Strings(index) != line) return;
  // The line now points to what was opened, so the next double click brings that up instead of
  // creating another instance.
  lines->PutObject(index, opened);
  if (opened) opened->FreeNotification(this);
}

void ListResourceComponents(TStrings* Lines) {
  if (!Application) return;
  for (int i = 0; i < Application->ComponentCount(); ++i) {
    TComponent* c = Application->Components(i);
    // Forms and data modules are left out because ListDesignableForms gathers them in its own
    // passes.
    if (dynamic_cast<TCustomForm*>(c) || dynamic_cast<TDataModule*>(c)) continue;
    if (ProgramFormImageExists(c->ClassName())) Lines->AddObject("Memory " + c->ClassName(), c);
  }
}

void ListDesignableForms(const std::string& FileName, TStrings* Lines) {
  if (FileExists(FileName)) {
    TStringList keys;
    TSysIO(FileName).GetNames(&keys, std::string("*") + char(rkKitForm));
    for (int i = 0; i < keys.Count(); ++i) {
      const std::string& key = keys.Strings(i);
      // A key ends in one character for its kind, the same one the search pattern asks for, and
      // the line shows the key without it.
      if (!key.empty()) Lines->Add("File " + key.substr(0, key.size() - 1));
    }
  }
  ForEachForm([&](TCustomForm* f, bool&) {
    // The design surface of a data module is skipped here, as the module gets its own line below.
    if (DesignerOf(f) && !dynamic_cast<TRTIDataModuleForm*>(f)) Lines->AddObject("Memory " + f->ClassName(), f);
    return false;
  });
  ForEachDataModule([&](TDataModule* m, bool&) {
    Lines->AddObject("DataModule " + m->ClassName(), m);
    return false;
  });
  ListResourceComponents(Lines);
}

TFrmViewForm* ShowViewForm(TStrings* Lines) {
  auto* window = dynamic_cast<TFrmViewForm*>(FindFormByClassName("TFrmViewForm"));
  if (window) {
    // A reused window is a form too and may be among the lines, so its own entry is taken out of
    // the caller's list before filling.
    for (int i = Lines->Count() - 1; i >= 0; --i)
      if (Lines->Objects(i) == window) Lines->Delete(i);
  } else {
    window = new TFrmViewForm(Application);
  }
  BringUp(window);
  window->FillViewList(Lines);
  return window;
}

void ViewFormCommand() {
  TStringList lines;
  ListDesignableForms(GetSetStoreFile(""), &lines);
  ShowViewForm(&lines);
}

TComponent* OpenFromClass(const std::string& Name) {
  TRTIBuilder* builder = CurrentBuilder();
  TRTIController* controller = builder ? builder->GetController() : nullptr;
  if (!controller || Name.empty()) return nullptr;
  auto design = [&](TClass Class, TComponent* Owner) -> TComponent* {
    auto* instance = static_cast<TComponent*>(Class->Create(Owner));
    AddCollectedForm(instance);
    return DesignForm(controller, instance);
  };
  std::vector<std::pair<std::string, TClass>> classes;
  ScanComponentClasses(classes);
  // Scanned classes win over registered ones, and both are tried with and without the leading T:
  // "Main" also finds TMain. Scanned classes are created without an owner, registered ones are
  // owned by Application.
  for (const auto& [className, cls] : classes)
    if (SameText(className, Name) || SameText(className, "T" + Name)) return design(cls, nullptr);
  for (const std::string& candidate : {Name, "T" + Name})
    if (TClass cls = GetClass(candidate); cls && cls->InheritsFrom(TComponent::StaticClass()))
      return design(cls, Application);
  return nullptr;
}

TComponent* OpenEntry(TComponent* Object, const std::string& Name) {
  TRTIBuilder* builder = CurrentBuilder();
  TRTIController* controller = builder ? builder->GetController() : nullptr;
  if (!controller) return nullptr;
  if (!Object) return OpenFromClass(Name);
  if (auto* form = dynamic_cast<TCustomForm*>(Object)) {
    BringUp(form);
    return form;
  }
  // A component that already has a design surface gets that one back, so it is not opened twice.
  if (TRTIDataModuleForm* surface = SurfaceOf(Object)) {
    BringUp(surface);
    return surface;
  }
  return DesignForm(controller, Object);
}

} // namespace qxkit
