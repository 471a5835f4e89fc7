// The phrase box: stock texts in named groups, one group a tab, dragged out
// of the list onto text controls that take drops from it. Kept in the
// settings record "PhraseBoxSettingInfo" of the system store, or of the
// project file when the project says so; exported to and imported from INI
// files. Programs open it on a tab through the engine's phrase slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/menus.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"
#include "ui/tabs.h"

namespace qxshell {

constexpr const char* kPhraseRecordName = "PhraseBoxSettingInfo";
// The record's header text: the character 1, the title and the character 2.
extern const std::string kPhraseHeader;

// ---- The group list: one entry a group, its name followed by the character 1
// and a phrase for each phrase in order ----
std::string PhraseGroupName(const std::string& Entry);
std::vector<std::string> PhraseGroupItems(const std::string& Entry);
std::string MakePhraseGroup(const std::string& Name, const std::vector<std::string>& Items);
// The record's bytes: header, version 1, the entries as lines.
std::string EncodePhraseRecord(const std::vector<std::string>& Groups);
// Version read from the header (-1: the old format, whose "[Group]" lines
// start groups and whose other lines are phrases of the group started last).
// Versions 1 and 2 give their lines; any other version gives nothing.
int DecodePhraseRecord(const std::string& Bytes, std::vector<std::string>& Groups);
// The store file the phrases live in: the project file with "PhraseSrc" set,
// else the system store.
std::string PhraseStoreFile();

class TQXPhasefForm : public TForm {
  QX_CLASS(TQXPhasefForm, TForm)
  TQXPhasefForm(TComponent* AOwner, bool Editable);
  ~TQXPhasefForm() override;

  TPanel* panel11 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TPanel* Panel1 = nullptr;
  TTabSet* TabSet1 = nullptr;
  TPanel* Panel12 = nullptr;
  TGroupBox* GroupBox2 = nullptr;
  TButton *NEW = nullptr, *DEL = nullptr, *btnModify = nullptr;
  TGroupBox* grpGroup = nullptr;
  TButton *ADDITEMS = nullptr, *DELITEMS = nullptr, *btnOK = nullptr, *btnCancel = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Save = nullptr;
  TGroupBox* grpEdtPhrase = nullptr;
  TEdit* edtPhrase = nullptr;
  TButton *btnEditOK = nullptr, *btnEditCancel = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem *file1 = nullptr, *Export1 = nullptr, *Import1 = nullptr;

  bool Changed() const { return FChanged; }
  bool Editable() const { return FEditable; }
  bool EditingPhrase() const { return FEditingPhrase; }
  int HeaderVersion() const { return FHeaderVersion; }
  int CurrentGroup() const { return FCurrentGroup; }
  const std::vector<std::string>& Groups() const { return FGroups; }

  void LoadPhrases();
  void SavePhrases();
  void ShowGroup(int Index);
  void SelectTab(int Index);

  void TabClick(TObject* Sender, int NewTab, bool& AllowChange);
  void NewClick(TObject* Sender);
  void ModifyClick(TObject* Sender);
  void PhraseOKClick(TObject* Sender);
  void PhraseCancelClick(TObject* Sender);
  void DeleteClick(TObject* Sender);
  void AddGroupClick(TObject* Sender);
  void GroupOKClick(TObject* Sender);
  void GroupCancelClick(TObject* Sender);
  void DeleteGroupClick(TObject* Sender);
  void SaveClick(TObject* Sender);
  void ExportClick(TObject* Sender);
  void ImportClick(TObject* Sender);
  // The INI side of Export and Import, without the dialogs.
  void ExportToIni(const std::string& FileName);
  void ImportFromIni(const std::string& FileName);
  // Reordering: the drag row's and the drop row's texts swap.
  void MoveRow(int DragRow, int DropRow);
  // With unsaved changes: asks whether to save (once) and saves on Yes.
  void AskAndSave();

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Resize() override;

 private:
  void Edit1Change(TObject* Sender);
  void Edit1KeyPress(TObject* Sender, char& Key);
  void PhraseKeyPress(TObject* Sender, char& Key);
  void GridDblClick(TObject* Sender);
  void GridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void GridDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void EnterPhraseEditing();
  void LeavePhraseEditing();
  void SetGroupEditing(bool On);
  void RebuildTabs();
  void SizeWindow();
  std::vector<std::string> CurrentItems() const;
  void SetCurrentItems(const std::vector<std::string>& Items);

  bool FChanged = false;
  bool FEditable;
  bool FEditingPhrase = false;
  int FHeaderVersion = 0;
  bool FNewPhrase = false;
  std::string FDefaultGroupName;
  bool FDragging = false;
  int FCurrentGroup = 0;
  bool FTabsLocked = false;
  int FDragRow = -1;
  std::vector<std::string> FGroups;
};

// The phrase box, nil when none is open.
TQXPhasefForm* PhraseBox();
// Makes the phrase box when there is none (editable outside run state, or
// when the project lets programs change phrases), selects Tab, shows it; 0.
int ShowPhraseBox(int Tab);
// At a state switch: asks to save unsaved changes, then frees the window.
void FreePhraseBox();

} // namespace qxshell
