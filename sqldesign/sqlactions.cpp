// The nodes' edit menus and their actions. Menus are shown, and the editor
// dialogs opened, through the designer window (TSQLDesigner); what an action
// does to the model and its tree is here.
#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"

namespace qxsd {

namespace {

// The text of a one-line prompt as the model takes it: trimmed, outer
// brackets removed, normalised.
std::string PromptText(const std::string& answer) {
  // Trimming first lets the brackets be the outermost characters, and the last trim takes off
  // blanks they enclosed: " ( a ) " becomes "( a )", then " a ", then "a".
  std::string text = TrimText(answer);
  StripOuterBrackets(text);
  NormalizeSQLText(text);
  return TrimText(text);
}

// Expects text that has been through PromptText. A blank inside quotes does not count against the
// name in the first test.
bool IsBadAlias(const std::string& text) { return HasBlankOutsideQuotes(text) || IsInvalidName(text); }

} // namespace

// ---- menu plumbing ----

bool TSQLObject::NewMenu() {
  // True only on the first call for a node. Callers add their items only then, so the positions
  // used with MenuItem(n) stay fixed for the node's life.
  if (PopupMenu) return false;
  PopupMenu = std::make_unique<TSQLPopupMenu>();
  return true;
}

// NewMenu must have run before, as PopupMenu is used unchecked. The order of the calls fixes each
// item's index; a separator passes nullptr and so gets an empty OnClick.
void TSQLObject::AddMenuItem(const std::string& caption, std::function<void()> onClick) {
  TSQLMenuItem item;
  item.Caption = caption;
  item.OnClick = std::move(onClick);
  PopupMenu->Items.push_back(std::move(item));
}

void TSQLObject::RunMenu() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window || !PopupMenu) return;
  // The answer is an index into Items, with separators and hidden items counted. A negative one
  // means nothing was chosen.
  int chosen = window->PopupMenu(*PopupMenu);
  if (chosen < 0 || size_t(chosen) >= PopupMenu->Items.size()) return;
  const TSQLMenuItem& item = PopupMenu->Items[size_t(chosen)];
  if (!item.Visible || !item.Enabled || !item.OnClick) return;
  // The action may free this node and its menu: it runs from a copy.
  std::function<void()> action = item.OnClick;
  // Must stay the last statement. The copy keeps the function alive, but it still holds a bare
  // pointer to the node, so an action that frees the node must not touch it afterwards either.
  action();
}

// Takes only the tree node away; the model object lives on. The pointer is cleared even without a
// view, because other methods read a null TreeNode as "not shown in the tree".
void TSQLObject::DropTreeNode() {
  if (TreeNode)
    if (TSQLTreeView* view = GetTreeView()) view->DeleteNode(TreeNode);
  TreeNode = nullptr;
}

// ---- leaves ----

void TSQLPTable::ShowPopupMenu() {
  if (NewMenu()) AddMenuItem(SQLMsg(7), [this] { ModifyAlias(); });
  RunMenu();
}

void TSQLPTable::ModifyAlias() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  std::optional<std::string> answer = window->GeneralEditor(SQLMsg(4), "", Alias, SQLMsg(5));
  // A cancelled prompt and a blank answer both leave the alias as it is.
  if (!answer || TrimText(*answer).empty()) return;
  std::string text = PromptText(*answer);
  // Checked before anything is changed, so a refused alias leaves model, tree and modified state
  // untouched.
  if (IsBadAlias(text)) {
    window->ShowMessage(QuotedMessage(6, text));
    return;
  }
  SetModified();
  Alias = text;
  // The caption is built from the object's SQL text, so Alias has to be set first.
  std::string caption = GetSQLText();
  NormalizeSQLText(caption);
  SetNodeText(caption);
}

void TSQLSelectAll::ShowPopupMenu() {
  // The menu items take a copy of this lambda, since they outlive the call: the menu is kept and
  // shown again later.
  auto choose = [this](bool all) {
    Value = all;
    SetNodeText(GetSQLText());
    SetModified();
  };
  if (NewMenu()) {
    AddMenuItem("SELECT ALL", [choose] { choose(true); });
    AddMenuItem("SELECT DISTINCT", [choose] { choose(false); });
  }
  // Set at every showing, not just when the menu is built, because Value may have changed since.
  MenuItem(0).Checked = Value;
  MenuItem(1).Checked = !Value;
  RunMenu();
}

