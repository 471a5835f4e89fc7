// The database workshop: the tree of computer, servers, databases, tables,
// fields and indexes (the workshop's node model) beside pages that show the
// selected node's information, parameters, definition or records. Its popup
// menu creates, modifies and deletes databases, tables, fields and indexes
// (pending until Apply), packs and empties tables, repairs index files, writes
// structure files and listings and restructures a database from a file.
#pragma once

#include <memory>
#include <string>

#include "data/qxtable.h"
#include "dbctrls/dbgrids.h"
#include "dbctrls/dbnavigator.h"
#include "dbtools/qxdbshop.h"
#include "qxfw/qxstrgrid.h"
#include "ui/buttons.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/pagecontrol.h"
#include "ui/panel.h"
#include "ui/splitter.h"
#include "ui/stdctrls.h"

namespace qxdbw {

class TQXDatabaseWorkshop : public TForm, public IQXDBShopWindow {
  QX_CLASS(TQXDatabaseWorkshop, TForm)
  explicit TQXDatabaseWorkshop(TComponent* AOwner);
  ~TQXDatabaseWorkshop() override;

  // IQXDBShopWindow
  void ShowNodeItems(bool Visible) override;
  void SetNodeItem(const std::string& Item, bool Visible, bool Enabled) override;
  void NodeChanged() override;
  void RefillDefinition(TDBNode* Node) override;

  TDBNode* SelectedNode() const;
  void BuildTree();
  // Pages for the selected node (the selection-change step).
  void ShowSelectedNode();
  void OpenTableData(TTableNode* Node);
  // The popup's items shown as the selected node allows, with the separator rule.
  void UpdatePopup();
  // A popup command by its item's name ("NewTableItem", ...), as its click runs it.
  void RunCommand(const std::string& ItemName);
  // The listing of one table, lines ended by CR LF.
  static std::string TableListing(TTableNode* Node);
  // Writes the listing of one table, or of every table of a database node, into a new file.
  void ExportTableListing(TTableNode* Node, const std::string& FileName);
  void ExportDatabaseListing(TDatabaseNode* Node, const std::string& FileName);

  TDBShopTree* TreeView = nullptr;

  // The tree's pictures: database 0, table 2, field and index 4, changed 6, new 7, deleted 8.

  TImageList* ImageList1 = nullptr;
  TPageControl *TreeViewPage = nullptr, *DataPage = nullptr;
  TTabSheet *DatabasesSheet = nullptr, *InfoSheet = nullptr, *DBInfoSheet = nullptr, *TableInfoSheet = nullptr,
            *TableDataSheet = nullptr, *FieldsInfoSheet = nullptr, *FieldDefInfoSheet = nullptr,
            *IndexesInfoSheet = nullptr, *IndexDefInfoSheet = nullptr;
  TLabel* InfoLabel = nullptr;
  qxfw::TNewStringGrid *DBInfoGrid = nullptr, *TableInfoGrid = nullptr, *FieldsInfoGrid = nullptr,
                       *FieldDefInfoGrid = nullptr, *IndexesInfoGrid = nullptr, *IndexDefInfoGrid = nullptr;
  TComboBox *DatabaseBox = nullptr, *FieldTypeBox = nullptr, *IndexTypeBox = nullptr;
  TDBGrid* TableDataGrid = nullptr;
  TDBNavigator* TableDataNavigator = nullptr;
  TButton *PackTableBtn = nullptr, *ZapTableBtn = nullptr;
  TPopupMenu* TreeViewPopupMenu = nullptr;
  TSaveDialog* dlgSave = nullptr;
  TOpenDialog* dlgOpen = nullptr;
  TQXTable* DataTable = nullptr;
  std::string OldCellText;
  bool CellJustSelected = false;

 protected:
  void DoClose(TCloseAction& Action) override;
  void BeforeDestruction() override;

 private:
  TMenuItem* Item(const std::string& Name) const;
  TMenuItem* ItemByCaption(const std::string& Caption) const;
  void FillDBInfo(TDatabaseNode* Node);
  void FillTableInfo(TTableNode* Node);
  void FillFieldsInfo(TFieldsNode* Node);
  void FillFieldDef(TFieldDefNode* Node);
  void FillIndexesInfo(TIndexesNode* Node);
  void FillIndexDef(TIndexDefNode* Node);
  void ShowPage(TTabSheet* Sheet);
  void AdjustColumns();
  void GridColWidthsChanged(TObject* Sender);
  void StartCaptionEdit(TTreeNode* Node);
  // The grid's select-cell rule: which cell may be edited in place.
  void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void GridSetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
  void GridKeyPress(TObject* Sender, char& Key);
  void GridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void GridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void BoxChange(TObject* Sender);
  void BoxKeyPress(TObject* Sender, char& Key);
  void BoxExit(TObject* Sender);
  // A drop-down row of the grid, or nil.
  TComboBox* RowBox(TStringGrid* Grid, int Row) const;
  // Writes a cell value into the node of that grid (and the type rule of fields).
  void SetCellValue(TStringGrid* Grid, int Row, const std::string& Text);
  void PlaceComboOverCell(TComboBox* Box, TStringGrid* Grid, int Col, int Row);
  void InfoGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void TreeViewExpanding(TObject* Sender, TTreeNode* Node, bool& AllowExpansion);
  void TreeViewEditing(TObject* Sender, TTreeNode* Node, bool& AllowEdit);
  void TreeViewEdited(TObject* Sender, TTreeNode* Node, std::string& S);
  void TreeViewGetImageIndex(TObject* Sender, TTreeNode* Node);
  void TreeViewChange(TObject* Sender, TTreeNode* Node);
  void TreeViewKeyPress(TObject* Sender, char& Key);
  void TreeViewPopupMenuPopup(TObject* Sender);
  void TreeViewContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void DataPageChange(TObject* Sender);
  void PackTableBtnClick(TObject* Sender);
  void ZapTableBtnClick(TObject* Sender);
  void MenuItemClick(TObject* Sender);
  TQXDBDatabaseManager* FManager = nullptr;
  bool FDestroying = false;
};

// Makes the window when there is none and shows it (the View menu's "menuViewDBWorkshop").
void ShowDatabaseWorkshop();
// The open workshop; nil when there is none.
TQXDatabaseWorkshop* DatabaseWorkshop();

} // namespace qxdbw
