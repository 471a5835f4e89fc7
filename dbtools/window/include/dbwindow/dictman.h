// The data dictionary manager: the modal window in which the developer edits
// the project's data dictionary (table alias and remark; per field the alias,
// picture, default, valid, warning, hint, C/E flag and remark; per index the
// alias), fills it from the real tables and deletes databases, tables and
// entries. Only Save writes into the project store; leaving otherwise reloads
// the stored dictionary.
#pragma once

#include <string>

#include "dbtools/datadict.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/menus.h"
#include "ui/panel.h"
#include "ui/radiogroup.h"
#include "ui/splitter.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace qxdbw {

constexpr int kDictionaryManagerSection = 157;

class TDictManForm : public TForm {
  QX_CLASS(TDictManForm, TForm)
  explicit TDictManForm(TComponent* AOwner);
  ~TDictManForm() override;

  void SetDictionary(TQXDataDictionary* D);
  void FillTree();
  void SelectTableNode(TQXDictTable* TableNode);
  // Shows one table's entries (nil: none) with the field list or the index list active.
  void ShowTable(TQXDictTable* Table, bool FieldListActive, int Row);
  void ShowEntry(int Row);
  // The shown controls into the in-memory dictionary.
  void StoreEdits();
  void DeleteEntry(bool FieldListGrid, int Row);
  void DeleteTreeNode(TTreeNode* Node, bool Ask);
  void ImportDatabase();
  void AddDictionaryTable(const std::string& Database);
  void RefreshTable();
  // A move to a row of a list: a row other than the one shown stores the shown entry and shows its own.
  void GridSelect(TStringGrid* Grid, int Row);
  TQXDictNodes* EntryAt(TStringGrid* Grid, int Row) const;

  TQXDataDictionary* Dictionary = nullptr;
  TQXDictTable* CurrentTable = nullptr;
  TStringGrid* ActiveGrid = nullptr;
  // Set while the focus moves by keyboard into the C/E group: its selected button takes the focus.
  bool KeyboardEntry = false;

  TTreeView* HeadTree = nullptr;
  TPanel *PanelBase = nullptr, *Panel0 = nullptr, *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr,
         *Panel4 = nullptr, *Panel5 = nullptr;
  TLabel* TableLabel = nullptr;
  TEdit* TableEdit = nullptr;
  TMemo* TableRemarkMemo = nullptr;
  TCheckBox* SortCheckBox = nullptr;
  TStringGrid *FieldList = nullptr, *IndexList = nullptr;
  TLabel* Labels[5] = {};
  TEdit* Edits[5] = {};
  TRadioGroup* CEGroup = nullptr;
  TMemo* RemarkMemo = nullptr;
  TBitBtn *SaveBtn = nullptr, *CancelBtn = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem *FSave = nullptr, *FClose = nullptr, *IDatabase = nullptr, *DDatabase = nullptr, *ATable = nullptr,
            *ITable = nullptr, *DTable = nullptr;
  TMenuItem *pIDatabase = nullptr, *pDDatabase = nullptr, *pATable = nullptr, *pITable = nullptr, *pDTable = nullptr;

 protected:
  void DoClose(TCloseAction& Action) override;
  // The dialog keys of the C/E group and of the last entry edit.
  void WndProc(TMessage& Message) override;

 private:
  void SetEntryControlsEnabled(bool Enabled);
  void ClearEntryControls();
  void SetTableControlsEnabled(bool Enabled);
  void AdjustColumns();
  void HeadTreeChange(TObject* Sender, TTreeNode* Node);
  void HeadTreeEdited(TObject* Sender, TTreeNode* Node, std::string& S);
  void HeadTreeKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void HeadTreeContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void FieldListSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void FieldListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void CEGroupEnter(TObject* Sender);
  void RemarkMemoKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // Focuses the C/E group by keyboard (its selected button, else its first).
  void EnterCEGroup();
  // The grid the entry controls go back to.
  TStringGrid* EntryGrid() const { return ActiveGrid ? ActiveGrid : FieldList; }
  void FieldListDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void SaveBtnClick(TObject* Sender);
  void FCloseClick(TObject* Sender);
  void IDatabaseClick(TObject* Sender);
  void DDatabaseClick(TObject* Sender);
  void ATableClick(TObject* Sender);
  void pATableClick(TObject* Sender);
  void ITableClick(TObject* Sender);
  void SortCheckBoxClick(TObject* Sender);
  void PanelsResize(TObject* Sender);
  bool FSelecting = false;
  int FEntryRow = 0; // the row of ActiveGrid whose entry the controls show
};

// Opens the manager modally on the project's dictionary; anything but OK reloads the stored one.
void ShowDictionaryManager();
// Opens the manager on one table (made in the dictionary from the real table); true when closed
// with OK. Without such a table no window opens and the answer is false.
bool EditTableInDictionary(const std::string& DatabaseName, const std::string& TableName);

} // namespace qxdbw