// ---- conditions ----

void TSQLSingleExp::ShowPopupMenu() {
  if (NewMenu()) {
    AddMenuItem(SQLMsg(14), [this] { Modify(); });
    AddMenuItem(SQLMsg(15), [this] { Remove(); });
  }
  RunMenu();
}

void TSQLSingleExp::Modify() {
  TSQLDesigner* window = GetDesignerWindow();
  auto* condition = dynamic_cast<TSQLCompoundExp*>(Parent);
  if (!window || !condition) return;
  // Filled in by the editor with the operand's position, which is the only way to find the
  // replacement, as this object is gone by then.
  int index = -1;
  // The editor replaces this operand: nothing of it is touched afterwards.
  if (window->EditExpression(condition, this, index)) condition->ShowOperandInTree(index);
}

void TSQLSingleExp::Remove() {
  TSQLDesigner* window = GetDesignerWindow();
  auto* condition = dynamic_cast<TSQLCompoundExp*>(Parent);
  if (!window || !condition) return;
  // The parent condition does the removing, so this call has to come last.
  if (window->AskWarning(SQLMsg(16))) condition->RemoveOperand(this);
}

void TSQLConnectOperand::ShowPopupMenu() {
  auto choose = [this](bool isAnd) {
    IsAnd = isAnd;
    // Has to run before the rebuild, while this connector still exists.
    SetModified();
    // Rebuilding frees this connector: it is the last thing done.
    if (auto* condition = dynamic_cast<TSQLCompoundExp*>(Parent)) condition->Rebuild();
  };
  if (NewMenu()) {
    AddMenuItem("AND", [choose] { choose(true); });
    AddMenuItem("OR", [choose] { choose(false); });
  }
  MenuItem(0).Checked = IsAnd;
  MenuItem(1).Checked = !IsAnd;
  RunMenu();
}

// Tells a clause condition from others by comparing pointers with the block's own Where and
// Having. Empty for a join's ON condition or a nested one, which callers take as "leave the
// caption alone".
std::string TSQLCompoundExp::ClauseCaption() const {
  auto* block = dynamic_cast<TSQLStable*>(Parent);
  if (!block) return {};
  if (block->Where.get() == this) return "WHERE";
  if (block->Having.get() == this) return "HAVING";
  return {};
}

void TSQLCompoundExp::ShowPopupMenu() {
  if (NewMenu()) {
    AddMenuItem(SQLMsg(17), [this] { ToggleTrue(); });
    AddMenuItem("-", nullptr);
    AddMenuItem(SQLMsg(18), [this] { AddGeneralExpression(); });
    AddMenuItem(SQLMsg(19), [this] { AddCaseExpression(); });
    AddMenuItem(SQLMsg(20), [this] { RemoveAll(); });
  }
  bool inBlock = dynamic_cast<TSQLStable*>(Parent) != nullptr;
  // Negation is offered only outside WHERE and HAVING, and only from two operands on; the
  // separator below it is shown or hidden along with it.
  bool showTrue = !inBlock && OperandCount() > 1;
  MenuItem(0).Visible = showTrue;
  MenuItem(0).Checked = Positive;
  MenuItem(1).Visible = showTrue;
  // Offered for a clause or a nested condition that is shown in the tree. A join's ON condition
  // does not get it, and RemoveAll would change nothing there.
  MenuItem(4).Visible = (inBlock || dynamic_cast<TSQLCompoundExp*>(Parent)) && TreeNode;
  RunMenu();
}

void TSQLCompoundExp::ToggleTrue() {
  Positive = !Positive;
  // A join's condition is captioned by its ON keyword, other conditions as a bracketed group.
  if (dynamic_cast<TSQLJoinedTable*>(Parent))
    SetNodeText(Positive ? "ON" : "ON NOT");
  else
    SetNodeText(Positive ? "(Expressions)" : "NOT (Expressions)");
  SetModified();
}

