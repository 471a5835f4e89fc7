// Compiling the procedures of every open designed form: Compile (only those
// without compiled code) and Build All, the engine's compile reports collected
// in the compile result list, each failure listed in the program editor, the
// first failing procedure opened there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/classes.h"

namespace qxhost {

// One report of the engine: its error code, the line (from 0 within the
// procedure) and a detail text.
class TQXCompileResult : public TObject {
  QX_CLASS(TQXCompileResult, TObject)
  TQXCompileResult(int32_t ACode, int32_t ALine, std::string AText)
      : Code(ACode), Line(ALine), Text(std::move(AText)) {}
  int32_t Code;
  int32_t Line;
  std::string Text;
};

// Appended to by the host service QX_AddCompileResult while the engine compiles.
void AddCompileResult(int32_t Code, int32_t Line, const std::string& Text);
void ClearCompileResults();
int CompileResultCount();
const TQXCompileResult& CompileResult(int Index);
int32_t LastCompileCode(); // 0 when the list is empty

// The procedures of the open designed forms, as the procedure manager and the
// program editor keep them. The shell installs the real one; until then none
// is installed and CompileAll compiles nothing.
class IProcedureManager {
 public:
  virtual ~IProcedureManager() = default;
  struct TForm {
    std::string StoreName;
    char Kind;
  };
  // The open designed forms in the active form list's order.
  virtual std::vector<TForm> OpenForms() = 0;
  // The first open designed form of that store name (case ignored); false
  // when none is open. Asked for every line of a debug run.
  virtual bool FindOpenForm(const std::string& StoreName, TForm& Form);
  virtual std::vector<std::string> ProcedureNames(const TForm& Form) = 0;
  // False when the form has no such procedure. Compiled is the code the
  // procedure's record holds (what the compile service keeps up to date).
  virtual bool GetProcedure(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                            std::string& Compiled) = 0;
  // The code the engine runs for the procedure; GetProcedure unless the
  // manager has code of its own to run for a procedure without source.
  virtual bool GetProgramCode(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                              std::string& Compiled);
  virtual void SetCompiled(const TForm& Form, const std::string& Name, const std::string& Compiled) = 0;
  virtual void SetFormModified(const TForm& Form) = 0;
  virtual void ClearCompileMessages() = 0;
  virtual void AddCompileMessage(const std::string& Text, const TForm& Form, int32_t Line,
                                 const std::string& Procedure) = 0;
  virtual void ShowCompileMessages() = 0;
  virtual void EditProcedure(const TForm& Form, const std::string& Procedure) = 0;
};
void SetProcedureManager(IProcedureManager* Manager);
IProcedureManager* GetProcedureManager();

// True when no procedure failed. An exception ends the pass early; the first
// failure found so far is still opened, and the exception passes on.
bool CompileAll(bool BuildAll);

} // namespace qxhost
