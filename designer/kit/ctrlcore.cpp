#include "kit/ctrlcore.h"

#include <memory>

#include "ui/forms.h" // platform/ui
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/rtcontroller.h"
#include "qxfw/rtiform.h"
#include "kit/rtdesign.h"

namespace qxkit {

using namespace qxfw;

QX_BEGIN_CLASS(TDesignInfo, "CtrlCore")
b.Property("LockList", &TDesignInfo::LockList, &TDesignInfo::SetLockList);
b.Property("FolderList", &TDesignInfo::FolderList, &TDesignInfo::SetFolderList);
b.Property("EnvironmentData", &TDesignInfo::EnvironmentData, &TDesignInfo::SetEnvironmentData);
b.Property("DesignPassWord", &TDesignInfo::DesignPassWord, &TDesignInfo::SetDesignPassWord);
b.Property("UseUnitList", &TDesignInfo::UseUnitList, &TDesignInfo::SetUseUnitList);
QX_END_CLASS(TDesignInfo)

namespace {

class TRoot : public TComponent {
  QX_CLASS(TRoot, TComponent)
  explicit TRoot(TComponent* AOwner) : TComponent(AOwner) {}
};

TDesignInfo*& Info() {
  static TDesignInfo* info = nullptr;
  return info;
}

TComponent*& KitRoot() {
  static TComponent* root = nullptr;
  return root;
}

std::string BoolText(bool V) { return V ? "T" : "F"; }

} // namespace

QX_IMPLEMENT_CLASS(TRoot, "CtrlCore")

TDesignInfo::TDesignInfo(TComponent* AOwner)
    : TComponent(AOwner),
      FContainerList(new TRTContainerList),
      FLockList(new TStringList),
      FFolderList(new TStringList),
      FEnvironmentData(new TStringList),
      FUseUnitList(new TStringList) {}

TDesignInfo::~TDesignInfo() {
  FContainerList->Free();
  FLockList->Free();
  FFolderList->Free();
  FEnvironmentData->Free();
  FUseUnitList->Free();
}

void TDesignInfo::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // The positions with their per-form lists, written as the list's own filer data.
  Filer->DefineProperty(
      "ContainerList", [this](TReader* R) { FContainerList->ReadContainers(R); },
      [this](TWriter* W) { FContainerList->WriteContainers(W); }, FContainerList->Count() > 0);
}

TDesignInfo* DesignInfo() {
  if (Info()) return Info();
  auto* info = new TDesignInfo(nullptr);
  Info() = info;
  TSysIO io(GetSetStoreFile(""));
  TBasicFormNode node;
  node.SetName(DesignInfoRecordName);
  node.Kind = DesignInfoRecordKind;
  try {
    if (io.Read(&node) && node.Stream->Size() > 0) {
      node.Stream->SetPosition(0);
      ReadComponentFromStream(node.Stream, info);
    }
  } catch (const std::exception&) {
    // A damaged record gives empty lists, as a missing one does.
    info->LockList()->Clear();
    info->FolderList()->Clear();
    info->EnvironmentData()->Clear();
    info->UseUnitList()->Clear();
    info->ContainerList()->Clear();
  }
  return info;
}

void FreeDesignInfo() {
  if (Info()) Info()->Free();
  Info() = nullptr;
}

void SaveDesignInfo() {
  if (!Info()) return;
  TSysIO io(GetSetStoreFile(""));
  TBasicFormNode node;
  node.SetName(DesignInfoRecordName);
  node.Kind = DesignInfoRecordKind;
  node.WriteComponent(Info(), nullptr);
  io.Write(&node);
}

void GetGroupNames(TStrings* List, const std::string& Key, std::vector<std::string>& Names) {
  int i = 0;
  while (i + 1 < List->Count()) {
    int n = StrToIntDef(List->Strings(i + 1), 0);
    if (n < 0) n = 0;
    if (List->Strings(i) == Key) {
      for (int k = 0; k < n && i + 2 + k < List->Count(); ++k) Names.push_back(List->Strings(i + 2 + k));
      return;
    }
    i += n + 2;
  }
}

void SetGroupNames(TStrings* List, const std::string& Key, const std::vector<std::string>& Names) {
  int i = 0;
  while (i + 1 < List->Count()) {
    int n = std::max(0, StrToIntDef(List->Strings(i + 1), 0));
    if (List->Strings(i) == Key) {
      for (int k = 0; k < n + 2 && i < List->Count(); ++k) List->Delete(i);
      break;
    }
    i += n + 2;
  }
  List->Add(Key);
  List->Add(std::to_string(Names.size()));
  for (const std::string& s : Names) List->Add(s);
}