void TSQLCompoundExp::AddGeneralExpression() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  int index = -1;
  // A null operand asks the editor for a new expression; TSQLSingleExp::Modify passes itself there
  // to be replaced.
  if (window->EditExpression(this, nullptr, index)) {
    // Comes before the caption and image are set, since the rebuild can be what creates the
    // clause's node.
    Rebuild();
    SetModified();
    if (std::string caption = ClauseCaption(); !caption.empty() && TreeNode) {
      SetNodeText(caption);
      SetNodeImage(1);
    }
  }
  // Posted even when the editor was cancelled.
  window->PostMessage(kSQLDesignerRefreshMessage);
}

void TSQLCompoundExp::AddCaseExpression() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  int index = -1;
  if (window->EditCase(this, nullptr, index)) {
    Rebuild();
    SetModified();
    // A clause node made by the rebuild has no caption yet.
    if (std::string caption = ClauseCaption(); !caption.empty()) SetNodeText(caption);
  }
  window->PostMessage(kSQLDesignerRefreshMessage);
}

void TSQLCompoundExp::RemoveAll() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window || !window->AskWarning(SQLMsg(20) + " ?")) return;
  // A nested condition is an operand of the outer one and is removed as a whole. Return at once,
  // as this object may no longer exist.
  if (auto* outer = dynamic_cast<TSQLCompoundExp*>(Parent)) {
    outer->RemoveOperand(this);
    return;
  }
  if (!dynamic_cast<TSQLStable*>(Parent)) return;
  SetModified();
  DropTreeNode();
  window->PostMessage(kSQLDesignerRefreshMessage);
  // The condition object stays with its block and is only emptied, so the clause can be filled
  // again.
  Clear();
  // Without this a former NOT would carry over to the next condition entered in the clause.
  Positive = true;
}

// ---- CASE ----

void TSQLCaseList::ShowPopupMenu() {
  if (NewMenu()) {
    AddMenuItem(SQLMsg(14), [this] { Modify(); });
    AddMenuItem(SQLMsg(15), [this] { Remove(); });
  }
  RunMenu();
}

void TSQLCaseList::Modify() {
  auto* condition = dynamic_cast<TSQLCompoundExp*>(Parent);
  auto* list = dynamic_cast<TSQLFieldList*>(Parent);
  // Raised before the window is looked up, so a CASE under any other parent fails even when no
  // window is there.
  if (!condition && !list) throw ESQLModelError(SQLMsg(63));
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  int index = -1;
  // The editor replaces this node: nothing of it is touched afterwards.
  if (!window->EditCase(Parent, this, index)) return;
  if (condition)
    condition->ShowOperandInTree(index);
  else
    list->ShowItemInTree(index);
}

// Unlike Modify, does nothing after the question when the parent is neither a condition nor a
// field list.
void TSQLCaseList::Remove() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window || !window->AskWarning(SQLMsg(16))) return;
  if (auto* condition = dynamic_cast<TSQLCompoundExp*>(Parent))
    condition->RemoveOperand(this);
  else if (auto* list = dynamic_cast<TSQLFieldList*>(Parent))
    list->Remove(this);
}

// ---- clause lists ----

void TSQLFieldList::ShowPopupMenu() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  std::vector<std::string> offered = window->GetFieldNames("");
  if (NewMenu()) {
    AddMenuItem(SQLMsg(11), [this] { EditFields(); });
    AddMenuItem(SQLMsg(12), [this] { ReorderFields(); });
  }
  MenuItem(0).Enabled = !offered.empty();
  MenuItem(1).Enabled = Count() >= 2;
  // Menu actions take no arguments, so the offered names reach EditFields through this member. It
  // is filled only while the menu runs and emptied afterwards, even if nothing was chosen.
  AvailableFields = offered;
  RunMenu();
  AvailableFields.clear();
}

void TSQLFieldList::EditFields() {
  TSQLDesigner* window = GetDesignerWindow();
  // The rows are refreshed only when the dialog reports success; a cancelled one leaves them
  // alone.
  if (window && window->EditFields(this, AvailableFields)) RefreshFields();
  AvailableFields.clear();
}

void TSQLFieldList::ReorderFields() {
  TSQLDesigner* window = GetDesignerWindow();
  if (window && window->ReorderFields(this)) RefreshFields();
  AvailableFields.clear();
}

