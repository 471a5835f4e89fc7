// Description providers: where the image of a form class comes from when the form is built.
#include <map>

#include "rtl/filer.h"

namespace {

std::map<int, TFormImageProvider>& Providers() {
  static std::map<int, TFormImageProvider> M;
  return M;
}

// Images compiled into the program, by upper-cased class name.
std::map<std::string, std::string>& BuiltIn() {
  static std::map<std::string, std::string> M;
  return M;
}

} // namespace

int InstallFormImageProvider(TFormImageProvider Provider) {
  static int NextId = 0;
  Providers()[++NextId] = std::move(Provider);
  return NextId;
}

void RemoveFormImageProvider(int Id) { Providers().erase(Id); }

void RegisterFormImage(const std::string& ClassName, const std::string& Image) {
  BuiltIn()[UpperCase(ClassName)] = Image;
}

void UnRegisterFormImage(const std::string& ClassName) { BuiltIn().erase(UpperCase(ClassName)); }

bool ProgramFormImageExists(const std::string& ClassName) { return BuiltIn().count(UpperCase(ClassName)) > 0; }

bool FindFormImage(const std::string& ClassName, std::string& Image) {
  // Newest first; a provider may be removed by the one it calls, so copy the chain.
  std::vector<TFormImageProvider> Chain;
  for (auto It = Providers().rbegin(); It != Providers().rend(); ++It) Chain.push_back(It->second);
  for (const auto& P : Chain) {
    std::string Img;
    if (P(ClassName, Img)) {
      Image = std::move(Img);
      return true;
    }
  }
  auto It = BuiltIn().find(UpperCase(ClassName));
  if (It == BuiltIn().end()) return false;
  Image = It->second;
  return true;
}

bool ReadComponentResource(TComponent* Instance, const std::string& ClassName) {
  std::string Image;
  if (!FindFormImage(ClassName, Image)) return false;
  TStringStream S(Image);
  ReadComponentRes(&S, Instance);
  return true;
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  // Ancestor first, so each descendant's image is read over what its ancestors set.
  std::vector<TClass> Chain;
  for (TClass C = Instance->ClassType(); C && C != TComponent::StaticClass() && C != RootAncestor; C = C->ClassParent())
    Chain.push_back(C);
  BeginGlobalLoading();
  bool Result = false;
  try {
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
      if (ReadComponentResource(Instance, (*It)->ClassName())) Result = true;
    NotifyGlobalLoading();
  } catch (...) {
    EndGlobalLoading();
    throw;
  }
  EndGlobalLoading();
  return Result;
}
