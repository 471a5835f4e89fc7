// The SQL designer window: designs the SELECT statement of one query. Field-list
// windows on a drawing area, a result grid, the statement as a tree with its
// edit menus and as text in the SQL editor. It is the designer window the
// statement model and the editor dialogs ask for table and field names, and the
// tree view the model shows itself in. Shown modally; on OK its SQLText holds the
// statement and the query its field-list window records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sqldesign/sqldesigner.h"
#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqltree.h"
#include "ui/forms.h"

class TQXSQL;
class TButton;
class TCheckBox;
class TPageControl;
class TTabSheet;
class TTreeView;
class TTreeNode;
class TScrollBox;
class TDataSource;
class TDBGrid;
class TSplitter;
class TPanel;
class TPopupMenu;
class TListBox;
class TTimer;

namespace qxeditor {
class TSQLEdt;
}

namespace qxsdw {

class TSqlListWnd;

// The statement of the designer window that is open (one at a time): every
// dialog of the designer works on it. Nil when no window is open.
qxsd::TSQLStatement* CurrentStatement();

// The window position the designer window keeps its bounds under.
constexpr int32_t kSQLWindowPositionId = 5;

class TSQLWND : public TForm, public qxsd::TSQLDesigner, public qxsd::TSQLTreeView {
  QX_CLASS(TSQLWND, TForm)
  explicit TSQLWND(TComponent* AOwner);
  ~TSQLWND() override;
  void BeforeDestruction() override;

  const std::string& DatabaseName() const { return FDatabaseName; }
  TQXSQL* Query() const { return FQuery; }
  TStringList* SQLText() const { return FSQLText.get(); }
  TSqlListWnd* CurrentListWindow() const { return FCurrentListWindow; }
  qxsd::TSQLStatement* Statement() const { return FStatement.get(); }
  bool SQLBased() const { return FSQLBased != 0; }

  void LoadQuery(TQXSQL* Query);
  TSqlListWnd* AddListWindow(const std::string& DatabaseName, const std::string& TableName, int Left, int Top,
                             int Width, int Height, bool Flag);
  void SetCurrentWindow(TObject* Window);
  // Runs Text into the result grid when "Show query result immediately" is checked.
  void ShowResult(const std::string& Text);
  // A field list or the title panel of a field-list window dropped on the
  // result grid or the editor.
  void DropFields(TControl* Source);
  // Whether Source may be dropped (a field list or title panel of a field-list
  // window, the statement at most one select block).
  bool AcceptsDrop(TObject* Source) const;
  // The table name as the statement names it: after the first "." for an SQL
  // database, before it otherwise.
  std::string ShortTableName(const std::string& TableName) const;

  // The controls.
  TScrollBox* DrawScreen() const { return FDrawScreen; }
  TPageControl* PageControl() const { return FPageControl; }
  TTabSheet* ResultPage() const { return FTabSheet[0]; }
  TTabSheet* ViewerPage() const { return FTabSheet[1]; }
  TTabSheet* EditorPage() const { return FTabSheet[2]; }
  TDBGrid* ResultGrid() const { return FGrid; }
  TTreeView* TreeView() const { return FTreeView; }
  qxeditor::TSQLEdt* Editor() const { return FEditor; }
  TCheckBox* ShowResultBox() const { return FShowResult; }
  TQXSQL* ResultQuery() const { return FResultQuery; }
  TButton* AddButton() const { return FAdd; }
  TButton* DeleteButton() const { return FDelete; }
  TButton* OKButton() const { return FOK; }
  TButton* CancelButton() const { return FCancel; }

  void OKClick(TObject* Sender);
  void CancelClick(TObject* Sender);
  void AddClick(TObject* Sender);
  void DeleteClick(TObject* Sender);
  // Shows the edit menu of the tree node's statement object (a right click).
  void ShowNodeMenu(TTreeNode* Node);

  // Completion in the SQL editor: the word before the caret, inserting a chosen
  // name at the caret, the list of names (KeyList) and the one-second timer's tick.
  std::string GetWordBeforeCaret() const;
  void InsertAtCaret(const std::string& Name);
  TListBox* KeyList() const { return FKeyList; }
  void CompletionTimer(TObject* Sender);