// Rebuilds the rows from Fields. The clause node must exist already, otherwise this raises; Edit
// attaches it first. A null view means the node's own.
void TSQLGroupList::RefreshTree(TSQLTreeView* view) {
  if (!view) view = GetTreeView();
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(10));
  view->DeleteChildren(TreeNode);
  // The rows carry no model object, hence the null data: they are plain field texts.
  for (const std::string& f : Fields) view->SetImage(view->AddChild(TreeNode, f, nullptr), 3);
}

void TSQLGroupList::ShowPopupMenu() {
  // Reached this way from the block's menu, whose entry for a missing clause thus opens the editor
  // directly.
  if (!TreeNode) return Edit(); // no clause yet
  if (NewMenu()) {
    AddMenuItem("Group by ALL", [this] { ToggleAll(); });
    AddMenuItem("-", nullptr);
    AddMenuItem(SQLMsg(65), [this] { Edit(); });
    AddMenuItem(SQLMsg(66), [this] { Remove(); });
  }
  MenuItem(0).Checked = GroupByAll;
  RunMenu();
}

void TSQLGroupList::Edit() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  if (window->EditGroupBy(this)) {
    TSQLTreeView* view = GetTreeView();
    // Clearing every field in the editor removes the clause from the tree. Otherwise the node is
    // created if needed, captioned and refilled.
    if (Count() == 0) {
      DropTreeNode();
    } else if (view) {
      auto* block = dynamic_cast<TSQLStable*>(Parent);
      if (!TreeNode && block) block->AttachClauseNode(kClauseGroupBy);
      // Tested again, since TreeNode is still null if there was no block to attach it or no node
      // was made.
      if (TreeNode) {
        view->SetCaption(TreeNode, GroupByAll ? "GROUP BY ALL" : "GROUP BY");
        view->SetImage(TreeNode, 4);
        RefreshTree(view);
        view->Expand(TreeNode);
      }
    }
    SetModified();
  }
  window->PostMessage(kSQLDesignerRefreshMessage);
}

void TSQLGroupList::Remove() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window || !window->AskWarning(SQLMsg(67))) return;
  DropTreeNode();
  // The list itself stays with its block, so the clause can be added again through the block's
  // menu.
  Clear();
  SetModified();
}

void TSQLGroupList::ToggleAll() {
  GroupByAll = !GroupByAll;
  SetNodeText(GroupByAll ? "GROUP BY ALL" : "GROUP BY");
  SetModified();
}

void TSQLOrderBy::RefreshTree(TSQLTreeView* view) {
  if (!view) view = GetTreeView();
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(10));
  view->DeleteChildren(TreeNode);
  // Ascending runs parallel to Fields and must have an entry for each of them. With Fields[0] "a"
  // and Ascending[0] false the row reads "a (DESCENDING)".
  for (size_t i = 0; i < Fields.size(); ++i)
    view->SetImage(view->AddChild(TreeNode, Fields[i] + (Ascending[i] ? " (ASCENDING)" : " (DESCENDING)"), nullptr), 3);
}

void TSQLOrderBy::ShowPopupMenu() {
  if (!TreeNode) return Edit(); // no clause yet
  if (NewMenu()) {
    AddMenuItem(SQLMsg(33), [this] { Edit(); });
    AddMenuItem(SQLMsg(34), [this] { Remove(); });
  }
  RunMenu();
}

void TSQLOrderBy::Edit() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  if (window->EditOrderBy(this)) {
    TSQLTreeView* view = GetTreeView();
    // Same course as TSQLGroupList::Edit: an emptied list loses its node, a filled one gets it
    // attached when absent and its rows rebuilt.
    if (Count() == 0) {
      DropTreeNode();
    } else if (view) {
      auto* block = dynamic_cast<TSQLStable*>(Parent);
      if (!TreeNode && block) block->AttachClauseNode(kClauseOrderBy);
      if (TreeNode) {
        view->SetCaption(TreeNode, "ORDER BY");
        view->SetImage(TreeNode, 10);
        RefreshTree(view);
        view->Expand(TreeNode);
      }
    }
    SetModified();
  }
  window->PostMessage(kSQLDesignerRefreshMessage);
}

