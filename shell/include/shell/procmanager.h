// The procedure manager's lists as QX20 keeps them until the program editor
// and the procedure sections of the form records are built: one list of
// procedures per designed form (name and kind letter, compared ignoring
// case), each procedure with its source lines and compiled code. Every
// designed form gets its "Init" and "End" when it is first shown; a procedure
// without source answers the engine as compiled empty code, so calling it
// runs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/qxforms.h"
#include "host/qxcompileall.h"

namespace qxshell {

class TQXProcSrcCode : public TObject {
  QX_CLASS(TQXProcSrcCode, TObject)
  TQXProcSrcCode() = default;
  std::string Name;
  std::vector<std::string> Lines;
  // The engine's compiled text of Lines; empty until compiled.
  std::string Code;
  std::vector<int32_t> Breakpoints;
};

struct TQXFormProcList {
  std::string FormName;
  char Kind = 'V';
  std::vector<std::unique_ptr<TQXProcSrcCode>> Procs;
};

class TQXProcManager : public qxforms::IFormProcedures, public qxhost::IProcedureManager {
 public:
  // Forms' side.
  bool FindProcedure(const std::string& Form, char Kind, const std::string& Name) override;
  // An empty name means "Init"; a form's first list starts with "Init".
  void AddProcedure(const std::string& Form, char Kind, const std::string& Name) override;
  // An empty name or "Init" drops the form's whole list.
  void DeleteProcedure(const std::string& Form, char Kind, const std::string& Name) override;

  // The compile service's and the engine's side.
  std::vector<TForm> OpenForms() override;
  std::vector<std::string> ProcedureNames(const TForm& Form) override;
  bool GetProcedure(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                    std::string& Compiled) override;
  void SetCompiled(const TForm& Form, const std::string& Name, const std::string& Compiled) override;
  void SetFormModified(const TForm& Form) override;
  void ClearCompileMessages() override;
  void AddCompileMessage(const std::string& Text, const TForm& Form, int32_t Line,
                         const std::string& Procedure) override;
  void ShowCompileMessages() override {}
  // Without the program editor this only adds the procedure.
  void EditProcedure(const TForm& Form, const std::string& Procedure) override;

  TQXProcSrcCode* GetProc(const std::string& Form, char Kind, const std::string& Name);
  TQXFormProcList* GetFormList(const std::string& Form, char Kind);
  const std::vector<std::string>& CompileMessages() const { return FMessages; }
  // Drops every list and message (project close and clear).
  void Reset();

 private:
  std::vector<std::unique_ptr<TQXFormProcList>> FLists;
  std::vector<std::string> FMessages;
  std::string FEmptyCode;
};

TQXProcManager& ProcManager();
// Makes the manager the forms', the engine's and the project commands' one.
void InstallProcManager();

} // namespace qxshell
