// Run-time creation of components on an open designed form by class name,
// with the create handlers other subsystems register; freeing them again;
// saving a form into the project store with the optional change log.
#include <algorithm>
#include <vector>

#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "host/qxobjects.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "rtl/sysutils.h"

namespace qxforms {

using namespace qxfw;

namespace {

std::vector<TComponentCreateHandler>& Handlers() {
  static std::vector<TComponentCreateHandler> list;
  return list;
}

bool DesignerAttached(TQXCustomForm* Form) { return Form->Designer() != nullptr; }

void DeleteComponent(TQXCustomForm* Form, TComponent* C) {
  if (DesignerAttached(Form) && FormSwitches().DesignerDelete)
    FormSwitches().DesignerDelete(Form, C);
  else
    C->Free();
}

std::string Upper(const std::string& s) { return UpperCase(s); }

// The project file the forms are stored in.
std::string ProjectFile() {
  if (SystemHooks().ProjectFileName) {
    std::string f = SystemHooks().ProjectFileName();
    if (!f.empty()) return f;
  }
  return GetCurrentStoreFile();
}

bool CopyRecord(const std::string& Name, char Kind, const std::string& Source, const std::string& Target) {
  if (SystemHooks().CopyStoreRecord) return SystemHooks().CopyStoreRecord(Name, Kind, Source, false, Target);
  TMemoryStream record;
  if (!ReadStoreStream(Source, Name, Kind, &record)) return false;
  record.SetPosition(0);
  return WriteStoreStream(Target, Name, Kind, &record);
}

void SaveForm(TQXCustomForm* Form) {
  if (FormSwitches().SetFormSaveTime) FormSwitches().SetFormSaveTime(Form->StoreName(), Form->Kind(), Now());
  if (FormSwitches().SaveForm)
    FormSwitches().SaveForm(Form);
  else if (!SaveDesignedForm(Form))
    throw Exception("Save form failed: " + Form->StoreName());
}

} // namespace

void RegisterComponentCreateHandler(TComponentCreateHandler Handler) {
  if (!Handler || std::find(Handlers().begin(), Handlers().end(), Handler) != Handlers().end()) return;
  Handlers().push_back(Handler);
}

void UnregisterComponentCreateHandler(TComponentCreateHandler Handler) {
  auto& h = Handlers();
  h.erase(std::remove(h.begin(), h.end(), Handler), h.end());
}

uint8_t RunComponentCreateHandlers(TQXCustomForm* Form, const std::string& ClassName, TComponent* Parent,
                                   TPoint& Position) {
  uint8_t answer = 0;
  for (TComponentCreateHandler h : std::vector<TComponentCreateHandler>(Handlers())) {
    uint8_t a = 0;
    h(Form, ClassName, Parent, a, Position);
    if (a == 1) return 1;
    if (a == 2) answer = 2;
  }
  return answer;
}

TComponent* CreateFormComponent(TQXCustomForm* Form, const std::string& ClassName, const std::string& ComponentName,
                                const std::string& ParentName, bool Visible, int Left, int Top) {
  TComponent* created = nullptr;
  try {
    TClass cls = GetClass(ClassName);
    if (!cls) throw Exception(Format("No such a object type: %s", {ClassName}));
    if (!cls->InheritsFrom(TComponent::StaticClass()))
      throw Exception(Format("Can't create such a object type: %s", {ClassName}));
    std::string name = Trim(ComponentName);
    if (!name.empty() && !IsValidIdent(name)) throw Exception(Format("Invalidate component name: %s", {name}));
    if (!name.empty() && Form->FindComponent(name))
      throw Exception(Format("This name already used by other component: %s", {name}));
    std::string parentName = Trim(ParentName);
    TComponent* parent = Form;
    if (!parentName.empty()) {
      parent = Form->FindComponent(parentName);
      if (!parent) throw Exception(Format("No such a parent component: %s", {parentName}));
    }
    TPoint position{-1, -1};
    if (parent != Form)
      if (auto* pc = dynamic_cast<TControl*>(parent)) {
        TPoint origin = pc->ClientToScreen(TPoint{0, 0});
        TPoint formOrigin = Form->ClientToScreen(TPoint{0, 0});
        position = TPoint{origin.X - formOrigin.X, origin.Y - formOrigin.Y};
      }
    const uint8_t answer = RunComponentCreateHandlers(Form, ClassName, parent, position);
    if (answer == 1) return nullptr;
    bool isControl = cls->InheritsFrom(TControl::StaticClass());
    if (answer == 0) {
      auto* parentControl = dynamic_cast<TControl*>(parent);
      bool formParent = parent == Form;
      if (!formParent && (!parentControl || (isControl && !dynamic_cast<TWinControl*>(parent))))
        throw Exception(Format("This component can't be a Parent: %s", {parentName}));
    }
    bool designed = DesignerAttached(Form) && FormSwitches().DesignerCreate;
    if (designed) {
      created = FormSwitches().DesignerCreate(Form, cls, position.X < 0 ? Left : position.X + Left,
                                              position.Y < 0 ? Top : position.Y + Top);
    } else {
      created = static_cast<TComponent*>(cls->Create(Form));
      if (name.empty()) {
        std::string unique;
        UniqueComponentNameFrom(Form, cls->Name, 1, unique);
        created->SetName(unique);
      }
    }
    if (!name.empty()) created->SetName(name);
    if (!designed) {
      WriteAdditionalPropertyDef(Form->StoreName(), Form->Kind(), created->Name(), "Layer", "", varInteger, Variant(0),
                                 Variant(0));
      WriteAdditionalPropertyDef(Form->StoreName(), Form->Kind(), created->Name(), "QxLocked", "", varBoolean,
                                 Variant(false), Variant(false));
    }
    if (auto* control = dynamic_cast<TControl*>(created)) {
      control->SetVisible(Visible);
      auto* parentWin = dynamic_cast<TWinControl*>(parent);
      control->SetParent(parentWin ? parentWin : Form);
      control->SetLeft(Left);
      control->SetTop(Top);
    }
    return created;
  } catch (...) {
    if (created) DeleteComponent(Form, created);
    throw;
  }
}

bool FreeFormComponent(TQXCustomForm* Form, TComponent* Component) {
  if (!Form || !Component || Component->Owner() != Form) return false;
  DeleteComponent(Form, Component);
  return true;
}

namespace {

// NEWOBJ and DELOBJ of the command language go through the form's own run-time
// creation and freeing.
TQXCustomForm* RunTimeForm(TNewRootForm* Form) {
  auto* f = dynamic_cast<TQXCustomForm*>(Form);
  if (!f) throw Exception("This form can't create components at run time!");
  return f;
}

[[maybe_unused]] const bool kHostServices = [] {
  qxhost::TFormComponentServices services;
  services.Create = [](TNewRootForm* Form, const std::string& ClassName, const std::string& ComponentName,
                       const std::string& ParentName, bool Visible, int Left, int Top) {
    return CreateFormComponent(RunTimeForm(Form), ClassName, ComponentName, ParentName, Visible, Left, Top);
  };
  services.Free = [](TNewRootForm* Form, TComponent* Component) {
    auto* f = dynamic_cast<TQXCustomForm*>(Form);
    return f && FreeFormComponent(f, Component);
  };
  qxhost::SetFormComponentServices(services);
  return true;
}();

} // namespace

void TQXCustomForm::SaveToStore() {
  TPrjOptionsMan* options = GetProjectOptions();
  if (!options || !options->EnableLog) {
    SaveForm(this);
    return;
  }
  std::string project = ProjectFile();
  std::string oldStore = GetFormLogFileName(false), logStore = GetFormLogFileName(true);
  for (const std::string& f : {oldStore, logStore})
    if (!FileExists(f)) CreateProjectFile(f);
  std::string key = Upper(StoreName());
  if (!StoreNameExists(oldStore, key, Kind()) && !CopyRecord(key, Kind(), project, oldStore))
    ShowError("Log old Failed!");
  SaveForm(this);
  if (!CopyRecord(key, Kind(), project, logStore)) ShowError("Log Failed!");
}

bool ReplaceFormSection(TQXCustomForm* Form, const std::string& Tag, TStream* Section) {
  std::string file = Form->StoreFile().empty() ? GetCurrentStoreFile() : Form->StoreFile();
  std::string key = Upper(Form->StoreName());
  TMemoryStream record;
  if (!ReadStoreStream(file, key, Form->Kind(), &record)) return false;
  record.SetPosition(0);
  qxfw::ReplaceFormSection(Tag, &record, Section);
  record.SetPosition(0);
  if (!WriteStoreStream(file, key, Form->Kind(), &record)) return false;
  if (Form->SectionTags()->IndexOf(Tag) < 0) Form->SectionTags()->Add(Tag);
  return true;
}

} // namespace qxforms
