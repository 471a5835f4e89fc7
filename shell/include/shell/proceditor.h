// The program editor ("Program Editor"): the procedures of every loaded form
// in a tree (forms by name; "Init", "End", then the others by name), the
// selected one in the text control, the compile messages below it, the
// editing commands on top (the debugger's commands during a debug run).
// One at most, made on demand, owned by the application; closing hides it.
#pragma once

#include <functional>
#include <string>

#include "shell/procmanager.h"
#include "shell/procrichedit.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/splitter.h"
#include "ui/statusbar.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace qxshell {

constexpr int kProcEditSection = 109;
constexpr int kProcEditorWindowId = 0;
constexpr int kProcEditorMinSize = 250;

class TProcEditor : public TForm {
  QX_CLASS(TProcEditor, TForm)
  explicit TProcEditor(TComponent* AOwner);
  ~TProcEditor() override;

  TPanel* EditPanel = nullptr;
  TSpeedButton *AddBtn = nullptr, *DeleteBtn = nullptr, *RenameBtn = nullptr, *CopyBtn = nullptr, *PasteBtn = nullptr,
               *CutBtn = nullptr, *SearchBtn = nullptr, *FindAllBtn = nullptr, *ReplaceBtn = nullptr,
               *PrintBtn = nullptr, *SaveBtn = nullptr, *LoadBtn = nullptr;
  TPanel* DebugPanel = nullptr;
  TSpeedButton *RunBtn = nullptr, *BreakBtn = nullptr, *ClearBtn = nullptr, *AbortBtn = nullptr, *StepOverBtn = nullptr,
               *StepInBtn = nullptr, *WatchBtn = nullptr, *UseBtn = nullptr;
  TPanel *Panel1 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr;
  TTreeView* TreeView1 = nullptr;
  TSplitter *Splitter1 = nullptr, *Splitter2 = nullptr;
  TQXProcRichEdit* RichEdit = nullptr;
  TListBox* ListBox1 = nullptr;
  TStatusBar* StatusBar1 = nullptr;
  TPopupMenu* menuClip = nullptr;
  TPrintDialog* PrintDialog = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TFindDialog* FindDialog1 = nullptr;

  // An empty name means "Init". Fills the tree, sets the panels for the
  // system state and shows the window.
  void ShowProcedure(const std::string& Form, char Kind, const std::string& Proc);
  void FillTree(const std::string& Form, char Kind, const std::string& Proc);
  void FillMessagePane();
  void ClearMessagePane();
  // The selected procedure node's procedure (nil for a form node or none),
  // and the form of the selected node.
  TQXProcSrcCode* SelectedProcedure() const;
  bool SelectedForm(std::string& Form, char& Kind) const;
  bool Closed() const { return FClosed; }
  // The text control takes the environment's program editor font.
  void DoShowFont();

  // The commands.
  void AddClick(TObject* Sender);
  void DeleteClick(TObject* Sender);
  void RenameClick(TObject* Sender);
  void CopyClick(TObject* Sender);
  void CutClick(TObject* Sender);
  void PasteClick(TObject* Sender);
  void SearchClick(TObject* Sender);
  void ReplaceClick(TObject* Sender);
  void PrintClick(TObject* Sender);
  void SaveClick(TObject* Sender);
  void LoadClick(TObject* Sender);
  void FindAllClick(TObject* Sender);
  // One Find of the Find All dialog.
  void FindAllFind(TObject* Sender);
  void MessageDblClick(TObject* Sender);

  // Raised while the control's text is set by the editor itself.
  int ChangeSuppression = 0;

  bool CloseQuery() override;
  void BeforeDestruction() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void WndProc(TMessage& Message) override;
  void DoShow() override;
  void DoClose(TCloseAction& Action) override;

 private:
  void TreeChange(TObject* Sender, TTreeNode* Node);
  void TextChange(TObject* Sender);
  void TreeCompare(TObject* Sender, TTreeNode* A, TTreeNode* B, int Data, int& Compare);
  void DotClick(TObject* Sender, int Line);
  void ApplyEditorFont();
  bool FTreeRebuild = false;
  bool FClosed = true;
  int FFindNode = 0, FFindPos = 0;
};

// The one editor; nil when there is none.
TProcEditor* ProcEditor();
// Called with every program editor when it is made (the debugger binds its
// debug panel, keys and margin dots here).
std::function<void(TProcEditor*)>& ProcEditorMadeHook();
// Nothing unless the system is in design state or a debug run is under way;
// otherwise makes the editor when there is none and shows the procedure.
void OpenProcedureInEditor(const std::string& Form, char Kind, const std::string& Proc);
// Frees the editor (project hooks, state changes).
void FreeProgramEditor();
// The order of two procedure names in the tree: "Init", "End", then by name,
// case ignored.
int CompareProcedureNames(const std::string& A, const std::string& B);

// "Enter Program Name": the name for Add and Rename.
class TNewProcForm : public TForm {
  QX_CLASS(TNewProcForm, TForm)
  explicit TNewProcForm(TComponent* AOwner);
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TBitBtn *BitBtn1 = nullptr, *BitBtn2 = nullptr;
};

} // namespace qxshell
