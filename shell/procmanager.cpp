// The procedure lists of the designed forms and their form record sections.
#include "shell/procmanager.h"

#include <algorithm>
#include <cctype>

#include "host/qxmessages.h"
#include "host/qxkernel.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/projectcmds.h"

namespace qxshell {

// Keeps, for each pair of form name and kind letter, a list of procedures with source lines,
// compiled code and breakpoints, and moves these lists to and from the form's stored record. The
// section callbacks registered at start-up, the host interface and the flat functions near the end
// work on the one manager that ProcManager returns. Edits go into the manager first; the editor is
// then told through ProcEditorLink, whose callbacks may be unset. New source lines clear the
// compiled code, and SetCompiled puts code back later. A form's procedure section has to be read
// before its breakpoints, which attach to procedures already in the list.
QX_BEGIN_CLASS(TQXProcSrcCode, "QXProcMan")
QX_END_CLASS(TQXProcSrcCode)

namespace {

// The default procedure. Many entry points take an empty name to mean this one, and a list created
// by AddProc starts with it.
constexpr const char* kInit = "Init";

// The cast matters: toupper is undefined for a negative char, so a kind letter above 127 must be
// made unsigned first.
bool SameKind(char A, char B) { return std::toupper(uint8_t(A)) == std::toupper(uint8_t(B)); }

// A procedure with no lines at all counts as blank too, because all_of is true for an empty range.
bool Blank(const std::vector<std::string>& Lines) {
  return std::all_of(Lines.begin(), Lines.end(), [](const std::string& L) { return Trim(L).empty(); });
}

// Trailing blanks and control characters go; a trailing line left empty goes
// with them, inner empty lines stay.
void NormaliseLines(std::vector<std::string>& Lines) {
  // Walking from the end lets a run of empty trailing lines fall one after another. {"A ", "",
  // "B\t", " "} becomes {"A", "", "B"}: the last line is emptied and dropped, "B" then stops the
  // dropping, and the inner empty line is no longer last when its turn comes.
  for (size_t i = Lines.size(); i-- > 0;) {
    std::string& L = Lines[i];
    while (!L.empty() && uint8_t(L.back()) <= ' ') L.pop_back();
    if (L.empty() && i + 1 == Lines.size()) Lines.pop_back();
  }
}

// Numbers are stored as decimal text in a string of their own. Text that is no number raises from
// StrToInt, which is how a damaged section ends its reading.
int32_t ReadDecimal(TStream* Stream) { return StrToInt(qxfw::StreamReadString(Stream)); }

// Form may be null; the component name and kind passed in then form the key.
void SaveProgramSection(qxfw::TNewRootForm* Form, const std::string& ComponentName, char Kind, char,
                        const std::string& Template, TStream* Section) {
  // The lists are keyed by the form's store name and own kind (a template is
  // saved under another kind letter).
  const std::string Name = Form ? Form->StoreName() : ComponentName;
  ProcManager().WriteSection(Name, Form ? Form->Kind() : Kind, Template, Section);
}

void LoadProgramSection(const std::string& Form, char Kind, TStream* Section, const std::string& Template, char) {
  ProcManager().ReadSection(Form, Kind, Template, Section);
}

void SaveBreakpointSection(qxfw::TNewRootForm* Form, const std::string& ComponentName, char Kind, char,
                           const std::string&, TStream* Section) {
  const std::string Name = Form ? Form->StoreName() : ComponentName;
  ProcManager().WriteBreakpoints(Name, Form ? Form->Kind() : Kind, Section);
}

void LoadBreakpointSection(const std::string& Form, char Kind, TStream* Section, const std::string&, char) {
  ProcManager().ReadBreakpoints(Form, Kind, Section);
}

void EditProcedureHook(const std::string& Form, char Kind, const std::string& Proc) { EditProcedure(Form, Kind, Proc); }

// The procedure section before the breakpoint section: the breakpoint
// reader finds the form's list already read.
const bool kRegistered = [] {
  qxfw::RegisterFormSaveLoadProc(kProgramManagerTag, SaveProgramSection, LoadProgramSection);
  qxfw::RegisterFormSaveLoadProc(kBreakpointTag, SaveBreakpointSection, LoadBreakpointSection);
  qxfw::SystemHooks().EditProcedure = EditProcedureHook;
  // The value serves only to give the constant an initialiser, so that the registrations run while
  // the program's statics are set up.
  return true;
}();

} // namespace

// The link is built at its first use, so it can be reached from other static initialisers too. Its
// callbacks are tested before they are called, as no editor need have filled them in.
TProcEditorLink& ProcEditorLink() {
  static TProcEditorLink Link;
  return Link;
}

// ---- TQXProcManager ----------------------------------------------------------

int TQXProcManager::FindFormList(const std::string& Form, char Kind) const {
  // Name and kind are both compared without regard to case, and the first match wins.
  for (size_t i = 0; i < FLists.size(); ++i)
    if (SameText(FLists[i]->FormName, Form) && SameKind(FLists[i]->Kind, Kind)) return int(i);
  return -1;
}

// The lists are held by unique_ptr, so the returned pointer survives growth of FLists. It dies
// when DeleteProc removes the form's list or Reset runs.
TQXFormProcList* TQXProcManager::GetFormList(const std::string& Form, char Kind) const {
  const int i = FindFormList(Form, Kind);
  return i < 0 ? nullptr : FLists[size_t(i)].get();
}

int TQXProcManager::FindProcIndex(const std::string& Form, char Kind, const std::string& Name) const {
  TQXFormProcList* L = GetFormList(Form, Kind);
  if (!L) return -1;
  for (size_t i = 0; i < L->Procs.size(); ++i)
    if (SameText(L->Procs[i]->Name, Name)) return int(i);
  return -1;
}

// Null stands for both an unknown form and an unknown procedure. The name is taken as it is:
// callers that want an empty name to mean "Init" replace it first.
TQXProcSrcCode* TQXProcManager::GetProc(const std::string& Form, char Kind, const std::string& Name) const {
  const int i = FindProcIndex(Form, Kind, Name);
  return i < 0 ? nullptr : GetFormList(Form, Kind)->Procs[size_t(i)].get();
}

// Does nothing for a procedure that exists already. The first procedure of a form also creates the
// form's list: adding "Calc" to a form without one gives "Init", "Calc" in that order, while
// adding "Init" gives "Init" alone.
void TQXProcManager::AddProc(const std::string& Form, char Kind, const std::string& NameIn) {
  PrepareEmptyCode();
  const std::string Name = NameIn.empty() ? kInit : NameIn;
  if (GetProc(Form, Kind, Name)) return;
  auto Make = [](const std::string& N) {
    auto P = std::make_unique<TQXProcSrcCode>();
    P->Name = N;
    return P;
  };
  TQXFormProcList* L = GetFormList(Form, Kind);
  bool Modified = true;
  if (!L) {
    auto New = std::make_unique<TQXFormProcList>();
    New->FormName = Form;
    New->Kind = Kind;
    if (Name != kInit)
      New->Procs.push_back(Make(kInit));
    else
      Modified = false;
    New->Procs.push_back(Make(Name));
    FLists.push_back(std::move(New));
  } else {
    L->Procs.push_back(Make(Name));
  }
  if (Modified) qxshell::SetFormModified(Form, Kind);
}

// Deleting "Init", or passing an empty name, removes the form's whole list with all its
// procedures; another name removes just that procedure. Pointers handed out earlier for what was
// removed are dead afterwards.
void TQXProcManager::DeleteProc(const std::string& Form, char Kind, const std::string& NameIn) {
  const int At = FindFormList(Form, Kind);
  if (At < 0) return;
  const std::string Name = NameIn.empty() ? kInit : NameIn;
  if (Name == kInit) {
    FLists.erase(FLists.begin() + At);
  } else {
    auto& Procs = FLists[size_t(At)]->Procs;
    Procs.erase(std::remove_if(Procs.begin(), Procs.end(), [&](const auto& P) { return SameText(P->Name, Name); }),
                Procs.end());
  }
  qxshell::SetFormModified(Form, Kind);
}

// The objects stored beside the names are raw pointers into the manager. They are valid only until
// the procedure or its list is deleted, so the list must be filled again after a change.
void TQXProcManager::ListProcs(const std::string& Form, char Kind, TStrings* List) const {
  List->Clear();
  if (TQXFormProcList* L = GetFormList(Form, Kind))
    for (auto& P : L->Procs) List->AddObject(P->Name, P.get());
}

// Writes for each procedure its name, its line count, the lines and the compiled code, each as one
// string. "Init" with the lines "A=1" and "B=2" gives "Init", "2", "A=1", "B=2" and then the code.
// ReadSection depends on exactly this order.
void TQXProcManager::WriteSection(const std::string& Form, char Kind, const std::string& Template, TStream* Stream) {
  Stream->SetPosition(0);
  // A form without a list gets one with an empty "Init", so the loop below has a list to walk.
  if (!GetFormList(Form, Kind)) AddProc(Form, Kind, kInit);
  for (auto& P : GetFormList(Form, Kind)->Procs) {
    // This trims the lines in memory as well, so after a save the manager holds the same text as
    // the record.
    NormaliseLines(P->Lines);
    // With no source left, old compiled code must not be saved as if it belonged to the procedure.
    if (P->Lines.empty()) P->Code.clear();
    qxfw::StreamWriteString(Stream, P->Name);
    qxfw::StreamWriteString(Stream, std::to_string(P->Lines.size()));
    for (const std::string& L : P->Lines) qxfw::StreamWriteString(Stream, L);
    // For a template the code string is still written, but empty, so that the reader finds the
    // same number of strings.
    qxfw::StreamWriteString(Stream, Template.empty() ? P->Code : std::string());
  }
}

// Builds the list aside and adds it to the manager on both ways out, so that callers see the
// procedures read completely before a failure. The one being read when the failure came is
// dropped.
void TQXProcManager::ReadSection(const std::string& Form, char Kind, const std::string& Template, TStream* Stream) {
  auto L = std::make_unique<TQXFormProcList>();
  L->FormName = Form;
  L->Kind = Kind;
  Stream->SetPosition(0);
  // A short read or a count that is no number ends the section; what was
  // read before stays, as the form record reader expects.
  try {
    // The loop ends when no more than one byte is left, so a single trailing byte is not taken for
    // another procedure.
    while (Stream->Position() < Stream->Size() - 1) {
      auto P = std::make_unique<TQXProcSrcCode>();
      P->Name = qxfw::StreamReadString(Stream);
      const int32_t Count = ReadDecimal(Stream);
      for (int32_t i = 0; i < Count; ++i) P->Lines.push_back(qxfw::StreamReadString(Stream));
      // The code is read even when a template makes it useless, since the stream has to move past
      // it to reach the next procedure.
      P->Code = qxfw::StreamReadString(Stream);
      if (!Template.empty()) P->Code.clear();
      L->Procs.push_back(std::move(P));
    }
  } catch (...) {
    FLists.push_back(std::move(L));
    throw;
  }
  FLists.push_back(std::move(L));
  // An editor that is already on screen is pointed at the form just read. Exists is asked before
  // Visible, and a missing callback ends the test.
  if (ProcEditorLink().Exists && ProcEditorLink().Exists() && ProcEditorLink().Visible && ProcEditorLink().Visible() &&
      ProcEditorLink().Open)
    ProcEditorLink().Open(Form, Kind, kInit);
}

// Unlike WriteSection this creates no list: for an unknown form the stream is left untouched.
void TQXProcManager::WriteBreakpoints(const std::string& Form, char Kind, TStream* Stream) {
  TQXFormProcList* L = GetFormList(Form, Kind);
  if (!L) return;
  // The old content is cut off first; otherwise a shorter new section would leave the tail of the
  // old one behind it.
  Stream->SetSize(0);
  Stream->SetPosition(0);
  for (auto& P : L->Procs) {
    qxfw::StreamWriteString(Stream, P->Name);
    // A procedure without breakpoints is written too, with the count "0", so each name is followed
    // by a count. Breakpoints at 3 and 7 in "Init" give "Init", "2", "3", "7".
    qxfw::StreamWriteString(Stream, std::to_string(P->Breakpoints.size()));
    for (int32_t B : P->Breakpoints) qxfw::StreamWriteString(Stream, std::to_string(B));
  }
  Stream->SetPosition(0);
}

// Adds the stored breakpoints to procedures that ReadSection has already created; without the
// form's list there is nothing to attach them to.
void TQXProcManager::ReadBreakpoints(const std::string& Form, char Kind, TStream* Stream) {
  if (!GetFormList(Form, Kind) || Stream->Size() == 0) return;
  Stream->SetPosition(0);
  while (Stream->Position() < Stream->Size()) {
    TQXProcSrcCode* P = GetProc(Form, Kind, qxfw::StreamReadString(Stream));
    // A name the list does not know ends the reading; the breakpoints attached before it stay.
    if (!P) return;
    const int32_t Count = ReadDecimal(Stream);
    for (int32_t i = 0; i < Count; ++i) P->Breakpoints.push_back(ReadDecimal(Stream));
    qxhost::DebugStateChanged();
  }
}

// Compiles the empty source once and keeps the result. Before the engine has started it does
// nothing, and a later AddProc tries again.
void TQXProcManager::PrepareEmptyCode() {
  if (FEmptyCode.empty() && qxhost::EngineStarted()) FEmptyCode = qxhost::EngIntCompile("", "");
}

// FEmptyCode stays, since it comes from empty source and belongs to no form.
void TQXProcManager::Reset() {
  FLists.clear();
  FMessages.clear();
  FWatchNames.clear();
}

bool TQXProcManager::FindProcedure(const std::string& Form, char Kind, const std::string& Name) {
  return GetProc(Form, Kind, Name.empty() ? kInit : Name) != nullptr;
}

void TQXProcManager::AddProcedure(const std::string& Form, char Kind, const std::string& Name) {
  qxshell::AddProcedure(Form, Kind, Name);
}

void TQXProcManager::DeleteProcedure(const std::string& Form, char Kind, const std::string& Name) {
  qxshell::DeleteProcedure(Form, Kind, Name);
}

// Replaces the source of a procedure and creates the procedure if needed. The stored code was
// compiled from the old lines, so it is cleared along with them.
bool TQXProcManager::SetProcedureLines(const std::string& Form, char Kind, const std::string& NameIn,
                                       const std::vector<std::string>& Lines) {
  const std::string Name = NameIn.empty() ? kInit : NameIn;
  // A new procedure marks the form modified as it is added ("Init" alone excepted).
  const bool Existed = GetProc(Form, Kind, Name) != nullptr;
  if (!Existed) AddProc(Form, Kind, Name);
  TQXProcSrcCode* P = GetProc(Form, Kind, Name);
  P->Lines = Lines;
  P->Code.clear();
  qxhost::DebugStateChanged();
  if (Existed || Name == kInit) qxshell::SetFormModified(Form, Kind);
  if (ProcEditorLink().Exists && ProcEditorLink().Exists() && ProcEditorLink().FillTree)
    ProcEditorLink().FillTree(Form, Kind, Name);
  return true;
}

std::vector<qxhost::IProcedureManager::TForm> TQXProcManager::OpenForms() {
  std::vector<TForm> Forms;
  if (qxforms::TQXActiveFormList* A = qxforms::ActiveFormList())
    for (int i = 0; i < A->GetCount(); ++i)
      if (qxforms::TQXCustomForm* F = A->GetForm(i)) Forms.push_back({F->StoreName(), F->Kind()});
  return Forms;
}

// Finds the first open form whose store name matches without regard to case, and returns its name
// as the form spells it.
bool TQXProcManager::FindOpenForm(const std::string& StoreName, TForm& Form) {
  qxforms::TQXActiveFormList* A = qxforms::ActiveFormList();
  if (!A) return false;
  // Asked line after line with the same name: the last answer holds while the
  // same form still sits at the same place of the list under the same name
  // and no form before it took that name.
  struct TCache {
    std::string Key, Name;
    int Index = -1;
    qxforms::TQXCustomForm* Form = nullptr;
  };
  static TCache C;
  // The pointer is compared with the list before it is followed: a form that was closed may have
  // left C.Form dangling, and StoreName may be called only once the list has shown the form is
  // still there.
  if (C.Form && C.Key == StoreName && C.Index < A->GetCount() && A->GetForm(C.Index) == C.Form &&
      C.Form->StoreName() == C.Name) {
    bool Earlier = false;
    // Suppose the cached form sits at index 2 and the form at index 0 has since taken the name. A
    // fresh scan would now return index 0, so the cached answer has to be given up.
    for (int i = 0; i < C.Index && !Earlier; ++i)
      if (qxforms::TQXCustomForm* F = A->GetForm(i)) Earlier = SameText(F->StoreName(), StoreName);
    if (!Earlier) {
      Form.StoreName = C.Name;
      Form.Kind = C.Form->Kind();
      return true;
    }
  }
  C = TCache();
  for (int i = 0; i < A->GetCount(); ++i) {
    qxforms::TQXCustomForm* F = A->GetForm(i);
    if (!F || !SameText(F->StoreName(), StoreName)) continue;
    // Key is the name as asked for and Name the form's own spelling. Keeping both lets the test
    // above notice a different question as well as a renamed form.
    C = {StoreName, F->StoreName(), i, F};
    Form.StoreName = F->StoreName();
    Form.Kind = F->Kind();
    return true;
  }
  return false;
}

std::vector<std::string> TQXProcManager::ProcedureNames(const TForm& Form) {
  std::vector<std::string> Names;
  if (TQXFormProcList* L = GetFormList(Form.StoreName, Form.Kind))
    for (auto& P : L->Procs) Names.push_back(P->Name);
  return Names;
}

// Hands out copies, so the caller may change them freely. When the procedure is missing, Lines and
// Compiled keep what they held.
bool TQXProcManager::GetProcedure(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                                  std::string& Compiled) {
  TQXProcSrcCode* P = GetProc(Form.StoreName, Form.Kind, Name.empty() ? kInit : Name);
  if (!P) return false;
  Lines = P->Lines;
  Compiled = P->Code;
  return true;
}

// Same as GetProcedure, except that a blank procedure without code gets the code compiled from
// empty source. That code stays empty as long as PrepareEmptyCode has not run with the engine
// started.
bool TQXProcManager::GetProgramCode(const TForm& Form, const std::string& Name, std::vector<std::string>& Lines,
                                    std::string& Compiled) {
  if (!GetProcedure(Form, Name, Lines, Compiled)) return false;
  if (Compiled.empty() && Blank(Lines)) Compiled = FEmptyCode;
  return true;
}

// An unknown procedure is passed over without a word, and an empty name is not turned into "Init"
// here.
void TQXProcManager::SetCompiled(const TForm& Form, const std::string& Name, const std::string& Compiled) {
  if (TQXProcSrcCode* P = GetProc(Form.StoreName, Form.Kind, Name)) P->Code = Compiled;
}

void TQXProcManager::SetFormModified(const TForm& Form) { qxshell::SetFormModified(Form.StoreName, Form.Kind); }

void TQXProcManager::ClearCompileMessages() { qxshell::ClearCompileMessages(); }

void TQXProcManager::AddCompileMessage(const std::string& Text, const TForm& Form, int32_t Line,
                                       const std::string& Procedure) {
  qxshell::AddCompileMessage(Text, Form.StoreName, Form.Kind, Line, Procedure);
}

void TQXProcManager::ShowCompileMessages() { qxshell::ShowCompileMessages(); }

void TQXProcManager::EditProcedure(const TForm& Form, const std::string& Procedure) {
  qxshell::EditProcedure(Form.StoreName, Form.Kind, Procedure);
}

TQXProcManager& ProcManager() {
  static TQXProcManager Manager;
  return Manager;
}

// ---- Flat operations -------------------------------------------------------

TQXProcSrcCode* AddProcedure(const std::string& Form, char Kind, const std::string& NameIn) {
  const std::string Name = NameIn.empty() ? kInit : NameIn;
  ProcManager().AddProc(Form, Kind, Name);
  if (ProcEditorLink().Exists && ProcEditorLink().Exists() && ProcEditorLink().FillTree)
    ProcEditorLink().FillTree(Form, Kind, Name);
  return ProcManager().GetProc(Form, Kind, Name);
}

void DeleteProcedure(const std::string& Form, char Kind, const std::string& Name) {
  ProcManager().DeleteProc(Form, Kind, Name);
  // The tree falls back to "Init", because the procedure it may have shown as selected has just
  // gone.
  if (ProcEditorLink().Exists && ProcEditorLink().Exists() && ProcEditorLink().FillTree)
    ProcEditorLink().FillTree(Form, Kind, kInit);
}

TQXProcSrcCode* GetProcedure(const std::string& Form, char Kind, const std::string& Name) {
  return ProcManager().GetProc(Form, Kind, Name);
}

void ListProcedures(const std::string& Form, char Kind, TStrings* List) { ProcManager().ListProcs(Form, Kind, List); }

// Asking to edit a missing procedure creates it. Without an Open callback that creation is the
// only effect.
void EditProcedure(const std::string& Form, char Kind, const std::string& Name) {
  const std::string N = Name.empty() ? kInit : Name;
  if (!ProcManager().GetProc(Form, Kind, N)) ProcManager().AddProc(Form, Kind, N);
  if (ProcEditorLink().Open) ProcEditorLink().Open(Form, Kind, N);
}

void AddCompileMessage(const std::string& Text, const std::string& Form, char Kind, int32_t Line,
                       const std::string& Procedure) {
  ProcManager().Messages().push_back({Text, Form, Kind, Procedure, Line});
}

void ClearCompileMessages() {
  if (!ProcEditorLink().Exists || !ProcEditorLink().Exists()) return;
  ProcManager().Messages().clear();
  if (ProcEditorLink().ClearMessagePane) ProcEditorLink().ClearMessagePane();
}

void ShowCompileMessages() {
  if (ProcEditorLink().Visible && ProcEditorLink().Visible() && ProcEditorLink().ShowFirstMessage)
    ProcEditorLink().ShowFirstMessage();
}

void ResetProcedures() { ProcManager().Reset(); }

// Stores the count and then the names, which is the order LoadWatchList reads them in.
void SaveWatchList() {
  TMemoryStream S;
  const auto& Names = ProcManager().WatchNames();
  qxfw::StreamWriteString(&S, std::to_string(Names.size()));
  for (const std::string& N : Names) qxfw::StreamWriteString(&S, N);
  S.SetPosition(0);
  qxfw::WriteStoreStream(qxfw::GetProjectFileName(), kWatchListRecord, 'S', &S);
}

void LoadWatchList() {
  auto& Names = ProcManager().WatchNames();
  // The names are cleared before the store is asked, so a project without a watch record ends with
  // an empty list and not with the names of the project before it.
  Names.clear();
  TMemoryStream S;
  if (!qxfw::ReadStoreStream(qxfw::GetProjectFileName(), kWatchListRecord, 'S', &S) || S.Size() == 0) return;
  S.SetPosition(0);
  const int32_t Count = ReadDecimal(&S);
  for (int32_t i = 0; i < Count; ++i) Names.push_back(qxfw::StreamReadString(&S));
}

namespace {
// A global form is always writable; another only when no other user holds it.
qxforms::TQXCustomForm* WritableForm(const std::string& Form, char Kind) {
  qxforms::TQXCustomForm* F = qxforms::FindScreenForm(Form, Kind);
  // The kind is checked again on the form that was found, so a form of another kind is not written
  // to by mistake.
  if (!F || !SameKind(F->Kind(), Kind)) return nullptr;
  return (SameKind(F->Kind(), 'G') || !F->MultiUserMark) ? F : nullptr;
}
} // namespace

// Does nothing for a form that is not open, is held by another user or has no designer attached.
void SetFormModified(const std::string& Form, char Kind) {
  qxforms::TQXCustomForm* F = WritableForm(Form, Kind);
  if (F && F->Designer()) F->Designer()->Modified();
}

// Puts the breakpoints into the record of an open form without saving the whole form. False means
// that the form is not writable, has no procedure list, or that the section could not be replaced.
bool WriteBreakpointSection(const std::string& Form, char Kind) {
  qxforms::TQXCustomForm* F = WritableForm(Form, Kind);
  if (!F || !ProcManager().GetFormList(Form, Kind)) return false;
  TMemoryStream S;
  ProcManager().WriteBreakpoints(Form, Kind, &S);
  return qxforms::ReplaceFormSection(F, kBreakpointTag, &S);
}

bool WriteProcedureSections(const std::string& Form, char Kind) {
  qxforms::TQXCustomForm* F = WritableForm(Form, Kind);
  if (!F || !ProcManager().GetFormList(Form, Kind)) return false;
  TMemoryStream S;
  ProcManager().WriteSection(Form, Kind, "", &S);
  // The breakpoints follow only once the procedures are in place, so a failed first step leaves
  // the breakpoint section as it was.
  return qxforms::ReplaceFormSection(F, kProgramManagerTag, &S) && WriteBreakpointSection(Form, Kind);
}

// Gives the same manager to the forms and to the host, so both see one set of lists.
void InstallProcManager() {
  qxforms::SetFormProcedures(&ProcManager());
  qxhost::SetProcedureManager(&ProcManager());
  qxfw::SystemHooks().EditProcedure = EditProcedureHook;
  ProjectHooks().ResetProcedures = [] { ResetProcedures(); };
}

} // namespace qxshell