void GetLockNames(TComponent* Root, std::vector<std::string>& Names) {
  if (Root) GetGroupNames(DesignInfo()->LockList(), Root->Name(), Names);
}

void SetLockNames(TCustomForm* Form, const std::vector<std::string>& Names) {
  if (!Form) return;
  SetGroupNames(DesignInfo()->LockList(), Form->Name(), Names);
  if (TRTIDesigner* d = DesignerOf(Form)) d->Modified();
}

void GetFolderNames(TComponent* Surface, std::vector<std::string>& Names) {
  if (Surface) GetGroupNames(DesignInfo()->FolderList(), Surface->Name(), Names);
}

void SetFolderNames(TControl* Control, const std::vector<std::string>& Names) {
  if (!Control) return;
  SetGroupNames(DesignInfo()->FolderList(), Control->Name(), Names);
  if (TRTIDesigner* d = DesignerOf(GetParentForm(Control))) d->Modified();
}

std::string GetEnvironmentItem(int Index, const std::string& Default) {
  TStrings* env = DesignInfo()->EnvironmentData();
  return Index >= 0 && Index < env->Count() ? env->Strings(Index) : Default;
}

void SetEnvironmentItem(int Index, const std::string& Text) {
  TStrings* env = DesignInfo()->EnvironmentData();
  if (Index >= 0 && Index < env->Count())
    env->Put(Index, Text);
  else
    env->Add(Text);
}

void ApplyDesignEnvironment(TRTIDesigner* Designer) {
  if (!Designer) return;
  Designer->SetSnapToGrid(GetEnvironmentItem(0, BoolText(Designer->SnapToGrid)) == "T");
  Designer->SetShowGrid(GetEnvironmentItem(1, BoolText(Designer->ShowGrid)) == "T");
  Designer->SetGridX(StrToInt(GetEnvironmentItem(2, std::to_string(Designer->GridX))));
  Designer->SetGridY(StrToInt(GetEnvironmentItem(3, std::to_string(Designer->GridY))));
  Designer->SetShowComponentCaption(GetEnvironmentItem(4, BoolText(Designer->ShowComponentCaption)) == "T");
}

void GetUseUnitNames(TComponent* Control, std::vector<std::string>& Names) {
  if (!Control) return;
  TStrings* list = DesignInfo()->UseUnitList();
  for (int i = 0; i < list->Count(); ++i) {
    const std::string& line = list->Strings(i);
    size_t comma = line.find(',', 1);
    if (comma == std::string::npos) continue;
    if (SameText(line.substr(0, comma), Control->Name())) Names.push_back(line.substr(comma + 1));
  }
}

void SetUseUnitNames(TComponent* Control, const std::vector<std::string>& Names) {
  if (!Control) return;
  TStrings* list = DesignInfo()->UseUnitList();
  for (int i = list->Count() - 1; i >= 0; --i) {
    const std::string& line = list->Strings(i);
    size_t comma = line.find(',', 1);
    if (comma != std::string::npos && SameText(line.substr(0, comma), Control->Name())) list->Delete(i);
  }
  for (const std::string& n : Names) list->Add(Control->Name() + "," + n);
}

void TakeDesignerDefaults(TRTIDesigner* Designer) {
  TRTIBuilder* builder = CurrentBuilder();
  if (!builder || !Designer) return;
  builder->DefDesignOperation = Designer->DesignOperations;
  builder->DefGridX = Designer->GridX;
  builder->DefGridY = Designer->GridY;
  builder->DefSnap = Designer->SnapToGrid;
  builder->DefShowGrid = Designer->ShowGrid;
  builder->DefShowComponentCaption = Designer->ShowComponentCaption;
}

void ApplyLockedControls(TRTCustomDesigner* Designer) {
  if (!Designer || !Designer->Form()) return;
  TCustomForm* form = Designer->Form();
  TComponent* root = GetDesignedRoot(form);
  std::vector<std::string> names;
  GetLockNames(form, names);
  std::vector<TComponent*> locked;
  for (const std::string& n : names)
    if (TComponent* c = root ? root->FindComponent(n) : nullptr)
      if (c->Owner() == root) locked.push_back(c);
  Designer->SetLockedControls(locked);
}