void TSQLOrderBy::Remove() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window || !window->AskWarning(SQLMsg(32))) return;
  DropTreeNode();
  Clear();
  SetModified();
}

// ---- joins ----

void TSQLJoinedTable::ShowPopupMenu() {
  if (NewMenu()) {
    AddMenuItem(SQLMsg(26), [this] { Modify(); });
    AddMenuItem(SQLMsg(27), [this] { Remove(); });
  }
  RunMenu();
}

void TSQLJoinedTable::Modify() {
  TSQLDesigner* window = GetDesignerWindow();
  auto* list = dynamic_cast<TSQLJoinedList*>(Parent);
  // Any accepted change goes through JoinsEdited, which applies the joins or falls back to WHERE.
  if (window && list && window->ModifyJoin(this)) list->JoinsEdited(window);
}

void TSQLJoinedTable::Remove() {
  TSQLDesigner* window = GetDesignerWindow();
  auto* list = dynamic_cast<TSQLJoinedList*>(Parent);
  if (window && list && window->AskWarning(SQLMsg(25))) list->RemoveJoin(this);
}

void TSQLJoinedList::ShowPopupMenu() {
  if (!TreeNode) return AddNew(); // no joins yet
  if (NewMenu()) AddMenuItem(SQLMsg(28), [this] { AddNew(); });
  RunMenu();
}

void TSQLJoinedList::AddNew() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  if (window->AddJoin("", this, nullptr)) {
    // Tables that now stand in a join leave the comma list, else FROM would
    // name them twice.
    if (auto* block = dynamic_cast<TSQLStable*>(Parent)) {
      std::vector<std::string> joined;
      GetTableNames(joined);
      TSQLTableList* from = block->TableList.get();
      // Runs backwards so that deleting entry i does not shift the entries still to be visited.
      for (int i = from->Count() - 1; i >= 0; --i)
        for (const std::string& name : joined)
          if (SameText(from->Get(i)->GetTableName(), name)) {
            from->Delete(i);
            // After the deletion index i names another entry or none, so the inner loop must not
            // go on comparing with it.
            break;
          }
      // All tables now stand in joins, so the comma list has nothing left to show.
      if (from->Count() == 0) from->DropTreeNode();
    }
    // Follows the cleaning of the comma list, so the joins are applied to a FROM that names each
    // joined table once.
    JoinsEdited(window);
  }
  window->PostMessage(kSQLDesignerRefreshMessage);
}

// Marks the model changed, then tries to apply the joins. If that fails, the block turns them into
// WHERE conditions and the user is told; a null window only suppresses the message.
void TSQLJoinedList::JoinsEdited(TSQLDesigner* window) {
  SetModified();
  if (ApplyJoins()) return;
  if (auto* block = dynamic_cast<TSQLStable*>(Parent)) block->JoinsToWhere();
  if (window) window->ShowMessage(SQLMsg(23) + "\n\r" + SQLMsg(24));
}

// ---- select block ----

void TSQLStable::ShowPopupMenu() {
  if (NewMenu()) {
    // Worded by where the block stands: in a field list, in a table list, or elsewhere. Chosen
    // once, when the menu is first built.
    std::string modifyCaption;
    if (dynamic_cast<TSQLFieldList*>(Parent))
      modifyCaption = SQLMsg(55);
    else if (dynamic_cast<TSQLTableList*>(Parent))
      modifyCaption = SQLMsg(7);
    else
      modifyCaption = SQLMsg(53);
    AddMenuItem(SQLMsg(52), [this] { AddQuery(); });
    // This and the next clause entries hand over to the clause's own menu. Joins, GROUP BY and
    // ORDER BY skip that menu and open their editor while they have no tree node.
    AddMenuItem(SQLMsg(138), [this] { Joins->ShowPopupMenu(); });
    AddMenuItem(SQLMsg(135), [this] { Where->ShowPopupMenu(); });
    AddMenuItem(SQLMsg(136), [this] { GroupBy->ShowPopupMenu(); });
    AddMenuItem(SQLMsg(137), [this] { Having->ShowPopupMenu(); });
    AddMenuItem(SQLMsg(139), [this] { OrderBy->ShowPopupMenu(); });
    AddMenuItem(modifyCaption, [this] { ModifySubquery(); });
    AddMenuItem(SQLMsg(20), [this] { RemoveSubquery(); });
    AddMenuItem("-", nullptr);
    AddMenuItem(SQLMsg(54), [this] { ShowSubqueryResult(); });
  }
  // Visibility is worked out anew at each showing. The clause entries depend on what the block
  // still lacks or can take; item 7, the removal, is not touched here and so is offered at every
  // level.
  bool sub = Level > 0;
  MenuItem(0).Visible = Level == 0;
  MenuItem(1).Visible = CanAddJoin();
  MenuItem(2).Visible = IsWhereEmpty();
  MenuItem(3).Visible = IsGroupByEmpty();
  MenuItem(4).Visible = IsHavingEmpty();
  MenuItem(5).Visible = CanAddOrderBy();
  MenuItem(6).Visible = sub;
  MenuItem(8).Visible = sub;
  MenuItem(9).Visible = sub;
  RunMenu();
}

