// The procedure lists of the designed forms.
#include "shell/procmanager.h"

#include <algorithm>
#include <cctype>

#include "host/qxkernel.h"
#include "rtl/sysutils.h"
#include "shell/projectcmds.h"

namespace qxshell {

QX_BEGIN_CLASS(TQXProcSrcCode, "QXProcMan")
QX_END_CLASS(TQXProcSrcCode)

namespace {

constexpr const char* kInit = "Init";

bool Empty(const std::vector<std::string>& Lines) {
  return std::all_of(Lines.begin(), Lines.end(), [](const std::string& L) { return Trim(L).empty(); });
}

} // namespace

TQXFormProcList* TQXProcManager::GetFormList(const std::string& Form, char Kind) {
  for (auto& L : FLists)
    if (SameText(L->FormName, Form) && std::toupper(uint8_t(L->Kind)) == std::toupper(uint8_t(Kind))) return L.get();
  return nullptr;
}

TQXProcSrcCode* TQXProcManager::GetProc(const std::string& Form, char Kind, const std::string& Name) {
  TQXFormProcList* L = GetFormList(Form, Kind);
  if (!L) return nullptr;
  const std::string N = Name.empty() ? kInit : Name;
  for (auto& P : L->Procs)
    if (SameText(P->Name, N)) return P.get();
  return nullptr;
}

bool TQXProcManager::FindProcedure(const std::string& Form, char Kind, const std::string& Name) {
  return GetProc(Form, Kind, Name) != nullptr;
}

void TQXProcManager::AddProcedure(const std::string& Form, char Kind, const std::string& NameIn) {
  // Compiled once, outside any engine call: what an empty procedure runs.
  if (FEmptyCode.empty() && qxhost::EngineStarted()) FEmptyCode = qxhost::EngIntCompile("", Form);
  const std::string Name = NameIn.empty() ? kInit : NameIn;
  if (GetProc(Form, Kind, Name)) return;
  TQXFormProcList* L = GetFormList(Form, Kind);
  if (!L) {
    FLists.push_back(std::make_unique<TQXFormProcList>());
    L = FLists.back().get();
    L->FormName = Form;
    L->Kind = Kind;
    if (Name != kInit) {
      auto Init = std::make_unique<TQXProcSrcCode>();
      Init->Name = kInit;
      L->Procs.push_back(std::move(Init));
    }
  }
  auto P = std::make_unique<TQXProcSrcCode>();
  P->Name = Name;
  L->Procs.push_back(std::move(P));
}

void TQXProcManager::DeleteProcedure(const std::string& Form, char Kind, const std::string& NameIn) {
  TQXFormProcList* L = GetFormList(Form, Kind);
  if (!L) return;
  const std::string Name = NameIn.empty() ? kInit : NameIn;
  if (Name == kInit) {
    FLists.erase(std::remove_if(FLists.begin(), FLists.end(), [L](const auto& X) { return X.get() == L; }),
                 FLists.end());
    return;
  }
  L->Procs.erase(
      std::remove_if(L->Procs.begin(), L->Procs.end(), [&](const auto& P) { return SameText(P->Name, Name); }),
      L->Procs.end());
}

std::vector<qxhost::IProcedureManager::TForm> TQXProcManager::OpenForms() {
  std::vector<TForm> Forms;
  if (qxforms::TQXActiveFormList* A = qxforms::ActiveFormList())
    for (int i = 0; i < A->GetCount(); ++i)
      if (qxforms::TQXCustomForm* F = A->GetForm(i)) Forms.push_back({F->StoreName(), F->Kind()});
  return Forms;
}

std::vector<std::string> TQXProcManager::ProcedureNames(const TForm& Form) {
  std::vector<std::string> Names;
  if (TQXFormProcList* L = GetFormList(Form.StoreName, Form.Kind))
    for (auto& P : L->Procs) Names.push_back(P->Name);
  return Names;
}

bool TQXProcManager::GetProcedure(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                                  std::string& Compiled) {
  TQXProcSrcCode* P = GetProc(Form.StoreName, Form.Kind, Name);
  if (!P) return false;
  Lines = P->Lines;
  // A procedure without source is there for its callers and runs nothing.
  Compiled = P->Code.empty() && Empty(P->Lines) ? FEmptyCode : P->Code;
  return true;
}

void TQXProcManager::SetCompiled(const TForm& Form, const std::string& Name, const std::string& Compiled) {
  if (TQXProcSrcCode* P = GetProc(Form.StoreName, Form.Kind, Name)) P->Code = Compiled;
}

void TQXProcManager::SetFormModified(const TForm& Form) {
  qxforms::TQXCustomForm* F = qxforms::FindScreenForm(Form.StoreName, Form.Kind);
  if (F && F->Designer()) F->Designer()->Modified();
}

void TQXProcManager::ClearCompileMessages() { FMessages.clear(); }

void TQXProcManager::AddCompileMessage(const std::string& Text, const TForm&, int32_t, const std::string&) {
  FMessages.push_back(Text);
}

void TQXProcManager::EditProcedure(const TForm& Form, const std::string& Procedure) {
  AddProcedure(Form.StoreName, Form.Kind, Procedure);
}

void TQXProcManager::Reset() {
  FLists.clear();
  FMessages.clear();
}

TQXProcManager& ProcManager() {
  static TQXProcManager Manager;
  return Manager;
}

void InstallProcManager() {
  qxforms::SetFormProcedures(&ProcManager());
  qxhost::SetProcedureManager(&ProcManager());
  ProjectHooks().ResetProcedures = [] { ProcManager().Reset(); };
}

} // namespace qxshell