void ApplyDesignInfo(TRTCustomDesigner* Designer) {
  if (!Designer || !Designer->Form()) return;
  TCustomForm* form = Designer->Form();
  ApplyLockedControls(Designer);
  std::vector<std::string> names;
  GetUseUnitNames(form, names);
  for (const std::string& n : names) {
    TCustomForm* found = ForEachForm([&](TCustomForm* f, bool& Continue) { return SameText(f->Name(), n); });
    if (found && DesignerOf(found)) LinkDesignerForm(Designer, static_cast<TCustomForm*>(found), true);
  }
  ApplyDesignEnvironment(Designer);
}

bool WriteComponentRecord(const std::string& StoreFile, const std::string& RecordName, TComponent* Component, char Kind,
                          TComponent* Ancestor) {
  TSysIO io(StoreFile);
  TBasicFormNode node;
  node.WriteComponent(Component, Ancestor);
  std::string name = RecordName;
  char kind = Kind;
  DesignedFormSaveKey(Component, name, kind, node.Stream);
  node.SetName(name);
  node.Kind = kind;
  return io.Write(&node);
}

bool SaveDesignedForm(TComponent* Component, bool Force) {
  auto* form = dynamic_cast<TCustomForm*>(Component);
  TRTIDesigner* designer = DesignerOf(form);
  bool save = Force || (designer && designer->GetModified());
  if (!save) return false;
  TComponent* ancestor = nullptr;
  bool created = false;
  if (form) ancestor = FindFormOfClass(form->ClassType(), created);
  std::unique_ptr<TComponent, void (*)(TComponent*)> owned(created ? ancestor : nullptr,
                                                           [](TComponent* c) { c->Free(); });
  TComponent* saved = Component;
  if (auto* surface = dynamic_cast<TRTIDataModuleForm*>(Component))
    if (surface->DesignedRoot()) saved = surface->DesignedRoot();
  const std::string file = GetSetStoreFile("");
  bool ok = WriteComponentRecord(file, saved->ClassName(), saved, 'F', ancestor);
  if (!ok) {
    // The edits stay marked as unsaved: the user sees why and can save again.
    ShowMessageKind("QX20", "The form \"" + saved->Name() + "\" could not be saved to \"" + file + "\".", 0);
    return false;
  }
  if (designer) designer->SetModified(false);
  return true;
}

void SaveAllDesignedForms() {
  if (!Screen) return;
  for (int i = Screen->CustomFormCount() - 1; i >= 0; --i)
    if (TCustomForm* f = Screen->CustomForms(i)) SaveDesignedForm(f, false);
}

void SaveFromControl(TComponent* Control) {
  if (Application && Control == Application->MainForm())
    SaveAllDesignedForms();
  else
    SaveDesignedForm(Control, false);
  SaveDesignInfo();
}

void StartDesignerCore() {
  if (!KitRoot()) KitRoot() = new TRoot(nullptr);
  TControllerHooks& ch = ControllerHooks();
  ch.ContainerPosQuery = [](const std::string& Root, const std::string& Component, int16_t& X, int16_t& Y) {
    return DesignInfo()->ContainerList()->FindItem(Root, Component, X, Y);
  };
  ch.ContainerPosStore = [](const std::string& Root, const std::string& Component, int16_t X, int16_t Y) {
    DesignInfo()->ContainerList()->AddItem(Root, Component, X, Y);
  };
  if (!ch.DesignerFactory)
    ch.DesignerFactory = [](TCustomForm* Form) -> TRTIDesigner* {
      auto* d = new TRTDesigner;
      d->SetForm(Form);
      return d;
    };
  KitHooks().DesignHiddenNames = [](TCustomForm* Form, TStrings* Names) {
    std::vector<std::string> names;
    GetFolderNames(Form, names);
    for (const std::string& n : names) Names->Add(n);
  };
  KitHooks().SaveForm = [](TCustomForm* Form) { SaveFromControl(Form); };
  qxforms::FormSwitches().SaveForm = [](TCustomForm* Form) { SaveDesignedForm(Form, true); };
  if (!KitDesignerCreatedHook()) KitDesignerCreatedHook() = ApplyDesignInfo;
}

void StopDesignerCore() {
  if (KitRoot()) KitRoot()->Free();
  KitRoot() = nullptr;
  FreeDesignInfo();
}

} // namespace qxkit