void TSQLStable::AddQuery() {
  TSQLDesigner* window = GetDesignerWindow();
  TSQLStatement* st = GetStatement();
  if (!window || !st) return;
  std::optional<std::string> text = window->QueryWizard(st);
  if (!text) return;
  // A negative result means the text was not accepted; the reason is then in the statement's
  // ErrorText, not in this block's.
  if (st->AddBlock(*text) < 0)
    window->ShowMessage(st->ErrorText);
  else
    st->SetModified();
}

void TSQLStable::ModifySubquery() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window) return;
  // Under a condition the prompt edits the predicate in front of the subquery; elsewhere it edits
  // the alias.
  bool inCondition = dynamic_cast<TSQLCompoundExp*>(Parent) != nullptr;
  std::optional<std::string> answer =
      inCondition ? window->GeneralEditor(SQLMsg(47), SQLMsg(48), GetPredicateText(), SQLMsg(49))
                  : window->GeneralEditor(SQLMsg(50), "", Alias->Text, SQLMsg(51));
  if (!answer || TrimText(*answer).empty()) return;
  std::string text = PromptText(*answer);
  if (inCondition) {
    // The parse is the check here: a negative result leaves its reason in ErrorText, and neither
    // caption nor modified state is changed.
    if (ParsePredicate(text) < 0) {
      window->ShowMessage(ErrorText);
      return;
    }
    SetModified();
    SetNodeText(GetPredicateText() + "(Subquery)");
    return;
  }
  if (IsBadAlias(text)) {
    window->ShowMessage(QuotedMessage(6, text));
    return;
  }
  SetModified();
  Alias->Parse(text);
  // A subquery that had no alias has no node for it yet, so one is added below the block's node.
  // The caption is set afterwards in both cases.
  if (!Alias->GetTreeNode())
    if (TSQLTreeView* view = GetTreeView(); view && TreeNode) {
      Alias->AddToTree(view, TreeNode);
      if (Alias->GetTreeNode()) view->SetImage(Alias->GetTreeNode(), 6);
    }
  Alias->SetNodeText(text);
}

void TSQLStable::RemoveSubquery() {
  TSQLDesigner* window = GetDesignerWindow();
  if (!window || !window->AskWarning(SQLMsg(16))) return;
  // The owner is found by the parent's type, and each kind removes the block in its own way.
  // Nothing of this block may be used after that call.
  if (auto* from = dynamic_cast<TSQLTableList*>(Parent))
    from->Remove(this);
  else if (auto* fields = dynamic_cast<TSQLFieldList*>(Parent))
    fields->Remove(this);
  else if (auto* condition = dynamic_cast<TSQLCompoundExp*>(Parent))
    condition->RemoveOperand(this);
  else if (auto* st = dynamic_cast<TSQLStatement*>(Parent))
    st->RemoveBlock(this);
}

void TSQLStable::ShowSubqueryResult() {
  // Passes on the block's body text for display; the model is left unchanged.
  if (TSQLDesigner* window = GetDesignerWindow()) window->ShowQueryResult(window->GetDatabaseName(), GetBodySQL());
}

} // namespace qxsd
