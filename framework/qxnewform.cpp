/*
 * Opens, saves and deletes designed forms whose images live in a project store. OpenDesignedForm
 * reuses a form that Application already owns under the name, or makes one through the class
 * factory, reads its image while FormOpenInProgress tells which store entry is meant, and then
 * sets the store name and section tags. Saving runs the other way: the form is streamed to memory,
 * DesignedFormSaveKey finds its key and builds the record, and a store hook writes it. The
 * callbacks kept in P() are shared by these paths, so they must be registered before forms are
 * opened.
 */
#include "qxfw/qxnewform.h"

#include <optional>
#include <vector>

#include "qxfw/qxformrec.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "rtl/filer.h"

#include "fwtext.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(ENewFormException, "QXNewForm")
QX_BEGIN_CLASS(TNewRootForm, "QXNewForm")
b.Event("OnCreate", &TNewRootForm::OnCreate);
QX_END_CLASS(TNewRootForm)

namespace {

// conflict and opened are lists that grow with each registration; the other three are single slots
// where a later setter call replaces the earlier one. An empty slot is skipped, but an empty
// conflict list makes NameConflict throw.
struct Procs {
  std::vector<TNameConflictProc> conflict;
  std::vector<TFormOpenedProc> opened;
  std::function<void(const std::string&, char)> deleted;
  std::function<void(TNewRootForm*)> startDesign, stopDesign;
};

// A function-local static is built on first use, so registrations made from other files' static
// initializers work in whatever order those run.
Procs& P() {
  static Procs p;
  return p;
}

// With handlers registered this returns normally unless one of them throws, and the open then goes
// on; a handler that wants to stop the open has to throw.
void NameConflict(const std::string& name, char kind) {
  if (P().conflict.empty()) throw ENewFormException(MsgText(101, 156));
  for (const auto& p : P().conflict) p(name, kind);
}

// Application can own components that are not forms under the same name, so the class is tested
// before the cast, and such a component counts as no open form.
TNewRootForm* FindOpenForm(const std::string& name) {
  if (!Application) return nullptr;
  TComponent* c = Application->FindComponent(name);
  return c && c->InheritsFrom(TNewRootForm::StaticClass()) ? static_cast<TNewRootForm*>(c) : nullptr;
}

// The open in progress lasts while the form is made, read and given its store
// name; a kit form asked for while the form then starts its design is no
// longer taken for the form being opened.
struct OpenScope {
  OpenScope(const std::string& name, char kind) {
    TFormOpen& o = FormOpenInProgress();
    o = TFormOpen{true, name, kind, name, kind};
  }
  // Runs during unwinding too, so a failed open does not leave an open marked as active.
  ~OpenScope() { FormOpenInProgress() = TFormOpen{}; }
};

// A negative value means the provider is not installed yet; LoadStored installs it at the first
// image read and keeps the id.
int gProviderId = -1;

bool ReadOldRecord(const std::string& name, char kind, TStream* record) {
  return StoreHooks().Read && StoreHooks().Read(name, kind, record);
}

} // namespace

void RegisterNameConflictProc(TNameConflictProc Proc) { P().conflict.push_back(std::move(Proc)); }
void RegisterFormOpenedProc(TFormOpenedProc Proc) { P().opened.push_back(std::move(Proc)); }
void SetFormDeletedProc(std::function<void(const std::string&, char)> Proc) { P().deleted = std::move(Proc); }
void SetDesignProcs(std::function<void(TNewRootForm*)> Start, std::function<void(TNewRootForm*)> Stop) {
  P().startDesign = std::move(Start);
  P().stopDesign = std::move(Stop);
}

// This class has an OnCreate of its own, so the base event needs its qualified name. DoFormCreate
// sits on the base event and passes it on to the one declared here.
TNewRootForm::TNewRootForm(TComponent* AOwner) : TForm(AOwner, 0), FSectionTags(new TStringList) {
  TCustomForm::OnCreate = TNotifyEvent::Bind<&TNewRootForm::DoFormCreate>(this);
}

TNewRootForm::~TNewRootForm() {
  if (Designer()) SetDesigner(nullptr);
  delete FSectionTags;
}

void TNewRootForm::LoadStored() {
  if (gProviderId < 0) gProviderId = InstallStoredFormProvider();
  // An image may carry another open form's name (a template saved from that
  // form): the reader then gives this form a unique name, which the open
  // replaces with the store name.
  const int finder = RegisterFindGlobalComponentProc(
      [](const std::string& name) -> TComponent* { return Application ? Application->FindComponent(name) : nullptr; });
  // SetName throws unless this flag is set, and the reader has to be able to set the name found in
  // the image. Both ways out clear the flag and remove the finder.
  FCreating = true;
  try {
    ReadComponentResource(this, TNewRootForm::StaticClass()->Name);
  } catch (...) {
    FCreating = false;
    UnRegisterFindGlobalComponentProc(finder);
    throw;
  }
  FCreating = false;
  UnRegisterFindGlobalComponentProc(finder);
}

