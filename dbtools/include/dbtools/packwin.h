// The table pack tool: PackTables for one table, all tables or a mask of a
// database, and the pack window listing the tables with their titles and
// last pack dates (kept in the first line of the table's dictionary remark).
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"
#include "ui/forms.h"
#include "qxfw/qxsystem.h"

class TPanel;
class TSplitter;
class TMemo;
class TButton;
class TQXDBDatabaseManager;
class TQXDictTable;
namespace qxfw {
class TNewStringGrid;
}

constexpr int kPackWinSection = 186;

// Packs TableMask ("" opens the pack window, "*" every table, a mask with "?"
// or "*" the matching ones, else one table) of DatabaseName. Tables that
// cannot be packed are skipped; afterwards "Pack %s failed." naming them is
// raised, so that the caller (the language's pack command) sees the failure.
void PackTables(const std::string& DatabaseName, const std::string& TableMask);
// The name the language host knows the service by.
inline void ShowPackWindow(const std::string& DatabaseName, const std::string& TableMask) {
  PackTables(DatabaseName, TableMask);
}

class TPackForm : public TForm, public qxfw::IStateChangeListener {
  QX_CLASS(TPackForm, TForm)
  explicit TPackForm(TComponent* AOwner);
  ~TPackForm() override;
  void PackRows(bool All);
  void StateChangeMessage(TMessage& Message) override;

  TPanel* GridPanel;
  qxfw::TNewStringGrid* Grid;
  TSplitter* Splitter;
  TPanel* RightPanel;
  TMemo* Memo;
  TPanel* ButtonPanel;
  TButton* Pack;
  TButton* PackAll;
  TButton* CloseForm;

  TQXDBDatabaseManager* Manager;
  // The sorted table names; record counts alongside (-1 until counted).
  TStringList TableNames;
  std::vector<int> RecordCounts;
  // The last pack date shown per table, with the table's dictionary node.
  TStringList PackDates;
  std::vector<TQXDictTable*> DictNodes;
  bool FirstActivation = true;
  bool CloseOnShow = true;
  std::string ErrorText;

 private:
  bool FSizingColumns = false;

  void FormCreate();
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action) { Action = caFree; }
  void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void PackClick(TObject* Sender) { PackRows(false); }
  void PackAllClick(TObject* Sender) { PackRows(true); }
  void CloseFormClick(TObject* Sender) { Close(); }
  void ButtonPanelResize(TObject* Sender);
  // The grid and the memo sit 5 pixels inside their panels; the last column takes the rest.
  void GridPanelResize(TObject* Sender);
  void GridColWidthsChanged(TObject* Sender);
  void RightPanelResize(TObject* Sender);
  // The memo text of a selected row: the name and its record count.
  void ShowRecordCount(int Row);
};

// The open pack window (nil when none) and the database it packs.
TPackForm* CurrentPackForm();
const std::string& CurrentPackDatabase();
void SetCurrentPackDatabase(const std::string& Name);