  // qxsd::TSQLDesigner
  std::vector<std::string> GetFieldNames(const std::string& Table) override;
  std::vector<std::string> GetTableNames() override;
  std::string GetDatabaseName() override { return FDatabaseName; }
  int PopupMenu(const qxsd::TSQLPopupMenu& Menu) override;
  bool AskWarning(const std::string& Text) override;
  void ShowMessage(const std::string& Text) override;
  void PostMessage(int Message) override;
  std::optional<std::string> GeneralEditor(const std::string& Prefix, const std::string& Suffix,
                                           const std::string& Text, const std::string& Caption) override;
  bool EditFields(qxsd::TSQLFieldList* List, const std::vector<std::string>& AvailableFields) override;
  bool ReorderFields(qxsd::TSQLFieldList* List) override;
  bool EditGroupBy(qxsd::TSQLGroupList* List) override;
  bool EditOrderBy(qxsd::TSQLOrderBy* List) override;
  bool EditExpression(qxsd::TSQLCompoundExp* Condition, qxsd::TSQLBaseExp* Operand, int& OperandIndex) override;
  bool EditCase(qxsd::TSQLObject* Parent, qxsd::TSQLCaseList* Node, int& NodeIndex) override;
  bool AddJoin(const std::string& TableText, qxsd::TSQLJoinedList* Joins, qxsd::TSQLTableList* FromList) override;
  bool ModifyJoin(qxsd::TSQLJoinedTable* Join) override;
  std::optional<std::string> QueryWizard(qxsd::TSQLObject* Owner) override;
  void ShowQueryResult(const std::string& DatabaseName, const std::string& SQL) override;

  // qxsd::TSQLTreeView over the SQL Viewer's tree.
  qxsd::TSQLTreeNode* AddChild(qxsd::TSQLTreeNode* Parent, const std::string& Caption, void* Data) override;
  qxsd::TSQLTreeNode* InsertAfter(qxsd::TSQLTreeNode* Sibling, const std::string& Caption, void* Data) override;
  void DeleteNode(qxsd::TSQLTreeNode* Node) override;
  void DeleteChildren(qxsd::TSQLTreeNode* Node) override;
  void SetCaption(qxsd::TSQLTreeNode* Node, const std::string& Caption) override;
  void SetImage(qxsd::TSQLTreeNode* Node, int Image) override;
  void Expand(qxsd::TSQLTreeNode* Node) override;
  using TForm::SetCaption;

 protected:
  void WndProc(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoShow() override;

 private:
  void BuildControls();
  void PageChanging(TObject* Sender, bool& AllowChange);
  void PageChange(TObject* Sender);
  void ShowResultClick(TObject* Sender);
  void DropDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void GridDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void EditorDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void TreeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void DrawScreenDblClick(TObject* Sender);
  void MenuItemClick(TObject* Sender);
  void EditorKeyPress(TObject* Sender, char& Key);
  void EditorKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void KeyListDblClick(TObject* Sender);
  void HideKeyList();
  void SelectTyped();
  void InsertSelected();
  void ShowStatementInTree();
  // The statement read again from the editor's text when the text changed since (a typed
  // edit, a drop on an empty statement, a shown window).
  void SyncStatement();
  void DeleteCurrentWindow();
  std::vector<TSqlListWnd*> ListWindows() const;

  TQXSQL* FQuery = nullptr;
  TSqlListWnd* FCurrentListWindow = nullptr;
  std::unique_ptr<TStringList> FSelectList, FFromList, FWhereList, FGroupList, FOrderList, FAnotherList;
  int16_t FSQLBased = 0;
  std::string FDatabaseName;
  TQXSQL* FResultQuery = nullptr;
  std::unique_ptr<TStringList> FSQLText;
  std::unique_ptr<qxsd::TSQLStatement> FStatement;

  TPanel* FButtons = nullptr;
  TButton *FAdd = nullptr, *FDelete = nullptr, *FOK = nullptr, *FCancel = nullptr;
  TScrollBox* FDrawScreen = nullptr;
  TSplitter* FSplitter = nullptr;
  TPageControl* FPageControl = nullptr;
  TTabSheet* FTabSheet[3] = {nullptr, nullptr, nullptr};
  TDBGrid* FGrid = nullptr;
  TDataSource* FResultSource = nullptr;
  TTreeView* FTreeView = nullptr;
  qxeditor::TSQLEdt* FEditor = nullptr;
  TCheckBox* FShowResult = nullptr;
  int FMenuChoice = -1;
  TListBox* FKeyList = nullptr;
  TTimer* FTimer = nullptr;
  char FLastKey = 0;
  std::string FTypedPrefix;
  bool FSwallowNextKey = false;
};

} // namespace qxsdw