// For callers that don't know whether an image exists: the store is asked for the entry named by
// the open in progress. With no open active, the form is made without reading an image.
TNewRootForm* TNewRootForm::CreateStored(TClass FormClass, TComponent* Owner, const std::string& StoreName, char Kind,
                                         const std::string& Parameter) {
  const TFormOpen& open = FormOpenInProgress();
  const bool readImage =
      open.active && StoreHooks().Exists && StoreHooks().Exists(UpperCase(open.readName), open.readKind);
  return MakeStored(FormClass, Owner, StoreName, Kind, Parameter, readImage);
}

TNewRootForm* TNewRootForm::MakeStored(TClass FormClass, TComponent* Owner, const std::string& StoreName, char Kind,
                                       const std::string& Parameter, bool ReadImage) {
  // The class test makes the static_cast below valid, and a class without a factory could not be
  // instantiated at all.
  if (!FormClass || !FormClass->InheritsFrom(TNewRootForm::StaticClass()) || !FormClass->Factory)
    throw EInvalidCast("Invalid class typecast");
  auto* form = static_cast<TNewRootForm*>(FormClass->Factory(Owner));
  try {
    form->FKind = Kind;
    form->FParameter = Parameter;
    form->FStoreName = StoreName;
    form->FCreating = true;
    form->TComponent::SetName(StoreName);
    form->FCreating = false;
    if (ReadImage) form->LoadStored();
    // As the class library's constructor does once the image is read.
    form->DoCreate();
  } catch (...) {
    form->Free();
    throw;
  }
  return form;
}

void TNewRootForm::StartDesign() {
  if (P().startDesign) P().startDesign(this);
}

void TNewRootForm::StopDesign() {
  if (P().stopDesign) P().stopDesign(this);
}

void TNewRootForm::SetStoreName(const std::string& Name) {
  std::string n = qxfw::Trim(Name);
  if (n.empty() || SameText(n, FStoreName)) return;
  // Keeps the first name through several renames: A to B to C leaves A here, which is the name the
  // form had before the renames began.
  if (FOldStoreName.empty()) FOldStoreName = FStoreName;
  FStoreName = n;
  TComponent::SetName(n);
}

void TNewRootForm::DoFormCreate(TObject* Sender) {
  if (OnCreate) OnCreate(Sender);
}

// Code in this file that must rename a finished form calls TComponent::SetName directly and so
// passes by this check.
void TNewRootForm::SetName(const std::string& NewName) {
  if (!FCreating) throw Exception("Form name is read only!");
  TComponent::SetName(NewName);
}

void TNewRootForm::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
  // The form's own name changes below could lead back here; the flag ends such a nested call at
  // once.
  if (FRenaming) return;
  FRenaming = true;
  struct Restore {
    TNewRootForm* f;
    ~Restore() {
      // The name comes back from FStoreName, not from a saved copy of the former name, and this
      // happens also when the checks below throw.
      f->TComponent::SetName(f->FStoreName);
      f->FRenaming = false;
    }
  } restore{this};
  TComponent::SetName("");
  // A change of case alone, such as edit1 to Edit1, skips the search, which would otherwise find
  // the component being renamed and report it as a duplicate.
  if (!SameText(CurName, NewName) && FindComponent(NewName))
    throw EComponentError(FormatText("A component named %s already exists", {NewName}));
  if (Designer()) Designer()->ValidateRename(AComponent, CurName, NewName);
}

