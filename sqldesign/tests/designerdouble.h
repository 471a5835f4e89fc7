// A designer window double for the statement model tests: it records the
// menus shown and answers with scripted choices; its editors are hooks.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "memorytree.h"
#include "sqldesign/sqlmodel.h"

namespace sqltest {

using namespace qxsd;

// Every answer defaults to refusal: with nothing scripted, menus return -1, warning boxes return
// false, hooks return false and the text prompts return nullopt. A test therefore sets up just the
// interactions it expects.
class FakeDesigner : public TSQLDesigner {
 public:
  // Being a std::map, it yields tables in alphabetical order whatever the order of insertion,
  // while fields keep the order given.
  std::map<std::string, std::vector<std::string>> tables; // table -> fields
  std::deque<std::string> choices;                        // captions to choose; "" dismisses
  std::vector<std::string> menus;                         // each menu as shown
  std::deque<bool> answers;                               // Yes / No of warning boxes
  std::vector<std::string> asked, messages, prompts;
  std::optional<std::string> promptAnswer;
  int posted = 0;
  std::vector<std::string> results;

  // An unset hook counts as a cancelled editor. The overrides test the hook before calling it,
  // because calling an empty std::function throws.
  std::function<bool(TSQLFieldList*, const std::vector<std::string>&)> fieldEditor;
  std::function<bool(TSQLFieldList*)> reorder;
  std::function<bool(TSQLGroupList*)> groupEditor;
  std::function<bool(TSQLOrderBy*)> orderEditor;
  // The index arrives by reference, so a hook can change the caller's value as well as accept or
  // refuse.
  std::function<bool(TSQLCompoundExp*, TSQLBaseExp*, int&)> expressionEditor;
  std::function<bool(TSQLObject*, TSQLCaseList*, int&)> caseEditor;
  std::function<bool(const std::string&, TSQLJoinedList*, TSQLTableList*)> addJoin;
  std::function<bool(TSQLJoinedTable*)> modifyJoin;
  std::optional<std::string> wizardText;

  // An empty table name selects the fields of all tables, and an unknown one gives an empty list.
  // With customers holding id and name, the result is customers.id, customers.name.
  std::vector<std::string> GetFieldNames(const std::string& table) override {
    std::vector<std::string> out;
    for (auto& [t, fields] : tables)
      if (table.empty() || t == table)
        for (auto& f : fields) out.push_back(t + "." + f);
    return out;
  }
  std::vector<std::string> GetTableNames() override {
    std::vector<std::string> out;
    for (auto& entry : tables) out.push_back(entry.first);
    return out;
  }
  std::string GetDatabaseName() override { return "shop"; }

  // The result is an index into menu.Items with hidden items counted: if item 0 is hidden and item
  // 1 is chosen, it returns 1, not 0.
  int PopupMenu(const TSQLPopupMenu& menu) override {
    std::string shown;
    for (const TSQLMenuItem& item : menu.Items) {
      if (!item.Visible) continue;
      if (!shown.empty()) shown += "|";
      // A disabled item gets a leading ~ and a checked one a trailing [v], so a menu may read
      // Open|~Delete|Sorted [v].
      shown += (item.Enabled ? "" : "~") + item.Caption + (item.Checked ? " [v]" : "");
    }
    menus.push_back(shown);
    if (choices.empty()) return -1;
    // Copied before the pop, which destroys the front element.
    std::string want = choices.front();
    // The choice is used up even when no caption matches, so later choices stay in step with later
    // menus.
    choices.pop_front();
    // The first visible match wins among equal captions. Enabled is not tested, so a greyed item
    // can be chosen too.
    for (size_t i = 0; i < menu.Items.size(); ++i)
      if (menu.Items[i].Visible && menu.Items[i].Caption == want) return int(i);
    return -1;
  }
  bool AskWarning(const std::string& text) override {
    asked.push_back(text);
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void PostMessage(int message) override {
    // Other messages are ignored, so posted counts refresh requests alone.
    if (message == kSQLDesignerRefreshMessage) ++posted;
  }
  std::optional<std::string> GeneralEditor(const std::string& prefix, const std::string& suffix,
                                           const std::string& text, const std::string& caption) override {
    prompts.push_back(prefix + "|" + suffix + "|" + text + "|" + caption);
    // Unlike choices and answers, this reply is not consumed; it serves each prompt until the test
    // changes it.
    return promptAnswer;
  }
  bool EditFields(TSQLFieldList* list, const std::vector<std::string>& available) override {
    return fieldEditor && fieldEditor(list, available);
  }
  bool ReorderFields(TSQLFieldList* list) override { return reorder && reorder(list); }
  bool EditGroupBy(TSQLGroupList* list) override { return groupEditor && groupEditor(list); }
  bool EditOrderBy(TSQLOrderBy* list) override { return orderEditor && orderEditor(list); }
  bool EditExpression(TSQLCompoundExp* condition, TSQLBaseExp* operand, int& index) override {
    return expressionEditor && expressionEditor(condition, operand, index);
  }
  bool EditCase(TSQLObject* parent, TSQLCaseList* node, int& index) override {
    return caseEditor && caseEditor(parent, node, index);
  }
  bool AddJoin(const std::string& tableText, TSQLJoinedList* joins, TSQLTableList* fromList) override {
    return addJoin && addJoin(tableText, joins, fromList);
  }
  bool ModifyJoin(TSQLJoinedTable* join) override { return modifyJoin && modifyJoin(join); }
  std::optional<std::string> QueryWizard(TSQLObject*) override { return wizardText; }
  void ShowQueryResult(const std::string& database, const std::string& sql) override {
    results.push_back(database + ": " + sql);
  }
};

// A statement shown in a tree, with the double as its designer window.
struct Designed {
  // Members are destroyed in reverse order, so st goes first, while the tree and window handed to
  // it still exist.
  MemoryTree tree;
  FakeDesigner window;
  TSQLStatement st;
  explicit Designed(const std::string& sql) {
    // EXPECT_EQ records a failure and carries on, so the remaining setup runs even after a failed
    // parse.
    EXPECT_EQ(st.Parse(sql), 0) << sql;
    st.SetDesignerWindow(&window);
    st.ShowInTree(&tree);
    st.TakeModified();
  }
  // The pointer is borrowed from st, and i must be the index of an existing block.
  TSQLStable* Block(int i = 0) { return st.Blocks[size_t(i)].get(); }
  std::string Menu() { return window.menus.empty() ? std::string() : window.menus.back(); }
  std::string Tree() { return sqltest::Dump(tree.root); }
};

// Two tables of a shop in the designer window: customers and their orders.
inline void ShopTables(Designed& d) {
  // Assignment replaces the fields of a table already present and leaves other tables alone. The
  // constructor of Designed has already run by now, so parsing and the first display happen with
  // no tables defined.
  d.window.tables["customers"] = {"id", "name", "city"};
  d.window.tables["orders"] = {"id", "cid", "amount"};
}

} // namespace sqltest
