// What the statement model's pop-up menus need of the SQL designer window:
// showing a menu, the editor dialogs, message boxes and the refresh message.
// The designer window implements it over its Qt dialogs; tests use doubles.
// The model itself stays headless.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sqldesign/sqlscan.h"

namespace qxsd {

class TSQLObject;
class TSQLBaseExp;
class TSQLFieldList;
class TSQLGroupList;
class TSQLOrderBy;
class TSQLCompoundExp;
class TSQLCaseList;
class TSQLJoinedTable;
class TSQLJoinedList;
class TSQLTableList;

// Posted (both parameters 0) to the designer window after several edits.
constexpr int kSQLDesignerRefreshMessage = 1231; // WM_USER + 207

struct TSQLMenuItem {
  std::string Caption; // "-" is a separator
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  std::function<void()> OnClick;
};

// A node's edit menu: made on first use, its captions taken then; later
// shows change only visibility, enabled state and check marks.
struct TSQLPopupMenu {
  std::vector<TSQLMenuItem> Items;
};

class TSQLDesigner : public TSQLFieldSource {
 public:
  // GetFieldNames("") lists the fields of every field-list window.
  virtual std::vector<std::string> GetTableNames() = 0;
  virtual std::string GetDatabaseName() = 0;

  // Shows the menu at the mouse cursor; the index of the chosen item, or -1.
  virtual int PopupMenu(const TSQLPopupMenu& menu) = 0;
  // A warning box with Yes and No; true for Yes.
  virtual bool AskWarning(const std::string& text) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void PostMessage(int message) = 0;

  // The one-line prompt: the trimmed text when it closed with OK.
  virtual std::optional<std::string> GeneralEditor(const std::string& prefix, const std::string& suffix,
                                                   const std::string& text, const std::string& caption) = 0;
  // The editor dialogs; each answers whether it was accepted. An accepted
  // editor has already changed the model.
  virtual bool EditFields(TSQLFieldList* list, const std::vector<std::string>& availableFields) = 0;
  virtual bool ReorderFields(TSQLFieldList* list) = 0;
  virtual bool EditGroupBy(TSQLGroupList* list) = 0;
  virtual bool EditOrderBy(TSQLOrderBy* list) = 0;
  // operand nil adds one; operandIndex answers where the new node stands.
  virtual bool EditExpression(TSQLCompoundExp* condition, TSQLBaseExp* operand, int& operandIndex) = 0;
  // parent: a condition or a select list; node nil adds one.
  virtual bool EditCase(TSQLObject* parent, TSQLCaseList* node, int& nodeIndex) = 0;
  // A new join: tableText is the dropped table (empty from the joins' menu);
  // fromList is the block's FROM list when its one table becomes the left side.
  virtual bool AddJoin(const std::string& tableText, TSQLJoinedList* joins, TSQLTableList* fromList) = 0;
  virtual bool ModifyJoin(TSQLJoinedTable* join) = 0;
  // The query wizard: the text of a further select block when it closed with OK.
  virtual std::optional<std::string> QueryWizard(TSQLObject* owner) = 0;
  // Runs sql on the database and shows its rows.
  virtual void ShowQueryResult(const std::string& databaseName, const std::string& sql) = 0;
};

} // namespace qxsd