TNewRootForm* OpenDesignedForm(const std::string& NameIn, char Kind, bool Design, const std::string& TemplateIn,
                               bool AsMainForm, bool Show, int Left, int Top, bool FromTemplate,
                               const std::string& Parameter) {
  TClass cls = GetFormKindClass(Kind);
  if (!cls) throw Exception(std::string("This form type not implemented yet: ") + Kind);
  std::string name = qxfw::Trim(NameIn);
  std::string templateName = qxfw::Trim(TemplateIn);
  if (name.empty()) throw ENewFormException("Must assign a form name.");
  if (!IsValidIdent(name)) throw ENewFormException("'" + name + "'is not a validate form name.");
  InitApplication();

  TNewRootForm* form = FindOpenForm(name);
  bool isNew = false;
  // An open form is matched by name alone, so the same name asked for with another kind letter is
  // a conflict.
  if (form && form->Kind() != Kind) NameConflict(name, Kind);
  if (!form) {
    std::string store = GetCurrentStoreFile();
    auto inStore = [&](const std::string& n, char k) {
      return StoreHooks().Exists && StoreHooks().Exists(UpperCase(n), k);
    };
    // Held in an optional so that it can be ended early by the reset below, while an exception
    // before that point still ends it.
    std::optional<OpenScope> scope(std::in_place, name, Kind);
    isNew = !inStore(name, Kind);
    // A name new for its kind may still be stored under another one: opening a new 'R' form whose
    // name is stored as 'V' is a conflict. Template kinds 'T' and 'P' are not looked at.
    if (isNew)
      for (char other : {'V', 'R', 'G'})
        if (other != Kind && !(other == 'G' && Kind == 'G') && inStore(name, other)) NameConflict(name, Kind);
    char readKind = Kind;
    if (isNew && !templateName.empty()) {
      // Templates have kinds of their own, 'P' for an 'R' form and 'T' for the others; without
      // FromTemplate the source is an ordinary form of the same kind.
      if (FromTemplate) readKind = Kind == 'R' ? 'P' : 'T';
      if (inStore(templateName, readKind)) {
        FormOpenInProgress().readName = templateName;
        FormOpenInProgress().readKind = readKind;
        isNew = false;
      }
    }
    // Reading an image fills this shared list. It is emptied first so that tags of a form read
    // earlier don't end up in this one, and copied into the form afterwards.
    FormTagsRead().Clear();
    form = TNewRootForm::MakeStored(cls, Application, name, Kind, Parameter, !isNew);
    try {
      if (AsMainForm && !Application->MainForm()) Application->SetMainForm(form);
      // SetStoreName returns early on an equal name, so the name is blanked first; otherwise a
      // different component name brought in by the image would stay.
      form->FStoreName.clear();
      form->SetStoreName(name);
      // Opening is not a rename, so no old name may remain.
      form->FOldStoreName.clear();
      form->FStoreFile = store;
      form->FTemplateName.clear();
      form->FTemplateKind = 'U';
      bool stillNew = isNew;
      if (stillNew && FromTemplate && !templateName.empty()) {
        form->FTemplateName = templateName;
        form->FTemplateKind = readKind;
      }
      form->FSectionTags->Assign(&FormTagsRead());
    } catch (...) {
      // MakeStored has returned, so its own cleanup no longer covers the form.
      form->Free();
      throw;
    }
    scope.reset();
    if (isNew) {
      form->SetCaption(name);
      form->SetWindowState(wsNormal);
    }
    form->FormOpened(isNew, Design);
    if (Design) form->StartDesign();
  }
  // Position, visibility and the opened callbacks below apply to a form that was already open as
  // well; for that one isNew is false.
  if (Left != kKeepPosition) form->SetLeft(Left);
  if (Top != kKeepPosition) form->SetTop(Top);
  if (Show && !Application->Terminated()) {
    form->Show();
    if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
    form->BringToFront();
  } else {
    form->Hide();
  }
  for (const auto& p : P().opened) p(form, Kind, isNew);
  return form;
}

void DeleteDesignedForm(const std::string& Name, char Kind, bool FreeForm) {
  if (Name.empty()) return;
  if (StoreHooks().Delete) StoreHooks().Delete(UpperCase(Name), Kind);
  if (P().deleted) P().deleted(Name, Kind);
  if (!FreeForm || !Application) return;
  TNewRootForm* form = FindOpenForm(Name);
  // An open form with the same name but another kind is not the one deleted, so it stays.
  if (!form || form->Kind() != Kind) return;
  if (static_cast<TForm*>(form) == Application->MainForm()) throw Exception("Can't Destroy Main Form!");
  form->Free();
}

bool DesignedFormSaveKey(TComponent* Form, std::string& Name, char& Kind, TStream* Stream) {
  if (!Form || !Form->InheritsFrom(TNewRootForm::StaticClass())) return false;
  auto* f = static_cast<TNewRootForm*>(Form);
  uint8_t c = GetFormKind(f);
  if (c == kNoFormKind) return false;
  char k = char(c);
  // The letter found for the form must equal its own kind or be the matching template letter: 'T'
  // for a 'V' form, 'P' for an 'R' form.
  if (!(k == f->Kind() || (k == 'T' && f->Kind() == 'V') || (k == 'P' && f->Kind() == 'R'))) return false;
  Name = UpperCase(f->StoreName());
  Kind = k;
  // Saving as a template changes just the key's letter, so a 'V' form goes to the store as 'T' and
  // its 'V' entry is left alone.
  if (SavingAsTemplate) {
    if (Kind == 'V') Kind = 'T';
    if (Kind == 'R') Kind = 'P';
  }
  TFormRecordSave save;
  save.form = f;
  save.componentName = f->Name();
  save.storeName = f->StoreName();
  save.kind = Kind;
  save.sectionTags = f->SectionTags();
  save.readOldRecord = ReadOldRecord;
  BuildFormRecord(save, Stream);
  return true;
}

bool SaveDesignedForm(TNewRootForm* Form, const std::string& RecordName) {
  TMemoryStream image;
  WriteDescendentToStream(&image, Form, nullptr);
  std::string name;
  char kind;
  if (!DesignedFormSaveKey(Form, name, kind, &image)) return false;
  // RecordName replaces the store key alone; the record built above still carries the form's own
  // store name.
  if (!RecordName.empty()) name = UpperCase(Trim(RecordName));
  // Streaming and record building move the position, so the hook is handed the stream rewound to
  // its start.
  image.SetPosition(0);
  return StoreHooks().Write && StoreHooks().Write(name, kind, &image);
}

} // namespace qxfw
