// Compile and Build All over the procedures of the open designed forms.
#include "host/qxcompileall.h"

#include <memory>

#include "host/qxkernel.h"
#include "host/qxkernelerror.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"

namespace qxhost {

QX_IMPLEMENT_CLASS(TQXCompileResult, "QXCompileAll")

namespace {

std::vector<std::unique_ptr<TQXCompileResult>>& Results() {
  static std::vector<std::unique_ptr<TQXCompileResult>> list;
  return list;
}

IProcedureManager*& Manager() {
  static IProcedureManager* m = nullptr;
  return m;
}

std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) text += "\r\n";
    text += Lines[i];
  }
  return text;
}

std::string MessageLine(const std::string& Procedure, const TQXCompileResult& R) {
  std::vector<qxfw::TFormatArg> args{Procedure, int64_t(R.Line) + 1, GetKernelErrorText(R.Code)};
  if (R.Text.empty()) return qxfw::FormatText("(%s)Line%d: %s", args);
  args.emplace_back(R.Text);
  return qxfw::FormatText("(%s)Line%d: %s: %s", args);
}

void MenuCompile(TObject*) { CompileAll(false); }
void MenuBuildAll(TObject*) { CompileAll(true); }

const bool kRegistered = [] {
  qxfw::RegisterMenuCommand("menuRunCompile", "", &MenuCompile);
  qxfw::RegisterMenuCommand("menuRunBuildAll", "", &MenuBuildAll);
  qxfw::SystemHooks().CompileAll = [](int Mode) { return CompileAll(Mode != 0); };
  return true;
}();

} // namespace

void AddCompileResult(int32_t Code, int32_t Line, const std::string& Text) {
  Results().push_back(std::make_unique<TQXCompileResult>(Code, Line, Text));
}
void ClearCompileResults() { Results().clear(); }
int CompileResultCount() { return int(Results().size()); }
const TQXCompileResult& CompileResult(int Index) { return *Results().at(size_t(Index)); }
int32_t LastCompileCode() { return Results().empty() ? 0 : Results().back()->Code; }

bool IProcedureManager::GetProgramCode(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                                       std::string& Compiled) {
  return GetProcedure(Form, Name, Lines, Compiled);
}

bool IProcedureManager::FindOpenForm(const std::string& StoreName, TForm& Form) {
  for (const TForm& F : OpenForms())
    if (SameText(F.StoreName, StoreName)) {
      Form = F;
      return true;
    }
  return false;
}

void SetProcedureManager(IProcedureManager* M) { Manager() = M; }
IProcedureManager* GetProcedureManager() { return Manager(); }

bool CompileAll(bool BuildAll) {
  IProcedureManager* pm = Manager();
  if (!pm) return true;
  pm->ClearCompileMessages();
  bool result = true;
  bool failed = false;
  IProcedureManager::TForm firstForm{};
  std::string firstProcedure;
  // The first failure is opened on every way out, also when an exception ends the pass.
  struct OpenFirst {
    IProcedureManager* pm;
    bool& failed;
    IProcedureManager::TForm& form;
    std::string& procedure;
    ~OpenFirst() {
      if (!failed) return;
      try {
        pm->EditProcedure(form, procedure);
        pm->ShowCompileMessages();
      } catch (...) {}
    }
  } openFirst{pm, failed, firstForm, firstProcedure};

  for (const IProcedureManager::TForm& form : pm->OpenForms()) {
    for (const std::string& name : pm->ProcedureNames(form)) {
      std::vector<std::string> lines;
      std::string compiled;
      if (!pm->GetProcedure(form, name, lines, compiled)) continue;
      std::string source = JoinLines(lines);
      if (source.empty()) {
        if (!compiled.empty()) {
          pm->SetCompiled(form, name, "");
          pm->SetFormModified(form);
        }
        continue;
      }
      if (!BuildAll && !compiled.empty()) continue;
      ClearCompileResults();
      std::string answer = EngIntCompile(source, form.StoreName);
      if (LastCompileCode() != 0) {
        if (!failed) {
          failed = true;
          firstForm = form;
          firstProcedure = name;
        }
        result = false;
        for (int i = 0; i < CompileResultCount(); ++i) {
          const TQXCompileResult& r = CompileResult(i);
          pm->AddCompileMessage(MessageLine(name, r), form, r.Line, name);
        }
        if (!compiled.empty()) {
          pm->SetCompiled(form, name, "");
          pm->SetFormModified(form);
        }
      } else {
        pm->SetCompiled(form, name, answer);
        pm->SetFormModified(form);
      }
    }
  }
  return result;
}

} // namespace qxhost
