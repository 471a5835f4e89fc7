// The procedure manager: one list of command language procedures per loaded
// designed form (form name and kind letter, both compared ignoring case),
// each procedure with its source lines, its compiled code and its breakpoint
// lines. It writes and reads the form record's sections "QX Program Manager"
// (sources) and "QX Breakpoint" (breakpoints), keeps the compile messages and
// the debugger's watch expressions (settings record "QX WatchList"), and sits
// behind the forms' procedure seam, the engine's procedure manager and the
// hub's edit-procedure hook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/qxforms.h"
#include "host/qxcompileall.h"

class TStrings;

namespace qxshell {

// One procedure.
class TQXProcSrcCode : public TObject {
  QX_CLASS(TQXProcSrcCode, TObject)
  TQXProcSrcCode() = default;
  std::string Name;
  std::vector<std::string> Lines;
  // The engine's compiled text of Lines; empty means changed: compiled by the
  // next Compile.
  std::string Code;
  // 0-based lines in the order they were set; a section read twice doubles them.
  std::vector<int32_t> Breakpoints;
};

// The procedures of one form in the order they were added.
struct TQXFormProcList {
  std::string FormName;
  char Kind = 'V';
  std::vector<std::unique_ptr<TQXProcSrcCode>> Procs;
};

// One compile message.
struct TMessageItem {
  std::string Text;
  std::string FormName;
  char Kind = 'V';
  std::string ProcName;
  int32_t Line = 0; // 0-based
};

// What the manager asks of the program editor; the editor's unit fills it.
// Every member may be empty (no program editor in the program).
struct TProcEditorLink {
  // Whether the program editor window exists, and whether it is visible.
  std::function<bool()> Exists;
  std::function<bool()> Visible;
  // Opens the procedure in the editor (creating it) in design state and in
  // debug runs; does nothing otherwise.
  std::function<void(const std::string& Form, char Kind, const std::string& Proc)> Open;
  // Rebuilds the open editor's tree with that procedure selected.
  std::function<void(const std::string& Form, char Kind, const std::string& Proc)> FillTree;
  // Empties and collapses the open editor's message pane.
  std::function<void()> ClearMessagePane;
  // Selects the first message of the visible editor's pane and opens it.
  std::function<void()> ShowFirstMessage;
};
TProcEditorLink& ProcEditorLink();

class TQXProcManager : public qxforms::IFormProcedures, public qxhost::IProcedureManager {
 public:
  TQXProcManager() = default;
  TQXProcManager(const TQXProcManager&) = delete;
  TQXProcManager& operator=(const TQXProcManager&) = delete;

  // Index of the form's list, -1 when it has none.
  int FindFormList(const std::string& Form, char Kind) const;
  // Index within the form's list; -1 when the form or the procedure is missing.
  int FindProcIndex(const std::string& Form, char Kind, const std::string& Name) const;
  // An empty name means "Init". A form's first list gets "Init" before any
  // other name (compared exactly: "INIT" gives "Init" and "INIT"); the form is
  // marked modified unless "Init" alone was added.
  void AddProc(const std::string& Form, char Kind, const std::string& Name);
  // An empty name or exactly "Init" drops the form's whole list; any other
  // name drops that procedure. Marks the form modified.
  void DeleteProc(const std::string& Form, char Kind, const std::string& Name);
  TQXProcSrcCode* GetProc(const std::string& Form, char Kind, const std::string& Name) const;
  TQXFormProcList* GetFormList(const std::string& Form, char Kind) const;
  const std::vector<std::unique_ptr<TQXFormProcList>>& GetFormLists() const { return FLists; }
  // Clears List, then each procedure's name with its record as the object.
  void ListProcs(const std::string& Form, char Kind, TStrings* List) const;

  // The section bodies. Writing normalises the lines in memory (right-trimmed,
  // trailing empty lines dropped) and writes no code for a template.
  void WriteSection(const std::string& Form, char Kind, const std::string& Template, TStream* Stream);
  void ReadSection(const std::string& Form, char Kind, const std::string& Template, TStream* Stream);
  // Nothing without a list; otherwise the stream holds exactly the records, rewound.
  void WriteBreakpoints(const std::string& Form, char Kind, TStream* Stream);
  void ReadBreakpoints(const std::string& Form, char Kind, TStream* Stream);

