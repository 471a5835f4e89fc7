// The Database Container: the design-time window in which the data components
// of one designed form are seen and edited. The Table page holds a table window
// per table with the relation and transaction lines between them; the SQL page
// a field-list window per query with the lines of the SQL relations. Every
// component it makes or deletes belongs to the designed form, so it is saved
// with the form; the window keeps nothing of its own. One at a time, reached
// through the designer's ShowDatabaseContainer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/qxsql.h"
#include "data/qxtable.h"
#include "data/qxtrans.h"
#include "product/dbmodule.h"
#include "qxfw/qxprjoptions.h"
#include "rtl/classes.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/pagecontrol.h"
#include "ui/scrollbox.h"

namespace qxforms {
class TQXCustomForm;
}
namespace qxsdw {
class TSqlListWnd;
class TSQLRelLine;
} // namespace qxsdw

namespace qxdbw {

class TListWnd;
class TTableLine;
class TRelLine;
class TQXTransLine;

// Window position 1 of the project's stored positions.
constexpr int32_t kContainerPositionId = qxfw::wpTableRelations;

class TRelMainWnd : public TForm, public qxproduct::IDatabaseContainerWindow {
  QX_CLASS(TRelMainWnd, TForm)
  explicit TRelMainWnd(TComponent* AOwner);
  ~TRelMainWnd() override;

  TPageControl* PageControl1 = nullptr;
  TTabSheet *TableSheet = nullptr, *SQlSheet = nullptr;
  TScrollBox *DrawScreen = nullptr, *SqlScreen = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem *Menu1 = nullptr, *TableAdd = nullptr, *TableDelete = nullptr, *TableBrowse = nullptr, *TableView = nullptr,
            *ActiveOrder = nullptr, *DatabaseWorkshop = nullptr, *Exit1 = nullptr;
  TMenuItem *SQLMenu = nullptr, *SQLAdd = nullptr, *SQLDelete = nullptr, *SQLBuilder = nullptr, *SQLActive = nullptr,
            *SQLBrowse = nullptr;
  TPopupMenu *RelMenu = nullptr, *TransMenu = nullptr, *SQLRelMenu = nullptr;
  TMenuItem *RelatioinITem = nullptr, *delRelatioinItem = nullptr, *TransActionInfo1 = nullptr,
            *DeleteTransaction1 = nullptr, *dsen = nullptr, *DeleteSQLRelation1 = nullptr;

  // IDatabaseContainerWindow
  TCustomForm* ContainerForm() const override;
  void SetContainerForm(TCustomForm* Form) override;
  void LoadContainer() override;
  qxforms::TQXCustomForm* Form() const { return FForm; }

  TListWnd* CurrentTableWnd() const { return FCurrentTableWnd; }
  qxsdw::TSqlListWnd* CurrentSQLWnd() const { return FCurrentSQLWnd; }
  TRelLine* SelectedRelLine() const { return FSelectedRelLine; }
  TQXTransLine* SelectedTransLine() const { return FSelectedTransLine; }
  qxsdw::TSQLRelLine* SelectedSQLRelLine() const { return FSelectedSQLRelLine; }
  TListWnd* DropTargetWnd() const { return FDropTargetWnd; }

  // ---- Table page ----
  TListWnd* AddTableWindowForLoad(TQXTable* Table, bool Select);
  TListWnd* AddTableWindow(TQXTable* Table);
  void PlaceUnplacedWnds();
  TRelLine* AddRelationLine(TQXRelation* Relation);
  TQXTransLine* AddTransLine(TQXTransAction* Transaction);
  TListWnd* WindowOfTable(TQXTable* Table) const;
  void SelectTableWnd(TObject* Window);
  void SelectDefaultTableWnd();
  void RelLineClicked(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TransLineClicked(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void DetailIndexChanged(TObject* Sender);
  // A component name from Base for Component, unique on the form.
  std::string MakeComponentName(TComponent* Component, const std::string& Base) const;

  // Table commands.
  void TableAddClick(TObject* Sender);
  void TableDeleteClick(TObject* Sender);
  void TableBrowseClick(TObject* Sender);
  void TableViewClick(TObject* Sender);
  void ActiveOrderClick(TObject* Sender);
  void DeleteRelationClick(TObject* Sender);
  void DeleteTransactionClick(TObject* Sender);
  void RelationInfoClick(TObject* Sender);
  void TransactionDetailClick(TObject* Sender);
  void PageControl1Change(TObject* Sender);

  // ---- Links by drag and drop ----
  void TableDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void TableDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  // With the dialogs' answers: false when a dialog was cancelled.
  bool CreateRelation(TListWnd* S, TListWnd* W, TCustomListBox* SourceList);
  bool CreateTransaction(TListWnd* S, TListWnd* W);
  void EditRelation(TRelLine* Line);
  void EditTransaction(TQXTransLine* Line);
  // Whether a relation from S to W may be made (one master per table, no cycles).
  bool CanRelate(TListWnd* S, TListWnd* W) const;

  // ---- SQL page ----
  qxsdw::TSqlListWnd* AddSQLWindow(TQXSQL* Query, bool Select);
  qxsdw::TSQLRelLine* AddSQLRelationLine(TQXSQLRelation* Relation);
  qxsdw::TSqlListWnd* WindowOfQuery(TQXSQL* Query) const;
  void SelectSQLWnd(TObject* Window);
  void SelectDefaultSQLWnd();
  void SQLRelLineClicked(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Links the query of Dragged (master) to that of Target: false when refused or answered No.
  bool LinkQueries(qxsdw::TSqlListWnd* Dragged, qxsdw::TSqlListWnd* Target);
  void SQLDeleteClick(TObject* Sender);
  void SQLActiveClick(TObject* Sender);
  void SQLBrowseClick(TObject* Sender);
  void SQLAddClick(TObject* Sender);
  void SQLBuilderClick(TObject* Sender);
  void SQLRelEnableClick(TObject* Sender);
  void DeleteSQLRelationClick(TObject* Sender);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void DoClose(TCloseAction& Action) override;

 private:
  void BuildControls();
  void FormCreate();
  void EnableTableCommands(bool Enable);
  void ClearLineSelection();
  void TableLineClicked(TTableLine* Line);
  void ResetDropTarget();
  TListWnd* WindowUnder(TObject* Control) const;
  void InstallDragHandlers(TListWnd* W);
  void RelLineRightClicked(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TransLineRightClicked(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RelLineDblClick(TObject* Sender);
  void TransLineDblClick(TObject* Sender);
  void TableWndMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void SQLWndMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void SQLRelLineRightClicked(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void SQLPanelDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void SQLPanelDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void ExitClick(TObject* Sender);
  void WorkshopClick(TObject* Sender);
  void MenuOpened(TObject* Sender);
  // Deletes a component of the form through its designer, or frees it.
  void DeleteFormComponent(TComponent* Component);
  void Modified();

  qxforms::TQXCustomForm* FForm = nullptr;
  TListWnd* FCurrentTableWnd = nullptr;
  qxsdw::TSqlListWnd* FCurrentSQLWnd = nullptr;
  TRelLine* FSelectedRelLine = nullptr;
  TQXTransLine* FSelectedTransLine = nullptr;
  qxsdw::TSQLRelLine* FSelectedSQLRelLine = nullptr;
  TListWnd* FDropTargetWnd = nullptr;
  std::unique_ptr<TStringList> FUnplacedWnds;
  int FMaxArea = 0;
};

// The Database Container window; nil when none is open.
TRelMainWnd* DatabaseContainer();

} // namespace qxdbw
