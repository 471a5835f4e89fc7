#include "kit/kitstart.h"

#include <algorithm>

#include "ui/forms.h" // platform/ui
#include "rtl/compreg.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxstore.h"
#include "kit/ctrlcore.h"
#include "kit/rtdesign.h"
#include "kit/sysmenus.h"

namespace qxkit {

using namespace qxfw;

namespace {

struct THookState {
  bool Installed = false;
  int ProviderId = -1;
  TReaderErrorPolicy PreviousPolicy;
  TStoreHooks PreviousStore;
};

THookState& Hook() {
  static THookState state;
  return state;
}

std::vector<TPendingPage>& Pending() {
  static std::vector<TPendingPage> pending;
  return pending;
}

// The kit's store procedures over its current store file.
TBasicFormNode* NodeFor(TBasicFormNode& node, const std::string& name, char kind) {
  node.SetName(name);
  node.Kind = kind;
  return &node;
}

bool KitWrite(const std::string& name, char kind, TStream* stream) {
  TBasicFormNode node;
  TStream* own = node.Stream;
  node.Stream = stream;
  bool ok = TSysIO(GetSetStoreFile("")).Write(NodeFor(node, name, kind));
  node.Stream = own;
  return ok;
}

bool KitRead(const std::string& name, char kind, TStream* stream) {
  TBasicFormNode node;
  TStream* own = node.Stream;
  node.Stream = stream;
  bool ok = TSysIO(GetSetStoreFile("")).Read(NodeFor(node, name, kind));
  node.Stream = own;
  return ok;
}

bool KitExists(const std::string& name, char kind) { return SysIORecordExists(GetSetStoreFile(""), name, kind); }

bool KitDelete(const std::string& name, char kind) {
  TBasicFormNode node;
  return TSysIO(GetSetStoreFile("")).Delete(NodeFor(node, name, kind));
}

bool KitPack(const std::string& file) { return TSysIO(file).Pack(); }

} // namespace

// ---- Stored forms ----

void InstallFormResourceHook() {
  THookState& h = Hook();
  if (h.Installed) return;
  h.ProviderId = InstallStoredFormProvider();
  // Readers into a form leave out what its classes lack.
  h.PreviousPolicy = SetReaderErrorPolicy([](TReader* Reader, const std::string&) {
    TComponent* owner = Reader->Owner();
    return owner && owner->InheritsFrom(TCustomForm::StaticClass());
  });
  h.PreviousStore = StoreHooks();
  StoreHooks() = TStoreHooks{KitWrite, KitRead, KitExists, KitDelete, KitPack};
  h.Installed = true;
}

void RemoveFormResourceHook() {
  THookState& h = Hook();
  if (!h.Installed) return;
  RemoveFormImageProvider(h.ProviderId);
  SetReaderErrorPolicy(h.PreviousPolicy);
  h.ProviderId = -1;
  h.PreviousPolicy = nullptr;
  h.Installed = false;
}

bool FormResourceHookInstalled() { return Hook().Installed; }

// ---- Component registration ----

const std::vector<TPendingPage>& PendingRegistrations() { return Pending(); }

void KitRegisterComponent(const std::string& Page, TClass Class, const std::string& Name) {
  if (!Class) return;
  RegisterClass(Class);
  AddPaletteClass(Class);
  std::string name = Name.empty() ? Class->ClassName() : Name;
  TRTIBuilder* builder = CurrentBuilder();
  if (builder && builder->GetSystem()) {
    builder->GetSystem()->AddToPalette(Page, Class, name);
    return;
  }
  auto& pending = Pending();
  auto page = std::find_if(pending.begin(), pending.end(), [&](const TPendingPage& p) { return p.Page == Page; });
  if (page == pending.end()) {
    pending.push_back({Page, {}});
    page = pending.end() - 1;
  }
  for (const auto& entry : page->Classes)
    if (entry.second == Class) return;
  page->Classes.emplace_back(name, Class);
}

void KitRegisterComponents(const std::string& Page, const std::vector<TClass>& Classes) {
  for (TClass c : Classes) KitRegisterComponent(Page, c, c ? c->ClassName() : std::string());
}

void InstallComponentRegistration() {
  InstallClassProvider();
  RegisterComponentsProc = KitRegisterComponents;
  RegisterNoIconProc = [](const std::vector<TClass>& Classes) {
    for (TClass c : Classes) {
      RegisterClass(c);
      RegisterDesignClasses({c});
    }
  };
}

void StopComponentRegistration() {
  FreeMainFormHook();
  RegisterComponentsProc = nullptr;
  RegisterNoIconProc = nullptr;
  Pending().clear();
}

// ---- The class registry ----

void ScanClasses(std::vector<std::pair<std::string, TClass>>& List) {
  List.clear();
  for (TClass c : GetRegisteredClasses()) List.emplace_back(c->ClassName(), c);
}

void ScanComponentClasses(std::vector<std::pair<std::string, TClass>>& List) {
  List.clear();
  for (TClass c : GetComponentClasses()) List.emplace_back(c->ClassName(), c);
}

void FillPalette(TRTISystem* System, const std::vector<TPendingPage>& Pending) {
  std::vector<std::pair<std::string, TClass>> scanned;
  ScanComponentClasses(scanned);
  if (System)
    for (const TPendingPage& page : Pending)
      for (const auto& entry : page.Classes) System->AddToPalette(page.Page, entry.second, entry.first);
  auto field = std::find_if(scanned.begin(), scanned.end(),
                            [](const std::pair<std::string, TClass>& e) { return SameText(e.first, "TField"); });
  if (field == scanned.end()) return;
  TClass fieldClass = field->second;
  for (auto it = scanned.rbegin(); it != scanned.rend(); ++it)
    if (it->second->InheritsFrom(fieldClass)) RegisterDesignClasses({it->second});
}

// ---- The kit's work folder ----

namespace {
std::string& WorkFolder() {
  static std::string folder;
  return folder;
}
} // namespace

std::string KitWorkFolder() { return WorkFolder().empty() ? ProgramFolder() : WorkFolder(); }

void SetKitWorkFolder(const std::string& Folder) {
  WorkFolder() = Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/";
}

// ---- The whole kit ----

void StartDesignerKit() {
  InstallFormResourceHook();
  InstallComponentRegistration();
  StartDesignerCore();
}

void StopDesignerKit() {
  RemoveFormResourceHook();
  StopDesignerCore();
  StopComponentRegistration();
}

} // namespace qxkit