  std::vector<TMessageItem>& Messages() { return FMessages; }
  std::vector<std::string>& WatchNames() { return FWatchNames; }
  // Compiles what a procedure without source runs, once the engine is started;
  // never to be called inside an engine call (the engine is not re-entrant).
  void PrepareEmptyCode();
  // Drops every list, message and watch expression.
  void Reset();

  // Forms' side.
  bool FindProcedure(const std::string& Form, char Kind, const std::string& Name) override;
  void AddProcedure(const std::string& Form, char Kind, const std::string& Name) override;
  void DeleteProcedure(const std::string& Form, char Kind, const std::string& Name) override;
  // Replaces the procedure's lines, adding it when missing (an empty name means
  // "Init"); marks the form modified and rebuilds the open editor's tree with
  // it selected.
  bool SetProcedureLines(const std::string& Form, char Kind, const std::string& Name,
                         const std::vector<std::string>& Lines) override;

  // The compile service's and the engine's side.
  std::vector<TForm> OpenForms() override;
  bool FindOpenForm(const std::string& StoreName, TForm& Form) override;
  std::vector<std::string> ProcedureNames(const TForm& Form) override;
  bool GetProcedure(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                    std::string& Compiled) override;
  // A procedure without source runs compiled empty code, so calling it runs
  // nothing; the compile service never sees that code as the record's.
  bool GetProgramCode(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                      std::string& Compiled) override;
  void SetCompiled(const TForm& Form, const std::string& Name, const std::string& Compiled) override;
  void SetFormModified(const TForm& Form) override;
  void ClearCompileMessages() override;
  void AddCompileMessage(const std::string& Text, const TForm& Form, int32_t Line,
                         const std::string& Procedure) override;
  void ShowCompileMessages() override;
  void EditProcedure(const TForm& Form, const std::string& Procedure) override;

 private:
  std::vector<std::unique_ptr<TQXFormProcList>> FLists;
  std::vector<TMessageItem> FMessages;
  std::vector<std::string> FWatchNames;
  std::string FEmptyCode;
};

TQXProcManager& ProcManager();

// ---- The flat operations (form name and kind letter first) ----
// Adds by AddProc and answers the record; the open editor's tree is rebuilt
// with it selected.
TQXProcSrcCode* AddProcedure(const std::string& Form, char Kind, const std::string& Name);
// Deletes by DeleteProc; the open editor's tree is rebuilt with "Init" selected.
void DeleteProcedure(const std::string& Form, char Kind, const std::string& Name);
TQXProcSrcCode* GetProcedure(const std::string& Form, char Kind, const std::string& Name);
void ListProcedures(const std::string& Form, char Kind, TStrings* List);
// Adds the procedure when missing and opens it in the program editor (which
// does nothing outside design state and debug runs). The hub's hook.
void EditProcedure(const std::string& Form, char Kind, const std::string& Name);
void AddCompileMessage(const std::string& Text, const std::string& Form, char Kind, int32_t Line,
                       const std::string& Procedure);
// Only while the program editor exists: empties the list and the editor's pane.
void ClearCompileMessages();
// When the visible editor's pane holds messages, opens the first one.
void ShowCompileMessages();
void ResetProcedures();
// The watch expressions as the project file's settings record "QX WatchList".
void SaveWatchList();
void LoadWatchList();
// Marks the open designed form modified (not outside design state, not a
// read-only multi-user form).
void SetFormModified(const std::string& Form, char Kind);
// Writes the form's "QX Breakpoint" section into its store record at once.
bool WriteBreakpointSection(const std::string& Form, char Kind);
// Writes both of the form's sections into its store record at once.
bool WriteProcedureSections(const std::string& Form, char Kind);

constexpr const char* kProgramManagerTag = "QX Program Manager";
constexpr const char* kBreakpointTag = "QX Breakpoint";
constexpr const char* kWatchListRecord = "QX WatchList";

// Makes the manager the forms', the engine's and the project commands' one.
void InstallProcManager();

} // namespace qxshell
